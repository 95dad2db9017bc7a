// SMPP through its public header, with the scripted peer playing the short-message centre.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/component_harness.h"
#include "support/property_rows.h"
#include "support/scripted_peer.h"
#include "zentrik/smpp.h"

namespace zentrik::test {
namespace {

using namespace std::string_literals;

bool SmppTextArg(int id, int index) {
  switch (id % ZK_WIDE) {
    case ZK_SMPP_EVENT_CONNECTION_STATUS:
      return index != 1;
    case ZK_SMPP_EVENT_MESSAGE_IN:
      return true;
    case ZK_SMPP_EVENT_QUERY_RESULT:
      return index == 0 || index == 3;
    case ZK_SMPP_EVENT_PDU_TRACE:
      return index == 1 || index == 4 || index == 5;
    default:
      return index == 1;
  }
}

std::string U32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

std::string Pdu(uint32_t id, uint32_t sequence, const std::string& body = {}, uint32_t status = 0) {
  return U32(static_cast<uint32_t>(16 + body.size())) + U32(id) + U32(status) + U32(sequence) +
         body;
}

std::string Resp(uint32_t id, uint32_t sequence, const std::string& body = {},
                 uint32_t status = 0) {
  return Pdu(id | 0x80000000u, sequence, body, status);
}

constexpr uint32_t kBindTransceiver = 0x09;
constexpr uint32_t kSubmitSm = 0x04;
constexpr uint32_t kSubmitMulti = 0x21;
constexpr uint32_t kDeliverSm = 0x05;
constexpr uint32_t kUnbind = 0x06;
constexpr uint32_t kEnquireLink = 0x15;

// The default bind: empty texts, interface version 5.0, ton and npi 0, empty range.
const std::string kDefaultBind = "\0\0\0\x50\0\0\0"s;

// submit_sm from an empty sender to `to`, with the defaults of a new object.
std::string SubmitSmBody(const std::string& to, const std::string& text) {
  return "\0\0\0\0"s + "\0\0"s + to + "\0"s + "\0\0\0"s + "\0\0"s + "\0\0\0\0"s +
         static_cast<char>(text.size()) + text;
}

std::string DeliverSmBody(const std::string& from, const std::string& to, char esm,
                          const std::string& text, char data_coding = 3) {
  return "\0\0\0"s + from + "\0\0\0"s + to + "\0"s + esm + "\0\0"s + "\0\0"s + "\0\0"s +
         data_coding + "\0"s + static_cast<char>(text.size()) + text;
}

class SmppTest : public ::testing::Test {
 protected:
  SmppTest() : smpp(ZK_TEST_ENTRY_POINTS(SMPP), SmppTextArg) {
    smpp.SetText(ZK_SMPP_PROP_REMOTE_HOST, "127.0.0.1");
    smpp.SetInt(ZK_SMPP_PROP_TIMEOUT, 10);
  }
  void Serve() {
    peer.Start();
    smpp.SetInt(ZK_SMPP_PROP_REMOTE_PORT, peer.port());
  }
  std::string Config(const std::string& setting) {
    int64_t values[2] = {static_cast<int64_t>(reinterpret_cast<intptr_t>(setting.c_str())), 0};
    int lengths[2] = {0, 0};
    SMPP_Do(smpp.object(), ZK_SMPP_METHOD_CONFIG, 2, values, lengths);
    const auto p = reinterpret_cast<const char*>(static_cast<intptr_t>(values[1]));
    return p ? p : "";
  }
  int Connect(const std::string& user = {}, const std::string& password = {}) {
    int64_t values[2] = {static_cast<int64_t>(reinterpret_cast<intptr_t>(user.c_str())),
                         static_cast<int64_t>(reinterpret_cast<intptr_t>(password.c_str()))};
    int lengths[2] = {0, 0};
    return SMPP_Do(smpp.object(), ZK_SMPP_METHOD_CONNECT, 2, values, lengths);
  }
  int Send(const std::string& text, std::string* id = nullptr) {
    return smpp.CallText(ZK_SMPP_METHOD_SEND_MESSAGE, text, id);
  }
  int AddRecipient(int type, const std::string& address) {
    int64_t values[2] = {type, static_cast<int64_t>(reinterpret_cast<intptr_t>(address.c_str()))};
    int lengths[2] = {0, 0};
    return SMPP_Do(smpp.object(), ZK_SMPP_METHOD_ADD_RECIPIENT, 2, values, lengths);
  }
  // The PDUs the object traced in one direction, each with its bytes.
  std::vector<std::string> Traced(int direction) {
    std::vector<std::string> out;
    for (const Event& e : smpp.events())
      if (e.id == ZK_SMPP_EVENT_PDU_TRACE && e.Int(0) == direction) out.push_back(e.Text(1));
    return out;
  }

  ScriptedPeer peer;
  ComponentHarness smpp;
};

TEST_F(SmppTest, Defaults) {
  ComponentHarness fresh(ZK_TEST_ENTRY_POINTS(SMPP), SmppTextArg);
  EXPECT_EQ(fresh.GetInt(ZK_SMPP_PROP_REMOTE_PORT), 2775);
  EXPECT_EQ(fresh.GetInt(ZK_SMPP_PROP_TIMEOUT), 60);
  EXPECT_EQ(fresh.GetInt(ZK_SMPP_PROP_PRIORITY), 0);
  EXPECT_EQ(fresh.GetInt(ZK_SMPP_PROP_IDLE), 1);
  EXPECT_EQ(fresh.GetInt(ZK_SMPP_PROP_CONNECTED), 0);
  EXPECT_EQ(fresh.GetInt(ZK_SMPP_PROP_RECIPIENT_COUNT), 0);
  EXPECT_EQ(fresh.SetInt(ZK_SMPP_PROP_FIREWALL_TYPE, 2), 0);
  EXPECT_EQ(fresh.GetInt(ZK_SMPP_PROP_FIREWALL_PORT), 1080);
  EXPECT_EQ(fresh.SetText(ZK_SMPP_PROP_MESSAGE_ID, "x"), ZK_ERR_UNKNOWN_ID);
  EXPECT_EQ(SMPP_CheckIndex(fresh.object(), ZK_SMPP_PROP_RECIPIENT_ADDRESS, 0), ZK_ERR_BAD_INDEX);
  EXPECT_EQ(SMPP_CheckIndex(fresh.object(), ZK_SMPP_PROP_USER_ID, 0), 0);
  EXPECT_EQ(Config("SynchronousSendMessage"), "True");
  EXPECT_EQ(Config("IntermediateNotification"), "0");
}

TEST_F(SmppTest, EveryRowOfANewObject) {
  ComponentHarness fresh(ZK_TEST_ENTRY_POINTS(SMPP), SmppTextArg);
  EXPECT_EQ(RowMismatches(fresh,
                          {
                              {ZK_SMPP_PROP_CONNECTED, 0},
                              {ZK_SMPP_PROP_FIREWALL_AUTO_DETECT, 0},
                              {ZK_SMPP_PROP_FIREWALL_TYPE, 0},
                              {ZK_SMPP_PROP_FIREWALL_HOST, 0, ""},
                              {ZK_SMPP_PROP_FIREWALL_PASSWORD, 0, ""},
                              {ZK_SMPP_PROP_FIREWALL_PORT, 0},
                              {ZK_SMPP_PROP_FIREWALL_USER, 0, ""},
                              {ZK_SMPP_PROP_IDLE, 1},
                              {ZK_SMPP_PROP_VALIDITY_PERIOD, 0, ""},
                              {ZK_SMPP_PROP_MESSAGE_ID, 0, ""},
                              {ZK_SMPP_PROP_PRIORITY, 0},
                              {ZK_SMPP_PROP_PASSWORD, 0, ""},
                              {ZK_SMPP_PROP_RECIPIENT_COUNT, 0},
                              {ZK_SMPP_PROP_SCHEDULE_DELIVERY_TIME, 0, ""},
                              {ZK_SMPP_PROP_SENDER_ADDRESS, 0, ""},
                              {ZK_SMPP_PROP_SERVICE_TYPE, 0},
                              {ZK_SMPP_PROP_REMOTE_PORT, 2775},
                              {ZK_SMPP_PROP_REMOTE_HOST, 0, ""},
                              {ZK_SMPP_PROP_SMPP_VERSION, 0},
                              {ZK_SMPP_PROP_SYSTEM_TYPE, 0, ""},
                              {ZK_SMPP_PROP_TIMEOUT, 60},
                              {ZK_SMPP_PROP_USER_ID, 0, ""},
                          }),
            "");
  // Method ids outside the table do nothing.
  for (const int id : {0, 1, 15, 10015}) EXPECT_EQ(fresh.Call(id), 0) << id;
  fresh.SetInt(ZK_SMPP_PROP_SMPP_VERSION, 3);
  EXPECT_EQ(fresh.LastError(), "Unsupported SMPP Version.");
  EXPECT_EQ(WritableAmong(fresh, {ZK_SMPP_PROP_CONNECTED, ZK_SMPP_PROP_IDLE,
                                  ZK_SMPP_PROP_MESSAGE_ID, 26, 999}),
            "");
  // A bad recipient index: an empty address or type 0, 432, and the reason in the text.
  EXPECT_EQ(fresh.GetText(ZK_SMPP_PROP_RECIPIENT_ADDRESS), "");
  EXPECT_EQ(fresh.LastErrorCode(), 432);
  EXPECT_EQ(fresh.SetInt(ZK_SMPP_PROP_PRIORITY, 1), 0);
  EXPECT_EQ(fresh.GetInt(ZK_SMPP_PROP_RECIPIENT_TYPE), 0);
  EXPECT_EQ(fresh.LastErrorCode(), 432);
  EXPECT_EQ(fresh.LastError(), "Recipient index out of bounds.");
  for (const int id : {ZK_SMPP_PROP_RECIPIENT_ADDRESS, ZK_SMPP_PROP_RECIPIENT_TYPE})
    EXPECT_EQ(SMPP_CheckIndex(fresh.object(), id, -1), 280) << id;
}

TEST_F(SmppTest, SettingsAreRangeChecked) {
  struct Case {
    int id;
    int value;
    const char* text;
  };
  const Case cases[] = {
      {ZK_SMPP_PROP_PRIORITY, 4,
       "Field value out of range (Message Priority must be between 0 and 3)."},
      {ZK_SMPP_PROP_SERVICE_TYPE, 8,
       "Field value out of range (service type must be between 0 and 7)."},
      {ZK_SMPP_PROP_RECIPIENT_COUNT, -1,
       "Field value out of range (recipient count must be between 0 and 255)."},
  };
  for (const Case& c : cases) {
    const int before = smpp.GetInt(c.id);
    EXPECT_EQ(smpp.SetInt(c.id, c.value), ZK_SMPP_ERR_OUT_OF_RANGE) << c.id;
    EXPECT_EQ(smpp.LastError(), c.text);
    EXPECT_EQ(smpp.GetInt(c.id), before);
  }
  EXPECT_EQ(smpp.SetInt(ZK_SMPP_PROP_SMPP_VERSION, 3), ZK_SMPP_ERR_UNSUPPORTED_VERSION);
  EXPECT_EQ(smpp.LastError(), "Unsupported SMPP Version.");
  EXPECT_EQ(smpp.SetText(ZK_SMPP_PROP_SYSTEM_TYPE, "1234567890123"), ZK_SMPP_ERR_OUT_OF_RANGE);
  EXPECT_EQ(Config("SMEAcknowledgement=4"), "");
  EXPECT_EQ(smpp.LastErrorCode(), ZK_SMPP_ERR_OUT_OF_RANGE);
  // Each bind setting overwrites the bind type.
  Config("BindAsReceiver=true");
  Config("BindAsTransmitter=false");
  EXPECT_EQ(Config("BindAsReceiver"), "0");
  smpp.SetText(ZK_SMPP_PROP_SENDER_ADDRESS, "localhost");
  EXPECT_EQ(smpp.GetText(ZK_SMPP_PROP_SENDER_ADDRESS), smpp.GetText(ZK_SMPP_PROP_LOCAL_HOST));
}

TEST_F(SmppTest, RecipientList) {
  EXPECT_EQ(AddRecipient(0, "111"), 0);
  EXPECT_EQ(smpp.SetInt(ZK_SMPP_PROP_RECIPIENT_COUNT, 3), 0);
  EXPECT_EQ(SMPP_Get(smpp.object(), ZK_SMPP_PROP_RECIPIENT_TYPE, 2, nullptr), 0);
  EXPECT_EQ(SMPP_Set(smpp.object(), ZK_SMPP_PROP_RECIPIENT_TYPE, 2, 1, 0), 0);
  EXPECT_EQ(SMPP_Get(smpp.object(), ZK_SMPP_PROP_RECIPIENT_TYPE, 2, nullptr), 1);
  EXPECT_EQ(SMPP_Set(smpp.object(), ZK_SMPP_PROP_RECIPIENT_TYPE, 1, 2, 0),
            ZK_SMPP_ERR_OUT_OF_RANGE);
  // Outside the list: a read gives 432 with the reason, a write 432 and no change.
  EXPECT_EQ(SMPP_Get(smpp.object(), ZK_SMPP_PROP_RECIPIENT_ADDRESS, 3, nullptr) != 0, true);
  EXPECT_EQ(smpp.LastErrorCode(), ZK_ERR_INDEX_RANGE);
  EXPECT_EQ(smpp.LastError(), "Recipient index out of bounds.");
  EXPECT_EQ(smpp.SetInt(ZK_SMPP_PROP_PRIORITY, 2), 0);
  EXPECT_EQ(SMPP_Set(smpp.object(), ZK_SMPP_PROP_RECIPIENT_TYPE, 3, 0, 0), ZK_ERR_INDEX_RANGE);
  EXPECT_EQ(SMPP_Set(smpp.object(), ZK_SMPP_PROP_RECIPIENT_ADDRESS, 3,
                     static_cast<int64_t>(reinterpret_cast<intptr_t>("x")), 0),
            ZK_ERR_INDEX_RANGE);
  EXPECT_EQ(smpp.LastErrorCode(), 0);
  EXPECT_EQ(smpp.SetInt(ZK_SMPP_PROP_RECIPIENT_COUNT, 255), 0);
  EXPECT_EQ(AddRecipient(0, "x"), ZK_SMPP_ERR_OUT_OF_RANGE);
  EXPECT_EQ(smpp.LastError(), "Field value out of range (already at max recipient count).");
}

TEST_F(SmppTest, BindModesAndVersions) {
  struct Case {
    const char* setting;
    int version;
    uint32_t command;
    char interface_version;
  };
  const Case cases[] = {{"BindAsTransmitter=false", 0, 0x09, 0x50},
                        {"BindAsTransmitter=true", 1, 0x02, 0x34},
                        {"BindAsReceiver=true", 2, 0x01, 0x33}};
  for (const Case& c : cases) {
    if (&c != cases) peer.Accept();
    const std::string bind = "user\0pw\0\0"s + c.interface_version + "\0\0\0"s;
    peer.Expect(Pdu(c.command, 1, bind))
        .Send(Resp(c.command, 1, "smsc\0"s))
        .Expect(Pdu(kUnbind, 2))
        .Send(Resp(kUnbind, 2))
        .ExpectClose();
  }
  Serve();
  for (const Case& c : cases) {
    Config(c.setting);
    EXPECT_EQ(smpp.SetInt(ZK_SMPP_PROP_SMPP_VERSION, c.version), 0);
    ASSERT_EQ(Connect("user", "pw"), 0) << smpp.LastError();
    EXPECT_EQ(smpp.GetInt(ZK_SMPP_PROP_CONNECTED), 1);
    EXPECT_EQ(smpp.SetText(ZK_SMPP_PROP_USER_ID, "other"), ZK_SMPP_ERR_USER_ID_BUSY);
    EXPECT_EQ(smpp.LastError(), "You cannot change UserId while connected.");
    EXPECT_EQ(smpp.SetInt(ZK_SMPP_PROP_SMPP_VERSION, 0), ZK_SMPP_ERR_VERSION_BUSY);
    ASSERT_EQ(smpp.Call(ZK_SMPP_METHOD_DISCONNECT), 0) << smpp.LastError();
    EXPECT_EQ(smpp.GetInt(ZK_SMPP_PROP_CONNECTED), 0);
    // The trace hides the password; the wire carries it.
    EXPECT_EQ(Traced(0).back().substr(16), ""s);
    EXPECT_EQ(Traced(0).at(Traced(0).size() - 2).substr(16, 8), "user\0**\0"s);
  }
  EXPECT_EQ(smpp.Last(ZK_SMPP_EVENT_CONNECTED)->Text(1), "OK.");
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(SmppTest, SubmitBindsForItselfAndUnbinds) {
  peer.Expect(Pdu(kBindTransceiver, 1, kDefaultBind))
      .Send(Resp(kBindTransceiver, 1, "smsc\0"s))
      .Expect(Pdu(kSubmitSm, 2, SubmitSmBody("5551234", "hello")))
      .Send(Resp(kSubmitSm, 2, "id-1\0"s))
      .Expect(Pdu(kUnbind, 3))
      .Send(Resp(kUnbind, 3))
      .ExpectClose();
  Serve();
  AddRecipient(0, "5551234");
  std::string id;
  ASSERT_EQ(Send("hello", &id), 0) << smpp.LastError();
  EXPECT_EQ(id, "id-1");
  EXPECT_EQ(smpp.GetText(ZK_SMPP_PROP_MESSAGE_ID), "id-1");
  EXPECT_EQ(smpp.GetInt(ZK_SMPP_PROP_CONNECTED), 0);
  EXPECT_EQ(peer.Finish(), "");
  // Too long for sm_length: nothing is sent and no connection is made.
  EXPECT_EQ(Send(std::string(256, 'x')), ZK_SMPP_ERR_TOO_LONG);
  EXPECT_EQ(smpp.LastError(),
            "Message parameter too long (message body cannot be longer than 0x0FF).");
}

TEST_F(SmppTest, SubmitMultiReportsEachFailedDestination) {
  // Hex decoding, a custom TLV and the composed registered_delivery.
  const std::string body = "\0\0\0\0"s + "\x02"s +
                           "\x01\0\0"
                           "111\0"s +
                           "\x02"
                           "list\0"s +
                           "\0\0\0\0\0"s + "\x19"s + "\0\0\0"s +
                           "\x03"
                           "abc"s +
                           "\x04\x24\0\x01Z"s;
  const std::string response = "m-2\0\x02"s +
                               "\0\0"
                               "111\0"s +
                               U32(0x0B) +
                               "\0\0"
                               "list\0"s +
                               U32(0x34);
  peer.Expect(Pdu(kBindTransceiver, 1, kDefaultBind))
      .Send(Resp(kBindTransceiver, 1))
      .Expect(Pdu(kSubmitMulti, 2, body))
      .Send(Resp(kSubmitMulti, 2, response))
      .Expect(Pdu(kUnbind, 3))
      .Send(Resp(kUnbind, 3))
      .ExpectClose();
  Serve();
  AddRecipient(0, "111");
  AddRecipient(1, "list");
  Config("DecodeHexStrings=true");
  Config("CustomTLV=042400015A");
  Config("MCReceipt=1");
  Config("SMEAcknowledgement=2");
  Config("IntermediateNotification=1");
  std::string id;
  ASSERT_EQ(Send("616263", &id), 0) << smpp.LastError();
  EXPECT_EQ(id, "m-2");
  ASSERT_EQ(smpp.Count(ZK_SMPP_EVENT_ERROR), 2);
  std::vector<std::string> errors;
  for (const Event& e : smpp.events())
    if (e.id == ZK_SMPP_EVENT_ERROR) errors.push_back(std::to_string(e.Int(0)) + " " + e.Text(1));
  EXPECT_EQ(errors[0], "660 SMPP protocol error (invalid desination address).");
  EXPECT_EQ(errors[1], "660 SMPP protocol error (invalid distribution list name).");
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(SmppTest, HexStringIsDecodedOnce) {
  peer.Expect(Pdu(kBindTransceiver, 1, kDefaultBind))
      .Send(Resp(kBindTransceiver, 1))
      .Expect(Pdu(kSubmitSm, 2, SubmitSmBody("", "abc")))
      .Send(Resp(kSubmitSm, 2, "h-1\0"s))
      .Expect(Pdu(kUnbind, 3))
      .Send(Resp(kUnbind, 3))
      .ExpectClose();
  Serve();
  AddRecipient(0, "");
  Config("DecodeHexStrings=true");
  EXPECT_EQ(Config("HexString=616263"), "h-1");
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(SmppTest, QueryCancelReplaceAndRefusals) {
  peer.Expect(Pdu(kBindTransceiver, 1, kDefaultBind))
      .Send(Resp(kBindTransceiver, 1))
      .Expect(Pdu(0x03, 2, "id-9\0\0\0\0"s))
      .Send(Resp(0x03, 2,
                 "id-9\0"
                 "260101000000000+\0"s +
                     "\x02\x07"s))
      .Expect(Pdu(0x08, 3, "\0id-9\0\0\0\0\0\0\0"s))
      .Send(Resp(0x08, 3, {}, 0x11))
      .Expect(Pdu(0x07, 4, "id-9\0\0\0\0\0\0\0\0\x03new"s))
      .Send(Resp(0x07, 4))
      .Expect(Pdu(kEnquireLink, 5))
      .Send(Resp(kEnquireLink, 5))
      .Expect(Pdu(0x0102, 6, "raw"))
      .Send(Resp(0x0102, 6, "ans\0wer"s));
  Serve();
  ASSERT_EQ(Connect(), 0) << smpp.LastError();
  ASSERT_EQ(smpp.CallText(ZK_SMPP_METHOD_QUERY_MESSAGE, "id-9"), 0) << smpp.LastError();
  const Event* q = smpp.Last(ZK_SMPP_EVENT_QUERY_RESULT);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->Text(0), "id-9");
  EXPECT_EQ(q->Int(1), 2);
  EXPECT_EQ(q->Int(2), 7);
  EXPECT_EQ(q->Text(3), "260101000000000+");
  EXPECT_EQ(smpp.CallText(ZK_SMPP_METHOD_CANCEL_MESSAGE, "id-9"), ZK_SMPP_ERR_PROTOCOL);
  EXPECT_EQ(smpp.LastError(), "SMPP protocol error (cancel operation failed).");
  int64_t values[2] = {static_cast<int64_t>(reinterpret_cast<intptr_t>("id-9")),
                       static_cast<int64_t>(reinterpret_cast<intptr_t>("new"))};
  int lengths[3] = {0, 0, 0};
  EXPECT_EQ(SMPP_Do(smpp.object(), ZK_SMPP_METHOD_REPLACE_MESSAGE, 2, values, lengths), 0);
  EXPECT_EQ(smpp.Call(ZK_SMPP_METHOD_CHECK_LINK), 0);
  const std::string raw = "raw";
  int64_t command[3] = {0x0102, static_cast<int64_t>(reinterpret_cast<intptr_t>(raw.data())), 0};
  int command_lengths[3] = {0, 3, 0};
  EXPECT_EQ(SMPP_Do(smpp.object(), ZK_SMPP_METHOD_SEND_COMMAND, 3, command, command_lengths), 0);
  // The body comes back whole, with its length, NUL bytes and all.
  ASSERT_EQ(command_lengths[2], 7);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(static_cast<intptr_t>(command[2])), 7),
            "ans\0wer"s);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(SmppTest, ReceivedPdusAreAnsweredAndOnlyTheOwnResponseCounts) {
  const std::string deliver = DeliverSmBody("444", "555", '\x44', "hi there");
  // While the submit waits: a deliver_sm carrying the submit's own number, a response to
  // another number and an enquire_link in one write, then the real response.
  peer.Expect(Pdu(kBindTransceiver, 1, kDefaultBind))
      .Send(Resp(kBindTransceiver, 1))
      .Expect(Pdu(kSubmitSm, 2, SubmitSmBody("", "x")))
      .Send(Pdu(kDeliverSm, 2, deliver) + Resp(kSubmitSm, 7, "late\0"s) + Pdu(kEnquireLink, 40))
      .Expect(Resp(kDeliverSm, 2, "\0"s) + Resp(kEnquireLink, 40))
      .Send(Resp(kSubmitSm, 2, "own\0"s))
      .Expect(Pdu(kUnbind, 3))
      .Send(Resp(kUnbind, 3))
      .ExpectClose();
  Serve();
  std::string during;
  smpp.OnEvent([&](const Event& e) {
    if (e.id == ZK_SMPP_EVENT_MESSAGE_IN)
      during = Config("MessageType") + Config("GSMSpecificFeatures") +
               Config("IncomingDestinationAddress") + Config("MessageInDataCoding");
  });
  AddRecipient(0, "");
  std::string id;
  ASSERT_EQ(Send("x", &id), 0) << smpp.LastError();
  EXPECT_EQ(id, "own");
  const Event* in = smpp.Last(ZK_SMPP_EVENT_MESSAGE_IN);
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->Text(0), "444");
  EXPECT_EQ(in->Text(3), "hi there");
  EXPECT_EQ(smpp.Count(ZK_SMPP_EVENT_MESSAGE_IN), 1);
  EXPECT_EQ(during, "115553");
  EXPECT_EQ(Config("MessageType"), "0");
  EXPECT_EQ(peer.Finish(), "");
}

// A delivered message is bytes with their count, in both forms: a concatenated part's UDH, a
// UCS-2 text and a message_payload all hold NULs.
TEST_F(SmppTest, DeliveredMessagesKeepEveryByte) {
  const std::vector<std::string> messages = {
      "\x05\x00\x03\x2a\x02\x01"
      "part two"s,
      "\0u\0c\0s\0002"s, "pay\0load"s};
  auto script = [&](ScriptedPeer& server) {
    server.Expect(Pdu(kBindTransceiver, 1, kDefaultBind))
        .Send(Resp(kBindTransceiver, 1))
        .Send(Pdu(kDeliverSm, 10, DeliverSmBody("1", "2", '\x40', messages[0])))
        .Expect(Resp(kDeliverSm, 10, "\0"s))
        .Send(Pdu(kDeliverSm, 11, DeliverSmBody("1", "2", 0, messages[1], 8)))
        .Expect(Resp(kDeliverSm, 11, "\0"s))
        // An empty short_message, and the text in a message_payload.
        .Send(
            Pdu(kDeliverSm, 12, DeliverSmBody("1", "2", 0, "") + "\x04\x24\x00\x08"s + messages[2]))
        .Expect(Resp(kDeliverSm, 12, "\0"s));
  };
  script(peer);
  Serve();
  ASSERT_EQ(Connect(), 0) << smpp.LastError();
  EXPECT_TRUE(smpp.PumpUntil([&] { return smpp.Count(ZK_SMPP_EVENT_MESSAGE_IN) == 3; },
                             [&] { smpp.Call(ZK_SMPP_METHOD_DO_EVENTS); }));
  std::vector<std::string> narrow;
  for (const Event& e : smpp.events())
    if (e.id == ZK_SMPP_EVENT_MESSAGE_IN) narrow.push_back(e.Text(3));
  EXPECT_EQ(narrow, messages);
  EXPECT_EQ(peer.Finish(), "");

  // The UTF-16 form, asked for by answering the narrow event with a retry.
  struct Wide {
    std::vector<std::u16string> messages;
    static int ZK_CALL OnEvent(void* context, int id, int, int64_t* values, int* lengths) {
      if (id == ZK_SMPP_EVENT_MESSAGE_IN) return ZK_EVENT_RETRY_WIDE;
      if (id == ZK_SMPP_EVENT_MESSAGE_IN + ZK_WIDE) {
        const auto* p = reinterpret_cast<const char16_t*>(static_cast<intptr_t>(values[3]));
        static_cast<Wide*>(context)->messages.emplace_back(p, static_cast<size_t>(lengths[3]));
      }
      return 0;
    }
  } wide;
  ScriptedPeer server;
  script(server);
  server.Start();
  zk_object* object = SMPP_Create(&Wide::OnEvent, &wide);
  SMPP_Set(object, ZK_SMPP_PROP_REMOTE_HOST, 0, ComponentHarness::Arg("127.0.0.1"), 0);
  SMPP_Set(object, ZK_SMPP_PROP_REMOTE_PORT, 0, server.port(), 0);
  int64_t values[2] = {ComponentHarness::Arg(""), ComponentHarness::Arg("")};
  int lengths[2] = {0, 0};
  ASSERT_EQ(SMPP_Do(object, ZK_SMPP_METHOD_CONNECT, 2, values, lengths), 0);
  for (int i = 0; i < 1500 && wide.messages.size() < 3; ++i)
    SMPP_Do(object, ZK_SMPP_METHOD_DO_EVENTS, 0, nullptr, nullptr);
  SMPP_Destroy(object);
  ASSERT_EQ(wide.messages.size(), 3u);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(wide.messages[i], std::u16string(messages[i].begin(), messages[i].end())) << i;
  EXPECT_EQ(server.Finish(), "");
}

TEST_F(SmppTest, ARequestFromMessageInGetsItsOwnResponse) {
  peer.Expect(Pdu(kBindTransceiver, 1, kDefaultBind))
      .Send(Resp(kBindTransceiver, 1))
      .Send(Pdu(kDeliverSm, 77, DeliverSmBody("1", "2", 0, "ping")))
      .Expect(Pdu(kEnquireLink, 2))
      .Send(Resp(kEnquireLink, 2))
      .Expect(Resp(kDeliverSm, 77, "\0"s));
  Serve();
  int nested = -1;
  smpp.OnEvent([&](const Event& e) {
    if (e.id == ZK_SMPP_EVENT_MESSAGE_IN) nested = smpp.Call(ZK_SMPP_METHOD_CHECK_LINK);
  });
  ASSERT_EQ(Connect(), 0);
  EXPECT_TRUE(
      smpp.PumpUntil([&] { return nested != -1; }, [&] { smpp.Call(ZK_SMPP_METHOD_DO_EVENTS); }));
  EXPECT_EQ(nested, 0);
  EXPECT_EQ(smpp.Count(ZK_SMPP_EVENT_MESSAGE_IN), 1);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(SmppTest, FailuresDuringTheWait) {
  peer.Expect(Pdu(kBindTransceiver, 1, kDefaultBind))
      .Send(Resp(kBindTransceiver, 1, {}, 0x0E))
      .Expect(Pdu(kBindTransceiver, 1, kDefaultBind))
      .Send(Resp(kBindTransceiver, 1))
      .Expect(Pdu(kSubmitSm, 2, SubmitSmBody("", "a")))
      .Close()
      .Accept()
      .Expect(Pdu(kBindTransceiver, 1, kDefaultBind))
      .Send(U32(8) + "junkjunkjunkjunk")
      .ExpectClose()
      .Accept()
      .Expect(Pdu(kBindTransceiver, 1, kDefaultBind))
      .Send(U32(0x7FFFFFFF) + "junkjunkjunkjunk")
      .ExpectClose()
      .Accept()
      .Expect(Pdu(kBindTransceiver, 1, kDefaultBind))
      .Send(Resp(kBindTransceiver, 1) + U32(0x80000010) + std::string(12, '\0'))
      .ExpectClose()
      .Accept()
      .Expect(Pdu(kBindTransceiver, 1, kDefaultBind))
      .Close()
      .Accept()
      .Expect(Pdu(kBindTransceiver, 1, kDefaultBind))
      .Send(Resp(kBindTransceiver, 1))
      .Expect(Pdu(kUnbind, 2))
      .Close();
  Serve();
  AddRecipient(0, "");
  EXPECT_EQ(Connect(), ZK_SMPP_ERR_PROTOCOL);
  EXPECT_EQ(smpp.LastError(), "SMPP protocol error (invalid password).");
  EXPECT_EQ(smpp.GetInt(ZK_SMPP_PROP_CONNECTED), 0);
  // A connection cut while the submit waits is no success, and no message id.
  ASSERT_EQ(Connect(), 0);
  EXPECT_EQ(Send("a"), ZK_ERR_INTERRUPTED);
  EXPECT_EQ(smpp.GetText(ZK_SMPP_PROP_MESSAGE_ID), "");
  // A length below the header closes the connection.
  EXPECT_EQ(Connect(), ZK_ERR_MALFORMED);
  EXPECT_EQ(smpp.LastError(), "pdu is of invalid length. Header missing.");
  // So does a length past any PDU: the engine does not wait to buffer it.
  EXPECT_EQ(Connect(), ZK_ERR_MALFORMED);
  EXPECT_EQ(smpp.LastError(), "pdu is of invalid length. Header missing.");
  // Behind the response that ends the wait, no request waits: the Error event tells of it.
  ASSERT_EQ(Connect(), 0);
  EXPECT_TRUE(smpp.PumpUntil([&] { return smpp.GetInt(ZK_SMPP_PROP_CONNECTED) == 0; },
                             [&] { smpp.Call(ZK_SMPP_METHOD_DO_EVENTS); }));
  const Event* error = smpp.Last(ZK_SMPP_EVENT_ERROR);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->Int(0), ZK_ERR_MALFORMED);
  EXPECT_EQ(error->Text(1), "pdu is of invalid length. Header missing.");
  // A bind whose connection is cut is no success either.
  EXPECT_EQ(Connect(), ZK_ERR_INTERRUPTED);
  EXPECT_EQ(smpp.GetInt(ZK_SMPP_PROP_CONNECTED), 0);
  // An unbind that the centre answers by closing the connection succeeds.
  ASSERT_EQ(Connect(), 0);
  EXPECT_EQ(smpp.Call(ZK_SMPP_METHOD_DISCONNECT), 0) << smpp.LastError();
  EXPECT_EQ(smpp.GetInt(ZK_SMPP_PROP_CONNECTED), 0);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(SmppTest, InterruptAndDestroyFromEvents) {
  peer.Expect(Pdu(kBindTransceiver, 1, kDefaultBind))
      .Send(Resp(kBindTransceiver, 1))
      .Expect(Pdu(kSubmitSm, 2, SubmitSmBody("", "a")))
      .Send(Pdu(kEnquireLink, 9))
      .Expect(Pdu(kUnbind, 3))
      .Send(Resp(kUnbind, 3))
      .ExpectClose()
      .Accept()
      .Expect(Pdu(kBindTransceiver, 1, kDefaultBind))
      .Send(Resp(kBindTransceiver, 1))
      .Expect(Pdu(kSubmitSm, 2, SubmitSmBody("", "b")))
      .Send(Pdu(kEnquireLink, 10));
  Serve();
  AddRecipient(0, "");
  ASSERT_EQ(Connect(), 0);
  smpp.OnEvent([&](const Event& e) {
    if (e.id == ZK_SMPP_EVENT_PDU_TRACE && e.Int(0) == 1 && e.Int(3) == int(kEnquireLink))
      smpp.Call(ZK_SMPP_METHOD_INTERRUPT);
  });
  EXPECT_EQ(Send("a"), ZK_ERR_INTERRUPTED);
  EXPECT_EQ(smpp.GetInt(ZK_SMPP_PROP_IDLE), 1);
  EXPECT_EQ(smpp.GetInt(ZK_SMPP_PROP_CONNECTED), 0);
  ASSERT_EQ(Connect(), 0);
  smpp.OnEvent([&](const Event& e) {
    if (e.id == ZK_SMPP_EVENT_PDU_TRACE && e.Int(0) == 1) smpp.Destroy();
  });
  EXPECT_NE(Send("b"), 0);
  EXPECT_FALSE(smpp.alive());
  EXPECT_EQ(smpp.events_after_destroy(), 0);
  peer.Finish();
}

}  // namespace
}  // namespace zentrik::test

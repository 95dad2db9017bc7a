#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messaging/smpp/smpp_body_reader.h"
#include "messaging/smpp/smpp_body_writer.h"
#include "messaging/smpp/smpp_pdu.h"
#include "messaging/smpp/smpp_tables.h"

// Byte fixtures keep their field-by-field layout.
// clang-format off
namespace zentrik::smpp {
namespace {

using namespace std::string_literals;

TEST(SmppPdu, DefaultBindAndHeader) {
  std::string body;
  WriteBindBody(body, SmppBindBody{});
  EXPECT_EQ(body, "\0\0\0\x50\0\0\0"s);
  std::string pdu;
  AppendSmppPdu(pdu, kBindTransceiver, 7, body);
  EXPECT_EQ(pdu.substr(0, 16), "\0\0\0\x17\0\0\0\x09\0\0\0\0\0\0\0\x07"s);  // length 23
  SmppHeader header;
  ASSERT_TRUE(ReadSmppHeader(pdu, header));
  EXPECT_EQ(header.command_length, 23u);
  EXPECT_EQ(header.sequence_number, 7u);
  EXPECT_FALSE(ReadSmppHeader(pdu.substr(0, 15), header));

  std::string_view loaded;
  std::string error;
  ASSERT_EQ(LoadPduBody(pdu, loaded, error), 0);
  EXPECT_EQ(loaded, body);
  EXPECT_EQ(LoadPduBody(pdu.substr(0, 15), loaded, error), kSmppPduError);
  EXPECT_EQ(error, "pdu is of invalid length. Header missing.");

  std::string resp;
  WriteDeliverSmRespBody(resp);
  std::string resp_pdu;
  AppendSmppPdu(resp_pdu, kDeliverSm | kResponseBit, 9, resp);
  EXPECT_EQ(resp_pdu.size(), 17u);
}

const std::string kCustomTlv = "\x14\x24\x00\x01\x41"s;

SmppSubmitBody Sample() {
  SmppSubmitBody s;
  s.service_type = SmppServiceType(1);
  s.source = {1, 2, "src"};
  s.destination = {3, 4, "dst"};
  s.protocol_id = 5;
  s.priority = 6;
  s.schedule_delivery_time = "S";
  s.validity_period = "V";
  s.registered_delivery = ComposeRegisteredDelivery(1, 2, true);
  s.data_coding = 8;
  s.message = "hi";
  s.custom_tlv = kCustomTlv;
  return s;
}

TEST(SmppPdu, SubmissionBodies) {
  SmppSubmitBody s = Sample();
  EXPECT_EQ(s.registered_delivery, 0x19);
  const std::string head = "CMT\0\x01\x02src\0"s;
  const std::string tail = "\0\x05\x06S\0V\0\x19\0\x08\0\x02hi\x14\x24\x00\x01\x41"s;

  std::string sm;
  ASSERT_EQ(WriteSubmitSmBody(sm, s), 0);
  EXPECT_EQ(sm, head + "\x03\x04" "dst\0"s + tail);

  const SmppRecipient recipients[] = {{SmppRecipientType::kSmeAddress, "a"},
                                      {SmppRecipientType::kDistributionList, "list"}};
  std::string multi;
  ASSERT_EQ(WriteSubmitMultiBody(multi, s, recipients), 0);
  EXPECT_EQ(multi, head + "\x02\x01\x03\x04" "a\0\x02list\0"s + tail);

  std::string data;
  ASSERT_EQ(WriteDataSmBody(data, s), 0);
  EXPECT_EQ(data, head + "\x03\x04" "dst\0"s + "\0\x19\x10"s + kCustomTlv + "\x04\x24\0\x02hi"s);

  std::string query, cancel, replace;
  WriteQuerySmBody(query, "id", s.source);
  EXPECT_EQ(query, "id\0\x01\x02src\0"s);
  WriteCancelSmBody(cancel, "", "id", s.source, s.destination);
  EXPECT_EQ(cancel, "\0id\0\x01\x02src\0\x03\x04" "dst\0"s);
  ASSERT_EQ(WriteReplaceSmBody(replace, "id", s.source, 0x19, "hi"), 0);
  EXPECT_EQ(replace, "id\0\x01\x02src\0\0\0\x19\0\x02hi"s);

  EXPECT_EQ(SmppSourceAddress("localhost", "10.0.0.1"), "10.0.0.1");
  EXPECT_EQ(SmppSourceAddress("Localhost", "10.0.0.1"), "Localhost");
}

TEST(SmppPdu, LengthsThatDoNotFitTheirFieldsAreRefused) {
  SmppSubmitBody s = Sample();
  std::string message(255, 'x');
  s.message = message;
  std::string body;
  EXPECT_EQ(WriteSubmitSmBody(body, s), 0);
  message += 'x';
  s.message = message;
  body.clear();
  EXPECT_EQ(WriteSubmitSmBody(body, s), kSmppBodyTooLong);
  EXPECT_EQ(WriteReplaceSmBody(body, "", {}, 0, message), kSmppBodyTooLong);
  EXPECT_EQ(WriteDataSmBody(body, s), 0);
  std::string payload(65536, 'x');
  s.message = payload;
  EXPECT_EQ(WriteDataSmBody(body, s), kSmppBodyTooLong);
  std::vector<SmppRecipient> many(256);
  s.message = "x";
  EXPECT_EQ(WriteSubmitMultiBody(body, s, many), kSmppTooManyRecipients);
}

const std::string kDeliverHead = "CMT\0\x01\x01" "123\0\x01\x01" "456\0"s;

TEST(SmppPdu, DeliverSm) {
  struct Case {
    std::string body;
    std::string message;
    int esm_class;
  };
  const std::string fields = "\0\0S\0V\0\0\0\x03\0"s;  // from protocol_id to sm_default_msg_id
  const Case cases[] = {
      {kDeliverHead + "\x04"s + fields + "\x05hello"s, "hello", 0x04},
      {kDeliverHead + "\x43"s + fields + "\x09hel"s, "hel", 0x43},  // cut at the end of the body
      {kDeliverHead + "\x00"s + fields + "\x00"s + "\x02\x01\x00\x01z"s + "\x04\x24\x00\x03" "abc"s,
       "abc", 0},
      {kDeliverHead + "\x00"s + fields + "\x00"s + "\x04\x24\x00\x09" "ab"s, "ab", 0},
      {kDeliverHead + "\x00"s + fields + "\x00"s + "\x02\x01\x00\x09z\x04\x24\x00\x01q"s, "", 0},
      {kDeliverHead + "\x00"s + fields + "\x00"s + "\x04\x24\x00"s, "", 0},
  };
  for (const Case& c : cases) {
    SmppDeliverSm d = ReadDeliverSm(c.body);
    EXPECT_EQ(d.service_type, "CMT");
    EXPECT_EQ(d.source_addr, "123");
    EXPECT_EQ(d.destination_addr, "456");
    EXPECT_EQ(d.schedule_delivery_time, "S");
    EXPECT_EQ(d.validity_period, "V");
    EXPECT_EQ(d.data_coding, 3);
    EXPECT_EQ(d.esm_class, c.esm_class);
    EXPECT_EQ(d.message, c.message);
  }
  // A body cut in its fixed fields reads the rest as empty or 0.
  SmppDeliverSm cut = ReadDeliverSm("CMT\0\x01"s);
  EXPECT_EQ(cut.service_type, "CMT");
  EXPECT_EQ(cut.source_addr, "");
  EXPECT_EQ(cut.data_coding, 0);
  EXPECT_EQ(ReadDeliverSm("noterminator").service_type, "noterminator");
}

TEST(SmppPdu, Responses) {
  SmppSubmitResponse single = ReadSubmitResponse("abc\0trailing"s, false);
  EXPECT_EQ(single.message_id, "abc");
  SmppSubmitResponse multi =
      ReadSubmitResponse("id\0\x03\x01\x01" "a\0\x00\x00\x00\x0B\x01\x01" "b\0\x00\x00"s, true);
  EXPECT_EQ(multi.no_unsuccess, 3);
  ASSERT_EQ(multi.unsuccessful.size(), 2u);  // the list ends where the body does
  EXPECT_EQ(multi.unsuccessful[0].address, "a");
  EXPECT_EQ(multi.unsuccessful[0].error_status, 0x0Bu);
  EXPECT_EQ(multi.unsuccessful[1].error_status, 0u);
  EXPECT_EQ(ReadSubmitResponse("", true).message_id, "");

  SmppQueryResponse query = ReadQueryResponse("id\0date\0\x02\x07"s);
  EXPECT_EQ(query.final_date, "date");
  EXPECT_EQ(query.message_state, 2);
  EXPECT_EQ(query.error_code, 7);
  EXPECT_EQ(ReadQueryResponse("id\0date\0\x02"s).error_code, 0);
}

TEST(SmppTables, NamesTextsAndFlags) {
  EXPECT_EQ(SmppCommandName(kSubmitMulti | kResponseBit), "Submit Multi Response");
  EXPECT_EQ(SmppCommandName(kGenericNack), "No Operation Response");
  EXPECT_EQ(SmppCommandName(kDeliverSm | kResponseBit), "Deliver SM Response");
  EXPECT_EQ(SmppCommandName(0x22), "Unrecognized command");
  EXPECT_EQ(SmppCommandName(kDataSm), "Data SM");
  EXPECT_EQ(SmppStatusText(0x63), "invalid message id");
  EXPECT_EQ(SmppStatusText(0x0C), "invalid message id");
  EXPECT_EQ(SmppStatusText(0x10), "no error description available");
  EXPECT_EQ(SmppStatusText(0x10F), "cancel broadcast operation failed");
  EXPECT_EQ(SmppServiceType(0), "");
  EXPECT_EQ(SmppServiceType(6), "USSD");
  EXPECT_EQ(SmppInterfaceVersion(0), 0x50);
  EXPECT_EQ(SmppInterfaceVersion(1), 0x34);
  EXPECT_EQ(SmppInterfaceVersion(2), 0x33);

  SmppEsmClass receipt = DecodeEsmClass(0x04);
  EXPECT_EQ(receipt.message_type, 1);
  EXPECT_EQ(receipt.message_mode, 0);
  SmppEsmClass other = DecodeEsmClass(0x43);
  EXPECT_EQ(other.gsm_specific_features, 1);
  EXPECT_EQ(other.message_mode, 3);
  EXPECT_EQ(other.message_type, 0);
  EXPECT_EQ(DecodeEsmClass(0x24).message_type, 0);
  EXPECT_EQ(DecodeEsmClass(0x18).ansi_specific_features, 3);
}

}  // namespace
}  // namespace zentrik::smpp
// clang-format on

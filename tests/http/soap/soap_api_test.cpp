// SOAP through its public header, against the scripted peer.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "http/http_test_peer.h"
#include "support/component_harness.h"
#include "support/soap_events.h"
#include "zentrik/soap.h"

namespace zentrik::test {
namespace {

const std::string kProlog = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
const std::string kEnvStart =
    "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"";
const std::string kEncoding =
    " SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"";

std::string Envelope(const std::string& body) {
  return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>" + body +
         "</s:Body></s:Envelope>";
}

const std::string kAnswer = Envelope(
    "<ns1:AddResponse xmlns:ns1=\"urn:calc\"><ns1:sum type=\"int\" unit=\"m\">3</ns1:sum>"
    "<note>ok<detail>deep</detail></note></ns1:AddResponse>");
const std::string kFault = Envelope(
    "<s:Fault><faultcode>s:Client</faultcode><faultstring>Bad input</faultstring>"
    "<faultactor>urn:actor</faultactor></s:Fault>");

class SoapTest : public ::testing::Test {
 protected:
  SoapTest() : client(ZK_TEST_ENTRY_POINTS(SOAP), SoapTextArg) {
    client.SetInt(ZK_SOAP_PROP_TIMEOUT, 10);
  }
  std::string Url(const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(peer.port()) + path;
  }
  void Serve(const std::vector<std::string>& replies) { ServeHttpReplies(peer, requests, replies); }
  void Model(const std::string& method, const std::string& uri) {
    client.SetText(ZK_SOAP_PROP_METHOD, method);
    client.SetText(ZK_SOAP_PROP_METHOD_URI, uri);
  }
  void AddParam(const std::string& name, const std::string& value) {
    std::string holder = value;
    int64_t args[2] = {static_cast<int64_t>(reinterpret_cast<intptr_t>(name.c_str())),
                       static_cast<int64_t>(reinterpret_cast<intptr_t>(holder.c_str()))};
    int lengths[2] = {0, 0};
    ASSERT_EQ(SOAP_Do(client.object(), ZK_SOAP_METHOD_ADD_PARAM, 2, args, lengths), 0);
  }
  std::string Packet() {
    EXPECT_EQ(client.Call(ZK_SOAP_METHOD_BUILD_PACKET), 0) << client.LastError();
    return client.GetText(ZK_SOAP_PROP_SOAP_PACKET);
  }
  std::string Indexed(int id, int index) {
    const auto p = reinterpret_cast<const char*>(
        static_cast<intptr_t>(SOAP_Get(client.object(), id, index, nullptr)));
    return p ? p : "";
  }
  int SetIndexed(int id, int index, const std::string& text) {
    return SOAP_Set(client.object(), id, index,
                    static_cast<int64_t>(reinterpret_cast<intptr_t>(text.c_str())), 0);
  }
  std::string Config(const std::string& setting) {
    std::string answer;
    client.CallText(ZK_SOAP_METHOD_CONFIG, setting, &answer);
    return answer;
  }
  int Eval(const std::string& packet) {
    client.SetText(ZK_SOAP_PROP_SOAP_PACKET, packet);
    return client.Call(ZK_SOAP_METHOD_EVAL_PACKET);
  }
  int Send() {
    client.SetText(ZK_SOAP_PROP_URL, Url("/calc"));
    return client.Call(ZK_SOAP_METHOD_SEND_REQUEST);
  }

  std::vector<std::string> requests;
  ScriptedPeer peer;
  ComponentHarness client;
};

TEST_F(SoapTest, TheEnvelope) {
  Model("Add", "urn:calc");
  AddParam("a", "1");
  EXPECT_EQ(Packet(), kProlog + kEnvStart + kEncoding +
                          "><SOAP-ENV:Body><m:Add xmlns:m=\"urn:calc\"><a>1</a></m:Add>"
                          "</SOAP-ENV:Body></SOAP-ENV:Envelope>");

  // Every piece that the settings change, in one envelope.
  client.SetText(ZK_SOAP_PROP_SOAP_ENCODING, "");
  Config("MethodNamespacePrefix=");
  SetIndexed(ZK_SOAP_PROP_NAMESPACE_PREFIX, 0, "");
  int64_t args[2] = {static_cast<int64_t>(reinterpret_cast<intptr_t>("")),
                     static_cast<int64_t>(reinterpret_cast<intptr_t>("urn:x"))};
  int lengths[2] = {0, 0};
  ASSERT_EQ(SOAP_Do(client.object(), ZK_SOAP_METHOD_ADD_NAMESPACE, 2, args, lengths), 0);
  client.SetText(ZK_SOAP_PROP_SOAP_HEADER, "<t>raw & <unclosed>");
  AddParam("", "skipped");
  AddParam("b", "x<&>\"y");
  SetIndexed(ZK_SOAP_PROP_PARAM_ATTRS, 2, "q=\"1\"");
  EXPECT_EQ(Packet(),
            kProlog + kEnvStart +
                " xmlns:=\"urn:x\"><SOAP-ENV:Header><t>raw & <unclosed></SOAP-ENV:Header>"
                "<SOAP-ENV:Body><Add xmlns=\"urn:calc\"><a>1</a>"
                "<b q=\"1\">x&lt;&amp;&gt;\"y</b></Add></SOAP-ENV:Body></SOAP-ENV:Envelope>");

  // Format 1 escapes the attribute text with its quotes and writes the value as it is; the low
  // byte of the value is kept.
  client.SetInt(ZK_SOAP_PROP_VALUE_FORMAT, 257);
  EXPECT_EQ(client.GetInt(ZK_SOAP_PROP_VALUE_FORMAT), 1);
  EXPECT_NE(Packet().find("<b q=&quot;1&quot;>x<&>\"y</b>"), std::string::npos);
  client.SetInt(ZK_SOAP_PROP_VALUE_FORMAT, 2);
  EXPECT_NE(Packet().find("<b q=\"1\">x<&>\"y</b>"), std::string::npos);

  // No declarations at all: the envelope prefix is declared empty.
  client.SetInt(ZK_SOAP_PROP_NAMESPACE_COUNT, 0);
  EXPECT_EQ(Packet().substr(kProlog.size(), 49),
            "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"\"><SOAP-ENV:He");
}

TEST_F(SoapTest, AMissingMethodLeavesThePacketAlone) {
  client.SetText(ZK_SOAP_PROP_SOAP_PACKET, "kept");
  EXPECT_EQ(client.Call(ZK_SOAP_METHOD_BUILD_PACKET), 171);
  EXPECT_EQ(client.LastError(), "No method name. Please specify a valid Method.");
  client.SetText(ZK_SOAP_PROP_METHOD, "Add");
  EXPECT_EQ(client.Call(ZK_SOAP_METHOD_BUILD_PACKET), 172);
  EXPECT_EQ(client.LastError(), "No method URI. Please specify a valid MethodURI.");
  EXPECT_EQ(client.Call(ZK_SOAP_METHOD_SEND_REQUEST), 172);
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_SOAP_PACKET), "kept");
}

TEST_F(SoapTest, SendRequestPostsTheEnvelopeAndReadsTheAnswer) {
  Serve({HttpReply("200 OK", "text/xml; charset=utf-8", kAnswer)});
  Model("Add", "urn:calc");
  AddParam("a", "1");
  AddParam("b", "2");
  client.SetText(ZK_SOAP_PROP_OTHER_HEADERS, "X-Extra: 1");
  const std::string envelope = Packet();
  ASSERT_EQ(Send(), 0) << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  const std::string& sent = requests.at(0);
  EXPECT_EQ(sent.rfind("POST /calc HTTP/1.1\r\n", 0), 0u);
  EXPECT_NE(sent.find("Content-Type: text/xml;charset=UTF-8\r\n"), std::string::npos);
  EXPECT_NE(sent.find("Connection: close\r\nSOAPAction: urn:calc#Add\r\nX-Extra: 1\r\n"),
            std::string::npos)
      << sent;
  EXPECT_EQ(sent.substr(sent.find("\r\n\r\n") + 4), envelope);

  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_SOAP_PACKET), kAnswer);
  ASSERT_EQ(client.GetInt(ZK_SOAP_PROP_PARAM_COUNT), 2);
  EXPECT_EQ(Indexed(ZK_SOAP_PROP_PARAM_NAME, 0), "ns1:sum");
  EXPECT_EQ(Indexed(ZK_SOAP_PROP_PARAM_ATTRS, 0), "type=\"int\" unit=\"m\"");
  EXPECT_EQ(Indexed(ZK_SOAP_PROP_PARAM_NAME, 1), "note");
  EXPECT_EQ(Indexed(ZK_SOAP_PROP_PARAM_VALUE, 1), "ok");
  EXPECT_EQ(Indexed(ZK_SOAP_PROP_PARAM_ATTRS, 1), "");
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_RETURN_VALUE), "3");
  std::string value;
  EXPECT_EQ(client.CallText(ZK_SOAP_METHOD_VALUE, "NS1:SUM", &value), 0);
  EXPECT_EQ(value, "3");
  EXPECT_EQ(client.CallText(ZK_SOAP_METHOD_VALUE, "none", &value), 174);
  EXPECT_EQ(client.LastError(), "Parameter does not exist.");

  // Parsing leaves the last parameter current.
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_X_ELEMENT), "note");
  EXPECT_EQ(client.GetInt(ZK_SOAP_PROP_X_CHILD_COUNT), 1);
  ASSERT_EQ(client.SetText(ZK_SOAP_PROP_X_PATH, "/Envelope/Body/[1]/[1]"), 0);
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_X_NAMESPACE), "urn:calc");
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_X_PREFIX), "ns1");
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_X_PARENT), "AddResponse");
  EXPECT_EQ(client.GetInt(ZK_SOAP_PROP_X_ATTR_COUNT), 2);
  EXPECT_EQ(Indexed(ZK_SOAP_PROP_X_ATTR_NAME, 1), "unit");
  EXPECT_EQ(Indexed(ZK_SOAP_PROP_X_ATTR_VALUE, 1), "m");
  EXPECT_EQ(Indexed(ZK_SOAP_PROP_X_ATTR_VALUE, 2), "");
  EXPECT_EQ(client.LastErrorCode(), 432);
  EXPECT_EQ(client.LastError(), "Invalid attribute index.");
  EXPECT_EQ(SOAP_CheckIndex(client.object(), ZK_SOAP_PROP_X_ATTR_NAME, 2), 280);
  EXPECT_EQ(client.CallText(ZK_SOAP_METHOD_ATTR, "TYPE", &value), 0);
  EXPECT_EQ(value, "int");
  EXPECT_EQ(client.CallText(ZK_SOAP_METHOD_ATTR, "size", &value), 107);
  EXPECT_EQ(Config("XSubTree"), "<ns1:sum type=\"int\" unit=\"m\">3</ns1:sum>");
  EXPECT_EQ(Config("XContents"), "3");
  Config("CacheContent=False");
  EXPECT_EQ(Eval(kAnswer), 0);
  EXPECT_EQ(Config("XSubTree"), "");
  EXPECT_EQ(client.SetText(ZK_SOAP_PROP_X_PATH, "/Envelope/Nothing"), 208);
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_X_PATH), "/Envelope/Nothing");
}

// The TransferredDataLimit bounds what TransferredData keeps; the envelope is read whole.
TEST_F(SoapTest, AReplyLongerThanTheLimitIsReadWhole) {
  const std::string big(100000, 'x');
  const std::string answer =
      Envelope("<AddResponse><blob>" + big + "</blob><sum>3</sum></AddResponse>");
  Serve({HttpReply("200 OK", "text/xml", answer)});
  Model("Add", "urn:calc");
  ASSERT_EQ(Send(), 0) << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  ASSERT_EQ(client.GetInt(ZK_SOAP_PROP_PARAM_COUNT), 2);
  EXPECT_EQ(Indexed(ZK_SOAP_PROP_PARAM_VALUE, 0), big);
  EXPECT_EQ(Indexed(ZK_SOAP_PROP_PARAM_VALUE, 1), "3");
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_SOAP_PACKET), answer);
  EXPECT_EQ(client.GetBytes(ZK_SOAP_PROP_TRANSFERRED_DATA).size(), 65536u);
}

TEST_F(SoapTest, FaultsAndErrorReplies) {
  Serve({HttpReply("500 Internal Server Error", "text/xml", kFault),
         HttpReply("500 Internal Server Error", "text/html", kFault),
         HttpReply("500 Internal Server Error", "text/xml", kAnswer)});
  Model("Add", "urn:calc");
  AddParam("a", "1");
  EXPECT_EQ(Send(), 173);
  EXPECT_EQ(client.LastError(),
            "SOAP Fault. See the FaultCode or FaultString property for details.");
  EXPECT_EQ(client.GetInt(ZK_SOAP_PROP_PARAM_COUNT), 1);  // the request's parameters stay
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_FAULT_CODE), "s:Client");
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_FAULT_STRING), "Bad input");
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_FAULT_ACTOR), "urn:actor");
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_SOAP_PACKET), kFault);

  const std::string envelope = Packet();
  EXPECT_EQ(Send(), 151);
  EXPECT_EQ(client.LastError().rfind("HTTP protocol error. ", 0), 0u) << client.LastError();
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_SOAP_PACKET), envelope);

  // A text/xml error reply without a fault: 151, its output parameters read.
  EXPECT_EQ(Send(), 151);
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_RETURN_VALUE), "3");
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(SoapTest, ParsingPackets) {
  struct Case {
    std::string packet;
    int code;
  };
  const Case cases[] = {
      {"", 210},
      {"<a><b></a>", 201},
      {"<Other><Body><x/></Body></Other>", 209},
      {Envelope(""), 207},
      {Envelope("<R/>"), 0},
      {Envelope("<R><p>1</p></R>") + std::string(1, '\0') + "<junk", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.packet), c.code) << c.packet;
  EXPECT_EQ(client.GetInt(ZK_SOAP_PROP_PARAM_COUNT), 1);

  // Fault texts of a reply without a fault: empty, with the parser's text.
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_FAULT_CODE), "");
  EXPECT_EQ(client.LastError(), "No such child.");
  EXPECT_EQ(Eval(Envelope("<R/>")), 0);
  EXPECT_EQ(client.GetInt(ZK_SOAP_PROP_PARAM_COUNT), 0);
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_RETURN_VALUE), "");
  EXPECT_EQ(client.LastError(), "Invalid param index (out of range).");
}

TEST_F(SoapTest, NothingIsParsedBeforeAPacket) {
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_FAULT_STRING), "");
  EXPECT_EQ(client.LastErrorCode(), 0);
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_X_ELEMENT), "");
  EXPECT_EQ(client.GetInt(ZK_SOAP_PROP_X_CHILD_COUNT), 0);
}

TEST_F(SoapTest, ARunningRequestCannotBeRewritten) {
  Serve({HttpReply("200 OK", "text/xml", kAnswer)});
  Model("Add", "urn:calc");
  AddParam("a", "1");
  std::vector<int> codes;
  std::string packet_in_event;
  size_t transfer_arguments = 0;
  client.OnEvent([&](const Event& e) {
    if (e.id == ZK_SOAP_EVENT_TRANSFER) transfer_arguments = e.numbers.size();
    if (e.id != ZK_SOAP_EVENT_STATUS) return;
    for (int method : {ZK_SOAP_METHOD_BUILD_PACKET, ZK_SOAP_METHOD_SEND_REQUEST,
                       ZK_SOAP_METHOD_SEND_PACKET, ZK_SOAP_METHOD_RESET})
      codes.push_back(client.Call(method));
    packet_in_event = client.GetText(ZK_SOAP_PROP_SOAP_PACKET);
  });
  const std::string envelope = Packet();
  ASSERT_EQ(Send(), 0) << client.LastError();
  EXPECT_EQ(codes, (std::vector<int>{143, 143, 143, 143}));
  EXPECT_EQ(packet_in_event, envelope);
  EXPECT_EQ(transfer_arguments, 3u);
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_RETURN_VALUE), "3");
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(SoapTest, WithoutBlockingNothingIsSent) {
  Model("Add", "urn:calc");
  client.SetInt(ZK_SOAP_PROP_TIMEOUT, -1);
  client.SetText(ZK_SOAP_PROP_URL, "http://127.0.0.1:1/calc");
  client.SetText(ZK_SOAP_PROP_SOAP_PACKET, "kept");
  for (int method : {ZK_SOAP_METHOD_SEND_REQUEST, ZK_SOAP_METHOD_SEND_PACKET}) {
    EXPECT_EQ(client.Call(method), 702);
    EXPECT_EQ(client.LastError(), "This operation cannot be performed in a non-blocking manner.");
  }
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_SOAP_PACKET), "kept");
  EXPECT_EQ(client.Count(ZK_SOAP_EVENT_CONNECTED), 0);
}

TEST_F(SoapTest, EachSendStartsAFreshDigestHandshake) {
  const std::string challenge =
      "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Digest realm=\"r\", nonce=\"n1\", "
      "qop=\"auth\"\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  Serve({challenge, HttpReply("200 OK", "text/xml", kAnswer), challenge,
         HttpReply("200 OK", "text/xml", kAnswer)});
  client.SetInt(ZK_SOAP_PROP_AUTH_SCHEME, 1);
  client.SetText(ZK_SOAP_PROP_USER, "u");
  client.SetText(ZK_SOAP_PROP_PASSWORD, "p");
  client.SetText(ZK_SOAP_PROP_URL, Url("/calc"));
  client.SetText(ZK_SOAP_PROP_SOAP_PACKET, Envelope("<Ping/>"));
  ASSERT_EQ(client.Call(ZK_SOAP_METHOD_SEND_PACKET), 0) << client.LastError();
  client.SetText(ZK_SOAP_PROP_SOAP_PACKET, Envelope("<Ping/>"));
  ASSERT_EQ(client.Call(ZK_SOAP_METHOD_SEND_PACKET), 0) << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  ASSERT_EQ(requests.size(), 4u);
  for (size_t i : {0u, 2u})
    EXPECT_EQ(requests[i].find("Authorization:"), std::string::npos) << requests[i];
  for (size_t i : {1u, 3u})
    EXPECT_NE(requests[i].find("Authorization: Digest "), std::string::npos) << requests[i];
}

TEST_F(SoapTest, ALineBreakInTheActionSendsNothing) {
  Model("Add", "urn:calc");
  client.SetText(ZK_SOAP_PROP_ACTION_URI, "urn:a\r\nX-Forged: 1");
  client.SetText(ZK_SOAP_PROP_URL, "http://127.0.0.1:1/calc");
  EXPECT_EQ(client.Call(ZK_SOAP_METHOD_SEND_REQUEST), 151);
  EXPECT_EQ(client.Count(ZK_SOAP_EVENT_CONNECTED), 0);
}

TEST_F(SoapTest, DefaultsListsAndReset) {
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_ACTION_URI), "#");
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_CONTENT_TYPE), "text/xml;charset=UTF-8");
  EXPECT_EQ(client.GetInt(ZK_SOAP_PROP_NAMESPACE_COUNT), 1);
  EXPECT_EQ(Indexed(ZK_SOAP_PROP_NAMESPACE_PREFIX, 0), "SOAP-ENV");
  EXPECT_EQ(Indexed(ZK_SOAP_PROP_NAMESPACE_URI, 0), "http://schemas.xmlsoap.org/soap/envelope/");
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_SOAP_ENCODING),
            "http://schemas.xmlsoap.org/soap/encoding/");
  const auto limit = reinterpret_cast<const int64_t*>(static_cast<intptr_t>(
      SOAP_Get(client.object(), ZK_SOAP_PROP_TRANSFERRED_DATA_LIMIT, 0, nullptr)));
  ASSERT_NE(limit, nullptr);
  EXPECT_EQ(*limit, 65536);
  client.SetInt(ZK_SOAP_PROP_TIMEOUT, 60);
  EXPECT_EQ(client.GetInt(ZK_SOAP_PROP_TIMEOUT), 60);
  EXPECT_EQ(client.GetInt(ZK_SOAP_PROP_VALUE_FORMAT), 0);
  EXPECT_EQ(Config("MethodNamespacePrefix"), "m");
  EXPECT_EQ(Config("EncodingStyleNamespacePrefix"), "encodingStyle");
  EXPECT_EQ(Config("CacheContent"), "True");
  Config("IgnoreBadAttributePrefixes=True");
  Config("IgnoreBadElementPrefixes=True");
  Config("IgnoreBadElementPrefixes=False");
  EXPECT_EQ(Config("IgnoreBadAttributePrefixes"), "True");
  EXPECT_EQ(Config("IgnoreBadElementPrefixes"), "False");
  EXPECT_EQ(client.SetText(ZK_SOAP_PROP_RETURN_VALUE, "x"), -1);
  EXPECT_EQ(client.Call(1), 0);

  client.SetText(ZK_SOAP_PROP_METHOD_URI, "urn:m");
  client.SetText(ZK_SOAP_PROP_METHOD, "Go");
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_ACTION_URI), "urn:m#Go");
  client.SetText(ZK_SOAP_PROP_ACTION_URI, "\"urn:quoted\"");
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_ACTION_URI), "\"urn:quoted\"");

  AddParam("a", "1");
  AddParam("b", "2");
  EXPECT_EQ(Indexed(ZK_SOAP_PROP_PARAM_NAME, 3), "");
  EXPECT_EQ(client.LastErrorCode(), 432);
  EXPECT_EQ(SOAP_CheckIndex(client.object(), ZK_SOAP_PROP_PARAM_VALUE, 2), 280);
  EXPECT_EQ(SOAP_CheckIndex(client.object(), ZK_SOAP_PROP_PARAM_VALUE, 1), 0);
  client.SetText(ZK_SOAP_PROP_URL, "");  // a success: the last error code becomes 0
  EXPECT_EQ(SetIndexed(ZK_SOAP_PROP_PARAM_NAME, 2, "c"), 432);
  EXPECT_EQ(client.LastError(), "Invalid param index (out of range).");
  EXPECT_EQ(client.LastErrorCode(), 0);
  EXPECT_EQ(SetIndexed(ZK_SOAP_PROP_NAMESPACE_URI, 1, "u"), 432);
  EXPECT_EQ(client.LastError(), "Invalid namespace index (out of range).");
  client.SetInt(ZK_SOAP_PROP_PARAM_COUNT, 3);
  EXPECT_EQ(Indexed(ZK_SOAP_PROP_PARAM_VALUE, 2), "");
  EXPECT_EQ(client.LastErrorCode(), 0);

  client.SetText(ZK_SOAP_PROP_OTHER_HEADERS, "X: 1");
  client.SetText(ZK_SOAP_PROP_CONTENT_TYPE, "application/soap+xml");
  EXPECT_EQ(client.Call(ZK_SOAP_METHOD_RESET), 0);
  EXPECT_EQ(client.GetInt(ZK_SOAP_PROP_PARAM_COUNT), 0);
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_SOAP_PACKET), "");
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_OTHER_HEADERS), "");
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_CONTENT_TYPE), "text/xml;charset=UTF-8");
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_METHOD), "Go");
  EXPECT_EQ(client.GetText(ZK_SOAP_PROP_ACTION_URI), "\"urn:quoted\"");
}

}  // namespace
}  // namespace zentrik::test

namespace zentrik::test {
namespace {

const char16_t* Wide(int64_t value) {
  return reinterpret_cast<const char16_t*>(static_cast<intptr_t>(value));
}

TEST_F(SoapTest, Utf16Forms) {
  const std::u16string method = u"Add";
  ASSERT_EQ(SOAP_Set(client.object(), ZK_SOAP_PROP_METHOD + ZK_WIDE, 0,
                     static_cast<int64_t>(reinterpret_cast<intptr_t>(method.c_str())), 0),
            0);
  EXPECT_EQ(std::u16string(
                Wide(SOAP_Get(client.object(), ZK_SOAP_PROP_ACTION_URI + ZK_WIDE, 0, nullptr))),
            u"#Add");
  AddParam("a", "1");
  const std::u16string name = u"A";
  int64_t args[2] = {static_cast<int64_t>(reinterpret_cast<intptr_t>(name.c_str())), 0};
  int lengths[2] = {0, 0};
  ASSERT_EQ(SOAP_Do(client.object(), ZK_SOAP_METHOD_VALUE + ZK_WIDE, 2, args, lengths), 0);
  EXPECT_EQ(std::u16string(Wide(args[1])), u"1");
}

}  // namespace
}  // namespace zentrik::test

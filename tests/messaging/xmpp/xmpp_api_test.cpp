// XMPP through its public header, with the scripted peer playing the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/component_harness.h"
#include "support/property_rows.h"
#include "support/scripted_peer.h"
#include "support/xmpp_events.h"
#include "zentrik/xmpp.h"

namespace zentrik::test {
namespace {

using namespace std::string_literals;

// The stream opening that the scripts expect from the client. It appears twice in a normal login
// because XMPP starts a new stream after SASL succeeds. Its "to" value is the server domain set in
// the fixture, so a test that changes that domain before connecting can't reuse this text.
const std::string kHeader =
    "<?xml version='1.0'?><stream:stream to='example.net' xmlns='jabber:client' "
    "xmlns:stream='http://etherx.jabber.org/streams' version='1.0'>";
// The server's half of the stream opening. The version attribute marks a server that goes on to
// send features; LegacyLoginWithDigest writes its own header without it to play a server that
// sends none.
const std::string kServerHeader =
    "<stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' "
    "id='s1' from='example.net' version='1.0'>";
// Must stay defined above kPlainAuth and kSuccess. Namespace-scope strings in one source file are
// built in order of definition, so moving it below them would make them read an unbuilt string.
const std::string kSasl = "urn:ietf:params:xml:ns:xmpp-sasl";

// The children go in as raw markup. An empty argument gives a features element that offers
// nothing, which the registration and roster scripts use for a server without login methods or
// without resource binding.
std::string Features(const std::string& children) {
  return "<stream:features>" + children + "</stream:features>";
}
// Builds the SASL offer in the order given, so the names can be checked in the same order when the
// client lists them in an error text. The names are not escaped.
std::string Mechanisms(std::initializer_list<const char*> names) {
  std::string text = "<mechanisms xmlns='" + kSasl + "'>";
  // The s suffix makes the first operand a std::string; two plain character pointers could not be
  // joined with +.
  for (const char* n : names) text += "<mechanism>"s + n + "</mechanism>";
  return text + "</mechanisms>";
}
const std::string kBindFeature = "<bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/>";
// What the client must send for the default user and password of Connect while no user domain is
// set. With a user domain equal to the server's, the payload differs, as the roster test shows.
const std::string kPlainAuth =
    "<auth xmlns='" + kSasl + "' mechanism='PLAIN'>AGFsaWNlAHNlY3JldA==</auth>";
const std::string kSuccess = "<success xmlns='" + kSasl + "'/>";
// The number 00000001 is the first one a login hands out. Later requests and messages go on from
// it, so the first message after a bound login carries 00000002. The resource is the object's
// default, so a test that changes Resource needs its own bind text.
const std::string kBind =
    "<iq type='set' id='00000001'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'><resource>"
    "Zentrik XMPP Agent</resource></bind></iq>";
// A login ends with two presence stanzas in one go: a bare one, then one with the default show and
// status. A script that leaves them out would meet them where it expects the next stanza.
const std::string kPresence =
    "<presence/><presence><show>chat</show><status>Available for Chat.</status></presence>";

// Fixture shared by the tests: a scripted server and one XMPP object set up to talk to it. A test
// writes the whole script first, then starts the peer, connects, pumps events where stanzas arrive
// after the login, and ends with Finish to learn whether the script was followed. GoogleTest
// builds a new fixture for each test, so settings do not leak from one to the next.
class XmppTest : public ::testing::Test {
 protected:
  // The explicit domain is needed because an empty one falls back to the server's host, as the
  // Settings test shows, and kHeader expects the domain instead.
  XmppTest() : xmpp(ZK_TEST_ENTRY_POINTS(XMPP), XmppTextArg) {
    xmpp.SetText(ZK_XMPP_PROP_IM_SERVER, "127.0.0.1");
    xmpp.SetText(ZK_XMPP_PROP_SERVER_DOMAIN, "example.net");
    // Well below the default of 60, so a login that waits for an answer the script does not give
    // fails sooner.
    xmpp.SetInt(ZK_XMPP_PROP_TIMEOUT, 5);
    // With the roster on, the client would send a roster query between the bind result and the
    // presence, which ScriptLogin does not expect. The roster tests turn it on again and write
    // their own login scripts.
    Config("RetrieveRoster=False");
  }
  // "Name=value" sets and a bare "Name" reads. The method's return code is dropped and the answer
  // is also empty after a successful set, so a test that expects a failure has to look at
  // LastError or LastErrorCode.
  std::string Config(const std::string& setting) {
    std::string answer;
    xmpp.CallText(ZK_XMPP_METHOD_CONFIG, setting, &answer);
    return answer;
  }
  // Starts the fixture's peer, so the script must be complete before this call, and a test that
  // starts the peer itself must connect another way. Returns the object's result code, 0 for
  // success.
  int Connect(const std::string& user = "alice", const std::string& password = "secret") {
    peer.Start();
    // The port is read after Start, once the peer is listening, and handed to the object before it
    // connects.
    xmpp.SetInt(ZK_XMPP_PROP_IM_PORT, peer.port());
    // The C interface takes every argument as a 64-bit value, so the texts travel as addresses.
    // Both strings belong to the caller and outlive the call.
    int64_t values[2] = {static_cast<int64_t>(reinterpret_cast<intptr_t>(user.c_str())),
                         static_cast<int64_t>(reinterpret_cast<intptr_t>(password.c_str()))};
    // Zero lengths go with the null-terminated texts passed here.
    int lengths[2] = {0, 0};
    return XMPP_Do(xmpp.object(), ZK_XMPP_METHOD_CONNECT, 2, values, lengths);
  }
  // A PLAIN login that binds the resource and announces presence; `before_bound` comes ahead
  // of the bind result.
  void ScriptLogin(const std::string& before_bound = {}) {
    // The extra mechanism X-UNKNOWN checks that a name the client does not know is passed over and
    // PLAIN still chosen. The bind result names the resource "home" instead of the one asked for,
    // so afterwards the object's own address and its Resource property use "home". Logging in a
    // second time with this script therefore requires setting Resource back to the default first.
    peer.Expect(kHeader)
        .Send(kServerHeader + Features(Mechanisms({"PLAIN", "X-UNKNOWN"})))
        .Expect(kPlainAuth)
        .Send(kSuccess)
        .Expect(kHeader)
        .Send(kServerHeader + Features(kBindFeature))
        .Expect(kBind)
        .Send(before_bound +
              "<iq type='result' id='00000001'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'>"
              "<jid>alice@example.net/home</jid></bind></iq>")
        .Expect(kPresence);
  }
  // Calls a method that takes three texts, such as Add, Remove or SetUserInfoField. Literals
  // passed as arguments become temporaries that live until the call has returned, so the addresses
  // stay valid for XMPP_Do.
  int Call3(int id, const std::string& a, const std::string& b, const std::string& c) {
    int64_t values[3] = {static_cast<int64_t>(reinterpret_cast<intptr_t>(a.c_str())),
                         static_cast<int64_t>(reinterpret_cast<intptr_t>(b.c_str())),
                         static_cast<int64_t>(reinterpret_cast<intptr_t>(c.c_str()))};
    int lengths[3] = {0, 0, 0};
    return XMPP_Do(xmpp.object(), id, 3, values, lengths);
  }
  // Reads one entry of an indexed text property and copies it, so the result does not depend on
  // the object's buffer. A null result becomes "", which makes a failed read look like an empty
  // entry; tests that care check LastError next. Numeric lists are read with XMPP_Get directly,
  // because this would treat the number as an address.
  std::string At(int id, int index) {
    const auto p = reinterpret_cast<const char*>(
        static_cast<intptr_t>(XMPP_Get(xmpp.object(), id, index, nullptr)));
    return p ? p : "";
  }
  // Pumps until the peer's script has run through, then a little longer for what it sent.
  void PumpUntil(const std::function<bool()>& done) {
    // Stanzas that arrive after the login are handled while DoEvents runs, so tests pump here
    // before they look at events. Nothing is returned, so the caller has to check afterwards that
    // the condition really came true.
    xmpp.PumpUntil(done, [&] { xmpp.Call(ZK_XMPP_METHOD_DO_EVENTS); });
  }
  // Collects the protocol trace texts of one direction in the order they were fired: 0 for sent, 1
  // for received and 2 for informational lines. The list covers the object's whole recorded life
  // unless a test clears the events.
  std::vector<std::string> Traced(int direction) {
    std::vector<std::string> out;
    for (const Event& e : xmpp.events())
      if (e.id == ZK_XMPP_EVENT_PROTOCOL_TRACE && e.Int(0) == direction) out.push_back(e.Text(1));
    return out;
  }

  // Declared before the object so that it is destroyed after it: members go in reverse order, and
  // the object can still close its connection while the peer exists.
  ScriptedPeer peer;
  ComponentHarness xmpp;
};

// Uses an object of its own, because the fixture's constructor has already changed the server,
// domain and timeout of the shared one.
TEST_F(XmppTest, DefaultsAndListIndexes) {
  ComponentHarness fresh(ZK_TEST_ENTRY_POINTS(XMPP), XmppTextArg);
  EXPECT_EQ(fresh.GetInt(ZK_XMPP_PROP_IM_PORT), 5222);
  EXPECT_EQ(fresh.GetInt(ZK_XMPP_PROP_TIMEOUT), 60);
  EXPECT_EQ(fresh.GetInt(ZK_XMPP_PROP_PRESENCE), 1);
  EXPECT_EQ(fresh.GetText(ZK_XMPP_PROP_STATUS), "Available for Chat.");
  EXPECT_EQ(fresh.GetText(ZK_XMPP_PROP_AUTH_METHODS), "*");
  EXPECT_EQ(fresh.GetText(ZK_XMPP_PROP_RESOURCE), "Zentrik XMPP Agent");
  // A read-only property answers a write with -1, not with one of the numbered error codes.
  EXPECT_EQ(fresh.SetInt(ZK_XMPP_PROP_BUDDY_COUNT, 3), -1);
  // The buddy list is empty, so even index 0 is out of range and gives 280. The next line shows
  // that a property that is not a list accepts whatever index it gets.
  EXPECT_EQ(XMPP_CheckIndex(fresh.object(), ZK_XMPP_PROP_BUDDY_ID, 0), 280);
  EXPECT_EQ(XMPP_CheckIndex(fresh.object(), ZK_XMPP_PROP_TIMEOUT, 7), 0);
  // A numeric list property signals a bad index with -1 in the value itself, while a text one
  // returns "" and leaves the reason in the last error.
  EXPECT_EQ(XMPP_Get(fresh.object(), ZK_XMPP_PROP_BUDDY_SUBSCRIPTION, 0, nullptr), -1);
  EXPECT_EQ(fresh.GetText(ZK_XMPP_PROP_BUDDY_ID), "");
  EXPECT_EQ(fresh.LastErrorCode(), 432);
  EXPECT_EQ(fresh.LastError(), "Invalid Buddy index");
  // Writing the presence also replaces the status text with the standard text for that code.
  EXPECT_EQ(fresh.SetInt(ZK_XMPP_PROP_PRESENCE, 3), 0);
  EXPECT_EQ(fresh.GetText(ZK_XMPP_PROP_STATUS), "Extended Away.");
}

// Compares the whole property table of a new object with its documented starting values, then the
// refusals for unknown methods, read-only rows and empty lists.
TEST_F(XmppTest, EveryRowOfANewObject) {
  ComponentHarness fresh(ZK_TEST_ENTRY_POINTS(XMPP), XmppTextArg);
  // A row holds the property, its number and, for text properties, its text, so text rows carry 0
  // as the number. RowMismatches returns one text naming what differs, so comparing it with ""
  // reports the bad rows together.
  EXPECT_EQ(RowMismatches(fresh,
                          {
                              {ZK_XMPP_PROP_AUTH_DOMAIN, 0, ""},
                              {ZK_XMPP_PROP_AUTH_METHODS, 0, "*"},
                              {ZK_XMPP_PROP_BUDDY_COUNT, 0},
                              {ZK_XMPP_PROP_CONNECTED, 0},
                              {ZK_XMPP_PROP_FIREWALL_AUTO_DETECT, 0},
                              {ZK_XMPP_PROP_FIREWALL_TYPE, 0},
                              {ZK_XMPP_PROP_FIREWALL_HOST, 0, ""},
                              {ZK_XMPP_PROP_FIREWALL_PASSWORD, 0, ""},
                              {ZK_XMPP_PROP_FIREWALL_PORT, 0},
                              {ZK_XMPP_PROP_FIREWALL_USER, 0, ""},
                              {ZK_XMPP_PROP_IM_PORT, 5222},
                              {ZK_XMPP_PROP_IM_SERVER, 0, ""},
                              {ZK_XMPP_PROP_MESSAGE_HTML, 0, ""},
                              {ZK_XMPP_PROP_MESSAGE_OTHER_DATA, 0, ""},
                              {ZK_XMPP_PROP_MESSAGE_SUBJECT, 0, ""},
                              {ZK_XMPP_PROP_MESSAGE_TEXT, 0, ""},
                              {ZK_XMPP_PROP_MESSAGE_THREAD, 0, ""},
                              {ZK_XMPP_PROP_MESSAGE_TYPE, 0},
                              {ZK_XMPP_PROP_PASSWORD, 0, ""},
                              {ZK_XMPP_PROP_PRESENCE, 1},
                              {ZK_XMPP_PROP_RESOURCE, 0, "Zentrik XMPP Agent"},
                              {ZK_XMPP_PROP_SERVER_DOMAIN, 0, ""},
                              {ZK_XMPP_PROP_STATUS, 0, "Available for Chat."},
                              {ZK_XMPP_PROP_TIMEOUT, 60},
                              {ZK_XMPP_PROP_USER, 0, ""},
                              {ZK_XMPP_PROP_USER_DOMAIN, 0, ""},
                              {ZK_XMPP_PROP_USER_INFO_COUNT, 0},
                          }),
            "");
  // Method ids outside the table do nothing.
  for (const int id : {0, 1, 22, 10022}) EXPECT_EQ(fresh.Call(id), 0) << id;
  // Read-only rows refuse a write without an error text of their own.
  fresh.SetText(ZK_XMPP_PROP_AUTH_METHODS, "Bogus");
  // The result names the properties that accepted a write, so "" means that none did. The two bare
  // numbers at the end must refuse as well.
  EXPECT_EQ(WritableAmong(fresh,
                          {ZK_XMPP_PROP_BUDDY_COUNT, ZK_XMPP_PROP_BUDDY_ID,
                           ZK_XMPP_PROP_BUDDY_REAL_NAME, ZK_XMPP_PROP_BUDDY_SUBSCRIPTION, 36, 999}),
            "");
  // Both lists behind these properties are empty, so the index below the range and the first index
  // are refused with the same code.
  for (const int id : {4, 5, 6, 7, 8, 34, 35}) {
    EXPECT_EQ(XMPP_CheckIndex(fresh.object(), id, -1), 280) << id;
    EXPECT_EQ(XMPP_CheckIndex(fresh.object(), id, 0), 280) << id;
  }
  // The two lists word their errors differently: the UserInfo text ends with a period and the
  // Buddy text does not. Both are compared exactly, so evening them out would fail here.
  EXPECT_EQ(fresh.GetText(ZK_XMPP_PROP_USER_INFO_VALUE), "");
  EXPECT_EQ(fresh.LastErrorCode(), 432);
  EXPECT_EQ(fresh.LastError(), "Invalid UserInfo index.");
  EXPECT_EQ(fresh.SetText(ZK_XMPP_PROP_BUDDY_NOTE, "n"), 432);
  EXPECT_EQ(fresh.LastError(), "Invalid Buddy index");
  // The last row shows that a code outside 0 to 4 is accepted and gives an empty status instead of
  // an error.
  const struct {
    int code;
    const char* status;
  } presences[] = {{0, "Offline."},       {1, "Available for Chat."}, {2, "Away."},
                   {3, "Extended Away."}, {4, "Do Not Disturb."},     {7, ""}};
  // The presence is set anew each round and overwrites the status left by the previous code, so
  // each text read must come from its own write.
  for (const auto& p : presences) {
    EXPECT_EQ(fresh.SetInt(ZK_XMPP_PROP_PRESENCE, p.code), 0);
    EXPECT_EQ(fresh.GetText(ZK_XMPP_PROP_STATUS), p.status) << p.code;
  }
  // Choosing a firewall type fills in a matching port: it was 0 in the table above and reads 80
  // after this write.
  EXPECT_EQ(fresh.SetInt(ZK_XMPP_PROP_FIREWALL_TYPE, 4), 0);
  EXPECT_EQ(fresh.GetInt(ZK_XMPP_PROP_FIREWALL_PORT), 80);
}

// A list is accepted in any letter case and with blanks after the comma, and reads back in the
// object's own spelling and order: "sasl/plain, AuthIQ/Digest" becomes "AuthIQ/Digest,SASL/PLAIN".
// "Automatic" is another way to write "*". A semicolon does not separate entries, so that text is
// one unknown method and gives 202.
TEST_F(XmppTest, AuthMethodLists) {
  struct Case {
    const char* text;
    int code;
    const char* reads;
  } cases[] = {
      {"*", 0, "*"},         {"sasl/plain, AuthIQ/Digest", 0, "AuthIQ/Digest,SASL/PLAIN"},
      {"Automatic", 0, "*"}, {"SASL/PLAIN;AuthIQ/Digest", 202, ""},
      {"", 202, ""},
  };
  for (const Case& c : cases) {
    // Puts a known value in place before each case, so that a write without effect would show up
    // as "SASL/NTLM" and not as the previous case's result.
    xmpp.SetText(ZK_XMPP_PROP_AUTH_METHODS, "SASL/NTLM");
    EXPECT_EQ(xmpp.SetText(ZK_XMPP_PROP_AUTH_METHODS, c.text), c.code) << c.text;
    // The list is read back after a success and after a refused text that was not empty. For the
    // empty text just the code 202 is checked.
    if (c.code == 0 || *c.text) {
      EXPECT_EQ(xmpp.GetText(ZK_XMPP_PROP_AUTH_METHODS), c.reads) << c.text;
    }
  }
  // The error text quotes the entry that was not recognised, which is the part a user needs to
  // find the typing mistake.
  xmpp.SetText(ZK_XMPP_PROP_AUTH_METHODS, "Bogus");
  EXPECT_EQ(xmpp.LastError(),
            "Invalid argument: authentication method list contained an unrecognizable method: "
            "'Bogus'.");
}

// Covers both forms of Config, and the rule that an empty server domain is worked out from the
// server's host name.
TEST_F(XmppTest, Settings) {
  EXPECT_EQ(Config("FireAsMessage=404,503"), "");
  EXPECT_EQ(Config("FireAsMessage"), "404,503");
  // "yes" counts as true, and the setting reads back as "1" whatever spelling was used. Its name
  // is also matched without regard to case.
  EXPECT_EQ(Config("UseCompression=yes"), "");
  EXPECT_EQ(Config("usecompression"), "1");
  EXPECT_EQ(Config("ServerDomain"), "example.net");
  // With the domain emptied, the object answers with the server's host. From here on the domain
  // follows the host, which the next writes rely on.
  xmpp.SetText(ZK_XMPP_PROP_SERVER_DOMAIN, "");
  EXPECT_EQ(Config("ServerDomain"), "127.0.0.1");
  // A host name of three labels loses its first one when the domain is derived from it. The
  // numeric address two lines below has dots too but is kept whole, because cutting it would leave
  // no usable domain.
  xmpp.SetText(ZK_XMPP_PROP_IM_SERVER, "talk.example.com");
  EXPECT_EQ(xmpp.GetText(ZK_XMPP_PROP_SERVER_DOMAIN), "example.com");
  xmpp.SetText(ZK_XMPP_PROP_IM_SERVER, "127.0.0.1");
  EXPECT_EQ(xmpp.GetText(ZK_XMPP_PROP_SERVER_DOMAIN), "127.0.0.1");
  EXPECT_EQ(Config("DefaultAuthMethods"), "AuthIQ/Plaintext,AuthIQ/Digest");
  // The buddy list is empty, so index 0 does not exist. Config reports 202 for it, unlike the 432
  // that a direct property access gives.
  Config("BuddyRealName[0]=x");
  EXPECT_EQ(xmpp.LastErrorCode(), 202);
  // An unknown name also answers "", so the error text on the next line is what tells it from an
  // empty setting.
  EXPECT_EQ(Config("NoSuchSetting"), "");
  EXPECT_EQ(xmpp.LastError(), "Unknown config setting.");
}

// The list holds at most 13 fields, with indexes 0 to 12, and SetUserInfoField finds a field by
// name before it adds a new one.
TEST_F(XmppTest, UserInfoFields) {
  EXPECT_EQ(xmpp.SetInt(ZK_XMPP_PROP_USER_INFO_COUNT, 14), 432);
  EXPECT_EQ(xmpp.LastError(), "Count must be between 0 and 13");
  // The second call differs just in letter case, so it updates the first field: the count stays 1
  // and the value becomes "b".
  EXPECT_EQ(Call3(ZK_XMPP_METHOD_SET_USER_INFO_FIELD, "username", "a", ""), 0);
  EXPECT_EQ(Call3(ZK_XMPP_METHOD_SET_USER_INFO_FIELD, "USERNAME", "b", ""), 0);
  EXPECT_EQ(xmpp.GetInt(ZK_XMPP_PROP_USER_INFO_COUNT), 1);
  EXPECT_EQ(At(ZK_XMPP_PROP_USER_INFO_VALUE, 0), "b");
  // Fills the list to its limit. "email" is not among the fields, so storing it would need a
  // fourteenth entry and is refused with 432.
  EXPECT_EQ(xmpp.SetInt(ZK_XMPP_PROP_USER_INFO_COUNT, 13), 0);
  EXPECT_EQ(Call3(ZK_XMPP_METHOD_SET_USER_INFO_FIELD, "email", "e", ""), 432);
  // 13 is one past the last valid index when the count is 13.
  EXPECT_EQ(At(ZK_XMPP_PROP_USER_INFO_FIELD, 13), "");
  EXPECT_EQ(xmpp.LastError(), "Invalid UserInfo index.");
}

// Follows one connection from login to logout: what is refused while it is up, what the presence,
// probe and message methods put on the wire, and that the trace does not show the credentials.
TEST_F(XmppTest, PlainLoginBindsAndMasksTheCredentials) {
  ScriptLogin();
  // What the calls below must send, in the same order. The probe has no number of its own, so the
  // message takes 00000002, the next after the bind request's 00000001.
  peer.Expect("<presence><show>away</show><status>brb</status></presence>")
      .Expect("<presence type='probe' to='bob@example.net'/>")
      .Expect(
          "<message to='bob@example.net' from='alice@example.net/home' type='normal' "
          "id='XMPPMessage00000002'><body>hi</body></message>")
      .Expect("<presence type='unavailable'/></stream:stream>")
      .Send("</stream:stream>")
      .Close();
  // ASSERT stops the test here, because without a login each later check would fail for the same
  // reason and hide the first error.
  ASSERT_EQ(Connect(), 0) << xmpp.LastError();
  EXPECT_EQ(xmpp.GetInt(ZK_XMPP_PROP_CONNECTED), 1);
  // A second Connect is refused before it touches the live connection's own address.
  int64_t values[2] = {static_cast<int64_t>(reinterpret_cast<intptr_t>("carol")),
                       static_cast<int64_t>(reinterpret_cast<intptr_t>("x"))};
  int lengths[2] = {0, 0};
  // Connect carries a user name, so it counts as a change of User and fails with 602. Using the
  // same error as the setter tells the caller which value is locked.
  EXPECT_EQ(XMPP_Do(xmpp.object(), ZK_XMPP_METHOD_CONNECT, 2, values, lengths), 602);
  EXPECT_EQ(xmpp.LastError(), "Cannot change User while connected.");
  xmpp.SetText(ZK_XMPP_PROP_PASSWORD, "x");
  // Setting Connected to 1 on a live connection goes through the same refusal as Connect.
  EXPECT_EQ(xmpp.SetInt(ZK_XMPP_PROP_CONNECTED, 1), 602);
  EXPECT_EQ(xmpp.LastError(), "Cannot change User while connected.");
  // The identity and the port stay fixed while the connection is up.
  EXPECT_EQ(xmpp.SetText(ZK_XMPP_PROP_USER, "carol"), 602);
  EXPECT_EQ(xmpp.LastError(), "Cannot change User while connected.");
  EXPECT_EQ(xmpp.SetText(ZK_XMPP_PROP_RESOURCE, "work"), 602);
  EXPECT_EQ(xmpp.LastError(), "Cannot change Resource while connected.");
  // The port is refused with 100 and a text of its own, not with the 602 that guards the identity.
  EXPECT_EQ(xmpp.SetInt(ZK_XMPP_PROP_IM_PORT, 5223), 100);
  EXPECT_EQ(xmpp.LastError(),
            "You cannot change the RemotePort at this time. A connection is in progress.");
  // The refused writes left nothing behind. The resource is "home", the one the server bound, not
  // the default that the client had asked for.
  EXPECT_EQ(xmpp.GetText(ZK_XMPP_PROP_USER), "alice");
  EXPECT_EQ(xmpp.GetText(ZK_XMPP_PROP_RESOURCE), "home");
  EXPECT_EQ(xmpp.CallArgs(ZK_XMPP_METHOD_CHANGE_PRESENCE, {2, ComponentHarness::Arg("brb")}), 0)
      << xmpp.LastError();
  EXPECT_EQ(xmpp.GetInt(ZK_XMPP_PROP_PRESENCE), 2);
  EXPECT_EQ(xmpp.GetText(ZK_XMPP_PROP_STATUS), "brb");
  // A bare name is completed with the login's domain, so "bob" leaves as a full address here and
  // in the message below.
  EXPECT_EQ(xmpp.CallText(ZK_XMPP_METHOD_PROBE_PRESENCE, "bob"), 0) << xmpp.LastError();
  xmpp.SetText(ZK_XMPP_PROP_MESSAGE_TEXT, "hi");
  EXPECT_EQ(xmpp.CallText(ZK_XMPP_METHOD_SEND_MESSAGE, "bob"), 0) << xmpp.LastError();
  // The Connected event fires twice in one login, and just one of the two carries the text "Login
  // Complete.". An application that waits for a usable login has to look at the text.
  int login_complete = 0;
  for (const Event& e : xmpp.events())
    if (e.id == ZK_XMPP_EVENT_CONNECTED && e.Text(1) == "Login Complete.") ++login_complete;
  EXPECT_EQ(login_complete, 1);
  EXPECT_EQ(xmpp.Count(ZK_XMPP_EVENT_CONNECTED), 2);
  // The first check makes sure the start of the payload does not appear in any sent trace. The
  // second wants the element to be traced with one asterisk for each of the 20 payload characters,
  // so the trace still shows that a login was sent and in which form.
  bool masked = false;
  for (const std::string& t : Traced(0)) {
    EXPECT_EQ(t.find("AGFsaWNl"), std::string::npos);
    masked =
        masked || t == "<auth xmlns='" + kSasl + "' mechanism='PLAIN'>********************</auth>";
  }
  EXPECT_TRUE(masked);
  EXPECT_EQ(xmpp.Call(ZK_XMPP_METHOD_DISCONNECT), 0) << xmpp.LastError();
  // Finish returns "" when the script ran through as written and otherwise a text with the
  // deviation, so comparing it with "" both checks and reports.
  EXPECT_EQ(peer.Finish(), "");
}

// Tells a refusal from an unexpected stanza while the client awaits the SASL result: a failure
// element gives 607, a stream error at the same point gives 604. In both cases the client must
// hang up by itself, which ExpectClose checks.
TEST_F(XmppTest, RefusedAndUnexpectedSaslAnswers) {
  struct Case {
    std::string answer;
    int code;
  } cases[] = {
      {"<failure xmlns='" + kSasl + "'><not-authorized/></failure>", 607},
      {"<stream:error><conflict xmlns='urn:ietf:params:xml:ns:xmpp-streams'/></stream:error>", 604},
  };
  for (const Case& c : cases) {
    // A new server for each case keeps its script to one connection, while the object is reused.
    // That also shows that a failed login leaves the object fit for the next one.
    ScriptedPeer server;
    server.Expect(kHeader)
        .Send(kServerHeader + Features(Mechanisms({"PLAIN"})))
        .Expect(kPlainAuth)
        .Send(c.answer)
        .ExpectClose();
    server.Start();
    xmpp.SetInt(ZK_XMPP_PROP_IM_PORT, server.port());
    int64_t values[2] = {static_cast<int64_t>(reinterpret_cast<intptr_t>("alice")),
                         static_cast<int64_t>(reinterpret_cast<intptr_t>("secret"))};
    int lengths[2] = {0, 0};
    EXPECT_EQ(XMPP_Do(xmpp.object(), ZK_XMPP_METHOD_CONNECT, 2, values, lengths), c.code);
    EXPECT_EQ(xmpp.GetInt(ZK_XMPP_PROP_CONNECTED), 0);
    EXPECT_EQ(server.Finish(), "");
  }
}

// The password goes out in clear only to a server whose features offer the legacy login.
TEST_F(XmppTest, LegacyLoginOnlyWhereTheFeaturesOfferIt) {
  // The first stanza of the legacy login, which carries the user name but no password yet. Its
  // number is 00000001 because nothing was asked before it.
  const std::string query =
      "<iq type='get' id='00000001'><query xmlns='jabber:iq:auth'><username>alice</username>"
      "</query></iq>";
  // The cases are an offer of unusable mechanisms, no offer at all, and an unusable offer beside
  // the legacy feature. Just the last may go on to the legacy query. There the server closes after
  // reading it, so the code is 601 and not a refusal.
  struct Case {
    std::string features;
    int code;
    std::string text;  // empty: the legacy login starts
    bool warned;
  } cases[] = {
      {Mechanisms({"SCRAM-SHA-1", "SCRAM-SHA-256"}), 607,
       "Server does not support any of the current AuthMethods. The server offers: SCRAM-SHA-1, "
       "SCRAM-SHA-256.",
       false},
      {kBindFeature, 607,
       "Server does not support any of the current AuthMethods. The server offers no login "
       "method.",
       true},
      {Mechanisms({"SCRAM-SHA-1"}) + "<auth xmlns='http://jabber.org/features/iq-auth'/>", 601, "",
       false},
  };
  for (const Case& c : cases) {
    ScriptedPeer server;
    server.Expect(kHeader).Send(kServerHeader + Features(c.features));
    // An empty text stands for the case where the query is expected. In the other cases the client
    // has to close without sending more.
    if (c.text.empty()) {
      server.Expect(query).Close();
    } else {
      server.ExpectClose();
    }
    server.Start();
    xmpp.SetInt(ZK_XMPP_PROP_IM_PORT, server.port());
    // The object is shared by the cases, so without this the Error events of earlier rounds would
    // be counted again below.
    xmpp.events().clear();
    EXPECT_EQ(xmpp.CallArgs(ZK_XMPP_METHOD_CONNECT,
                            {ComponentHarness::Arg("alice"), ComponentHarness::Arg("secret")}),
              c.code)
        << c.features;
    if (!c.text.empty()) {
      EXPECT_EQ(xmpp.LastError(), c.text);
    }
    // An Error event is fired just for the server that offers no login method at all. The other
    // two cases fail without one and report through the return code.
    EXPECT_EQ(xmpp.Count(ZK_XMPP_EVENT_ERROR), c.warned ? 1 : 0) << c.features;
    // Drops whatever is left of the connection, so that the peer can end before Finish waits for
    // its result.
    XMPP_Set(xmpp.object(), ZK_XMPP_PROP_CONNECTED, 0, 0, 0);
    EXPECT_EQ(server.Finish(), "") << c.features;
    if (!c.text.empty()) {
      // The server has received the stream header and nothing else, which proves that neither the
      // user name nor the password left the client.
      EXPECT_EQ(server.received(), kHeader) << c.features;
    }
  }
}

// With DIGEST-MD5 the server must prove that it knows the password as well. A wrong proof has to
// fail the login even when it comes inside a success element, and with the same code and text as
// an ordinary refusal.
TEST_F(XmppTest, DigestMd5ChecksTheServersProof) {
  const std::string challenge =
      "cmVhbG09ImV4YW1wbGUubmV0Iixub25jZT0iYWJjIixxb3A9ImF1dGgiLGNoYXJzZXQ9dXRmLTgsYWxnb3JpdGhtPW1k"
      "NS1zZXNz";
  // An rspauth that cannot match any password.
  const std::string proof = "cnNwYXV0aD0wMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMA==";
  // The wrong proof in a second challenge or in the success element, and a refusal where the
  // first challenge was awaited.
  struct Case {
    // True when the server first sends the challenge and reads the response; false when its answer
    // comes in place of the challenge.
    bool challenged;
    std::string answer;
  } cases[] = {
      {true, "<challenge xmlns='" + kSasl + "'>" + proof + "</challenge>"},
      {true, "<success xmlns='" + kSasl + "'>" + proof + "</success>"},
      {false, "<failure xmlns='" + kSasl + "'><not-authorized/></failure>"},
  };
  for (const Case& c : cases) {
    ScriptedPeer server;
    server.Expect(kHeader)
        .Send(kServerHeader + Features(Mechanisms({"DIGEST-MD5"})))
        .Expect("<auth xmlns='" + kSasl + "' mechanism='DIGEST-MD5'/>");
    if (c.challenged) {
      // The lambda refers to the case by reference, which holds because Finish is called before
      // this round of the loop ends.
      server.Send("<challenge xmlns='" + kSasl + "'>" + challenge + "</challenge>")
          .Do([&](TestSocket& s) {
            // The response's length depends on the client nonce: read up to its end tag.
            std::string got;
            // Reads single bytes so that nothing after the end tag is taken from the socket; the
            // step after this one has to see the connection close. A failed read leaves the step
            // early instead of looping.
            while (got.find("</response>") == std::string::npos) {
              char ch;
              if (s.Receive(&ch, 1) != 1) return;
              got.push_back(ch);
            }
            s.SendAll(c.answer);
          });
    } else {
      server.Send(c.answer);
    }
    server.ExpectClose();
    server.Start();
    xmpp.SetInt(ZK_XMPP_PROP_IM_PORT, server.port());
    int64_t values[2] = {static_cast<int64_t>(reinterpret_cast<intptr_t>("alice")),
                         static_cast<int64_t>(reinterpret_cast<intptr_t>("secret"))};
    int lengths[2] = {0, 0};
    // The three ways to fail give one code and one text, so a caller can't tell a bad proof from a
    // refused password by them.
    EXPECT_EQ(XMPP_Do(xmpp.object(), ZK_XMPP_METHOD_CONNECT, 2, values, lengths), 607) << c.answer;
    EXPECT_EQ(xmpp.LastError(), "SASL authentication failed.") << c.answer;
    EXPECT_EQ(xmpp.GetInt(ZK_XMPP_PROP_CONNECTED), 0);
    EXPECT_EQ(server.Finish(), "") << c.answer;
  }
}

// Exercises two logins without Connect: the one SendMessage makes when the object is offline, and
// the one started by setting Connected. Both take the user, resource and password from the
// properties.
TEST_F(XmppTest, OwnLoginKeepsTheNodeAndBuildsAddressesAfterIt) {
  // An escaped '@' and '/' in the node stay part of it through the Resource setter, the login
  // that SendMessage makes for itself and the Connected setter.
  const std::string auth =
      "<auth xmlns='" + kSasl + "' mechanism='PLAIN'>AHhcNDB5XDJmegBzZWNyZXQ=</auth>";
  // The quote and the angle bracket of the resource are written as references. The server's answer
  // below uses the same resource, so the second login can ask for it again without a reset.
  const std::string bind =
      "<iq type='set' id='00000001'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'><resource>"
      "r&apos;es&lt;</resource></bind></iq>";
  const std::string bound =
      "<iq type='result' id='00000001'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'>"
      "<jid>x\\40y\\2fz@example.net/r&apos;es&lt;</jid></bind></iq>";
  // Writes the script of both logins before the peer starts. They are alike except that the first
  // carries the message, since the second logs in and out without sending one.
  for (int round = 0; round < 2; ++round) {
    // The first connection needs no step of its own; each further one on the same peer has to be
    // announced with Accept.
    if (round == 1) peer.Accept();
    peer.Expect(kHeader)
        .Send(kServerHeader + Features(Mechanisms({"PLAIN"})))
        .Expect(auth)
        .Send(kSuccess)
        .Expect(kHeader)
        .Send(kServerHeader + Features(kBindFeature))
        .Expect(bind)
        .Send(bound)
        .Expect(kPresence);
    if (round == 0) {
      // With no own domain before the login, the addresses are built once it has given one.
      peer.Expect(
          "<message to='bob@example.net' from='x\\40y\\2fz@example.net/r&apos;es&lt;' "
          "type='normal' "
          "id='XMPPMessage00000001'><body>hi</body></message>");
    }
    peer.Expect("<presence type='unavailable'/></stream:stream>").Send("</stream:stream>").Close();
  }
  peer.Start();
  xmpp.SetInt(ZK_XMPP_PROP_IM_PORT, peer.port());
  // The doubled backslashes are C++ escapes: the user name holds \40 and \2f, so no literal '@' or
  // '/' occurs that could be taken for the end of the node.
  xmpp.SetText(ZK_XMPP_PROP_USER, "x\\40y\\2fz");
  // The resource can add no markup either.
  xmpp.SetText(ZK_XMPP_PROP_RESOURCE, "r'es<");
  xmpp.SetText(ZK_XMPP_PROP_PASSWORD, "secret");
  xmpp.SetText(ZK_XMPP_PROP_MESSAGE_TEXT, "hi");
  std::string id;
  // The message and the bind request both carry number 1 here, whereas a message sent on an
  // already open login gets 2. A login that SendMessage makes for itself thus does not push the
  // message's number up.
  EXPECT_EQ(xmpp.CallText(ZK_XMPP_METHOD_SEND_MESSAGE, "bob", &id), 0) << xmpp.LastError();
  EXPECT_EQ(id, "XMPPMessage00000001");
  // SendMessage closes the connection it opened, so the object is offline again and the next line
  // can start the second login.
  EXPECT_EQ(xmpp.GetInt(ZK_XMPP_PROP_CONNECTED), 0);
  ASSERT_EQ(xmpp.SetInt(ZK_XMPP_PROP_CONNECTED, 1), 0) << xmpp.LastError();
  EXPECT_EQ(xmpp.Call(ZK_XMPP_METHOD_DISCONNECT), 0) << xmpp.LastError();
  EXPECT_EQ(peer.Finish(), "");
}

// Runs mechanisms that use a token or several steps, and checks how much of each secret reaches
// the trace. Every case ends in a failure from the server, so 607 is the expected result
// throughout.
TEST_F(XmppTest, TokenAndNtlmMechanisms) {
  // The token and the client id contain markup characters on purpose, to show that each mechanism
  // encodes them as its own format demands.
  Config("AccessToken=t<k");
  Config("ClientId=app&");
  Config("UseSystemSSPI=False");
  const std::string failure = "<failure xmlns='" + kSasl + "'/>";
  // The mask is as long as the text on the wire. The token of three characters is sent as t&lt;k,
  // which is six, so six asterisks appear; the response of the second mechanism has 88 characters
  // and gives 88.
  struct Case {
    const char* methods;
    const char* offered;
    std::string first;   // what the client sends first
    std::string answer;  // the server's reply to it
    std::string second;  // the start of what the client sends next ("" for nothing)
    std::string traced;  // the masked trace of the secret-bearing element
  } cases[] = {
      {"X-MESSENGER-OAUTH2", "X-MESSENGER-OAUTH2",
       "<auth xmlns='" + kSasl + "' mechanism='X-MESSENGER-OAUTH2'>t&lt;k</auth>", failure, "",
       "<auth xmlns='" + kSasl + "' mechanism='X-MESSENGER-OAUTH2'>******</auth>"},
      {"SASL/X-FACEBOOK-PLATFORM", "X-FACEBOOK-PLATFORM",
       "<auth xmlns='" + kSasl + "' mechanism='X-FACEBOOK-PLATFORM'/>",
       "<challenge xmlns='" + kSasl + "'>Jm1ldGhvZD1hdXRoLnhtcHBfbG9naW4mbm9uY2U9TjEm</challenge>",
       "<response xmlns='" + kSasl +
           "'>bWV0aG9kPWF1dGgueG1wcF9sb2dpbiZub25jZT1OMSZhY2Nlc3NfdG9rZW49dCUzQ2smYXBpX2tleT1h"
           "cHAlMjY=</response>",
       "<response xmlns='" + kSasl + "'>" + std::string(88, '*') + "</response>"},
      {"SASL/NTLM", "NTLM", "<auth xmlns='" + kSasl + "' mechanism='NTLM'/>",
       "<challenge xmlns='" + kSasl + "'/>", "<response xmlns='" + kSasl + "'>TlRMTVNTUAAB", ""},
  };
  for (const Case& c : cases) {
    xmpp.SetText(ZK_XMPP_PROP_AUTH_METHODS, c.methods);
    ScriptedPeer server;
    server.Expect(kHeader).Send(kServerHeader + Features(Mechanisms({c.offered}))).Expect(c.first);
    // For the first mechanism there is no second step, so its answer is not sent here; the failure
    // sent below serves as the reply. The others get their challenge first.
    if (!c.second.empty()) {
      server.Send(c.answer).Expect(c.second);
    }
    // Tells a complete expected text from one that is just a beginning. The NTLM entry stops
    // inside the token, so the rest has to be read and dropped before the failure is sent.
    if (!c.second.empty() && !c.second.ends_with("</response>")) {
      // The rest of a token whose bytes depend on the machine.
      server.Do([](TestSocket& s) {
        char byte;
        std::string rest;
        while (rest.find("</response>") == std::string::npos && s.Receive(&byte, 1) == 1)
          rest.push_back(byte);
      });
    }
    server.Send(failure).ExpectClose();
    server.Start();
    xmpp.SetInt(ZK_XMPP_PROP_IM_PORT, server.port());
    int64_t values[2] = {static_cast<int64_t>(reinterpret_cast<intptr_t>("alice")),
                         static_cast<int64_t>(reinterpret_cast<intptr_t>("secret"))};
    int lengths[2] = {0, 0};
    EXPECT_EQ(XMPP_Do(xmpp.object(), ZK_XMPP_METHOD_CONNECT, 2, values, lengths), 607)
        << c.methods << ": " << xmpp.LastError();
    EXPECT_EQ(server.Finish(), "") << c.methods;
    // NTLM has no fixed token to compare with, so its case leaves this empty. The traces of
    // earlier cases are still in the list, but the expected texts differ and can't match by
    // accident.
    if (!c.traced.empty()) {
      bool found = false;
      for (const std::string& t : Traced(0)) found = found || t == c.traced;
      EXPECT_TRUE(found) << c.methods;
    }
  }
}

// Feeds five messages and checks how they split into events: the first two are plain messages, the
// two errors listed in FireAsMessage arrive both as a message and as an error, and the error
// without a code arrives just as an error.
TEST_F(XmppTest, ReceivedMessages) {
  ScriptLogin();
  peer.Send(
      "<message from='bob@example.net/pc' id='m1'><body>one</body><body>two</body>"
      "<active xmlns='http://jabber.org/protocol/chatstates'/></message>"
      "<message from='\\61lice@example.net' type='CHAT'><subject>s</subject>"
      "<thread>t</thread><body>x</body></message>"
      "<message from='d\\27x@example.net' type='error'><error code='404'><text>gone</text>"
      "</error></message>"
      "<message type='error'><error code='503'/></message>"
      "<message type='error'><error/></message>");
  // Errors with these codes are also to be delivered as messages. It must be set before the login,
  // since the stanzas follow it at once.
  Config("FireAsMessage=404,503");
  ASSERT_EQ(Connect(), 0) << xmpp.LastError();
  // The last stanza raises an error and no message, so waiting for the third error makes sure that
  // all five were handled.
  PumpUntil([&] { return xmpp.Count(ZK_XMPP_EVENT_ERROR) >= 3; });
  std::vector<Event> messages;
  for (const Event& e : xmpp.events())
    if (e.id == ZK_XMPP_EVENT_MESSAGE_RECEIVED) messages.push_back(e);
  ASSERT_EQ(messages.size(), 4u);
  // Text(0) is the message's id, Text(1) the sender's name, Text(3) the resource, Int(4) the type,
  // Text(7) the body and Text(9) the children that have no field of their own.
  EXPECT_EQ(messages[0].Text(0), "m1");
  EXPECT_EQ(messages[0].Text(1), "bob");
  EXPECT_EQ(messages[0].Text(3), "pc");
  EXPECT_EQ(messages[0].Int(4), 0);
  // Of two body elements the last one wins.
  EXPECT_EQ(messages[0].Text(7), "two");
  EXPECT_EQ(messages[0].Text(9), "<active xmlns='http://jabber.org/protocol/chatstates'/>");
  // Only the sequences that escaping writes are decoded in a sender's address.
  EXPECT_EQ(messages[1].Text(1), "\\61lice");
  // The type attribute is matched without regard to case, so "CHAT" gives 1. A missing type gives
  // 0, as the first message shows.
  EXPECT_EQ(messages[1].Int(4), 1);
  EXPECT_EQ(messages[1].Text(5), "s");
  EXPECT_EQ(messages[1].Text(6), "t");
  // \27 is one of the sequences that stand for a character in an escaped node, so the name reads
  // with a quote. \61 in the message before is not, and stays as it came.
  EXPECT_EQ(messages[2].Text(1), "d'x");
  EXPECT_EQ(messages[2].Int(4), 4);
  EXPECT_EQ(messages[3].Int(4), 4);
  // 607 is left out because a login can raise it as a warning, and this list is about the received
  // stanzas.
  std::vector<int> errors;
  for (const Event& e : xmpp.events())
    if (e.id == ZK_XMPP_EVENT_ERROR && e.Int(0) != 607) errors.push_back(e.Int(0));
  // An error element without a code is reported as 700, and the check below shows that its text is
  // empty.
  EXPECT_EQ(errors, (std::vector<int>{404, 503, 700}));
  EXPECT_EQ(xmpp.Last(ZK_XMPP_EVENT_ERROR)->Text(1), "");
}

// A character reads the same whether it came as UTF-8 bytes or as a reference, in the object's
// code page; markup characters sent as references stay text.
TEST_F(XmppTest, ReceivedTextsInTheObjectsCodePage) {
  // In the first body "&#x26;lt;" becomes "&lt;" and stops there, since a decoded character is not
  // read as markup again. The reference inside CDATA stays literal, and the comment vanishes with
  // its contents. The second body shows the same character as one byte, \xE9, in code page 1252.
  const struct {
    int code_page;
    std::string body;
    std::string text;
  } cases[] = {
      {65001, "&#xE9;\xC3\xA9 &#x540D;\xE5\x90\x8D &#60;&#x26;lt;<![CDATA[&#233;]]><!-- &#60; -->",
       "\xC3\xA9\xC3\xA9 \xE5\x90\x8D\xE5\x90\x8D <&lt;&#233;"},
      {1252, "&#xE9;\xC3\xA9 &#233;&#x3C;", "\xE9\xE9 \xE9<"},
  };
  for (const auto& c : cases) {
    // Comparing the address with the array finds the first element. Its connection is the one the
    // peer takes at the start, so just the later ones need Accept.
    if (&c != cases) peer.Accept();
    ScriptLogin();
    // The literal is split after \xB6 because a hex escape takes in every hex digit that follows,
    // and the "b" of the name is one. The expected names below are split for the same reason.
    peer.Send(
            "<message from='b\xC3\xB6"
            "b@example.net'><body>" +
            c.body + "</body></message>")
        .Close();
  }
  peer.Start();
  xmpp.SetInt(ZK_XMPP_PROP_IM_PORT, peer.port());
  for (const auto& c : cases) {
    xmpp.events().clear();
    // Changed while the object is offline, so that everything received in this login is converted
    // to the new code page.
    Config("CodePage=" + std::to_string(c.code_page));
    // The first login bound the resource the server chose.
    xmpp.SetText(ZK_XMPP_PROP_RESOURCE, "Zentrik XMPP Agent");
    ASSERT_EQ(xmpp.CallArgs(ZK_XMPP_METHOD_CONNECT,
                            {ComponentHarness::Arg("alice"), ComponentHarness::Arg("secret")}),
              0)
        << xmpp.LastError();
    // The peer closes after the message, so the Disconnected event shows that the message before
    // it has been handled.
    PumpUntil([&] { return xmpp.Count(ZK_XMPP_EVENT_DISCONNECTED) > 0; });
    const Event* message = xmpp.Last(ZK_XMPP_EVENT_MESSAGE_RECEIVED);
    ASSERT_NE(message, nullptr) << c.code_page;
    EXPECT_EQ(message->Text(7), c.text) << c.code_page;
    EXPECT_EQ(message->Text(1), c.code_page == 1252 ? "b\xF6"
                                                      "b"
                                                    : "b\xC3\xB6"
                                                      "b");
  }
  EXPECT_EQ(peer.Finish(), "");
}

// Thread, subject, body and addresses are escaped, while OtherData and the HTML text are meant to
// be markup and go out as they are.
TEST_F(XmppTest, SentMessageEscapesItsTexts) {
  ScriptLogin();
  peer.Expect(
          "<message to='bob@example.net' from='alice@example.net/home' type='chat' "
          "id='XMPPMessage00000002'><thread>t&lt;1</thread><subject>a&apos;s</subject>"
          "<body>x &amp; &lt;y&gt;</body><b>raw</b></message>")
      .Expect(
          "<message to='bob@exa&apos;mple&lt;' from='alice@example.net/home' type='' "
          "id='XMPPMessage00000003'><body/><html>h</html></message>");
  ASSERT_EQ(Connect(), 0) << xmpp.LastError();
  xmpp.SetText(ZK_XMPP_PROP_USER_DOMAIN, "example.net");
  xmpp.SetInt(ZK_XMPP_PROP_MESSAGE_TYPE, 1);
  xmpp.SetText(ZK_XMPP_PROP_MESSAGE_TEXT, "x & <y>");
  xmpp.SetText(ZK_XMPP_PROP_MESSAGE_SUBJECT, "a's");
  xmpp.SetText(ZK_XMPP_PROP_MESSAGE_THREAD, "t<1");
  xmpp.SetText(ZK_XMPP_PROP_MESSAGE_OTHER_DATA, "<b>raw</b>");
  std::string id;
  EXPECT_EQ(xmpp.CallText(ZK_XMPP_METHOD_SEND_MESSAGE, "bob", &id), 0) << xmpp.LastError();
  EXPECT_EQ(id, "XMPPMessage00000002");
  // A successful send clears the message properties. That is why the second message has no thread,
  // subject or extra data, and an empty body element.
  EXPECT_EQ(xmpp.GetText(ZK_XMPP_PROP_MESSAGE_TEXT), "");
  // A type outside the known range is not refused; the message goes out with an empty type
  // attribute.
  xmpp.SetInt(ZK_XMPP_PROP_MESSAGE_TYPE, 9);
  xmpp.SetText(ZK_XMPP_PROP_MESSAGE_HTML, "<html>h</html>");
  // A domain of the address can add no markup: "'" and "<" are written as references.
  EXPECT_EQ(xmpp.CallText(ZK_XMPP_METHOD_SEND_MESSAGE, "bob@exa'mple<", &id), 0)
      << xmpp.LastError();
  EXPECT_EQ(peer.Finish(), "");
}

// No peer is started here. The empty list of sent traces shows that the command is checked before
// anything, even a stream header for a login, is sent.
TEST_F(XmppTest, NotWellFormedCommandSendsNothing) {
  xmpp.SetText(ZK_XMPP_PROP_IM_SERVER, "127.0.0.1");
  EXPECT_NE(xmpp.CallText(ZK_XMPP_METHOD_SEND_COMMAND, "<a><b></a>"), 0);
  EXPECT_EQ(Traced(0).size(), 0u);
}

// Checks how type, show and status turn into a presence code and text, and how subscription
// requests are answered by default and by the application.
TEST_F(XmppTest, ReceivedPresence) {
  ScriptLogin();
  peer.Send(
          "<presence from='bob@example.net/pc'/>"
          "<presence from='bob@example.net' type='unavailable'/>"
          "<presence from='carol@example.net'><status>busy</status><show>away</show></presence>"
          "<presence from='dave@example.net'><show>xa</show></presence>"
          "<presence from='e&lt;v&apos;e@example.net' type='subscribe'/>"
          "<presence from='example.org' type='subscribe'/>")
      // The received address is sent back escaped: it can add no markup.
      .Expect(
          "<presence to='e&lt;v&apos;e@example.net' type='subscribed'/>"
          "<presence to='e&lt;v&apos;e@example.net'/>")
      .Expect("<presence to='example.org' type='unsubscribed'/>");
  // Parameter 2 of the event is the application's decision, and 0 declines the request. Just the
  // sender without a name part is declined; the other request keeps the default and is accepted,
  // which sends "subscribed" followed by the client's own presence.
  xmpp.OnEvent([&](const Event& e) {
    if (e.id == ZK_XMPP_EVENT_SUBSCRIPTION_REQUESTED && e.Text(1).empty()) xmpp.Answer(2, 0);
  });
  ASSERT_EQ(Connect(), 0) << xmpp.LastError();
  // Both requests come after the presences, so by the second one the list checked below is
  // complete.
  PumpUntil([&] { return xmpp.Count(ZK_XMPP_EVENT_SUBSCRIPTION_REQUESTED) >= 2; });
  EXPECT_EQ(peer.Finish(), "");
  // Int(3) is the presence code and Text(4) the status. No show and no type gives 1, "unavailable"
  // gives 0, and a missing status is filled with the standard text for the code. Requests that are
  // answered add no entry here.
  std::vector<std::pair<int, std::string>> seen;
  for (const Event& e : xmpp.events())
    if (e.id == ZK_XMPP_EVENT_PRESENCE_RECEIVED) seen.emplace_back(e.Int(3), e.Text(4));
  const std::vector<std::pair<int, std::string>> expected = {
      {1, "Available for Chat."}, {0, "Offline."}, {2, "busy"}, {3, "Extended Away."}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(xmpp.Last(ZK_XMPP_EVENT_SUBSCRIPTION_REQUESTED)->Text(0), "example.org");
}

// The first request raises the event but is ignored. Its handler turns the responses off, so the
// second request no longer counts as one and is delivered as a presence with code 0.
TEST_F(XmppTest, SubscriptionSettingsAndAPresenceWithoutShow) {
  Config("IgnoreSubscriptionRequests=True");
  ScriptLogin();
  // Ignored requests get no answer, and with SendSubscriptionResponse off a request is plain
  // presence; the next stanza on the wire is the presence without a show element.
  peer.Send(
          "<presence from='x@example.net' type='subscribe'/>"
          "<presence from='y@example.net' type='subscribe'/>")
      .Expect("<presence><status></status></presence>");
  // Changes the setting while the event is being handled, so it already applies to the second
  // request, which may have arrived together with the first.
  xmpp.OnEvent([&](const Event& e) {
    if (e.id == ZK_XMPP_EVENT_SUBSCRIPTION_REQUESTED) Config("SendSubscriptionResponse=False");
  });
  ASSERT_EQ(Connect(), 0) << xmpp.LastError();
  PumpUntil([&] { return xmpp.Count(ZK_XMPP_EVENT_PRESENCE_RECEIVED) >= 1; });
  EXPECT_EQ(xmpp.Count(ZK_XMPP_EVENT_SUBSCRIPTION_REQUESTED), 1);
  const Event* presence = xmpp.Last(ZK_XMPP_EVENT_PRESENCE_RECEIVED);
  ASSERT_NE(presence, nullptr);
  EXPECT_EQ(presence->Text(0), "y");
  EXPECT_EQ(presence->Int(3), 0);
  EXPECT_EQ(presence->Text(4), "Offline.");
  // A code without a show value is accepted while connected and sent at once, with an empty
  // status. It is the stanza the script is waiting for, so an answer to either request would have
  // come first and broken the script.
  EXPECT_EQ(xmpp.SetInt(ZK_XMPP_PROP_PRESENCE, 255), 0) << xmpp.LastError();
  EXPECT_EQ(peer.Finish(), "");
}

// Holds the start tag alone; users add the items and the end tag. The roster request needs the
// empty form, so it cuts off the last character and appends "/>".
const std::string kRosterQuery = "<query xmlns='jabber:iq:roster'>";

// Checks whose roster data is believed. The full list must come as the answer to the client's
// request, and later changes from the server or from the account itself; stanzas from a stranger
// are neither applied nor acknowledged.
TEST_F(XmppTest, RosterResultPushesAndStrangers) {
  Config("RetrieveRoster=True");
  // The features after the login offer no binding, so no bind request is sent. The roster query
  // therefore takes number 00000001, and the client's own address keeps the default resource.
  peer.Expect(kHeader)
      .Send(kServerHeader + Features(Mechanisms({"PLAIN"})))
      // With a user domain that is the server's, PLAIN names the account's domain.
      .Expect("<auth xmlns='" + kSasl +
              "' mechanism='PLAIN'>AGFsaWNlQGV4YW1wbGUubmV0AHNlY3JldA==</auth>")
      .Send(kSuccess)
      .Expect(kHeader)
      .Send(kServerHeader + Features(""))
      .Expect("<iq id='00000001' type='get'>" + kRosterQuery.substr(0, kRosterQuery.size() - 1) +
              "/></iq>")
      // A result for another request, and one from a stranger, end nothing and change nothing.
      .Send("<iq type='result' id='00000001' from='mallory@evil.example'>" + kRosterQuery +
            "<item jid='x@evil.example'/></query></iq>")
      .Send("<iq type='result' id='00000001'>" + kRosterQuery +
            "<item jid='bob@example.net' name='Bob' subscription='both'><group>Work</group>"
            "<group>Friends</group></item><item jid='carol@example.net' subscription='TO'/>"
            "<item jid='dave@example.net' ask='subscribe'/></query></iq>")
      .Expect(kPresence)
      .Send("<iq type='set' id='p1' from='mallory@evil.example'>" + kRosterQuery +
            "<item jid='bob@example.net' subscription='remove'/></query></iq>"
            "<iq type='set' id='p2' from='alice@example.net/phone'>" +
            kRosterQuery + "<item jid='EVE@example.net' subscription='from'/></query></iq>")
      .Expect(
          "<iq from='alice@example.net/Zentrik XMPP Agent' to='example.net' id='p2' type='result'/>"s)
      .Send("<iq type='set' id='p3'>" + kRosterQuery +
            "<item jid='carol@example.net' subscription='remove'/></query></iq>")
      .Expect(
          "<iq from='alice@example.net/Zentrik XMPP Agent' to='example.net' id='p3' type='result'/>"s);
  xmpp.SetText(ZK_XMPP_PROP_USER_DOMAIN, "example.net");
  ASSERT_EQ(Connect(), 0) << xmpp.LastError();
  // Connect returns after the roster has arrived, so the list can be read straight away. The three
  // entries come from the server's answer and none from the stranger's, which used the same
  // number.
  EXPECT_EQ(xmpp.GetInt(ZK_XMPP_PROP_BUDDY_COUNT), 3);
  EXPECT_EQ(At(ZK_XMPP_PROP_BUDDY_ID, 0), "bob@example.net");
  EXPECT_EQ(At(ZK_XMPP_PROP_BUDDY_REAL_NAME, 0), "Bob");
  EXPECT_EQ(At(ZK_XMPP_PROP_BUDDY_GROUP, 0), "Work,Friends");
  // "TO" in capitals is understood and reads as 1. The value is a number, so At can't be used.
  EXPECT_EQ(XMPP_Get(xmpp.object(), ZK_XMPP_PROP_BUDDY_SUBSCRIPTION, 1, nullptr), 1);
  // The first roster is announced once as a whole, without an update event for each buddy in it.
  EXPECT_EQ(xmpp.Count(ZK_XMPP_EVENT_ROSTER_CHANGED), 1);
  EXPECT_EQ(xmpp.Count(ZK_XMPP_EVENT_BUDDY_UPDATED), 0);
  // Starts at a value that no listed buddy was seen to have, so an event that never came would be
  // noticed.
  int subscription_seen = -1;
  // Reads the list from inside the event. A buddy that is being removed is still there at the
  // given index, with 4 as its subscription, and disappears after the event.
  xmpp.OnEvent([&](const Event& e) {
    if (e.id == ZK_XMPP_EVENT_BUDDY_UPDATED)
      subscription_seen = static_cast<int>(
          XMPP_Get(xmpp.object(), ZK_XMPP_PROP_BUDDY_SUBSCRIPTION, e.Int(0), nullptr));
  });
  PumpUntil([&] { return xmpp.Count(ZK_XMPP_EVENT_BUDDY_UPDATED) >= 2; });
  EXPECT_EQ(subscription_seen, 4);
  EXPECT_EQ(peer.Finish(), "");
  // Three again: EVE was added and carol removed. The entries behind carol moved up, so an index
  // kept across updates may point to another buddy.
  ASSERT_EQ(xmpp.GetInt(ZK_XMPP_PROP_BUDDY_COUNT), 3);
  EXPECT_EQ(At(ZK_XMPP_PROP_BUDDY_ID, 0), "bob@example.net");
  EXPECT_EQ(At(ZK_XMPP_PROP_BUDDY_ID, 1), "dave@example.net");
  EXPECT_EQ(At(ZK_XMPP_PROP_BUDDY_ID, 2), "EVE@example.net");
}

// The UTF-16 forms carry every received character, even one the object's code page cannot
// hold; the narrow forms read in the code page.
TEST_F(XmppTest, ReceivedTextsAreWholeInUtf16) {
  // The three characters take two, three and four bytes in UTF-8, which covers a character the
  // code page holds, one it does not, and one that needs two UTF-16 units.
  const std::string text = "\xC3\xA9\xE5\x90\x8D\xF0\x9F\x98\x80";  // é名😀
  const std::u16string wide = u"\u00E9\u540D\U0001F600";
  // In code page 1252, each UTF-16 unit that it cannot hold is the default character.
  const std::string kNarrow = "\xE9???";
  // Uses a callback of its own instead of the harness, because it has to return
  // ZK_EVENT_RETRY_WIDE to receive the same event again in its UTF-16 form.
  struct Seen {
    zk_object* object = nullptr;
    std::vector<std::string> bodies, traces, names;
    std::vector<std::u16string> wide_bodies, wide_traces, wide_names;
    // A static function fits the C callback type; the context pointer given to XMPP_Create leads
    // back to the record.
    static int ZK_CALL OnEvent(void* context, int id, int, int64_t* values, int*) {
      auto& seen = *static_cast<Seen*>(context);
      auto at = [&](int i) { return static_cast<intptr_t>(values[i]); };
      auto narrow = [&](int i) { return std::string(reinterpret_cast<const char*>(at(i))); };
      auto wide = [&](int i) { return std::u16string(reinterpret_cast<const char16_t*>(at(i))); };
      switch (id) {
        case ZK_XMPP_EVENT_MESSAGE_RECEIVED:
          seen.bodies.push_back(narrow(7));
          // Asks for the event a second time, with ZK_WIDE added to its id and the texts in
          // UTF-16.
          return ZK_EVENT_RETRY_WIDE;
        case ZK_XMPP_EVENT_MESSAGE_RECEIVED + ZK_WIDE:
          seen.wide_bodies.push_back(wide(7));
          break;
        case ZK_XMPP_EVENT_PROTOCOL_TRACE:
          // Leaves sent and informational traces without asking for the wide form, so the two
          // trace lists hold the same events and must end up equally long.
          if (values[0] != 1) break;  // received
          seen.traces.push_back(narrow(1));
          return ZK_EVENT_RETRY_WIDE;
        case ZK_XMPP_EVENT_PROTOCOL_TRACE + ZK_WIDE:
          seen.wide_traces.push_back(wide(1));
          break;
        // Bob is the only buddy, so index 0 is the entry just updated. Adding ZK_WIDE to the
        // property id selects the UTF-16 form of the same value.
        case ZK_XMPP_EVENT_BUDDY_UPDATED:
          for (int property : {ZK_XMPP_PROP_BUDDY_REAL_NAME, ZK_XMPP_PROP_BUDDY_GROUP}) {
            auto get = [&](int form) {
              return static_cast<intptr_t>(XMPP_Get(seen.object, property + form, 0, nullptr));
            };
            seen.names.push_back(reinterpret_cast<const char*>(get(0)));
            seen.wide_names.push_back(reinterpret_cast<const char16_t*>(get(ZK_WIDE)));
          }
          break;
      }
      return 0;
    }
  } seen;
  ScriptLogin();
  const std::string message = "<message from='bob@example.net'><body>" + text + "</body></message>";
  peer.Send(message)
      .Send("<iq type='set' id='p1'>" + kRosterQuery + "<item jid='bob@example.net' name='" + text +
            "' subscription='both'><group>" + text + "</group></item></query></iq>")
      .Close();
  peer.Start();
  // The record outlives the object, which is destroyed further down before the record goes out of
  // scope, so the context pointer stays valid for every event.
  seen.object = XMPP_Create(&Seen::OnEvent, &seen);
  ASSERT_NE(seen.object, nullptr);
  auto set = [&](int id, const char* value) {
    XMPP_Set(seen.object, id, 0, ComponentHarness::Arg(value), 0);
  };
  set(ZK_XMPP_PROP_IM_SERVER, "127.0.0.1");
  set(ZK_XMPP_PROP_SERVER_DOMAIN, "example.net");
  XMPP_Set(seen.object, ZK_XMPP_PROP_IM_PORT, 0, peer.port(), 0);
  for (const char* setting : {"RetrieveRoster=False", "CodePage=1252"}) {
    // The second slot is where Config returns its answer, so it is passed as 0.
    int64_t values[2] = {ComponentHarness::Arg(setting), 0};
    int lengths[2] = {0, 0};
    ASSERT_EQ(XMPP_Do(seen.object, ZK_XMPP_METHOD_CONFIG, 2, values, lengths), 0);
  }
  int64_t values[2] = {ComponentHarness::Arg("alice"), ComponentHarness::Arg("secret")};
  int lengths[2] = {0, 0};
  ASSERT_EQ(XMPP_Do(seen.object, ZK_XMPP_METHOD_CONNECT, 2, values, lengths), 0);
  // The roster push is the last stanza, so its names show that the message has been handled too.
  // The number of rounds is bounded, so a missing event ends in failed checks and not in an
  // endless loop.
  for (int i = 0; i < 1500 && seen.wide_names.empty(); ++i)
    XMPP_Do(seen.object, ZK_XMPP_METHOD_DO_EVENTS, 0, nullptr, nullptr);
  XMPP_Destroy(seen.object);
  EXPECT_EQ(seen.bodies, std::vector<std::string>{kNarrow});
  EXPECT_EQ(seen.wide_bodies, std::vector<std::u16string>{wide});
  // Two entries from one event: the real name, then the group, both set to the same text by the
  // stanza.
  EXPECT_EQ(seen.names, (std::vector<std::string>{kNarrow, kNarrow}));
  EXPECT_EQ(seen.wide_names, (std::vector<std::u16string>{wide, wide}));
  const std::u16string ascii_head = u"<message from='bob@example.net'><body>";
  const std::u16string expected_trace = ascii_head + wide + u"</body></message>";
  ASSERT_EQ(seen.traces.size(), seen.wide_traces.size());
  // Searched for instead of compared by position, since the stanzas of the login are traced as
  // received before it.
  EXPECT_NE(std::find(seen.wide_traces.begin(), seen.wide_traces.end(), expected_trace),
            seen.wide_traces.end());
  EXPECT_NE(std::find(seen.traces.begin(), seen.traces.end(),
                      "<message from='bob@example.net'><body>" + kNarrow + "</body></message>"),
            seen.traces.end());
  EXPECT_EQ(peer.Finish(), "");
}

// Each change is sent as a request that must be answered before the call returns. The numbers run
// on from the bind, 1, and the roster query, 2, so the changes take 3, 4 and 5.
TEST_F(XmppTest, RosterChangesCompareWholeGroupNames) {
  Config("RetrieveRoster=True");
  const std::string set = "<iq from='alice@example.net/home' type='set' id='";
  // The answer to the second change is preceded by an error with another id, which must not be
  // taken for the reply. The last change is refused to show that a server error reaches the
  // caller.
  peer.Expect(kHeader)
      .Send(kServerHeader + Features(Mechanisms({"PLAIN"})))
      .Expect(kPlainAuth)
      .Send(kSuccess)
      .Expect(kHeader)
      .Send(kServerHeader + Features(kBindFeature))
      .Expect(kBind)
      .Send(
          "<iq type='result' id='00000001'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'>"
          "<jid>alice@example.net/home</jid></bind></iq>")
      .Expect("<iq id='00000002' type='get'><query xmlns='jabber:iq:roster'/></iq>")
      .Send("<iq type='result' id='00000002'>" + kRosterQuery +
            "<item jid='bob@example.net' name='B&amp;B'><group>Work</group></item>"
            "<item jid='example.org'><group>Workshop</group></item></query></iq>")
      .Expect(kPresence)
      .Expect(set + "00000003'>" + kRosterQuery +
              "<item jid='bob@example.net' name='B&amp;B'><group>Workshop</group>"
              "<group>Work</group></item></query></iq>")
      .Send("<iq type='result' id='00000003'/>")
      .Expect(set + "00000004'>" + kRosterQuery + "<item jid='example.org'></item></query></iq>")
      .Send("<iq type='error' id='other'><error code='500'/></iq><iq type='result' id='00000004'/>")
      .Expect(set + "00000005'>" + kRosterQuery +
              "<item jid='bob@example.net' subscription='remove'/></query></iq>")
      .Send("<iq type='error' id='00000005'><error code='403'><text>no</text></error></iq>");
  ASSERT_EQ(Connect(), 0) << xmpp.LastError();
  ASSERT_EQ(xmpp.GetInt(ZK_XMPP_PROP_BUDDY_COUNT), 2);
  // The name is decoded when it is read and escaped again when it is sent back, so it appears as
  // B&amp;B on the wire both times.
  EXPECT_EQ(At(ZK_XMPP_PROP_BUDDY_REAL_NAME, 0), "B&B");
  // Adding Workshop keeps Work: the names are compared whole, not as substrings.
  EXPECT_EQ(Call3(ZK_XMPP_METHOD_ADD, "bob@example.net", "B&B", "Workshop"), 0) << xmpp.LastError();
  // A listed bare domain is addressed as it is, not completed with the user's domain.
  EXPECT_EQ(Call3(ZK_XMPP_METHOD_REMOVE, "example.org", "", " Workshop "), 0) << xmpp.LastError();
  // With no group given, Remove deletes the whole entry, while the call above just took one group
  // away and kept the buddy. The server's code and text are put into the error message.
  EXPECT_EQ(Call3(ZK_XMPP_METHOD_REMOVE, "bob@example.net", "", ""), 600);
  EXPECT_EQ(xmpp.LastError(), "XMPP protocol error(403): no");
  // A buddy that is not listed has nothing to remove: the call succeeds, and the script expects no
  // request for it.
  EXPECT_EQ(Call3(ZK_XMPP_METHOD_REMOVE, "nobody@example.net", "", ""), 0);
  EXPECT_EQ(peer.Finish(), "");
}

// Each case is the server's whole side of the stream up to its close, with the code and text the
// client must report.
TEST_F(XmppTest, StreamErrorsAndBadStreams) {
  struct Case {
    std::string server;
    int code;
    std::string text;
  } cases[] = {
      {kServerHeader + "<stream:error><text>Replaced by new connection</text></stream:error>", 600,
       "Server-defined error: Replaced by new connection"},
      {kServerHeader +
           "<STREAM:ERROR><conflict xmlns='urn:ietf:params:xml:ns:xmpp-streams'/></STREAM:ERROR>",
       600, "Server-defined error: conflict"},
      {"<hello/>", 603, "XML data is invalid: expected \"stream\" open tag but found \"hello\"."},
      {kServerHeader + Features("<starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'><required/>"
                                "</starttls>"),
       605, "TLS required"},
      {kServerHeader, 601, "Server disconnected."},
      {"", 601, "Server disconnected."},
  };
  for (const Case& c : cases) {
    ScriptedPeer server;
    server.Expect(kHeader).Send(c.server).Close();
    server.Start();
    xmpp.SetInt(ZK_XMPP_PROP_IM_PORT, server.port());
    int64_t values[2] = {static_cast<int64_t>(reinterpret_cast<intptr_t>("alice")),
                         static_cast<int64_t>(reinterpret_cast<intptr_t>("secret"))};
    int lengths[2] = {0, 0};
    EXPECT_EQ(XMPP_Do(xmpp.object(), ZK_XMPP_METHOD_CONNECT, 2, values, lengths), c.code)
        << c.server;
    EXPECT_EQ(xmpp.LastError(), c.text);
    // Brings the object back to a disconnected state, so the next case starts with a connection of
    // its own.
    XMPP_Set(xmpp.object(), ZK_XMPP_PROP_CONNECTED, 0, 0, 0);
    EXPECT_EQ(server.Finish(), "");
  }
}

// A stanza past a bound (nesting, attributes on one element, namespaces in scope) is reported
// when it is reached, ends that stream, and leaves the object sound for the next call.
TEST_F(XmppTest, AStanzaPastABoundEndsTheStream) {
  // The tags are never closed, so a client that waited for the end of the stanza before checking
  // would not report the limit. The great depth also shows that the parser stops early instead of
  // descending all the way.
  std::string deep = "<message from='bob@example.net'>";
  for (int i = 0; i < 200000; ++i) deep += "<a>";
  // 300 attributes and the sender's address exceed the limit of 256. The names differ because
  // repeated ones would make the element malformed and test something else.
  std::string attributes = "<message from='bob@example.net'";
  for (int i = 0; i < 300; ++i) attributes += " a" + std::to_string(i) + "='v'";
  std::string namespaces = "<message from='bob@example.net'";
  // Distinct prefixes, each a declaration of its own even though they share one namespace name.
  for (int i = 0; i < 300; ++i) namespaces += " xmlns:p" + std::to_string(i) + "='urn:p'";
  const struct {
    std::string stanza;
    std::string text;
  } cases[] = {
      {deep, "A received stanza is nested deeper than the limit of 254 levels."},
      {attributes + "><body>x</body></message>",
       "Too many attributes in one element: the limit is 256."},
      {namespaces + "><body>x</body></message>",
       "Too many namespace declarations in scope: the limit is 256."},
  };
  // One connection a case, each logging in anew.
  for (const auto& c : cases) {
    // As all connections belong to one peer, each case after the first begins by accepting the
    // next one. The second message is sent to show that nothing after the limit is delivered.
    if (&c != cases) peer.Accept();
    ScriptLogin();
    peer.Send(c.stanza + "<message from='bob@example.net'><body>after</body></message>").Close();
  }
  peer.Start();
  xmpp.SetInt(ZK_XMPP_PROP_IM_PORT, peer.port());
  for (const auto& c : cases) {
    // Without this, the Disconnected event of the previous case would end the wait below at once.
    xmpp.events().clear();
    ASSERT_EQ(xmpp.CallArgs(ZK_XMPP_METHOD_CONNECT,
                            {ComponentHarness::Arg("alice"), ComponentHarness::Arg("secret")}),
              0)
        << c.text << ": " << xmpp.LastError();
    PumpUntil([&] { return xmpp.Count(ZK_XMPP_EVENT_DISCONNECTED) > 0; });
    const Event* error = xmpp.Last(ZK_XMPP_EVENT_ERROR);
    ASSERT_NE(error, nullptr) << c.text;
    EXPECT_EQ(error->Int(0), ZK_XMPP_ERR_STANZA_LIMIT);
    EXPECT_EQ(error->Text(1), c.text);
    // Neither the oversized stanza nor the ordinary message behind it may reach the application.
    EXPECT_EQ(xmpp.Count(ZK_XMPP_EVENT_MESSAGE_RECEIVED), 0) << c.text;
    EXPECT_EQ(xmpp.GetInt(ZK_XMPP_PROP_CONNECTED), 0);
    // The login replaced the resource with "home", while kBind in the next script expects the
    // default. It can be set here because the connection is down, and it would be refused
    // otherwise.
    xmpp.SetText(ZK_XMPP_PROP_RESOURCE, "Zentrik XMPP Agent");
  }
  EXPECT_EQ(peer.Finish(), "");
}

// A stranger answers the bind first, with the right number but a foreign sender. Had the client
// accepted it, the message below would carry that address instead of its own.
TEST_F(XmppTest, OnlyTheOwnSideAnswersTheBindAndTextsAddNoMarkup) {
  ScriptLogin(
      "<iq type='result' id='00000001' from='mallory@evil.example'><bind "
      "xmlns='urn:ietf:params:xml:ns:xmpp-bind'><jid>mallory@evil.example/x</jid></bind></iq>");
  peer.Expect(
          "<message to='bob@example.net' from='alice@example.net/home' type='normal' "
          "id='XMPPMessage00000002'><body>hi</body></message>")
      .Expect("<presence><show>chat</show><status>x&lt;y &amp; z&apos;s &amp;</status></presence>");
  ASSERT_EQ(Connect(), 0) << xmpp.LastError();
  xmpp.SetText(ZK_XMPP_PROP_MESSAGE_TEXT, "hi");
  EXPECT_EQ(xmpp.CallText(ZK_XMPP_METHOD_SEND_MESSAGE, "bob"), 0) << xmpp.LastError();
  // A status text can add no markup.
  EXPECT_EQ(xmpp.SetText(ZK_XMPP_PROP_STATUS, "x<y &amp; z's &"), 0) << xmpp.LastError();
  // Setting the status while connected sent the presence the script waits for. The "&amp;" already
  // in the text was kept as it was, while the bare "&" at the end was escaped, so a reference is
  // not escaped twice.
  EXPECT_EQ(peer.Finish(), "");
}

// Compression is asked for after authentication, when the new stream offers it. A refusal ends the
// login instead of going on uncompressed.
TEST_F(XmppTest, RefusedCompressionEndsTheLogin) {
  const std::string compression =
      "<compression xmlns='http://jabber.org/features/compress'><method>zlib</method>"
      "</compression>";
  peer.Expect(kHeader)
      .Send(kServerHeader + Features(Mechanisms({"PLAIN"})))
      .Expect(kPlainAuth)
      .Send(kSuccess)
      .Expect(kHeader)
      .Send(kServerHeader + Features(compression))
      .Expect(
          "<compress xmlns='http://jabber.org/protocol/compress'><method>zlib</method>"
          "</compress>")
      .Send("<failure xmlns='http://jabber.org/protocol/compress'><setup-failed/></failure>")
      .ExpectClose();
  // Has to be on before the login, since the request depends on it when the features arrive.
  Config("UseCompression=True");
  EXPECT_EQ(Connect(), 600);
  // The general text without a code: the failure element carries no error in the form that the
  // roster requests report.
  EXPECT_EQ(xmpp.LastError(), "XMPP protocol error.");
  XMPP_Set(xmpp.object(), ZK_XMPP_PROP_CONNECTED, 0, 0, 0);
  EXPECT_EQ(peer.Finish(), "");
}

// The server offers both a password and a digest field, and the client answers with the digest, so
// the password is not sent in clear. The digest covers the stream id from the server's header and
// the password. A field the client does not know is returned with its value, escaped again.
TEST_F(XmppTest, LegacyLoginWithDigest) {
  // No features: the server is an old one, and the default methods lead to the legacy login.
  peer.Expect(kHeader)
      .Send(
          "<stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' "
          "id='abc' from='example.net'>")
      .Expect(
          "<iq type='get' id='00000001'><query xmlns='jabber:iq:auth'><username>alice"
          "</username></query></iq>")
      .Send(
          "<iq type='result' id='00000001'><query xmlns='jabber:iq:auth'><username/>"
          "<password/><digest/><resource/><x>a'b</x></query></iq>")
      // sha1("abcsecret")
      .Expect(
          "<iq type='set' id='00000002'><query xmlns='jabber:iq:auth'><username>alice"
          "</username><digest>de0a408ef519cd62e7379039634152874895c50c</digest>"
          "<resource>Zentrik XMPP Agent</resource><x>a&apos;b</x></query></iq>")
      .Send("<iq type='result' id='00000002'/>")
      .Expect(kPresence);
  // On failure the received traces are printed too, which shows how far the login got.
  ASSERT_EQ(Connect(), 0) << xmpp.LastError() << ::testing::PrintToString(Traced(1));
  // The login succeeds and still raises an Error event with 607, as a warning about the server's
  // lack of features. An application must not take that event alone for a failed login.
  EXPECT_EQ(xmpp.Last(ZK_XMPP_EVENT_ERROR)->Int(0), 607);
  EXPECT_EQ(peer.Finish(), "");
}

// Sends six requests and checks which are acknowledged: those of type "set" that have an id,
// unless a stranger tries to change the roster or the application takes over. The one of type
// "get" and the one without an id get no reply.
TEST_F(XmppTest, IqHandling) {
  ScriptLogin();
  // The late bind is acknowledged but does not change the client's address, as its reply still
  // comes from "home". The id with an ampersand is decoded and must be escaped again in the reply,
  // or the server could not match it.
  peer.Send(
          "<iq type='get' id='g1' from='x@example.net'><query "
          "xmlns='http://jabber.org/protocol/disco#info'/></iq>"
          "<iq type='set' id='s&amp;1' from='x@example.net'><ping xmlns='urn:xmpp:ping'/></iq>")
      .Expect("<iq from='alice@example.net/home' to='example.net' id='s&amp;1' type='result'/>")
      .Send(
          "<iq type='set' from='x@example.net'><ping xmlns='urn:xmpp:ping'/></iq>"
          "<iq type='set' id='s2'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'><jid>"
          "mallory@evil.example/x</jid></bind></iq>")
      .Expect("<iq from='alice@example.net/home' to='example.net' id='s2' type='result'/>")
      // A sender's address is its own from attribute, not one in another case or prefix.
      .Send("<iq type='set' id='s3' from='mallory@evil.example' FROM='alice@example.net'>" +
            kRosterQuery +
            "<item jid='z@evil.example'/></query></iq>"
            "<iq type='set' id='s4'>" +
            kRosterQuery + "<item jid='y@example.net'/></query></iq>");
  // Parameter 3 set to 1 tells the object to leave this request alone. It is a roster push that
  // would otherwise be applied, as it names no sender.
  xmpp.OnEvent([&](const Event& e) {
    if (e.id == ZK_XMPP_EVENT_IQ_RECEIVED && e.Text(1) == "s4") xmpp.Answer(3, 1);
  });
  ASSERT_EQ(Connect(), 0) << xmpp.LastError();
  PumpUntil([&] { return xmpp.Count(ZK_XMPP_EVENT_IQ_RECEIVED) >= 6; });
  EXPECT_EQ(peer.Finish(), "");
  // Neither the stranger's push nor the one the application took over has added a buddy.
  EXPECT_EQ(xmpp.GetInt(ZK_XMPP_PROP_BUDDY_COUNT), 0);
  const std::vector<std::string> info = Traced(2);
  EXPECT_EQ(info.back(), "IQ ignored at user's request.");
}

// Uses three connections: one to fetch the registration form, one to submit it, and a real login
// for changing the password and removing the account. The first two end without authentication or
// presence. Numbers run on from the first to the second, and the login starts again at 1.
TEST_F(XmppTest, RegistrationWithoutLoginAndUnregister) {
  const std::string plain_header = kServerHeader + Features("");
  peer.Expect(kHeader)
      .Send(plain_header)
      .Expect(
          "<iq type='get' to='example.net' id='00000001'><query xmlns='jabber:iq:register'/>"
          "</iq>")
      // A stranger's form fills in nothing.
      .Send(
          "<iq type='set' from='mallory@evil.example'><query "
          "xmlns='jabber:iq:register'><password>evil</password></query></iq>")
      .Send(
          "<iq type='result' id='00000001'><query xmlns='jabber:iq:register'><instructions>"
          "fill</instructions><username/><password/><email/><x xmlns='jabber:x:data' "
          "type='form'/></query></iq>")
      .Expect("</stream:stream>")
      .Close()
      .Accept()
      .Expect(kHeader)
      .Send(plain_header)
      .Expect(
          "<iq type='set' to='example.net' id='00000002'><query xmlns='jabber:iq:register'>"
          "<username>alice</username><password>s&apos;cret</password><email>a@b</email>"
          "</query></iq>")
      .Send("<iq type='result' id='00000002'/>")
      .Expect("</stream:stream>")
      .Close()
      .Accept();
  ScriptLogin();
  peer.Expect(
          "<iq from='alice@example.net/home' type='set' id='00000002'><query "
          "xmlns='jabber:iq:register'><username>alice</username><password>n&apos;w</password>"
          "</query></iq>")
      .Send("<iq type='result' id='00000002'/>")
      // The server answers the removal by closing the connection.
      .Expect(
          "<iq type='set' to='example.net' id='00000003'><query xmlns='jabber:iq:register'>"
          "<remove/></query></iq>")
      .Close();
  peer.Start();
  xmpp.SetInt(ZK_XMPP_PROP_IM_PORT, peer.port());
  xmpp.SetText(ZK_XMPP_PROP_USER, "alice");
  xmpp.SetText(ZK_XMPP_PROP_PASSWORD, "s'cret");
  ASSERT_EQ(xmpp.CallText(ZK_XMPP_METHOD_QUERY_REGISTER, "127.0.0.1"), 0) << xmpp.LastError();
  // The form yields three fields, username, password and email. The instructions and the data form
  // are not fields to fill in, and the stranger's form added none.
  ASSERT_EQ(xmpp.GetInt(ZK_XMPP_PROP_USER_INFO_COUNT), 3);
  EXPECT_EQ(At(ZK_XMPP_PROP_USER_INFO_FIELD, 0), "username");
  EXPECT_EQ(At(ZK_XMPP_PROP_USER_INFO_FIELD, 2), "email");
  // Just the e-mail is filled in here. The user name and password of the request come from the
  // properties set before.
  XMPP_Set(xmpp.object(), ZK_XMPP_PROP_USER_INFO_VALUE, 2,
           static_cast<int64_t>(reinterpret_cast<intptr_t>("a@b")), 0);
  ASSERT_EQ(xmpp.CallText(ZK_XMPP_METHOD_REGISTER, "127.0.0.1"), 0) << xmpp.LastError();
  // The trace hides the whole escaped password.
  bool masked = false;
  // Looks for the tail of the password as well, because masking that stopped at the escaped quote
  // would leave it visible. The escaped form s&apos;cret has 11 characters, hence 11 asterisks.
  for (const std::string& t : Traced(0)) {
    EXPECT_EQ(t.find("cret"), std::string::npos) << t;
    masked = masked || t.find("<password>***********</password>") != std::string::npos;
  }
  EXPECT_TRUE(masked);
  EXPECT_EQ(xmpp.GetInt(ZK_XMPP_PROP_CONNECTED), 0);
  // Back to the password that kPlainAuth in the login script stands for.
  xmpp.SetText(ZK_XMPP_PROP_PASSWORD, "secret");
  ASSERT_EQ(xmpp.SetInt(ZK_XMPP_PROP_CONNECTED, 1), 0) << xmpp.LastError();
  // The connection is up to the first server, so a query or a registration for another one is
  // refused with 101 instead of dropping the login.
  EXPECT_EQ(xmpp.CallText(ZK_XMPP_METHOD_QUERY_REGISTER, "other.example"), 101);
  EXPECT_EQ(xmpp.LastError(),
            "You must disconnect before attempting to query a different IM Server.");
  EXPECT_EQ(xmpp.CallText(ZK_XMPP_METHOD_REGISTER, "other.example"), 101);
  EXPECT_EQ(xmpp.LastError(),
            "You must disconnect before attempting to register with a different IM Server.");
  // Counted before the call so that the next checks can show that exactly one stanza was sent and
  // that it is the last one traced.
  const std::size_t sent_before = Traced(0).size();
  ASSERT_EQ(xmpp.CallText(ZK_XMPP_METHOD_CHANGE_PASSWORD, "n'w"), 0) << xmpp.LastError();
  // Changing the password on the server does not touch the property, so the application has to
  // store the new one before its next login.
  EXPECT_EQ(xmpp.GetText(ZK_XMPP_PROP_PASSWORD), "secret");
  ASSERT_EQ(Traced(0).size(), sent_before + 1);
  // The new password is sent as n&apos;w, which is eight characters and gives eight asterisks.
  EXPECT_NE(Traced(0).back().find("<password>********</password>"), std::string::npos)
      << Traced(0).back();
  EXPECT_EQ(Traced(2).back(), "Sending change password.");
  // The server closes without replying, because the account is gone. The call takes the closed
  // connection as success and leaves no error text behind.
  EXPECT_EQ(xmpp.Call(ZK_XMPP_METHOD_UNREGISTER), 0) << xmpp.LastError();
  EXPECT_EQ(xmpp.LastError(), "");
  EXPECT_EQ(peer.Finish(), "");
}

// The server's registration fields, a roster name asked through Config and the received
// message's markup keep every character in UTF-16, and read in the code page in the narrow forms.
TEST_F(XmppTest, ReceivedFieldsAndMarkupAreWholeInUtf16) {
  // Chosen so that code page 1252 holds the first and last character but not the middle one. The
  // narrow form then has three bytes, one of them the default character.
  const std::string text = "\xC3\xA9\xE5\x90\x8D\xE2\x82\xAC";  // é名€
  const std::u16string wide = u"\u00E9\u540D\u20AC";
  const std::string narrow = "\xE9?\x80";  // code page 1252 has no 名
  const std::string message = "<message from='bob@example.net'><body>" + text + "</body></message>";
  const std::u16string wide_message =
      u"<message from='bob@example.net'><body>" + wide + u"</body></message>";
  // The first connection serves the registration query and the second the login with the message,
  // both on the same object.
  peer.Expect(kHeader)
      .Send(kServerHeader + Features(""))
      .Expect(
          "<iq type='get' to='example.net' id='00000001'><query xmlns='jabber:iq:register'/>"
          "</iq>")
      .Send("<iq type='result' id='00000001'><query xmlns='jabber:iq:register'><username>" + text +
            "</username><email/></query></iq>")
      .Expect("</stream:stream>")
      .Close()
      .Accept();
  ScriptLogin();
  peer.Send(message).Close();
  peer.Start();
  Config("CodePage=1252");
  xmpp.SetInt(ZK_XMPP_PROP_IM_PORT, peer.port());
  ASSERT_EQ(xmpp.CallText(ZK_XMPP_METHOD_QUERY_REGISTER, "127.0.0.1"), 0) << xmpp.LastError();
  ASSERT_EQ(xmpp.GetInt(ZK_XMPP_PROP_USER_INFO_COUNT), 2);
  EXPECT_EQ(At(ZK_XMPP_PROP_USER_INFO_VALUE, 0), narrow);
  // Reads an indexed property in its UTF-16 form and copies it. The entry must exist, since the
  // result is used as a pointer without a check.
  auto wide_at = [&](int id, int index) {
    return std::u16string(reinterpret_cast<const char16_t*>(
        static_cast<intptr_t>(XMPP_Get(xmpp.object(), id + ZK_WIDE, index, nullptr))));
  };
  EXPECT_EQ(wide_at(ZK_XMPP_PROP_USER_INFO_VALUE, 0), wide);
  // A value the application sets is its own text again.
  XMPP_Set(xmpp.object(), ZK_XMPP_PROP_USER_INFO_VALUE, 0, ComponentHarness::Arg("\x80"), 0);
  // The byte \x80 was written through the narrow form, so it is read in the code page and comes
  // back as the euro sign. The received text kept for this field must be dropped on a write, or
  // the old value would show here.
  EXPECT_EQ(wide_at(ZK_XMPP_PROP_USER_INFO_VALUE, 0), u"\u20AC");

  // The wide form of Config: the setting goes in as UTF-16 in the first slot, and the answer's
  // address comes back in the second. A failed call gives an empty text.
  auto config = [&](const char16_t* setting) {
    int64_t values[2] = {static_cast<int64_t>(reinterpret_cast<intptr_t>(setting)), 0};
    int lengths[2] = {0, 0};
    if (XMPP_Do(xmpp.object(), ZK_XMPP_METHOD_CONFIG + ZK_WIDE, 2, values, lengths) != 0)
      return u""s;
    return std::u16string(reinterpret_cast<const char16_t*>(static_cast<intptr_t>(values[1])));
  };
  std::string narrow_xml;
  std::u16string wide_xml;
  // Both forms are read while the event is being handled, when the message concerned is the
  // current one.
  xmpp.OnEvent([&](const Event& e) {
    if (e.id != ZK_XMPP_EVENT_MESSAGE_RECEIVED) return;
    narrow_xml = Config("MessageXML");
    wide_xml = config(u"MessageXML");
  });
  int64_t login[2] = {ComponentHarness::Arg("alice"), ComponentHarness::Arg("secret")};
  int lengths[2] = {0, 0};
  ASSERT_EQ(XMPP_Do(xmpp.object(), ZK_XMPP_METHOD_CONNECT, 2, login, lengths), 0)
      << xmpp.LastError();
  // The two texts below are filled by the handler, so they are compared after the event has been
  // seen.
  PumpUntil([&] { return xmpp.Count(ZK_XMPP_EVENT_MESSAGE_RECEIVED) > 0; });
  EXPECT_EQ(narrow_xml, "<message from='bob@example.net'><body>" + narrow + "</body></message>");
  EXPECT_EQ(wide_xml, wide_message);
  EXPECT_EQ(peer.Finish(), "");
}

}  // namespace
}  // namespace zentrik::test

// POP against a real POP3 server: logins, listings, retrieval and deletion.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/component_harness.h"
#include "zentrik/pop.h"

namespace zentrik::test {
namespace {

// The tests log in to live POP3 servers on the loopback address by several mechanisms, then list,
// retrieve, delete and restore messages, or check how a login is refused. The port comes from the
// environment, and 0 stands for a missing one, which the tests reject before connecting. The user,
// password and mechanism must be set before CONNECT, since that call also performs the login.
// Message calls work on the number last set in MESSAGE_NUMBER, and the MESSAGE_ properties then
// describe the message retrieved last.
int Pop3Port() {
  const char* port = std::getenv("ZENTRIK_INTEROP_POP3_PORT");
  return port ? std::atoi(port) : 0;
}

// The layout depends on the event: a header has text in arguments 0 and 1, a transfer only in 3.
// Events that are not listed are taken to carry no text.
bool PopText(int id, int index) {
  switch (id % ZK_WIDE) {
    case ZK_POP_EVENT_MESSAGE_LIST:
    case ZK_POP_EVENT_PROTOCOL_TRACE:
    case ZK_POP_EVENT_ERROR:
      return index == 1;
    case ZK_POP_EVENT_HEADER:
      return index <= 1;
    case ZK_POP_EVENT_TRANSFER:
      return index == 3;
    case ZK_POP_EVENT_CONNECTION_STATUS:
      return index == 0 || index == 2;
    default:
      return false;
  }
}

// The parameter is the value for AUTH_MECHANISM, so the same session runs once for each login
// method in the list below.
class Pop3Server : public ::testing::TestWithParam<int> {
 protected:
  Pop3Server() : pop(ZK_TEST_ENTRY_POINTS(POP), PopText) {
    pop.SetText(ZK_POP_PROP_MAIL_SERVER, "127.0.0.1");
    pop.SetInt(ZK_POP_PROP_MAIL_PORT, Pop3Port());
    pop.SetInt(ZK_POP_PROP_TIMEOUT, 20);
    pop.SetText(ZK_POP_PROP_USER, "joe");
    pop.SetText(ZK_POP_PROP_PASSWORD, "secret");
  }
  ComponentHarness pop;
};

TEST_P(Pop3Server, LogsInListsRetrievesAndResets) {
  ASSERT_NE(Pop3Port(), 0) << "run through scripts/interop";
  pop.SetInt(ZK_POP_PROP_AUTH_MECHANISM, GetParam());
  ASSERT_EQ(pop.Call(ZK_POP_METHOD_CONNECT), 0) << pop.LastError();
  EXPECT_EQ(pop.GetInt(ZK_POP_PROP_MESSAGE_COUNT), 2);
  ASSERT_EQ(pop.Call(ZK_POP_METHOD_LIST_MESSAGE_UIDS), 0) << pop.LastError();
  EXPECT_EQ(pop.Count(ZK_POP_EVENT_MESSAGE_LIST), 2);
  int first = 0;
  // The order of the two messages is not assumed; the subject decides which number is the wanted
  // one.
  for (int n = 1; n <= 2; ++n) {
    pop.SetInt(ZK_POP_PROP_MESSAGE_NUMBER, n);
    ASSERT_EQ(pop.Call(ZK_POP_METHOD_RETRIEVE), 0) << pop.LastError();
    if (pop.GetText(ZK_POP_PROP_MESSAGE_SUBJECT) == "first") first = n;
  }
  // POP3 numbers its messages from 1, so 0 can stand for not found.
  ASSERT_NE(first, 0);
  pop.SetInt(ZK_POP_PROP_MESSAGE_NUMBER, first);
  // The loop ends with message 2 as the last one retrieved, so the wanted message is fetched again
  // before its properties are checked.
  ASSERT_EQ(pop.Call(ZK_POP_METHOD_RETRIEVE), 0) << pop.LastError();
  // POP3 sends a line that starts with a dot with an extra one; the text must come back with
  // exactly the one dot it had.
  EXPECT_EQ(pop.GetText(ZK_POP_PROP_MESSAGE_TEXT), "one\r\n.dot line\r\n");
  EXPECT_EQ(pop.GetText(ZK_POP_PROP_MESSAGE_FROM), "Ann <ann@example.test>");
  EXPECT_GT(pop.GetInt(ZK_POP_PROP_MESSAGE_SIZE), 0);
  EXPECT_FALSE(pop.GetText(ZK_POP_PROP_MESSAGE_UID).empty());
  // This removes the message still selected above. A POP3 server only marks it until the session
  // ends normally.
  EXPECT_EQ(pop.Call(ZK_POP_METHOD_DELETE), 0) << pop.LastError();
  EXPECT_EQ(pop.GetInt(ZK_POP_PROP_MESSAGE_COUNT), 1);
  // The mark has to be taken back before DISCONNECT: otherwise the message would be gone, and the
  // next login method would find one message and not two.
  EXPECT_EQ(pop.Call(ZK_POP_METHOD_RESET), 0) << pop.LastError();
  EXPECT_EQ(pop.GetInt(ZK_POP_PROP_MESSAGE_COUNT), 2);
  EXPECT_EQ(pop.Call(ZK_POP_METHOD_DISCONNECT), 0) << pop.LastError();
}

// USER and PASS, CRAM-MD5, APOP and SASL PLAIN.
INSTANTIATE_TEST_SUITE_P(Logins, Pop3Server, ::testing::Values(0, 1, 3, 4));

// DIGEST-MD5: the server's proof is checked and accepted; the line with a single blank that
// then acknowledges it is not valid base64 to this server, which refuses it.
TEST(Pop3ServerLogin, DigestMd5ReachesTheServersVerdictOnTheAcknowledgement) {
  ASSERT_NE(Pop3Port(), 0) << "run through scripts/interop";
  ComponentHarness pop(ZK_TEST_ENTRY_POINTS(POP), PopText);
  pop.SetText(ZK_POP_PROP_MAIL_SERVER, "127.0.0.1");
  pop.SetInt(ZK_POP_PROP_MAIL_PORT, Pop3Port());
  pop.SetText(ZK_POP_PROP_USER, "joe");
  pop.SetText(ZK_POP_PROP_PASSWORD, "secret");
  pop.SetInt(ZK_POP_PROP_AUTH_MECHANISM, 5);
  EXPECT_EQ(pop.Call(ZK_POP_METHOD_CONNECT), 171);
  EXPECT_EQ(pop.LastError().substr(0, 4), "-ERR");  // the server's line, not the proof check
  // The login failed, so the connection is ended through the property and not with the DISCONNECT
  // call of a successful session.
  pop.SetInt(ZK_POP_PROP_CONNECTED, 0);
}

TEST(Pop3ServerLogin, AWrongPasswordIsRefused) {
  ASSERT_NE(Pop3Port(), 0) << "run through scripts/interop";
  ComponentHarness pop(ZK_TEST_ENTRY_POINTS(POP), PopText);
  pop.SetText(ZK_POP_PROP_MAIL_SERVER, "127.0.0.1");
  pop.SetInt(ZK_POP_PROP_MAIL_PORT, Pop3Port());
  pop.SetText(ZK_POP_PROP_USER, "joe");
  pop.SetText(ZK_POP_PROP_PASSWORD, "wrong");
  EXPECT_EQ(pop.Call(ZK_POP_METHOD_CONNECT), 171);
  // "-ERR" opens a negative POP3 reply, so the error text must be the server's own refusal.
  EXPECT_EQ(pop.LastError().substr(0, 4), "-ERR");
  pop.SetInt(ZK_POP_PROP_CONNECTED, 0);
}

// A server whose greeting goes on after the APOP timestamp: the digest covers the timestamp
// alone, from "<" to its ">".
TEST(ApopServer, LogsInWhenTextFollowsTheTimestamp) {
  // This server has its own variable, so Pop3Port does not apply here.
  const char* port = std::getenv("ZENTRIK_INTEROP_APOP_PORT");
  ASSERT_NE(port, nullptr) << "run through scripts/interop";
  ComponentHarness pop(ZK_TEST_ENTRY_POINTS(POP), PopText);
  pop.SetText(ZK_POP_PROP_MAIL_SERVER, "127.0.0.1");
  pop.SetInt(ZK_POP_PROP_MAIL_PORT, std::atoi(port));
  pop.SetInt(ZK_POP_PROP_TIMEOUT, 20);
  pop.SetText(ZK_POP_PROP_USER, "joe");
  pop.SetText(ZK_POP_PROP_PASSWORD, "secret");
  // 3 is the APOP entry in the list of logins above.
  pop.SetInt(ZK_POP_PROP_AUTH_MECHANISM, 3);
  ASSERT_EQ(pop.Call(ZK_POP_METHOD_CONNECT), 0) << pop.LastError();
  EXPECT_EQ(pop.GetInt(ZK_POP_PROP_MESSAGE_COUNT), 1);
  pop.SetInt(ZK_POP_PROP_MESSAGE_NUMBER, 1);
  ASSERT_EQ(pop.Call(ZK_POP_METHOD_RETRIEVE), 0) << pop.LastError();
  EXPECT_EQ(pop.GetText(ZK_POP_PROP_MESSAGE_SUBJECT), "apop");
  EXPECT_EQ(pop.Call(ZK_POP_METHOD_DISCONNECT), 0) << pop.LastError();
  // A wrong password is refused by the server itself.
  pop.SetText(ZK_POP_PROP_PASSWORD, "wrong");
  // Host, port, user and mechanism are kept from the first login, so the changed password alone
  // accounts for the refusal.
  EXPECT_EQ(pop.Call(ZK_POP_METHOD_CONNECT), 171);
  pop.SetInt(ZK_POP_PROP_CONNECTED, 0);
}

}  // namespace
}  // namespace zentrik::test

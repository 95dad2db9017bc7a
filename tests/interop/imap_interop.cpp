// IMAP against a real IMAP server: logins, mailboxes, search and sort, summaries, texts and
// parts, flags, copy, append and IDLE.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/component_harness.h"
#include "support/imap_events.h"
#include "support/test_files.h"
#include "zentrik/imap.h"

namespace zentrik::test {
namespace {

// Takes a client through IMAP sessions on a live server: logins, refused credentials, refused
// arguments, and one long pass over the contents of a mailbox. The tests count on an account whose
// INBOX has at least two messages, one of them with the subject "first". Some tests select a
// mailbox without connecting first and rely on that action to log in. The long test feeds results
// of one step, such as a message id, into the next, and removes the flag and the mailbox it added.
int ImapPort() {
  const char* port = std::getenv("ZENTRIK_INTEROP_IMAP_PORT");
  return port ? std::atoi(port) : 0;
}

// Each three bytes give four characters, and = stands in for missing ones: the single byte "a"
// gives YQ==.
std::string Base64Lines(const std::string& bytes) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out, line;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
    line.push_back(kAlphabet[(v >> 18) & 63]);
    line.push_back(kAlphabet[(v >> 12) & 63]);
    line.push_back(i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=');
    line.push_back(i + 2 < bytes.size() ? kAlphabet[v & 63] : '=');
    // Lines grow by four characters, so they break at exactly 76, the longest MIME allows, which
    // is 57 input bytes.
    if (line.size() >= 76) out += line + "\r\n", line.clear();
  }
  // Input that is empty or fills its last line exactly gets an additional empty line here, which
  // does not change the decoded bytes.
  return out + line + "\r\n";
}

// Serves both TEST_P and TEST_F tests; the TEST_F ones have no parameter, so they must not call
// GetParam.
class ImapServer : public ::testing::TestWithParam<int> {
 protected:
  ImapServer() : imap(ZK_TEST_ENTRY_POINTS(IMAP), ImapTextArg) {
    imap.SetText(ZK_IMAP_PROP_MAIL_SERVER, "127.0.0.1");
    imap.SetInt(ZK_IMAP_PROP_MAIL_PORT, ImapPort());
    imap.SetInt(ZK_IMAP_PROP_TIMEOUT, 20);
    imap.SetText(ZK_IMAP_PROP_USER, "joe");
    imap.SetText(ZK_IMAP_PROP_PASSWORD, "secret");
  }
  std::string Config(const std::string& setting) {
    std::string answer;
    imap.CallText(ZK_IMAP_METHOD_CONFIG, setting, &answer);
    return answer;
  }
  // Reads one element of a list property. A null pointer becomes an empty string, and the text is
  // copied before a later call can change it.
  std::string Indexed(int id, int index) {
    const auto p = reinterpret_cast<const char*>(
        static_cast<intptr_t>(IMAP_Get(imap.object(), id, index, nullptr)));
    return p ? p : "";
  }
  ComponentHarness imap;
};

TEST_P(ImapServer, LogsInAndSelects) {
  ASSERT_NE(ImapPort(), 0) << "run through scripts/interop";
  imap.SetInt(ZK_IMAP_PROP_AUTH_MECHANISM, GetParam());
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_CONNECT), 0) << imap.LastError();
  imap.SetText(ZK_IMAP_PROP_MAILBOX, "INBOX");
  // EXAMINE opens the mailbox read-only, so the repeated logins leave its messages as they were.
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_EXAMINE_MAILBOX), 0) << imap.LastError();
  EXPECT_GE(imap.GetInt(ZK_IMAP_PROP_MESSAGE_COUNT), 2);
  EXPECT_FALSE(imap.GetText(ZK_IMAP_PROP_UID_VALIDITY).empty());
  EXPECT_EQ(imap.Call(ZK_IMAP_METHOD_DISCONNECT), 0) << imap.LastError();
}

// LOGIN, CRAM-MD5 and SASL PLAIN.
INSTANTIATE_TEST_SUITE_P(Logins, ImapServer, ::testing::Values(0, 1, 4));

TEST(ImapServerLogin, AWrongPasswordIsRefused) {
  ASSERT_NE(ImapPort(), 0) << "run through scripts/interop";
  ComponentHarness imap(ZK_TEST_ENTRY_POINTS(IMAP), ImapTextArg);
  imap.SetText(ZK_IMAP_PROP_MAIL_SERVER, "127.0.0.1");
  imap.SetInt(ZK_IMAP_PROP_MAIL_PORT, ImapPort());
  imap.SetText(ZK_IMAP_PROP_USER, "joe");
  imap.SetText(ZK_IMAP_PROP_PASSWORD, "wrong");
  EXPECT_EQ(imap.Call(ZK_IMAP_METHOD_CONNECT), 311);
  // The server's NO in the text shows that the server refused the login, as opposed to a
  // connection that failed.
  EXPECT_NE(imap.LastError().find("NO"), std::string::npos) << imap.LastError();
  imap.SetInt(ZK_IMAP_PROP_CONNECTED, 0);
}

// DIGEST-MD5: the server's proof is checked and accepted; the line with a single blank that
// then acknowledges it is not valid base64 to this server, which refuses it.
TEST_F(ImapServer, DigestMd5ReachesTheServersVerdictOnTheAcknowledgement) {
  ASSERT_NE(ImapPort(), 0) << "run through scripts/interop";
  imap.SetInt(ZK_IMAP_PROP_AUTH_MECHANISM, 5);
  EXPECT_EQ(imap.Call(ZK_IMAP_METHOD_CONNECT), 311);
  EXPECT_EQ(imap.LastError().find("SASL DIGEST-MD5"), std::string::npos) << imap.LastError();
  // The tagged NO is the server's answer to the command, so the exchange got past the client's own
  // check of the proof.
  EXPECT_NE(imap.LastError().find("x0000 NO"), std::string::npos) << imap.LastError();
  imap.SetInt(ZK_IMAP_PROP_CONNECTED, 0);
}

// A message set or search that would announce a literal is refused before it is sent, so the
// server's next command is the next one the application gives.
TEST_F(ImapServer, AnArgumentEndingInALiteralIsRefusedAndTheSessionStaysInStep) {
  ASSERT_NE(ImapPort(), 0) << "run through scripts/interop";
  imap.SetText(ZK_IMAP_PROP_MAILBOX, "INBOX");
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_SELECT_MAILBOX), 0) << imap.LastError();
  // A number in braces at the end of a line announces a literal: the server would take the next 9
  // bytes, the start of the following command, as data. The form {5+} below does the same without
  // waiting for the server's go-ahead.
  imap.SetText(ZK_IMAP_PROP_MESSAGE_SET, "1:{9}");
  EXPECT_EQ(imap.Call(ZK_IMAP_METHOD_FETCH_MESSAGE_INFO), 311);
  EXPECT_EQ(imap.CallText(ZK_IMAP_METHOD_SEARCH_MAILBOX, "SUBJECT {5+}"), 311);
  EXPECT_EQ(imap.Call(ZK_IMAP_METHOD_NOOP), 0) << imap.LastError();
  imap.SetText(ZK_IMAP_PROP_MESSAGE_SET, "1");
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_FETCH_MESSAGE_INFO), 0) << imap.LastError();
  EXPECT_FALSE(imap.GetText(ZK_IMAP_PROP_MESSAGE_SUBJECT).empty());
  EXPECT_EQ(imap.Call(ZK_IMAP_METHOD_DISCONNECT), 0) << imap.LastError();
}

TEST_F(ImapServer, WorksTheMailbox) {
  ASSERT_NE(ImapPort(), 0) << "run through scripts/interop";
  imap.SetText(ZK_IMAP_PROP_MAILBOX, "INBOX");
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_SELECT_MAILBOX), 0) << imap.LastError();

  // Search with the summaries fetched, and a sort of the whole mailbox by subject.
  ASSERT_EQ(imap.CallText(ZK_IMAP_METHOD_SEARCH_MAILBOX, "SUBJECT first"), 0) << imap.LastError();
  ASSERT_EQ(imap.GetInt(ZK_IMAP_PROP_MESSAGE_INFO_COUNT), 1);
  EXPECT_EQ(Indexed(ZK_IMAP_PROP_MESSAGE_INFO_SUBJECT, 0), "first");
  EXPECT_EQ(imap.GetText(ZK_IMAP_PROP_MESSAGE_FROM), "\"Ann\" <ann@example.test>");
  // The id of the only hit is kept, because the searches below replace the current results.
  const std::string first = imap.GetText(ZK_IMAP_PROP_MESSAGE_ID);
  imap.SetText(ZK_IMAP_PROP_SORT_CRITERIA, "REVERSE SUBJECT");
  Config("FetchAfterSearch=false");
  ASSERT_EQ(imap.CallText(ZK_IMAP_METHOD_SEARCH_MAILBOX, "ALL"), 0) << imap.LastError();
  // With fetching off, the hits arrive as a single entry whose id is the sorted list, hence a
  // count of 1 for several messages.
  ASSERT_EQ(imap.GetInt(ZK_IMAP_PROP_MESSAGE_INFO_COUNT), 1);
  // Reverse order by subject puts message 2 before message 1; the prefix leaves room for further
  // messages after them.
  EXPECT_EQ(Indexed(ZK_IMAP_PROP_MESSAGE_INFO_MESSAGE_ID, 0).substr(0, 3), "2,1");
  // The search for the appended message below needs the summaries again, as it reads the part list
  // from them.
  Config("FetchAfterSearch=true");
  imap.SetText(ZK_IMAP_PROP_SORT_CRITERIA, "");

  // Text and headers of the first message, with its lines as they are stored.
  imap.SetText(ZK_IMAP_PROP_MESSAGE_SET, first);
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_FETCH_MESSAGE_TEXT), 0) << imap.LastError();
  // The leading dot stays single, since doubling such dots belongs to SMTP and POP3 and not to
  // IMAP.
  EXPECT_EQ(imap.GetText(ZK_IMAP_PROP_MESSAGE_TEXT), "one\r\n.dot line\r\n");
  imap.SetInt(ZK_IMAP_PROP_PEEK_MODE, 1);
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_FETCH_MESSAGE_HEADERS), 0) << imap.LastError();
  EXPECT_EQ(imap.GetInt(ZK_IMAP_PROP_MESSAGE_HEADER_COUNT), 4);
  // List indexes start at 0, so this is the third of the four headers.
  EXPECT_EQ(Indexed(ZK_IMAP_PROP_MESSAGE_HEADER_VALUE, 2), "first");

  // Flags.
  ASSERT_EQ(imap.CallText(ZK_IMAP_METHOD_ADD_MESSAGE_FLAGS, "\\Flagged"), 0) << imap.LastError();
  // The flags property shows what the last fetch brought, so the message is fetched again before
  // each check.
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_FETCH_MESSAGE_INFO), 0) << imap.LastError();
  EXPECT_NE(imap.GetText(ZK_IMAP_PROP_MESSAGE_FLAGS).find("\\Flagged"), std::string::npos);
  // Removal takes its flags from the property, while adding took them as an argument. After the
  // fetch the property holds the message's whole flag list, so it is narrowed to the one to
  // remove.
  imap.SetText(ZK_IMAP_PROP_MESSAGE_FLAGS, "\\Flagged");
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_DELETE_MESSAGE_FLAGS), 0) << imap.LastError();
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_FETCH_MESSAGE_INFO), 0) << imap.LastError();
  EXPECT_EQ(imap.GetText(ZK_IMAP_PROP_MESSAGE_FLAGS).find("\\Flagged"), std::string::npos);

  // A new mailbox, listed, and the message copied into it.
  imap.SetText(ZK_IMAP_PROP_MAILBOX, "Archive Box");
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_CREATE_MAILBOX), 0) << imap.LastError();
  // The source is the message set, still the first message of the selected INBOX; the mailbox
  // property names only the target.
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_COPY_TO_MAILBOX), 0) << imap.LastError();
  imap.SetText(ZK_IMAP_PROP_MAILBOX, "*");
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_LIST_MAILBOXES), 0) << imap.LastError();
  std::string names;
  // The bar closes each name, so a longer name that starts the same way does not match.
  for (int i = 0; i < imap.GetInt(ZK_IMAP_PROP_MAILBOX_LIST_COUNT); ++i)
    names += Indexed(ZK_IMAP_PROP_MAILBOX_LIST_NAME, i) + "|";
  EXPECT_NE(names.find("Archive Box|"), std::string::npos) << names;

  // An appended attachment comes back byte for byte.
  std::string attachment;
  // The first byte is already 0, which a C string cannot carry, so the data goes through the text
  // property as base64.
  for (int i = 0; i < 5000; ++i) attachment.push_back(static_cast<char>((i * 7919 + i / 13) & 255));
  imap.SetText(ZK_IMAP_PROP_MAILBOX, "Archive Box");
  imap.SetText(ZK_IMAP_PROP_MESSAGE_HEADERS_TEXT,
               "Subject: attached\r\nMIME-Version: 1.0\r\n"
               "Content-Type: multipart/mixed; boundary=\"b1\"");
  imap.SetText(ZK_IMAP_PROP_MESSAGE_TEXT,
               "--b1\r\nContent-Type: text/plain\r\n\r\nsee attached\r\n--b1\r\n"
               "Content-Type: application/octet-stream; name=\"data.bin\"\r\n"
               "Content-Transfer-Encoding: base64\r\n\r\n" +
                   Base64Lines(attachment) + "--b1--\r\n");
  // Keeps flags left over from the steps above away from the appended message.
  imap.SetText(ZK_IMAP_PROP_MESSAGE_FLAGS, "");
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_APPEND_TO_MAILBOX), 0) << imap.LastError();
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_SELECT_MAILBOX), 0) << imap.LastError();
  // One message was copied and one appended, which holds only if the mailbox was new.
  EXPECT_EQ(imap.GetInt(ZK_IMAP_PROP_MESSAGE_COUNT), 2);
  ASSERT_EQ(imap.CallText(ZK_IMAP_METHOD_SEARCH_MAILBOX, "SUBJECT attached"), 0)
      << imap.LastError();
  ASSERT_EQ(imap.GetInt(ZK_IMAP_PROP_MESSAGE_PART_COUNT), 2);
  EXPECT_EQ(Indexed(ZK_IMAP_PROP_MESSAGE_PART_FILENAME, 1), "data.bin");
  // The part is fetched from the message set, which still names a message of INBOX until the new
  // hit's id replaces it.
  imap.SetText(ZK_IMAP_PROP_MESSAGE_SET, imap.GetText(ZK_IMAP_PROP_MESSAGE_ID));
  const std::string name = ::testing::TempDir() + "imap_interop_part.bin";
  imap.SetInt(ZK_IMAP_PROP_AUTO_DECODE_PARTS, 1);
  imap.SetText(ZK_IMAP_PROP_LOCAL_FILE, name);
  // IMAP numbers parts from 1, so part "2" is the one at list index 1 above. Without decoding, the
  // file would hold the base64 text and the comparison would fail.
  ASSERT_EQ(imap.CallText(ZK_IMAP_METHOD_FETCH_MESSAGE_PART, "2"), 0) << imap.LastError();
  EXPECT_TRUE(ReadWholeFile(name) == attachment);
  std::remove(name.c_str());
  imap.SetText(ZK_IMAP_PROP_LOCAL_FILE, "");
  imap.SetInt(ZK_IMAP_PROP_AUTO_DECODE_PARTS, 0);

  // IDLE, ended by the next call.
  Config("EnableIMAPIDLE=true");
  // Stays at -1 if the handler never runs, so a missed IDLE cannot look like a successful call.
  int during = -1;
  imap.OnEvent([&](const Event& e) {
    // The plus line is the server's sign that IDLE has begun. The NOOP is called from inside the
    // handler, while the IDLE command is still running, and is what ends it.
    if (e.id == ZK_IMAP_EVENT_PROTOCOL_TRACE && e.Int(0) == 1 && e.Text(1).starts_with("+"))
      during = imap.Call(ZK_IMAP_METHOD_NOOP);
  });
  EXPECT_EQ(imap.SetText(ZK_IMAP_PROP_COMMAND, "IDLE"), 0) << imap.LastError();
  // The handler refers to locals of this test and must not act on the traffic that follows.
  imap.OnEvent(nullptr);
  EXPECT_EQ(during, 0);

  imap.SetText(ZK_IMAP_PROP_MESSAGE_SET, "1:*");
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_DELETE_FROM_MAILBOX), 0) << imap.LastError();
  // CLOSE removes the messages marked as deleted and leaves no mailbox selected, so the next step
  // does not delete one that is still open.
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_CLOSE_MAILBOX), 0) << imap.LastError();
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_DELETE_MAILBOX), 0) << imap.LastError();
  EXPECT_EQ(imap.Call(ZK_IMAP_METHOD_DISCONNECT), 0) << imap.LastError();
}

}  // namespace
}  // namespace zentrik::test

// RCP through its public header; the scripted peer plays the rexec server with the copy
// program behind it, in both directions.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "support/component_harness.h"
#include "support/remote_shell_events.h"
#include "support/scripted_peer.h"
#include "zentrik/rcp.h"

namespace zentrik::test {
namespace {

using namespace std::string_literals;

// Binary mode keeps zero bytes and line ends as they are on disk. An empty file and a missing one
// both come back as an empty string.
std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// One client and one scripted peer for each test. The tests that loop over cases make a server of
// their own per case and keep the same client, so they also show that a failed copy leaves the
// client ready for another.
class RcpTest : public ::testing::Test {
 protected:
  RcpTest() : client(ZK_TEST_ENTRY_POINTS(RCP), RcpTextArg) {
    // With standard error off, the client has no port to announce, so the request's first field is
    // "0", as Request() expects.
    client.Config("EnableStderr=0");
    client.SetText(ZK_RCP_PROP_USER, "ann");
    client.SetText(ZK_RCP_PROP_PASSWORD, "pw");
    client.SetText(ZK_RCP_PROP_LOCAL_FILE, local);
  }
  ~RcpTest() override { std::remove(local.c_str()); }

  // Takes a script the test has already laid out. The peer starts first, because its port is then
  // handed to the client. The result is the method's own code, 0 for success.
  int Run(int method, const std::string& remote) {
    peer.Start();
    client.SetText(ZK_RCP_PROP_REMOTE_HOST, "127.0.0.1");
    client.SetInt(ZK_RCP_PROP_REMOTE_PORT, peer.port());
    client.SetText(ZK_RCP_PROP_REMOTE_FILE, remote);
    return client.Call(method);
  }
  // Four fields, each ended by a zero byte: standard error port, user, password, command. The s
  // suffix keeps the zeros inside the literal; a plain literal would be cut at the first one. For
  // "rcp -f f" the request is 9 + 8 + 1 = 18 bytes.
  static std::string Request(const std::string& command) {
    return "0\0ann\0pw\0"s + command + '\0';
  }
  // Joins the first argument of the Progress events, with a space after each, so a copy that
  // reports 0 and then 100 gives "0 100 ".
  std::string Progress() {
    std::string out;
    for (const Event& e : client.events())
      if (e.id == ZK_RCP_EVENT_PROGRESS) out += std::to_string(e.Int(0)) + " ";
    return out;
  }

  std::string local = ::testing::TempDir() + "rcp_api_test.bin";
  ScriptedPeer peer;
  ComponentHarness client;
};

// The zero bytes are the acknowledgements: the server's for the login, the client's to begin, the
// client's for the record, the server's after the data and the client's last one. The data
// "he\0\0lo\0" is 7 bytes, as the record says, so its zeros must be counted as content and not
// taken for the closing status.
TEST_F(RcpTest, DownloadWritesTheAnnouncedBytesZerosIncluded) {
  peer.Expect(Request("rcp -f file.txt"))
      .Send("\0"s)
      .Expect("\0"s)
      .Send("C0644 7 file.txt\n")
      .Expect("\0"s)
      .Send("he\0\0lo\0"s)
      .Send("\0"s)
      .Expect("\0"s)
      .ExpectClose();
  EXPECT_EQ(Run(ZK_RCP_METHOD_DOWNLOAD, "file.txt"), 0) << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_EQ(ReadFile(local), "he\0\0lo\0"s);
  // Values between the first and the last depend on how the data arrives, so just the two ends are
  // checked.
  EXPECT_TRUE(Progress().starts_with("0 "));
  EXPECT_TRUE(Progress().ends_with(" 100 "));
  EXPECT_EQ(client.GetInt(ZK_RCP_PROP_IDLE), 1);
}

// The record and the server's closing zero come in one send, so the client must keep what follows
// the newline for its next step. It still owes two acknowledgements, one for the record and one
// for the end.
TEST_F(RcpTest, DownloadOfAnEmptyFile) {
  peer.Expect(Request("rcp -f empty"))
      .Send("\0"s)
      .Expect("\0"s)
      .Send("C0600 0 empty\n\0"s)
      .Expect("\0"s)
      .Expect("\0"s)
      .ExpectClose();
  // Old contents show that the download empties the file even though no data is written to it.
  std::ofstream(local) << "old contents";
  EXPECT_EQ(Run(ZK_RCP_METHOD_DOWNLOAD, "empty"), 0) << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_EQ(ReadFile(local), "");
  EXPECT_EQ(Progress(), "0 100 ");
}

// Every way a server can refuse or fail a download ends with a code, never with 0.
TEST_F(RcpTest, DownloadFailuresAreNeverReportedAsSuccess) {
  struct Case {
    std::string record;  // what the server sends after the first acknowledgement
    std::string after;   // what it sends after the client's request for the data
    int code;
    std::string text;
  };
  // The first three answers are no usable record, and the whole line, with its leading \x01,
  // becomes the error text. The fourth announces 10 bytes, sends 3 and closes, which gives 301.
  // The fifth delivers its 3 bytes in full, but a \x01 message stands where the closing zero
  // belongs; there the text comes without the \x01.
  const Case cases[] = {
      {"\x01no such file\n", "", 311, "\x01no such file"},
      {"Cxyz 5 f\n", "", 311, "Cxyz 5 f"},
      {"C0644 -5 f\n", "", 311, "C0644 -5 f"},
      {"C0644 10 f\n", "abc", 301, "Server dropped the connection."},
      {"C0644 3 f\n", "abc\x01write failed\n", 311, "write failed"},
  };
  for (const Case& c : cases) {
    ScriptedPeer server;
    server.Expect(Request("rcp -f f")).Send("\0"s).Expect("\0"s).Send(c.record);
    // The client acknowledges a record just when it can use it. "C0644 10" and "C0644 3" match
    // here; "C0644 -5" does not, so its script goes straight to the close.
    if (c.record.starts_with("C0644 1") || c.record.starts_with("C0644 3"))
      server.Expect("\0"s).Send(c.after);
    server.Close();
    server.Start();
    // Progress() reads the recorded events, so those of the case before must go first.
    client.events().clear();
    client.SetText(ZK_RCP_PROP_REMOTE_HOST, "127.0.0.1");
    client.SetInt(ZK_RCP_PROP_REMOTE_PORT, server.port());
    client.SetText(ZK_RCP_PROP_REMOTE_FILE, "f");
    EXPECT_EQ(client.Call(ZK_RCP_METHOD_DOWNLOAD), c.code) << c.record;
    EXPECT_EQ(client.LastError(), c.text) << c.record;
    // Not even the fifth case, where the data is complete, may report 100 before the server's
    // status is known.
    EXPECT_EQ(Progress().find("100"), std::string::npos) << c.record;
    EXPECT_EQ(server.Finish(), "");
  }
}

// The copy program refuses at once and exits. Its refusal and its close may come before the
// client's first acknowledgement has gone out, which then meets a closed socket and is
// answered by a reset; or the acknowledgement lies unread when it exits, and its close is a
// reset. Either way the refusal that came first decides the result.
TEST_F(RcpTest, ARefusalThatComesWithTheServersCloseIsKept) {
  enum class End { kClose, kReset, kCloseWithAcknowledgementUnread };
  for (const End end : {End::kClose, End::kReset, End::kCloseWithAcknowledgementUnread}) {
    // Whether the close or the acknowledgement wins is a matter of timing, so each ending is
    // played ten times.
    for (int round = 0; round < 10; ++round) {
      // A failure is labelled with the ending and the round: "2 7" is the unread acknowledgement
      // in its eighth round.
      SCOPED_TRACE(std::to_string(static_cast<int>(end)) + " " + std::to_string(round));
      ScriptedPeer server;
      server.Expect(Request("rcp -f gone")).Send("\0"s);
      // Waits for the acknowledgement to arrive without reading it, so that it is still pending
      // when the socket closes.
      if (end == End::kCloseWithAcknowledgementUnread)
        server.Do([](TestSocket& c) { c.Readable(10000); });
      server.Send("\x01rcp: gone: No such file\n");
      if (end == End::kReset)
        server.Abort();
      else
        server.Close();
      server.Start();
      client.SetText(ZK_RCP_PROP_REMOTE_HOST, "127.0.0.1");
      client.SetInt(ZK_RCP_PROP_REMOTE_PORT, server.port());
      client.SetText(ZK_RCP_PROP_REMOTE_FILE, "gone");
      EXPECT_EQ(client.Call(ZK_RCP_METHOD_DOWNLOAD), 311);
      EXPECT_EQ(client.LastError(), "\x01rcp: gone: No such file");
      EXPECT_EQ(server.Finish(), "");
    }
  }
}

// The event handler calls back into the client while Download is still running. The first Progress
// event, with 0, triggers it, and the script expects the close directly after the record, with no
// acknowledgement between.
TEST_F(RcpTest, InterruptFromAnEventFailsTheCopy) {
  peer.Expect(Request("rcp -f big"))
      .Send("\0"s)
      .Expect("\0"s)
      .Send("C0644 100 big\n")
      .ExpectClose();
  client.OnEvent([&](const Event& e) {
    if (e.id == ZK_RCP_EVENT_PROGRESS) client.Call(ZK_RCP_METHOD_INTERRUPT);
  });
  EXPECT_EQ(Run(ZK_RCP_METHOD_DOWNLOAD, "big"), 301);
  EXPECT_EQ(client.LastError(), "Interrupted.");
  EXPECT_EQ(Progress(), "0 ");
  EXPECT_EQ(client.GetInt(ZK_RCP_PROP_IDLE), 1);
  EXPECT_EQ(peer.Finish(), "");
}

// The two zeros at the start answer the login and the copy program's readiness. The client then
// sends the record, waits for a zero, sends the data with a zero of its own, and waits once more
// before it reports success.
TEST_F(RcpTest, UploadWaitsForEveryAcknowledgement) {
  std::ofstream(local, std::ios::binary) << "hello"s;
  peer.Expect(Request("rcp -t up.txt"))
      .Send("\0"s)
      .Send("\0"s)
      .Expect("C0640 5 up.txt\n")
      .Send("\0"s)
      .Expect("hello\0"s)
      .Send("\0"s)
      .ExpectClose();
  // The mode is cut to four characters, and the record above carries the result, "C0640".
  client.SetText(ZK_RCP_PROP_FILE_MODE, "064012");
  EXPECT_EQ(client.GetText(ZK_RCP_PROP_FILE_MODE), "0640");
  EXPECT_EQ(Run(ZK_RCP_METHOD_UPLOAD, "up.txt"), 0) << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_EQ(Progress(), "0 100 ");
}

TEST_F(RcpTest, UploadRefusalsGiveTheServersMessage) {
  struct Case {
    int refused_at;  // 0 login, 1 ready, 2 record, 3 data
    std::string text;
  };
  const Case cases[] = {{0, "login refused"}, {1, "not ready"}, {2, "no space"}, {3, "bad data"}};
  std::ofstream(local, std::ios::binary) << "abc"s;
  for (const Case& c : cases) {
    ScriptedPeer server;
    // The \x01 stands in a literal of its own: written together with "bad data", the letters b, a
    // and d would be read as further hex digits of the escape.
    const std::string refusal = "\x01" + c.text + "\n";
    server.Expect(Request("rcp -t u"));
    // The script grows with refused_at: steps before the refusal get a zero byte, the refused one
    // gets the message. For 2 that is zero, zero, the record "C0600 3 u", then "\x01no space".
    server.Send(c.refused_at == 0 ? refusal : "\0"s);
    if (c.refused_at >= 1) server.Send(c.refused_at == 1 ? refusal : "\0"s);
    if (c.refused_at >= 2) server.Expect("C0600 3 u\n").Send(c.refused_at == 2 ? refusal : "\0"s);
    if (c.refused_at >= 3) server.Expect("abc\0"s).Send(refusal);
    server.Close();
    server.Start();
    client.events().clear();
    client.SetText(ZK_RCP_PROP_REMOTE_HOST, "127.0.0.1");
    client.SetInt(ZK_RCP_PROP_REMOTE_PORT, server.port());
    client.SetText(ZK_RCP_PROP_REMOTE_FILE, "u");
    EXPECT_EQ(client.Call(ZK_RCP_METHOD_UPLOAD), 311) << c.text;
    EXPECT_EQ(client.LastError(), c.text);
    EXPECT_EQ(Progress().find("100"), std::string::npos) << c.text;
    EXPECT_EQ(server.Finish(), "");
  }
}

TEST_F(RcpTest, RemoteNamesCannotAddCommandsOrRecords) {
  // The name begins with a dash, so "./" keeps it from being read as an option, and the quotes
  // keep the semicolon from ending the command.
  peer.Expect(Request("rcp -f ./'-x; rm -rf ~'")).Send("\x01gone\n").Close();
  EXPECT_EQ(Run(ZK_RCP_METHOD_DOWNLOAD, "-x; rm -rf ~"), 311);
  EXPECT_EQ(peer.Finish(), "");
  // The newline would end the upload's record early and begin a second one, so the name is refused
  // with 311.
  client.SetText(ZK_RCP_PROP_REMOTE_FILE, "a\nC0600 1 b");
  EXPECT_EQ(client.Call(ZK_RCP_METHOD_UPLOAD), 311);
  client.SetText(ZK_RCP_PROP_REMOTE_FILE, "a");
  // These are exactly four characters, so the cut to four leaves the line break in. The mode is
  // refused for a download too, although a download sends no record.
  client.SetText(ZK_RCP_PROP_FILE_MODE, "06\r\n");
  EXPECT_EQ(client.Call(ZK_RCP_METHOD_DOWNLOAD), 311);
}

// No peer is started and no remote host is set, so these codes must come from checks made before
// connecting. With protocol 1 the default port changes from 512 to 514, and setting the user
// replaces the password "pw" as well.
TEST_F(RcpTest, ArgumentChecksAndProtocolRules) {
  EXPECT_EQ(client.GetInt(ZK_RCP_PROP_REMOTE_PORT), 512);
  EXPECT_EQ(client.SetInt(ZK_RCP_PROP_PROTOCOL, 1), 0);
  EXPECT_EQ(client.GetInt(ZK_RCP_PROP_REMOTE_PORT), 514);
  client.SetText(ZK_RCP_PROP_USER, "same");
  EXPECT_EQ(client.GetText(ZK_RCP_PROP_PASSWORD), "same");
  EXPECT_EQ(client.Call(ZK_RCP_METHOD_DOWNLOAD), 307);
  client.SetText(ZK_RCP_PROP_LOCAL_FILE, "");
  // The remote name is still empty here too; 306 and not 307 shows that an upload looks at the
  // local name first.
  EXPECT_EQ(client.Call(ZK_RCP_METHOD_UPLOAD), 306);
  client.SetText(ZK_RCP_PROP_LOCAL_FILE, ::testing::TempDir() + "no_such_dir/x");
  client.SetText(ZK_RCP_PROP_REMOTE_FILE, "r");
  EXPECT_EQ(client.Call(ZK_RCP_METHOD_UPLOAD), 309);
  EXPECT_EQ(client.LastError(), "Can't open local file.");
}

}  // namespace
}  // namespace zentrik::test

// FTP through its public header: the scripted peer plays the control connection, a small
// listener of the test (or a connect back to the client) the data connection.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/component_harness.h"
#include "support/scripted_peer.h"
#include "support/test_files.h"
#include "support/test_socket.h"
#include "zentrik/ftp.h"

namespace zentrik::test {
namespace {

// Runs the FTP client's exported entry points against servers scripted over loopback sockets and
// checks results, error texts, events and the bytes moved. A typical test queues a control
// dialogue, starts the server, points a client at its port, makes one blocking call, and then
// sends NOOP to prove that no stale reply is left in the control connection. The fixture's single
// data listener serves passive transfers, while active ones connect back to the port in the
// client's PORT. Tests with several cases build a new server and client for each but share that
// listener and the local file. The interrupt runs use a threaded stub instead of a script, because
// their commands can arrive in an order no script could fix.
bool FtpTextArg(int id, int index) {
  // Taking the remainder makes an id that is larger by a multiple of ZK_WIDE select the same case
  // as the plain id.
  switch (id % ZK_WIDE) {
    case ZK_FTP_EVENT_CONNECTION_STATUS:
      return index == 0 || index == 2;
    case ZK_FTP_EVENT_DIRECTORY_ENTRY:
      return index == 0 || index == 1 || index == 4;
    case ZK_FTP_EVENT_ERROR:
    case ZK_FTP_EVENT_PROTOCOL_TRACE:
      return index == 1;
    case ZK_FTP_EVENT_TRANSFER_PROGRESS:
      return index == 3;
    default:
      return false;
  }
}

// Builds content in which a lost, repeated or moved block shows up. With i * 31 alone the bytes
// would repeat every 256 positions; i / 253 shifts them, so byte 0 is 0 while byte 256 is 7936 +
// 1, which is 1 after the cast. The bytes include zeros, CR and LF, so a transfer that treats data
// as text is caught too.
std::string Pattern(size_t size) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>(i * 31 + i / 253);
  return s;
}

// Reads one CR LF line from a connection of the peer.
std::string ReadLine(TestSocket& s) {
  // One byte is read at a time so that nothing past the line is taken from the socket: a later
  // read finds the next command intact. On a close, an error or a time-out the loop ends and the
  // partial line, possibly empty, is returned, which then fails the caller's comparison.
  std::string line;
  char c;
  while (s.Receive(&c, 1) == 1) {
    line += c;
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) break;
  }
  return line;
}

// Collects until Receive gives 0 or less, so an orderly end, a reset and a time-out all end it
// alike. Callers tell a short delivery from a whole one by comparing the content.
std::string ReadAll(TestSocket& s) {
  std::string out;
  char buffer[65536];
  for (long n; (n = s.Receive(buffer, sizeof(buffer))) > 0;) out.append(buffer, n);
  return out;
}

// Reads "PORT h1,h2,h3,h4,p1,p2" on the control connection, accepts it and gives the port.
uint16_t AnswerPort(TestSocket& control) {
  const std::string line = ReadLine(control);
  // Zeros stand in for numbers that sscanf does not find, so a line that is no PORT command gives
  // port 0 instead of an indeterminate value.
  int n[6] = {};
  std::sscanf(line.c_str(), "PORT %d,%d,%d,%d,%d,%d", &n[0], &n[1], &n[2], &n[3], &n[4], &n[5]);
  control.SendAll("200 PORT ok\r\n");
  // The port comes as two bytes, the high one first: "PORT 127,0,0,1,19,136" gives 19 * 256 + 136
  // = 5000.
  return static_cast<uint16_t>(n[4] * 256 + n[5]);
}

// True when no byte arrives within a short while: a client that is not to send yet.
bool NothingArrives(TestSocket& s) {
  // The wait is 300 ms. Some scripts ignore the result and use the call only as a pause that ends
  // early if the client sends or closes.
  s.SetReceiveTimeout(300);
  char c;
  const long n = s.Receive(&c, 1);
  // Sets ten seconds whatever the limit was before, so a caller with a limit of its own has to set
  // it again.
  s.SetReceiveTimeout(10000);
  // Only a negative count means silence. An orderly close gives 0 and so counts as something
  // arriving; a byte that did arrive has been consumed and will be missing from a later ReadAll.
  return n < 0;
}

// Points a client of a test's own at the server of one case: a short time-out, and no SIZE
// asked before a download.
void AimAt(ComponentHarness& ftp, const ScriptedPeer& server) {
  ftp.SetText(ZK_FTP_PROP_REMOTE_HOST, "127.0.0.1");
  ftp.SetInt(ZK_FTP_PROP_REMOTE_PORT, server.port());
  // Tests that require an action to end within 3 or 4 seconds depend on this value: a client that
  // merely waited for its time-out would need 5 and fail them.
  ftp.SetInt(ZK_FTP_PROP_TIMEOUT, 5);
  ftp.CallText(ZK_FTP_METHOD_CONFIG, "CalculatePercentDone=0");
}

// Owns the script, the client, the data listener and the local file name for one test. A test
// queues its steps on `peer` first and calls Start afterwards. Members are destroyed in reverse
// order, so the client goes before the peer it is connected to.
class FtpTest : public ::testing::Test {
 protected:
  // The data listener exists before the test body runs, so PasvReply can put its real port into a
  // script that is still being built.
  FtpTest() : client(ZK_TEST_ENTRY_POINTS(FTP), FtpTextArg), data(TestSocket::Listen()) {
    client.SetText(ZK_FTP_PROP_REMOTE_HOST, "127.0.0.1");
    client.SetInt(ZK_FTP_PROP_TIMEOUT, 10);
    // A file left by an earlier run would make a download without Overwrite fail with
    // ZK_FTP_ERR_FILE_EXISTS, so it is removed both before and after each test.
    std::remove(file.c_str());
  }
  ~FtpTest() override { std::remove(file.c_str()); }

  void Start() {
    peer.Start();
    // The port is taken from the peer after it has started, and the client has to learn it before
    // its first action.
    client.SetInt(ZK_FTP_PROP_REMOTE_PORT, peer.port());
  }
  std::string PasvReply() const {
    // The reply carries the port as quotient and remainder of 256: port 50000 becomes 195,80,
    // since 195 * 256 + 80 = 50000. It names the same listener each time, so one test can use the
    // reply for several transfers.
    const int p = data.port();
    return "227 Entering Passive Mode (127,0,0,1," + std::to_string(p / 256) + "," +
           std::to_string(p % 256) + ").\r\n";
  }
  // The logon of every script, then PASV answered with the test's data listener.
  void Logon() {
    // The greeting spans three lines, and only the last has a space after its code. A client that
    // took "220-220 still the greeting" as the end would read the real last line as the reply to
    // USER and be one reply behind from then on.
    peer.Send("220-Welcome\r\n220-220 still the greeting\r\n220 ready\r\n")
        .Expect("USER anna\r\n")
        .Send("331 password please\r\n")
        .Expect("PASS s3cret\r\n")
        .Send("230 logged on\r\n");
    client.SetText(ZK_FTP_PROP_USER, "anna");
    client.SetText(ZK_FTP_PROP_PASSWORD, "s3cret");
  }
  // Accepts the data connection and sends `bytes` over it, then closes it.
  std::function<void(TestSocket&)> ServeData(std::string bytes) {
    // The step runs long after this function has returned, so the bytes are captured by value. The
    // accepted socket closes when the lambda ends, and that close is what marks the end of the
    // file to the client.
    return [this, bytes](TestSocket&) {
      TestSocket d = data.Accept();
      d.SendAll(bytes);
    };
  }
  // Picks the trace lines of one direction in the order they were raised. The tests find commands
  // sent under 0 and reply lines of the server under 1. Only the fixture's own client is looked
  // at, not one a test creates for itself.
  std::vector<std::string> Traces(int direction) {
    std::vector<std::string> out;
    for (const Event& e : client.events())
      if (e.id == ZK_FTP_EVENT_PROTOCOL_TRACE && e.Int(0) == direction) out.push_back(e.Text(1));
    return out;
  }
  // Sends a configuration string and gives back the answer. A bare name such as "PortRange" is a
  // query; with "=value" it is a setting, for which the answer is an empty string.
  std::string Config(const std::string& s) {
    std::string answer;
    client.CallText(ZK_FTP_METHOD_CONFIG, s, &answer);
    return answer;
  }

  ScriptedPeer peer;
  ComponentHarness client;
  // Listens for the whole test. A connection that a client opens and no step accepts would stay
  // queued and be handed to the next Accept, so even a refused passive transfer has its connection
  // accepted.
  TestSocket data;
  std::string file = "ftp_api_test.bin";
};

// SIZE promises 600000 bytes and 300000 arrive, so the last progress event must say 300000 * 100 /
// 600000 = 50 percent. The script holds no TYPE command, and the shortfall is not treated as an
// error here, unlike in ADownloadThatLostDataFails, which sets transfer mode 2.
TEST_F(FtpTest, LogsOnAndDownloadsPassivelyToAFile) {
  const std::string content = Pattern(300000);
  Logon();
  peer.Expect("SIZE big.bin\r\n")
      .Send("213 600000\r\n")
      .Expect("PASV\r\n")
      .Send(PasvReply())
      .Expect("RETR big.bin\r\n")
      .Send("150 opening\r\n")
      .Do(ServeData(content))
      .Send("226 done\r\n")
      .Expect("QUIT\r\n")
      .Send("221 bye\r\n")
      .ExpectClose();
  Start();
  client.SetText(ZK_FTP_PROP_REMOTE_FILE, "big.bin");
  client.SetText(ZK_FTP_PROP_LOCAL_FILE, file);
  ASSERT_EQ(client.Call(ZK_FTP_METHOD_DOWNLOAD), 0) << client.LastError();
  EXPECT_EQ(ReadWholeFile(file), content);
  EXPECT_EQ(client.Count(ZK_FTP_EVENT_TRANSFER_STARTED), 1);
  EXPECT_EQ(client.Count(ZK_FTP_EVENT_TRANSFER_ENDED), 1);
  EXPECT_EQ(client.Last(ZK_FTP_EVENT_TRANSFER_PROGRESS)->Int(2), 50);
  // The password never shows in the trace.
  const auto sent = Traces(0);
  // Stops the test before sent[1] is read from a list that is too short. Entry 0 is the USER
  // command and entry 1 the PASS command.
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[1], "PASS");
  EXPECT_EQ(client.GetText(ZK_FTP_PROP_LAST_REPLY), "226 done");
  // The script still waits for QUIT and the close, so the logoff has to come before Finish.
  EXPECT_EQ(client.Call(ZK_FTP_METHOD_LOGOFF), 0);
  EXPECT_EQ(peer.Finish(), "");
}

// No local file is set, so the data reaches the application as the text of the progress events.
// Joining those texts in order must give the content back.
TEST_F(FtpTest, ADownloadToTheApplicationComesInPiecesOfAtMostMaxLineLength) {
  // Sent in one burst, so the socket holds far more than one piece at a time.
  const std::string content = Pattern(300000);
  Logon();
  peer.Expect("SIZE big.bin\r\n")
      .Send("213 300000\r\n")
      .Expect("PASV\r\n")
      .Send(PasvReply())
      .Expect("RETR big.bin\r\n")
      .Send("150 opening\r\n")
      .Do(ServeData(content))
      .Send("226 done\r\n");
  Start();
  ASSERT_EQ(client.CallText(ZK_FTP_METHOD_CONFIG, "MaxLineLength=100"), 0) << client.LastError();
  client.SetText(ZK_FTP_PROP_REMOTE_FILE, "big.bin");
  ASSERT_EQ(client.Call(ZK_FTP_METHOD_DOWNLOAD), 0) << client.LastError();
  std::string received;
  size_t longest = 0;
  for (const Event& e : client.events()) {
    if (e.id != ZK_FTP_EVENT_TRANSFER_PROGRESS) continue;
    received += e.Text(3);
    longest = std::max(longest, e.Text(3).size());
  }
  EXPECT_TRUE(received == content);
  // Equality checks both sides of the limit: no piece is longer than 100 bytes, and at least one
  // is filled to exactly 100.
  EXPECT_EQ(longest, 100u);
  EXPECT_EQ(client.Last(ZK_FTP_EVENT_TRANSFER_PROGRESS)->Int(2), 100);
}

TEST_F(FtpTest, UploadsPassivelyInBlocks) {
  const std::string content = Pattern(200000);
  { std::ofstream(file, std::ios::binary) << content; }
  // Filled in by a script step through a reference, so it is compared only after Finish.
  std::string arrived;
  Logon();
  peer.Expect("PASV\r\n")
      .Send(PasvReply())
      .Expect("STOR up.bin\r\n")
      .Send("150 go ahead\r\n")
      .Do([&](TestSocket&) {
        TestSocket d = data.Accept();
        // Reading up to the close is how the server learns the end of an upload. The 226 follows
        // only after that, so the client must close the data connection before it waits for the
        // final reply.
        arrived = ReadAll(d);
      })
      .Send("226 stored\r\n");
  Start();
  // The 200000 bytes are no multiple of the block length: 48 blocks of 4096 make 196608 and leave
  // 3392, so the short last block is exercised as well.
  Config("OutBufferSize=4096");
  client.SetText(ZK_FTP_PROP_REMOTE_FILE, "up.bin");
  client.SetText(ZK_FTP_PROP_LOCAL_FILE, file);
  ASSERT_EQ(client.Call(ZK_FTP_METHOD_UPLOAD), 0) << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_EQ(arrived, content);
  EXPECT_EQ(client.Last(ZK_FTP_EVENT_TRANSFER_PROGRESS)->Int(2), 100);
  EXPECT_EQ(client.Last(ZK_FTP_EVENT_TRANSFER_ENDED)->Int(0), 0);
}

// The listing holds what a parser can trip over: a "total" line that is no entry, a name with a
// space in it, a group that is the number 100 right before the size 1234, and a year where the
// other line has a time of day.
TEST_F(FtpTest, ActiveModeListingFillsTheEntries) {
  Logon();
  peer.Do([](TestSocket& control) {
        const uint16_t port = AnswerPort(control);
        // When the command is a different one the step returns without the 150 or a data
        // connection, and the checks on the client's result then show it.
        if (ReadLine(control) != "LIST\r\n") return;
        control.SendAll("150 here it comes\r\n");
        TestSocket d = TestSocket::Connect(port);
        d.SendAll(
            "total 8\r\n"
            "drwxr-xr-x 2 anna staff 4096 Jan 1 12:00 my docs\r\n"
            "-rw-r--r-- 1 anna 100 1234 Feb 29 2024 a.txt\r\n");
      })
      .Send("226 listed\r\n");
  Start();
  client.SetInt(ZK_FTP_PROP_PASSIVE, 0);
  ASSERT_EQ(client.Call(ZK_FTP_METHOD_LIST_DIRECTORY_LONG), 0) << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  ASSERT_EQ(client.GetInt(ZK_FTP_PROP_DIR_ENTRY_COUNT), 2);
  // The entry point returns text as an address in an integer. It is copied into a string at once,
  // so the comparison does not depend on how long the component keeps the text.
  auto text = [&](int id, int i) {
    return std::string(reinterpret_cast<const char*>(
        static_cast<intptr_t>(ZK_TEST_ENTRY_POINTS(FTP).get(client.object(), id, i, nullptr))));
  };
  EXPECT_EQ(text(ZK_FTP_PROP_DIR_ENTRY_FILE_NAME, 0), "my docs");
  EXPECT_EQ(text(ZK_FTP_PROP_DIR_ENTRY_FILE_TIME, 1), "Feb 29 2024");
  EXPECT_EQ(FTP_Get(client.object(), ZK_FTP_PROP_DIR_ENTRY_IS_DIR, 0, nullptr), 1);
  // The size comes as the address of a 64-bit number and not as the number itself, hence the cast
  // and the dereference.
  EXPECT_EQ(*reinterpret_cast<const int64_t*>(static_cast<intptr_t>(
                FTP_Get(client.object(), ZK_FTP_PROP_DIR_ENTRY_FILE_SIZE, 1, nullptr))),
            1234);
  // With two entries the valid indexes are 0 and 1, so 2 is the first one outside. The index check
  // reports 280, while reading the property directly gives an empty text.
  EXPECT_EQ(FTP_CheckIndex(client.object(), ZK_FTP_PROP_DIR_ENTRY_FILE_NAME, 2), 280);
  EXPECT_EQ(text(ZK_FTP_PROP_DIR_ENTRY_LINE, 2), "");
  EXPECT_EQ(client.Count(ZK_FTP_EVENT_DIRECTORY_ENTRY), 2);
}

// Two downloads fail in different ways, one by the server's 550 and one by the local file, and a
// NOOP then checks the reply order. In passive mode the client connects before the refusal, so the
// first script accepts that connection too; otherwise the second transfer's Accept would get it.
TEST_F(FtpTest, FailedTransfersNeverReturnZeroAndLeaveNoReplyBehind) {
  Logon();
  peer.Expect("PASV\r\n")
      .Send(PasvReply())
      .Expect("RETR gone\r\n")
      .Send("550 no such file\r\n")
      .Do([this](TestSocket&) { TestSocket unused = data.Accept(); })
      // The local file cannot be opened: the transfer fails; its late reply is read then.
      .Expect("PASV\r\n")
      .Send(PasvReply())
      .Expect("RETR x\r\n")
      .Send("150 opening\r\n")
      .Do([this](TestSocket&) {
        TestSocket d = data.Accept();
        d.SendAll("some bytes");
        char c;
        // Blocks until the client gives up the data connection, so the 426 is sent only after the
        // local failure and arrives as a late reply.
        d.Receive(&c, 1);  // until the client closes it
      })
      .Send("426 connection closed\r\n")
      .Expect("NOOP\r\n")
      .Send("200 fine\r\n");
  Start();
  client.SetInt(ZK_FTP_PROP_OVERWRITE, 1);
  Config("CalculatePercentDone=0");
  client.SetText(ZK_FTP_PROP_REMOTE_FILE, "gone");
  EXPECT_EQ(client.Call(ZK_FTP_METHOD_DOWNLOAD), ZK_FTP_ERR_PROTOCOL);
  EXPECT_EQ(client.LastError(), "550 no such file");
  client.SetText(ZK_FTP_PROP_REMOTE_FILE, "x");
  // The folder does not exist, so the open fails even though Overwrite is set.
  client.SetText(ZK_FTP_PROP_LOCAL_FILE, "no/such/folder/x");
  const int code = client.Call(ZK_FTP_METHOD_DOWNLOAD);
  EXPECT_NE(code, 0);
  EXPECT_EQ(client.LastError(), "Error opening local file.");
  EXPECT_EQ(client.SetText(ZK_FTP_PROP_COMMAND, "NOOP"), 0);
  // Had the 426 been left unread, it would have been taken as the answer to NOOP and would stand
  // here in place of "200 fine".
  EXPECT_EQ(client.GetText(ZK_FTP_PROP_LAST_REPLY), "200 fine");
  EXPECT_EQ(peer.Finish(), "");
}

// The interrupt is called from the trace event of the DELE command itself, when its reply is still
// outstanding. The call returns 301 at once for the application, but the 250 still arrives and has
// to be consumed before NOOP can get its own reply.
TEST_F(FtpTest, InterruptedCommandsReadTheirLateReply) {
  Logon();
  peer.Expect("DELE old\r\n").Send("250 deleted\r\n").Expect("NOOP\r\n").Send("200 ok\r\n");
  Start();
  ASSERT_EQ(client.Call(ZK_FTP_METHOD_LOGON), 0);
  client.OnEvent([this](const Event& e) {
    if (e.id == ZK_FTP_EVENT_PROTOCOL_TRACE && e.Int(0) == 0 && e.Text(1) == "DELE old")
      client.Call(ZK_FTP_METHOD_INTERRUPT);
  });
  EXPECT_EQ(client.CallText(ZK_FTP_METHOD_DELETE_FILE, "old"), 301);
  EXPECT_EQ(client.LastError(), "Interrupted.");
  // The handler is removed before the next command, so the rest of the test runs without an
  // interrupt.
  client.OnEvent(nullptr);
  EXPECT_EQ(client.SetText(ZK_FTP_PROP_COMMAND, "NOOP"), 0);
  EXPECT_EQ(client.GetText(ZK_FTP_PROP_LAST_REPLY), "200 ok");
  EXPECT_EQ(peer.Finish(), "");
}

// An abort produces two replies, 426 for the transfer and 226 for ABOR. If only one were read,
// NOOP would receive the other. The inner abort call succeeds with 0, while the download it cut
// short returns 301.
TEST_F(FtpTest, AbortFromAnEventReadsBothRepliesAndCutsTheDownloadShort) {
  Logon();
  peer.Expect("PASV\r\n")
      .Send(PasvReply())
      .Expect("RETR stream\r\n")
      .Send("150 opening\r\n")
      .Do([this](TestSocket& control) {
        TestSocket d = data.Accept();
        d.SendAll("first part");
        // The urgent bytes may come in band or not: read up to the command itself.
        std::string seen;
        char c;
        while (seen.find("ABOR\r\n") == std::string::npos && control.Receive(&c, 1) == 1) seen += c;
        // The data connection is closed before the two replies go out, so the client meets its end
        // first and the replies after it.
        d.Close();
        control.SendAll("426 transfer aborted\r\n226 ABOR ok\r\n");
      })
      .Expect("NOOP\r\n")
      .Send("200 ok\r\n");
  Start();
  Config("CalculatePercentDone=0");
  // The value -1 means that the abort has not returned yet; the handler uses it to leave later
  // progress events alone.
  int abort_result = -1;
  int idle_after_abort = -1;
  client.OnEvent([&](const Event& e) {
    if (e.id != ZK_FTP_EVENT_TRANSFER_PROGRESS || abort_result != -1) return;
    abort_result = client.Call(ZK_FTP_METHOD_ABORT);
    idle_after_abort = client.GetInt(ZK_FTP_PROP_IDLE);
  });
  client.SetText(ZK_FTP_PROP_REMOTE_FILE, "stream");
  EXPECT_EQ(client.Call(ZK_FTP_METHOD_DOWNLOAD), 301);
  EXPECT_EQ(abort_result, 0);
  EXPECT_EQ(idle_after_abort, 0);  // the download still runs
  EXPECT_EQ(client.SetText(ZK_FTP_PROP_COMMAND, "NOOP"), 0);
  EXPECT_EQ(client.GetText(ZK_FTP_PROP_LAST_REPLY), "200 ok");
  EXPECT_EQ(peer.Finish(), "");
}

// A server that writes the file before it reads its control connection again, as real ones
// do: the abort from a progress event must close the data connection at once, or the server
// stays blocked on the full socket and never reads the ABOR.
TEST_F(FtpTest, AnAbortReachesAServerBlockedOnTheDataConnection) {
  // At 16 MiB the file is meant to exceed what the socket buffers hold, so the server's send
  // really does block while the client sits in its event handler.
  const std::string content = Pattern(16 << 20);
  for (const bool passive : {true, false}) {
    SCOPED_TRACE(passive ? "passive" : "active");
    ScriptedPeer server;
    server.Send("220 ready\r\n").Do([&](TestSocket& control) {
      uint16_t port = 0;
      if (passive) {
        if (ReadLine(control) != "PASV\r\n") return;
        control.SendAll(PasvReply());
      } else {
        port = AnswerPort(control);
      }
      if (ReadLine(control) != "RETR f\r\n") return;
      control.SendAll("150 opening\r\n");
      TestSocket d = passive ? data.Accept() : TestSocket::Connect(port);
      // In blocks, as a server writes a file (and as Wine reports a reset to a blocked send).
      bool whole = true;
      // Stops at the first block that fails, which is how the server notices that the client has
      // closed the data connection. Only then does it go on to read the control connection.
      for (size_t at = 0; whole && at < content.size(); at += 65536)
        whole = d.SendAll(std::string_view(content).substr(at, 65536));
      std::string seen;
      char c;
      while (seen.find("ABOR\r\n") == std::string::npos && control.Receive(&c, 1) == 1) seen += c;
      // The first reply depends on whether every block was accepted by the socket. In both cases
      // there are two replies to read, so the NOOP check holds either way.
      control.SendAll(whole ? "226 done\r\n226 ABOR ok\r\n" : "426 aborted\r\n226 ABOR ok\r\n");
    });
    server.Expect("NOOP\r\n").Send("200 ok\r\n");
    server.Start();
    ComponentHarness ftp(ZK_TEST_ENTRY_POINTS(FTP), FtpTextArg);
    AimAt(ftp, server);
    ftp.SetInt(ZK_FTP_PROP_PASSIVE, passive ? 1 : 0);
    ftp.SetText(ZK_FTP_PROP_REMOTE_FILE, "f");
    int progress = 0;
    ftp.OnEvent([&](const Event& e) {
      // Acts on the second progress event, when data is already flowing. The counter passes 2 only
      // once, so there is a single abort.
      if (e.id == ZK_FTP_EVENT_TRANSFER_PROGRESS && ++progress == 2) ftp.Call(ZK_FTP_METHOD_ABORT);
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(ftp.Call(ZK_FTP_METHOD_DOWNLOAD), 301);
    EXPECT_EQ(ftp.LastError(), "Interrupted.");
    // AimAt sets a time-out of 5 seconds; ending below 3 shows that the abort unblocked the server
    // and that the client did not just wait it out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    ftp.OnEvent(nullptr);
    EXPECT_EQ(ftp.SetText(ZK_FTP_PROP_COMMAND, "NOOP"), 0) << ftp.LastError();
    EXPECT_EQ(ftp.GetText(ZK_FTP_PROP_LAST_REPLY), "200 ok");
    EXPECT_EQ(ftp.Count(ZK_FTP_EVENT_TRANSFER_ENDED), 1);
    EXPECT_EQ(server.Finish(), "");
  }
}

// After the logon the script expects a single command, "user Mixed". If a refused call sent even
// one line, the script would meet that line first and Finish would report the mismatch.
TEST_F(FtpTest, RefusalsSendNothing) {
  Logon();
  peer.Expect("user Mixed\r\n").Send("500 what\r\n");
  Start();
  ASSERT_EQ(client.Call(ZK_FTP_METHOD_LOGON), 0);
  // A line break in an argument would add a command of its own.
  client.SetText(ZK_FTP_PROP_REMOTE_FILE, "a\r\nDELE b");
  EXPECT_EQ(client.Call(ZK_FTP_METHOD_DOWNLOAD), ZK_FTP_ERR_PROTOCOL);
  EXPECT_EQ(client.CallText(ZK_FTP_METHOD_RENAME_FILE, "x\ny"), ZK_FTP_ERR_PROTOCOL);
  // Neither name goes out when one of them cannot: RNFR alone would leave a rename pending.
  client.SetText(ZK_FTP_PROP_REMOTE_FILE, "old");
  EXPECT_EQ(client.CallText(ZK_FTP_METHOD_RENAME_FILE, "new\r\nDELE b"), ZK_FTP_ERR_PROTOCOL);
  EXPECT_EQ(client.LastError(), "The argument must not contain CR or LF.");
  // A raw command is one command line.
  EXPECT_EQ(client.SetText(ZK_FTP_PROP_COMMAND, "NOOP\r\nDELE 4"), ZK_FTP_ERR_PROTOCOL);
  EXPECT_EQ(client.LastError(), "The argument must not contain CR or LF.");
  client.SetText(ZK_FTP_PROP_REMOTE_FILE, "a\r\nDELE b");
  // No local file has been set yet, and that is reported ahead of the line break in the remote
  // name. The next call shows that an empty remote name is reported ahead of the missing local
  // file.
  EXPECT_EQ(client.Call(ZK_FTP_METHOD_UPLOAD), ZK_FTP_ERR_LOCAL_FILE);
  client.SetText(ZK_FTP_PROP_REMOTE_FILE, "");
  EXPECT_EQ(client.Call(ZK_FTP_METHOD_UPLOAD), ZK_FTP_ERR_NO_REMOTE_FILE);
  { std::ofstream(file) << "x"; }
  client.SetText(ZK_FTP_PROP_REMOTE_FILE, "r");
  client.SetText(ZK_FTP_PROP_LOCAL_FILE, file);
  // Overwrite is off and the file exists, so the download is refused before a command is sent.
  EXPECT_EQ(client.Call(ZK_FTP_METHOD_DOWNLOAD), ZK_FTP_ERR_FILE_EXISTS);
  // A raw command goes out as written, with its lower-case verb. A 5xx reply makes the property
  // assignment itself return an error, with the reply as the error text.
  EXPECT_EQ(client.SetText(ZK_FTP_PROP_COMMAND, "user Mixed"), ZK_FTP_ERR_PROTOCOL);
  EXPECT_EQ(client.LastError(), "500 what");
  EXPECT_EQ(peer.Finish(), "");
  const auto sent = Traces(0);
  EXPECT_EQ(sent.back(), "user Mixed");
}

// The password is sent once by the logon and once as a raw command with a lower-case verb, and
// must be missing from the trace in both cases.
TEST_F(FtpTest, PasswordsStayHiddenAndRemotePathWaitsForTheAction) {
  Logon();
  peer.Expect("pass hush\r\n")
      .Send("230 ok\r\n")
      .Expect("DELE old\r\n")
      .Send("250 deleted\r\n")
      .Expect("PWD\r\n")
      .Send("257 \"/home/anna\" is current\r\n");
  Start();
  ASSERT_EQ(client.Call(ZK_FTP_METHOD_LOGON), 0);
  EXPECT_EQ(client.SetText(ZK_FTP_PROP_COMMAND, "pass hush"), 0);
  // Read during the action, RemotePath would send PWD and take the action's reply.
  std::string path_during = "unread";
  client.OnEvent([&](const Event& e) {
    if (e.id == ZK_FTP_EVENT_PROTOCOL_TRACE && e.Int(0) == 0 && e.Text(1) == "DELE old")
      path_during = client.GetText(ZK_FTP_PROP_REMOTE_PATH);
  });
  EXPECT_EQ(client.CallText(ZK_FTP_METHOD_DELETE_FILE, "old"), 0);
  client.OnEvent(nullptr);
  EXPECT_EQ(path_during, "");
  // Outside an action the property sends PWD and takes the path between the quotes of the 257
  // reply.
  EXPECT_EQ(client.GetText(ZK_FTP_PROP_REMOTE_PATH), "/home/anna");
  EXPECT_EQ(peer.Finish(), "");
  for (const std::string& line : Traces(0)) EXPECT_EQ(line.find("hush"), std::string::npos);
  for (const std::string& line : Traces(0)) EXPECT_EQ(line.find("s3cret"), std::string::npos);
}

// The file has one byte and the upload is to start at byte 10. The dialogue gets as far as the 150
// before the client finds nothing to read, so the action must return the local read error and
// still consume the server's 426.
TEST_F(FtpTest, AnUploadStartingPastTheEndOfTheFileFails) {
  { std::ofstream(file, std::ios::binary) << "x"; }
  Logon();
  // Active mode: the data connection comes only after STOR, so the failure has its place.
  peer.Do([](TestSocket& control) {
        const uint16_t port = AnswerPort(control);
        if (ReadLine(control) != "REST 10\r\n") return;
        control.SendAll("350 restarting\r\n");
        if (ReadLine(control) != "STOR up.bin\r\n") return;
        control.SendAll("150 go ahead\r\n");
        TestSocket d = TestSocket::Connect(port);
        // Returns when the client closes the data connection, which puts the 426 after the local
        // failure.
        ReadAll(d);
      })
      .Send("426 connection closed\r\n");
  Start();
  client.SetInt(ZK_FTP_PROP_PASSIVE, 0);
  Config("OutBufferSize=0");  // keeps the block length it had
  client.SetText(ZK_FTP_PROP_REMOTE_FILE, "up.bin");
  client.SetText(ZK_FTP_PROP_LOCAL_FILE, file);
  client.SetText(ZK_FTP_PROP_START_BYTE, "10");
  EXPECT_EQ(client.Call(ZK_FTP_METHOD_UPLOAD), ZK_FTP_ERR_LOCAL_READ);
  EXPECT_EQ(client.LastError(), "Error reading from local file.");
  EXPECT_EQ(peer.Finish(), "");
  // The last line traced from the server shows that the late 426 was read as part of the failed
  // upload.
  EXPECT_EQ(Traces(1).back(), "426 connection closed");
}

// Opens the data connection as early as the protocol allows and checks at each point before the
// 150 that the client holds its data back. The active round sends the whole file; the passive one
// resumes at byte 10, so REST adds one more reply to wait for.
TEST_F(FtpTest, UploadDataWaitsForTheTransferCommandAndItsPreliminaryReply) {
  // Servers that connect the data channel early: at PORT, or in passive mode before REST.
  const std::string content = Pattern(100000);
  { std::ofstream(file, std::ios::binary) << content; }
  for (const bool passive : {false, true}) {
    SCOPED_TRACE(passive ? "passive, resumed" : "active");
    ScriptedPeer server;
    std::string arrived;
    // Collected with |=, so a single early byte at one of the checks is remembered to the end.
    bool early = false;
    server.Send("220 ready\r\n").Do([&](TestSocket& control) {
      TestSocket d;
      if (passive) {
        if (ReadLine(control) != "PASV\r\n") return;
        control.SendAll(PasvReply());
        d = data.Accept();
        if (ReadLine(control) != "REST 10\r\n") return;
        early |= !NothingArrives(d);
        control.SendAll("350 restarting\r\n");
      } else {
        // PORT is parsed here and not by AnswerPort, because that helper sends the 200 at once and
        // this server has to connect before it answers.
        const std::string line = ReadLine(control);
        int n[6] = {};
        std::sscanf(line.c_str(), "PORT %d,%d,%d,%d,%d,%d", &n[0], &n[1], &n[2], &n[3], &n[4],
                    &n[5]);
        d = TestSocket::Connect(static_cast<uint16_t>(n[4] * 256 + n[5]));
        early |= !NothingArrives(d);
        control.SendAll("200 PORT ok\r\n");
      }
      if (ReadLine(control) != "STOR up.bin\r\n") return;
      early |= !NothingArrives(d);
      control.SendAll("150 go ahead\r\n");
      arrived = ReadAll(d);
      control.SendAll("226 stored\r\n");
    });
    server.Start();
    ComponentHarness ftp(ZK_TEST_ENTRY_POINTS(FTP), FtpTextArg);
    ftp.SetText(ZK_FTP_PROP_REMOTE_HOST, "127.0.0.1");
    ftp.SetInt(ZK_FTP_PROP_REMOTE_PORT, server.port());
    ftp.SetInt(ZK_FTP_PROP_PASSIVE, passive ? 1 : 0);
    ftp.SetText(ZK_FTP_PROP_REMOTE_FILE, "up.bin");
    ftp.SetText(ZK_FTP_PROP_LOCAL_FILE, file);
    if (passive) ftp.SetText(ZK_FTP_PROP_START_BYTE, "10");
    EXPECT_EQ(ftp.Call(ZK_FTP_METHOD_UPLOAD), 0) << ftp.LastError();
    EXPECT_EQ(server.Finish(), "");
    EXPECT_FALSE(early);
    // The resumed round must deliver the 99990 bytes from offset 10 on, the active round all
    // 100000.
    EXPECT_TRUE(arrived == content.substr(passive ? 10 : 0));
  }
}

TEST_F(FtpTest, APassiveReplyNamingAnotherHostConnectsToTheServerItself) {
  const std::string content = Pattern(5000);
  const int p = data.port();
  const struct {
    const char* config;
    std::string command, reply;
  } cases[] = {
      {"UseRemoteHostAddressForPassive=false", "PASV",
       "227 Entering Passive Mode (127,0,0,2," + std::to_string(p / 256) + "," +
           std::to_string(p % 256) + ").\r\n"},
      {"UseRemoteHostAddressForPassive=true", "EPSV",
       "229 Entering Extended Passive Mode (|1|127.0.0.2|" + std::to_string(p) + "|)\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    ScriptedPeer server;
    server.Send("220 ready\r\n")
        .Expect(c.command + "\r\n")
        .Send(c.reply)
        .Expect("RETR f\r\n")
        .Send("150 opening\r\n")
        .Do([&](TestSocket&) { data.Accept(3000).SendAll(content); })
        .Send("226 done\r\n");
    server.Start();
    ComponentHarness ftp(ZK_TEST_ENTRY_POINTS(FTP), FtpTextArg);
    AimAt(ftp, server);
    ftp.CallText(ZK_FTP_METHOD_CONFIG, c.config);
    // Without this setting the client asks with PASV, which the script for this case does not
    // expect.
    if (c.command == "EPSV") ftp.CallText(ZK_FTP_METHOD_CONFIG, "UseEPSV=true");
    ftp.SetText(ZK_FTP_PROP_REMOTE_FILE, "f");
    EXPECT_EQ(ftp.Call(ZK_FTP_METHOD_DOWNLOAD), 0) << ftp.LastError();
    EXPECT_EQ(server.Finish(), "");
    std::string received;
    for (const Event& e : ftp.events())
      if (e.id == ZK_FTP_EVENT_TRANSFER_PROGRESS) received += e.Text(3);
    EXPECT_TRUE(received == content);
  }
}

// In active mode only the server may connect to the PORT listener: a third host that comes
// first is turned away without a byte of its data taken, and the server's own connection is
// still the data; when the third host is the only one, the transfer fails.
TEST_F(FtpTest, AnActiveDataConnectionFromAnotherAddressIsRefused) {
  // The intruder connects and is turned away before the real server connects, so the client has to
  // go on listening after a refusal. In the second round nobody else comes, and the 226 must not
  // make an empty transfer count as done.
  const std::string content = Pattern(5000);
  for (const bool server_connects : {true, false}) {
    SCOPED_TRACE(server_connects ? "intruder first" : "intruder only");
    bool turned_away = false;
    ScriptedPeer server;
    server.Send("220 ready\r\n").Do([&](TestSocket& control) {
      const uint16_t port = AnswerPort(control);
      if (ReadLine(control) != "RETR f\r\n") return;
      control.SendAll("150 opening\r\n");
      TestSocket intruder = TestSocket::ConnectFrom("127.0.0.2", port);
      if (!intruder.valid()) return;
      intruder.SendAll("not the file");
      intruder.SetReceiveTimeout(5000);
      char c;
      // The end of the stream and an error both count as refusal: closing a socket that still
      // holds unread bytes, here "not the file", can reach the other side as a reset.
      turned_away = intruder.Receive(&c, 1) <= 0;
      if (server_connects) TestSocket::Connect(port).SendAll(content);
      control.SendAll("226 done\r\n");
    });
    server.Start();
    ComponentHarness ftp(ZK_TEST_ENTRY_POINTS(FTP), FtpTextArg);
    AimAt(ftp, server);
    ftp.SetInt(ZK_FTP_PROP_PASSIVE, 0);
    ftp.SetText(ZK_FTP_PROP_REMOTE_FILE, "f");
    const int code = ftp.Call(ZK_FTP_METHOD_DOWNLOAD);
    EXPECT_EQ(server.Finish(), "");
    EXPECT_TRUE(turned_away);
    std::string received;
    for (const Event& e : ftp.events())
      if (e.id == ZK_FTP_EVENT_TRANSFER_PROGRESS) received += e.Text(3);
    if (server_connects) {
      EXPECT_EQ(code, 0) << ftp.LastError();
      EXPECT_TRUE(received == content) << received.size();
    } else {
      EXPECT_EQ(code, ZK_FTP_ERR_PROTOCOL);
      // None of the intruder's bytes may reach the application, not even when the transfer fails.
      EXPECT_TRUE(received.empty()) << received;
    }
  }
}

// Passive replies a careless or hostile server may give: each either leads to the server
// itself or fails with a protocol error, and the control connection stays usable after it.
TEST_F(FtpTest, MalformedPassiveRepliesFailOrLeadToTheServer) {
  const std::string content = Pattern(3000);
  const int p = data.port();
  // The port split into its high and low parts, so that a row can use the real port in one
  // position and something broken in another.
  const std::string hi = std::to_string(p / 256), lo = std::to_string(p % 256);
  // Each row is one reply, with `connects` telling whether it still leads to the data listener.
  // The port rows sit on the edges of the 16-bit range: 0, then 256 * 256 + 0 and 255 * 256 + 256,
  // which both make 65536, and 70000 for EPSV.
  const struct {
    const char* name;
    std::string command, reply;
    bool connects;
  } cases[] = {
      {"unspecified address", "PASV",
       "227 Entering Passive Mode (0,0,0,0," + hi + "," + lo + ")\r\n", true},
      {"port 0", "PASV", "227 Entering Passive Mode (127,0,0,1,0,0)\r\n", false},
      // 65536 either way: no wrap to port 0 or to another port of the server.
      {"port 256,0", "PASV", "227 Entering Passive Mode (127,0,0,1,256,0)\r\n", false},
      {"port 255,256", "PASV", "227 Entering Passive Mode (127,0,0,1,255,256)\r\n", false},
      {"host name", "PASV", "227 Entering Passive Mode (ftp.example.net:" + hi + ")\r\n", false},
      {"five numbers", "PASV", "227 Entering Passive Mode (127,0,0,1," + hi + ")\r\n", false},
      {"EPSV port 0", "EPSV", "229 Extended Passive Mode (|||0|)\r\n", false},
      {"EPSV port too large", "EPSV", "229 Extended Passive Mode (|||70000|)\r\n", false},
      {"EPSV not a number", "EPSV", "229 Extended Passive Mode (|||port|)\r\n", false},
      {"EPSV no delimiters", "EPSV", "229 Extended Passive Mode (" + std::to_string(p) + ")\r\n",
       false},
      {"EPSV unclosed", "EPSV", "229 Extended Passive Mode (|||" + std::to_string(p) + "|\r\n",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPeer server;
    server.Send("220 ready\r\n").Expect(c.command + "\r\n").Send(c.reply);
    // Only a usable reply is followed by RETR. For the others the script goes straight on to NOOP,
    // so a client that sent RETR after a bad reply would break it.
    if (c.connects) {
      server.Expect("RETR f\r\n")
          .Send("150 opening\r\n")
          .Do([&](TestSocket&) { data.Accept(3000).SendAll(content); })
          .Send("226 done\r\n");
    }
    server.Expect("NOOP\r\n").Send("200 still here\r\n");
    server.Start();
    ComponentHarness ftp(ZK_TEST_ENTRY_POINTS(FTP), FtpTextArg);
    AimAt(ftp, server);
    if (c.command == "EPSV") ftp.CallText(ZK_FTP_METHOD_CONFIG, "UseEPSV=true");
    ftp.SetText(ZK_FTP_PROP_REMOTE_FILE, "f");
    const int code = ftp.Call(ZK_FTP_METHOD_DOWNLOAD);
    if (c.connects) {
      EXPECT_EQ(code, 0) << ftp.LastError();
      std::string received;
      for (const Event& e : ftp.events())
        if (e.id == ZK_FTP_EVENT_TRANSFER_PROGRESS) received += e.Text(3);
      EXPECT_TRUE(received == content);
    } else {
      EXPECT_NE(code, 0);
      EXPECT_FALSE(ftp.LastError().empty());
    }
    EXPECT_EQ(ftp.SetText(ZK_FTP_PROP_COMMAND, "NOOP"), 0) << ftp.LastError();
    EXPECT_EQ(server.Finish(), "");
  }
}

// A server that refuses the resume or the transfer itself: the action fails with its reply,
// the data connection it had opened is closed, the local file is as it was, and the next
// command is answered in step.
TEST_F(FtpTest, ARefusedTransferEndsItsDataConnectionAndLeavesTheLocalFile) {
  // `refused` is the command that gets the error reply and `start` the StartByte, empty for a
  // transfer from the beginning.
  const struct {
    const char* name;
    int method;
    const char* start;
    std::string refused, reply;
  } cases[] = {
      {"download, REST refused", ZK_FTP_METHOD_DOWNLOAD, "1000", "REST 1000",
       "502 REST not implemented"},
      {"download, RETR refused", ZK_FTP_METHOD_DOWNLOAD, "", "RETR f", "550 Permission denied"},
      {"resumed download, RETR refused", ZK_FTP_METHOD_DOWNLOAD, "1000", "RETR f",
       "550 Permission denied"},
      {"upload, REST refused", ZK_FTP_METHOD_UPLOAD, "1000", "REST 1000",
       "502 REST not implemented"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Written afresh for each case. With 2000 bytes a start at 1000 lies inside the file, so the
    // refusal comes from the server and not from the client's own check of the offset.
    WriteWholeFile(file, Pattern(2000));
    bool closed = false;
    ScriptedPeer server;
    server.Send("220 ready\r\n").Expect("PASV\r\n").Send(PasvReply());
    // An accepted REST is scripted only if the case resumes and it is a later command that gets
    // refused. A row with an empty `start` has no REST at all.
    if (c.refused != "REST 1000" && *c.start) server.Expect("REST 1000\r\n").Send("350 ok\r\n");
    server.Expect(c.refused + "\r\n")
        .Do([&](TestSocket& control) {
          TestSocket d = data.Accept();
          control.SendAll(c.reply + "\r\n");
          char byte;
          // Waits for the client's side to end; only an orderly close, a count of 0, passes.
          closed = d.Receive(&byte, 1) == 0;
        })
        .Expect("NOOP\r\n")
        .Send("200 ok\r\n");
    server.Start();
    ComponentHarness ftp(ZK_TEST_ENTRY_POINTS(FTP), FtpTextArg);
    AimAt(ftp, server);
    ftp.SetInt(ZK_FTP_PROP_OVERWRITE, 1);
    ftp.SetText(ZK_FTP_PROP_REMOTE_FILE, "f");
    ftp.SetText(ZK_FTP_PROP_LOCAL_FILE, file);
    ftp.SetText(ZK_FTP_PROP_START_BYTE, c.start);
    EXPECT_EQ(ftp.Call(c.method), ZK_FTP_ERR_PROTOCOL);
    EXPECT_EQ(ftp.LastError(), c.reply);
    EXPECT_EQ(ftp.SetText(ZK_FTP_PROP_COMMAND, "NOOP"), 0) << ftp.LastError();
    EXPECT_EQ(server.Finish(), "");
    EXPECT_TRUE(closed);
    EXPECT_TRUE(ReadWholeFile(file) == Pattern(2000));
  }
}

// The server says 226 in all three cases, so the client has to notice the loss itself: no data
// connection at all, a reset after half the file, or an orderly close with 100000 of the 200000
// bytes that SIZE announced.
TEST_F(FtpTest, ADownloadThatLostDataFails) {
  const std::string content = Pattern(200000);
  const struct {
    const char* name;
    bool passive;
    std::function<void(TestSocket&)> data_side;
    int code;
    std::string text;
  } cases[] = {
      {"never connects", false, [](TestSocket&) {}, ZK_FTP_ERR_PROTOCOL,
       "The server reported the transfer done, but no data connection was made."},
      // Where the system reports the reset as an orderly close (Wine does), the count tells.
      {"resets mid-file", true,
       [&](TestSocket&) {
         TestSocket d = data.Accept();
         d.SendAll(content.substr(0, 100000));
         d.Abort();
       },
       10054, "The data connection "},
      {"closes mid-file", true,
       [&](TestSocket&) { data.Accept().SendAll(content.substr(0, 100000)); }, ZK_FTP_ERR_PROTOCOL,
       "The data connection closed after 100000 of 200000 bytes."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPeer server;
    server.Send("220 ready\r\n").Expect("TYPE I\r\n").Send("200 binary\r\n");
    server.Expect("SIZE f\r\n").Send("213 200000\r\n");
    if (c.passive) {
      server.Expect("PASV\r\n").Send(PasvReply());
    } else {
      // The PORT command is answered but its port is dropped, so this server has no way to
      // connect.
      server.Do([](TestSocket& control) { AnswerPort(control); });
    }
    server.Expect("RETR f\r\n").Send("150 opening\r\n").Do(c.data_side).Send("226 done\r\n");
    server.Start();
    ComponentHarness ftp(ZK_TEST_ENTRY_POINTS(FTP), FtpTextArg);
    ftp.SetText(ZK_FTP_PROP_REMOTE_HOST, "127.0.0.1");
    ftp.SetInt(ZK_FTP_PROP_REMOTE_PORT, server.port());
    ftp.SetInt(ZK_FTP_PROP_PASSIVE, c.passive ? 1 : 0);
    ftp.SetInt(ZK_FTP_PROP_TRANSFER_MODE, 2);
    ftp.SetText(ZK_FTP_PROP_REMOTE_FILE, "f");
    ftp.SetText(ZK_FTP_PROP_LOCAL_FILE, file);
    ftp.SetInt(ZK_FTP_PROP_OVERWRITE, 1);
    const int code = ftp.Call(ZK_FTP_METHOD_DOWNLOAD);
    // A row that expects 10054 also accepts the protocol error, because a system that reports the
    // reset as an orderly close leaves the byte count as the only evidence.
    EXPECT_TRUE(code == c.code || (c.code == 10054 && code == ZK_FTP_ERR_PROTOCOL)) << code;
    // Only the start of the text is compared, which lets the reset row match both wordings.
    EXPECT_EQ(ftp.LastError().substr(0, c.text.size()), c.text);
    EXPECT_EQ(server.Finish(), "");
  }
}

// A listing is data too: a server that announces it and never connects has listed nothing,
// which is not an empty folder.
TEST_F(FtpTest, AListingWhoseDataConnectionNeverCameFails) {
  // Runs once for the short listing and once for the long one; the two differ in the command sent,
  // NLST or LIST. The 150 and 226 arrive in one piece, so the final reply may already be waiting
  // when the client looks for the connection.
  for (const int method : {ZK_FTP_METHOD_LIST_DIRECTORY, ZK_FTP_METHOD_LIST_DIRECTORY_LONG}) {
    const std::string command = method == ZK_FTP_METHOD_LIST_DIRECTORY ? "NLST" : "LIST";
    SCOPED_TRACE(command);
    ScriptedPeer server;
    server.Send("220 ready\r\n")
        .Do([](TestSocket& control) { AnswerPort(control); })
        .Expect(command + "\r\n")
        .Send("150 here it comes\r\n226 listed\r\n")
        .Expect("NOOP\r\n")
        .Send("200 ok\r\n");
    server.Start();
    ComponentHarness ftp(ZK_TEST_ENTRY_POINTS(FTP), FtpTextArg);
    AimAt(ftp, server);
    ftp.SetInt(ZK_FTP_PROP_PASSIVE, 0);
    EXPECT_EQ(ftp.Call(method), ZK_FTP_ERR_PROTOCOL);
    EXPECT_EQ(ftp.LastError(),
              "The server reported the transfer done, but no data connection was made.");
    EXPECT_EQ(ftp.SetText(ZK_FTP_PROP_COMMAND, "NOOP"), 0) << ftp.LastError();
    EXPECT_EQ(server.Finish(), "");
  }
}

// The local file starts with 5000 bytes and the transfer writes 2000 from offset 1000, so the
// result must be 3000 bytes long. The 2000 old bytes behind that point have to be cut off, or the
// file would end in stale data.
TEST_F(FtpTest, AResumedDownloadEndsTheLocalFileWhereTheDataEnds) {
  { std::ofstream(file, std::ios::binary) << std::string(5000, 'x'); }
  const std::string content = Pattern(2000);
  Logon();
  peer.Expect("PASV\r\n")
      .Send(PasvReply())
      .Expect("REST 1000\r\n")
      .Send("350 restarting\r\n")
      .Expect("RETR f\r\n")
      .Send("150 opening\r\n")
      .Do(ServeData(content))
      .Send("226 done\r\n");
  Start();
  Config("CalculatePercentDone=0");
  client.SetInt(ZK_FTP_PROP_OVERWRITE, 1);
  client.SetText(ZK_FTP_PROP_REMOTE_FILE, "f");
  client.SetText(ZK_FTP_PROP_LOCAL_FILE, file);
  client.SetText(ZK_FTP_PROP_START_BYTE, "1000");
  ASSERT_EQ(client.Call(ZK_FTP_METHOD_DOWNLOAD), 0) << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_TRUE(ReadWholeFile(file) == std::string(1000, 'x') + content);
}

// A resume that the local file cannot take fails before the server is asked for anything,
// and leaves the file as it was: no gap of zero bytes, no file created.
TEST_F(FtpTest, AResumedDownloadTheLocalFileCannotTakeFailsBeforeRest) {
  struct Case {
    bool exists;
    const char* start;
    const char* text;
  };
  // The first case has 500 bytes and asks to resume at 1000; the second has no file and asks for
  // 100. The script holds only the greeting and QUIT, so a PASV or REST sent before the local
  // check would show.
  for (const Case c : {Case{true, "1000", "StartByte is past the end of the local file."},
                       Case{false, "100", "Local file does not exist and StartByte > 0"}}) {
    SCOPED_TRACE(c.start);
    std::remove(file.c_str());
    if (c.exists) WriteWholeFile(file, std::string(500, 'x'));
    ScriptedPeer server;
    server.Send("220 ready\r\n").Expect("QUIT\r\n").Send("221 bye\r\n");
    server.Start();
    ComponentHarness ftp(ZK_TEST_ENTRY_POINTS(FTP), FtpTextArg);
    ftp.SetText(ZK_FTP_PROP_REMOTE_HOST, "127.0.0.1");
    ftp.SetInt(ZK_FTP_PROP_REMOTE_PORT, server.port());
    ftp.SetInt(ZK_FTP_PROP_TIMEOUT, 10);
    ftp.SetInt(ZK_FTP_PROP_OVERWRITE, 1);
    ftp.SetText(ZK_FTP_PROP_REMOTE_FILE, "f");
    ftp.SetText(ZK_FTP_PROP_LOCAL_FILE, file);
    ftp.SetText(ZK_FTP_PROP_START_BYTE, c.start);
    EXPECT_EQ(ftp.Call(ZK_FTP_METHOD_DOWNLOAD), ZK_FTP_ERR_LOCAL_FILE);
    EXPECT_EQ(ftp.LastError(), c.text);
    // Exactly one error event is required, and the assertion also guards the access to the last
    // one on the next line.
    ASSERT_EQ(ftp.Count(ZK_FTP_EVENT_ERROR), 1);
    EXPECT_EQ(ftp.Last(ZK_FTP_EVENT_ERROR)->Text(1), c.text);
    EXPECT_EQ(ftp.Call(ZK_FTP_METHOD_LOGOFF), 0);
    EXPECT_EQ(server.Finish(), "");
    if (c.exists) {
      EXPECT_TRUE(ReadWholeFile(file) == std::string(500, 'x'));
    } else {
      EXPECT_FALSE(std::ifstream(file).good());
    }
  }
}

// The two methods need different servers. After an interrupt the client sends nothing, so the
// transfer's own 226 is the one late reply; after an abort the server waits for ABOR and sends
// two.
TEST_F(FtpTest, InterruptOrAbortDuringADownloadEndsItAsInterrupted) {
  const std::string content = Pattern(1000000);
  for (const int method : {ZK_FTP_METHOD_INTERRUPT, ZK_FTP_METHOD_ABORT}) {
    const bool abort = method == ZK_FTP_METHOD_ABORT;
    SCOPED_TRACE(abort ? "abort" : "interrupt");
    // The data goes out on a thread of its own, as a server reads ABOR while it sends.
    TestSocket d;
    // The socket and the thread are declared before the server because its steps use both by
    // reference, in one step to start the send and in a later one to end it.
    std::thread sender;
    ScriptedPeer server;
    server.Send("220 ready\r\n")
        .Expect("PASV\r\n")
        .Send(PasvReply())
        .Expect("RETR f\r\n")
        .Send("150 opening\r\n")
        .Do([&](TestSocket& control) {
          d = data.Accept();
          sender = std::thread([&] { d.SendAll(content); });
          if (!abort) {
            control.SendAll("226 done\r\n");
            return;
          }
          std::string seen;
          char c;
          while (seen.find("ABOR\r\n") == std::string::npos && control.Receive(&c, 1) == 1)
            seen += c;
          control.SendAll("426 transfer aborted\r\n226 ABOR ok\r\n");
        })
        .Expect("NOOP\r\n")
        .Send("200 ok\r\n")
        .Do([&](TestSocket&) {
          // Shutting the sending side first keeps the join from waiting on a send that is still in
          // progress.
          d.ShutdownSend();
          sender.join();
        });
    server.Start();
    ComponentHarness ftp(ZK_TEST_ENTRY_POINTS(FTP), FtpTextArg);
    ftp.SetText(ZK_FTP_PROP_REMOTE_HOST, "127.0.0.1");
    ftp.SetInt(ZK_FTP_PROP_REMOTE_PORT, server.port());
    ftp.CallText(ZK_FTP_METHOD_CONFIG, "CalculatePercentDone=0");
    ftp.SetText(ZK_FTP_PROP_REMOTE_FILE, "f");
    ftp.SetText(ZK_FTP_PROP_LOCAL_FILE, file);
    ftp.SetInt(ZK_FTP_PROP_OVERWRITE, 1);
    int progress = 0;
    ftp.OnEvent([&](const Event& e) {
      if (e.id == ZK_FTP_EVENT_TRANSFER_PROGRESS && ++progress == 2) ftp.Call(method);
    });
    EXPECT_EQ(ftp.Call(ZK_FTP_METHOD_DOWNLOAD), 301);
    EXPECT_EQ(ftp.LastError(), "Interrupted.");
    // An interrupt asked for by the application is reported by the return code alone and raises no
    // error event.
    EXPECT_EQ(ftp.Count(ZK_FTP_EVENT_ERROR), 0);
    ftp.OnEvent(nullptr);
    EXPECT_EQ(ftp.SetText(ZK_FTP_PROP_COMMAND, "NOOP"), 0) << ftp.LastError();
    EXPECT_EQ(server.Finish(), "");
    // If the script stopped before its last step, the thread is still joinable, and destroying a
    // joinable std::thread ends the whole process.
    if (sender.joinable()) sender.join();
  }
}

// The data connection is reset before the 550 arrives. The action must report the server's reason
// and not the reset, for a new file as well as for an append.
TEST_F(FtpTest, ARefusedPassiveUploadGivesTheServersReply) {
  { std::ofstream(file, std::ios::binary) << Pattern(300000); }
  for (const int method : {ZK_FTP_METHOD_UPLOAD, ZK_FTP_METHOD_APPEND}) {
    const std::string command = method == ZK_FTP_METHOD_UPLOAD ? "STOR" : "APPE";
    SCOPED_TRACE(command);
    ScriptedPeer server;
    server.Send("220 ready\r\n")
        .Expect("PASV\r\n")
        .Send(PasvReply())
        .Expect(command + " up.bin\r\n")
        .Do([&](TestSocket&) {
          // Time for a client that sends too early to run into the reset.
          TestSocket d = data.Accept();
          NothingArrives(d);
          d.Abort();
        })
        .Send("550 up.bin: Permission denied\r\n");
    server.Start();
    ComponentHarness ftp(ZK_TEST_ENTRY_POINTS(FTP), FtpTextArg);
    ftp.SetText(ZK_FTP_PROP_REMOTE_HOST, "127.0.0.1");
    ftp.SetInt(ZK_FTP_PROP_REMOTE_PORT, server.port());
    ftp.SetText(ZK_FTP_PROP_REMOTE_FILE, "up.bin");
    ftp.SetText(ZK_FTP_PROP_LOCAL_FILE, file);
    EXPECT_EQ(ftp.Call(method), ZK_FTP_ERR_PROTOCOL);
    EXPECT_EQ(ftp.LastError(), "550 up.bin: Permission denied");
    EXPECT_EQ(server.Finish(), "");
  }
}

// The first line has 1000 characters and the limit is 100. It must give one entry cut to 100
// characters, not ten entries, and the line after it must still be recognised.
TEST_F(FtpTest, AListingLineLongerThanMaxLineLengthIsOneEntry) {
  Logon();
  peer.Expect("PASV\r\n")
      .Send(PasvReply())
      .Expect("NLST\r\n")
      .Send("150 here\r\n")
      .Do(ServeData(std::string(1000, 'a') + "\r\nshort.txt\r\n"))
      .Send("226 listed\r\n");
  Start();
  Config("MaxLineLength=100");
  ASSERT_EQ(client.Call(ZK_FTP_METHOD_LIST_DIRECTORY), 0) << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  ASSERT_EQ(client.GetInt(ZK_FTP_PROP_DIR_ENTRY_COUNT), 2);
  auto name = [&](int i) {
    return std::string(reinterpret_cast<const char*>(static_cast<intptr_t>(
        FTP_Get(client.object(), ZK_FTP_PROP_DIR_ENTRY_FILE_NAME, i, nullptr))));
  };
  EXPECT_EQ(name(0), std::string(100, 'a'));
  EXPECT_EQ(name(1), "short.txt");
}

TEST_F(FtpTest, AnEndlessGreetingLineFailsAndCloses) {
  // Past the bound of one line (16 MiB) without an end of line.
  peer.Send("220 ").Do([](TestSocket& s) {
    const std::string block(1 << 20, 'x');
    // Seventeen blocks of 1 MiB pass the limit of 16. The loop ends earlier once a send fails,
    // which is expected as soon as the client has closed.
    for (int i = 0; i < 17 && s.SendAll(block); ++i) {
    }
  });
  Start();
  EXPECT_EQ(client.Call(ZK_FTP_METHOD_LOGON), ZK_FTP_ERR_PROTOCOL);
  EXPECT_EQ(client.LastError(), "Protocol error: the server sent a line longer than the limit.");
  EXPECT_EQ(client.GetInt(ZK_FTP_PROP_CONNECTED), 0);
  // The result is not compared, since a client that closes in the middle of the greeting can make
  // the peer's sends fail.
  peer.Finish();
}

// The peer is not started, so these are the values of a client that has not connected. Settings
// keep their own spelling: one switch answers "1" and another "False". Assigning the idle state is
// refused with -1.
TEST_F(FtpTest, ConfigAnswersAndDefaults) {
  EXPECT_EQ(Config("CalculatePercentDone"), "1");
  EXPECT_EQ(Config("UseEPSV"), "False");
  EXPECT_EQ(Config("PortRange=5000-5010"), "");
  EXPECT_EQ(Config("PortRange"), "5000-5010");
  EXPECT_EQ(client.GetInt(ZK_FTP_PROP_PASSIVE), 1);
  EXPECT_EQ(client.GetInt(ZK_FTP_PROP_REMOTE_PORT), 21);
  EXPECT_EQ(client.GetInt(ZK_FTP_PROP_IDLE), 1);
  EXPECT_EQ(client.GetText(ZK_FTP_PROP_REMOTE_PATH), "");  // not connected: nothing sent
  EXPECT_EQ(client.SetInt(ZK_FTP_PROP_TRANSFER_MODE, 2), 0);
  EXPECT_EQ(client.GetInt(ZK_FTP_PROP_TRANSFER_MODE), 2);
  EXPECT_EQ(client.SetInt(ZK_FTP_PROP_IDLE, 0), -1);
}

// Transfers that the application interrupts or aborts from inside one of their own events,
// at every event of the transfer in turn: the action ends, never reports a transfer it did not
// finish as done, and leaves the control connection in step.

// A small server that answers whatever comes, in any order, as a real one does: the data
// moves on a thread of its own while the control connection goes on reading, so an ABOR or
// a closed data connection can come at any moment. One file, `f`.
class FtpStub {
 public:
  // The listener is opened before the thread starts, so port() works as soon as the object exists.
  // The thread is started in the body and not in the initializer list because the mutex and the
  // flags it uses are declared after it and must be constructed first.
  explicit FtpStub(std::string content) : content_(std::move(content)) {
    control_listener_ = TestSocket::Listen();
    thread_ = std::thread([this] { Run(); });
  }
  // stop_ is set before the connection is made, so the woken Accept finds it set and Run returns.
  // If a client is still being served, the join waits until that control connection ends, so the
  // client should be gone first.
  ~FtpStub() {
    stop_ = true;
    TestSocket::Connect(port());  // wakes the accept
    thread_.join();
  }
  uint16_t port() const { return control_listener_.port(); }
  // What the last upload delivered, and whether its data connection ended in order.
  std::string uploaded() {
    std::lock_guard lock(mutex_);
    return uploaded_;
  }

 private:
  void Run() {
    while (!stop_) {
      TestSocket control = control_listener_.Accept(60000);
      if (stop_ || !control.valid()) return;
      Serve(control);
      // The data thread holds a reference to `control`, which dies at the end of this iteration,
      // so that thread has to be joined before then.
      EndTransfer();
    }
  }

  // Replies come from the control thread and from the data thread. Sending each under the mutex
  // keeps two of them from mixing on the connection.
  void Reply(TestSocket& control, const std::string& line) {
    std::lock_guard lock(mutex_);
    control.SendAll(line);
  }

  void Serve(TestSocket& control) {
    control.SendAll("220 ready\r\n");
    std::string pending, line;
    while (control.ReadLine(pending, &line)) {
      // The urgent bytes of an abort may come in band before the command.
      if (const size_t abor = line.find("ABOR"); abor != std::string::npos) line = "ABOR";
      // Without a space find gives npos, and substr then takes the whole line, so verbs without an
      // argument work too.
      const std::string verb = line.substr(0, line.find(' '));
      if (verb == "QUIT") {
        Reply(control, "221 bye\r\n");
        return;
      }
      if (verb == "ABOR") {
        Abort(control);
      } else if (verb == "PASV") {
        // A running data thread still uses passive_ and active_port_, so it is joined before
        // either is replaced. PORT does the same.
        EndTransfer();
        passive_ = TestSocket::Listen();
        // Clearing the port is what selects the passive side in StartTransfer; a later PORT sets
        // it again.
        active_port_.reset();
        const int p = passive_.port();
        Reply(control, "227 Entering Passive Mode (127,0,0,1," + std::to_string(p / 256) + "," +
                           std::to_string(p % 256) + ")\r\n");
      } else if (verb == "PORT") {
        EndTransfer();
        int n[6] = {};
        std::sscanf(line.c_str(), "PORT %d,%d,%d,%d,%d,%d", &n[0], &n[1], &n[2], &n[3], &n[4],
                    &n[5]);
        active_port_ = static_cast<uint16_t>(n[4] * 256 + n[5]);
        Reply(control, "200 PORT ok\r\n");
      } else if (verb == "RETR" || verb == "STOR") {
        // The 150 goes out before the data thread exists, so the thread's final reply cannot
        // overtake it.
        Reply(control, "150 opening\r\n");
        StartTransfer(control, verb == "RETR");
      } else if (verb == "SIZE") {
        Reply(control, "213 " + std::to_string(content_.size()) + "\r\n");
      } else if (verb == "TYPE" || verb == "NOOP") {
        Reply(control, "200 ok\r\n");
      } else {
        Reply(control, "500 unknown\r\n");
      }
    }
  }

  void StartTransfer(TestSocket& control, bool download) {
    // The previous thread may have finished but is still joinable, and assigning a new thread to a
    // joinable one would end the process.
    EndTransfer();
    // Held until the new thread has been stored. The flags and the upload buffer are therefore
    // reset before that thread can enter one of its own locked sections.
    std::lock_guard lock(mutex_);
    final_sent_ = aborted_ = false;
    uploaded_.clear();
    transfer_ = std::thread([this, &control, download] {
      TestSocket d = active_port_ ? TestSocket::Connect(*active_port_) : passive_.Accept(3000);
      // Each PASV serves one transfer, so its listener is closed as soon as the connection has
      // been accepted or the wait is over.
      passive_.Close();
      bool whole = false;
      if (d.valid() && download) {
        whole = d.SendAll(content_);
      } else if (d.valid()) {
        std::string in;
        char buffer[65536];
        // Starts at 1 so that leaving the loop through an abort does not look like the end of the
        // stream; only a count of 0 makes the upload whole.
        long n = 1;
        // An abort ends the upload from the server's side too.
        while (!aborted_) {
          // Waits at most 20 ms at a time, so a client that has stopped sending cannot keep the
          // loop from seeing aborted_.
          if (!d.Readable(20)) continue;
          if ((n = d.Receive(buffer, sizeof buffer)) <= 0) break;
          in.append(buffer, n);
        }
        whole = n == 0;
        std::lock_guard lock(mutex_);
        uploaded_ = in;
      }
      // Closed before the final reply is sent, so the client can see the end of the data no matter
      // when it reads the 226.
      d.Close();
      std::lock_guard lock(mutex_);
      // An aborted transfer sends nothing here, because Abort sends its 426 together with the 226
      // for ABOR.
      if (aborted_) return;
      final_sent_ = true;
      // Sends directly and not through Reply: the mutex is already held, and locking it a second
      // time from the same thread would deadlock. Setting final_sent_ under the same lock keeps it
      // in step with what the client was sent.
      control.SendAll(whole ? "226 done\r\n" : "426 connection lost\r\n");
    });
  }

  // As the protocol has it, the server closes the data connection itself at an abort.
  void Abort(TestSocket& control) {
    bool running;
    {
      std::lock_guard lock(mutex_);
      // joinable() remains true for a thread that has finished but has not been joined, so
      // final_sent_ is needed to tell a running transfer from a completed one.
      running = transfer_.joinable() && !final_sent_;
      aborted_ = running;
    }
    // Called after the lock is released: the data thread needs the mutex to finish, and waiting
    // for it while holding the mutex would block both for good.
    EndTransfer();
    // A transfer that had already sent its final reply gets only the 226 for ABOR. A second
    // transfer reply would leave the client one behind.
    Reply(control, running ? "426 transfer aborted\r\n226 ABOR ok\r\n" : "226 ABOR ok\r\n");
  }

  // Waits for the data thread, which ends once the client has closed its side.
  void EndTransfer() {
    if (transfer_.joinable()) transfer_.join();
  }

  const std::string content_;
  TestSocket control_listener_;
  TestSocket passive_;
  // Set by PORT and cleared by PASV, so it records both the mode of the next transfer and the port
  // to connect to.
  std::optional<uint16_t> active_port_;
  std::thread thread_, transfer_;
  std::mutex mutex_;
  // Read and written only under the mutex, because it decides which thread sends the transfer's
  // last reply.
  bool final_sent_ = false;
  // Atomic because the upload loop checks it without taking the mutex; the decisions about replies
  // read it under the lock.
  std::atomic<bool> aborted_{false};
  std::string uploaded_;
  std::atomic<bool> stop_{false};
};

struct Transfer {
  bool passive;
  bool download;
};

// One run: the transfer, with `method` called at event number `at` (none when 0). Gives the
// number of events the run raised.
size_t RunOnce(const Transfer& t, int method, size_t at, const std::string& content,
               const std::string& file) {
  SCOPED_TRACE(std::string(t.passive ? "passive " : "active ") +
               (t.download ? "download" : "upload") +
               (method == ZK_FTP_METHOD_ABORT ? ", abort" : ", interrupt") + " at event " +
               std::to_string(at));
  // Declared before the client and so destroyed after it. By then the client has closed its
  // control connection, and the stub's destructor can join its thread.
  FtpStub server(content);
  // A download starts over a file reading "old", which must be replaced whole; an upload starts
  // from the content itself.
  WriteWholeFile(file, t.download ? std::string("old") : content);
  ComponentHarness ftp(ZK_TEST_ENTRY_POINTS(FTP), FtpTextArg);
  ftp.SetText(ZK_FTP_PROP_REMOTE_HOST, "127.0.0.1");
  ftp.SetInt(ZK_FTP_PROP_REMOTE_PORT, server.port());
  ftp.SetInt(ZK_FTP_PROP_TIMEOUT, 10);
  ftp.SetInt(ZK_FTP_PROP_PASSIVE, t.passive ? 1 : 0);
  ftp.SetInt(ZK_FTP_PROP_TRANSFER_MODE, 2);
  ftp.SetInt(ZK_FTP_PROP_OVERWRITE, 1);
  // With blocks of 16384 the 200000 bytes of the caller take 13 of them, twelve full and one of
  // 3392, which gives an upload several events to be interrupted at.
  ftp.CallText(ZK_FTP_METHOD_CONFIG, "OutBufferSize=16384");
  ftp.SetText(ZK_FTP_PROP_REMOTE_FILE, "f");
  ftp.SetText(ZK_FTP_PROP_LOCAL_FILE, file);
  size_t seen = 0;
  int called = -1;
  ftp.OnEvent([&](const Event&) {
    // The count is raised before the comparison, so the first event is number 1 and an `at` of 0
    // matches none. Events raised while the inner call runs are counted as well.
    if (++seen == at) called = ftp.Call(method);
  });
  const auto started = std::chrono::steady_clock::now();
  const int code = ftp.Call(t.download ? ZK_FTP_METHOD_DOWNLOAD : ZK_FTP_METHOD_UPLOAD);
  ftp.OnEvent(nullptr);
  const size_t raised = seen;
  // A run may raise a few events fewer than the first one did (the data comes in other pieces).
  if (called == -1) {
    EXPECT_EQ(code, 0) << ftp.LastError();
  } else {
    // Both results are valid, because at a late event the transfer may already be complete when
    // the call is made.
    EXPECT_TRUE(code == 0 || code == 301) << code << " " << ftp.LastError();
    // Before the control connection is up the frame reports an interrupt as a time-out;
    // either way it must come at once, not at the end of the time-out.
    if (code == 301) {
      EXPECT_TRUE(ftp.LastError() == "Interrupted." || ftp.LastError() == "Timeout.")
          << ftp.LastError();
    }
    // The client's time-out is 10 seconds, so an end below 5 cannot come from waiting for it.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  }
  // Done means done: the whole file, on either side.
  if (code == 0) {
    if (t.download) {
      EXPECT_TRUE(ReadWholeFile(file) == content);
    } else {
      EXPECT_TRUE(server.uploaded() == content) << server.uploaded().size();
    }
  }
  for (const Event& e : ftp.events())
    if (e.id == ZK_FTP_EVENT_ERROR) ADD_FAILURE() << e.Int(0) << " " << e.Text(1);
  EXPECT_EQ(ftp.GetInt(ZK_FTP_PROP_IDLE), 1);
  // Answered with "200 ok" only if each earlier reply has been consumed; a leftover 226 or 426
  // would appear as the last reply instead.
  EXPECT_EQ(ftp.SetText(ZK_FTP_PROP_COMMAND, "NOOP"), 0) << ftp.LastError();
  EXPECT_EQ(ftp.GetText(ZK_FTP_PROP_LAST_REPLY), "200 ok");
  EXPECT_EQ(ftp.Call(ZK_FTP_METHOD_LOGOFF), 0) << ftp.LastError();
  return raised;
}

TEST(FtpInterruptTest, InterruptOrAbortFromAnyEventOfATransferEndsItInStep) {
  const std::string content = Pattern(200000);
  const std::string file = "ftp_interrupt_test.bin";
  for (const Transfer t : {Transfer{true, true}, Transfer{false, true}, Transfer{true, false},
                           Transfer{false, false}}) {
    // The first run calls nothing, since `at` is 0, and serves to count the events. The loops
    // below then repeat the transfer once for each event number and method.
    const size_t events = RunOnce(t, ZK_FTP_METHOD_INTERRUPT, 0, content, file);
    // The loop stops at the first failure, which keeps one broken step from repeating its message
    // for every later event.
    for (const int method : {ZK_FTP_METHOD_INTERRUPT, ZK_FTP_METHOD_ABORT})
      for (size_t at = 1; at <= events && !HasFailure(); ++at)
        RunOnce(t, method, at, content, file);
  }
  std::remove(file.c_str());
}

// Replies in pieces and in several lines at every step, with middle lines that look like
// final ones: each command takes its own reply whole, and an upload still waits for the last
// line of a multi-line 1xx.
TEST_F(FtpTest, SplitAndMultiLineRepliesAtEveryStep) {
  const std::string content = Pattern(70000);
  WriteWholeFile(file, content);
  std::string arrived;
  const int p = data.port();
  // The middle line starts with a space before its 227 and so does not end the reply. The last
  // line gives the numbers after an equals sign and without parentheses, which the client must
  // read too.
  const std::string pasv = "227-Entering Passive Mode\r\n 227 not yet\r\n227 =127,0,0,1," +
                           std::to_string(p / 256) + "," + std::to_string(p % 256) + "\r\n";
  ScriptedPeer server;
  // The pieces join to "220-hello", "220-220 still" and "220 ready". The cuts fall inside a reply
  // code and between CR and LF, so the client cannot assume that one read holds one line.
  server.Send("2")
      .Send("20-hello\r")
      .Send("\n220-220 still\r\n2")
      .Send("20 ready\r\n")
      .Expect("PASV\r\n")
      .Send(pasv)
      .Expect("STOR up\r\n")
      .Send("150-Opening\r\n150-more\r\n")
      .Do([&](TestSocket& control) {
        TestSocket d = data.Accept();
        // Both 150 lines sent so far have a hyphen, so the reply is not complete and no data may
        // arrive yet. If some does, the prefix makes the final comparison fail.
        if (!NothingArrives(d)) arrived = "early ";
        control.SendAll("150 go\r\n");
        arrived += ReadAll(d);
      })
      .Send("226-Transfer ok\r\n200 middle\r\n226-\r\n226 bye\r\n")
      .Expect("PASV\r\n")
      .Send(pasv)
      .Expect("RETR up\r\n")
      .Send("125-x\r\n")
      .Do([&](TestSocket& control) {
        TestSocket d = data.Accept();
        // Sends 30000 bytes while the 125 reply is still open and the remaining 40000 after it, so
        // the client must keep data that comes ahead of the reply.
        d.SendAll(content.substr(0, 30000));
        control.SendAll("125 go\r\n");
        d.SendAll(content.substr(30000));
      })
      .Send("226-a\r\n226 b\r\n")
      .Expect("NOOP\r\n")
      .Send("200-x\r\n200 ok\r\n");
  server.Start();
  ComponentHarness ftp(ZK_TEST_ENTRY_POINTS(FTP), FtpTextArg);
  AimAt(ftp, server);
  ftp.SetText(ZK_FTP_PROP_REMOTE_FILE, "up");
  ftp.SetText(ZK_FTP_PROP_LOCAL_FILE, file);
  EXPECT_EQ(ftp.Call(ZK_FTP_METHOD_UPLOAD), 0) << ftp.LastError();
  // Set only now because the download writes to the very file that the upload has just read.
  ftp.SetInt(ZK_FTP_PROP_OVERWRITE, 1);
  EXPECT_EQ(ftp.Call(ZK_FTP_METHOD_DOWNLOAD), 0) << ftp.LastError();
  EXPECT_EQ(ftp.SetText(ZK_FTP_PROP_COMMAND, "NOOP"), 0) << ftp.LastError();
  EXPECT_EQ(ftp.GetText(ZK_FTP_PROP_LAST_REPLY), "200 ok");
  EXPECT_EQ(server.Finish(), "");
  EXPECT_TRUE(arrived == content) << arrived.size();
  EXPECT_TRUE(ReadWholeFile(file) == content);
}

// The control connection closes or resets at each step of a download, the data sent whole
// or in part: the download fails at once, never as done, and the object is left closed.
TEST_F(FtpTest, AControlConnectionLostAtAnyStepFailsTheDownload) {
  const std::string content = Pattern(50000);
  // The order matters: the script is built with comparisons such as step > kPassive, so each value
  // includes the dialogue of those before it. kMidData shares the control dialogue of kAfterData
  // and differs only in how much data is sent.
  enum Step { kLogon, kPassive, kRetr, kAfterData, kMidData };
  for (const Step step : {kLogon, kPassive, kRetr, kAfterData, kMidData})
    for (const bool reset : {false, true}) {
      SCOPED_TRACE(std::to_string(step) + (reset ? " reset" : " close"));
      ScriptedPeer server;
      server.Send("220 ready\r\n").Expect("USER u\r\n");
      if (step > kLogon) server.Send("230 in\r\n").Expect("PASV\r\n");
      if (step > kPassive) server.Send(PasvReply()).Expect("RETR f\r\n");
      if (step > kRetr) server.Send("150 opening\r\n");
      if (step == kAfterData) server.Do([&](TestSocket&) { data.Accept().SendAll(content); });
      if (step == kMidData) {
        server.Do([&](TestSocket&) {
          TestSocket d = data.Accept();
          d.SendAll(content.substr(0, 1000));
          // Used as a pause: the data connection stays open with 1000 of 50000 bytes sent, and the
          // control connection goes only after that.
          NothingArrives(d);
        });
      }
      if (reset) {
        server.Abort();
      } else {
        server.Close();
      }
      server.Start();
      ComponentHarness ftp(ZK_TEST_ENTRY_POINTS(FTP), FtpTextArg);
      AimAt(ftp, server);
      ftp.SetText(ZK_FTP_PROP_USER, "u");
      ftp.SetText(ZK_FTP_PROP_REMOTE_FILE, "f");
      ftp.SetText(ZK_FTP_PROP_LOCAL_FILE, file);
      ftp.SetInt(ZK_FTP_PROP_OVERWRITE, 1);
      const auto started = std::chrono::steady_clock::now();
      EXPECT_NE(ftp.Call(ZK_FTP_METHOD_DOWNLOAD), 0);
      EXPECT_FALSE(ftp.LastError().empty());
      // Below the 5 seconds of AimAt, so the client must have reacted to the lost connection and
      // not to its time-out.
      EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
      EXPECT_EQ(ftp.GetInt(ZK_FTP_PROP_CONNECTED), 0);
      EXPECT_EQ(ftp.GetInt(ZK_FTP_PROP_IDLE), 1);
      EXPECT_EQ(server.Finish(), "");
    }
}

// A SIZE answer that is too small or no number does not fail a download that came whole;
// an ASCII file is stored as the bytes came, bare CR and LF included.
TEST_F(FtpTest, AWrongOrUnreadableSizeAnswerLeavesAWholeDownloadDone) {
  // Nine bytes of mixed line endings precede 3000 bytes of pattern, 3009 in all. SIZE claims 10 or
  // no number; receiving more than announced is not an error, while receiving less is one in
  // ADownloadThatLostDataFails.
  const std::string content = std::string("a\rb\nc\r\n\n\r") + Pattern(3000);
  for (const int mode : {1, 2})
    for (const char* size : {"213 10", "213 lots"}) {
      SCOPED_TRACE(std::string(size) + " mode " + std::to_string(mode));
      ScriptedPeer server;
      server.Send("220 ready\r\n")
          .Expect(mode == 1 ? "TYPE A\r\n" : "TYPE I\r\n")
          .Send("200 ok\r\n")
          .Expect("SIZE f\r\n")
          .Send(std::string(size) + "\r\n")
          .Expect("PASV\r\n")
          .Send(PasvReply())
          .Expect("RETR f\r\n")
          .Send("150 opening\r\n")
          .Do([&](TestSocket&) { data.Accept().SendAll(content); })
          .Send("226 done\r\n");
      server.Start();
      ComponentHarness ftp(ZK_TEST_ENTRY_POINTS(FTP), FtpTextArg);
      ftp.SetText(ZK_FTP_PROP_REMOTE_HOST, "127.0.0.1");
      ftp.SetInt(ZK_FTP_PROP_REMOTE_PORT, server.port());
      ftp.SetInt(ZK_FTP_PROP_TIMEOUT, 5);
      ftp.SetInt(ZK_FTP_PROP_TRANSFER_MODE, mode);
      ftp.SetText(ZK_FTP_PROP_REMOTE_FILE, "f");
      ftp.SetText(ZK_FTP_PROP_LOCAL_FILE, file);
      ftp.SetInt(ZK_FTP_PROP_OVERWRITE, 1);
      EXPECT_EQ(ftp.Call(ZK_FTP_METHOD_DOWNLOAD), 0) << ftp.LastError();
      EXPECT_EQ(server.Finish(), "");
      EXPECT_TRUE(ReadWholeFile(file) == content);
    }
}

// Closing the connection from the event that says it (or the firewall's) is complete ends
// the logon with a failure and leaves the object closed.
TEST_F(FtpTest, ACloseFromAConnectionCompleteEventEndsTheLogon) {
  for (const bool firewall : {false, true}) {
    SCOPED_TRACE(firewall ? "firewall" : "direct");
    const std::string status =
        firewall ? "Firewall connection complete." : "Remote host connection complete.";
    ScriptedPeer server;
    // The server sends no greeting and expects only a close, so the outcome depends entirely on
    // what the event handler does.
    server.ExpectClose();
    server.Start();
    ComponentHarness ftp(ZK_TEST_ENTRY_POINTS(FTP), FtpTextArg);
    ftp.SetInt(ZK_FTP_PROP_TIMEOUT, 5);
    ftp.SetText(ZK_FTP_PROP_REMOTE_HOST, "127.0.0.1");
    if (firewall) {
      ftp.SetInt(ZK_FTP_PROP_FIREWALL_TYPE, 1);
      ftp.SetText(ZK_FTP_PROP_FIREWALL_HOST, "127.0.0.1");
      // The peer plays the firewall in this round, so its port is given as the firewall's and the
      // remote port keeps its default.
      ftp.SetInt(ZK_FTP_PROP_FIREWALL_PORT, server.port());
    } else {
      ftp.SetInt(ZK_FTP_PROP_REMOTE_PORT, server.port());
    }
    ftp.OnEvent([&](const Event& e) {
      if (e.id == ZK_FTP_EVENT_CONNECTION_STATUS && e.Text(0) == status)
        ftp.SetInt(ZK_FTP_PROP_CONNECTED, 0);
    });
    EXPECT_NE(ftp.Call(ZK_FTP_METHOD_LOGON), 0);
    ftp.OnEvent(nullptr);
    EXPECT_EQ(ftp.GetInt(ZK_FTP_PROP_CONNECTED), 0);
    EXPECT_EQ(ftp.GetInt(ZK_FTP_PROP_IDLE), 1);
    for (const std::string& t : Traces(2)) EXPECT_NE(t, "Connected.");
    EXPECT_EQ(server.Finish(), "");
    // No byte may have been sent, neither a logon command nor a request to the firewall.
    EXPECT_EQ(server.received(), "");
  }
}

// A server that refuses an upload half-way (disk full) and resets the data connection: the
// reply is the result. An empty remote file whose data connection closes before its 150 is
// read still empties the local file.
TEST_F(FtpTest, AnUploadRefusedHalfWayAndAnEmptyDownload) {
  // At 3000000 bytes the client is meant to be still sending when the server stops after about
  // 100000, so the refusal meets a write in progress.
  const std::string content = Pattern(3000000);
  for (const bool passive : {true, false}) {
    SCOPED_TRACE(passive ? "passive" : "active");
    WriteWholeFile(file, content);
    // Plays the dialogue up to an open data connection in either mode. A command other than the
    // expected one gives an invalid socket. The 150 is sent here only for STOR; for RETR it is
    // left to the caller, who sends it after closing the data connection.
    auto open_data = [&](TestSocket& control, const std::string& command) {
      uint16_t port = 0;
      if (passive) {
        if (ReadLine(control) != "PASV\r\n") return TestSocket();
        control.SendAll(PasvReply());
      } else {
        port = AnswerPort(control);
      }
      if (ReadLine(control) != command + "\r\n") return TestSocket();
      if (command.rfind("STOR", 0) == 0) control.SendAll("150 go\r\n");
      return passive ? data.Accept() : TestSocket::Connect(port);
    };
    ScriptedPeer server;
    server.Send("220 ready\r\n")
        .Do([&](TestSocket& control) {
          TestSocket d = open_data(control, "STOR up");
          char buffer[1000];
          size_t got = 0;
          for (long n; got < 100000 && (n = d.Receive(buffer, sizeof buffer)) > 0;) got += n;
          // The reply is sent before the reset, so it can already be waiting when the client's
          // write fails.
          control.SendAll("452 disk full\r\n");
          d.Abort();
        })
        .Expect("NOOP\r\n")
        .Send("200 ok\r\n")
        .Do([&](TestSocket& control) {
          { TestSocket d = open_data(control, "RETR empty"); }
          control.SendAll("150 opening\r\n226 done\r\n");
        });
    server.Start();
    ComponentHarness ftp(ZK_TEST_ENTRY_POINTS(FTP), FtpTextArg);
    AimAt(ftp, server);
    ftp.SetInt(ZK_FTP_PROP_PASSIVE, passive ? 1 : 0);
    ftp.SetText(ZK_FTP_PROP_REMOTE_FILE, "up");
    ftp.SetText(ZK_FTP_PROP_LOCAL_FILE, file);
    EXPECT_EQ(ftp.Call(ZK_FTP_METHOD_UPLOAD), ZK_FTP_ERR_PROTOCOL);
    EXPECT_EQ(ftp.LastError(), "452 disk full");
    EXPECT_EQ(ftp.SetText(ZK_FTP_PROP_COMMAND, "NOOP"), 0) << ftp.LastError();
    ftp.SetText(ZK_FTP_PROP_REMOTE_FILE, "empty");
    ftp.SetInt(ZK_FTP_PROP_OVERWRITE, 1);
    EXPECT_EQ(ftp.Call(ZK_FTP_METHOD_DOWNLOAD), 0) << ftp.LastError();
    // The local file held the 3000000 bytes of the upload, so an empty result shows that a
    // transfer without data still truncates it.
    EXPECT_EQ(ReadWholeFile(file), "");
    EXPECT_EQ(server.Finish(), "");
  }
}

}  // namespace
}  // namespace zentrik::test

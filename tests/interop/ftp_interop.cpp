// FTP against a real FTP server: every action in passive and active mode, each file compared
// byte for byte with what the server holds or sent.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "support/component_harness.h"
#include "support/test_files.h"
#include "zentrik/ftp.h"

namespace zentrik::test {
namespace {

// Drives one FTP client per test through whole sessions and compares file contents byte for byte,
// reading the server's folder on disk where it can. Tests set properties on the client, start
// actions through Run, Listed or the harness, and then check codes and bytes. Properties stay set
// from one action to the next, so a step that changes the start byte or the transfer mode has to
// put it back for the steps after it. The predicate here tells the harness which event arguments
// are text, and takes ids that differ by a multiple of ZK_WIDE as the same event.
bool FtpText(int id, int index) {
  return (id % ZK_WIDE == ZK_FTP_EVENT_PROTOCOL_TRACE || id % ZK_WIDE == ZK_FTP_EVENT_ERROR ||
          id % ZK_WIDE == ZK_FTP_EVENT_DIRECTORY_ENTRY) &&
         (index == 1 || (id % ZK_WIDE == ZK_FTP_EVENT_DIRECTORY_ENTRY && index == 0));
}

std::string Env(const char* name, const char* fallback) {
  const std::string value = EnvText(name);
  return value.empty() ? fallback : value;
}

// Replaces any earlier content, and closes the file at the end of the statement, so the client
// finds all the bytes on disk.
void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

// Expects bare line feeds: "a\n" becomes "a\r\n", but an existing CR LF would come out as CR CR
// LF.
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.insert(e.path().filename().string());
  return names;
}

// Each test gets a fresh client, but the scratch file names are fixed and relative, so tests of
// this fixture must run one after another within one working directory.
class FtpServer : public ::testing::Test {
 protected:
  FtpServer() : client(ZK_TEST_ENTRY_POINTS(FTP), FtpText) {}
  ~FtpServer() override {
    for (const std::string* f : {&up, &down}) std::remove(f->c_str());
  }

  // Reads the server's file from disk rather than over FTP, so an upload is not judged by the
  // client's own download.
  std::string Served(const std::string& name) { return ReadWholeFile(dir + "/" + name); }
  int Run(int method, const std::string& remote, const std::string& local) {
    client.SetText(ZK_FTP_PROP_REMOTE_FILE, remote);
    client.SetText(ZK_FTP_PROP_LOCAL_FILE, local);
    return client.Call(method);
  }
  // The empty remote name asks for the whole folder, and clearing the events keeps entries of an
  // earlier listing out. A failed call gives an empty set, on which the callers' membership checks
  // fail.
  std::set<std::string> Listed(int method) {
    client.SetText(ZK_FTP_PROP_REMOTE_FILE, "");
    client.events().clear();
    std::set<std::string> names;
    if (client.Call(method) != 0) return names;
    for (const Event& e : client.events())
      if (e.id == ZK_FTP_EVENT_DIRECTORY_ENTRY) names.insert(e.Text(1));
    return names;
  }

  ComponentHarness client;
  const std::string dir = EnvText("ZENTRIK_INTEROP_FTP_DIR");
  const std::string up = "ftp_interop_up.bin";
  const std::string down = "ftp_interop_down.bin";
};

TEST_F(FtpServer, EveryActionInBothModes) {
  const std::string port = EnvText("ZENTRIK_INTEROP_FTP_PORT");
  ASSERT_FALSE(port.empty()) << "run through scripts/interop";
  std::string content(3u * 1024 * 1024 + 11, '\0');
  // The product alone repeats every 256 bytes; the quotient, which grows by one every 997 bytes,
  // makes a shifted or repeated block visible.
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 131 + i / 997);
  const std::string text = "first line\nsecond line\n\nlast line\n";
  const size_t half = content.size() / 2;

  client.SetText(ZK_FTP_PROP_REMOTE_HOST, "127.0.0.1");
  client.SetInt(ZK_FTP_PROP_REMOTE_PORT, std::atoi(port.c_str()));
  client.SetText(ZK_FTP_PROP_USER, Env("ZENTRIK_INTEROP_FTP_USER", "anonymous"));
  client.SetText(ZK_FTP_PROP_PASSWORD, Env("ZENTRIK_INTEROP_FTP_PASSWORD", "guest@example.org"));
  client.SetInt(ZK_FTP_PROP_OVERWRITE, 1);
  ASSERT_EQ(client.Call(ZK_FTP_METHOD_LOGON), 0) << client.LastError();
  // The folder belongs to the session, so it is set after the logon, and again after the second
  // logon below.
  const std::string path = EnvText("ZENTRIK_INTEROP_FTP_PATH");
  if (!path.empty()) {
    ASSERT_EQ(client.SetText(ZK_FTP_PROP_REMOTE_PATH, path), 0) << client.LastError();
  }

  for (int passive : {1, 0}) {
    SCOPED_TRACE(passive ? "passive" : "active");
    // After a STOU pure-ftpd stores every later upload of the session through a temporary
    // file, so that an APPE replaces the file: its group gives each mode a session of its own.
    if (!passive && EnvText("ZENTRIK_INTEROP_FTP_SESSION_PER_MODE") == "1") {
      ASSERT_EQ(client.Call(ZK_FTP_METHOD_LOGOFF), 0) << client.LastError();
      ASSERT_EQ(client.Call(ZK_FTP_METHOD_LOGON), 0) << client.LastError();
      if (!path.empty()) {
        ASSERT_EQ(client.SetText(ZK_FTP_PROP_REMOTE_PATH, path), 0) << client.LastError();
      }
    }
    // The prefix gives each mode its own remote names, such as p.bin and a.bin, so the active pass
    // cannot succeed on files left by the passive one.
    const std::string m = passive ? "p" : "a";
    client.SetInt(ZK_FTP_PROP_PASSIVE, passive);
    client.SetText(ZK_FTP_PROP_START_BYTE, "");
    ASSERT_EQ(client.SetInt(ZK_FTP_PROP_TRANSFER_MODE, 2), 0) << client.LastError();

    // Binary both ways, then append.
    WriteFile(up, content);
    ASSERT_EQ(Run(ZK_FTP_METHOD_UPLOAD, m + ".bin", up), 0) << client.LastError();
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing megabytes of binary data.
    EXPECT_TRUE(Served(m + ".bin") == content);
    ASSERT_EQ(Run(ZK_FTP_METHOD_DOWNLOAD, m + ".bin", down), 0) << client.LastError();
    EXPECT_TRUE(ReadWholeFile(down) == content);
    WriteFile(up, text);
    ASSERT_EQ(Run(ZK_FTP_METHOD_APPEND, m + ".bin", up), 0) << client.LastError();
    // From here the remote file holds 3145739 + 34 = 3145773 bytes, and the resumed downloads
    // below count on the added text.
    EXPECT_TRUE(Served(m + ".bin") == content + text);

    // Resumed both ways: the upload from the middle of the local file, the download into a
    // local file that is longer than what it keeps.
    WriteFile(up, content.substr(0, half));
    // Seeds the remote file with the first 1572869 bytes; the next upload starts at that offset
    // and has 1572870 bytes left to send.
    ASSERT_EQ(Run(ZK_FTP_METHOD_UPLOAD, m + "-resume.bin", up), 0) << client.LastError();
    WriteFile(up, content);
    client.SetText(ZK_FTP_PROP_START_BYTE, std::to_string(half));
    ASSERT_EQ(Run(ZK_FTP_METHOD_UPLOAD, m + "-resume.bin", up), 0) << client.LastError();
    EXPECT_TRUE(Served(m + "-resume.bin") == content);
    // The local file starts out at 1572869 + 3145739 = 4718608 bytes, longer than the 3145773 of
    // the finished download. Writing over it in place without cutting the tail would leave x
    // characters at the end.
    WriteFile(down, content.substr(0, half) + std::string(content.size(), 'x'));
    ASSERT_EQ(Run(ZK_FTP_METHOD_DOWNLOAD, m + ".bin", down), 0) << client.LastError();
    EXPECT_TRUE(ReadWholeFile(down) == content + text);
    // Resumed at the very end: nothing is left to move either way, and both files stay whole.
    client.SetText(ZK_FTP_PROP_START_BYTE, std::to_string(content.size() + text.size()));
    ASSERT_EQ(Run(ZK_FTP_METHOD_DOWNLOAD, m + ".bin", down), 0) << client.LastError();
    EXPECT_TRUE(ReadWholeFile(down) == content + text);
    // The upload's end is a different offset from the download's, because this remote file never
    // had the text appended.
    client.SetText(ZK_FTP_PROP_START_BYTE, std::to_string(content.size()));
    ASSERT_EQ(Run(ZK_FTP_METHOD_UPLOAD, m + "-resume.bin", up), 0) << client.LastError();
    EXPECT_TRUE(Served(m + "-resume.bin") == content);
    client.SetText(ZK_FTP_PROP_START_BYTE, "");

    // ASCII: lines leave with CR LF and are stored as the server's lines, and back.
    ASSERT_EQ(client.SetInt(ZK_FTP_PROP_TRANSFER_MODE, 1), 0) << client.LastError();
    WriteFile(up, WithCrLf(text));
    ASSERT_EQ(Run(ZK_FTP_METHOD_UPLOAD, m + ".txt", up), 0) << client.LastError();
    // The 38 bytes sent with CR LF end up as 34 on the server, one less for each of the four
    // lines.
    EXPECT_EQ(Served(m + ".txt"), text);
    // Some servers refuse SIZE in ASCII mode.
    client.CallText(ZK_FTP_METHOD_CONFIG, "CalculatePercentDone=0");
    ASSERT_EQ(Run(ZK_FTP_METHOD_DOWNLOAD, m + ".txt", down), 0) << client.LastError();
    EXPECT_EQ(ReadWholeFile(down), WithCrLf(text));
    // Turned back on so that the second mode starts with the same setting as the first.
    client.CallText(ZK_FTP_METHOD_CONFIG, "CalculatePercentDone=1");
    ASSERT_EQ(client.SetInt(ZK_FTP_PROP_TRANSFER_MODE, 2), 0) << client.LastError();

    // Store unique: the one new file holds the upload.
    const std::set<std::string> before = FilesIn(dir);
    WriteFile(up, content);
    ASSERT_EQ(Run(ZK_FTP_METHOD_STORE_UNIQUE, "", up), 0) << client.LastError();
    std::set<std::string> added;
    for (const std::string& name : FilesIn(dir))
      if (!before.count(name)) added.insert(name);
    // Has to be fatal: the steps below dereference added.begin(), which an empty set does not
    // allow.
    ASSERT_EQ(added.size(), 1u);
    EXPECT_TRUE(Served(*added.begin()) == content);

    // Listings, rename, delete, folders.
    const std::set<std::string> names = Listed(ZK_FTP_METHOD_LIST_DIRECTORY);
    EXPECT_TRUE(names.count(m + ".bin") && names.count(m + ".txt")) << names.size();
    const std::set<std::string> detailed = Listed(ZK_FTP_METHOD_LIST_DIRECTORY_LONG);
    EXPECT_TRUE(detailed.count(m + ".bin") && detailed.count(*added.begin())) << detailed.size();
    // The old name comes from the property and the new one from the argument.
    client.SetText(ZK_FTP_PROP_REMOTE_FILE, m + ".txt");
    ASSERT_EQ(client.CallText(ZK_FTP_METHOD_RENAME_FILE, m + "-renamed.txt"), 0)
        << client.LastError();
    EXPECT_EQ(Served(m + "-renamed.txt"), text);
    EXPECT_FALSE(std::filesystem::exists(dir + "/" + m + ".txt"));
    for (const std::string& name : {m + "-renamed.txt", *added.begin(), m + "-resume.bin"})
      EXPECT_EQ(client.CallText(ZK_FTP_METHOD_DELETE_FILE, name), 0) << client.LastError();
    EXPECT_FALSE(std::filesystem::exists(dir + "/" + *added.begin()));
    ASSERT_EQ(client.CallText(ZK_FTP_METHOD_MAKE_DIRECTORY, m + "-folder"), 0)
        << client.LastError();
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/" + m + "-folder"));
    ASSERT_EQ(client.CallText(ZK_FTP_METHOD_REMOVE_DIRECTORY, m + "-folder"), 0)
        << client.LastError();
    EXPECT_FALSE(std::filesystem::exists(dir + "/" + m + "-folder"));
  }
  // The refusal must come back as a protocol error and still leave a session that can log off.
  EXPECT_EQ(Run(ZK_FTP_METHOD_DOWNLOAD, "missing.bin", down), ZK_FTP_ERR_PROTOCOL);
  EXPECT_EQ(client.Call(ZK_FTP_METHOD_LOGOFF), 0);
}

// An abort or interrupt in the middle of a transfer, in both modes and both directions: the
// action ends as interrupted, the server's late replies are read, and the session goes on
// with a whole download.
TEST_F(FtpServer, ATransferCutShortLeavesTheSessionInStep) {
  const std::string port = EnvText("ZENTRIK_INTEROP_FTP_PORT");
  ASSERT_FALSE(port.empty()) << "run through scripts/interop";
  // A file of 16 MiB and 5 bytes keeps the transfer busy long enough for the third progress event
  // to cut it midway.
  std::string content(16u * 1024 * 1024 + 5, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 151 + i / 991);
  client.SetText(ZK_FTP_PROP_REMOTE_HOST, "127.0.0.1");
  client.SetInt(ZK_FTP_PROP_REMOTE_PORT, std::atoi(port.c_str()));
  client.SetText(ZK_FTP_PROP_USER, Env("ZENTRIK_INTEROP_FTP_USER", "anonymous"));
  client.SetText(ZK_FTP_PROP_PASSWORD, Env("ZENTRIK_INTEROP_FTP_PASSWORD", "guest@example.org"));
  client.SetInt(ZK_FTP_PROP_OVERWRITE, 1);
  // Bounds the wait in the rounds where the server leaves an abort unanswered.
  client.SetInt(ZK_FTP_PROP_TIMEOUT, 5);
  ASSERT_EQ(client.Call(ZK_FTP_METHOD_LOGON), 0) << client.LastError();
  const std::string path = EnvText("ZENTRIK_INTEROP_FTP_PATH");
  if (!path.empty()) {
    ASSERT_EQ(client.SetText(ZK_FTP_PROP_REMOTE_PATH, path), 0) << client.LastError();
  }
  ASSERT_EQ(client.SetInt(ZK_FTP_PROP_TRANSFER_MODE, 2), 0) << client.LastError();
  WriteFile(up, content);
  // This remote file is the reference for every whole download below; the cut uploads go to
  // another name so that it stays intact.
  ASSERT_EQ(Run(ZK_FTP_METHOD_UPLOAD, "cut.bin", up), 0) << client.LastError();
  const bool unanswered_abort = EnvText("ZENTRIK_INTEROP_FTP_ABOR_UNANSWERED") == "1";
  // All eight combinations share one session, so each round starts from whatever state the
  // previous cut left behind.
  for (const int passive : {1, 0})
    for (const bool download : {true, false})
      for (const int method : {ZK_FTP_METHOD_ABORT, ZK_FTP_METHOD_INTERRUPT}) {
        SCOPED_TRACE(std::string(passive ? "passive " : "active ") +
                     (download ? "download " : "upload ") +
                     (method == ZK_FTP_METHOD_ABORT ? "abort" : "interrupt"));
        client.SetInt(ZK_FTP_PROP_PASSIVE, passive);
        int progress = 0;
        client.OnEvent([&](const Event& e) {
          // Only progress events are counted, and the test for exactly 3 fires the method once.
          // The call is made from inside the handler, while Run is still waiting for its own
          // transfer to end.
          if (e.id == ZK_FTP_EVENT_TRANSFER_PROGRESS && ++progress == 3) client.Call(method);
        });
        const int code = download ? Run(ZK_FTP_METHOD_DOWNLOAD, "cut.bin", down)
                                  : Run(ZK_FTP_METHOD_UPLOAD, "cut-up.bin", up);
        // The handler refers to a local of this round, so it must go before the round ends; the
        // check download below also runs without it.
        client.OnEvent(nullptr);
        // The interrupted and the timed-out ending share this code, and only the error text tells
        // them apart.
        EXPECT_EQ(code, 301) << client.LastError();
        // A server that answers neither the cut transfer nor, at times, the ABOR leaves the
        // abort to end at the time-out.
        const bool timed_out =
            method == ZK_FTP_METHOD_ABORT && unanswered_abort && client.LastError() == "Timeout.";
        if (!timed_out) {
          EXPECT_EQ(client.LastError(), "Interrupted.");
        }
        ASSERT_EQ(client.SetText(ZK_FTP_PROP_COMMAND, "NOOP"), 0) << client.LastError();
        // A late reply to the cut transfer, such as 226 or 426, would turn up here in place of the
        // NOOP's own 200 if it had not been read before.
        EXPECT_EQ(client.GetText(ZK_FTP_PROP_LAST_REPLY).substr(0, 3), "200")
            << client.GetText(ZK_FTP_PROP_LAST_REPLY);
        ASSERT_EQ(Run(ZK_FTP_METHOD_DOWNLOAD, "cut.bin", down), 0) << client.LastError();
        EXPECT_TRUE(ReadWholeFile(down) == content);
      }
  EXPECT_EQ(client.CallText(ZK_FTP_METHOD_DELETE_FILE, "cut.bin"), 0) << client.LastError();
  // The result is left unchecked, because a server may or may not have kept a file from the cut
  // uploads.
  client.CallText(ZK_FTP_METHOD_DELETE_FILE, "cut-up.bin");
  EXPECT_EQ(client.Call(ZK_FTP_METHOD_LOGOFF), 0);
}

}  // namespace
}  // namespace zentrik::test

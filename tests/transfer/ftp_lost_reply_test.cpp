// A reply line that arrives but cannot be kept, for want of memory, fails the running action
// at once with 200: no reply is left due that might never come. Allocations of a size only the
// long reply line asks for fail while armed; the library is linked into this program, so its
// allocations come here.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "support/component_harness.h"
#include "support/failing_allocations.h"
#include "support/scripted_peer.h"
#include "support/test_socket.h"
#include "zentrik/ftp.h"

namespace zentrik::test {
namespace {

// Below the line's length and above anything else the download asks for on its way there
// (the events' record has its room before).
constexpr std::size_t kLineSize = 1800;
constexpr std::size_t kFailFrom = 1500;

TEST(FtpLostReply, APassiveReplyThatCannotBeKeptFailsTheDownloadAtOnce) {
  ScriptedPeer peer;
  peer.Send("220 ready\r\n")
      .Expect("USER anna\r\n")
      .Send("331 password please\r\n")
      .Expect("PASS s3cret\r\n")
      .Send("230 logged on\r\n")
      .Expect("SIZE f.bin\r\n")
      .Send("213 10\r\n")
      .Expect("PASV\r\n")
      .Send("227 Entering Passive Mode (127,0,0,1,4,1) " + std::string(kLineSize, 'x') + "\r\n")
      .ExpectClose();
  peer.Start();
  ComponentHarness client(ZK_TEST_ENTRY_POINTS(FTP), [](int id, int index) {
    return id % ZK_WIDE == ZK_FTP_EVENT_ERROR && index == 1;
  });
  client.events().reserve(100);
  client.SetText(ZK_FTP_PROP_REMOTE_HOST, "127.0.0.1");
  client.SetInt(ZK_FTP_PROP_REMOTE_PORT, peer.port());
  client.SetInt(ZK_FTP_PROP_TIMEOUT, 5);
  client.SetText(ZK_FTP_PROP_USER, "anna");
  client.SetText(ZK_FTP_PROP_PASSWORD, "s3cret");
  client.SetText(ZK_FTP_PROP_REMOTE_FILE, "f.bin");
  client.SetText(ZK_FTP_PROP_LOCAL_FILE, "ftp_lost_reply.bin");
  ASSERT_EQ(client.Call(ZK_FTP_METHOD_LOGON), 0) << client.LastError();

  const auto start = std::chrono::steady_clock::now();
  g_fail_from_size = kFailFrom;
  const int rc = client.Call(ZK_FTP_METHOD_DOWNLOAD);
  g_fail_from_size = 0;
  const auto waited = std::chrono::steady_clock::now() - start;

  EXPECT_EQ(rc, 200) << client.LastError();
  EXPECT_EQ(client.LastError(), "Out of memory.");
  const Event* error = client.Last(ZK_FTP_EVENT_ERROR);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->Text(1), "Out of memory in DataIn.");
  EXPECT_LT(waited, std::chrono::seconds(3));
  // The replies can no longer be matched to the commands: the connection is gone.
  EXPECT_EQ(client.GetInt(ZK_FTP_PROP_CONNECTED), 0);
  EXPECT_EQ(peer.Finish(), "");
  std::remove("ftp_lost_reply.bin");
}

}  // namespace
}  // namespace zentrik::test

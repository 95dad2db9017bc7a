// FTP against a real FTP server: files byte for byte both ways, passive and active, listings.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/component_harness.h"
#include "support/test_files.h"
#include "zentrik/ftp.h"

namespace zentrik::test {
namespace {

bool FtpText(int id, int index) {
  return (id % ZK_WIDE == ZK_FTP_EVENT_PROTOCOL_TRACE || id % ZK_WIDE == ZK_FTP_EVENT_ERROR) &&
         index == 1;
}

TEST(FtpServer, FilesGoBothWaysInBothModesAndListingsName) {
  const std::string port = EnvText("ZENTRIK_INTEROP_FTP_PORT");
  ASSERT_FALSE(port.empty()) << "run through scripts/interop";
  std::string content(3u * 1024 * 1024 + 11, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 131 + i / 997);
  const std::string up = "ftp_interop_up.bin";
  const std::string down = "ftp_interop_down.bin";
  { std::ofstream(up, std::ios::binary) << content; }

  ComponentHarness client(ZK_TEST_ENTRY_POINTS(FTP), FtpText);
  client.SetText(ZK_FTP_PROP_REMOTE_HOST, "127.0.0.1");
  client.SetInt(ZK_FTP_PROP_REMOTE_PORT, std::atoi(port.c_str()));
  client.SetText(ZK_FTP_PROP_USER, "anonymous");
  client.SetText(ZK_FTP_PROP_PASSWORD, "guest@example.org");
  client.SetInt(ZK_FTP_PROP_TRANSFER_MODE, 2);
  client.SetInt(ZK_FTP_PROP_OVERWRITE, 1);
  ASSERT_EQ(client.Call(ZK_FTP_METHOD_LOGON), 0) << client.LastError();
  ASSERT_EQ(client.SetText(ZK_FTP_PROP_REMOTE_PATH, "pub"), 0) << client.LastError();

  for (int passive : {1, 0}) {
    SCOPED_TRACE(passive ? "passive" : "active");
    client.SetInt(ZK_FTP_PROP_PASSIVE, passive);
    client.SetText(ZK_FTP_PROP_REMOTE_FILE, passive ? "p.bin" : "a.bin");
    client.SetText(ZK_FTP_PROP_LOCAL_FILE, up);
    ASSERT_EQ(client.Call(ZK_FTP_METHOD_UPLOAD), 0) << client.LastError();
    EXPECT_TRUE(ReadWholeFile(EnvText("ZENTRIK_INTEROP_FTP_DIR") +
                              (passive ? "/p.bin" : "/a.bin")) == content);
    client.SetText(ZK_FTP_PROP_LOCAL_FILE, down);
    ASSERT_EQ(client.Call(ZK_FTP_METHOD_DOWNLOAD), 0) << client.LastError();
    EXPECT_TRUE(ReadWholeFile(down) == content);
  }
  client.SetText(ZK_FTP_PROP_REMOTE_FILE, "");
  ASSERT_EQ(client.Call(ZK_FTP_METHOD_LIST_DIRECTORY_LONG), 0) << client.LastError();
  EXPECT_EQ(client.GetInt(ZK_FTP_PROP_DIR_ENTRY_COUNT), 2);
  client.SetText(ZK_FTP_PROP_REMOTE_FILE, "missing.bin");
  EXPECT_EQ(client.Call(ZK_FTP_METHOD_DOWNLOAD), ZK_FTP_ERR_PROTOCOL);
  EXPECT_EQ(client.CallText(ZK_FTP_METHOD_DELETE_FILE, "a.bin"), 0) << client.LastError();
  EXPECT_EQ(client.Call(ZK_FTP_METHOD_LOGOFF), 0);
  std::remove(up.c_str());
  std::remove(down.c_str());
}

}  // namespace
}  // namespace zentrik::test

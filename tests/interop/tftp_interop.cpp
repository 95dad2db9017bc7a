// TFTP against a real TFTP server: a file of more than 65535 blocks both ways.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/component_harness.h"
#include "support/test_files.h"
#include "zentrik/tftp.h"

namespace zentrik::test {
namespace {

TEST(TftpServer, AFileOfMoreThan65535BlocksGoesBothWaysByteForByte) {
  const std::string port = EnvText("ZENTRIK_INTEROP_TFTP_PORT");
  ASSERT_FALSE(port.empty()) << "run through scripts/interop";
  std::string content(65600u * 512u + 77u, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 131 + i / 512);
  const std::string up = "tftp_interop_up.bin";
  const std::string down = "tftp_interop_down.bin";
  { std::ofstream(up, std::ios::binary) << content; }

  ComponentHarness client(ZK_TEST_ENTRY_POINTS(TFTP), [](int, int) { return false; });
  client.SetText(ZK_TFTP_PROP_REMOTE_HOST, "127.0.0.1");
  client.SetInt(ZK_TFTP_PROP_REMOTE_PORT, std::atoi(port.c_str()));
  client.SetText(ZK_TFTP_PROP_REMOTE_FILE, "big.bin");
  client.SetText(ZK_TFTP_PROP_LOCAL_FILE, up);
  ASSERT_EQ(client.Call(ZK_TFTP_METHOD_PUT_FILE), 0) << client.LastError();
  EXPECT_TRUE(ReadWholeFile(EnvText("ZENTRIK_INTEROP_TFTP_DIR") + "/big.bin") == content);

  client.SetText(ZK_TFTP_PROP_LOCAL_FILE, down);
  ASSERT_EQ(client.Call(ZK_TFTP_METHOD_GET_FILE), 0) << client.LastError();
  EXPECT_TRUE(ReadWholeFile(down) == content);
  client.SetText(ZK_TFTP_PROP_REMOTE_FILE, "missing.bin");
  EXPECT_EQ(client.Call(ZK_TFTP_METHOD_GET_FILE), ZK_TFTP_ERR_SERVER_ERROR);
  std::remove(up.c_str());
  std::remove(down.c_str());
}

}  // namespace
}  // namespace zentrik::test

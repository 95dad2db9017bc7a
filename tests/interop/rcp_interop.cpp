// RCP against the real copy program behind a rexec front: files arrive byte for byte in
// both directions, and the program's refusals fail the call.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/component_harness.h"
#include "support/remote_shell_events.h"
#include "zentrik/rcp.h"

namespace zentrik::test {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

TEST(RcpInterop, CopiesBothWaysByteForByteAndReportsRefusals) {
  const std::string port = Env("ZENTRIK_INTEROP_RCP_PORT");
  const std::string dir = Env("ZENTRIK_INTEROP_RCP_DIR");
  ASSERT_FALSE(port.empty()) << "run through scripts/interop";
  std::string content(700 * 1024 + 3, '\0');
  for (size_t i = 0; i < content.size(); ++i)
    content[i] = static_cast<char>((i * 7919 + i / 251) % 256);
  const std::string up = "rcp_interop_up.bin";
  const std::string down = "rcp_interop_down.bin";
  WriteFile(up, content);

  ComponentHarness client(ZK_TEST_ENTRY_POINTS(RCP), RcpTextArg);
  client.SetText(ZK_RCP_PROP_REMOTE_HOST, "127.0.0.1");
  client.SetInt(ZK_RCP_PROP_REMOTE_PORT, std::atoi(port.c_str()));
  client.SetText(ZK_RCP_PROP_USER, "nobody");
  // Standard error comes back to a searched reserved port, as the real servers want it.
  client.SetText(ZK_RCP_PROP_LOCAL_FILE, up);
  client.SetText(ZK_RCP_PROP_REMOTE_FILE, "copied.bin");
  ASSERT_EQ(client.Call(ZK_RCP_METHOD_UPLOAD), 0) << client.LastError();
  EXPECT_TRUE(ReadFile(dir + "/copied.bin") == content);

  client.SetInt(ZK_RCP_PROP_LOCAL_PORT, 0);
  client.SetText(ZK_RCP_PROP_LOCAL_FILE, down);
  ASSERT_EQ(client.Call(ZK_RCP_METHOD_DOWNLOAD), 0) << client.LastError();
  EXPECT_TRUE(ReadFile(down) == content);

  client.SetInt(ZK_RCP_PROP_LOCAL_PORT, 0);
  client.SetText(ZK_RCP_PROP_REMOTE_FILE, "no such file");
  EXPECT_EQ(client.Call(ZK_RCP_METHOD_DOWNLOAD), 311);
  EXPECT_NE(client.LastError().find("No such file"), std::string::npos) << client.LastError();
  std::remove(up.c_str());
  std::remove(down.c_str());
}

}  // namespace
}  // namespace zentrik::test

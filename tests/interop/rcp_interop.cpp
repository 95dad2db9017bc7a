// RCP against the real copy program behind the system's rexec and rsh servers: files arrive
// byte for byte in both directions, and the program's and the servers' refusals fail the
// call.
#include <gtest/gtest.h>

#include <cstdio>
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

// Whether a copy had to connect from an unreserved port, which the rsh server refuses by
// dropping the connection: the reason, when a copy over it failed.
bool FellBackToAnyPort(ComponentHarness& client) {
  for (const Event& e : client.events())
    if (e.id == ZK_RCP_EVENT_ERROR && e.Text(1).find("secure port") != std::string::npos)
      return true;
  return false;
}

TEST(RcpInterop, CopiesBothWaysByteForByteOverBothServersAndReportsRefusals) {
  const std::string dir = Env("ZENTRIK_INTEROP_RCP_DIR");
  const std::string user = Env("ZENTRIK_INTEROP_RSH_USER");
  ASSERT_FALSE(dir.empty()) << "run through scripts/interop";
  std::string content(700 * 1024 + 3, '\0');
  for (size_t i = 0; i < content.size(); ++i)
    content[i] = static_cast<char>((i * 7919 + i / 251) % 256);
  const std::string up = "rcp_interop_up.bin";
  const std::string down = "rcp_interop_down.bin";
  WriteFile(up, content);

  struct Case {
    int protocol;
    const char* port;
    const char* remote_file;  // a name the remote shell must take as one word
  };
  for (const Case& c : {Case{0, "ZENTRIK_INTEROP_REXEC_PORT", "rexec copy's $HOME.bin"},
                        Case{1, "ZENTRIK_INTEROP_RSH_PORT", "-rsh copy.bin"}}) {
    SCOPED_TRACE(c.port);
    ComponentHarness client(ZK_TEST_ENTRY_POINTS(RCP), RcpTextArg);
    client.SetText(ZK_RCP_PROP_REMOTE_HOST, Env("ZENTRIK_INTEROP_RSH_HOST"));
    client.SetInt(ZK_RCP_PROP_PROTOCOL, c.protocol);
    client.SetInt(ZK_RCP_PROP_REMOTE_PORT, std::atoi(Env(c.port).c_str()));
    // Under rsh the user goes in both fields when it is set after the protocol; the password
    // is the second field of its own.
    client.SetText(ZK_RCP_PROP_USER, user);
    if (c.protocol == 0) client.SetText(ZK_RCP_PROP_PASSWORD, Env("ZENTRIK_INTEROP_RSH_PASSWORD"));
    // Standard error comes back to a searched reserved port, as the real servers want it.
    client.SetText(ZK_RCP_PROP_LOCAL_FILE, up);
    client.SetText(ZK_RCP_PROP_REMOTE_FILE, c.remote_file);
    ASSERT_EQ(client.Call(ZK_RCP_METHOD_UPLOAD), 0)
        << client.LastError() << (FellBackToAnyPort(client) ? " (unreserved port)" : "");
    EXPECT_TRUE(ReadFile(dir + "/" + c.remote_file) == content);

    client.SetInt(ZK_RCP_PROP_LOCAL_PORT, 0);
    client.SetText(ZK_RCP_PROP_LOCAL_FILE, down);
    ASSERT_EQ(client.Call(ZK_RCP_METHOD_DOWNLOAD), 0)
        << client.LastError() << (FellBackToAnyPort(client) ? " (unreserved port)" : "");
    EXPECT_TRUE(ReadFile(down) == content);
    std::remove(down.c_str());

    client.SetInt(ZK_RCP_PROP_LOCAL_PORT, 0);
    client.SetText(ZK_RCP_PROP_REMOTE_FILE, "no such file");
    EXPECT_EQ(client.Call(ZK_RCP_METHOD_DOWNLOAD), 311);
    EXPECT_NE(client.LastError().find("No such file"), std::string::npos) << client.LastError();
    EXPECT_FALSE(FellBackToAnyPort(client));
  }

  // A refused login: the rexec server closes before any answer.
  ComponentHarness client(ZK_TEST_ENTRY_POINTS(RCP), RcpTextArg);
  client.SetText(ZK_RCP_PROP_REMOTE_HOST, Env("ZENTRIK_INTEROP_RSH_HOST"));
  client.SetInt(ZK_RCP_PROP_REMOTE_PORT, std::atoi(Env("ZENTRIK_INTEROP_REXEC_PORT").c_str()));
  client.SetText(ZK_RCP_PROP_USER, user);
  client.SetText(ZK_RCP_PROP_PASSWORD, "wrong");
  client.SetText(ZK_RCP_PROP_LOCAL_FILE, up);
  client.SetText(ZK_RCP_PROP_REMOTE_FILE, "refused.bin");
  EXPECT_NE(client.Call(ZK_RCP_METHOD_UPLOAD), 0);
  EXPECT_FALSE(std::ifstream(dir + "/refused.bin").good());
  std::remove(up.c_str());
}

}  // namespace
}  // namespace zentrik::test

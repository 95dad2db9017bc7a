// The socket settings that every network component inherits, read on a new object of each:
// the answers an application sees before it changes anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/component_harness.h"
#include "zentrik/filemailer.h"
#include "zentrik/htmlmailer.h"
#include "zentrik/icmpport.h"
#include "zentrik/mcast.h"
#include "zentrik/ping.h"
#include "zentrik/rudadere.h"
#include "zentrik/ruviza.h"
#include "zentrik/smtp.h"
#include "zentrik/traceroute.h"
#include "zentrik/udpport.h"

namespace zentrik::test {
namespace {

struct Component {
  const char* name;
  EntryPoints entry;
  int config_method;
  bool tcp_client;  // a TCP connection with the line-mode client settings
};

const std::vector<Component>& Components() {
  static const std::vector<Component> all = {
      {"RUViza", ZK_TEST_ENTRY_POINTS(RUViza), ZK_RUVIZA_METHOD_CONFIG, true},
      {"SMTP", ZK_TEST_ENTRY_POINTS(SMTP), ZK_SMTP_METHOD_CONFIG, true},
      {"FileMailer", ZK_TEST_ENTRY_POINTS(FileMailer), ZK_FILEMAILER_METHOD_CONFIG, true},
      {"HTMLMailer", ZK_TEST_ENTRY_POINTS(HTMLMailer), ZK_HTMLMAILER_METHOD_CONFIG, true},
      {"RUDadere", ZK_TEST_ENTRY_POINTS(RUDadere), ZK_RUDADERE_METHOD_CONFIG, false},
      {"UDPPort", ZK_TEST_ENTRY_POINTS(UDPPort), ZK_UDPPORT_METHOD_CONFIG, false},
      {"MCast", ZK_TEST_ENTRY_POINTS(MCast), ZK_MCAST_METHOD_CONFIG, false},
      {"ICMPPort", ZK_TEST_ENTRY_POINTS(ICMPPort), ZK_ICMPPORT_METHOD_CONFIG, false},
      {"Ping", ZK_TEST_ENTRY_POINTS(Ping), ZK_PING_METHOD_CONFIG, false},
      {"TraceRoute", ZK_TEST_ENTRY_POINTS(TraceRoute), ZK_TRACEROUTE_METHOD_CONFIG, false},
  };
  return all;
}

struct Setting {
  const char* name;
  const char* answer;
};

std::string Query(ComponentHarness& object, int method, const std::string& name) {
  std::string answer;
  const int code = object.CallText(method, name, &answer);
  return code == 0 ? answer : "error " + std::to_string(code) + ": " + object.LastError();
}

TEST(SocketSettings, EveryNetworkComponentStartsWithTheSocketDefaults) {
  // TraceRoute answers TimeoutInMilliseconds with the unit of its hop time-out instead.
  const std::vector<Setting> root = {
      {"SelectWaitMillis", "20"},
      {"AbsoluteTimeout", "False"},
      {"IgnoreExternalEvents", "False"},
      {"UseIPv6", "False"},
      {"KerberosSPN", ""},
      {"UseSystemSSPI", "True"},
      {"RecordToFile", ""},
      {"QOSTrafficType", "0"},
      {"WinsockVersion", "2.2"},
      {"WinsockStatus", "0"},
      {"CodePage", "0"},
  };
  const std::vector<Setting> tcp = {
      {"TimeoutInMilliseconds", "0"},
      {"FirewallAutoDetect", "False"},
      {"FirewallPort", "0"},
      {"FirewallType", "0"},
      {"FirewallUser", ""},
      {"FirewallPassword", ""},
      {"SocketHandle", "-1"},
      {"InBufferSize", "65536"},
      {"OutBufferSize", "65536"},
      {"TcpNoDelay", "False"},
      {"SplitCRLF", "False"},
      {"TCPKeepAlive", "0"},
      {"KeepAliveTime", "0"},
      {"KeepAliveInterval", "0"},
      {"LingerTime", "0"},
      {"UseExtendedDST", "1"},
      {"MaxLineLength", "2048"},
  };
  for (const Component& c : Components()) {
    ComponentHarness object(c.entry, [](int, int) { return false; });
    for (const Setting& s : root)
      EXPECT_EQ(Query(object, c.config_method, s.name), s.answer) << c.name << " " << s.name;
    if (!c.tcp_client) continue;
    for (const Setting& s : tcp)
      EXPECT_EQ(Query(object, c.config_method, s.name), s.answer) << c.name << " " << s.name;
  }
}

TEST(SocketSettings, TheServerStartsWithItsOwnDefaults) {
  ComponentHarness server(ZK_TEST_ENTRY_POINTS(RUDadere), [](int, int) { return false; });
  const std::vector<Setting> settings = {
      {"BindExclusively", "True"}, {"TcpNoDelay", "False"},    {"ConnectionList", ""},
      {"InBufferSize", "65536"},   {"OutBufferSize", "65536"}, {"TimeoutInMilliseconds", "0"},
  };
  for (const Setting& s : settings)
    EXPECT_EQ(Query(server, ZK_RUDADERE_METHOD_CONFIG, s.name), s.answer) << s.name;
}

TEST(SocketSettings, TheDatagramAndIcmpComponentsStartWithTheirOwnDefaults) {
  struct Case {
    EntryPoints entry;
    int config_method;
    std::vector<Setting> settings;
  };
  const char* const unknown = "error -1: Unknown config setting.";
  const std::vector<Case> cases = {
      {ZK_TEST_ENTRY_POINTS(UDPPort),
       ZK_UDPPORT_METHOD_CONFIG,
       {{"UseConnection", "False"},
        {"ShareLocalPort", "False"},
        {"MaxPacketSize", "8192"},
        {"QOSFlags", "0"},
        {"InBufferSize", "65536"},
        {"OutBufferSize", "65536"},
        {"TimeToLive", "0"},
        {"TTL", "0"},
        {"TimeoutInMilliseconds", "0"}}},
      // MCast has its own time-to-live property and no connected mode.
      {ZK_TEST_ENTRY_POINTS(MCast),
       ZK_MCAST_METHOD_CONFIG,
       {{"ShareLocalPort", "True"},
        {"MaxPacketSize", "2048"},
        {"QOSFlags", "0"},
        {"InBufferSize", "65536"},
        {"OutBufferSize", "65536"},
        {"UseConnection", unknown},
        {"TimeToLive", unknown}}},
      {ZK_TEST_ENTRY_POINTS(ICMPPort),
       ZK_ICMPPORT_METHOD_CONFIG,
       {{"UseICMPDLL", "False"},
        {"IcmpDllTimeout", "0"},
        {"Timeout", "0"},
        {"UseConnection", "False"},
        {"MaxMessageSize", "2048"},
        {"QOSFlags", "0"},
        {"InBufferSize", "2048"},  // the ICMP engine's own socket buffer sizes
        {"OutBufferSize", "2048"},
        {"DontFragment", "False"}}},
  };
  for (const Case& c : cases) {
    ComponentHarness object(c.entry, [](int, int) { return false; });
    for (const Setting& s : c.settings)
      EXPECT_EQ(Query(object, c.config_method, s.name), s.answer) << s.name;
  }
}

TEST(SocketSettings, TheTcpComponentsStartWithTheirPropertyDefaults) {
  struct Prop {
    int id;
    int64_t value;
  };
  ComponentHarness client(ZK_TEST_ENTRY_POINTS(RUViza), [](int, int) { return false; });
  const std::vector<Prop> client_props = {
      {ZK_RUVIZA_PROP_ACCEPT_DATA, 1},   {ZK_RUVIZA_PROP_BYTES_SENT, 0},
      {ZK_RUVIZA_PROP_CONNECTED, 0},     {ZK_RUVIZA_PROP_FIREWALL_AUTO_DETECT, 0},
      {ZK_RUVIZA_PROP_FIREWALL_TYPE, 0}, {ZK_RUVIZA_PROP_FIREWALL_PORT, 0},
      {ZK_RUVIZA_PROP_KEEP_ALIVE, 0},    {ZK_RUVIZA_PROP_LINGER, 1},
      {ZK_RUVIZA_PROP_LOCAL_PORT, 0},    {ZK_RUVIZA_PROP_REMOTE_PORT, 0},
      {ZK_RUVIZA_PROP_LINE_MODE, 0},     {ZK_RUVIZA_PROP_TIMEOUT, 0},
  };
  for (const Prop& p : client_props) EXPECT_EQ(client.GetInt(p.id), p.value) << "RUViza " << p.id;
  EXPECT_EQ(client.GetBytes(ZK_RUVIZA_PROP_EOL), "");
  EXPECT_EQ(client.GetText(ZK_RUVIZA_PROP_REMOTE_HOST), "");
  EXPECT_EQ(client.GetText(ZK_RUVIZA_PROP_FIREWALL_USER), "");

  ComponentHarness server(ZK_TEST_ENTRY_POINTS(RUDadere), [](int, int) { return false; });
  const std::vector<Prop> server_props = {
      {ZK_RUDADERE_PROP_CONNECTION_BACKLOG, 0x7FFFFFFF},
      {ZK_RUDADERE_PROP_CONNECTION_COUNT, 0},
      {ZK_RUDADERE_PROP_DEFAULT_MAX_LINE_LENGTH, 2048},
      {ZK_RUDADERE_PROP_DEFAULT_LINE_MODE, 0},
      {ZK_RUDADERE_PROP_DEFAULT_TIMEOUT, 0},
      {ZK_RUDADERE_PROP_KEEP_ALIVE, 0},
      {ZK_RUDADERE_PROP_LINGER, 1},
      {ZK_RUDADERE_PROP_LISTENING, 0},
      {ZK_RUDADERE_PROP_LOCAL_PORT, 0},
  };
  for (const Prop& p : server_props) EXPECT_EQ(server.GetInt(p.id), p.value) << "RUDadere " << p.id;
  EXPECT_EQ(server.GetBytes(ZK_RUDADERE_PROP_DEFAULT_EOL), "");
}

TEST(SocketSettings, TheMailersStartWithTheirOwnDefaults) {
  const std::vector<Setting> smtp = {
      {"KeepQueue", "False"}, {"AllowEmptyTo", "False"},    {"MaxHeaderLength", "72"},
      {"Hello", ""},          {"ReturnPath", ""},           {"OtherHeaders", ""},
      {"Charset", ""},        {"StopOnBCCErrors", "False"},
  };
  // The attachment settings answer their booleans in capitals.
  const std::vector<Setting> attachments = {
      {"TempFilePath", ""}, {"OverrideFilename", "FALSE"}, {"MessageTextEncoding", "1"}};
  for (const Component& c : Components()) {
    const std::string name = c.name;
    if (name != "SMTP" && name != "FileMailer" && name != "HTMLMailer") continue;
    ComponentHarness object(c.entry, [](int, int) { return false; });
    for (const Setting& s : smtp)
      EXPECT_EQ(Query(object, c.config_method, s.name), s.answer) << c.name << " " << s.name;
    if (name == "SMTP") continue;
    for (const Setting& s : attachments)
      EXPECT_EQ(Query(object, c.config_method, s.name), s.answer) << c.name << " " << s.name;
  }
}

}  // namespace
}  // namespace zentrik::test

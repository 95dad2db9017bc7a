// The proxy taken from the user's Internet Settings, with a registry of the test's own.
#include "http/system_proxy.h"

#include <gtest/gtest.h>

#include "http/http_engine.h"
#include "platform/registry.h"

namespace zentrik {
namespace {

struct FakeSettings {
  static inline uint32_t enable = 1;
  static inline std::string servers;
  static bool Dword(const char*, const char*, uint32_t* out) {
    *out = enable;
    return true;
  }
  static bool Text(const char*, const char*, size_t, std::string* out) {
    *out = servers;
    return true;
  }
};

class SystemProxyTest : public ::testing::Test {
 protected:
  SystemProxyTest() : saved_(platform::Registry()) {
    platform::Registry() = {&FakeSettings::Dword, &FakeSettings::Text};
    engine_.SetDefaults();
  }
  ~SystemProxyTest() override { platform::Registry() = saved_; }

  platform::RegistryCalls saved_;
  HttpEngine engine_;
};

TEST(PickSystemProxy, ChoosesTheEntryOfTheScheme) {
  struct Case {
    const char* servers;
    const char* scheme;
    bool found;
    const char* host;
    int port;
  };
  const Case cases[] = {
      {"proxy:3128", "http", true, "proxy", 3128},
      {"proxy:3128", "https", true, "proxy", 3128},
      {"http=a:81;https=b:82", "http", true, "a", 81},
      {"http=a:81;https=b:82", "HTTPS", true, "b", 82},
      {"ftp=c:21", "http", false, "", 80},
      {"HTTP=a:81", "http", false, "", 80},
      {"a:0", "http", true, "a", 80},
      {";;=d:5;http=e:6", "http", true, "=d", 5},
      {"nohost", "http", true, "nohost", 80},
  };
  for (const Case& c : cases) {
    std::string host;
    int port = 80;
    EXPECT_EQ(PickSystemProxy(c.servers, c.scheme, &host, &port), c.found) << c.servers;
    EXPECT_EQ(host, c.host) << c.servers;
    EXPECT_EQ(port, c.port) << c.servers;
  }
}

TEST_F(SystemProxyTest, ASecureSchemeIsTunnelledAndTurningOffClears) {
  FakeSettings::enable = 1;
  FakeSettings::servers = "http=a:81;https=b:82";
  engine_.SetURL("https://site.example/", false);
  engine_.SetUseSystemProxy(true);
  EXPECT_EQ(engine_.proxy_server, "b");
  EXPECT_EQ(engine_.proxy_port, 82);
  EXPECT_EQ(engine_.proxy_tunnel_mode, 3);
  EXPECT_EQ(engine_.firewall().type(), 1);
  EXPECT_EQ(engine_.firewall().port(), 80);
  // The tunnel is no way around the refusal of a secure URL.
  EXPECT_EQ(engine_.RunAction(kActionGet), kHttpBadScheme);

  engine_.SetUseSystemProxy(false);
  EXPECT_EQ(engine_.proxy_server, "");
  EXPECT_EQ(engine_.proxy_port, 443);
  FakeSettings::enable = 0;
  engine_.SetUseSystemProxy(true);
  EXPECT_EQ(engine_.proxy_server, "");
  EXPECT_TRUE(engine_.GetUseSystemProxy());
}

}  // namespace
}  // namespace zentrik

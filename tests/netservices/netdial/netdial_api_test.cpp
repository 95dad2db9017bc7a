// NetDial through the library's entry points with whatever remote-access service the system
// has: the texts and their limits, settings and read-only ids. Dialling itself is tested
// against a played service (netdial_test.cpp).
#include <gtest/gtest.h>

#include <string>

#include "support/component_harness.h"
#include "zentrik/netdial.h"

namespace {

TEST(NetDialApi, TextsSettingsAndReadOnlyIds) {
  zentrik::test::ComponentHarness d(ZK_TEST_ENTRY_POINTS(NetDial), [](int, int) { return true; });
  EXPECT_EQ(d.GetInt(ZK_NETDIAL_PROP_IDLE), 1);
  EXPECT_EQ(d.GetInt(ZK_NETDIAL_PROP_TIMEOUT), 60);
  EXPECT_EQ(d.GetInt(ZK_NETDIAL_PROP_CONNECTION_HANDLE), 0);
  ASSERT_EQ(d.SetText(ZK_NETDIAL_PROP_PHONE_NUMBER, std::string(200, '5')), 0);
  EXPECT_EQ(d.GetText(ZK_NETDIAL_PROP_PHONE_NUMBER), std::string(128, '5'));
  ASSERT_EQ(d.SetText(ZK_NETDIAL_PROP_WINS_SERVER, "10.9.8.7"), 0);
  EXPECT_EQ(d.GetText(ZK_NETDIAL_PROP_WINS_SERVER), "10.9.8.7");
  ASSERT_EQ(d.SetText(ZK_NETDIAL_PROP_WINS_SERVER, ""), 0);
  EXPECT_EQ(d.GetText(ZK_NETDIAL_PROP_WINS_SERVER), "");
  EXPECT_EQ(d.Config("SetModemSpeaker=True"), "");
  EXPECT_EQ(d.Config("SetModemSpeaker"), "True");
  EXPECT_EQ(d.SetInt(ZK_NETDIAL_PROP_IDLE, 0), ZK_ERR_UNKNOWN_ID);
  EXPECT_EQ(d.SetInt(ZK_NETDIAL_PROP_RAS_AVAILABLE, 1), ZK_ERR_UNKNOWN_ID);
  EXPECT_EQ(d.SetInt(99, 0), ZK_ERR_UNKNOWN_ID);
  // Without a connection, hanging up does nothing, wherever the service is.
  if (d.GetInt(ZK_NETDIAL_PROP_RAS_AVAILABLE)) {
    EXPECT_EQ(d.Call(ZK_NETDIAL_METHOD_HANG_UP), 0);
  } else {
    EXPECT_EQ(d.Call(ZK_NETDIAL_METHOD_HANG_UP), ZK_NETDIAL_ERR_NO_LIBRARY);
    EXPECT_EQ(d.LastError(), "Can't load the RAS library.");
  }
  EXPECT_TRUE(d.events().empty());
}

}  // namespace

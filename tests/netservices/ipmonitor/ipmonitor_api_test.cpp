// IPMonitor through its entry points: settings, the packet data outside an event, and the
// local-address report that leaves the monitor inactive. Capturing itself needs receive-all
// mode, which neither the stand-in nor Wine provides; the parse is tested on fixtures.
#include <gtest/gtest.h>

#include "support/component_harness.h"
#include "zentrik/ipmonitor.h"

namespace {

class Monitor : public zentrik::test::ComponentHarness {
 public:
  Monitor()
      : ComponentHarness(ZK_TEST_ENTRY_POINTS(IPMonitor), [](int id, int index) {
          if (id == ZK_IPMONITOR_EVENT_LOCAL_ADDRESS) return true;
          if (id == ZK_IPMONITOR_EVENT_ERROR) return index == 1;
          return id == ZK_IPMONITOR_EVENT_IP_PACKET && (index == 0 || index == 2 || index == 12);
        }) {}
};

TEST(IpMonitorApi, DefaultsAndSettings) {
  Monitor m;
  EXPECT_EQ(m.GetInt(ZK_IPMONITOR_PROP_ACCEPT_DATA), 1);
  EXPECT_EQ(m.GetInt(ZK_IPMONITOR_PROP_ACTIVE), 0);
  EXPECT_EQ(m.GetBytes(ZK_IPMONITOR_PROP_PACKET_DATA), "");
  EXPECT_EQ(m.Config("ReceiveAllMode"), "1");
  EXPECT_EQ(m.Config("ReceiveAllMode=3"), "");
  EXPECT_EQ(m.Config("ReceiveAllMode"), "3");
  EXPECT_EQ(m.Config("MaxMessageSize"), "8000");
  EXPECT_EQ(m.SetInt(ZK_IPMONITOR_PROP_ACCEPT_DATA, 0), 0);
  EXPECT_EQ(m.GetInt(ZK_IPMONITOR_PROP_ACCEPT_DATA), 0);
  EXPECT_EQ(m.SetText(ZK_IPMONITOR_PROP_LOCAL_HOST, "127.0.0.1"), 0);
  EXPECT_EQ(m.GetText(ZK_IPMONITOR_PROP_LOCAL_HOST), "127.0.0.1");
  EXPECT_EQ(m.SetInt(ZK_IPMONITOR_PROP_PACKET_DATA, 0), ZK_ERR_UNKNOWN_ID);
  EXPECT_EQ(m.SetInt(99, 0), ZK_ERR_UNKNOWN_ID);
}

TEST(IpMonitorApi, ReportLocalAddressLeavesTheMonitorInactive) {
  Monitor m;
  ASSERT_EQ(m.SetText(ZK_IPMONITOR_PROP_LOCAL_HOST, "127.0.0.1"), 0);
  EXPECT_EQ(m.Call(ZK_IPMONITOR_METHOD_REPORT_LOCAL_ADDRESS), 0);
  ASSERT_EQ(m.Count(ZK_IPMONITOR_EVENT_LOCAL_ADDRESS), 1);
  EXPECT_EQ(m.Last(ZK_IPMONITOR_EVENT_LOCAL_ADDRESS)->Text(0), "127.0.0.1");
  EXPECT_EQ(m.GetInt(ZK_IPMONITOR_PROP_ACTIVE), 0);
  // Switching off an inactive monitor is no failure.
  EXPECT_EQ(m.SetInt(ZK_IPMONITOR_PROP_ACTIVE, 0), 0);
}

}  // namespace

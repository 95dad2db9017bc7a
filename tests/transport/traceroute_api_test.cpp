// TraceRoute through the public interface: a trace to the loopback address ends after one
// hop. The trace needs a raw socket and is skipped without the right to open one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "datagram_harness.h"
#include "zentrik/icmpport.h"
#include "zentrik/traceroute.h"

namespace {

class Trace : public datagram_test::Object {
 public:
  Trace()
      : Object(ZK_TEST_ENTRY_POINTS(TraceRoute),
               {{ZK_TRACEROUTE_EVENT_ERROR, "it"},
                {ZK_TRACEROUTE_EVENT_HOP, "iti"},
                {ZK_TRACEROUTE_EVENT_HOP_RESOLVED, "iit"}},
               ZK_TRACEROUTE_METHOD_DO_EVENTS) {}
  int TraceTo(const std::string& host) { return Do(ZK_TRACEROUTE_METHOD_TRACE_TO, {host}); }
};

bool RawSocketsAllowed() {
  zk_object* probe = ICMPPort_Create(nullptr, nullptr);
  const bool ok = ICMPPort_Set(probe, ZK_ICMPPORT_PROP_ACTIVE, 0, 1, 0) == 0;
  ICMPPort_Destroy(probe);
  return ok;
}

TEST(TraceRoute, SettingsAndIndexChecks) {
  Trace t;
  EXPECT_EQ(t.Get(ZK_TRACEROUTE_PROP_MAX_HOPS), 64);
  EXPECT_EQ(t.Get(ZK_TRACEROUTE_PROP_HOP_TIMEOUT), 10);
  EXPECT_EQ(t.Get(ZK_TRACEROUTE_PROP_TIMEOUT), 60);
  EXPECT_EQ(t.Get(ZK_TRACEROUTE_PROP_IDLE), 1);
  t.Set(ZK_TRACEROUTE_PROP_MAX_HOPS, 256);
  EXPECT_EQ(t.Get(ZK_TRACEROUTE_PROP_MAX_HOPS), 0);
  EXPECT_EQ(t.Config("TimeoutInMilliseconds=True"), "");
  EXPECT_EQ(t.Config("HopTimeoutInMilliseconds"), "True");
  EXPECT_EQ(t.Get(ZK_TRACEROUTE_PROP_TIMEOUT), 60);  // the unit of HopTimeout changed
  EXPECT_EQ(t.SetText(ZK_TRACEROUTE_PROP_REMOTE_HOST, ""), 0);
  EXPECT_EQ(t.Get(ZK_TRACEROUTE_PROP_HOP_COUNT), 0);
  EXPECT_EQ(t.Text(ZK_TRACEROUTE_PROP_HOP_HOST_ADDRESS, 0), "");
  EXPECT_EQ(t.ErrorCode(), ZK_ERR_INDEX_RANGE);
  EXPECT_EQ(t.Error(), "Invalid hop index (out of range).");
  EXPECT_EQ(t.Get(ZK_TRACEROUTE_PROP_HOP_TIME, 0), 0);
  EXPECT_EQ(t.ErrorCode(), 0);
  EXPECT_EQ(TraceRoute_CheckIndex(t.object(), ZK_TRACEROUTE_PROP_HOP_TIME, 0), ZK_ERR_BAD_INDEX);
  EXPECT_EQ(TraceRoute_CheckIndex(t.object(), ZK_TRACEROUTE_PROP_MAX_HOPS, 0), 0);
}

TEST(TraceRoute, LoopbackIsOneHopAndItsNameIsLookedUp) {
  if (!RawSocketsAllowed()) GTEST_SKIP() << "no right to open a raw socket here";
  Trace t;
  t.Set(ZK_TRACEROUTE_PROP_RESOLVE_NAMES, 1);
  ASSERT_EQ(t.TraceTo("127.0.0.1"), 0) << t.Error();
  EXPECT_EQ(t.Get(ZK_TRACEROUTE_PROP_HOP_COUNT), 1);
  EXPECT_EQ(t.Text(ZK_TRACEROUTE_PROP_HOP_HOST_ADDRESS, 0), "127.0.0.1");
  EXPECT_GE(t.Get(ZK_TRACEROUTE_PROP_HOP_TIME, 0), 0);
  EXPECT_EQ(t.Get(ZK_TRACEROUTE_PROP_IDLE), 1);
  const auto hops = t.Of(ZK_TRACEROUTE_EVENT_HOP);
  ASSERT_EQ(hops.size(), 1u);
  EXPECT_EQ(hops[0].numbers[0], 0);
  EXPECT_EQ(hops[0].texts[1], "127.0.0.1");
  // The trace returned only after the look-up completed.
  const auto resolved = t.Of(ZK_TRACEROUTE_EVENT_HOP_RESOLVED);
  ASSERT_EQ(resolved.size(), 1u);
  EXPECT_EQ(resolved[0].numbers[0], 0);
  EXPECT_EQ(t.Text(ZK_TRACEROUTE_PROP_HOP_HOST_NAME, 0), resolved[0].texts[2]);
  EXPECT_FALSE(resolved[0].texts[2].empty());
  EXPECT_EQ(TraceRoute_CheckIndex(t.object(), ZK_TRACEROUTE_PROP_HOP_TIME, 1), ZK_ERR_BAD_INDEX);

  // An Interrupt given while idle ends the next trace.
  t.Do(ZK_TRACEROUTE_METHOD_INTERRUPT);
  EXPECT_EQ(t.TraceTo("127.0.0.1"), ZK_ERR_INTERRUPTED);
  EXPECT_EQ(t.Error(), "Interrupted.");
  EXPECT_EQ(t.Get(ZK_TRACEROUTE_PROP_IDLE), 1);
}

}  // namespace

// TraceRoute across a router, run by tests/interop/traceroute_routed.sh inside namespaces of
// its own, which names the router and the target.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "transport/datagram_harness.h"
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

TEST(TraceRoute, AcrossARouter) {
  const char* router = std::getenv("ZENTRIK_TRACE_ROUTER");
  const char* target = std::getenv("ZENTRIK_TRACE_TARGET");
  ASSERT_TRUE(router && target) << "run through tests/interop/traceroute_routed.sh";
  Trace t;
  t.Config("HopTimeoutInMilliseconds=True");
  t.Set(ZK_TRACEROUTE_PROP_HOP_TIMEOUT, 2000);
  ASSERT_EQ(t.TraceTo(target), 0) << t.Error();
  ASSERT_EQ(t.Get(ZK_TRACEROUTE_PROP_HOP_COUNT), 2);
  EXPECT_EQ(t.Text(ZK_TRACEROUTE_PROP_HOP_HOST_ADDRESS, 0), router);
  EXPECT_EQ(t.Text(ZK_TRACEROUTE_PROP_HOP_HOST_ADDRESS, 1), target);
  const auto hops = t.Of(ZK_TRACEROUTE_EVENT_HOP);
  ASSERT_EQ(hops.size(), 2u);
  EXPECT_EQ(hops[0].texts[1], router);
  EXPECT_GE(hops[0].numbers[2], 0);
  EXPECT_EQ(t.Count(ZK_TRACEROUTE_EVENT_ERROR), 0);
}

}  // namespace

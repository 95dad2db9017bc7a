// IPInfo's look-ups through its entry points against the system's resolver: only localhost,
// 127.0.0.1 and service names, which every machine answers without a network.
#include <gtest/gtest.h>

#include <string>

#include "support/component_harness.h"
#include "zentrik/ipinfo.h"

namespace {

class Info : public zentrik::test::ComponentHarness {
 public:
  Info()
      : ComponentHarness(ZK_TEST_ENTRY_POINTS(IPInfo), [](int id, int index) {
          return (id == ZK_IPINFO_EVENT_ERROR && index == 1) ||
                 (id == ZK_IPINFO_EVENT_REQUEST_COMPLETE && index == 2);
        }) {}
  bool Pump(int completions) {
    return PumpUntil([&] { return Count(ZK_IPINFO_EVENT_REQUEST_COMPLETE) >= completions; },
                     [this] { Call(ZK_IPINFO_METHOD_DO_EVENTS); });
  }
};

TEST(IpInfoApi, AFreshObjectHasNoLookupResults) {
  Info info;
  for (int id : {ZK_IPINFO_PROP_HOST_ADDRESS, ZK_IPINFO_PROP_HOST_ALIASES, ZK_IPINFO_PROP_HOST_NAME,
                 ZK_IPINFO_PROP_HOST_OTHER_ADDRESSES, ZK_IPINFO_PROP_SERVICE_ALIASES,
                 ZK_IPINFO_PROP_SERVICE_NAME, ZK_IPINFO_PROP_SERVICE_PROTOCOL})
    EXPECT_EQ(info.GetText(id), "") << id;
  for (int id : {ZK_IPINFO_PROP_ADAPTER_INDEX, ZK_IPINFO_PROP_PENDING_REQUESTS,
                 ZK_IPINFO_PROP_REQUEST_ID, ZK_IPINFO_PROP_SERVICE_PORT})
    EXPECT_EQ(info.GetInt(id), 0) << id;
  EXPECT_EQ(info.Config("DefaultToMachineSettings"), "True");
  EXPECT_EQ(info.Config("ARPAddress"), "");
  EXPECT_EQ(info.LastErrorCode(), 0);
  EXPECT_TRUE(info.events().empty());
}

TEST(IpInfoApi, HostNameLookupCompletesThroughTheMessageLoop) {
  Info info;
  ASSERT_EQ(info.SetText(ZK_IPINFO_PROP_HOST_NAME, "localhost"), 0) << info.LastError();
  const int id = info.GetInt(ZK_IPINFO_PROP_REQUEST_ID);
  EXPECT_NE(id, 0);
  EXPECT_EQ(info.GetInt(ZK_IPINFO_PROP_PENDING_REQUESTS), 1);
  EXPECT_EQ(info.GetText(ZK_IPINFO_PROP_HOST_ADDRESS), "");
  EXPECT_EQ(info.GetText(ZK_IPINFO_PROP_HOST_NAME), "localhost");
  ASSERT_TRUE(info.Pump(1));
  const auto* done = info.Last(ZK_IPINFO_EVENT_REQUEST_COMPLETE);
  EXPECT_EQ(done->Int(0), id);
  EXPECT_EQ(done->Int(1), 0);
  EXPECT_EQ(done->Text(2), "OK");
  EXPECT_EQ(info.GetText(ZK_IPINFO_PROP_HOST_ADDRESS), "127.0.0.1");
  EXPECT_EQ(info.GetInt(ZK_IPINFO_PROP_PENDING_REQUESTS), 0);

  // An empty name clears the host fields and starts nothing.
  ASSERT_EQ(info.SetText(ZK_IPINFO_PROP_HOST_NAME, ""), 0);
  EXPECT_EQ(info.GetText(ZK_IPINFO_PROP_HOST_ADDRESS), "");
  EXPECT_EQ(info.GetInt(ZK_IPINFO_PROP_PENDING_REQUESTS), 0);

  // By address; a text that is no address fails at once.
  ASSERT_EQ(info.SetText(ZK_IPINFO_PROP_HOST_ADDRESS, "127.0.0.1"), 0);
  ASSERT_TRUE(info.Pump(2));
  EXPECT_EQ(info.Last(ZK_IPINFO_EVENT_REQUEST_COMPLETE)->Int(1), 0);
  EXPECT_NE(info.GetText(ZK_IPINFO_PROP_HOST_NAME), "");
  // The broadcast address reads as the system's "no address" too.
  for (const char* bad : {"300.1.2.3", "255.255.255.255", "localhost"}) {
    EXPECT_EQ(info.SetText(ZK_IPINFO_PROP_HOST_ADDRESS, bad), ZK_IPINFO_ERR_NO_SUCH_HOST) << bad;
    EXPECT_EQ(info.LastError(), "Could not resolve remote host: No such host is known.") << bad;
  }
  EXPECT_EQ(info.GetInt(ZK_IPINFO_PROP_PENDING_REQUESTS), 0);
}

TEST(IpInfoApi, ServiceLookups) {
  Info info;
  ASSERT_EQ(info.SetText(ZK_IPINFO_PROP_SERVICE_PROTOCOL, "tcp"), 0);
  ASSERT_EQ(info.SetInt(ZK_IPINFO_PROP_SERVICE_PORT, 25), 0) << info.LastError();
  // The port reads in network order until the answer comes.
  EXPECT_EQ(info.GetInt(ZK_IPINFO_PROP_SERVICE_PORT), 25 << 8);
  ASSERT_TRUE(info.Pump(1));
  EXPECT_EQ(info.Last(ZK_IPINFO_EVENT_REQUEST_COMPLETE)->Int(1), 0);
  EXPECT_EQ(info.GetInt(ZK_IPINFO_PROP_SERVICE_PORT), 25);
  EXPECT_EQ(info.GetText(ZK_IPINFO_PROP_SERVICE_NAME), "smtp");
  EXPECT_EQ(info.GetText(ZK_IPINFO_PROP_SERVICE_PROTOCOL), "");

  ASSERT_EQ(info.SetText(ZK_IPINFO_PROP_SERVICE_NAME, "http"), 0);
  EXPECT_EQ(info.GetInt(ZK_IPINFO_PROP_SERVICE_PORT), 0);
  ASSERT_TRUE(info.Pump(2));
  EXPECT_EQ(info.GetInt(ZK_IPINFO_PROP_SERVICE_PORT), 80);

  // A failed look-up: by name leaves port 0 and the name asked for.
  ASSERT_EQ(info.SetText(ZK_IPINFO_PROP_SERVICE_NAME, "no-such-service-here"), 0);
  ASSERT_TRUE(info.Pump(3));
  EXPECT_NE(info.Last(ZK_IPINFO_EVENT_REQUEST_COMPLETE)->Int(1), 0);
  EXPECT_EQ(info.GetInt(ZK_IPINFO_PROP_SERVICE_PORT), 0);
  EXPECT_EQ(info.GetText(ZK_IPINFO_PROP_SERVICE_NAME), "no-such-service-here");
  // The status's own text describes a failure.
  const auto* failed = info.Last(ZK_IPINFO_EVENT_REQUEST_COMPLETE);
  EXPECT_EQ(failed->Text(2).rfind("[" + std::to_string(failed->Int(1)) + "] ", 0), 0u)
      << failed->Text(2);

  // By port: the port asked for comes back in host order.
  ASSERT_EQ(info.SetText(ZK_IPINFO_PROP_SERVICE_PROTOCOL, "tcp"), 0);
  ASSERT_EQ(info.SetInt(ZK_IPINFO_PROP_SERVICE_PORT, 65001), 0) << info.LastError();
  ASSERT_TRUE(info.Pump(4));
  EXPECT_NE(info.Last(ZK_IPINFO_EVENT_REQUEST_COMPLETE)->Int(1), 0);
  EXPECT_EQ(info.GetInt(ZK_IPINFO_PROP_SERVICE_PORT), 65001);
  EXPECT_EQ(info.GetText(ZK_IPINFO_PROP_SERVICE_NAME), "");
  EXPECT_EQ(info.GetText(ZK_IPINFO_PROP_SERVICE_PROTOCOL), "tcp");
}

TEST(IpInfoApi, FullQueueAndCancelledRequests) {
  Info info;
  ASSERT_EQ(info.SetText(ZK_IPINFO_PROP_SERVICE_PROTOCOL, "tcp"), 0);
  for (int i = 0; i < 96; ++i) ASSERT_EQ(info.SetText(ZK_IPINFO_PROP_SERVICE_NAME, "smtp"), 0) << i;
  EXPECT_EQ(info.GetInt(ZK_IPINFO_PROP_PENDING_REQUESTS), 96);
  ASSERT_EQ(info.SetText(ZK_IPINFO_PROP_HOST_NAME, "localhost"), ZK_IPINFO_ERR_QUEUE_FULL);
  EXPECT_EQ(info.LastError(), "Request queue is full.");
  EXPECT_EQ(info.GetText(ZK_IPINFO_PROP_HOST_NAME), "localhost");  // changed before the check
  EXPECT_EQ(info.SetText(ZK_IPINFO_PROP_SERVICE_NAME, "http"), ZK_IPINFO_ERR_QUEUE_FULL);
  EXPECT_EQ(info.GetText(ZK_IPINFO_PROP_SERVICE_NAME), "smtp");
  EXPECT_EQ(info.SetInt(ZK_IPINFO_PROP_SERVICE_PORT, 80), ZK_IPINFO_ERR_QUEUE_FULL);
  EXPECT_EQ(info.SetText(ZK_IPINFO_PROP_HOST_ADDRESS, "127.0.0.1"), ZK_IPINFO_ERR_QUEUE_FULL);

  // Keep the oldest; the others are cancelled and never complete.
  ASSERT_EQ(info.SetInt(ZK_IPINFO_PROP_PENDING_REQUESTS, 1), 0);
  EXPECT_EQ(info.GetInt(ZK_IPINFO_PROP_PENDING_REQUESTS), 1);
  ASSERT_TRUE(info.Pump(1));
  for (int i = 0; i < 20; ++i) info.Call(ZK_IPINFO_METHOD_DO_EVENTS);
  EXPECT_EQ(info.Count(ZK_IPINFO_EVENT_REQUEST_COMPLETE), 1);
  // A resolver that answers a cancelled request anyway has it reported as unknown.
  for (const auto& e : info.events()) {
    if (e.id == ZK_IPINFO_EVENT_ERROR) {
      EXPECT_EQ(e.Int(0), ZK_IPINFO_ERR_UNKNOWN_REQUEST);
    }
  }
  EXPECT_EQ(info.SetText(ZK_IPINFO_PROP_SERVICE_NAME, "http"), 0);
  // Reset cancels every look-up.
  EXPECT_EQ(info.SetText(ZK_IPINFO_PROP_SERVICE_NAME, "smtp"), 0);
  EXPECT_EQ(info.GetInt(ZK_IPINFO_PROP_PENDING_REQUESTS), 2);
  EXPECT_EQ(info.Call(ZK_IPINFO_METHOD_RESET), 0);
  EXPECT_EQ(info.GetInt(ZK_IPINFO_PROP_PENDING_REQUESTS), 0);
}

TEST(IpInfoApi, Ipv6PathsAnswerBeforeTheCallReturns) {
  Info info;
  info.Config("UseIPv6=True");
  std::string answer;
  ASSERT_EQ(info.CallText(ZK_IPINFO_METHOD_RESOLVE_NAME, "::1", &answer), 0) << info.LastError();
  EXPECT_EQ(answer, "::1");
  ASSERT_EQ(info.Count(ZK_IPINFO_EVENT_REQUEST_COMPLETE), 1);
  const auto* done = info.Last(ZK_IPINFO_EVENT_REQUEST_COMPLETE);
  EXPECT_EQ(done->Int(0), 0);
  EXPECT_EQ(done->Int(1), 0);
  EXPECT_EQ(done->Text(2), "");
  EXPECT_EQ(info.GetInt(ZK_IPINFO_PROP_PENDING_REQUESTS), 0);
  ASSERT_EQ(info.CallText(ZK_IPINFO_METHOD_RESOLVE_ADDRESS, "::1", &answer), 0);
  EXPECT_EQ(info.GetText(ZK_IPINFO_PROP_HOST_ADDRESS), "::1");
  EXPECT_EQ(info.Count(ZK_IPINFO_EVENT_REQUEST_COMPLETE), 2);
  // A link-local answer carries its scope (the system may write it as the interface's name).
  ASSERT_EQ(info.CallText(ZK_IPINFO_METHOD_RESOLVE_NAME, "fe80::1%1", &answer), 0)
      << info.LastError();
  EXPECT_EQ(answer.rfind("fe80::1%", 0), 0u) << answer;
  EXPECT_GT(answer.size(), 8u) << answer;
}

}  // namespace

// A reply body that TransferredData cannot hold: the request goes on and the application
// hears of it. Large allocations fail while armed; every other allocation is left alone. The
// library is linked into this program, so its allocations come here (the DLL has its own).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "http/http_test_peer.h"
#include "support/component_harness.h"
#include "support/failing_allocations.h"
#include "support/http_events.h"
#include "zentrik/http.h"

namespace zentrik::test {
namespace {

// Large enough that no step of the peer, no event record and no receive buffer asks for it.
constexpr std::size_t kLargeAllocation = 1000000;

class ArmLargeFailures {
 public:
  ArmLargeFailures() { g_fail_from_size = kLargeAllocation; }
  ~ArmLargeFailures() { g_fail_from_size = 0; }
  ArmLargeFailures(const ArmLargeFailures&) = delete;
  ArmLargeFailures& operator=(const ArmLargeFailures&) = delete;
};

TEST(ReplyMemory, ABodyTooLargeToKeepIsReportedAndStillCounted) {
  const std::string body(1500000, 'b');
  ScriptedPeer peer;
  std::vector<std::string> requests;
  ServeHttpReplies(peer, requests, {HttpReply("200 OK", "text/plain", body)});
  ComponentHarness client(ZK_TEST_ENTRY_POINTS(HTTP), HttpTextArg);
  client.SetInt(ZK_HTTP_PROP_TIMEOUT, 10);
  const int64_t no_limit = 0;
  HTTP_Set(client.object(), ZK_HTTP_PROP_TRANSFERRED_DATA_LIMIT, 0,
           static_cast<int64_t>(reinterpret_cast<intptr_t>(&no_limit)), 0);
  const std::string url = "http://127.0.0.1:" + std::to_string(peer.port()) + "/big";
  int rc;
  {
    ArmLargeFailures arm;
    rc = client.CallText(ZK_HTTP_METHOD_GET, url);
  }
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_EQ(rc, 0) << client.LastError();
  const Event* error = client.Last(ZK_HTTP_EVENT_ERROR);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->Int(0), 200);
  EXPECT_EQ(error->Text(1), "Error appending to TransferredData.");
  // What was kept is the start of the body; the count and the events cover all of it.
  const std::string kept = client.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA);
  EXPECT_GT(kept.size(), 0u);
  EXPECT_LT(kept.size(), body.size());
  EXPECT_EQ(kept, body.substr(0, kept.size()));
  std::string count;
  client.CallText(ZK_HTTP_METHOD_CONFIG, "BytesTransferred", &count);
  EXPECT_EQ(count, std::to_string(body.size()));
  EXPECT_EQ(client.Count(ZK_HTTP_EVENT_END_TRANSFER), 1);
}

}  // namespace
}  // namespace zentrik::test

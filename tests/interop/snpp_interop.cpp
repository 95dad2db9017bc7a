// SNPP against a real paging server: two pages over one connection, one of them of several
// lines, each recorded by the server as it was sent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/component_harness.h"
#include "zentrik/snpp.h"

namespace zentrik::test {
namespace {

std::string HostPath(const char* path) {
#ifdef _WIN32
  return std::string("Z:") + path;  // under Wine the root of the host's files is drive Z:
#else
  return path;
#endif
}

TEST(PagingServer, PagesArriveAsSent) {
  const char* port = std::getenv("ZENTRIK_INTEROP_SNPP_PORT");
  const char* pages = std::getenv("ZENTRIK_INTEROP_SNPP_PAGES");
  ASSERT_TRUE(port && pages) << "run through scripts/interop";
  ComponentHarness snpp(ZK_TEST_ENTRY_POINTS(SNPP), [](int id, int index) {
    return id % ZK_WIDE == ZK_SNPP_EVENT_CONNECTION_STATUS ? index != 1 : index == 1;
  });
  snpp.SetText(ZK_SNPP_PROP_REMOTE_HOST, "127.0.0.1");
  snpp.SetInt(ZK_SNPP_PROP_REMOTE_PORT, std::atoi(port));
  snpp.SetInt(ZK_SNPP_PROP_TIMEOUT, 20);
  ASSERT_EQ(snpp.Call(ZK_SNPP_METHOD_CONNECT), 0) << snpp.LastError();
  EXPECT_EQ(snpp.GetText(ZK_SNPP_PROP_LAST_REPLY).substr(0, 3), "220");

#ifdef _WIN32
  const std::string tag = "dll";  // both builds page the same server: tell their pages apart
#else
  const std::string tag = "stand-in";
#endif
  snpp.SetText(ZK_SNPP_PROP_PAGER_ID, "5550100");
  snpp.SetText(ZK_SNPP_PROP_MESSAGE, "first page " + tag);
  ASSERT_EQ(snpp.Call(ZK_SNPP_METHOD_SEND_PAGE), 0) << snpp.LastError();
  EXPECT_EQ(snpp.GetText(ZK_SNPP_PROP_LAST_REPLY).substr(0, 3), "250");
  snpp.SetText(ZK_SNPP_PROP_PAGER_ID, "5550199");
  snpp.SetText(ZK_SNPP_PROP_MESSAGE, "two\r\nlines " + tag);
  ASSERT_EQ(snpp.Call(ZK_SNPP_METHOD_SEND_PAGE), 0) << snpp.LastError();
  // A pager id the server refuses fails the page.
  snpp.SetText(ZK_SNPP_PROP_PAGER_ID, "12");
  EXPECT_NE(snpp.Call(ZK_SNPP_METHOD_SEND_PAGE), 0);
  ASSERT_EQ(snpp.Call(ZK_SNPP_METHOD_DISCONNECT), 0) << snpp.LastError();

  // The server records a client's pages once it has gone.
  std::string seen;
  for (int i = 0; i < 200 && seen.find("lines " + tag) == std::string::npos; ++i) {
    std::ifstream in(HostPath(pages), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    seen = all.str();
    if (seen.find("lines " + tag) == std::string::npos)
      snpp.PumpUntil([] { return false; }, [&] { snpp.Call(ZK_SNPP_METHOD_DO_EVENTS); }, 10);
  }
  EXPECT_NE(seen.find("5550100;first page " + tag + "\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("5550199;two|lines " + tag + "\n"), std::string::npos) << seen;
}

}  // namespace
}  // namespace zentrik::test

// IPInfo's adapters against ip addr: every IPv4 address the system lists, with its mask, is
// an adapter's address, and IPInfo reports no address that ip addr does not list. The
// stand-in has no IP Helper library, so only the DLL is compared.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include "support/component_harness.h"
#include "zentrik/ipinfo.h"

namespace {

std::string Mask(int prefix) {
  const uint32_t m = prefix <= 0 ? 0 : prefix >= 32 ? ~0u : ~0u << (32 - prefix);
  return std::to_string(m >> 24) + "." + std::to_string((m >> 16) & 255) + "." +
         std::to_string((m >> 8) & 255) + "." + std::to_string(m & 255);
}

TEST(IpInfoAgreesWithIpAddr, Ipv4AddressesAndMasks) {
#ifndef _WIN32
  GTEST_SKIP() << "the stand-in has no IP Helper library";
#endif
  const char* listed = std::getenv("ZENTRIK_INTEROP_IPV4_ADDRESSES");
  ASSERT_TRUE(listed) << "run through scripts/interop";
  std::set<std::string> expected;  // "address/mask"
  std::istringstream in(listed);
  for (std::string item; in >> item;) {
    const size_t slash = item.find('/');
    expected.insert(item.substr(0, slash) + "/" + Mask(std::stoi(item.substr(slash + 1))));
  }
  zentrik::test::ComponentHarness info(ZK_TEST_ENTRY_POINTS(IPInfo), [](int, int) { return true; });
  const int count = info.GetInt(ZK_IPINFO_PROP_ADAPTER_COUNT);
  std::set<std::string> found;
  for (int i = 0; i < count; ++i) {
    ASSERT_EQ(info.SetInt(ZK_IPINFO_PROP_ADAPTER_INDEX, i), 0) << info.LastError();
    const std::string address = info.GetText(ZK_IPINFO_PROP_ADAPTER_IP_ADDRESS);
    if (!address.empty())
      found.insert(address + "/" + info.GetText(ZK_IPINFO_PROP_ADAPTER_SUBNET_MASK));
  }
  EXPECT_EQ(found, expected);
}

}  // namespace

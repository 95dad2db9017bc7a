// Setting the clock from a time server, against a stand-in of the system's clock: the
// machine's own clock is never touched.
#include <gtest/gtest.h>

#include <string>

#include "netservices/netclock/time_reply.h"
#include "platform/system_time.h"
#include "support/component_harness.h"
#include "udp_peer.h"
#include "zentrik/netclock.h"

namespace zentrik::test {
namespace {

using platform::CalendarTime;

struct ClockStandIn {
  static inline CalendarTime set_to;
  static inline int calls = 0;
  static inline unsigned refusal = 0;  // 0 accepts
  static bool SetUtc(const CalendarTime& t, unsigned* error) {
    ++calls;
    set_to = t;
    *error = refusal;
    return refusal == 0;
  }
};

class NetClockSetTest : public ::testing::Test {
 protected:
  NetClockSetTest()
      : saved(platform::SystemTime()),
        clock(ZK_TEST_ENTRY_POINTS(NetClock), [](int, int i) { return i == 1; }) {
    platform::SystemTime().set_utc = &ClockStandIn::SetUtc;
    ClockStandIn::calls = 0;
    clock.SetText(ZK_NETCLOCK_PROP_TIME_SERVER, "127.0.0.1");
    clock.SetInt(ZK_NETCLOCK_PROP_SERVER_PORT, peer.port());
    peer.Respond([](const std::string&) {
      return std::vector<std::string>{std::string("\xBC\x66\xDB\xFE", 4)};
    });
  }
  ~NetClockSetTest() override { platform::SystemTime() = saved; }

  platform::SystemTimeCalls saved;
  UdpPeer peer;
  ComponentHarness clock;
};

TEST_F(NetClockSetTest, SetsTheClockToTheServersInstant) {
  ClockStandIn::refusal = 0;
  ASSERT_EQ(clock.Call(ZK_NETCLOCK_METHOD_SET_CLIENT_TIME), 0) << clock.LastError();
  ASSERT_EQ(ClockStandIn::calls, 1);
  const CalendarTime& t = ClockStandIn::set_to;
  EXPECT_EQ(t.year, 2000);
  EXPECT_EQ(t.month, 2);
  EXPECT_EQ(t.day, 29);
  EXPECT_EQ(t.hour, 23);
  EXPECT_EQ(t.minute, 59);
  EXPECT_EQ(t.second, 58);
  EXPECT_EQ(t.milliseconds, 0);
  // GetTime only reads.
  ASSERT_EQ(clock.Call(ZK_NETCLOCK_METHOD_GET_TIME), 0);
  EXPECT_EQ(ClockStandIn::calls, 1);
}

TEST_F(NetClockSetTest, ARefusalKeepsTheTimesAndReportsTheSystemsCode) {
  ClockStandIn::refusal = 0x522;
  EXPECT_EQ(clock.Call(ZK_NETCLOCK_METHOD_SET_CLIENT_TIME), ZK_NETCLOCK_ERR_PROTOCOL);
  EXPECT_EQ(clock.LastError(), "Error setting system time [0x522].");
  EXPECT_EQ(clock.GetText(ZK_NETCLOCK_PROP_SERVER_TIME), "02/29/2000 23:59:58 GMT");
  EXPECT_NE(clock.GetText(ZK_NETCLOCK_PROP_LOCAL_TIME), "");
}

TEST_F(NetClockSetTest, AnUnsynchronisedServerNeverSetsTheClock) {
  ClockStandIn::refusal = 0;
  EXPECT_EQ(clock.SetInt(ZK_NETCLOCK_PROP_PROTOCOL, 1), 0);
  clock.SetInt(ZK_NETCLOCK_PROP_SERVER_PORT, peer.port());
  // Leap indicator 3 and stratum 0: a server that has no time to give.
  peer.Respond([](const std::string&) {
    std::string reply(48, '\0');
    reply[0] = '\xDC';
    reply[40] = '\xBC';
    return std::vector<std::string>{reply};
  });
  EXPECT_EQ(clock.Call(ZK_NETCLOCK_METHOD_SET_CLIENT_TIME), ZK_NETCLOCK_ERR_PROTOCOL);
  EXPECT_EQ(clock.LastError(), "The time server is not synchronised (leap indicator 3).");
  EXPECT_EQ(ClockStandIn::calls, 0);
}

TEST(TimeReply, DatesAndFractions) {
  struct Case {
    uint32_t seconds;
    const char* text;
  };
  const Case dates[] = {
      {0xD43C3A00, "11/01/2012 00:00:00"}, {0xBC66DBFE, "02/29/2000 23:59:58"},
      {126144000, "01/01/1904 00:00:00"},  {0xBC17C200, "01/01/2000 00:00:00"},
      {0xBC66DC00, "03/01/2000 00:00:00"}, {0xE75B4B7F, "12/31/2022 23:59:59"},
      {0xFFFFFFFF, "02/07/2036 06:28:15"},
  };
  for (const Case& c : dates) {
    EXPECT_EQ(netclock::FormatLocalTime(netclock::SecondsToCalendar(c.seconds)), c.text)
        << c.seconds;
  }
  EXPECT_EQ(netclock::FractionToTenThousandths(0), 0u);
  EXPECT_EQ(netclock::FractionToTenThousandths(0x80000000), 5000u);
  EXPECT_EQ(netclock::FractionToTenThousandths(0x346DC), 0u);  // just under half of 0.0001
  EXPECT_EQ(netclock::FractionToTenThousandths(0x346DD), 1u);
  // Rounding may reach a whole second; four digits must still tell it.
  EXPECT_EQ(netclock::FractionToTenThousandths(0xFFFFFFFF), 9999u);
  EXPECT_EQ(netclock::FormatServerTime(netclock::SecondsToCalendar(0xD43C3A00), true, 9999),
            "11/01/2012 00:00:00.9999 GMT");
}

}  // namespace
}  // namespace zentrik::test

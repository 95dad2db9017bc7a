// NetClock through its public header, with a datagram peer playing the time server. The clock
// is never set here: that path is tested against a stand-in of the system's clock.
#include <gtest/gtest.h>

#include <string>

#include "support/component_harness.h"
#include "udp_peer.h"
#include "zentrik/netclock.h"

namespace zentrik::test {
namespace {

bool NetClockTextArg(int, int index) { return index == 1; }

std::string Bytes(std::initializer_list<unsigned> values) {
  std::string out;
  for (unsigned v : values) out += static_cast<char>(v);
  return out;
}

// An SNTP reply with these transmit seconds and fraction, from a synchronised server of
// stratum 2 unless `first` (leap indicator, version, mode) and `stratum` say otherwise.
std::string Sntp(uint32_t seconds, uint32_t fraction, size_t size = 48, char first = '\x1C',
                 char stratum = 2) {
  std::string packet(48, '\0');
  packet[0] = first;
  packet[1] = stratum;
  packet.replace(12, 4, "RATE");
  for (int i = 0; i < 4; ++i) {
    packet[40 + i] = static_cast<char>(seconds >> (24 - 8 * i));
    packet[44 + i] = static_cast<char>(fraction >> (24 - 8 * i));
  }
  return packet.substr(0, size);
}

class NetClockTest : public ::testing::Test {
 protected:
  NetClockTest() : clock(ZK_TEST_ENTRY_POINTS(NetClock), NetClockTextArg) {
    clock.SetText(ZK_NETCLOCK_PROP_TIME_SERVER, "127.0.0.1");
  }
  // Protocol first: it sets the port that the peer's replaces.
  void Use(int protocol, const std::string& reply) {
    EXPECT_EQ(clock.SetInt(ZK_NETCLOCK_PROP_PROTOCOL, protocol), 0);
    clock.SetInt(ZK_NETCLOCK_PROP_SERVER_PORT, peer.port());
    peer.Respond([reply](const std::string&) { return std::vector<std::string>{reply}; });
  }
  int GetTime() { return clock.Call(ZK_NETCLOCK_METHOD_GET_TIME); }

  UdpPeer peer;
  ComponentHarness clock;
};

TEST_F(NetClockTest, DefaultsAndSettings) {
  ComponentHarness fresh(ZK_TEST_ENTRY_POINTS(NetClock), NetClockTextArg);
  EXPECT_EQ(fresh.GetInt(ZK_NETCLOCK_PROP_IDLE), 1);
  EXPECT_EQ(fresh.GetInt(ZK_NETCLOCK_PROP_PROTOCOL), 0);
  EXPECT_EQ(fresh.GetInt(ZK_NETCLOCK_PROP_SERVER_PORT), 37);
  EXPECT_EQ(fresh.GetInt(ZK_NETCLOCK_PROP_TIMEOUT), 60);
  EXPECT_EQ(fresh.GetText(ZK_NETCLOCK_PROP_TIME_SERVER), "time.nist.gov");
  EXPECT_EQ(fresh.GetText(ZK_NETCLOCK_PROP_SERVER_TIME), "");
  EXPECT_EQ(fresh.Config("ReturnSecondsFraction"), "FALSE");
  EXPECT_EQ(fresh.SetInt(ZK_NETCLOCK_PROP_PROTOCOL, 2), ZK_NETCLOCK_ERR_PROTOCOL);
  EXPECT_EQ(fresh.LastError(), "Invalid protocol.");
  EXPECT_EQ(fresh.GetInt(ZK_NETCLOCK_PROP_SERVER_PORT), 37);
  EXPECT_EQ(fresh.SetInt(ZK_NETCLOCK_PROP_PROTOCOL, 1), 0);
  EXPECT_EQ(fresh.GetInt(ZK_NETCLOCK_PROP_SERVER_PORT), 123);
  // Stored unchanged: resolved only by an exchange.
  EXPECT_EQ(fresh.SetText(ZK_NETCLOCK_PROP_TIME_SERVER, "no-such-host.invalid"), 0);
  EXPECT_EQ(fresh.GetText(ZK_NETCLOCK_PROP_TIME_SERVER), "no-such-host.invalid");
  EXPECT_EQ(fresh.SetText(ZK_NETCLOCK_PROP_SERVER_TIME, "x"), ZK_ERR_UNKNOWN_ID);
}

TEST_F(NetClockTest, TimeRepliesGiveTheDate) {
  struct Case {
    std::string reply;
    const char* server_time;
  };
  const Case cases[] = {
      {Bytes({0xD4, 0x3C, 0x3A, 0x00}), "11/01/2012 00:00:00 GMT"},
      {Bytes({0xBC, 0x66, 0xDB, 0xFE, 0x99}), "02/29/2000 23:59:58 GMT"},
  };
  for (const Case& c : cases) {
    Use(0, c.reply);
    ASSERT_EQ(GetTime(), 0) << clock.LastError();
    EXPECT_EQ(clock.GetText(ZK_NETCLOCK_PROP_SERVER_TIME), c.server_time);
    EXPECT_EQ(clock.GetText(ZK_NETCLOCK_PROP_LOCAL_TIME).size(), 19u);
    EXPECT_EQ(clock.GetInt(ZK_NETCLOCK_PROP_IDLE), 1);
  }
  EXPECT_EQ(peer.requests().back(), "time?");
}

TEST_F(NetClockTest, SntpRepliesWithTheirFraction) {
  Use(1, Sntp(0xD43C3A00, 0x80000000));
  EXPECT_EQ(clock.Config("ReturnSecondsFraction=True"), "");
  EXPECT_EQ(clock.Config("ReturnSecondsFraction"), "TRUE");
  ASSERT_EQ(GetTime(), 0) << clock.LastError();
  EXPECT_EQ(clock.GetText(ZK_NETCLOCK_PROP_SERVER_TIME), "11/01/2012 00:00:00.5000 GMT");
  const std::string& request = peer.requests().back();
  EXPECT_EQ(request, std::string(1, '\x1B') + std::string(47, '\0'));
  // Without the fraction part the fraction reads 0.
  Use(1, Sntp(0xD43C3A01, 0x80000000, 44));
  ASSERT_EQ(GetTime(), 0);
  EXPECT_EQ(clock.GetText(ZK_NETCLOCK_PROP_SERVER_TIME), "11/01/2012 00:00:01.0000 GMT");
}

// A reply that gives no trustworthy time is refused with the reason, and nothing is written.
TEST_F(NetClockTest, RepliesWithoutATimeFail) {
  struct Case {
    int protocol;
    std::string reply;
    const char* text;
  };
  const Case cases[] = {
      {1, Sntp(0xD43C3A00, 0, 43),
       "The time server's reply is too short to hold a time (43 bytes)."},
      {0, Bytes({0xD4, 0x3C, 0x3A}),
       "The time server's reply is too short to hold a time (3 bytes)."},
      {1, Sntp(0, 0), "The time server's reply carries no transmit time."},
      {1, Sntp(0xD43C3A00, 0, 48, '\xDC'),
       "The time server is not synchronised (leap indicator 3)."},
      {1, Sntp(0xD43C3A00, 0, 48, '\x1C', 0),
       "The time server refused to give the time (stratum 0, RATE)."},
      {1, Sntp(0xD43C3A00, 0, 48, '\x1C', 16), "The time server's stratum 16 is out of range."},
      {1, Sntp(0xD43C3A00, 0, 48, '\x1B'), "The reply is not a time server's answer (mode 3)."},
  };
  for (const Case& c : cases) {
    Use(c.protocol, c.reply);
    EXPECT_EQ(GetTime(), ZK_NETCLOCK_ERR_PROTOCOL) << c.text;
    EXPECT_EQ(clock.LastError(), c.text);
    EXPECT_EQ(clock.GetText(ZK_NETCLOCK_PROP_SERVER_TIME), "");
    EXPECT_EQ(clock.GetText(ZK_NETCLOCK_PROP_LOCAL_TIME), "");
    EXPECT_EQ(clock.GetInt(ZK_NETCLOCK_PROP_IDLE), 1);
  }
}

TEST_F(NetClockTest, AnInterruptEndsTheWait) {
  Use(0, "");
  peer.Respond([&](const std::string&) {
    EXPECT_EQ(clock.GetInt(ZK_NETCLOCK_PROP_IDLE), 0);
    EXPECT_EQ(clock.SetText(ZK_NETCLOCK_PROP_TIME_SERVER, "x"), ZK_NETCLOCK_ERR_TIME_SERVER_FIXED);
    clock.Call(ZK_NETCLOCK_METHOD_INTERRUPT);
    return std::vector<std::string>{};
  });
  EXPECT_EQ(GetTime(), ZK_ERR_INTERRUPTED);
  EXPECT_EQ(clock.LastError(), "Interrupted.");
  EXPECT_EQ(clock.GetInt(ZK_NETCLOCK_PROP_IDLE), 1);
  EXPECT_EQ(clock.SetText(ZK_NETCLOCK_PROP_TIME_SERVER, "127.0.0.1"), 0);
}

}  // namespace
}  // namespace zentrik::test

// The mail-date localizer against a pinned clock and zone.
#include "mail/common/date_localizer.h"

#include <gtest/gtest.h>

#include <string>

namespace zentrik::mail {
namespace {

// A machine in UTC; `now` and the zone are set per test.
platform::CivilTime g_now{2026, 1, 4, 15, 12, 0, 0};
platform::ZoneInfo g_zone{0, 0};
int g_local_shift_seconds = 0;

DateClock PinnedClock() {
  DateClock clock;
  clock.now_utc = [] { return g_now; };
  clock.zone = [] { return g_zone; };
  clock.to_local = [](int64_t instant, platform::CivilTime* out) {
    // The instant back to civil time, shifted by the bias in force "now".
    const int64_t seconds = instant / 10000000 + g_local_shift_seconds;
    int64_t days = seconds / 86400;
    const int64_t rest = seconds % 86400;
    out->hour = static_cast<int>(rest / 3600);
    out->minute = static_cast<int>(rest / 60 % 60);
    out->second = static_cast<int>(rest % 60);
    // Days since 1601-01-01 to a civil date.
    days -= 134774;  // to 1970-01-01
    days += 719468;
    const int64_t era = days / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    out->day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    out->month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    out->year = static_cast<int>(yoe + era * 400 + (out->month <= 2));
    return true;
  };
  return clock;
}

struct Case {
  const char* input;
  int code;
  const char* result;  // the answer, or the error text
};

class DateLocalizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_now = {2026, 1, 4, 15, 12, 0, 0};
    g_zone = {0, 0};
    g_local_shift_seconds = 0;
  }
  std::string Run(const char* input, int* code, bool extended = true) {
    TcpClient engine;
    if (!extended) {
      ConfigAnswer answer;
      engine.ConfigCommand("UseExtendedDST=False", answer);
    }
    std::string answer = "stale";
    *code = LocalizeDate(engine, input, &answer, PinnedClock());
    EXPECT_EQ(engine.localized_date(), *code == 0 ? answer : "");
    return *code == 0 ? answer : engine.last_error_text();
  }
};

TEST_F(DateLocalizerTest, ConvertsOrRejectsAsRfc822Says) {
  const Case cases[] = {
      {"Tue, 15 Nov 1994 08:12:31 GMT", 0, "11/15/1994 08:12:31"},
      {"15 Nov 1994 08:12:31 +0100", 0, "11/15/1994 07:12:31"},
      {"15 Nov 1994 08:12:31", 0, "11/15/1994 08:12:31"},
      {"Sat, 1 Mar 2003 00:05:09 -0000 (comment)", 0, "03/01/2003 00:05:09"},
      {"1 Mar 2003 00:05:09 +0099", 0, "02/28/2003 22:26:09"},
      {"1 Mar 2003 00:05:09 Z", 0, "03/01/2003 00:05:09"},
      {"1 Mar 2003 00:05:09 A", 0, "03/01/2003 01:05:09"},  // RFC 822's west sign
      {"1 Mar 2003 00:05:09 EST", 0, "03/01/2003 05:05:09"},
      {"1 Mar 2003 00:05 +0000", 0, "03/01/2003 00:05:00"},  // the zone taken as seconds
      {"mon, 15 Nov 1994 08:12:31 GMT", 303, kDateNotCompliantText},
      {"15 NOV 1994 08:12:31 GMT", 303, kDateNotCompliantText},
      {"15 Nov 94 08:12:31 GMT", 303, kDateNotCompliantText},
      {"15 Nov 1899 08:12:31 GMT", 303, kDateNotCompliantText},
      {"15 Nov 1994 08:12 GMT", 303, kDateNotCompliantText},
      {"31 Feb 1994 08:12:31 GMT", 303, kDateNotCompliantText},
      {"15 Nov 1994 24:00:00 GMT", 303, kDateNotCompliantText},
      {"", 303, kDateNotCompliantText},
      {"15 Nov 1994 08:12:31 J", 303, kBadZoneText},
      {"15 Nov 1994 08:12:31 +1201", 303, kBadZoneText},
      {"15 Nov 1994 08:12:31 +100", 303, kBadZoneText},
      {"15 Nov 1994 08:12:31 CEST", 303, kBadZoneText},
  };
  for (const Case& c : cases) {
    int code = -1;
    EXPECT_EQ(Run(c.input, &code), c.result) << c.input;
    EXPECT_EQ(code, c.code) << c.input;
  }
}

TEST_F(DateLocalizerTest, DaylightSavingCorrectionFollowsTheUsRules) {
  // A US zone in January: local time is UTC-5 now, and a July date shows daylight time.
  g_zone = {-60, 3};
  g_local_shift_seconds = -5 * 3600;
  int code = 0;
  EXPECT_EQ(Run("15 Jul 2025 12:00:00 GMT", &code), "07/15/2025 08:00:00");
  EXPECT_EQ(Run("15 Jan 2025 12:00:00 GMT", &code), "01/15/2025 07:00:00");
  // 20 March is daylight time under the extended rule only.
  EXPECT_EQ(Run("20 Mar 2025 12:00:00 GMT", &code), "03/20/2025 08:00:00");
  EXPECT_EQ(Run("20 Mar 2025 12:00:00 GMT", &code, false), "03/20/2025 07:00:00");
  // A zone without a switch date has no correction, whatever its bias.
  g_zone = {-60, 0};
  EXPECT_EQ(Run("15 Jul 2025 12:00:00 GMT", &code), "07/15/2025 07:00:00");
}

TEST_F(DateLocalizerTest, SwitchDatesOfBothRules) {
  DateLocalizer extended(true);
  DateLocalizer old(false);
  // 9 March 2025 and 2 November 2025 are the extended rule's Sundays.
  EXPECT_FALSE(extended.IsDst({2025, 3, 0, 9, 1, 59, 0}));
  EXPECT_TRUE(extended.IsDst({2025, 3, 0, 9, 2, 0, 0}));
  EXPECT_TRUE(extended.IsDst({2025, 11, 0, 2, 1, 0, 0}));
  EXPECT_FALSE(extended.IsDst({2025, 11, 0, 2, 2, 0, 0}));
  // 6 April and 26 October 2025 are the old rule's.
  EXPECT_FALSE(old.IsDst({2025, 4, 5, 5, 12, 0, 0}));
  EXPECT_TRUE(old.IsDst({2025, 4, 0, 6, 2, 0, 0}));
  EXPECT_TRUE(old.IsDst({2025, 10, 6, 25, 12, 0, 0}));
  EXPECT_FALSE(old.IsDst({2025, 10, 0, 26, 2, 0, 0}));
}

}  // namespace
}  // namespace zentrik::mail

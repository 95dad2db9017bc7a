// The mail-date localizer against a pinned clock and zone.
#include "mail/common/date_localizer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

namespace zentrik::mail {
namespace {

// A machine whose clock and zone each test pins.
platform::CalendarTime g_now{2026, 1, 15, 12, 0, 0, 0};
platform::ZoneInfo g_zone{0, 0};
int g_local_shift_hours = 0;

DateClock PinnedClock() {
  DateClock clock;
  clock.zone = [] { return g_zone; };
  return clock;
}

void PinnedUtc(platform::CalendarTime* out) { *out = g_now; }

// Local time as the system gives it: the bias in force now, whatever the date.
bool PinnedToLocal(const platform::CalendarTime& utc, platform::CalendarTime* out) {
  *out = utc;
  out->hour += g_local_shift_hours;
  if (out->hour < 0) {
    out->hour += 24;
    --out->day;  // the cases stay inside their month
  }
  return true;
}

struct Case {
  const char* input;
  int code;
  const char* result;  // the answer, or the error text
};

class DateLocalizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = platform::SystemTime();
    platform::SystemTime().get_utc = &PinnedUtc;
    platform::SystemTime().utc_to_local = &PinnedToLocal;
    g_now = {2026, 1, 15, 12, 0, 0, 0};
    g_zone = {0, 0};
    g_local_shift_hours = 0;
  }
  void TearDown() override { platform::SystemTime() = saved_; }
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

  platform::SystemTimeCalls saved_{};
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
  g_local_shift_hours = -5;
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
  const auto at = [](int month, int day, int day_of_week, int hour, int minute) {
    return MailTime{{2025, month, day, hour, minute, 0, 0}, day_of_week};
  };
  EXPECT_FALSE(extended.IsDst(at(3, 9, 0, 1, 59)));
  EXPECT_TRUE(extended.IsDst(at(3, 9, 0, 2, 0)));
  EXPECT_TRUE(extended.IsDst(at(11, 2, 0, 1, 0)));
  EXPECT_FALSE(extended.IsDst(at(11, 2, 0, 2, 0)));
  // 6 April and 26 October 2025 are the old rule's.
  EXPECT_FALSE(old.IsDst(at(4, 5, 6, 12, 0)));
  EXPECT_TRUE(old.IsDst(at(4, 6, 0, 2, 0)));
  EXPECT_TRUE(old.IsDst(at(10, 25, 6, 12, 0)));
  EXPECT_FALSE(old.IsDst(at(10, 26, 0, 2, 0)));
}

// The platform's own conversion, as the system makes it: every instant moves by the bias in
// force now, a summer date and a winter date alike, and instants before 1970 convert too.
TEST(SystemLocalTime, ShiftsEveryDateByTheBiasInForceNow) {
#ifndef _WIN32
  // A zone with summer time, whatever the machine's own (the system's zone is its own).
  const char* old_zone = std::getenv("TZ");
  const std::string saved = old_zone ? old_zone : "";
  setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
  tzset();
#endif
  using namespace std::chrono;
  const auto seconds_of = [](const platform::CalendarTime& t) {
    const sys_days day{year{t.year} / t.month / t.day};
    return (day.time_since_epoch() + hours{t.hour} + minutes{t.minute} + seconds{t.second}).count();
  };
  platform::CalendarTime utc_now, local_now;
  platform::SystemTime().get_utc(&utc_now);
  platform::SystemTime().get_local(&local_now);
  // The two reads may straddle a second: the bias is whole quarter hours.
  const auto raw = seconds_of(local_now) - seconds_of(utc_now);
  const auto bias = (raw >= 0 ? raw + 450 : raw - 450) / 900 * 900;
  for (const platform::CalendarTime& utc : {platform::CalendarTime{2022, 7, 4, 12, 0, 0, 0},
                                            platform::CalendarTime{2022, 1, 4, 12, 0, 0, 0},
                                            platform::CalendarTime{1969, 12, 31, 23, 59, 59, 0}}) {
    platform::CalendarTime local;
    ASSERT_TRUE(platform::SystemTime().utc_to_local(utc, &local)) << utc.year << "-" << utc.month;
    EXPECT_EQ(seconds_of(local) - seconds_of(utc), bias) << utc.year << "-" << utc.month;
  }
  platform::CalendarTime local;
  EXPECT_FALSE(platform::SystemTime().utc_to_local({2022, 2, 30, 12, 0, 0, 0}, &local));
#ifndef _WIN32
  if (old_zone) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
#endif
}

}  // namespace
}  // namespace zentrik::mail

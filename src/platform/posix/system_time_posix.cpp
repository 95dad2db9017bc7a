#include <chrono>
#include <ctime>

#include "platform/system_time.h"

namespace zentrik::platform {
namespace {

CalendarTime FromTm(const std::tm& tm) {
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 0};
}

void GetUtc(CalendarTime* out) {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  *out = FromTm(tm);
}

void GetLocal(CalendarTime* out) {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  *out = FromTm(tm);
}

// As the system converts a file time: with the bias in force now, whatever the zone's rule
// for the instant itself, and for any valid date the system's time type can hold.
bool UtcToLocal(const CalendarTime& utc, CalendarTime* out) {
  using namespace std::chrono;
  const year_month_day date{year{utc.year}, month{static_cast<unsigned>(utc.month)},
                            day{static_cast<unsigned>(utc.day)}};
  if (!date.ok() || utc.year < 1601 || utc.year > 30827 || utc.hour < 0 || utc.hour > 23 ||
      utc.minute < 0 || utc.minute > 59 || utc.second < 0 || utc.second > 59 ||
      utc.milliseconds < 0 || utc.milliseconds > 999)
    return false;
  const std::time_t now = std::time(nullptr);
  std::tm local_now{};
  if (!localtime_r(&now, &local_now)) return false;
  const sys_seconds instant = sys_days{date} + hours{utc.hour} + minutes{utc.minute} +
                              seconds{utc.second} + seconds{local_now.tm_gmtoff};
  const sys_days local_day = floor<days>(instant);
  const year_month_day local_date{local_day};
  const hh_mm_ss<seconds> clock{instant - local_day};
  *out = {static_cast<int>(local_date.year()),
          static_cast<int>(unsigned{local_date.month()}),
          static_cast<int>(unsigned{local_date.day()}),
          static_cast<int>(clock.hours().count()),
          static_cast<int>(clock.minutes().count()),
          static_cast<int>(clock.seconds().count()),
          utc.milliseconds};
  return true;
}

// The stand-in never touches the machine's clock: it refuses as an unprivileged caller would.
bool SetUtc(const CalendarTime&, unsigned* error) {
  *error = 1314;  // the system's "a required privilege is not held"
  return false;
}

}  // namespace

SystemTimeCalls& SystemTime() {
  static SystemTimeCalls calls{&GetUtc, &GetLocal, &UtcToLocal, &SetUtc};
  return calls;
}

}  // namespace zentrik::platform

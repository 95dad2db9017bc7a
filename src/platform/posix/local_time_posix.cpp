#include <ctime>

#include "platform/local_time.h"

namespace zentrik::platform {
namespace {

constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kSecondsFrom1601To1970 = 11644473600LL;

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

CivilTime FromTm(const std::tm& tm) {
  CivilTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day_of_week = tm.tm_wday;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec;
  return t;
}

long OffsetAt(std::time_t when) {
  std::tm tm{};
  localtime_r(&when, &tm);
  return tm.tm_gmtoff;
}

}  // namespace

CivilTime CurrentUtcTime() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  return FromTm(tm);
}

ZoneInfo CurrentZone() {
  // Compare the offsets of a winter and a summer day of this year.
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  const int64_t year = tm.tm_year + 1900;
  const long january = OffsetAt(static_cast<std::time_t>(DaysFromCivil(year, 1, 15) * 86400));
  const long july = OffsetAt(static_cast<std::time_t>(DaysFromCivil(year, 7, 15) * 86400));
  if (january == july) return {0, 0};
  const long shift = (july > january ? july - january : january - july) / 60;
  return {static_cast<int>(-shift), july > january ? 3 : 10};
}

bool CivilToInstant(const CivilTime& t, int64_t* instant) {
  if (t.year < 1601 || t.year > 30827 || t.month < 1 || t.month > 12 || t.day < 1 ||
      t.day > DaysInMonth(t.year, t.month) || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
      t.minute > 59 || t.second < 0 || t.second > 59)
    return false;
  const int64_t seconds = DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 +
                          t.minute * 60 + t.second + kSecondsFrom1601To1970;
  *instant = seconds * kTicksPerSecond;
  return true;
}

bool InstantToLocalCivil(int64_t instant, CivilTime* out) {
  if (instant < 0) return false;
  const int64_t unix_seconds = instant / kTicksPerSecond - kSecondsFrom1601To1970;
  // The bias in force now, as the system call applies it.
  const std::time_t shifted = static_cast<std::time_t>(unix_seconds + OffsetAt(std::time(nullptr)));
  std::tm tm{};
  if (!gmtime_r(&shifted, &tm)) return false;
  *out = FromTm(tm);
  return true;
}

}  // namespace zentrik::platform

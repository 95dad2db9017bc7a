#include <ctime>

#include "platform/time_zone.h"

namespace zentrik::platform {
namespace {

long OffsetInMonth(int year, int month) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = 15;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  const std::time_t when = std::mktime(&tm);
  std::tm local{};
  localtime_r(&when, &local);
  return local.tm_gmtoff;
}

}  // namespace

ZoneInfo CurrentZone() {
  // A zone has daylight saving when its winter and summer offsets differ.
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  const int year = tm.tm_year + 1900;
  const long january = OffsetInMonth(year, 1);
  const long july = OffsetInMonth(year, 7);
  if (january == july) return {0, 0};
  const long shift = (july > january ? july - january : january - july) / 60;
  return {static_cast<int>(-shift), july > january ? 3 : 10};
}

}  // namespace zentrik::platform

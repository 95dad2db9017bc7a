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

bool UtcToLocal(const CalendarTime& utc, CalendarTime* out) {
  std::tm tm{};
  tm.tm_year = utc.year - 1900;
  tm.tm_mon = utc.month - 1;
  tm.tm_mday = utc.day;
  tm.tm_hour = utc.hour;
  tm.tm_min = utc.minute;
  tm.tm_sec = utc.second;
  const std::time_t t = timegm(&tm);
  std::tm local{};
  if (t == static_cast<std::time_t>(-1) || !localtime_r(&t, &local)) return false;
  *out = FromTm(local);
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

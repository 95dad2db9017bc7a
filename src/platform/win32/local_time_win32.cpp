#include <windows.h>

#include "platform/local_time.h"

namespace zentrik::platform {
namespace {

CivilTime FromSystemTime(const SYSTEMTIME& st) {
  CivilTime t;
  t.year = st.wYear;
  t.month = st.wMonth;
  t.day_of_week = st.wDayOfWeek;
  t.day = st.wDay;
  t.hour = st.wHour;
  t.minute = st.wMinute;
  t.second = st.wSecond;
  return t;
}

}  // namespace

CivilTime CurrentUtcTime() {
  SYSTEMTIME st;
  GetSystemTime(&st);
  return FromSystemTime(st);
}

ZoneInfo CurrentZone() {
  TIME_ZONE_INFORMATION tz{};
  GetTimeZoneInformation(&tz);
  return {static_cast<int>(tz.DaylightBias), static_cast<int>(tz.DaylightDate.wMonth)};
}

bool CivilToInstant(const CivilTime& time, int64_t* instant) {
  if (time.year < 1601 || time.year > 30827) return false;
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(time.year);
  st.wMonth = static_cast<WORD>(time.month);
  st.wDayOfWeek = static_cast<WORD>(time.day_of_week);
  st.wDay = static_cast<WORD>(time.day);
  st.wHour = static_cast<WORD>(time.hour);
  st.wMinute = static_cast<WORD>(time.minute);
  st.wSecond = static_cast<WORD>(time.second);
  FILETIME ft;
  if (!SystemTimeToFileTime(&st, &ft)) return false;
  *instant =
      static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
  return true;
}

bool InstantToLocalCivil(int64_t instant, CivilTime* out) {
  if (instant < 0) return false;
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(instant));
  ft.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(instant) >> 32);
  FILETIME local;
  SYSTEMTIME st;
  if (!FileTimeToLocalFileTime(&ft, &local) || !FileTimeToSystemTime(&local, &st)) return false;
  *out = FromSystemTime(st);
  return true;
}

}  // namespace zentrik::platform

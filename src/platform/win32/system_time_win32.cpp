#include <windows.h>

#include "platform/system_time.h"

namespace zentrik::platform {
namespace {

CalendarTime FromSystem(const SYSTEMTIME& st) {
  return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds};
}

SYSTEMTIME ToSystem(const CalendarTime& t) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(t.year);
  st.wMonth = static_cast<WORD>(t.month);
  st.wDay = static_cast<WORD>(t.day);
  st.wHour = static_cast<WORD>(t.hour);
  st.wMinute = static_cast<WORD>(t.minute);
  st.wSecond = static_cast<WORD>(t.second);
  st.wMilliseconds = static_cast<WORD>(t.milliseconds);
  return st;
}

void GetUtc(CalendarTime* out) {
  SYSTEMTIME st;
  GetSystemTime(&st);
  *out = FromSystem(st);
}

void GetLocal(CalendarTime* out) {
  SYSTEMTIME st;
  GetLocalTime(&st);
  *out = FromSystem(st);
}

bool UtcToLocal(const CalendarTime& utc, CalendarTime* out) {
  const SYSTEMTIME st = ToSystem(utc);
  FILETIME file, local;
  SYSTEMTIME result;
  if (!SystemTimeToFileTime(&st, &file) || !FileTimeToLocalFileTime(&file, &local) ||
      !FileTimeToSystemTime(&local, &result))
    return false;
  *out = FromSystem(result);
  return true;
}

bool SetUtc(const CalendarTime& utc, unsigned* error) {
  const SYSTEMTIME st = ToSystem(utc);
  if (SetSystemTime(&st)) return true;
  *error = GetLastError();
  return false;
}

}  // namespace

SystemTimeCalls& SystemTime() {
  static SystemTimeCalls calls{&GetUtc, &GetLocal, &UtcToLocal, &SetUtc};
  return calls;
}

}  // namespace zentrik::platform

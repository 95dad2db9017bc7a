#pragma once
// Civil time and the machine's time zone, for converting dates written with a zone into the
// local time of this machine.

#include <cstdint>

namespace zentrik::platform {

struct CivilTime {
  int year = 0;
  int month = 0;        // 1 to 12
  int day_of_week = 0;  // Sunday 0
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

struct ZoneInfo {
  int daylight_bias = 0;   // minutes added to the bias in daylight saving time (-60 usually)
  int daylight_month = 0;  // month of the switch to daylight saving time; 0 when none
};

// The current time in UTC.
CivilTime CurrentUtcTime();
// The machine's zone settings.
ZoneInfo CurrentZone();
// 100-ns units since 1601 for a civil time read as UTC; false for a date the system refuses
// (31 February, hour 24, a year before 1601).
bool CivilToInstant(const CivilTime& time, int64_t* instant);
// The instant shifted by the bias in force now and written as civil time.
bool InstantToLocalCivil(int64_t instant, CivilTime* out);

}  // namespace zentrik::platform

#pragma once
// The calendar clock: reading it in UTC and local time, turning a UTC instant into local
// time, and setting it. A table of functions, so that a test can play the system: the
// library sets the clock only on the application's request, and the stand-in never does.

namespace zentrik::platform {

struct CalendarTime {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;    // 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int milliseconds = 0;
};

struct SystemTimeCalls {
  void (*get_utc)(CalendarTime* out);
  void (*get_local)(CalendarTime* out);
  // False when the instant cannot be converted.
  bool (*utc_to_local)(const CalendarTime& utc, CalendarTime* out);
  // Sets the clock to a UTC instant; false with the system's error code in *error.
  bool (*set_utc)(const CalendarTime& utc, unsigned* error);
};

SystemTimeCalls& SystemTime();

}  // namespace zentrik::platform

#pragma once
// Writes a CalendarEvent as one iCalendar object. Values go out as stored (no folding, no
// escaping of commas or semicolons, no charset conversion); only line breaks are made safe, so
// that no field can start a line of its own.

#include <string>
#include <string_view>

#include "dav/ical/calendar_event.h"

namespace zentrik {

enum IcalWriteCode : int {
  kIcalNoTrigger = 702,
  kIcalRepeatMismatch = 703,
  kIcalNoCalendar = 704,
};

inline constexpr char kNoTriggerText[] = "An AlarmTrigger is required for each alarm.";
inline constexpr char kRepeatMismatchText[] =
    "AlarmDuration and AlarmRepeat must both have a value, or both be 0.";
inline constexpr char kCannotPutFreeBusyText[] = "You cannot Put VFREEBUSY events.";
inline constexpr char kMissingCalendarText[] =
    "Unable to export this calendar. Missing BEGIN:VCALENDAR.";

// One content line: name, ";" and the parameters when there are any, ":", value, CR LF.
// Nothing is written for an empty value. A line break in the value that is not followed by a
// blank or tab becomes "\n"; CR and LF are dropped from the name and the parameters.
void WriteContentLine(std::string& out, std::string_view name, std::string_view value,
                      std::string_view params = {});

// The VTIMEZONE block, or nothing when the zone is not present.
void WriteTimeZone(std::string& out, const CalendarTimeZone& zone);

// One VALARM block, nothing for an alarm without action; 0, 702 or 703.
int WriteAlarm(std::string& out, const CalendarAlarm& alarm);

// The whole VCALENDAR from the fields; 0, 222, 702 or 703 with the text in error_text. What
// was written before a failure stays in out.
int WriteCalendarObject(std::string& out, const CalendarEvent& event, std::string_view product_id,
                        std::string_view version, bool with_method, std::string& error_text);

// An export of a stored text: leaves a text that names a METHOD alone, else puts
// METHOD:REQUEST after its first BEGIN:VCALENDAR; 704 when there is none.
int InsertMethodLine(std::string& event_data, std::string& error_text);

}  // namespace zentrik

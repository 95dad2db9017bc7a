#pragma once
// The settings of calendar-query and free-busy-query reports, and the request bodies written
// from them.

#include <string>
#include <string_view>

#include "dav/ical/calendar_event.h"
#include "framework/text/packed_string_list.h"

namespace zentrik {

enum CalDavCode : int {
  kCalDavUnrecognized = 700,
  kCalDavEmpty = 701,
  kCalDavFilterError = 704,
};

inline constexpr char kRecurNeedsDataText[] =
    "The ReturnCalendarData property must be true when filtering by Recurrence dates.";
inline constexpr char kFreeBusyNeedsStartText[] =
    "You must set a ReportFilterStartDate before requesting a Free/Busy report.";

struct ReportFilter {
  std::string alarm_start;
  std::string alarm_end;
  std::string recur_start;
  std::string recur_end;
  std::string start_date;
  std::string end_date;
  std::string property_filter;
  std::string uid_filter;
  std::string custom_filter;
  int event_type = 0;  // 0 VEVENT .. 3 VFREEBUSY, 4 no component filter
  int return_calendar_data = 1;
  // Parsed from property_filter by the last calendar-query.
  PackedStringList property_filter_names;
  PackedStringList property_filter_values;

  // Fields back to their defaults; the parsed lists stay.
  void Reset();
  // Rebuilds the parsed lists from property_filter: items split at commas, each at its first
  // "=" into name and value.
  void ParsePropertyFilter();
};

// The two prefixes a body uses and the namespace declarations of its root element.
struct BodyNamespaces {
  std::string dav = "D:";
  std::string caldav = "C:";
  std::string declarations = " xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\"";
};

void WriteOpenTag(std::string& out, std::string_view prefix, std::string_view name,
                  std::string_view attributes = {});
void WriteCloseTag(std::string& out, std::string_view prefix, std::string_view name);
void WriteElement(std::string& out, std::string_view prefix, std::string_view name,
                  std::string_view content, std::string_view attributes = {});
void WriteTimeRange(std::string& out, std::string_view prefix, std::string_view name,
                    std::string_view start, std::string_view end);

// 0, or 704 with its text when recurrence limits are asked for without calendar data.
int BuildCalendarQuery(std::string& out, ReportFilter& filter, const BodyNamespaces& ns,
                       std::string& error_text);
void BuildFreeBusyQuery(std::string& out, const ReportFilter& filter, const BodyNamespaces& ns);

struct MkCalendarFields {
  std::string_view calendar_name;
  std::string_view description;
  std::string_view product_id;
  std::string_view version;
  const CalendarTimeZone* time_zone = nullptr;
};
void BuildMkCalendar(std::string& out, const MkCalendarFields& fields, const BodyNamespaces& ns);

}  // namespace zentrik

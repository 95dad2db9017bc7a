// iCalendar texts come from servers and applications. Each input is read in both modes, and
// what was read is written back and read again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dav/ical/calendar_event.h"
#include "dav/ical/ical_reader.h"
#include "dav/ical/ical_writer.h"

namespace {
struct Host : zentrik::CalendarImportHost {
  bool DebugTrace() const override { return true; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  Host host;
  std::string error;
  zentrik::CalendarEvent first;
  zentrik::ImportCalendarText(input, zentrik::ImportMode::kFirst, first, host, error);
  zentrik::CalendarEvent each;
  zentrik::ImportCalendarText(input, zentrik::ImportMode::kEach, each, host, error);
  std::string out;
  if (first.event_type == 3) first.event_type = 0;
  zentrik::WriteCalendarObject(out, first, "-//F//EN", "2.0", true, error);
  zentrik::CalendarEvent again;
  zentrik::ImportCalendarText(out, zentrik::ImportMode::kFirst, again, host, error);
  std::string copy(input);
  zentrik::InsertMethodLine(copy, error);
  return 0;
}

// Calendar report replies come from servers: each response's calendar data is read into the
// record as the engine does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dav/caldav/report_reply.h"
#include "dav/ical/calendar_event.h"
#include "dav/ical/ical_reader.h"

namespace {
struct Host : zentrik::ReportReplyHost, zentrik::CalendarImportHost {
  zentrik::CalendarEvent event;
  int OnResponse(const zentrik::ReportResponse& r) override {
    event.Reset();
    std::string error;
    return zentrik::ImportCalendarText(r.calendar_data, zentrik::ImportMode::kFirst, event, *this,
                                       error);
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  Host host;
  std::string error;
  zentrik::ReadReportReply(input, host, error);
  return 0;
}

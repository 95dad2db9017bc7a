// Reading a calendar report of 10,000 objects, each imported into the record, against the same
// of 1,000 objects. Prints the time ratio (the goal is at most 15) and checks the objects read.
#include <cstdio>
#include <string>

#include "bench_timing.h"
#include "dav/caldav/report_reply.h"
#include "dav/ical/calendar_event.h"
#include "dav/ical/ical_reader.h"

namespace {

// The carriage returns are written as &#13; because an XML parser turns a literal CR LF into a
// bare LF. As references they survive, and the calendar text keeps its CR LF line ends.
std::string MakeReport(int objects) {
  std::string body =
      "<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\" "
      "xmlns:C=\"urn:ietf:params:xml:ns:caldav\">";
  for (int i = 0; i < objects; ++i) {
    std::string n = std::to_string(i);
    body += "<D:response><D:href>/cal/" + n + ".ics</D:href><D:propstat><D:prop><D:getetag>\"" + n +
            "\"</D:getetag><C:calendar-data>BEGIN:VCALENDAR&#13;\nVERSION:2.0&#13;\n"
            "BEGIN:VEVENT&#13;\nUID:" +
            n + "&#13;\nSUMMARY:Meeting " + n +
            "&#13;\nDTSTART:20240101T100000Z&#13;\nEND:VEVENT&#13;\nEND:VCALENDAR&#13;\n"
            "</C:calendar-data></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat>"
            "</D:response>";
  }
  return body + "</D:multistatus>";
}

struct Reader : zentrik::ReportReplyHost, zentrik::CalendarImportHost {
  zentrik::CalendarEvent event;
  int read = 0;
  int OnResponse(const zentrik::ReportResponse& r) override {
    // The one event serves all responses. Without the reset, a UID left from the object before
    // could make a failed read count as good.
    event.Reset();
    std::string error;
    int code = zentrik::ImportCalendarText(r.calendar_data, zentrik::ImportMode::kFirst, event,
                                           *this, error);
    // An object counts only if its import returned 0 and set a UID. The import's code also goes
    // back to the report reader as the result of this call.
    if (code == 0 && !event.uid.empty()) ++read;
    return code;
  }
};

int ReadAll(const std::string& body) {
  Reader reader;
  std::string error;
  if (zentrik::ReadReportReply(body, reader, error) != 0) return -1;
  return reader.read;
}

}  // namespace

int main() {
  const std::string small = MakeReport(1000);
  const std::string large = MakeReport(10000);
  // Both reports are checked once before the timing, since the timed runs drop their results.
  if (ReadAll(small) != 1000 || ReadAll(large) != 10000) {
    std::fprintf(stderr, "the report was not read whole\n");
    return 1;
  }
  auto [t_small, t_large] =
      zentrik::bench::BestOfBoth([&] { ReadAll(small); }, [&] { ReadAll(large); }, 3);
  // Ten times the objects give about 10 when the work is linear and about 100 when it is
  // quadratic.
  double ratio = t_large / t_small;
  std::printf("report of 1,000 objects: %.3f s; of 10,000: %.3f s; ratio %.2f (goal <= 15)\n",
              t_small, t_large, ratio);
  return ratio <= 15.0 ? 0 : 1;
}

// Report, free-busy and MKCALENDAR bodies, and the reading of report replies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dav/caldav/report_filter.h"
#include "dav/caldav/report_reply.h"

namespace zentrik {
namespace {

// The filter is taken by non-const reference because building fills it too: property_filter_names
// is read back after a call below. The error text is dropped, so a caller that expects a failure
// has to pass code.
std::string Query(ReportFilter& filter, int* code = nullptr) {
  std::string out;
  std::string error;
  int c = BuildCalendarQuery(out, filter, BodyNamespaces{}, error);
  if (code) *code = c;
  return out;
}

// The exact opening bytes for default-constructed BodyNamespaces: D stands for DAV, C for CalDAV,
// and each line ends in CR LF.
constexpr char kHead[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<C:calendar-query xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\">\r\n";

// Compares the whole body, so any new line or changed order shows here. An untouched filter asks
// for both the etag and the calendar data, and event type 0 selects VEVENT inside VCALENDAR.
TEST(CalendarQuery, DefaultBody) {
  ReportFilter filter;
  EXPECT_EQ(Query(filter), std::string(kHead) +
                               "<D:prop>\r\n<D:getetag/>\r\n<C:calendar-data/>\r\n</D:prop>\r\n"
                               "<C:filter>\r\n<C:comp-filter name=\"VCALENDAR\">\r\n"
                               "<C:comp-filter name=\"VEVENT\">\r\n</C:comp-filter>\r\n"
                               "</C:comp-filter>\r\n</C:filter>\r\n</C:calendar-query>\r\n");
}

// One filter object goes through three set-ups, with Reset between them so that no field of one
// leaks into the next body.
TEST(CalendarQuery, DataRulesAndFilters) {
  ReportFilter filter;
  // With type 3 the start date moves into calendar-data as a limit-freebusy-set. No end date is
  // set, so the end attribute is left out.
  filter.event_type = 3;
  filter.start_date = "20240101T000000Z";
  std::string body = Query(filter);
  EXPECT_NE(body.find("<C:calendar-data>\r\n<C:limit-freebusy-set start=\"20240101T000000Z\"/>"
                      "\r\n</C:calendar-data>\r\n"),
            std::string::npos);
  // The default body asks for the etag; this one must not.
  EXPECT_EQ(body.find("getetag"), std::string::npos);

  filter.Reset();
  filter.recur_end = "20250101T000000Z";
  body = Query(filter);
  EXPECT_NE(body.find("<C:limit-recurrence-set end=\"20250101T000000Z\"/>"), std::string::npos);
  // recur_end is still set, and its limit is written inside calendar-data. With the data switched
  // off it has no place to go, so the build fails.
  filter.return_calendar_data = 0;
  int code = 0;
  Query(filter, &code);
  EXPECT_EQ(code, kCalDavFilterError);

  filter.Reset();
  // Type 4 puts VALARM directly under VCALENDAR, with alarm_start as its time range; the last
  // check of this test confirms that no VEVENT appears.
  filter.event_type = 4;
  filter.alarm_start = "A";
  // Holds one finished reference and one bare ampersand: &amp; stays as it is, while the & before
  // x becomes &amp;.
  filter.uid_filter = "<u&amp;&x>";
  // Split at commas, then at the first equals sign. This gives LOCATION with a text, STATUS
  // without one, an empty name, and X with the text a=b. The comma at the end adds no fifth entry.
  filter.property_filter = "LOCATION=Room 1,STATUS,,X=a=b,";
  // The custom filter is copied unescaped right after the closing filter tag, with no line break
  // added, so its text must be finished markup of the caller's.
  filter.custom_filter = "<raw";
  body = Query(filter);
  EXPECT_NE(body.find("<C:comp-filter name=\"VCALENDAR\">\r\n<C:comp-filter name=\"VALARM\">\r\n"
                      "<C:time-range start=\"A\"/>\r\n</C:comp-filter>\r\n"),
            std::string::npos)
      << body;
  EXPECT_NE(body.find("<C:text-match>&lt;u&amp;&amp;x&gt;</C:text-match>"), std::string::npos);
  EXPECT_NE(body.find("<C:prop-filter name=\"LOCATION\" collation=\"i;ascii-octet\">\r\n"
                      "<C:text-match>Room 1</C:text-match>\r\n</C:prop-filter>\r\n"
                      "<C:prop-filter name=\"STATUS\"/>\r\n<C:prop-filter name=\"\"/>\r\n"
                      "<C:prop-filter name=\"X\" collation=\"i;ascii-octet\">\r\n"
                      "<C:text-match>a=b</C:text-match>"),
            std::string::npos)
      << body;
  EXPECT_EQ(filter.property_filter_names.Count(), 4);
  EXPECT_NE(body.find("</C:filter>\r\n<raw</C:calendar-query>\r\n"), std::string::npos);
  EXPECT_EQ(body.find("VEVENT"), std::string::npos);
}

// With just a version set, the name, description and time zone elements are left out altogether
// instead of being written empty.
TEST(MkCalendar, BodiesWithAndWithoutTimeZone) {
  std::string out;
  MkCalendarFields fields;
  fields.version = "2.0";
  BuildMkCalendar(out, fields, BodyNamespaces{});
  EXPECT_EQ(out,
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
            "<C:mkcalendar xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\">\r\n"
            "<D:set>\r\n<D:prop>\r\n<C:supported-calendar-data>\r\n"
            "<C:calendar-data version=\"2.0\" content-type=\"text/calendar\"/>\r\n"
            "</C:supported-calendar-data>\r\n</D:prop>\r\n</D:set>\r\n</C:mkcalendar>\r\n");
  CalendarTimeZone zone;
  // The text ]]> would end the CDATA section early. The writer splits it across two sections: the
  // first ends after ]] and the second starts with >.
  zone.tz_id = "a]]>b";
  fields.calendar_name = "Work <&>";
  fields.description = "D";
  fields.product_id = "-//P//EN";
  // The fields hold a pointer, so zone has to live until the body is built.
  fields.time_zone = &zone;
  BuildMkCalendar(out, fields, BodyNamespaces{});
  EXPECT_NE(out.find("<D:displayname>Work &lt;&amp;&gt;</D:displayname>"), std::string::npos);
  EXPECT_NE(out.find("<C:calendar-description xml:lang=\"en\">D</C:calendar-description>"),
            std::string::npos);
  EXPECT_NE(out.find("<C:calendar-timezone><![CDATA[BEGIN:VCALENDAR\r\nPRODID:-//P//EN\r\n"
                     "VERSION:2.0\r\nBEGIN:VTIMEZONE\r\nTZID:a]]]]><![CDATA[>b\r\n"
                     "END:VTIMEZONE\r\nEND:VCALENDAR\r\n]]></C:calendar-timezone>\r\n"),
            std::string::npos)
      << out;
}

// Every text from a field that goes into a body is escaped, in element content and in
// attribute values alike, so that none can add markup; references stay as the caller gave them.
TEST(Bodies, FieldTextsCannotAddMarkup) {
  // Has a quote to end an attribute, a bracket to end a tag, a new tag, and a reference that must
  // not be escaped twice.
  const std::string evil = "a\"/><x &amp;<";
  const std::string safe = "a&quot;/&gt;&lt;x &amp;&lt;";
  ReportFilter filter;
  filter.start_date = filter.end_date = filter.alarm_start = evil;
  // evil holds neither a comma nor an equals sign, so the joined text splits into exactly one name
  // and one value.
  filter.property_filter = evil + "=" + evil;
  std::string body = Query(filter);
  EXPECT_NE(body.find("<C:time-range start=\"" + safe + "\" end=\"" + safe + "\"/>"),
            std::string::npos)
      << body;
  EXPECT_NE(body.find("<C:prop-filter name=\"" + safe + "\" collation"), std::string::npos);
  EXPECT_NE(body.find("<C:text-match>" + safe + "</C:text-match>"), std::string::npos);
  filter.Reset();
  filter.recur_start = evil;
  body = Query(filter);
  EXPECT_NE(body.find("<C:limit-recurrence-set start=\"" + safe + "\"/>"), std::string::npos);
  std::string free_busy;
  filter.start_date = evil;
  BuildFreeBusyQuery(free_busy, filter, BodyNamespaces{});
  EXPECT_NE(free_busy.find("start=\"" + safe + "\"/>"), std::string::npos) << free_busy;

  std::string mk;
  MkCalendarFields fields;
  fields.calendar_name = evil;
  fields.description = evil;
  fields.version = evil;
  BuildMkCalendar(mk, fields, BodyNamespaces{});
  EXPECT_NE(mk.find("<D:displayname>" + safe + "</D:displayname>"), std::string::npos) << mk;
  EXPECT_NE(mk.find(">" + safe + "</C:calendar-description>"), std::string::npos);
  EXPECT_NE(mk.find("<C:calendar-data version=\"" + safe + "\" content-type"), std::string::npos);
  // A raw tag start anywhere in the body would fail this, also in places the checks above do not
  // name.
  EXPECT_EQ(mk.find("<x"), std::string::npos);
}

// Keeps copies, so the responses can be examined after the reader has returned.
struct Collect : ReportReplyHost {
  std::vector<ReportResponse> seen;
  int OnResponse(const ReportResponse& r) override {
    seen.push_back(r);
    return 0;
  }
};

// The third child is named other, yet it is reported like a response, since the reader goes by
// position under the root and not by the element's name.
TEST(ReportReply, ReadsEveryChildOfTheRoot) {
  // The CR is written as &#13; because an XML parser turns a plain CR LF into LF. The second
  // response has no propstat, so its status comes from the response itself.
  const char* body =
      "<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\" "
      "xmlns:C=\"urn:ietf:params:xml:ns:caldav\">"
      "<D:response><D:href>/a.ics</D:href><D:propstat><D:prop><D:getetag>\"1\"</D:getetag>"
      "<C:calendar-data>BEGIN:VCALENDAR&#13;\nEND:VCALENDAR</C:calendar-data></D:prop>"
      "<D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>"
      "<D:response><D:href>/b.ics</D:href><D:status>HTTP/1.1 404 Not Found</D:status>"
      "</D:response>"
      "<D:other><D:propstat><D:prop><C:calendar-data><![CDATA[X<Y]]></C:calendar-data>"
      "</D:prop></D:propstat></D:other></D:multistatus>";
  Collect host;
  std::string error;
  ASSERT_EQ(ReadReportReply(body, host, error), 0) << error;
  ASSERT_EQ(host.seen.size(), 3u);
  EXPECT_EQ(host.seen[0].href, "/a.ics");
  EXPECT_EQ(host.seen[0].etag, "\"1\"");
  EXPECT_EQ(host.seen[0].status, "HTTP/1.1 200 OK");
  EXPECT_EQ(host.seen[0].calendar_data, "BEGIN:VCALENDAR\r\nEND:VCALENDAR");
  EXPECT_EQ(host.seen[1].status, "HTTP/1.1 404 Not Found");
  EXPECT_EQ(host.seen[1].etag, "");
  EXPECT_EQ(host.seen[2].calendar_data, "X<Y");
}

// An empty multistatus is a success even without a namespace, another root is refused, a cut-off
// text gives 206 and a wrong closing tag 201. In the last two the response is never closed, so the
// host must not see it.
TEST(ReportReply, Failures) {
  struct Case {
    const char* body;
    int code;
  } cases[] = {
      {"<multistatus/>", 0},
      {"<error/>", kCalDavUnrecognized},
      {"<multistatus><response><href>/a", 206},
      {"<multistatus><response></multistatus>", 201},
  };
  for (const Case& c : cases) {
    Collect host;
    std::string error;
    EXPECT_EQ(ReadReportReply(c.body, host, error), c.code) << c.body << " " << error;
    EXPECT_TRUE(host.seen.empty());
  }
}

}  // namespace
}  // namespace zentrik

// CalDAV through its public header, against the scripted peer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/caldav_events.h"
#include "support/component_harness.h"
#include "support/scripted_peer.h"
#include "zentrik/caldav.h"

namespace zentrik::test {
namespace {

// Content-Length is computed from the body, so an empty body still announces 0. Each line in
// headers must bring its own CRLF: Reply("204 No Content", "", "") becomes the status line,
// "Content-Length: 0" and the blank line.
std::string Reply(const std::string& status, const std::string& headers, const std::string& body) {
  return "HTTP/1.1 " + status + "\r\n" + headers +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Reads one request: its head and the body its Content-Length announces.
std::function<void(TestSocket&)> ReadRequest(std::vector<std::string>* requests) {
  // The step keeps only the pointer, so the vector has to live until the peer has run its script.
  return [requests](TestSocket& s) {
    std::string r;
    char c;
    while (r.find("\r\n\r\n") == std::string::npos && s.Receive(&c, 1) == 1) r.push_back(c);
    size_t length = 0;
    size_t at = r.find("Content-Length: ");
    // The 16 skips "Content-Length: " itself, and stoul stops at the CR behind the digits. At this
    // point r holds the head alone, so a body cannot be mistaken for the header; without the
    // header the length stays 0 and no body is read.
    if (at != std::string::npos) length = std::stoul(r.substr(at + 16));
    // The head size includes the blank line, so head + length is the size of the whole request.
    // Reading on past it would block on a client that is waiting for its reply.
    const size_t head = r.size();
    while (r.size() < head + length && s.Receive(&c, 1) == 1) r.push_back(c);
    requests->push_back(r);
  };
}

// Splits at the first blank line; the 4 is the length of its two CRLF pairs. A request without one
// has an empty body.
std::string BodyOf(const std::string& request) {
  size_t at = request.find("\r\n\r\n");
  return at == std::string::npos ? std::string() : request.substr(at + 4);
}

// The object shared by the import, export and PUT tests. One attendee has a parameter and the
// other none, and the alarm puts ACTION before TRIGGER, so a text kept as read can be told from
// one written anew out of the fields.
constexpr char kObject[] =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Server//EN\r\nBEGIN:VEVENT\r\nUID:u1\r\n"
    "SUMMARY:Planning\r\nATTENDEE;CN=A:mailto:a@x\r\nATTENDEE:mailto:b@y\r\n"
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT5M\r\nDESCRIPTION:Soon\r\nEND:VALARM\r\n"
    "END:VEVENT\r\nEND:VCALENDAR\r\n";

// Fixture that joins one component object to one scripted peer on the loopback address. A test
// queues its exchanges, starts the peer, makes its calls and then checks Finish() and the recorded
// requests.
class CalDavTest : public ::testing::Test {
 protected:
  CalDavTest() : client(ZK_TEST_ENTRY_POINTS(CalDAV), CalDavTextArg) {
    client.SetInt(ZK_CALDAV_PROP_TIMEOUT, 10);
  }
  std::string Url(const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(peer.port()) + path;
  }
  // A bare name reads a setting and "name=value" writes it. The return code is dropped, so a test
  // that cares about a refused value reads the setting back.
  std::string Config(const std::string& setting) {
    std::string answer;
    client.CallText(ZK_CALDAV_METHOD_CONFIG, setting, &answer);
    return answer;
  }
  // A failed export is recorded as a test failure but does not stop the test; the caller goes on
  // with whatever text came back.
  std::string Export() {
    std::string text;
    EXPECT_EQ(client.CallAnswer(ZK_CALDAV_METHOD_EXPORT_ICS, &text), 0) << client.LastError();
    return text;
  }
  // CalDAV_Get returns a text as a pointer in an integer. Null is folded into an empty text, so
  // callers look at LastErrorCode to tell a bad index from an empty field.
  std::string Indexed(int id, int index) {
    auto p = reinterpret_cast<const char*>(
        static_cast<intptr_t>(CalDAV_Get(client.object(), id, index, nullptr)));
    return p ? p : "";
  }

  // One request and its reply on a connection of its own.
  void Exchange(const std::string& reply) {
    // Only the second and later exchanges accept explicitly, since each one ends with the client
    // closing its connection. Exchanges are served in the order they were queued.
    if (exchanges_++ > 0) peer.Accept();
    peer.Do(ReadRequest(&requests)).Send(reply).ExpectClose();
  }

  int exchanges_ = 0;
  // Declared before the peer and therefore destroyed after it, because the peer's queued steps
  // write into this vector.
  std::vector<std::string> requests;
  ScriptedPeer peer;
  ComponentHarness client;
};

TEST_F(CalDavTest, DefaultsAndPropertyChecks) {
  EXPECT_EQ(client.GetInt(ZK_CALDAV_PROP_ALARM_COUNT), 0);
  EXPECT_EQ(Indexed(ZK_CALDAV_PROP_ALARM_SUMMARY, 0), "");
  // With a count of 0 even index 0 is out of bounds. Reading gives an empty text and this code,
  // while the setter below returns the same code directly.
  EXPECT_EQ(client.LastErrorCode(), 432);
  EXPECT_EQ(client.LastError(), "Invalid AlarmIndex (out of bounds).");
  EXPECT_EQ(CalDAV_Set(client.object(), ZK_CALDAV_PROP_ALARM_TRIGGER, 0, 0, 0), 432);
  // Raising the count creates an empty alarm, so index 0 becomes valid: its attachment is still
  // empty, but now with error code 0.
  EXPECT_EQ(client.SetInt(ZK_CALDAV_PROP_ALARM_COUNT, 1), 0);
  EXPECT_EQ(Indexed(ZK_CALDAV_PROP_ALARM_ATTACH, 0), "");
  EXPECT_EQ(client.LastErrorCode(), 0);
  // The index is valid by now, so 222 is about the value 4 and not about the index.
  EXPECT_EQ(CalDAV_Set(client.object(), ZK_CALDAV_PROP_ALARM_ACTION, 0, 4, 0), 222);

  // The report filter accepts 4, a value the EventType property refuses, and the two refusals
  // differ in their text. A refused value leaves the earlier one in place, which is why 4 is read
  // back after the attempt with 5.
  EXPECT_EQ(client.SetInt(ZK_CALDAV_PROP_REPORT_FILTER_EVENT_TYPE, 4), 0);
  EXPECT_EQ(client.SetInt(ZK_CALDAV_PROP_REPORT_FILTER_EVENT_TYPE, 5), 222);
  EXPECT_EQ(client.LastError(), "Invalid EventType.");
  EXPECT_EQ(client.GetInt(ZK_CALDAV_PROP_REPORT_FILTER_EVENT_TYPE), 4);
  EXPECT_EQ(client.SetInt(ZK_CALDAV_PROP_EVENT_TYPE, 4), 222);
  EXPECT_EQ(client.LastError(), "Invalid value for EventType.");
  EXPECT_EQ(client.SetText(ZK_CALDAV_PROP_FREE_BUSY_RANGE, "x"), -1);
  // Custom properties have an index error of their own, 280 rather than the 432 of the alarms.
  EXPECT_EQ(CalDAV_CheckIndex(client.object(), ZK_CALDAV_PROP_CUSTOM_PROPERTY_NAME, 0), 280);
  EXPECT_EQ(client.LastError(), "Invalid CustomProperty index.");
  EXPECT_EQ(client.GetInt(ZK_CALDAV_PROP_RETURN_CALENDAR_DATA), 1);
  EXPECT_EQ(client.GetInt(ZK_CALDAV_PROP_PROXY_PORT), 80);
  EXPECT_EQ(client.GetText(ZK_CALDAV_PROP_LOCK_TYPE), "write");

  EXPECT_EQ(Config("Version"), "2.0");
  EXPECT_NE(Config("ProductId").find("Zentrik"), std::string::npos);
  // Writing this setting has no effect: it still reads empty afterwards. It gets its value from an
  // object that is read, as the import test shows.
  EXPECT_EQ(Config("ServerProductId=x"), "");
  EXPECT_EQ(Config("ServerProductId"), "");
  // A value that is not a number leaves the scheme reading as 0.
  EXPECT_EQ(Config("AuthScheme=abc"), "");
  EXPECT_EQ(Config("AuthScheme"), "0");
  // A negative timeout is accepted and kept as given, not clamped.
  EXPECT_EQ(client.SetInt(ZK_CALDAV_PROP_TIMEOUT, -1), 0);
  EXPECT_EQ(client.GetInt(ZK_CALDAV_PROP_TIMEOUT), -1);
}

TEST_F(CalDavTest, ImportReadsFieldsAndExportKeepsTheTextUntilAFieldChanges) {
  ASSERT_EQ(client.CallText(ZK_CALDAV_METHOD_IMPORT_ICS, kObject), 0) << client.LastError();
  EXPECT_EQ(client.Count(ZK_CALDAV_EVENT_EVENT_DETAILS), 1);
  EXPECT_EQ(client.GetText(ZK_CALDAV_PROP_SUMMARY), "Planning");
  // Several attendees read as one list joined by commas and without their parameters. The CN=A is
  // therefore visible only in the exported text.
  EXPECT_EQ(client.GetText(ZK_CALDAV_PROP_ATTENDEE), "mailto:a@x,mailto:b@y");
  EXPECT_EQ(client.GetInt(ZK_CALDAV_PROP_ALARM_COUNT), 1);
  EXPECT_EQ(Indexed(ZK_CALDAV_PROP_ALARM_DESCRIPTION, 0), "Soon");
  EXPECT_EQ(Config("ServerProductId"), "-//Server//EN");

  std::string text = Export();
  // Export adds METHOD:REQUEST directly after the first line, although the imported text has no
  // such line; VERSION then follows as it was read.
  EXPECT_EQ(text.rfind("BEGIN:VCALENDAR\r\nMETHOD:REQUEST\r\nVERSION:2.0", 0), 0u) << text;
  EXPECT_NE(text.find("ATTENDEE;CN=A:mailto:a@x"), std::string::npos);

  // One changed field is enough to have the object written from its fields instead of from the
  // kept text.
  ASSERT_EQ(client.SetText(ZK_CALDAV_PROP_SUMMARY, "Review"), 0);
  text = Export();
  EXPECT_NE(text.find("SUMMARY:Review\r\n"), std::string::npos) << text;
  // The attendees were not changed: they keep their parameters.
  EXPECT_NE(text.find("ATTENDEE;CN=A:mailto:a@x\r\nATTENDEE:mailto:b@y\r\n"), std::string::npos);
  // The rewritten alarm shows the writer's own order: TRIGGER comes before ACTION, and a REPEAT:0
  // appears that the imported alarm did not have.
  EXPECT_NE(text.find("BEGIN:VALARM\r\nTRIGGER:-PT5M\r\nREPEAT:0\r\nACTION:DISPLAY\r\n"
                      "DESCRIPTION:Soon\r\nEND:VALARM\r\n"),
            std::string::npos);

  // A text the reader refuses is not kept.
  EXPECT_EQ(client.CallText(ZK_CALDAV_METHOD_IMPORT_ICS, "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\n"),
            206);
  // Neither VEVENT nor VCALENDAR is closed in that text, hence the balance error.
  EXPECT_EQ(client.LastError(), "Document contains unbalanced elements.");
  std::string deep = "BEGIN:VCALENDAR\r\n";
  // 300 levels inside VCALENDAR make 301, above the limit of 256. Every level is closed again, so
  // depth is the only reason to refuse this text.
  for (int i = 0; i < 300; ++i) deep += "BEGIN:X\r\n";
  for (int i = 0; i < 300; ++i) deep += "END:X\r\n";
  deep += "END:VCALENDAR\r\n";
  EXPECT_EQ(client.CallText(ZK_CALDAV_METHOD_IMPORT_ICS, deep), ZK_ERR_LIMIT_REACHED);
  EXPECT_EQ(client.LastError(), "Elements nested too deeply: the limit is 256 levels.");
  // After the refused imports the method line must still not be repeated behind VERSION.
  EXPECT_EQ(Export().find("BEGIN:VCALENDAR\r\nMETHOD:REQUEST\r\nVERSION:2.0\r\nMETHOD"),
            std::string::npos);
}

TEST_F(CalDavTest, ExportInUtf16AndHandlersThatExportDuringEvents) {
  int exported = 0;
  // Calls back into the object while the import is still delivering its events; the export has to
  // succeed there too.
  client.OnEvent([&](const Event& e) {
    if (e.id != ZK_CALDAV_EVENT_EVENT_DETAILS) return;
    std::string text;
    if (client.CallAnswer(ZK_CALDAV_METHOD_EXPORT_ICS, &text) == 0) ++exported;
  });
  ASSERT_EQ(client.CallText(ZK_CALDAV_METHOD_IMPORT_ICS, kObject), 0) << client.LastError();
  EXPECT_EQ(exported, 1);
  const Event* details = client.Last(ZK_CALDAV_EVENT_EVENT_DETAILS);
  ASSERT_NE(details, nullptr);
  // The event carries the text exactly as it was passed in, without the METHOD line that the
  // handler's export adds to its own answer.
  EXPECT_EQ(details->Text(3), kObject);

  int64_t values[1] = {0};
  int lengths[2] = {0, 0};
  // Adding ZK_WIDE to the method id selects the UTF-16 form. The answer comes back as a pointer in
  // values[0], so the array is an output here.
  ASSERT_EQ(CalDAV_Do(client.object(), ZK_CALDAV_METHOD_EXPORT_ICS + ZK_WIDE, 1, values, lengths),
            0);
  auto wide = reinterpret_cast<const char16_t*>(static_cast<intptr_t>(values[0]));
  ASSERT_NE(wide, nullptr);
  // "BEGIN:VCALENDAR" is 15 characters long.
  EXPECT_EQ(std::u16string(wide).substr(0, 15), u"BEGIN:VCALENDAR");

  // The answer slot is written whatever count the caller gives.
  int64_t slot[1] = {0};
  // With a count of 0 the caller still has to provide room for one value, because the answer's
  // address is stored there.
  ASSERT_EQ(CalDAV_Do(client.object(), ZK_CALDAV_METHOD_EXPORT_ICS, 0, slot, lengths), 0);
  auto narrow = reinterpret_cast<const char*>(static_cast<intptr_t>(slot[0]));
  ASSERT_NE(narrow, nullptr);
  EXPECT_EQ(std::string(narrow).substr(0, 15), "BEGIN:VCALENDAR");
}

// Each EventDetails of a text with several objects carries the text's own texts, even when a
// handler of an earlier one exported the object (which writes CalendarData) or sent a request
// of its own (which resets the record and replaces the last reply).
TEST_F(CalDavTest, EventDetailsKeepTheirTextsWhenAHandlerExportsOrSendsARequest) {
  const std::string two =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:1\r\nSUMMARY:First\r\n"
      "END:VEVENT\r\nBEGIN:VEVENT\r\nUID:2\r\nSUMMARY:Second\r\nEND:VEVENT\r\n"
      "END:VCALENDAR\r\n";
  // The first reply answers the GET, the second the OPTIONS request that the handler sends in the
  // middle of the GET's events. The import in between uses neither.
  Exchange(Reply("200 OK", "Content-Type: text/calendar\r\nETag: \"g1\"\r\n", two));
  Exchange(Reply("204 No Content", "", ""));
  peer.Start();
  const std::string options_url = Url("/options");
  bool send_request = false;
  client.OnEvent([&](const Event& e) {
    if (e.id != ZK_CALDAV_EVENT_EVENT_DETAILS) return;
    if (send_request) {
      // Cleared before the call so that only the first EventDetails sends a request. A second one
      // would find no scripted exchange; the later event takes the export branch instead.
      send_request = false;
      EXPECT_EQ(client.CallText(ZK_CALDAV_METHOD_GET_CALENDAR_OPTIONS, options_url), 0);
    } else {
      std::string text;
      EXPECT_EQ(client.CallAnswer(ZK_CALDAV_METHOD_EXPORT_ICS, &text), 0);
    }
  });
  ASSERT_EQ(client.CallText(ZK_CALDAV_METHOD_IMPORT_ICS, two), 0) << client.LastError();
  std::vector<std::string> data;
  for (const Event& e : client.events())
    if (e.id == ZK_CALDAV_EVENT_EVENT_DETAILS) data.push_back(e.Text(3));
  // There are two objects, hence two events, and each carries the whole text rather than its own
  // part of it.
  EXPECT_EQ(data, (std::vector<std::string>{two, two}));

  // Drops the import's events so that the list below holds only those of the GET.
  client.events().clear();
  send_request = true;
  const std::string url = Url("/cal/two.ics");
  ASSERT_EQ(client.CallText(ZK_CALDAV_METHOD_GET_CALENDAR_EVENT, url), 0) << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  std::vector<std::string> seen;
  for (const Event& e : client.events()) {
    if (e.id != ZK_CALDAV_EVENT_EVENT_DETAILS) continue;
    seen.push_back(e.Text(0) + "|" + e.Text(1) + "|" + e.Text(2) + "|" + e.Text(3));
  }
  // The handler's OPTIONS reply is a 204 without an ETag. If the second event read its texts from
  // the last reply, it would show that status and an empty ETag here.
  const std::string expected = url + "|HTTP/1.1 200 OK|\"g1\"|" + two;
  EXPECT_EQ(seen, (std::vector<std::string>{expected, expected}));
  // The properties hold the last object delivered, while the export still contains the first one
  // because the text was kept whole.
  EXPECT_EQ(client.GetText(ZK_CALDAV_PROP_SUMMARY), "Second");
  const std::string exported = Export();
  EXPECT_NE(exported.find("SUMMARY:First\r\n"), std::string::npos) << exported;
}

TEST_F(CalDavTest, DebugTraceShowsTheXmlFormAndAnInterruptBetweenObjectsStopsNothing) {
  Config("DebugTrace=True");
  client.OnEvent([&](const Event& e) {
    // The interrupt comes from inside an event of the import, which must nevertheless finish with
    // 0 and leave no error text.
    if (e.id == ZK_CALDAV_EVENT_EVENT_DETAILS) client.Call(ZK_CALDAV_METHOD_INTERRUPT);
  });
  ASSERT_EQ(client.CallText(ZK_CALDAV_METHOD_IMPORT_ICS, kObject), 0) << client.LastError();
  EXPECT_EQ(client.LastError(), "");
  const Event* trace = client.Last(ZK_CALDAV_EVENT_TRANSFER);
  ASSERT_NE(trace, nullptr);
  EXPECT_EQ(trace->Int(0), 2);
  // In the XML form a parameter becomes an attribute and the value becomes the element's content.
  EXPECT_NE(trace->Text(3).find("<ATTENDEE CN=\"A\">mailto:a@x</ATTENDEE>"), std::string::npos)
      << trace->Text(3);
  const Event* details = client.Last(ZK_CALDAV_EVENT_EVENT_DETAILS);
  ASSERT_NE(details, nullptr);
  // With the trace on, EventDetails carries the object's XML form starting at its own element, not
  // the calendar text it carries otherwise.
  EXPECT_EQ(details->Text(3).rfind("<VEVENT>", 0), 0u) << details->Text(3);
}

// A report with two responses, one holding a VEVENT and one a VTODO, each with its own href and
// ETag. DAV: is the default namespace here, whereas the client's requests use the prefix D, so
// elements have to be matched by namespace and not by prefix.
constexpr char kReport[] =
    "<?xml version=\"1.0\"?>\r\n<multistatus xmlns=\"DAV:\" "
    "xmlns:C=\"urn:ietf:params:xml:ns:caldav\">"
    "<response><href>/cal/1.ics</href><propstat><prop><getetag>\"e1\"</getetag>"
    "<C:calendar-data>BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:1\r\nSUMMARY:One\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n</C:calendar-data></prop><status>HTTP/1.1 200 OK</status></propstat>"
    "</response>"
    "<response><href>/cal/2.ics</href><propstat><prop><getetag>\"e2\"</getetag>"
    "<C:calendar-data>BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:2\r\nSUMMARY:Two\r\nEND:VTODO\r\n"
    "END:VCALENDAR\r\n</C:calendar-data></prop><status>HTTP/1.1 200 OK</status></propstat>"
    "</response></multistatus>";

TEST_F(CalDavTest, TwoReportsInARowDeclareOnlyTheirOwnNamespaces) {
  for (int i = 0; i < 2; ++i) {
    Exchange(Reply("207 Multi-Status", "Content-Type: text/xml; charset=utf-8\r\n", kReport));
  }
  peer.Start();
  // The property value is not the header value: 2 goes out as "Depth: 1", as checked below.
  client.SetInt(ZK_CALDAV_PROP_DEPTH, 2);
  // The "<" has to reach the request body as "&lt;", otherwise the query would not be well-formed
  // XML.
  client.SetText(ZK_CALDAV_PROP_REPORT_FILTER_UID, "a<b");
  ASSERT_EQ(client.CallText(ZK_CALDAV_METHOD_GET_CALENDAR_REPORT, Url("/cal/")), 0)
      << client.LastError();
  ASSERT_EQ(client.CallText(ZK_CALDAV_METHOD_GET_CALENDAR_REPORT, Url("/cal/")), 0)
      << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  ASSERT_EQ(requests.size(), 2u);
  for (const std::string& r : requests) {
    EXPECT_EQ(r.rfind("REPORT /cal/ HTTP/1.1\r\n", 0), 0u) << r;
    EXPECT_NE(r.find("Depth: 1\r\n"), std::string::npos);
    EXPECT_NE(r.find("Content-Type: text/xml; charset=\"utf-8\"\r\n"), std::string::npos);
    EXPECT_NE(BodyOf(r).find("<C:calendar-query xmlns:D=\"DAV:\" "
                             "xmlns:C=\"urn:ietf:params:xml:ns:caldav\">\r\n"),
              std::string::npos)
        << BodyOf(r);
    EXPECT_NE(BodyOf(r).find("<C:text-match>a&lt;b</C:text-match>"), std::string::npos);
  }
  // Equal bodies show that the second request inherits no declarations or other leftovers from the
  // first.
  EXPECT_EQ(BodyOf(requests[0]), BodyOf(requests[1]));
  // Two reports with two responses each give four events.
  ASSERT_EQ(client.Count(ZK_CALDAV_EVENT_EVENT_DETAILS), 4);
  const Event* last = client.Last(ZK_CALDAV_EVENT_EVENT_DETAILS);
  // For a report the event's address is the href of the response and its status comes from the
  // propstat, not from the request's URL or the HTTP status line.
  EXPECT_EQ(last->Text(0), "/cal/2.ics");
  EXPECT_EQ(last->Text(1), "HTTP/1.1 200 OK");
  EXPECT_EQ(last->Text(2), "\"e2\"");
  EXPECT_EQ(client.GetText(ZK_CALDAV_PROP_SUMMARY), "Two");
  // The last object is a VTODO, which reads as event type 1.
  EXPECT_EQ(client.GetInt(ZK_CALDAV_PROP_EVENT_TYPE), 1);
  EXPECT_EQ(client.GetText(ZK_CALDAV_PROP_ETAG), "\"e2\"");
}

TEST_F(CalDavTest, ReportRepliesThatAreEmptyCutOffOrForeign) {
  // 300 characters end inside the first status text, after "HTTP/1.1 20". The first object's
  // calendar data is complete by then, so the zero event count below shows that nothing is
  // delivered from a reply that is cut off later.
  const std::string cut(kReport, 300);
  Exchange(Reply("207 Multi-Status", "", ""));
  Exchange(Reply("207 Multi-Status", "", cut));
  Exchange(Reply("207 Multi-Status", "", "<error/>"));
  peer.Start();
  // An empty body is not a failure: the call returns 0 and an Error event carries 701 as a
  // warning.
  EXPECT_EQ(client.CallText(ZK_CALDAV_METHOD_GET_CALENDAR_REPORT, Url("/c/")), 0);
  const Event* warning = client.Last(ZK_CALDAV_EVENT_ERROR);
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(warning->Int(0), 701);
  EXPECT_EQ(warning->Text(1), "Calendar is empty.");
  // The cut reply fails as unbalanced with 206, the same code as an unbalanced calendar text. The
  // next one is well-formed, but its root is not a multistatus, and gives 700.
  EXPECT_EQ(client.CallText(ZK_CALDAV_METHOD_GET_CALENDAR_REPORT, Url("/c/")), 206);
  EXPECT_EQ(client.CallText(ZK_CALDAV_METHOD_GET_CALENDAR_REPORT, Url("/c/")), 700);
  EXPECT_EQ(client.LastError(), "Unrecognized response.");
  EXPECT_EQ(client.Count(ZK_CALDAV_EVENT_EVENT_DETAILS), 0);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(CalDavTest, RequestsFromEventsOfARunningRequestAreRefused) {
  peer.Do(ReadRequest(&requests)).Send(Reply("207 Multi-Status", "", kReport)).ExpectClose();
  peer.Start();
  int refused = 0;
  std::string url_during;
  // Status arrives while the request is still running, so both nested calls must get 143.
  // EventDetails differs: another test sends a request from there and succeeds.
  client.OnEvent([&](const Event& e) {
    if (e.id != ZK_CALDAV_EVENT_STATUS) return;
    if (client.CallText(ZK_CALDAV_METHOD_PUT_CALENDAR_EVENT, "http://127.0.0.1:1/x") == 143)
      ++refused;
    if (client.CallText(ZK_CALDAV_METHOD_GET_CALENDAR_REPORT, "http://127.0.0.1:1/y") == 143)
      ++refused;
  });
  ASSERT_EQ(client.CallText(ZK_CALDAV_METHOD_GET_CALENDAR_REPORT, Url("/cal/")), 0)
      << client.LastError();
  // Two refusals mean one Status event in which both calls were turned down. The outer request
  // must be unharmed and still deliver both objects.
  EXPECT_EQ(refused, 2);
  EXPECT_EQ(client.Count(ZK_CALDAV_EVENT_EVENT_DETAILS), 2);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(CalDavTest, GetThenPutSendsTheTextBackAndAChangedObjectFromItsFields) {
  std::string object = std::string(kObject);
  // The URL goes in after the alarm, just before the event ends, which makes this text differ from
  // kObject and gives the URL property something to read.
  object.insert(object.find("END:VEVENT"), "URL:http://x/1\r\n");
  Exchange(Reply("200 OK", "Content-Type: text/calendar\r\nETag: \"g1\"\r\n", object));
  Exchange(Reply("201 Created", "ETag: \"p1\"\r\n", ""));
  Exchange(Reply("204 No Content", "", ""));
  Exchange(Reply("201 Created", "", ""));
  peer.Start();
  ASSERT_EQ(client.CallText(ZK_CALDAV_METHOD_GET_CALENDAR_EVENT, Url("/cal/1.ics")), 0)
      << client.LastError();
  EXPECT_EQ(client.GetText(ZK_CALDAV_PROP_ETAG), "\"g1\"");
  EXPECT_EQ(client.GetText(ZK_CALDAV_PROP_URL), "http://x/1");
  // Nothing was changed since the GET, so the body sent must equal the received object byte for
  // byte.
  ASSERT_EQ(client.CallText(ZK_CALDAV_METHOD_PUT_CALENDAR_EVENT, Url("/cal/1.ics")), 0);
  EXPECT_EQ(client.GetText(ZK_CALDAV_PROP_ETAG), "\"p1\"");
  // A line break in a value must not start a new property. The CRLF is written as a backslash and
  // an n, so the "UID:evil" stays part of the LOCATION value.
  client.SetText(ZK_CALDAV_PROP_LOCATION, "Room\r\nUID:evil");
  ASSERT_EQ(client.CallText(ZK_CALDAV_METHOD_PUT_CALENDAR_EVENT, Url("/cal/1.ics")), 0);
  // The second PUT's reply has no ETag, so the property is emptied rather than left at the "p1" of
  // the reply before.
  EXPECT_EQ(client.GetText(ZK_CALDAV_PROP_ETAG), "");
  int64_t args[2] = {reinterpret_cast<intptr_t>(Url("/cal/1.ics").c_str()), 0};
  std::string destination = Url("/cal/2.ics");
  args[1] = reinterpret_cast<intptr_t>(destination.c_str());
  std::string source = Url("/cal/1.ics");
  args[0] = reinterpret_cast<intptr_t>(source.c_str());
  int lengths[3] = {0, 0, 0};
  ASSERT_EQ(CalDAV_Do(client.object(), ZK_CALDAV_METHOD_COPY_RESOURCE, 2, args, lengths), 0);
  EXPECT_EQ(peer.Finish(), "");
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].rfind("GET /cal/1.ics HTTP/1.1\r\n", 0), 0u);
  EXPECT_EQ(requests[1].rfind("PUT /cal/1.ics HTTP/1.1\r\n", 0), 0u);
  EXPECT_NE(requests[1].find("Content-Type: text/calendar\r\n"), std::string::npos);
  EXPECT_EQ(BodyOf(requests[1]), object);
  std::string rewritten = BodyOf(requests[2]);
  EXPECT_NE(rewritten.find("LOCATION:Room\\nUID:evil\r\n"), std::string::npos) << rewritten;
  EXPECT_NE(rewritten.find("URL:http://x/1\r\n"), std::string::npos);
  // A stored object gets no METHOD line; only ExportICS adds one.
  EXPECT_EQ(rewritten.find("METHOD:"), std::string::npos);
  EXPECT_EQ(requests[3].rfind("COPY /cal/1.ics HTTP/1.1\r\n", 0), 0u);
  EXPECT_EQ(BodyOf(requests[3]), "");
}

// An edit of one field writes the rest back as it came: the time zone and its reference, the
// attendees' parameters, repeated and unknown properties. Changed fields lose what was read.
TEST_F(CalDavTest, AnEditedObjectKeepsWhatTheApplicationDidNotChange) {
  // A zone with rules for both halves of the year and the extra property X-LIC-LOCATION, which
  // later serves to tell this zone from one the component writes itself.
  const std::string zone =
      "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nX-LIC-LOCATION:Europe/Berlin\r\n"
      "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nTZNAME:CEST\r\n"
      "DTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\n"
      "BEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\n"
      "DTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\n"
      "END:VTIMEZONE\r\n";
  // Each line stands for something a plain field value would lose: a TZID reference, a quoted
  // parameter with a semicolon inside, a property that occurs twice, a language parameter, and the
  // names X-APP-ID and GEO.
  const std::string object =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Server//EN\r\n" + zone +
      "BEGIN:VEVENT\r\nUID:e1\r\nDTSTAMP:20260101T000000Z\r\n"
      "DTSTART;TZID=Europe/Berlin:20260105T100000\r\n"
      "DTEND;TZID=Europe/Berlin:20260105T110000\r\n"
      "ATTENDEE;CN=Bob;PARTSTAT=ACCEPTED:mailto:bob@x.com\r\n"
      "ATTENDEE;CN=\"Doe; Jane\";ROLE=CHAIR:mailto:jane@x.com\r\n"
      "CATEGORIES:a\r\nCATEGORIES:b\r\nLOCATION:Old\r\nSUMMARY;LANGUAGE=de:Treffen\r\n"
      "X-APP-ID:42\r\nGEO:52.5;13.4\r\nSEQUENCE:3\r\n"
      "END:VEVENT\r\nEND:VCALENDAR\r\n";
  Exchange(Reply("200 OK", "Content-Type: text/calendar\r\n", object));
  Exchange(Reply("204 No Content", "", ""));
  peer.Start();
  ASSERT_EQ(client.CallText(ZK_CALDAV_METHOD_GET_CALENDAR_EVENT, Url("/cal/e1.ics")), 0)
      << client.LastError();
  ASSERT_EQ(client.SetText(ZK_CALDAV_PROP_LOCATION, "New"), 0);
  ASSERT_EQ(client.CallText(ZK_CALDAV_METHOD_PUT_CALENDAR_EVENT, Url("/cal/e1.ics")), 0)
      << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  ASSERT_EQ(requests.size(), 2u);
  const std::string put = BodyOf(requests[1]);
  const size_t begin = put.find("BEGIN:VEVENT\r\n");
  ASSERT_NE(begin, std::string::npos) << put;
  // The zone has to stand unchanged directly in front of the event that refers to it.
  EXPECT_NE(put.find("\r\n" + zone + "BEGIN:VEVENT\r\n"), std::string::npos) << put;
  // Compares through to the end of the body, so nothing may be added either. Fields come in the
  // writer's order, which moves DTEND behind CATEGORIES; X-APP-ID and GEO follow last in the order
  // they were read. LOCATION is the only value that differs.
  EXPECT_EQ(put.substr(begin),
            "BEGIN:VEVENT\r\nUID:e1\r\nDTSTAMP:20260101T000000Z\r\n"
            "DTSTART;TZID=Europe/Berlin:20260105T100000\r\n"
            "ATTENDEE;CN=Bob;PARTSTAT=ACCEPTED:mailto:bob@x.com\r\n"
            "ATTENDEE;CN=\"Doe; Jane\";ROLE=CHAIR:mailto:jane@x.com\r\n"
            "CATEGORIES:a\r\nCATEGORIES:b\r\n"
            "DTEND;TZID=Europe/Berlin:20260105T110000\r\nLOCATION:New\r\n"
            "SEQUENCE:3\r\nSUMMARY;LANGUAGE=de:Treffen\r\nX-APP-ID:42\r\nGEO:52.5;13.4\r\n"
            "END:VEVENT\r\nEND:VCALENDAR\r\n");

  // What the application changes goes out as it set it; an own property wins over a read one.
  client.SetText(ZK_CALDAV_PROP_DT_START, "20260106T100000");
  client.SetText(ZK_CALDAV_PROP_ATTENDEE, "mailto:c@x.com");
  client.SetText(ZK_CALDAV_PROP_TZ_ID, "Europe/Paris");
  // The property has the same name as one that was read, to see which of the two is written.
  int64_t custom[2] = {reinterpret_cast<intptr_t>("X-APP-ID"), reinterpret_cast<intptr_t>("43")};
  int lengths[2] = {0, 0};
  ASSERT_EQ(CalDAV_Do(client.object(), ZK_CALDAV_METHOD_ADD_CUSTOM_PROPERTY, 2, custom, lengths),
            0);
  std::string text = Export();
  // The start was set by the application, so it goes out without the TZID parameter it was read
  // with, and the new attendee replaces both old ones. CATEGORIES was not touched.
  EXPECT_NE(text.find("\r\nDTSTART:20260106T100000\r\nATTENDEE:mailto:c@x.com\r\nCATEGORIES:a"),
            std::string::npos)
      << text;
  // A changed zone name brings a newly written zone; none of the lines read for Berlin may remain
  // in it.
  EXPECT_NE(text.find("BEGIN:VTIMEZONE\r\nTZID:Europe/Paris\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("X-LIC-LOCATION"), std::string::npos) << text;
  EXPECT_EQ(text.find("X-APP-ID:42"), std::string::npos) << text;
  EXPECT_NE(text.find("X-APP-ID:43\r\n"), std::string::npos) << text;
  // Another object (a UID of its own) takes nothing of the one read.
  client.SetText(ZK_CALDAV_PROP_UID, "e2");
  text = Export();
  // With the new UID the fields keep their plain values but lose what was remembered from the read
  // text: DTEND has no TZID, the second CATEGORIES is gone, and so is GEO.
  EXPECT_NE(text.find("\r\nCATEGORIES:a\r\nDTEND:20260105T110000\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("GEO:"), std::string::npos) << text;
}

// OPTIONS, a calendar lock and its release, and a move that carries the lock; a custom
// property added by the application is written into the exported object.
TEST_F(CalDavTest, OptionsLockUnlockMoveAndACustomProperty) {
  // The token sits in an href inside locktoken, which is where the client has to find it.
  const std::string lock =
      "<?xml version=\"1.0\"?><D:prop xmlns:D=\"DAV:\"><D:lockdiscovery><D:activelock>"
      "<D:locktoken><D:href>opaquelocktoken:c1</D:href></D:locktoken></D:activelock>"
      "</D:lockdiscovery></D:prop>";
  Exchange(Reply("200 OK", "DAV: 1, calendar-access\r\n", ""));
  Exchange(Reply("200 OK", "Content-Type: text/xml\r\n", lock));
  Exchange(Reply("204 No Content", "", ""));
  Exchange(Reply("201 Created", "", ""));
  peer.Start();
  ASSERT_EQ(client.CallText(ZK_CALDAV_METHOD_GET_CALENDAR_OPTIONS, Url("/cal/")), 0)
      << client.LastError();
  std::string dav;
  // Header events carry the name first and the value second.
  for (const Event& e : client.events())
    if (e.id == ZK_CALDAV_EVENT_HEADER && e.Text(0) == "DAV") dav = e.Text(1);
  EXPECT_EQ(dav, "1, calendar-access");
  ASSERT_EQ(client.CallText(ZK_CALDAV_METHOD_LOCK_CALENDAR, Url("/cal/")), 0) << client.LastError();
  // The token is stored without angle brackets; UNLOCK and MOVE add them when they write their
  // headers.
  EXPECT_EQ(client.GetText(ZK_CALDAV_PROP_LOCK_TOKEN), "opaquelocktoken:c1");
  ASSERT_EQ(client.CallText(ZK_CALDAV_METHOD_UNLOCK_CALENDAR, Url("/cal/")), 0)
      << client.LastError();
  std::string source = Url("/cal/1.ics");
  std::string destination = Url("/cal/2.ics");
  // The array holds only the addresses of the two strings, so both are named variables that live
  // past the call.
  int64_t args[2] = {reinterpret_cast<intptr_t>(source.c_str()),
                     reinterpret_cast<intptr_t>(destination.c_str())};
  int lengths[2] = {0, 0};
  ASSERT_EQ(CalDAV_Do(client.object(), ZK_CALDAV_METHOD_MOVE_RESOURCE, 2, args, lengths), 0)
      << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].rfind("OPTIONS /cal/ HTTP/1.1\r\n", 0), 0u);
  // OPTIONS goes out without a Depth header.
  EXPECT_EQ(requests[0].find("Depth:"), std::string::npos);
  EXPECT_EQ(requests[1].rfind("LOCK /cal/ HTTP/1.1\r\n", 0), 0u);
  EXPECT_NE(requests[1].find("Content-Type: text/xml; charset=\"utf-8\"\r\n"), std::string::npos);
  EXPECT_NE(BodyOf(requests[1]).find("lockinfo"), std::string::npos);
  EXPECT_EQ(requests[2].rfind("UNLOCK /cal/ HTTP/1.1\r\n", 0), 0u);
  EXPECT_NE(requests[2].find("Lock-Token: <opaquelocktoken:c1>\r\n"), std::string::npos);
  EXPECT_EQ(requests[3].rfind("MOVE /cal/1.ics HTTP/1.1\r\n", 0), 0u);
  EXPECT_NE(requests[3].find("Destination: " + destination + "\r\n"), std::string::npos);
  // The MOVE still sends the token although the UNLOCK came before it, so the release does not
  // clear the stored token.
  EXPECT_NE(requests[3].find("If: (<opaquelocktoken:c1>)\r\n"), std::string::npos);

  client.SetText(ZK_CALDAV_PROP_UID, "u9");
  int64_t custom[2] = {reinterpret_cast<intptr_t>("X-ROOM"), reinterpret_cast<intptr_t>("12")};
  ASSERT_EQ(CalDAV_Do(client.object(), ZK_CALDAV_METHOD_ADD_CUSTOM_PROPERTY, 2, custom, lengths),
            0);
  EXPECT_EQ(client.GetInt(ZK_CALDAV_PROP_CUSTOM_PROPERTY_COUNT), 1);
  EXPECT_NE(Export().find("X-ROOM:12\r\n"), std::string::npos);
}

TEST_F(CalDavTest, OnlyAReplyThatNamesItsCharsetIsConverted) {
  // The bytes C3 A9 are the UTF-8 form of one accented letter; a conversion to Latin-1 turns them
  // into the single byte E9.
  const std::string object =
      "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:caf\xC3\xA9\r\nEND:VEVENT\r\n"
      "END:VCALENDAR\r\n";
  Exchange(Reply("200 OK", "Content-Type: text/calendar\r\n", object));
  Exchange(Reply("200 OK", "Content-Type: text/calendar; charset=utf-8\r\n", object));
  // A fold inside a two-byte character: the halves join before the conversion.
  Exchange(Reply("200 OK", "Content-Type: text/calendar; charset=utf-8\r\n",
                 "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:caf\xC3\r\n \xA9s\r\nEND:VEVENT\r\n"
                 "END:VCALENDAR\r\n"));
  peer.Start();
  // Code page 28591 is Latin-1, in which every converted result below has one byte per letter.
  Config("CodePage=28591");
  ASSERT_EQ(client.CallText(ZK_CALDAV_METHOD_GET_CALENDAR_EVENT, Url("/b.ics")), 0)
      << client.LastError();
  // The reply names no charset, so its bytes pass through unchanged in spite of the code page.
  EXPECT_EQ(client.GetText(ZK_CALDAV_PROP_SUMMARY), "caf\xC3\xA9");
  ASSERT_EQ(client.CallText(ZK_CALDAV_METHOD_GET_CALENDAR_EVENT, Url("/a.ics")), 0);
  EXPECT_EQ(client.GetText(ZK_CALDAV_PROP_SUMMARY), "caf\xE9");
  ASSERT_EQ(client.CallText(ZK_CALDAV_METHOD_GET_CALENDAR_EVENT, Url("/c.ics")), 0);
  // Unfolding removes the CRLF and the space, which puts C3 and A9 side by side. Converting line
  // by line would instead meet two broken halves.
  EXPECT_EQ(client.GetText(ZK_CALDAV_PROP_SUMMARY), "caf\xE9s");
  // An application's own text is never taken for the last reply's.
  ASSERT_EQ(client.CallText(ZK_CALDAV_METHOD_IMPORT_ICS, object), 0);
  // The text is the same as in the replies, but it comes from the application and so stays
  // unconverted, even right after a reply that was converted.
  EXPECT_EQ(client.GetText(ZK_CALDAV_PROP_SUMMARY), "caf\xC3\xA9");
  EXPECT_EQ(peer.Finish(), "");
}

// The fields of a reply that names its charset read in the object's code page and whole in the
// UTF-16 forms, also from inside EventDetails; a field the application sets reads as it set it.
TEST_F(CalDavTest, ConvertedFieldsAreWholeInUtf16) {
  // The first text is three characters: one that code page 1252 has as E9, one it lacks, and the
  // euro sign, which it has as 80. Read narrow, that gives E9, "?" and 80; read wide, nothing is
  // lost.
  const std::string utf8 = "\xC3\xA9\xE5\x90\x8D\xE2\x82\xAC", utf8_front = "\xE5\x89\x8D";
  const std::u16string wide = u"\u00E9\u540D\u20AC";
  // SUMMARY and LOCATION get the same text, so one can be overwritten later while the other shows
  // what was read.
  auto object = [](const std::string& kind, const std::string& text) {
    return "BEGIN:VCALENDAR\r\nBEGIN:" + kind + "\r\nUID:1\r\nSUMMARY:" + text +
           "\r\nLOCATION:" + text + "\r\nEND:" + kind + "\r\nEND:VCALENDAR\r\n";
  };
  auto response = [&](const std::string& href, const std::string& text) {
    return "<response><href>" + href + "</href><propstat><prop><C:calendar-data>" +
           object("VEVENT", text) +
           "</C:calendar-data></prop><status>HTTP/1.1 200 OK</status></propstat></response>";
  };
  // One reply with the readings expected from it. Both lists have an entry for each object, in
  // delivery order; the last entry is also what the properties hold after the call.
  struct Case {
    const char* what;
    std::string reply;
    bool report;
    std::vector<std::string> narrow;  // each object's summary, in code page 1252
    std::vector<std::u16string> wide;
  };
  const Case cases[] = {
      {"utf-8 object",
       Reply("200 OK", "Content-Type: text/calendar; charset=utf-8\r\n", object("VEVENT", utf8)),
       false,
       {"\xE9?\x80"},
       {wide}},
      {"shift_jis object",
       Reply("200 OK", "Content-Type: text/calendar; charset=shift_jis\r\n",
             object("VTODO", "\x96\xBC")),
       false,
       {"?"},
       {u"\u540D"}},
      {"report",
       Reply("207 Multi-Status", "Content-Type: text/xml; charset=utf-8\r\n",
             "<multistatus xmlns=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\">" +
                 response("/1.ics", utf8) + response("/2.ics", utf8_front) + "</multistatus>"),
       true,
       {"\xE9?\x80", "?"},
       {wide, u"\u524D"}},
  };
  // All replies are queued before the start, in the order the loop below asks for them.
  for (const Case& c : cases) Exchange(c.reply);
  peer.Start();
  Config("CodePage=1252");
  std::vector<std::string> narrow_seen;
  std::vector<std::u16string> wide_seen;
  client.OnEvent([&](const Event& e) {
    // Reads both forms from inside the event, while each object of a report is the current one;
    // after the call only the last would be left.
    if (e.id != ZK_CALDAV_EVENT_EVENT_DETAILS) return;
    narrow_seen.push_back(client.GetText(ZK_CALDAV_PROP_SUMMARY));
    wide_seen.push_back(client.GetWide(ZK_CALDAV_PROP_SUMMARY));
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    narrow_seen.clear();
    wide_seen.clear();
    const int method =
        c.report ? ZK_CALDAV_METHOD_GET_CALENDAR_REPORT : ZK_CALDAV_METHOD_GET_CALENDAR_EVENT;
    ASSERT_EQ(client.CallText(method, Url("/cal/")), 0) << client.LastError();
    EXPECT_EQ(narrow_seen, c.narrow);
    EXPECT_EQ(wide_seen, c.wide);
    EXPECT_EQ(client.GetText(ZK_CALDAV_PROP_LOCATION), c.narrow.back());
    EXPECT_EQ(client.GetWide(ZK_CALDAV_PROP_LOCATION), c.wide.back());
  }
  // The last object's summary already read as "?" in the code page because its character is
  // missing there. Setting the same "?" must still drop the wide original, so that the UTF-16 form
  // is a real question mark, while the untouched LOCATION keeps its character.
  ASSERT_EQ(client.SetText(ZK_CALDAV_PROP_SUMMARY, "?"), 0);
  EXPECT_EQ(client.GetWide(ZK_CALDAV_PROP_SUMMARY), u"?");
  EXPECT_EQ(client.GetWide(ZK_CALDAV_PROP_LOCATION), u"\u524D");
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(CalDavTest, CreateCalendarRefusedWithAMultistatusFails) {
  // A 207 normally counts as success for a report, but for creating a calendar it means a refusal:
  // the call fails with 471 and the status line becomes the error text.
  peer.Do(ReadRequest(&requests))
      .Send(Reply("207 Multi-Status", "",
                  "<multistatus xmlns=\"DAV:\"><response><href>/c/</href></response>"
                  "</multistatus>"));
  peer.ExpectClose();
  peer.Start();
  client.SetText(ZK_CALDAV_PROP_CALENDAR_NAME, "Work & <Play>");
  client.SetText(ZK_CALDAV_PROP_TZ_ID, "Europe/Berlin");
  EXPECT_EQ(client.CallText(ZK_CALDAV_METHOD_CREATE_CALENDAR, Url("/c/")), 471);
  EXPECT_EQ(client.LastError(), "HTTP/1.1 207 Multi-Status");
  EXPECT_EQ(peer.Finish(), "");
  ASSERT_EQ(requests.size(), 1u);
  std::string body = BodyOf(requests[0]);
  EXPECT_EQ(requests[0].rfind("MKCALENDAR /c/ HTTP/1.1\r\n", 0), 0u);
  // The name is escaped for XML, both the ampersand and the angle brackets.
  EXPECT_NE(body.find("<D:displayname>Work &amp; &lt;Play&gt;</D:displayname>"), std::string::npos);
  EXPECT_NE(body.find("TZID:Europe/Berlin\r\n"), std::string::npos);
}

TEST_F(CalDavTest, FreeBusyReport) {
  // The start date is checked before any connection is made, so the address need not answer.
  EXPECT_EQ(client.CallText(ZK_CALDAV_METHOD_GET_FREE_BUSY_REPORT, "http://127.0.0.1:1/"), 704);
  EXPECT_EQ(client.LastError(),
            "You must set a ReportFilterStartDate before requesting a Free/Busy report.");
  // Two FREEBUSY lines with three periods in all: the first line lists two, separated by a comma,
  // and only it names a type.
  peer.Do(ReadRequest(&requests))
      .Send(Reply("200 OK", "Content-Type: text/calendar\r\n",
                  "BEGIN:VCALENDAR\r\nBEGIN:VFREEBUSY\r\n"
                  "FREEBUSY;FBTYPE=BUSY:20240101T100000Z/PT1H,20240101T120000Z/PT1H\r\n"
                  "FREEBUSY:20240102T100000Z/PT1H\r\nEND:VFREEBUSY\r\nEND:VCALENDAR\r\n"));
  peer.ExpectClose();
  peer.Start();
  client.SetText(ZK_CALDAV_PROP_REPORT_FILTER_START_DATE, "20240101T000000Z");
  ASSERT_EQ(client.CallText(ZK_CALDAV_METHOD_GET_FREE_BUSY_REPORT, Url("/c/")), 0)
      << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  // No end date was set, so the range carries a start attribute alone.
  EXPECT_NE(BodyOf(requests.at(0)).find("<C:time-range start=\"20240101T000000Z\"/>"),
            std::string::npos);
  ASSERT_EQ(client.Count(ZK_CALDAV_EVENT_FREE_BUSY), 2);
  EXPECT_EQ(client.events().at(0).id == ZK_CALDAV_EVENT_FREE_BUSY, false);
  // Entries are counted by line, not by period, so the result is 2. Index 1 is the second line,
  // and index 2 is out of bounds although the reply has a third period.
  EXPECT_EQ(client.GetInt(ZK_CALDAV_PROP_FREE_BUSY_COUNT), 2);
  EXPECT_EQ(Indexed(ZK_CALDAV_PROP_FREE_BUSY_TYPE, 0), "BUSY");
  EXPECT_EQ(Indexed(ZK_CALDAV_PROP_FREE_BUSY_RANGE, 1), "20240102T100000Z/PT1H");
  EXPECT_EQ(Indexed(ZK_CALDAV_PROP_FREE_BUSY_RANGE, 2), "");
  EXPECT_EQ(client.LastErrorCode(), 432);
  // The calendar object as a whole still brings one EventDetails besides the two FreeBusy events.
  EXPECT_EQ(client.Count(ZK_CALDAV_EVENT_EVENT_DETAILS), 1);
}

}  // namespace
}  // namespace zentrik::test

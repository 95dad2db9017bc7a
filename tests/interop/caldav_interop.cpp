// CalDAV against a real CalDAV server, and iCalendar texts exchanged with Python's icalendar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/caldav_events.h"
#include "support/component_harness.h"
#include "zentrik/caldav.h"

namespace zentrik::test {
namespace {

#ifdef _WIN32
// Checks CalDAV against a live server and against another iCalendar implementation, with files as
// the link between them. Some tests write objects into an exchange folder, tools outside this
// program judge them and leave a verdict file, and other tests read that verdict, so the writing
// tests and the judging must come first. The server's URL and the folder come from environment
// variables, and a test that needs one fails at once when it is absent. The build's name is part
// of calendar and file names to keep the results of different builds apart.
constexpr const char* kBuild = "windows";
#else
constexpr const char* kBuild = "sanitize";
#endif

std::string Base() {
  const char* url = std::getenv("ZENTRIK_INTEROP_CALDAV_URL");
  // An unset variable gives an empty text, which the tests check for. Callers append a calendar
  // name directly, so the URL has to end with a slash.
  return url ? url : "";
}

// The exchange folder; under Wine the root of the host's files is drive Z:.
std::string Folder() {
  const char* dir = std::getenv("ZENTRIK_INTEROP_ICAL_DIR");
  // Unset and empty are treated alike. The empty result must come before the slash is added, or
  // callers could not tell that the folder is missing.
  if (!dir || !*dir) return {};
  std::string path = dir;
#ifdef _WIN32
  // For example "/tmp/x" becomes "Z:/tmp/x". Looking at the first character is valid because an
  // empty path has already returned.
  if (path.front() == '/') path = "Z:" + path;
#endif
  return path + "/";
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  // A file that cannot be opened yields an empty text, so a missing verdict fails the comparison
  // with "ok". Binary mode keeps the CRLF line ends of iCalendar.
  s << in.rdbuf();
  return s.str();
}

// A component with its timeout and credentials already set. Each instance starts without calendar
// data, so a test can use a second one to see only what the server returns.
class CalDavClient {
 public:
  CalDavClient() : client(ZK_TEST_ENTRY_POINTS(CalDAV), CalDavTextArg) {
    client.SetInt(ZK_CALDAV_PROP_TIMEOUT, 20);
    client.SetText(ZK_CALDAV_PROP_USER, "zentrik");
    client.SetText(ZK_CALDAV_PROP_PASSWORD, "cal-pass");
  }
  void FillObject(const std::string& uid, const std::string& summary) {
    client.SetText(ZK_CALDAV_PROP_UID, uid);
    client.SetText(ZK_CALDAV_PROP_DT_START, "20240301T090000Z");
    client.SetText(ZK_CALDAV_PROP_DT_END, "20240301T100000Z");
    client.SetText(ZK_CALDAV_PROP_DT_STAMP, "20240201T000000Z");
    client.SetText(ZK_CALDAV_PROP_SUMMARY, summary);
    client.SetText(ZK_CALDAV_PROP_ATTENDEE, "mailto:a@example.org,mailto:b@example.org");
    // The alarm has to exist before its fields can be set by index, so the count comes first.
    client.SetInt(ZK_CALDAV_PROP_ALARM_COUNT, 1);
    CalDAV_Set(client.object(), ZK_CALDAV_PROP_ALARM_ACTION, 0, 2, 0);
    // The trigger is an iCalendar duration: 15 minutes before the start. The literal lives for the
    // whole program, so its pointer stays valid however long the component needs it.
    CalDAV_Set(client.object(), ZK_CALDAV_PROP_ALARM_TRIGGER, 0,
               static_cast<int64_t>(reinterpret_cast<intptr_t>("-PT15M")), 0);
    CalDAV_Set(client.object(), ZK_CALDAV_PROP_ALARM_DESCRIPTION, 0,
               static_cast<int64_t>(reinterpret_cast<intptr_t>("Soon")), 0);
  }
  ComponentHarness client;
};

TEST(CalDavWrite, ObjectForThePeer) {
  ASSERT_FALSE(Folder().empty()) << "run through scripts/interop";
  CalDavClient c;
  // Comma and semicolon are special characters in iCalendar text, so this summary tests whether
  // they reach the peer intact.
  c.FillObject("ours-1@example.org", "Line one, and two; three");
  std::string text;
  ASSERT_EQ(c.client.CallAnswer(ZK_CALDAV_METHOD_EXPORT_ICS, &text), 0) << c.client.LastError();
  std::ofstream(Folder() + "ours-" + kBuild + ".ics", std::ios::binary) << text;
}

TEST(CalDavInterop, PeerReadsWhatWeWriteAndWeReadWhatItWrites) {
  ASSERT_FALSE(Folder().empty()) << "run through scripts/interop";
  // An EXPECT, so that the import of the peer's object is still tested when the peer has rejected
  // ours.
  EXPECT_EQ(ReadAll(Folder() + "verdict-" + kBuild + ".txt"), "ok\n");
  CalDavClient c;
  std::string peer = ReadAll(Folder() + "peer.ics");
  // Also catches a missing file, which would otherwise show up as a confusing import error.
  ASSERT_FALSE(peer.empty());
  ASSERT_EQ(c.client.CallText(ZK_CALDAV_METHOD_IMPORT_ICS, peer), 0) << c.client.LastError();
  EXPECT_EQ(c.client.GetText(ZK_CALDAV_PROP_UID), "peer-1@example.org");
  // Fields hold the value text as the peer sent it: the peer's escape of the comma stays.
  EXPECT_EQ(c.client.GetText(ZK_CALDAV_PROP_SUMMARY),
            "A summary long enough that the writer folds it over more than one line\\, as "
            "every peer may");
  EXPECT_EQ(c.client.GetText(ZK_CALDAV_PROP_ATTENDEE), "mailto:a@example.org,mailto:b@example.org");
  EXPECT_EQ(c.client.GetText(ZK_CALDAV_PROP_DT_START), "20240301T090000Z");
  EXPECT_EQ(c.client.GetInt(ZK_CALDAV_PROP_ALARM_COUNT), 1);
}

TEST(CalDavInterop, CalendarLifeCycleOnTheServer) {
  ASSERT_FALSE(Base().empty()) << "run through scripts/interop";
  CalDavClient c;
  ComponentHarness& client = c.client;
  const std::string calendar = Base() + "cal-" + kBuild + "/";
  // The ampersand has to be escaped in the XML of a CalDAV request, so an unescaped name would
  // break the creation.
  client.SetText(ZK_CALDAV_PROP_CALENDAR_NAME, "Work & play");
  ASSERT_EQ(client.CallText(ZK_CALDAV_METHOD_CREATE_CALENDAR, calendar), 0) << client.LastError();

  for (int i = 1; i <= 2; ++i) {
    std::string uid = "obj-" + std::to_string(i) + "@example.org";
    client.Call(ZK_CALDAV_METHOD_RESET);
    // The credentials are set again after the reset, which clears the way for a new object.
    client.SetText(ZK_CALDAV_PROP_USER, "zentrik");
    client.SetText(ZK_CALDAV_PROP_PASSWORD, "cal-pass");
    c.FillObject(uid, "Meeting " + std::to_string(i));
    ASSERT_EQ(client.CallText(ZK_CALDAV_METHOD_PUT_CALENDAR_EVENT,
                              calendar + "obj-" + std::to_string(i) + ".ics"),
              0)
        << client.LastError();
    EXPECT_FALSE(client.GetText(ZK_CALDAV_PROP_ETAG).empty());
  }

  // The component still holds the second object from the loop, so reading "Meeting 1" proves that
  // the fields were filled from the server's answer.
  ASSERT_EQ(client.CallText(ZK_CALDAV_METHOD_GET_CALENDAR_EVENT, calendar + "obj-1.ics"), 0)
      << client.LastError();
  EXPECT_EQ(client.GetText(ZK_CALDAV_PROP_SUMMARY), "Meeting 1");
  EXPECT_EQ(client.GetText(ZK_CALDAV_PROP_ATTENDEE), "mailto:a@example.org,mailto:b@example.org");
  EXPECT_EQ(client.GetInt(ZK_CALDAV_PROP_ALARM_COUNT), 1);

  // Two reports in a row: the second must be as well-formed as the first.
  client.SetInt(ZK_CALDAV_PROP_DEPTH, 2);
  for (int round = 0; round < 2; ++round) {
    // The count covers all recorded events, so they are cleared to make each round count its own.
    client.events().clear();
    ASSERT_EQ(client.CallText(ZK_CALDAV_METHOD_GET_CALENDAR_REPORT, calendar), 0)
        << client.LastError();
    EXPECT_EQ(client.Count(ZK_CALDAV_EVENT_EVENT_DETAILS), 2) << "round " << round;
  }
  client.SetText(ZK_CALDAV_PROP_REPORT_FILTER_UID, "obj-2@example.org");
  client.events().clear();
  ASSERT_EQ(client.CallText(ZK_CALDAV_METHOD_GET_CALENDAR_REPORT, calendar), 0)
      << client.LastError();
  ASSERT_EQ(client.Count(ZK_CALDAV_EVENT_EVENT_DETAILS), 1);
  // The report also fills the component's fields, here with the one object that passed the filter.
  EXPECT_EQ(client.GetText(ZK_CALDAV_PROP_SUMMARY), "Meeting 2");

  EXPECT_EQ(client.CallText(ZK_CALDAV_METHOD_DELETE_CALENDAR_EVENT, calendar + "obj-1.ics"), 0)
      << client.LastError();
  // Any error will do; the test only requires that the deleted object can no longer be fetched.
  EXPECT_NE(client.CallText(ZK_CALDAV_METHOD_GET_CALENDAR_EVENT, calendar + "obj-1.ics"), 0);
  // The same method with the calendar's own URL removes the whole calendar, including the second
  // object, so a later run can create it again.
  EXPECT_EQ(client.CallText(ZK_CALDAV_METHOD_DELETE_CALENDAR_EVENT, calendar), 0)
      << client.LastError();
}

// An object as another calendar client writes it: a time zone and events that refer to it,
// attendees with parameters, an application's own property and a folded description.
constexpr char kForeign[] =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other Client//EN\r\n"
    "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nX-LIC-LOCATION:Europe/Berlin\r\n"
    "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nTZNAME:CEST\r\n"
    "DTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\n"
    "BEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\n"
    "DTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\n"
    "END:VTIMEZONE\r\n"
    "BEGIN:VEVENT\r\nUID:roundtrip-1@example.org\r\nDTSTAMP:20260101T000000Z\r\n"
    "DTSTART;TZID=Europe/Berlin:20260105T100000\r\nDTEND;TZID=Europe/Berlin:20260105T110000\r\n"
    "SUMMARY:Planning\r\nLOCATION:Old room\r\n"
    "ATTENDEE;CN=Bob;PARTSTAT=ACCEPTED:mailto:bob@x.com\r\n"
    "ATTENDEE;CN=\"Doe, Jane\";ROLE=CHAIR:mailto:jane@x.com\r\n"
    "X-APP-ID:42\r\nCATEGORIES:work\r\nCATEGORIES:planning\r\n"
    "DESCRIPTION:A description long enough that its writer folded it over more th\r\n"
    " an one line\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

// Stores the foreign object, then fetches it, changes its location and puts it back as an
// application would; the judge (caldav_roundtrip.py) compares what the server holds then.
TEST(CalDavRoundTrip, EditTheLocationAndPutItBack) {
  ASSERT_FALSE(Base().empty() || Folder().empty()) << "run through scripts/interop";
  const std::string calendar = Base() + "roundtrip-" + kBuild + "/";
  const std::string object = calendar + "event.ics";
  {
    // Each step has its own instance in its own scope, so nothing of the imported text remains in
    // memory for the edit to draw on.
    CalDavClient c;
    ASSERT_EQ(c.client.CallText(ZK_CALDAV_METHOD_CREATE_CALENDAR, calendar), 0)
        << c.client.LastError();
    ASSERT_EQ(c.client.CallText(ZK_CALDAV_METHOD_IMPORT_ICS, kForeign), 0) << c.client.LastError();
    ASSERT_EQ(c.client.CallText(ZK_CALDAV_METHOD_PUT_CALENDAR_EVENT, object), 0)
        << c.client.LastError();
  }
  {
    CalDavClient c;
    ASSERT_EQ(c.client.CallText(ZK_CALDAV_METHOD_GET_CALENDAR_EVENT, object), 0)
        << c.client.LastError();
    // The only field the application changes. Time zone, attendee parameters and the unknown
    // property must survive the fetch and the put without being touched here.
    ASSERT_EQ(c.client.SetText(ZK_CALDAV_PROP_LOCATION, "Room 42"), 0);
    ASSERT_EQ(c.client.CallText(ZK_CALDAV_METHOD_PUT_CALENDAR_EVENT, object), 0)
        << c.client.LastError();
  }
  // A third instance, so the exported text comes from what the server stored and not from the edit
  // itself.
  CalDavClient c;
  ASSERT_EQ(c.client.CallText(ZK_CALDAV_METHOD_GET_CALENDAR_EVENT, object), 0)
      << c.client.LastError();
  EXPECT_EQ(c.client.GetText(ZK_CALDAV_PROP_LOCATION), "Room 42");
  std::string stored;
  ASSERT_EQ(c.client.CallAnswer(ZK_CALDAV_METHOD_EXPORT_ICS, &stored), 0) << c.client.LastError();
  // The original is written beside the result, so the judge can compare the two.
  std::ofstream(Folder() + "foreign.ics", std::ios::binary) << kForeign;
  std::ofstream(Folder() + "roundtrip-" + kBuild + ".ics", std::ios::binary) << stored;
}

TEST(CalDavInterop, RoundTripKeepsEveryFieldTheApplicationDidNotChange) {
  ASSERT_FALSE(Folder().empty()) << "run through scripts/interop";
  // Reads the verdict on the round trip, so it can pass only after the judge has run on the files
  // written by the test above.
  EXPECT_EQ(ReadAll(Folder() + "roundtrip-verdict-" + kBuild + ".txt"), "ok\n");
}

}  // namespace
}  // namespace zentrik::test

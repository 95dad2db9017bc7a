// The iCalendar record, writer and reader, tested directly.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "dav/ical/calendar_event.h"
#include "dav/ical/ical_reader.h"
#include "dav/ical/ical_writer.h"
#include "dav/ical/ical_xml.h"

namespace zentrik {
namespace {

// Notes the summary that the event holds at the moment a component is reported, which shows what a
// host can read from inside the callback. The event pointer is null until Import sets it, so a
// host must not be handed to the importer directly.
struct RecordingHost : CalendarImportHost {
  std::vector<std::string> components;
  std::vector<std::pair<std::string, std::string>> free_busy;
  CalendarEvent* event = nullptr;
  void ComponentRead(std::string_view) override { components.push_back(event->summary); }
  void FreeBusyRead(std::string_view type, std::string_view period) override {
    free_busy.emplace_back(type, period);
  }
};

// A caller that passes no host gets a throwaway one, since ImportCalendarText needs a host in any
// case. The error text is dropped and the code alone is returned.
int Import(std::string_view text, CalendarEvent& event, ImportMode mode = ImportMode::kFirst,
           RecordingHost* host = nullptr) {
  RecordingHost local;
  RecordingHost& h = host ? *host : local;
  // Has to come before the import, because ComponentRead reads through this pointer.
  h.event = &event;
  std::string error;
  return ImportCalendarText(text, mode, event, h, error);
}

// Returns the text even when writing fails, so that a test can see how much was written before the
// error.
std::string Write(const CalendarEvent& event, int* code = nullptr) {
  std::string out;
  std::string error;
  int c = WriteCalendarObject(out, event, "-//P//EN", "2.0", false, error);
  if (code) *code = c;
  return out;
}

// Empty texts leave no line, but PRIORITY and SEQUENCE are numbers and are written even at 0.
// Event type 0 gives a VEVENT.
TEST(IcalWriter, EmptyObjectWritesOnlyTheFrameAndTheNumbers) {
  CalendarEvent event;
  EXPECT_EQ(Write(event),
            "BEGIN:VCALENDAR\r\nPRODID:-//P//EN\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\n"
            "PRIORITY:0\r\nSEQUENCE:0\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
}

TEST(IcalWriter, LineBreaksInFieldsCannotAddProperties) {
  CalendarEvent event;
  // CR LF, a lone LF and a lone CR each become the two characters \n, so the three breaks give
  // a\nUID:evil\nb\nc on one line.
  event.SetText(&CalendarEvent::summary, "a\r\nUID:evil\nb\rc");
  // A CR LF followed by a space is a folded line, which continues the same property, so it passes
  // unchanged.
  event.SetText(&CalendarEvent::description, "folded\r\n line");
  // In a custom property's name and parameters line breaks are dropped and not escaped: the parts
  // join to X-A and P=Q.
  event.custom.Add("X-\r\nA", "1", "P=\nQ");
  std::string out = Write(event);
  EXPECT_NE(out.find("SUMMARY:a\\nUID:evil\\nb\\nc\r\n"), std::string::npos) << out;
  EXPECT_NE(out.find("DESCRIPTION:folded\r\n line\r\n"), std::string::npos);
  EXPECT_NE(out.find("X-A;P=Q:1\r\n"), std::string::npos);
  // The evil UID may stand inside the summary but must not begin a line.
  EXPECT_EQ(out.find("\r\nUID:"), std::string::npos);
}

TEST(IcalWriter, EachAttendeeGetsItsOwnLine) {
  CalendarEvent event;
  // The commas before mailto: and urn: separate attendees. Those before x and y do not, so the
  // last address keeps them and three lines come out of five comma-separated pieces.
  event.SetText(&CalendarEvent::attendee, "mailto:a@x,mailto:b@y,urn:uuid:1,x,y");
  std::string out = Write(event);
  EXPECT_NE(out.find("ATTENDEE:mailto:a@x\r\nATTENDEE:mailto:b@y\r\nATTENDEE:urn:uuid:1,x,y\r\n"),
            std::string::npos)
      << out;
}

// Action 0 means no alarm and succeeds without output. Any other action here needs a trigger, and
// a duration and a positive repeat count must come together: PT5M with 0 and an empty duration
// with 2 both fail. A repeat of -1 without a duration passes and is written as it is.
TEST(IcalWriter, AlarmRules) {
  struct Case {
    int action;
    const char* trigger;
    const char* duration;
    int repeat;
    int code;
    const char* expect;
  } cases[] = {
      {0, "", "", 0, 0, nullptr},
      {2, "", "", 0, kIcalNoTrigger, nullptr},
      {2, "-PT5M", "PT5M", 0, kIcalRepeatMismatch, nullptr},
      {2, "-PT5M", "", 2, kIcalRepeatMismatch, nullptr},
      {2, "-PT5M", "", -1, 0, "REPEAT:-1\r\n"},
      {2, "-PT5M", "", 0, 0, "BEGIN:VALARM\r\nTRIGGER:-PT5M\r\nREPEAT:0\r\nACTION:DISPLAY\r\n"},
  };
  for (const Case& c : cases) {
    CalendarAlarm alarm;
    alarm.action = c.action;
    alarm.trigger = c.trigger;
    alarm.duration = c.duration;
    alarm.repeat = c.repeat;
    std::string out;
    EXPECT_EQ(WriteAlarm(out, alarm), c.code) << c.trigger << c.duration << c.repeat;
    // A null expectation means that the code alone matters for that case.
    if (c.expect) {
      EXPECT_NE(out.find(c.expect), std::string::npos) << out;
    }
    if (c.action == 0) {
      EXPECT_EQ(out, "");
    }
  }
  CalendarAlarm audio;
  audio.action = 1;
  audio.trigger = "-PT1M";
  // The blanks around the type must be trimmed before it goes into the FMTTYPE parameter.
  audio.attach_type = " audio/basic ";
  audio.attach = "http://x/a.wav";
  std::string out;
  ASSERT_EQ(WriteAlarm(out, audio), 0);
  EXPECT_NE(out.find("ATTACH;FMTTYPE=audio/basic:http://x/a.wav\r\n"), std::string::npos);
}

// Type 3 cannot be written as an object. The failure comes when the component is reached, so the
// calendar head and the time zone are already in the output and are not taken back.
TEST(IcalWriter, FreeBusyFailsAfterTheHead) {
  CalendarEvent event;
  event.event_type = 3;
  event.SetTimeZoneText(&CalendarTimeZone::url, "http://tz");
  int code = 0;
  std::string out = Write(event, &code);
  EXPECT_EQ(code, kCalInvalidValue);
  EXPECT_EQ(out,
            "BEGIN:VCALENDAR\r\nPRODID:-//P//EN\r\nVERSION:2.0\r\n"
            "BEGIN:VTIMEZONE\r\nEND:VTIMEZONE\r\n");
}

// The line is inserted in place, directly after BEGIN:VCALENDAR. A text that already has a METHOD
// line keeps it, here PUBLISH, and still counts as a success. Without a calendar line there is
// nowhere to insert, so the call fails and sets the error text.
TEST(IcalWriter, MethodLineGoesAfterTheFirstCalendarLine) {
  std::string error;
  std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n";
  ASSERT_EQ(InsertMethodLine(text, error), 0);
  EXPECT_EQ(text, "BEGIN:VCALENDAR\r\nMETHOD:REQUEST\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n");
  std::string publish = "BEGIN:VCALENDAR\r\nMETHOD:PUBLISH\r\n";
  ASSERT_EQ(InsertMethodLine(publish, error), 0);
  EXPECT_EQ(publish, "BEGIN:VCALENDAR\r\nMETHOD:PUBLISH\r\n");
  std::string none = "VERSION:2.0\r\n";
  EXPECT_EQ(InsertMethodLine(none, error), kIcalNoCalendar);
  EXPECT_EQ(error, kMissingCalendarText);
}

// Packs the awkward forms of a content line into one event, so that a mistake in one line would
// also show in the fields read after it.
TEST(IcalReader, FoldingQuotingAndParameters) {
  CalendarEvent event;
  // Unfolding removes the CR LF and the one space after it, so Hello and World join without a gap.
  // The lone LF in DESCRIPTION does not end the line, as this text uses CR LF. The semicolon and
  // colon inside the quoted CN must not end the parameter or start the value. ATTENDEE values are
  // joined by commas, while for CATEGORIES the first value stays.
  const char* text =
      "BEGIN:VCALENDAR\r\nPRODID:-//S//EN\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\n"
      "UID:abc-\r\n def\r\n"
      "SUMMARY:Hello\r\n World\r\n"
      "DESCRIPTION:a\nb & <c> \xE9\r\n"
      "ORGANIZER;SENT-BY=\"mailto:s@x\";CN=\"A;B:C\":mailto:o@x\r\n"
      "ATTENDEE;CN=x>y;X-P=;ROLE=\"<q>\":mailto:a\r\n"
      "ATTENDEE;<x>=1;2X=a;X-A=1;X-A=2:mailto:b\r\n"
      "CATEGORIES:one\r\nCATEGORIES:two\r\n"
      "DTSTART;TZID=Europe/Paris:20240101T100000\r\n"
      "summary:lower\r\n"
      "END:VEVENT\r\nEND:VCALENDAR\r\n";
  ASSERT_EQ(Import(text, event), 0);
  EXPECT_EQ(event.uid, "abc-def");
  EXPECT_EQ(event.summary, "HelloWorld");
  EXPECT_EQ(event.description, "a\nb & <c> \xE9");
  EXPECT_EQ(event.organizer, "mailto:o@x");
  EXPECT_EQ(event.attendee, "mailto:a,mailto:b");
  EXPECT_EQ(event.categories, "one");
  EXPECT_EQ(event.dt_start, "20240101T100000");
  EXPECT_EQ(event.server_product_id, "-//S//EN");
  EXPECT_EQ(event.server_version, "2.0");
}

// A missing END:VCALENDAR is forgiven once the component is closed, but a component left open
// gives 206. A text whose lines end in a lone LF is read as well.
TEST(IcalReader, CutOffAndEmptyTexts) {
  struct Case {
    const char* text;
    int code;
  } cases[] = {
      {"", 0},
      {"BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:x\r\nEND:VEVENT\r\n", 0},
      {"BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:x\r\n", 206},
      {"BEGIN:VCALENDAR\nBEGIN:VEVENT\nSUMMARY:x\nEND:VEVENT\nEND:VCALENDAR\n", 0},
  };
  for (const Case& c : cases) {
    CalendarEvent event;
    EXPECT_EQ(Import(c.text, event), c.code) << c.text;
  }
  // The text without END:VCALENDAR must deliver its fields too, beyond returning 0.
  CalendarEvent event;
  ASSERT_EQ(Import(cases[1].text, event), 0);
  EXPECT_EQ(event.summary, "x");
}

TEST(IcalReader, AlarmsFreeBusyAndTimeZone) {
  CalendarEvent event;
  RecordingHost host;
  // The first FREEBUSY line has a type parameter and the second has none. The first alarm writes
  // its action in lower case, and the second writes its parameter name that way.
  const char* text =
      "BEGIN:VCALENDAR\r\nBEGIN:VTIMEZONE\r\nTZID:Z\r\nBEGIN:STANDARD\r\nTZOFFSETTO:+0100\r\n"
      "END:STANDARD\r\nEND:VTIMEZONE\r\nBEGIN:VFREEBUSY\r\n"
      "FREEBUSY;FBTYPE=BUSY:20240101T100000Z/PT1H\r\nFREEBUSY:20240102T100000Z/PT1H\r\n"
      "BEGIN:VALARM\r\nACTION:display\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\n"
      "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER:-PT1M\r\nATTACH;fmttype=audio/basic:u\r\n"
      "END:VALARM\r\nEND:VFREEBUSY\r\nEND:VCALENDAR\r\n";
  ASSERT_EQ(Import(text, event, ImportMode::kFirst, &host), 0);
  EXPECT_EQ(event.event_type, 3);
  EXPECT_EQ(event.time_zone.tz_id, "Z");
  EXPECT_EQ(event.time_zone.standard_tz_offset_to, "+0100");
  // Asserted before the indexing below, which would otherwise read past the end.
  ASSERT_EQ(host.free_busy.size(), 2u);
  EXPECT_EQ(host.free_busy[0],
            (std::pair<std::string, std::string>("BUSY", "20240101T100000Z/PT1H")));
  EXPECT_EQ(host.free_busy[1].first, "");
  // Each FREEBUSY line adds two entries, so two lines make four, and the second line's period
  // stands at index 2.
  ASSERT_EQ(event.free_busy.Count(), 4);
  EXPECT_EQ(event.free_busy.Get(2), "20240102T100000Z/PT1H");
  ASSERT_EQ(event.alarms.Count(), 2);
  // Lower-case display is not recognised and leaves the action at 0, though the alarm itself is
  // still counted. A lower-case parameter name such as fmttype is accepted.
  EXPECT_EQ(event.alarms.At(0).action, 0);
  EXPECT_EQ(event.alarms.At(1).action, 1);
  EXPECT_EQ(event.alarms.At(1).attach_type, "audio/basic");
}

// The same event is filled again for each component, so a host has to take what it needs in the
// callback; afterwards the event holds the last one, here the VTODO with type 1. The time zone is
// not reported as a component.
TEST(IcalReader, EachModeReportsEveryComponent) {
  CalendarEvent event;
  RecordingHost host;
  const char* text =
      "BEGIN:VCALENDAR\r\nBEGIN:VTIMEZONE\r\nTZID:Z\r\nEND:VTIMEZONE\r\n"
      "BEGIN:VEVENT\r\nSUMMARY:one\r\nEND:VEVENT\r\nBEGIN:VTODO\r\nSUMMARY:two\r\nEND:VTODO\r\n"
      "END:VCALENDAR\r\n";
  ASSERT_EQ(Import(text, event, ImportMode::kEach, &host), 0);
  EXPECT_EQ(host.components, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(event.summary, "two");
  EXPECT_EQ(event.event_type, 1);
}

// The trip is not exact: the writer turns the line break into the two characters \n and the reader
// does not turn them back. The semicolon and the comma pass unchanged both ways.
TEST(IcalRoundTrip, WrittenObjectReadsBack) {
  CalendarEvent event;
  event.SetText(&CalendarEvent::uid, "u1");
  event.SetText(&CalendarEvent::summary, "Line one\nline two; a,b");
  event.SetText(&CalendarEvent::attendee, "mailto:a@x,mailto:b@y");
  event.SetNumber(&CalendarEvent::priority, 5);
  event.alarms.SetCount(1);
  event.alarms.At(0).action = 3;
  // Without a trigger the writer would refuse the alarm and the text would be cut short.
  event.alarms.At(0).trigger = "-PT15M";
  event.alarms.At(0).summary = "S";
  std::string text = Write(event);
  CalendarEvent back;
  ASSERT_EQ(Import(text, back), 0);
  EXPECT_EQ(back.uid, "u1");
  EXPECT_EQ(back.summary, "Line one\\nline two; a,b");
  EXPECT_EQ(back.attendee, "mailto:a@x,mailto:b@y");
  EXPECT_EQ(back.priority, 5);
  ASSERT_EQ(back.alarms.Count(), 1);
  EXPECT_EQ(back.alarms.At(0).summary, "S");
}

// 25 entries reserve 50, and 30 still fit, so the capacity stays. Going down to 3 shrinks it to 20
// and not to 6, and the entry at index 2 must survive the move.
TEST(CalendarAlarmList, GrowsToTwiceTheCountAndRefusesSizesThatOverflow) {
  CalendarAlarmList list;
  ASSERT_EQ(list.SetCount(25), 0);
  EXPECT_EQ(list.Capacity(), 50);
  list.At(2).trigger = "t";
  ASSERT_EQ(list.SetCount(30), 0);
  EXPECT_EQ(list.Capacity(), 50);
  ASSERT_EQ(list.SetCount(3), 0);
  EXPECT_EQ(list.Capacity(), 20);
  EXPECT_EQ(list.At(2).trigger, "t");
  EXPECT_EQ(list.At(1).trigger, "");
  // Twice this count is one more than INT_MAX, so the capacity cannot be computed. The call fails
  // and leaves the list empty, dropping the three entries it had.
  EXPECT_EQ(list.SetCount(INT_MAX / 2 + 1), kCalOutOfMemory);
  EXPECT_EQ(list.Count(), 0);
  CalendarAlarm a;
  a.summary = "x";
  EXPECT_EQ(list.Insert(-1, a), -1);
  // A position past the end is taken as the end: 5 on an empty list stores the entry at index 0. A
  // negative position is refused.
  ASSERT_EQ(list.Insert(5, a), 0);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.At(0).summary, "x");
}

// event_data is emptied by the setters. That holds even when the new value equals the old one, as
// with the empty summary here, and when SetEventType refuses its argument and leaves the type
// alone.
TEST(CalendarEvent, SettersEmptyEventDataAndResetKeepsCustomProperties) {
  CalendarEvent event;
  event.event_data = "BEGIN:VCALENDAR";
  event.SetText(&CalendarEvent::summary, "");
  EXPECT_EQ(event.event_data, "");
  event.event_data = "x";
  EXPECT_EQ(event.SetEventType(4), kCalInvalidValue);
  EXPECT_EQ(event.SetEventType(-1), kCalInvalidValue);
  EXPECT_EQ(event.event_data, "");
  EXPECT_EQ(event.event_type, 0);
  event.custom.Add("X-A", "1", "");
  // Reset leaves the custom properties in place, so a caller who reuses an event has to clear them
  // separately.
  event.Reset();
  EXPECT_EQ(event.custom.Count(), 1);
}

}  // namespace
}  // namespace zentrik

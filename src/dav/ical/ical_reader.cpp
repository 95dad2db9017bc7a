/*
 * Takes iCalendar text along two routes that meet in one CalendarEvent. The XML form goes through
 * the parser's DOM, from which Reader fills the record's fields; the outline of the same text
 * supplies the raw lines that are stored in read_back, so that the writer can repeat them.
 * ImportCalendarText drives both and parses first, so a parse failure returns before any field is
 * set. Reader refills the same record for each component, so after kEach the record holds the last
 * one read.
 */
#include "dav/ical/ical_reader.h"

#include <algorithm>
#include <vector>

#include "dav/ical/dom_walk.h"
#include "dav/ical/ical_xml.h"
#include "framework/text/string_helpers.h"
#include "xml/xml_parser.h"

namespace zentrik {
namespace {

using xml::XmlDomBuffer;

// The index of a name is the number stored in event_type, so the order matters. It is also the
// order in which kFirst looks for a component.
constexpr std::string_view kComponents[] = {"VEVENT", "VTODO", "VJOURNAL", "VFREEBUSY"};

// Ignores case, so "vtodo" gives 1; a name such as VTIMEZONE gives -1 and its element is passed
// over.
int KindOf(std::string_view name) {
  for (int k = 0; k < 4; ++k) {
    if (EqualsNoCase(name, kComponents[k])) return k;
  }
  return -1;
}

class Reader {
 public:
  Reader(xml::XmlParser& parser, CalendarEvent& event, CalendarImportHost& host)
      : parser_(parser), dom_(parser.Core().Dom()), event_(event), host_(host) {}

  void ReadTimeZone(uint32_t calendar);
  void ReadComponent(uint32_t element);
  // GetSubTree takes no element, so the DOM's current position is moved first, and it is not put
  // back here. A null result becomes an empty string.
  std::string SubTree(uint32_t element) {
    dom_.SetCurrent(element);
    const std::string* markup = parser_.GetSubTree();
    return markup ? *markup : std::string();
  }

 private:
  void ReadAlarm(uint32_t element);
  std::string Text(uint32_t parent, std::string_view name) {
    return std::string(dom::ChildText(dom_, parent, name));
  }

  xml::XmlParser& parser_;
  XmlDomBuffer& dom_;
  CalendarEvent& event_;
  CalendarImportHost& host_;
};

void Reader::ReadTimeZone(uint32_t calendar) {
  uint32_t zone = dom::FirstChild(dom_, calendar, "VTIMEZONE");
  if (zone == 0) return;
  CalendarTimeZone& tz = event_.time_zone;
  tz.imported_markup = SubTree(zone);
  tz.tz_id = Text(zone, "TZID");
  tz.last_modified = Text(zone, "LAST-MODIFIED");
  tz.url = Text(zone, "URL");
  // Without a STANDARD child this is element 0, which has no children, so the five fields below
  // become empty instead of keeping an earlier zone's values. DAYLIGHT works the same way.
  uint32_t standard = dom::FirstChild(dom_, zone, "STANDARD");
  tz.standard_dt_start = Text(standard, "DTSTART");
  tz.standard_rrule = Text(standard, "RRULE");
  tz.standard_tz_offset_from = Text(standard, "TZOFFSETFROM");
  tz.standard_tz_offset_to = Text(standard, "TZOFFSETTO");
  tz.standard_tz_name = Text(standard, "TZNAME");
  uint32_t daylight = dom::FirstChild(dom_, zone, "DAYLIGHT");
  tz.daylight_dt_start = Text(daylight, "DTSTART");
  tz.daylight_rrule = Text(daylight, "RRULE");
  tz.daylight_tz_offset_from = Text(daylight, "TZOFFSETFROM");
  tz.daylight_tz_offset_to = Text(daylight, "TZOFFSETTO");
  tz.daylight_tz_name = Text(daylight, "TZNAME");
}

void Reader::ReadAlarm(uint32_t element) {
  CalendarAlarm alarm;
  alarm.duration = Text(element, "DURATION");
  alarm.description = Text(element, "DESCRIPTION");
  alarm.attendee = Text(element, "ATTENDEE");
  alarm.summary = Text(element, "SUMMARY");
  alarm.trigger = Text(element, "TRIGGER");
  alarm.attach = Text(element, "ATTACH");
  alarm.repeat = ParseInt(dom::ChildText(dom_, element, "REPEAT"));
  std::string_view action = dom::ChildText(dom_, element, "ACTION");
  // The match is exact. Any other text, or no ACTION at all, gives kNone, and WriteAlarm writes
  // nothing for such an alarm.
  alarm.action = action == "AUDIO"     ? static_cast<int>(AlarmAction::kAudio)
                 : action == "DISPLAY" ? static_cast<int>(AlarmAction::kDisplay)
                 : action == "EMAIL"   ? static_cast<int>(AlarmAction::kEmail)
                                       : static_cast<int>(AlarmAction::kNone);
  uint32_t attach = dom::FirstChild(dom_, element, "ATTACH");
  if (attach != 0) alarm.attach_type = std::string(dom::AttributeNoCase(dom_, attach, "FMTTYPE"));
  event_.alarms.Insert(event_.alarms.Count(), alarm);
}

void Reader::ReadComponent(uint32_t element) {
  // The lists are appended to further down and the record is reused for each component, so without
  // this a second event would also carry the first one's alarms and attendees.
  event_.alarms.SetCount(0);
  event_.attendee.clear();
  event_.event_type = 0;
  int kind = KindOf(dom_.ElementName(element));
  if (kind < 0) return;
  event_.event_type = kind;
  event_.SetNumber(&CalendarEvent::priority, ParseInt(dom::ChildText(dom_, element, "PRIORITY")));
  event_.SetNumber(&CalendarEvent::sequence, ParseInt(dom::ChildText(dom_, element, "SEQUENCE")));
  static constexpr struct {
    std::string_view name;
    std::string CalendarEvent::*field;
  } kTexts[] = {
      {"CATEGORIES", &CalendarEvent::categories},
      {"CLASS", &CalendarEvent::klass},
      {"COMPLETED", &CalendarEvent::completed},
      {"CREATED", &CalendarEvent::created},
      {"DESCRIPTION", &CalendarEvent::description},
      {"DURATION", &CalendarEvent::duration},
      {"DTEND", &CalendarEvent::dt_end},
      {"LAST-MODIFIED", &CalendarEvent::last_modified},
      {"LOCATION", &CalendarEvent::location},
      {"ORGANIZER", &CalendarEvent::organizer},
      {"RDATE", &CalendarEvent::rdate},
      {"EXDATE", &CalendarEvent::exdate},
      {"EXRULE", &CalendarEvent::exrule},
      {"RECURRENCE-ID", &CalendarEvent::recurrence_id},
      {"RRULE", &CalendarEvent::rrule},
      {"DTSTART", &CalendarEvent::dt_start},
      {"STATUS", &CalendarEvent::status},
      {"SUMMARY", &CalendarEvent::summary},
      {"DTSTAMP", &CalendarEvent::dt_stamp},
      {"TRANSP", &CalendarEvent::transp},
      {"UID", &CalendarEvent::uid},
      {"URL", &CalendarEvent::url},
  };
  // Each row is set even when the component lacks the property; the text handed on is then empty.
  // Of a repeated property only the first value is taken, which PropertyWriter::WroteAsRead counts
  // on when it compares.
  for (const auto& row : kTexts) event_.SetText(row.field, dom::ChildText(dom_, element, row.name));

  // The children are listed first: a FreeBusy handler may use the DOM's walk.
  std::vector<uint32_t> children = dom::Children(dom_, element);
  for (uint32_t child : children) {
    std::string_view name = dom_.ElementName(child);
    if (name == "VALARM") {
      ReadAlarm(child);
    } else if (name == "FREEBUSY") {
      std::string period(dom_.ElementText(child));
      std::string type(dom::AttributeNoCase(dom_, child, "FBTYPE"));
      // Each FREEBUSY adds two entries, period then type, so the list has to be read in pairs.
      event_.free_busy.Add(period);
      event_.free_busy.Add(type);
      host_.FreeBusyRead(type, period);
    } else if (name == "ATTENDEE") {
      // "mailto:a" and "mailto:b" become "mailto:a,mailto:b". WroteAsRead joins the raw lines by
      // the same rule; if the two differed, unchanged attendees would look edited.
      if (!event_.attendee.empty()) event_.attendee.push_back(',');
      event_.attendee.append(dom_.ElementText(child));
    }
  }
}

// Keeps the lines of the component just read for the writer.
void KeepAsRead(CalendarEvent& event, const ICalComponent* component) {
  if (component == nullptr) return;
  event.read_back.present = true;
  // The UID is taken from the record, so ReadComponent must have run before. The writer compares
  // it to tell whether the lines still belong to the object.
  event.read_back.uid = event.uid;
  event.read_back.lines = component->lines;
}

}  // namespace

int ImportCalendarText(std::string_view text, ImportMode mode, CalendarEvent& event,
                       CalendarImportHost& host, std::string& error_text) {
  std::string xml_form;
  ICalendarToXml(text, xml_form);
  // Reported before parsing, so that a form the parser rejects can be seen too.
  if (host.DebugTrace()) host.TraceXml(xml_form);

  xml::XmlParser parser;
  if (int code = dom::Parse(parser, xml_form, error_text); code != 0) return code;

  XmlDomBuffer& dom = parser.Core().Dom();
  uint32_t root = dom.Root();
  // With another root, or none, calendar is 0: no component is found, the product id and version
  // become empty, and the result is still 0.
  uint32_t calendar = (root != 0 && dom.ElementName(root) == "VCALENDAR") ? root : 0;
  Reader reader(parser, event, host);
  const ICalOutline outline = OutlineICalendar(text);
  event.read_back = CalendarReadBack{};
  if (calendar != 0) reader.ReadTimeZone(calendar);
  // The fields hold only the first VTIMEZONE, while the outline keeps the text of all of them. The
  // copy of the zone lets the writer see whether a field has changed since.
  if (calendar != 0 && !outline.time_zones.empty()) {
    event.read_back.time_zones = outline.time_zones;
    event.read_back.zone = event.time_zone;
  }
  event.server_product_id = std::string(dom::ChildText(dom, calendar, "PRODID"));
  event.server_version = std::string(dom::ChildText(dom, calendar, "VERSION"));

  if (mode == ImportMode::kFirst) {
    event.SetEventType(0);
    // The kind decides before the position: a VEVENT is taken even when a VTODO stands ahead of it
    // in the text.
    for (std::string_view name : kComponents) {
      uint32_t component = dom::FirstChild(dom, calendar, name);
      if (component != 0) {
        reader.ReadComponent(component);
        const auto read = std::find_if(outline.components.begin(), outline.components.end(),
                                       [&](const ICalComponent& c) { return c.name == name; });
        KeepAsRead(event, read == outline.components.end() ? nullptr : &*read);
        break;
      }
    }
    return 0;
  }

  host.ReadETag();
  // Holds the outline's components of the four kinds in text order, so that the nth entry belongs
  // to the nth such child of the DOM. Both sides must filter with KindOf, or lines would be paired
  // with the wrong component.
  std::vector<const ICalComponent*> kinds;
  for (const ICalComponent& c : outline.components)
    if (KindOf(c.name) >= 0) kinds.push_back(&c);
  size_t next_kind = 0;
  std::vector<uint32_t> children = dom::Children(dom, calendar);
  for (uint32_t child : children) {
    if (KindOf(dom.ElementName(child)) < 0) continue;
    reader.ReadComponent(child);
    KeepAsRead(event, next_kind < kinds.size() ? kinds[next_kind++] : nullptr);
    // Called last, so that the handler finds the fields and read_back of this component complete.
    host.ComponentRead(host.DebugTrace() ? reader.SubTree(child) : std::string());
  }
  return 0;
}

}  // namespace zentrik

/*
 * Builds iCalendar text by appending content lines to a caller's string. WriteCalendarObject sets
 * the order: calendar header, time zone, component properties, alarms, custom properties, then the
 * closing lines. PropertyWriter decides for each property whether the lines kept in read_back
 * still match the record's field and can be repeated with their parameters, or whether the field
 * is written instead. Apart from time zone text repeated as it was read, output passes through
 * WriteContentLine, which skips empty values and keeps a value from starting a line of its own.
 */
#include "dav/ical/ical_writer.h"

#include <string>
#include <vector>

#include "framework/text/string_helpers.h"

namespace zentrik {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void AppendWithoutLineBreaks(std::string& out, std::string_view text) {
  for (char c : text) {
    if (c != '\r' && c != '\n') out.push_back(c);
  }
}

// A line break followed by a blank or tab continues the line, so it is kept; any other would
// end the line and let the rest pass for a property of its own.
void AppendValue(std::string& out, std::string_view value) {
  for (size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    if (c != '\r' && c != '\n') {
      out.push_back(c);
      continue;
    }
    // CR LF counts as one break, so "a\r\nb" gives a single backslash and n between the letters,
    // not two.
    size_t length = (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ? 2 : 1;
    size_t next = i + length;
    if (next < value.size() && IsBlank(value[next])) {
      // Only the break is copied; the blank after it is copied by the next pass, so "a\r\n b"
      // comes out unchanged as a folded line.
      out.append(value.substr(i, length));
    } else {
      out.append("\\n");
    }
    // The loop's own increment then lands on next, the first character after the break.
    i = next - 1;
  }
}

// True when a URI scheme and its colon start the text ("mailto:", "urn:uuid:").
bool StartsWithScheme(std::string_view text) {
  // A scheme begins with a letter; digits, "+", "-" and "." may only follow. A character outside
  // these before the colon ends the search, as does the end of the text.
  if (text.empty() || !IsAlpha(text[0])) return false;
  for (size_t i = 1; i < text.size(); ++i) {
    char c = text[i];
    if (c == ':') return true;
    if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return false;
}

// Several attendees are kept joined by commas; each goes out on a line of its own. A comma
// that no scheme follows belongs to the address.
void WriteAttendees(std::string& out, std::string_view attendees) {
  // With "mailto:a,b,mailto:c" the first comma is followed by "b,", which is no scheme, so the
  // lines carry "mailto:a,b" and "mailto:c". An empty list reaches the last call as an empty value
  // and writes nothing.
  size_t start = 0;
  for (size_t i = 0; i < attendees.size(); ++i) {
    if (attendees[i] == ',' && StartsWithScheme(attendees.substr(i + 1))) {
      WriteContentLine(out, "ATTENDEE", attendees.substr(start, i - start));
      start = i + 1;
    }
  }
  WriteContentLine(out, "ATTENDEE", attendees.substr(start));
}

void WriteZonePart(std::string& out, std::string_view name, const std::string& dt_start,
                   const std::string& rrule, const std::string& from, const std::string& to,
                   const std::string& tz_name) {
  // BEGIN and END have values of their own and would be written regardless, so a part with no data
  // has to be stopped here to avoid an empty block.
  if (dt_start.empty() && rrule.empty() && from.empty() && to.empty() && tz_name.empty()) return;
  WriteContentLine(out, "BEGIN", name);
  WriteContentLine(out, "DTSTART", dt_start);
  WriteContentLine(out, "RRULE", rrule);
  WriteContentLine(out, "TZOFFSETFROM", from);
  WriteContentLine(out, "TZOFFSETTO", to);
  WriteContentLine(out, "TZNAME", tz_name);
  WriteContentLine(out, "END", name);
}

// Strips bytes from 0x01 to 0x20 at both ends, but not NUL. The casts to unsigned keep bytes of
// 0x80 and above, as in UTF-8 text, from comparing as negative and being cut.
std::string_view TrimBlanks(std::string_view text) {
  size_t b = 0;
  size_t e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= 0x20 && text[b] != 0) ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= 0x20 && text[e - 1] != 0) --e;
  return text.substr(b, e - b);
}

// Names that Unknown must leave out because the record has a field for them. A property added to
// WriteCalendarObject belongs here too, or an object that was read would get its line twice.
// FREEBUSY is listed since the reader puts it in free_busy.
constexpr std::string_view kRecordProperties[] = {
    "UID",      "DTSTAMP",     "DTSTART",  "ATTENDEE", "CATEGORIES",    "CLASS",    "COMPLETED",
    "CREATED",  "DESCRIPTION", "DURATION", "DTEND",    "LAST-MODIFIED", "LOCATION", "ORGANIZER",
    "PRIORITY", "RDATE",       "EXDATE",   "EXRULE",   "RECURRENCE-ID", "RRULE",    "SEQUENCE",
    "STATUS",   "SUMMARY",     "TRANSP",   "URL",      "FREEBUSY"};

bool IsRecordProperty(std::string_view name) {
  for (std::string_view known : kRecordProperties)
    if (EqualsNoCase(name, known)) return true;
  return false;
}

bool IsCustomProperty(const CustomPropertyList& custom, std::string_view name) {
  for (int i = 0; i < custom.Count(); ++i)
    if (EqualsNoCase(custom.names.Get(i), name)) return true;
  return false;
}

// Writes the fields of a record, each line as it was read when the field still holds what the
// reading gave it, else as the field says.
class PropertyWriter {
 public:
  PropertyWriter(std::string& out, const CalendarEvent& event) : out_(out) {
    const CalendarReadBack& read = event.read_back;
    // Lines read for another object never stand in for this one's.
    if (read.present && read.uid == event.uid) read_ = &read;
  }

  // An unchanged DTSTART goes out with the parameters it was read with, such as a TZID; once the
  // field differs, the line is written from the field alone, without parameters.
  void Text(std::string_view name, std::string_view value) {
    if (WroteAsRead(name, value, false)) return;
    if (name == "ATTENDEE")
      WriteAttendees(out_, value);
    else
      WriteContentLine(out_, name, value);
  }
  void Number(std::string_view name, int value) {
    const std::string text = std::to_string(value);
    if (WroteAsRead(name, text, true)) return;
    // An object read without the property still has none while the field holds its default.
    if (read_ != nullptr && value == 0 && !WasRead(name)) return;
    // Reached with 0 when nothing was read, or when the property was read with another number:
    // PRIORITY read as 5 and then set to 0 is written as "PRIORITY:0".
    WriteContentLine(out_, name, text);
  }
  // The lines read that no field of the record holds (X- properties and the like).
  void Unknown(const CustomPropertyList& custom) {
    if (read_ == nullptr) return;
    // A name that is also in the custom list is left to the loop over that list, so the custom
    // entry replaces the line read. If its value is empty, neither appears.
    for (const ICalLine& line : read_->lines)
      if (!IsRecordProperty(line.name) && !IsCustomProperty(custom, line.name)) Line(line);
  }

 private:
  // Uses read_ unchecked, so the caller must have ruled out null, as Number does.
  bool WasRead(std::string_view name) const {
    for (const ICalLine& line : read_->lines)
      if (line.name == name) return true;
    return false;
  }
  void Line(const ICalLine& line) { WriteContentLine(out_, line.name, line.value, line.params); }

  // What reading the lines of that name gave the field: the first value, or every value joined
  // by commas for ATTENDEE.
  bool WroteAsRead(std::string_view name, std::string_view value, bool number) {
    if (read_ == nullptr) return false;
    std::vector<const ICalLine*> lines;
    for (const ICalLine& line : read_->lines)
      if (line.name == name) lines.push_back(&line);
    if (lines.empty()) return false;
    std::string gave;
    if (name == "ATTENDEE") {
      for (const ICalLine* line : lines) {
        if (!gave.empty()) gave.push_back(',');
        gave.append(line->value);
      }
    } else {
      // A number is compared by its parsed value, not its spelling, so a line whose text differs
      // from to_string's form can still match and is then repeated as it was spelled.
      gave = number ? std::to_string(ParseInt(lines.front()->value)) : lines.front()->value;
    }
    if (gave != value) return false;
    // Every line of the name goes out, not just the one compared. Two RDATE lines both survive
    // while the field equals the first; after a change only the field's value is written.
    for (const ICalLine* line : lines) Line(*line);
    return true;
  }

  std::string& out_;
  // Points into the event given to the constructor, which must outlive this object. While null,
  // the fields alone decide what is written.
  const CalendarReadBack* read_ = nullptr;
};

}  // namespace

void WriteContentLine(std::string& out, std::string_view name, std::string_view value,
                      std::string_view params) {
  // Lets callers pass every field without a test of their own; an unset one leaves no line.
  if (value.empty()) return;
  AppendWithoutLineBreaks(out, name);
  if (!params.empty()) {
    out.push_back(';');
    AppendWithoutLineBreaks(out, params);
  }
  out.push_back(':');
  AppendValue(out, value);
  out.append("\r\n");
}

void WriteTimeZone(std::string& out, const CalendarTimeZone& zone) {
  if (!zone.IsPresent()) return;
  WriteContentLine(out, "BEGIN", "VTIMEZONE");
  WriteContentLine(out, "TZID", zone.tz_id);
  WriteContentLine(out, "LAST-MODIFIED", zone.last_modified);
  WriteZonePart(out, "STANDARD", zone.standard_dt_start, zone.standard_rrule,
                zone.standard_tz_offset_from, zone.standard_tz_offset_to, zone.standard_tz_name);
  WriteZonePart(out, "DAYLIGHT", zone.daylight_dt_start, zone.daylight_rrule,
                zone.daylight_tz_offset_from, zone.daylight_tz_offset_to, zone.daylight_tz_name);
  WriteContentLine(out, "END", "VTIMEZONE");
}

int WriteAlarm(std::string& out, const CalendarAlarm& alarm) {
  if (alarm.action == static_cast<int>(AlarmAction::kNone)) return 0;
  // The checks come before BEGIN, so a rejected alarm leaves no half-written VALARM in out.
  if (alarm.trigger.empty()) return kIcalNoTrigger;
  // Duration and repeat go together: "PT5M" with repeat 0 fails, and so does an empty duration
  // with repeat 2.
  if ((!alarm.duration.empty() && alarm.repeat == 0) ||
      (alarm.duration.empty() && alarm.repeat > 0)) {
    return kIcalRepeatMismatch;
  }
  std::string params;
  // The parameter is used only on ATTACH lines, so it disappears with them when attach is empty or
  // the action is display.
  if (!alarm.attach_type.empty()) {
    params = "FMTTYPE=";
    params.append(TrimBlanks(alarm.attach_type));
  }
  WriteContentLine(out, "BEGIN", "VALARM");
  WriteContentLine(out, "TRIGGER", alarm.trigger);
  WriteContentLine(out, "DURATION", alarm.duration);
  WriteContentLine(out, "REPEAT", std::to_string(alarm.repeat));
  // Each action writes its own set of properties; what else the alarm holds, such as an attachment
  // on a display alarm, is not written.
  switch (static_cast<AlarmAction>(alarm.action)) {
    case AlarmAction::kAudio:
      WriteContentLine(out, "ACTION", "AUDIO");
      WriteContentLine(out, "ATTACH", alarm.attach, params);
      break;
    case AlarmAction::kDisplay:
      WriteContentLine(out, "ACTION", "DISPLAY");
      WriteContentLine(out, "DESCRIPTION", alarm.description);
      break;
    case AlarmAction::kEmail:
      WriteContentLine(out, "ACTION", "EMAIL");
      WriteContentLine(out, "SUMMARY", alarm.summary);
      WriteContentLine(out, "DESCRIPTION", alarm.description);
      WriteContentLine(out, "ATTENDEE", alarm.attendee);
      WriteContentLine(out, "ATTACH", alarm.attach, params);
      break;
    default:
      break;
  }
  WriteContentLine(out, "END", "VALARM");
  return 0;
}

int WriteCalendarObject(std::string& out, const CalendarEvent& event, std::string_view product_id,
                        std::string_view version, bool with_method, std::string& error_text) {
  WriteContentLine(out, "BEGIN", "VCALENDAR");
  WriteContentLine(out, "PRODID", product_id);
  WriteContentLine(out, "VERSION", version);
  if (with_method) WriteContentLine(out, "METHOD", "REQUEST");
  // The text read may hold more than the fields can, such as a second VTIMEZONE, so it is repeated
  // whole while the zone's fields are unchanged. After a change the block is rebuilt from the
  // fields, which describe one zone.
  const CalendarReadBack& read = event.read_back;
  if (!read.time_zones.empty() && event.time_zone.SameFields(read.zone))
    out.append(read.time_zones);
  else
    WriteTimeZone(out, event.time_zone);
  if (event.event_type == static_cast<int>(CalendarKind::kFreeBusy)) {
    error_text = kCannotPutFreeBusyText;
    return kCalInvalidValue;
  }
  std::string_view component = CalendarKindName(event.event_type);
  WriteContentLine(out, "BEGIN", component);
  PropertyWriter properties(out, event);
  properties.Text("UID", event.uid);
  properties.Text("DTSTAMP", event.dt_stamp);
  properties.Text("DTSTART", event.dt_start);
  properties.Text("ATTENDEE", event.attendee);
  properties.Text("CATEGORIES", event.categories);
  properties.Text("CLASS", event.klass);
  properties.Text("COMPLETED", event.completed);
  properties.Text("CREATED", event.created);
  properties.Text("DESCRIPTION", event.description);
  properties.Text("DURATION", event.duration);
  properties.Text("DTEND", event.dt_end);
  properties.Text("LAST-MODIFIED", event.last_modified);
  properties.Text("LOCATION", event.location);
  properties.Text("ORGANIZER", event.organizer);
  properties.Number("PRIORITY", event.priority);
  properties.Text("RDATE", event.rdate);
  properties.Text("EXDATE", event.exdate);
  properties.Text("EXRULE", event.exrule);
  properties.Text("RECURRENCE-ID", event.recurrence_id);
  properties.Text("RRULE", event.rrule);
  properties.Number("SEQUENCE", event.sequence);
  properties.Text("STATUS", event.status);
  properties.Text("SUMMARY", event.summary);
  properties.Text("TRANSP", event.transp);
  properties.Text("URL", event.url);
  // Follows the known properties and precedes the alarms, so that these lines stay at the
  // component's own level.
  properties.Unknown(event.custom);
  for (int i = 0; i < event.alarms.Count(); ++i) {
    const CalendarAlarm* alarm = event.alarms.Peek(i);
    if (alarm == nullptr) continue;  // an empty alarm has no action
    int code = WriteAlarm(out, *alarm);
    if (code == kIcalNoTrigger) error_text = kNoTriggerText;
    if (code == kIcalRepeatMismatch) error_text = kRepeatMismatchText;
    // The first alarm that fails ends the writing, so out then has neither the later alarms nor
    // the END lines.
    if (code != 0) return code;
  }
  const CustomPropertyList& custom = event.custom;
  // The three lists run in parallel: one index gives a property's name, value and parameters.
  for (int i = 0; i < custom.Count(); ++i) {
    WriteContentLine(out, custom.names.Get(i), custom.values.Get(i), custom.parameters.Get(i));
  }
  WriteContentLine(out, "END", component);
  WriteContentLine(out, "END", "VCALENDAR");
  return 0;
}

int InsertMethodLine(std::string& event_data, std::string& error_text) {
  if (event_data.find("METHOD:") != std::string::npos) return 0;
  static constexpr std::string_view kBegin = "BEGIN:VCALENDAR";
  size_t at = event_data.find(kBegin);
  if (at == std::string::npos) {
    error_text = kMissingCalendarText;
    return kIcalNoCalendar;
  }
  // Goes in ahead of the line break that ends the BEGIN line, so the new text brings a break in
  // front and needs none behind: "BEGIN:VCALENDAR", "METHOD:REQUEST", then the line that followed
  // before.
  event_data.insert(at + kBegin.size(), "\r\nMETHOD:REQUEST");
  return 0;
}

}  // namespace zentrik

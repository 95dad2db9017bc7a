#pragma once
// The one calendar object a CalDAV engine holds: the fields of one VEVENT, VTODO, VJOURNAL or
// VFREEBUSY with its time zone, alarms and custom properties, and EventData, the object's whole
// iCalendar text. A non-empty EventData is sent and exported as it stands; every change made
// through a setter empties it, so the next write comes from the fields.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dav/ical/ical_xml.h"
#include "framework/text/packed_string_list.h"

namespace zentrik {

inline constexpr int kCalInvalidValue = 222;
inline constexpr int kCalOutOfMemory = 200;

// The VTIMEZONE of the object: one STANDARD and one DAYLIGHT part at most.
struct CalendarTimeZone {
  std::string tz_id;
  std::string last_modified;
  std::string url;
  std::string standard_dt_start;
  std::string standard_rrule;
  std::string standard_tz_offset_from;
  std::string standard_tz_offset_to;
  std::string standard_tz_name;
  std::string daylight_dt_start;
  std::string daylight_rrule;
  std::string daylight_tz_offset_from;
  std::string daylight_tz_offset_to;
  std::string daylight_tz_name;
  // The XML form of the VTIMEZONE of the last import; it only makes the zone present.
  std::string imported_markup;

  bool IsPresent() const;
  // True when every field but the imported markup holds the same text in both.
  bool SameFields(const CalendarTimeZone& other) const;
  void Reset() { *this = CalendarTimeZone{}; }
};

enum class AlarmAction : int { kNone = 0, kAudio = 1, kDisplay = 2, kEmail = 3 };

struct CalendarAlarm {
  std::string attach;
  std::string attach_type;
  std::string description;
  std::string attendee;
  std::string duration;
  std::string summary;
  std::string trigger;
  int action = 0;  // AlarmAction
  int repeat = 0;
};

// The alarms of the object. Slots below the count may be empty until first touched: an empty
// slot stands for an alarm with every field empty.
class CalendarAlarmList {
 public:
  static constexpr int kInlineSlots = 20;

  int Count() const { return count_; }
  int Capacity() const { return capacity_; }
  void Clear();
  // Grows or cuts the list; a growth past the capacity makes room for twice the count, and
  // one that cannot be had (or whose size does not fit) empties the list and gives 200.
  int SetCount(int n);
  // Stores a copy of the alarm at the index (appended when past the end); -1 for a negative
  // index.
  int Insert(int index, const CalendarAlarm& alarm);
  // Alarm i, created empty in its slot when there is none; 0 <= i < Count().
  CalendarAlarm& At(int i);
  // Alarm i when its slot holds one, else null.
  const CalendarAlarm* Peek(int i) const { return slots_[static_cast<size_t>(i)].get(); }

 private:
  std::vector<std::unique_ptr<CalendarAlarm>> slots_;
  int count_ = 0;
  int capacity_ = kInlineSlots;
};

// Further properties written after the fixed ones: three parallel lists.
struct CustomPropertyList {
  PackedStringList names;
  PackedStringList values;
  PackedStringList parameters;

  int Count() const { return names.Count(); }
  int Add(std::string_view name, std::string_view value, std::string_view params);
  void SetCount(int n);
};

// The object as the last import read it. A write from the fields gives back what the
// application did not change exactly as it came, parameters and unknown properties included,
// so that an edit of one field does not move the event or strip its attendees' details.
struct CalendarReadBack {
  bool present = false;  // a component was read
  std::string uid;       // the lines belong to the object with this UID only
  std::vector<ICalLine> lines;
  // The VTIMEZONE blocks as read, and the zone fields they gave.
  std::string time_zones;
  CalendarTimeZone zone;
};

enum class CalendarKind : int { kEvent = 0, kTodo = 1, kJournal = 2, kFreeBusy = 3 };

// The component name of a kind, "VEVENT" to "VFREEBUSY".
std::string_view CalendarKindName(int kind);

struct CalendarEvent {
  // The property texts, in the order the record keeps them.
  std::string attendee;
  std::string categories;
  std::string klass;
  std::string completed;
  std::string created;
  std::string description;
  std::string dt_end;
  std::string last_modified;
  std::string location;
  std::string organizer;
  std::string recurrence_id;
  std::string rrule;
  std::string server_product_id;
  std::string server_version;
  std::string dt_start;
  std::string status;
  std::string summary;
  std::string dt_stamp;
  std::string transp;
  std::string uid;
  std::string duration;
  std::string rdate;
  std::string exdate;
  std::string exrule;
  std::string response_status;
  std::string url;
  std::string etag;

  int event_type = 0;  // CalendarKind
  int sequence = 0;
  int priority = 0;

  std::string calendar_data;
  std::string event_data;
  CalendarTimeZone time_zone;
  CalendarAlarmList alarms;
  CustomPropertyList custom;
  // Two entries a FREEBUSY read: the period, then its FBTYPE.
  PackedStringList free_busy;
  CalendarReadBack read_back;

  // A settable text: empties EventData, then assigns.
  void SetText(std::string CalendarEvent::*field, std::string_view text) {
    event_data.clear();
    (this->*field).assign(text.data(), text.size());
  }
  void SetTimeZoneText(std::string CalendarTimeZone::*field, std::string_view text) {
    event_data.clear();
    (time_zone.*field).assign(text.data(), text.size());
  }
  void SetNumber(int CalendarEvent::*field, int value) {
    event_data.clear();
    this->*field = value;
  }
  // 0 to 3 is stored; anything else leaves the type and gives 222 (EventData emptied anyway).
  int SetEventType(int type);

  // Empties what describes the last reply.
  void ResetReplyState();
  // Back to the empty record; the custom properties stay.
  void Reset();
};

}  // namespace zentrik

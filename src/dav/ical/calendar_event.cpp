/*
 * Keeps the calendar record, its alarm slots and its custom property lists consistent while they
 * are resized, filled and reset. Alarm storage grows through SetCount, which Insert also uses, and
 * At creates a slot's alarm on first use. When SetCount runs out of memory it empties the list, so
 * a caller that gets 200 must expect the earlier alarms to be gone. Reset ends with
 * ResetReplyState, which also works alone when only the reply fields are to go.
 */
#include "dav/ical/calendar_event.h"

#include <climits>
#include <new>
#include <tuple>

namespace zentrik {

bool CalendarTimeZone::IsPresent() const {
  for (const std::string* text :
       {&tz_id, &last_modified, &url, &standard_dt_start, &standard_rrule, &standard_tz_offset_from,
        &standard_tz_offset_to, &standard_tz_name, &daylight_dt_start, &daylight_rrule,
        &daylight_tz_offset_from, &daylight_tz_offset_to, &daylight_tz_name, &imported_markup}) {
    if (!text->empty()) return true;
  }
  return false;
}

bool CalendarTimeZone::SameFields(const CalendarTimeZone& other) const {
  // std::tie builds tuples of references, so the comparison copies no strings. A new zone field
  // has to be added here and in IsPresent by hand.
  const auto fields = [](const CalendarTimeZone& z) {
    return std::tie(z.tz_id, z.last_modified, z.url, z.standard_dt_start, z.standard_rrule,
                    z.standard_tz_offset_from, z.standard_tz_offset_to, z.standard_tz_name,
                    z.daylight_dt_start, z.daylight_rrule, z.daylight_tz_offset_from,
                    z.daylight_tz_offset_to, z.daylight_tz_name);
  };
  return fields(*this) == fields(other);
}

void CalendarAlarmList::Clear() {
  slots_.clear();
  slots_.shrink_to_fit();
  count_ = 0;
  capacity_ = kInlineSlots;
}

int CalendarAlarmList::SetCount(int n) {
  if (n < 0) n = 0;
  if (static_cast<size_t>(n) < slots_.size()) slots_.resize(static_cast<size_t>(n));
  // Up to 20 alarms the capacity is 20. A count of 21 reserves 42 slots, so counts up to 42 need
  // no further growth, and falling back to 20 or fewer gives the extra room up.
  if (n <= kInlineSlots) {
    if (capacity_ > kInlineSlots) {
      slots_.shrink_to_fit();
      capacity_ = kInlineSlots;
    }
  } else if (n > capacity_) {
    // Twice the count must still be a count: a size that does not fit is a failed allocation.
    if (n > INT_MAX / 2) {
      Clear();
      return kCalOutOfMemory;
    }
    try {
      slots_.reserve(static_cast<size_t>(n) * 2);
    } catch (const std::bad_alloc&) {
      Clear();
      return kCalOutOfMemory;
    }
    capacity_ = n * 2;
  }
  try {
    slots_.resize(static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    Clear();
    return kCalOutOfMemory;
  }
  count_ = n;
  return 0;
}

int CalendarAlarmList::Insert(int index, const CalendarAlarm& alarm) {
  if (index < 0) return -1;
  // Copied before the list changes: if this allocation throws, the list is untouched, and the
  // source may itself be an alarm that a failed SetCount would destroy.
  auto copy = std::make_unique<CalendarAlarm>(alarm);
  int code = SetCount(count_ + 1);
  if (code != 0) return code;
  if (index >= count_) index = count_ - 1;
  // Moves from the back so that no slot is overwritten before it has moved. With 3 alarms and
  // index 1, slot 2 goes to 3 and slot 1 to 2, then the copy takes slot 1.
  for (int i = count_ - 1; i > index; --i) {
    slots_[static_cast<size_t>(i)] = std::move(slots_[static_cast<size_t>(i - 1)]);
  }
  slots_[static_cast<size_t>(index)] = std::move(copy);
  return 0;
}

CalendarAlarm& CalendarAlarmList::At(int i) {
  auto& slot = slots_[static_cast<size_t>(i)];
  if (!slot) slot = std::make_unique<CalendarAlarm>();
  return *slot;
}

int CustomPropertyList::Add(std::string_view name, std::string_view value,
                            std::string_view params) {
  int code = names.Add(name);
  if (code == 0) code = values.Add(value);
  if (code == 0) code = parameters.Add(params);
  if (code != 0) {
    // Keep the three lists parallel.
    int n = Count();
    values.SetCount(n);
    parameters.SetCount(n);
  }
  return code;
}

void CustomPropertyList::SetCount(int n) {
  if (n < 0) return;
  names.SetCount(n);
  values.SetCount(n);
  parameters.SetCount(n);
}

std::string_view CalendarKindName(int kind) {
  switch (kind) {
    case 0:
      return "VEVENT";
    case 1:
      return "VTODO";
    case 2:
      return "VJOURNAL";
    case 3:
      return "VFREEBUSY";
    default:
      return {};
  }
}

int CalendarEvent::SetEventType(int type) {
  event_data.clear();
  if (static_cast<unsigned>(type) > 3) return kCalInvalidValue;
  event_type = type;
  return 0;
}

void CalendarEvent::ResetReplyState() {
  etag.clear();
  calendar_data.clear();
  url.clear();
  response_status.clear();
  free_busy.SetCount(0);
  server_version.clear();
  server_product_id.clear();
}

void CalendarEvent::Reset() {
  event_data.clear();
  alarms.Clear();
  time_zone.Reset();
  for (std::string* text :
       {&attendee, &categories,    &klass,    &completed, &created,       &description,
        &dt_end,   &last_modified, &location, &organizer, &recurrence_id, &rrule,
        &dt_start, &status,        &summary,  &dt_stamp,  &transp,        &uid,
        &duration, &rdate,         &exdate,   &exrule}) {
    text->clear();
  }
  event_type = 0;
  sequence = 0;
  priority = 0;
  read_back = CalendarReadBack{};
  // Empties the texts not in the list above: url, etag, response status and the server's product
  // id and version.
  ResetReplyState();
}

}  // namespace zentrik

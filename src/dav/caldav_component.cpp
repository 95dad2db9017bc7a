// CalDAV: the table that binds the component's ids to the CalDAV engine.
#include "dav/caldav/caldav_engine.h"
#include "framework/component_object.h"
#include "http/http_rows.h"
#include "zentrik/caldav.h"

namespace zentrik {
namespace {

using E = CalDavEngine;

// Texts for refused indexes and values. The two event type texts belong to two separate checks:
// the object's own type takes 0 to 3, the report filter's type 0 to 4.
constexpr char kBadAlarmIndex[] = "Invalid AlarmIndex (out of bounds).";
constexpr char kBadCustomIndex[] = "Invalid CustomProperty index.";
constexpr char kBadEventType[] = "Invalid value for EventType.";
constexpr char kBadFilterEventType[] = "Invalid EventType.";

// Leaves only the text on a bad index; the accessors below add the code. With two alarms, 0 and 1
// pass while -1 and 2 fail, and an empty list accepts no index.
bool ValidAlarm(E& e, int i) {
  if (i >= 0 && i < e.event.alarms.Count()) return true;
  e.mutable_error_text() = kBadAlarmIndex;
  return false;
}
bool ValidCustom(E& e, int i) {
  if (i >= 0 && i < e.event.custom.Count()) return true;
  e.mutable_error_text() = kBadCustomIndex;
  return false;
}
bool ValidCookie(E& e, int i) { return e.CheckCookieIndex(i) == 0; }
// The list holds two entries a period, so 6 entries make 3 periods and the valid indexes are 0 to
// 2.
int FreeBusyCount(E& e) { return e.event.free_busy.Count() / 2; }
bool ValidFreeBusy(E& e, int i) { return i >= 0 && i < FreeBusyCount(e); }

// ---- The calendar object ----
template <std::string CalendarEvent::*F>
struct EventText {
  // When the engine has a received UTF-8 form of this field, that string is handed out marked as
  // UTF-8; otherwise the record's own text is. Both are borrowed, so the string behind the value
  // must stay in place while it is in use.
  static PropValue Get(E& e) {
    if (const std::string* utf8 = e.ReceivedUtf8(F)) return PropValue::BorrowUtf8(*utf8);
    return PropValue::Borrow(e.event.*F);
  }
  // SetText empties event_data and stores the text; only then does FieldSet tell the engine which
  // field was set, so the record already holds the new value at that point.
  static void Set(E& e, std::string_view text) {
    e.event.SetText(F, text);
    e.FieldSet(F);
  }
};
// The member pointer is a template argument, so each table row gets its own pair of plain
// functions. A wrong pointer still compiles and binds the id to another text of the record.
template <std::string CalendarEvent::*F>
constexpr Property<E> EventTextProp(int id) {
  return TextProp<E, &EventText<F>::Get, &EventText<F>::Set>(id);
}
template <std::string CalendarEvent::*F>
constexpr Property<E> EventReadOnlyProp(int id) {
  return TextProp<E, &EventText<F>::Get>(id);
}
template <int CalendarEvent::*F>
struct EventNumber {
  static int Get(E& e) { return e.event.*F; }
  // SetNumber empties event_data, so a new priority or sequence reaches the next write. The value
  // is stored as given, without a range test.
  static void Set(E& e, int value) { e.event.SetNumber(F, value); }
};
const std::string& ETag(E& e) { return e.event.etag; }
// Assigns directly instead of through SetText, so event_data survives: the entity tag describes
// the resource on the server and is no part of the iCalendar text.
void SetETag(E& e, std::string_view text) { e.event.etag.assign(text); }
int EventType(E& e) { return e.event.event_type; }
int SetEventType(E& e, int type) {
  return e.event.SetEventType(type) == 0 ? 0 : e.Fail(kCalInvalidValue, kBadEventType);
}

template <std::string CalendarTimeZone::*F>
struct ZoneText {
  static const std::string& Get(E& e) { return e.event.time_zone.*F; }
  // Goes through the record so that event_data is emptied; otherwise an imported text would still
  // be sent in place of the changed zone.
  static void Set(E& e, std::string_view text) { e.event.SetTimeZoneText(F, text); }
};
template <std::string CalendarTimeZone::*F>
constexpr Property<E> ZoneTextProp(int id) {
  return TextProp<E, &ZoneText<F>::Get, &ZoneText<F>::Set>(id);
}

// ---- Alarms ----
int AlarmCount(E& e) { return e.event.alarms.Count(); }
// event_data goes first, so even a failed resize leaves the next write to the fields. On code 200
// the alarm list is empty, not at its old length; a negative n gives a count of 0.
int SetAlarmCount(E& e, int n) {
  e.event.event_data.clear();
  return e.event.alarms.SetCount(n);
}
template <std::string CalendarAlarm::*F>
struct AlarmText {
  // Returns a copy, not a borrowed string. At creates the alarm in a slot not touched before, so
  // reading a fresh alarm gives an empty text and also fills the slot.
  static std::string Get(E& e, int i) {
    if (!ValidAlarm(e, i)) {
      // The getter returns the text itself and no code, so the failure is left in the engine's
      // last error code beside an empty result.
      e.set_last_error_code(kIndexOutOfRange);
      return {};
    }
    return e.event.alarms.At(i).*F;
  }
  static int Set(E& e, int i, std::string_view text) {
    // The index is tested before anything changes, so a bad one keeps event_data.
    if (!ValidAlarm(e, i)) return e.ReturnWithoutEpilogue(kIndexOutOfRange);
    e.event.event_data.clear();
    (e.event.alarms.At(i).*F).assign(text);
    return 0;
  }
};
template <std::string CalendarAlarm::*F>
constexpr Property<E> AlarmTextProp(int id) {
  return CheckedList<E, &ValidAlarm>(TextProp<E, &AlarmText<F>::Get, &AlarmText<F>::Set>(id));
}
// Max is the highest value accepted; a negative Max turns the range test off, as the row for the
// repeat count does with -1.
template <int CalendarAlarm::*F, int Max>
struct AlarmNumber {
  static int Get(E& e, int i) {
    if (!ValidAlarm(e, i)) {
      e.set_last_error_code(kIndexOutOfRange);
      return 0;
    }
    return e.event.alarms.At(i).*F;
  }
  static int Set(E& e, int i, int value) {
    if (!ValidAlarm(e, i)) return e.ReturnWithoutEpilogue(kIndexOutOfRange);
    // Emptied before the value is tested, so a refused number also leaves the next write to the
    // fields.
    e.event.event_data.clear();
    // The cast to unsigned folds both bounds into one comparison. With Max 3, a value of 3 passes,
    // 4 fails, and -1 becomes 4294967295 and fails too.
    if (Max >= 0 && static_cast<unsigned>(value) > static_cast<unsigned>(Max)) {
      return kCalInvalidValue;
    }
    e.event.alarms.At(i).*F = value;
    return 0;
  }
};
template <int CalendarAlarm::*F, int Max>
constexpr Property<E> AlarmNumberProp(int id) {
  return CheckedList<E, &ValidAlarm>(
      IntProp<E, &AlarmNumber<F, Max>::Get, &AlarmNumber<F, Max>::Set>(id));
}

// ---- Custom properties ----
int CustomCount(E& e) { return e.event.custom.Count(); }
// A negative n leaves the three lists as they are but still empties event_data; for the alarms the
// same n would mean 0.
void SetCustomCount(E& e, int n) {
  e.event.event_data.clear();
  e.event.custom.SetCount(n);
}
// One accessor pair serves names, values and parameters: F picks the list, and an index checked
// against the names holds for the other two because the lists are kept parallel.
template <PackedStringList CustomPropertyList::*F>
struct CustomText {
  static std::string Get(E& e, int i) {
    if (!ValidCustom(e, i)) {
      e.set_last_error_code(kIndexOutOfRange);
      return {};
    }
    // The parentheses are needed because a call binds tighter than the member pointer operator.
    // The result is a copy with its own storage.
    return std::string((e.event.custom.*F).Get(i));
  }
  static int Set(E& e, int i, std::string_view text) {
    if (!ValidCustom(e, i)) return e.ReturnWithoutEpilogue(kIndexOutOfRange);
    e.event.event_data.clear();
    return (e.event.custom.*F).Set(i, text);
  }
};
template <PackedStringList CustomPropertyList::*F>
constexpr Property<E> CustomTextProp(int id) {
  return CheckedList<E, &ValidCustom>(TextProp<E, &CustomText<F>::Get, &CustomText<F>::Set>(id));
}

// ---- Free/busy periods ----
template <int Offset>
std::string FreeBusyText(E& e, int i) {
  if (!ValidFreeBusy(e, i)) {
    e.set_last_error_code(kIndexOutOfRange);
    return {};
  }
  // Offset picks the half of the pair: for period 1 the range is entry 2 and the type entry 3. The
  // check above also keeps 2 * i + Offset below the list's count.
  return std::string(e.event.free_busy.Get(2 * i + Offset));
}

// ---- Report filter ----
template <std::string ReportFilter::*F>
struct FilterText {
  static const std::string& Get(E& e) { return e.filter.*F; }
  // The filter is held apart from the calendar object, so event_data is left alone here.
  static void Set(E& e, std::string_view text) { (e.filter.*F).assign(text); }
};
template <std::string ReportFilter::*F>
constexpr Property<E> FilterTextProp(int id) {
  return TextProp<E, &FilterText<F>::Get, &FilterText<F>::Set>(id);
}
int FilterEventType(E& e) { return e.filter.event_type; }
int SetFilterEventType(E& e, int type) {
  // Takes one value more than the object's own type does: 4 passes here and fails in SetEventType.
  // Negative values turn into large unsigned ones and are refused, leaving the old filter type.
  if (static_cast<unsigned>(type) > 4) return e.Fail(kCalInvalidValue, kBadFilterEventType);
  e.filter.event_type = type;
  return 0;
}
int ReturnCalendarData(E& e) { return e.filter.return_calendar_data; }
void SetReturnCalendarData(E& e, int value) { e.filter.return_calendar_data = value; }

// ---- WebDAV fields ----
int Depth(E& e) { return static_cast<int>(e.depth); }
void SetDepth(E& e, int value) { e.depth = static_cast<DavDepth>(value); }

// Inputs beyond the caller's count read as empty, while answer slots are written whatever the
// count says.
int ConfigAnyCount(E& e, MethodArgs& a) {
  ConfigAnswer answer;
  // A null request and an empty one are told apart: null reaches ConfigCommand as nullptr, empty
  // as an empty string. Both reads come before CoverArguments, so the caller's own count still
  // applies to the input.
  const bool none = a.IsNull(0);
  const std::string request(a.Text(0));
  a.CoverArguments(2);
  const int code = e.ConfigCommand(none ? nullptr : request.c_str(), answer);
  AnswerConfig(a, 1, answer);
  return code;
}
int ExportAnyCount(E& e, MethodArgs& a) {
  // Covers slot 0 first, since the calendar text is written there even when the caller counted no
  // arguments.
  a.CoverArguments(1);
  return e.ExportCalendar(a.AnswerText(0));
}

using C = CalendarEvent;
using Z = CalendarTimeZone;
using A = CalendarAlarm;
using F = ReportFilter;

// Each row ties a public id to its getter and, where the value can be set, its setter. The alarm
// and custom property counts also state the bytes one element takes: a custom property needs an
// entry in each of three lists, hence 3 * kListEntryBytes. The free/busy rows and the URL have no
// setter. An index check given to CheckedList must match the list that the row's accessors read.
const Property<E> kProperties[] = {
    CountProp<E, &AlarmCount, &SetAlarmCount, sizeof(CalendarAlarm)>(ZK_CALDAV_PROP_ALARM_COUNT),
    AlarmNumberProp<&A::action, 3>(ZK_CALDAV_PROP_ALARM_ACTION),
    AlarmTextProp<&A::attach>(ZK_CALDAV_PROP_ALARM_ATTACH),
    AlarmTextProp<&A::attach_type>(ZK_CALDAV_PROP_ALARM_ATTACH_TYPE),
    AlarmTextProp<&A::duration>(ZK_CALDAV_PROP_ALARM_DURATION),
    AlarmTextProp<&A::description>(ZK_CALDAV_PROP_ALARM_DESCRIPTION),
    AlarmTextProp<&A::attendee>(ZK_CALDAV_PROP_ALARM_ATTENDEE),
    AlarmNumberProp<&A::repeat, -1>(ZK_CALDAV_PROP_ALARM_REPEAT),
    AlarmTextProp<&A::summary>(ZK_CALDAV_PROP_ALARM_SUMMARY),
    AlarmTextProp<&A::trigger>(ZK_CALDAV_PROP_ALARM_TRIGGER),
    EventTextProp<&C::attendee>(ZK_CALDAV_PROP_ATTENDEE),
    EventTextProp<&C::categories>(ZK_CALDAV_PROP_CATEGORIES),
    EventTextProp<&C::klass>(ZK_CALDAV_PROP_CLASS),
    EventTextProp<&C::completed>(ZK_CALDAV_PROP_COMPLETED),
    HttpConnectedProp<E>(ZK_CALDAV_PROP_CONNECTED),
    HttpCookieCountProp<E>(ZK_CALDAV_PROP_COOKIE_COUNT),
    CheckedList<E, &ValidCookie>(HttpCookieDomainProp<E>(ZK_CALDAV_PROP_COOKIE_DOMAIN)),
    CheckedList<E, &ValidCookie>(HttpCookieExpirationProp<E>(ZK_CALDAV_PROP_COOKIE_EXPIRATION)),
    CheckedList<E, &ValidCookie>(HttpCookieNameProp<E>(ZK_CALDAV_PROP_COOKIE_NAME)),
    CheckedList<E, &ValidCookie>(HttpCookiePathProp<E>(ZK_CALDAV_PROP_COOKIE_PATH)),
    CheckedList<E, &ValidCookie>(HttpCookieSecureProp<E>(ZK_CALDAV_PROP_COOKIE_SECURE)),
    CheckedList<E, &ValidCookie>(HttpCookieValueProp<E>(ZK_CALDAV_PROP_COOKIE_VALUE)),
    EventTextProp<&C::created>(ZK_CALDAV_PROP_CREATED),
    CountProp<E, &CustomCount, &SetCustomCount, 3 * kListEntryBytes>(
        ZK_CALDAV_PROP_CUSTOM_PROPERTY_COUNT),
    CustomTextProp<&CustomPropertyList::parameters>(ZK_CALDAV_PROP_CUSTOM_PROPERTY_PARAMETERS),
    CustomTextProp<&CustomPropertyList::names>(ZK_CALDAV_PROP_CUSTOM_PROPERTY_NAME),
    CustomTextProp<&CustomPropertyList::values>(ZK_CALDAV_PROP_CUSTOM_PROPERTY_VALUE),
    IntProp<E, &Depth, &SetDepth>(ZK_CALDAV_PROP_DEPTH),
    EventTextProp<&C::description>(ZK_CALDAV_PROP_DESCRIPTION),
    TextProp<E, &E::calendar_name, &E::calendar_name>(ZK_CALDAV_PROP_CALENDAR_NAME),
    EventTextProp<&C::duration>(ZK_CALDAV_PROP_DURATION),
    EventTextProp<&C::dt_end>(ZK_CALDAV_PROP_DT_END),
    TextProp<E, &ETag, &SetETag>(ZK_CALDAV_PROP_ETAG),
    IntProp<E, &EventType, &SetEventType>(ZK_CALDAV_PROP_EVENT_TYPE),
    FirewallAutoDetectProp<E>(ZK_CALDAV_PROP_FIREWALL_AUTO_DETECT),
    FirewallTypeProp<E>(ZK_CALDAV_PROP_FIREWALL_TYPE),
    FirewallHostProp<E>(ZK_CALDAV_PROP_FIREWALL_HOST),
    FirewallPasswordProp<E>(ZK_CALDAV_PROP_FIREWALL_PASSWORD),
    FirewallPortProp<E>(ZK_CALDAV_PROP_FIREWALL_PORT),
    FirewallUserProp<E>(ZK_CALDAV_PROP_FIREWALL_USER),
    HttpFollowRedirectsProp<E>(ZK_CALDAV_PROP_FOLLOW_REDIRECTS),
    IntProp<E, &FreeBusyCount>(ZK_CALDAV_PROP_FREE_BUSY_COUNT),
    CheckedList<E, &ValidFreeBusy>(TextProp<E, &FreeBusyText<0>>(ZK_CALDAV_PROP_FREE_BUSY_RANGE)),
    CheckedList<E, &ValidFreeBusy>(TextProp<E, &FreeBusyText<1>>(ZK_CALDAV_PROP_FREE_BUSY_TYPE)),
    HttpIdleProp<E>(ZK_CALDAV_PROP_IDLE),
    EventTextProp<&C::last_modified>(ZK_CALDAV_PROP_LAST_MODIFIED),
    LocalHostProp<E>(ZK_CALDAV_PROP_LOCAL_HOST),
    EventTextProp<&C::location>(ZK_CALDAV_PROP_LOCATION),
    TextProp<E, &E::lock_type, &E::SetLockType>(ZK_CALDAV_PROP_LOCK_TYPE),
    TextProp<E, &E::lock_owner, &E::SetLockOwner>(ZK_CALDAV_PROP_LOCK_OWNER),
    TextProp<E, &E::lock_scope, &E::SetLockScope>(ZK_CALDAV_PROP_LOCK_SCOPE),
    IntProp<E, &E::GetLockTimeout, &E::SetLockTimeout>(ZK_CALDAV_PROP_LOCK_TIMEOUT),
    TextProp<E, &E::lock_token, &E::SetLockToken>(ZK_CALDAV_PROP_LOCK_TOKEN),
    EventTextProp<&C::organizer>(ZK_CALDAV_PROP_ORGANIZER),
    TextProp<E, &E::dav_other_headers, &E::dav_other_headers>(ZK_CALDAV_PROP_OTHER_HEADERS),
    HttpParsedHeaderCountProp<E>(ZK_CALDAV_PROP_PARSED_HEADER_COUNT),
    HttpParsedHeaderFieldProp<E>(ZK_CALDAV_PROP_PARSED_HEADER_FIELD),
    HttpParsedHeaderValueProp<E>(ZK_CALDAV_PROP_PARSED_HEADER_VALUE),
    HttpPasswordProp<E>(ZK_CALDAV_PROP_PASSWORD),
    IntProp<E, &EventNumber<&C::priority>::Get, &EventNumber<&C::priority>::Set>(
        ZK_CALDAV_PROP_PRIORITY),
    HttpProxyAuthSchemeProp<E>(ZK_CALDAV_PROP_PROXY_AUTH_SCHEME),
    HttpProxyAutoDetectProp<E>(ZK_CALDAV_PROP_PROXY_AUTO_DETECT),
    HttpProxyPasswordProp<E>(ZK_CALDAV_PROP_PROXY_PASSWORD),
    HttpProxyPortProp<E>(ZK_CALDAV_PROP_PROXY_PORT),
    HttpProxyServerProp<E>(ZK_CALDAV_PROP_PROXY_SERVER),
    HttpProxyUserProp<E>(ZK_CALDAV_PROP_PROXY_USER),
    EventTextProp<&C::rdate>(ZK_CALDAV_PROP_RDATE),
    EventTextProp<&C::exdate>(ZK_CALDAV_PROP_EXDATE),
    EventTextProp<&C::exrule>(ZK_CALDAV_PROP_EXRULE),
    EventTextProp<&C::recurrence_id>(ZK_CALDAV_PROP_RECURRENCE_ID),
    EventTextProp<&C::rrule>(ZK_CALDAV_PROP_RRULE),
    FilterTextProp<&F::alarm_end>(ZK_CALDAV_PROP_REPORT_FILTER_ALARM_END),
    FilterTextProp<&F::alarm_start>(ZK_CALDAV_PROP_REPORT_FILTER_ALARM_START),
    FilterTextProp<&F::custom_filter>(ZK_CALDAV_PROP_REPORT_FILTER_CUSTOM_FILTER),
    FilterTextProp<&F::end_date>(ZK_CALDAV_PROP_REPORT_FILTER_END_DATE),
    IntProp<E, &FilterEventType, &SetFilterEventType>(ZK_CALDAV_PROP_REPORT_FILTER_EVENT_TYPE),
    FilterTextProp<&F::property_filter>(ZK_CALDAV_PROP_REPORT_FILTER_PROPERTY_FILTER),
    FilterTextProp<&F::recur_end>(ZK_CALDAV_PROP_REPORT_FILTER_RECUR_END),
    FilterTextProp<&F::recur_start>(ZK_CALDAV_PROP_REPORT_FILTER_RECUR_START),
    IntProp<E, &ReturnCalendarData, &SetReturnCalendarData>(ZK_CALDAV_PROP_RETURN_CALENDAR_DATA),
    FilterTextProp<&F::start_date>(ZK_CALDAV_PROP_REPORT_FILTER_START_DATE),
    FilterTextProp<&F::uid_filter>(ZK_CALDAV_PROP_REPORT_FILTER_UID),
    IntProp<E, &EventNumber<&C::sequence>::Get, &EventNumber<&C::sequence>::Set>(
        ZK_CALDAV_PROP_SEQUENCE),
    EventTextProp<&C::dt_start>(ZK_CALDAV_PROP_DT_START),
    EventTextProp<&C::status>(ZK_CALDAV_PROP_STATUS),
    HttpStatusLineProp<E>(ZK_CALDAV_PROP_STATUS_LINE),
    EventTextProp<&C::summary>(ZK_CALDAV_PROP_SUMMARY),
    IntProp<E, &E::ApplicationTimeout, &E::SetApplicationTimeout>(ZK_CALDAV_PROP_TIMEOUT),
    EventTextProp<&C::dt_stamp>(ZK_CALDAV_PROP_DT_STAMP),
    ZoneTextProp<&Z::daylight_tz_name>(ZK_CALDAV_PROP_DAYLIGHT_TZ_NAME),
    ZoneTextProp<&Z::daylight_tz_offset_from>(ZK_CALDAV_PROP_DAYLIGHT_TZ_OFFSET_FROM),
    ZoneTextProp<&Z::daylight_tz_offset_to>(ZK_CALDAV_PROP_DAYLIGHT_TZ_OFFSET_TO),
    ZoneTextProp<&Z::daylight_rrule>(ZK_CALDAV_PROP_DAYLIGHT_RRULE),
    ZoneTextProp<&Z::daylight_dt_start>(ZK_CALDAV_PROP_DAYLIGHT_DT_START),
    ZoneTextProp<&Z::last_modified>(ZK_CALDAV_PROP_TZ_LAST_MODIFIED),
    ZoneTextProp<&Z::standard_tz_name>(ZK_CALDAV_PROP_STANDARD_TZ_NAME),
    ZoneTextProp<&Z::standard_tz_offset_from>(ZK_CALDAV_PROP_STANDARD_TZ_OFFSET_FROM),
    ZoneTextProp<&Z::standard_tz_offset_to>(ZK_CALDAV_PROP_STANDARD_TZ_OFFSET_TO),
    ZoneTextProp<&Z::standard_rrule>(ZK_CALDAV_PROP_STANDARD_RRULE),
    ZoneTextProp<&Z::standard_dt_start>(ZK_CALDAV_PROP_STANDARD_DT_START),
    ZoneTextProp<&Z::tz_id>(ZK_CALDAV_PROP_TZ_ID),
    ZoneTextProp<&Z::url>(ZK_CALDAV_PROP_TZ_URL),
    EventTextProp<&C::transp>(ZK_CALDAV_PROP_TRANSP),
    EventTextProp<&C::uid>(ZK_CALDAV_PROP_UID),
    EventReadOnlyProp<&C::url>(ZK_CALDAV_PROP_URL),
    HttpUserProp<E>(ZK_CALDAV_PROP_USER),
};

// Call adapts an engine member function directly. Config and export have entries of their own
// because they write answer slots the caller may not have counted. The import id goes to
// SetEventData.
const Method<E> kMethods[] = {
    HttpAddCookieMethod<E>(ZK_CALDAV_METHOD_ADD_COOKIE),
    Call<E, &E::AddCustomProperty>(ZK_CALDAV_METHOD_ADD_CUSTOM_PROPERTY),
    {ZK_CALDAV_METHOD_CONFIG, &ConfigAnyCount},
    Call<E, &E::CopyCalendarResource>(ZK_CALDAV_METHOD_COPY_RESOURCE),
    Call<E, &E::CreateCalendar>(ZK_CALDAV_METHOD_CREATE_CALENDAR),
    Call<E, &E::DeleteCalendarEvent>(ZK_CALDAV_METHOD_DELETE_CALENDAR_EVENT),
    HttpDoEventsMethod<E>(ZK_CALDAV_METHOD_DO_EVENTS),
    {ZK_CALDAV_METHOD_EXPORT_ICS, &ExportAnyCount},
    Call<E, &E::GetCalendarEvent>(ZK_CALDAV_METHOD_GET_CALENDAR_EVENT),
    Call<E, &E::GetCalendarOptions>(ZK_CALDAV_METHOD_GET_CALENDAR_OPTIONS),
    Call<E, &E::GetCalendarReport>(ZK_CALDAV_METHOD_GET_CALENDAR_REPORT),
    Call<E, &E::GetFreeBusyReport>(ZK_CALDAV_METHOD_GET_FREE_BUSY_REPORT),
    Call<E, &E::SetEventData>(ZK_CALDAV_METHOD_IMPORT_ICS),
    HttpInterruptMethod<E>(ZK_CALDAV_METHOD_INTERRUPT),
    Call<E, &E::LockCalendar>(ZK_CALDAV_METHOD_LOCK_CALENDAR),
    Call<E, &E::MoveCalendarResource>(ZK_CALDAV_METHOD_MOVE_RESOURCE),
    Call<E, &E::PutCalendarEvent>(ZK_CALDAV_METHOD_PUT_CALENDAR_EVENT),
    Call<E, &E::ResetCalDav>(ZK_CALDAV_METHOD_RESET),
    Call<E, &E::UnlockCalendar>(ZK_CALDAV_METHOD_UNLOCK_CALENDAR),
};

// Pairs each engine event listed here with its public id; a new engine event needs its own row to
// get one.
const EventBinding kEvents[] = {
    {E::kConnected, ZK_CALDAV_EVENT_CONNECTED},
    {E::kConnectionStatus, ZK_CALDAV_EVENT_CONNECTION_STATUS},
    {E::kDisconnected, ZK_CALDAV_EVENT_DISCONNECTED},
    {E::kEndTransfer, ZK_CALDAV_EVENT_END_TRANSFER},
    {E::kError, ZK_CALDAV_EVENT_ERROR},
    {E::kEventDetails, ZK_CALDAV_EVENT_EVENT_DETAILS},
    {E::kFreeBusy, ZK_CALDAV_EVENT_FREE_BUSY},
    {E::kHeader, ZK_CALDAV_EVENT_HEADER},
    {E::kRedirect, ZK_CALDAV_EVENT_REDIRECT},
    {E::kSetCookie, ZK_CALDAV_EVENT_SET_COOKIE},
    {E::kStartTransfer, ZK_CALDAV_EVENT_START_TRANSFER},
    {E::kStatus, ZK_CALDAV_EVENT_STATUS},
    {E::kTransfer, ZK_CALDAV_EVENT_TRANSFER},
};

}  // namespace
}  // namespace zentrik

// Stands outside the namespace, so the names are qualified; the tables are reachable because
// members of an unnamed namespace are visible in the one around it. They have internal linkage, so
// the export must stay in this source file.
ZENTRIK_EXPORT_COMPONENT(CalDAV, zentrik::CalDavEngine, zentrik::kProperties, zentrik::kMethods,
                         zentrik::kEvents, zentrik::StaticKind::kSockets)

/*
 * Parses a mail date into numbers, moves it to UTC and writes it as local time. Parse cuts the
 * text into tokens, checks the fields against their ranges, reads the zone through ZoneOffset,
 * then shifts the calendar time by the zone offset and a daylight-saving correction before the
 * system turns it into local time. The helpers before Parse do the calendar arithmetic on days
 * since 1970, so a shift carries over midnight, months and years. Parse empties result_ and error_
 * first and fills error_ for a bad zone alone; LocalizeDate supplies the general text for other
 * failures.
 */
#include "mail/common/date_localizer.h"

#include <array>
#include <cstdio>
#include <vector>

#include "framework/text/string_helpers.h"

namespace zentrik::mail {
namespace {

constexpr std::array<std::string_view, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed",
                                                       "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
struct Zone {
  std::string_view name;
  // Whole hours east of UTC, negative to the west; a zone with odd minutes has to come as digits.
  int hours;
};
// Military letters keep the signs RFC 822 gives them (A to M west, N to Y east).
constexpr Zone kZones[] = {
    {"UT", 0},   {"UTC", 0},  {"GMT", 0},  {"Z", 0},    {"EDT", -4}, {"EST", -5},
    {"CDT", -5}, {"CST", -6}, {"MDT", -6}, {"MST", -7}, {"PDT", -7}, {"PST", -8},
    {"A", -1},   {"B", -2},   {"C", -3},   {"D", -4},   {"E", -5},   {"F", -6},
    {"G", -7},   {"H", -8},   {"I", -9},   {"K", -10},  {"L", -11},  {"M", -12},
    {"N", 1},    {"O", 2},    {"P", 3},    {"Q", 4},    {"R", 5},    {"S", 6},
    {"T", 7},    {"U", 8},    {"V", 9},    {"W", 10},   {"X", 11},   {"Y", 12}};

// Counts days from 1970-01-01, negative before it. The year starts in March here, so the leap day
// comes last and (153 * month + 2) / 5 gives the days before each month. For 1970-01-01 the year
// becomes 1969, era 4, yoe 369 and doy 306, and 4 * 146097 + 135080 - 719468 is 0.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Undoes DaysFromCivil with the same March-based year and fills the date fields alone; the caller
// sets the time of day. Day 0 gives doy 306 and mp 10, which is January 1, and January and
// February move the year up by one.
void CivilFromDays(int64_t z, platform::CalendarTime* t) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  t->day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t->month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t->year = static_cast<int>(yoe + era * 400 + (t->month <= 2));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The dates that the system's conversion of a calendar time refuses.
bool IsValidCalendarTime(const platform::CalendarTime& t) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month indexes the table, so it must already be 1 to 12.
  const int days = t.month == 2 && IsLeap(t.year) ? 29 : kDays[t.month - 1];
  // Hour 24 passes the range check in Parse and is refused here.
  return t.year >= 1601 && t.day <= days && t.hour <= 23;
}

// The calendar time moved by a number of seconds.
platform::CalendarTime Shifted(const platform::CalendarTime& t, int64_t seconds) {
  const int64_t total = DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 +
                        t.minute * 60 + t.second + seconds;
  int64_t days = total / 86400;
  int64_t rest = total % 86400;
  // Division truncates toward zero, so a negative remainder borrows a day. 1970-01-01 00:00:00
  // moved by -3600 gives day 0 and rest -3600, which becomes 82800 on day -1, that is 23:00 on
  // 1969-12-31.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  platform::CalendarTime out;
  CivilFromDays(days, &out);
  out.hour = static_cast<int>(rest / 3600);
  out.minute = static_cast<int>(rest / 60 % 60);
  out.second = static_cast<int>(rest % 60);
  return out;
}

// Splits at blanks, commas and colons, and a run of them yields no empty token. "Tue, 05 Mar 2024
// 10:15:30 -0500" gives eight tokens. They are views into text, which must outlive them.
std::vector<std::string_view> Tokens(std::string_view text) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == ',' || text[i] == ':')) ++i;
    const size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != ',' && text[i] != ':') ++i;
    if (i > start) out.push_back(text.substr(start, i - start));
  }
  return out;
}

// The match is case-sensitive: "Mon" is found, "MON" gives -1.
template <size_t N>
int IndexIn(const std::array<std::string_view, N>& table, std::string_view token) {
  for (size_t i = 0; i < N; ++i)
    if (table[i] == token) return static_cast<int>(i);
  return -1;
}

// A number outside the range is still written to value, so the caller must go by the return value.
bool InRange(std::string_view token, int low, int high, int* value) {
  if (!DateLocalizer::IsNumber(token)) return false;
  *value = ParseInt(token);
  return *value >= low && *value <= high;
}

// Whether the time is past the switch, at hour 2 of the Sunday that lies between
// earliest_sunday and earliest_sunday + 6 (found from the day and its day of week).
bool AfterSwitch(const MailTime& t, int earliest_sunday) {
  // The day minus its day of week is a Sunday, perhaps outside the month, and steps of seven bring
  // it into the window. Tuesday 5 March with 8 as the earliest gives 3, then 10, so the 5th lies
  // before the switch.
  int sunday = t.time.day - t.day_of_week;
  while (sunday < earliest_sunday) sunday += 7;
  while (sunday > earliest_sunday + 6) sunday -= 7;
  if (t.time.day != sunday) return t.time.day > sunday;
  return t.time.hour >= 2;
}

// Sunday is 0. January and February count with the year before, because the leap day comes after
// them. For 5 March 2024, 2024 + 506 - 20 + 5 + 2 + 5 is 2522, and 2522 % 7 is 2, a Tuesday.
int DayOfWeek(int year, int month, int day) {
  static const int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 3) --year;
  return (year + year / 4 - year / 100 + year / 400 + kOffsets[month - 1] + day) % 7;
}

}  // namespace

bool DateLocalizer::IsNumber(std::string_view token) {
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) token.remove_prefix(1);
  for (char c : token)
    if (c < '0' || c > '9') return false;
  return true;
}

int DateLocalizer::ZoneOffset(std::string_view token, int* seconds) {
  *seconds = 0;
  if (token.empty()) return 0;
  for (const Zone& z : kZones) {
    if (z.name == token) {
      *seconds = z.hours * 3600;
      return 0;
    }
  }
  int sign = 1;
  std::string_view digits = token;
  if (digits[0] == '-' || digits[0] == '+') {
    sign = digits[0] == '-' ? -1 : 1;
    digits.remove_prefix(1);
  }
  int value = 0;
  // Four digits must follow the optional sign. "-0530" gives 530, then 5 * 60 + 30 minutes, so
  // -19800 seconds.
  if (digits.size() != 4 || !InRange(digits, 0, 1200, &value)) {
    error_ = kBadZoneText;
    return kDateNotCompliant;
  }
  *seconds = sign * ((value / 100) * 60 + value % 100) * 60;
  return 0;
}

bool DateLocalizer::IsDst(const MailTime& t) const {
  const int month = t.time.month;
  // The extended rule runs from the second Sunday in March (8 to 14) to the first in November (1
  // to 7), the other from the first Sunday in April to the last in October (25 to 31).
  if (use_extended_dst_) {
    if (month >= 4 && month <= 10) return true;
    if (month == 3) return AfterSwitch(t, 8);
    if (month == 11) return !AfterSwitch(t, 1);
    return false;
  }
  if (month >= 5 && month <= 9) return true;
  if (month == 4) return AfterSwitch(t, 1);
  if (month == 10) return !AfterSwitch(t, 25);
  return false;
}

int DateLocalizer::DstCorrection(const MailTime& target) const {
  const platform::ZoneInfo zone = clock_.zone();
  // A zone without a switch date has no daylight saving, whatever its bias says.
  if (zone.daylight_month == 0) return 0;
  MailTime now;
  platform::SystemTime().get_utc(&now.time);
  now.day_of_week = DayOfWeek(now.time.year, now.time.month, now.time.day);
  const bool now_dst = IsDst(now);
  const bool target_dst = IsDst(target);
  // Parse subtracts this value. With a bias of -60, a winter date read in summer gives 3600 and
  // moves an hour back; a summer date read in winter gives -3600 and moves an hour forward.
  if (now_dst && !target_dst) return -60 * zone.daylight_bias;
  if (target_dst && !now_dst) return 60 * zone.daylight_bias;
  return 0;
}

int DateLocalizer::Parse(std::string_view text) {
  result_.clear();
  error_.clear();
  const std::vector<std::string_view> tokens = Tokens(text);
  size_t next = 0;
  if (tokens.empty()) return kDateNotCompliant;
  int weekday = -1;
  bool has_weekday = false;
  if (!IsNumber(tokens[0])) {
    has_weekday = true;
    weekday = IndexIn(kWeekdays, tokens[0]);
    next = 1;
  }
  if (tokens.size() < next + 6) return kDateNotCompliant;  // day to second
  MailTime m;
  platform::CalendarTime& t = m.time;
  const std::string_view year = tokens[next + 2];
  if (!InRange(tokens[next], 1, 31, &t.day) || year.size() != 4 ||
      !InRange(year, 1900, 9999, &t.year) || !InRange(tokens[next + 3], 0, 24, &t.hour) ||
      !InRange(tokens[next + 4], 0, 59, &t.minute) || !InRange(tokens[next + 5], 0, 59, &t.second))
    return kDateNotCompliant;
  if (has_weekday && weekday < 0) return kDateNotCompliant;
  const int month = IndexIn(kMonths, tokens[next + 1]);
  if (month < 0) return kDateNotCompliant;
  t.month = month + 1;
  // Without a weekday name the daylight-saving rule takes the calendar's own.
  m.day_of_week = has_weekday ? weekday : DayOfWeek(t.year, t.month, t.day);
  int offset = 0;
  // Tokens after the zone, such as a "(EST)" remark, are not looked at.
  const std::string_view zone = tokens.size() > next + 6 ? tokens[next + 6] : std::string_view();
  // The zone is judged before the calendar check, so a bad zone reports its own text even when the
  // day does not exist either.
  if (const int code = ZoneOffset(zone, &offset); code != 0) return code;
  if (!IsValidCalendarTime(t)) return kDateNotCompliant;
  // The offset counts east of UTC and is therefore taken away: 10:15:30 at -0500 becomes 15:15:30
  // UTC.
  const platform::CalendarTime utc = Shifted(t, -(offset + DstCorrection(m)));
  platform::CalendarTime local;
  if (!platform::SystemTime().utc_to_local(utc, &local)) return kDateNotCompliant;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%02d/%02d/%d %02d:%02d:%02d", local.month, local.day,
                local.year, local.hour, local.minute, local.second);
  result_ = buffer;
  return 0;
}

int LocalizeDate(TcpClient& engine, std::string_view date, std::string* answer,
                 const DateClock& clock) {
  DateLocalizer localizer(engine.use_extended_dst() != 0, clock);
  // Both outputs are emptied first, so a failure leaves no earlier date behind.
  engine.localized_date().clear();
  if (answer) answer->clear();
  const int code = localizer.Parse(date);
  if (code == 0) {
    engine.localized_date() = localizer.result();
    if (answer) *answer = localizer.result();
    return 0;
  }
  engine.mutable_error_text() =
      localizer.error().empty() ? std::string(kDateNotCompliantText) : localizer.error();
  return code;
}

}  // namespace zentrik::mail

#pragma once
// Turns an RFC 822 mail or news date (weekday, day, month name, four-digit year, time, zone)
// into this machine's local time, written "MM/DD/YYYY HH:MM:SS". One operation serves the
// LocalizeDate method of the mail and news components.

#include <string>
#include <string_view>

#include "platform/system_time.h"
#include "platform/time_zone.h"
#include "transport/tcp_client.h"

namespace zentrik::mail {

enum DateCode : int { kDateNotCompliant = 303 };

inline constexpr char kDateNotCompliantText[] = "Input date is not RFC822 compliant.";
inline constexpr char kBadZoneText[] = "Invalid offset or timezone abbreviation.";

// A calendar time with the day of week that the daylight-saving rules need (Sunday 0).
struct MailTime {
  platform::CalendarTime time;
  int day_of_week = 0;
};

// Where the localizer reads the zone; the clock and the conversion to local time are the
// system-time table's (platform/system_time.h), which tests replace too.
struct DateClock {
  platform::ZoneInfo (*zone)() = &platform::CurrentZone;
};

class DateLocalizer {
 public:
  explicit DateLocalizer(bool use_extended_dst, const DateClock& clock = DateClock())
      : use_extended_dst_(use_extended_dst), clock_(clock) {}

  // 0 with result() set, or 303 with error() set for a zone failure (else empty).
  int Parse(std::string_view text);
  const std::string& result() const { return result_; }
  const std::string& error() const { return error_; }

  // Zone offset in seconds east of UTC; an empty token is UTC. 0 or 303.
  int ZoneOffset(std::string_view token, int* seconds);
  // 1 when the time lies in US daylight-saving time under the selected rule.
  bool IsDst(const MailTime& t) const;
  static bool IsNumber(std::string_view token);

 private:
  int DstCorrection(const MailTime& target) const;

  std::string result_;
  std::string error_;
  bool use_extended_dst_;
  DateClock clock_;
};

// The method behind LocalizeDate: the engine keeps the result and reports failures.
int LocalizeDate(TcpClient& engine, std::string_view date, std::string* answer,
                 const DateClock& clock = DateClock());

}  // namespace zentrik::mail

// The BSD syslog message: composing one to send, and splitting a received one into its parts.
#pragma once

#include <string>
#include <string_view>

#include "platform/system_time.h"

namespace zentrik::syslog {

/// "<PRI>Mmm dd hh:mm:ss HOST MSG"; the month must lie in 1 to 12.
std::string ComposeSyslogMessage(int facility, int severity, const platform::CalendarTime& time,
                                 std::string_view host, std::string_view message);

/// The parts of a received message; a malformed one keeps what could be found.
struct SyslogPacket {
  int facility = 1;
  int severity = 5;
  std::string timestamp;
  std::string host;
  std::string message;
  bool conforming = false;
};

SyslogPacket ParseSyslogMessage(std::string_view datagram);

/// "Kernel" ... "Local Use 7", or "<unknown facility>".
std::string_view FacilityName(int facility);
/// "Emergency: System Is Unusable" ... "Debug-level Messages"; empty outside 0 to 7.
std::string_view SeverityName(int severity);

}  // namespace zentrik::syslog

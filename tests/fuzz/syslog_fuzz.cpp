// Plays a hostile syslog sender: every datagram is split into its parts, and the parts are
// composed into a message again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "netservices/syslog/syslog_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view datagram(reinterpret_cast<const char*>(data), size);
  const zentrik::syslog::SyslogPacket p = zentrik::syslog::ParseSyslogMessage(datagram);
  zentrik::syslog::FacilityName(p.facility);
  zentrik::syslog::SeverityName(p.severity);
  const zentrik::platform::CalendarTime t{2026, 1 + static_cast<int>(size % 12), 5, 9, 3, 7, 0};
  zentrik::syslog::ComposeSyslogMessage(p.facility, p.severity, t, p.host, p.message);
  return 0;
}

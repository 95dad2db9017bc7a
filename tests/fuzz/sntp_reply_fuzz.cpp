// Reads hostile time replies, as SNTP and as TIME datagrams: a refused reply gives no time,
// and every accepted one converts and prints.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "netservices/netclock/time_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view datagram(reinterpret_cast<const char*>(data), size);
  using zentrik::netclock::TimeProtocol;
  for (TimeProtocol protocol : {TimeProtocol::kSntp, TimeProtocol::kTime}) {
    const zentrik::netclock::TimeReply reply = ParseTimeReply(protocol, datagram);
    if (!reply.refused.empty()) {
      if (reply.seconds != 0 || reply.fraction != 0) std::abort();
      continue;
    }
    if (reply.fraction > 9999) std::abort();
    const auto when = zentrik::netclock::SecondsToCalendar(reply.seconds);
    zentrik::netclock::FormatServerTime(when, true, reply.fraction);
    zentrik::netclock::FormatLocalTime(when);
  }
  return 0;
}

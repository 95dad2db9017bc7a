// The time protocols' requests and replies, and the server's seconds as calendar texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/system_time.h"

namespace zentrik::netclock {

enum class TimeProtocol { kTime = 0, kSntp = 1 };

/// The request datagram: "time?" for TIME, a 48-byte client packet for SNTP.
std::string BuildTimeRequest(TimeProtocol protocol);

struct TimeReply {
  uint32_t seconds = 0;   // since 1 January 1900 UTC; 0 when the reply is refused
  unsigned fraction = 0;  // ten-thousandths of a second, SNTP only
  std::string refused;    // why the reply gives no time, empty when it does
};

/// Reads the seconds (and for SNTP the fraction) of a reply. An SNTP reply from a server that
/// is not synchronised, that asks the client to go away (stratum 0), that names a stratum past
/// 15, that is not a server's answer, or that carries no transmit time, gives no time.
TimeReply ParseTimeReply(TimeProtocol protocol, std::string_view datagram);

/// Rounds a 32-bit binary fraction to ten-thousandths, at most 9999 so that four digits
/// always print it.
unsigned FractionToTenThousandths(uint32_t fraction);

/// The UTC calendar time of seconds since 1900, valid until the 32 bits wrap in 2036 and,
/// through the unsigned arithmetic from 1904, until 2040.
platform::CalendarTime SecondsToCalendar(uint32_t seconds);

/// "MM/DD/YYYY hh:mm:ss GMT", with ".ffff" before " GMT" when `with_fraction`.
std::string FormatServerTime(const platform::CalendarTime& t, bool with_fraction,
                             unsigned fraction);
/// "MM/DD/YYYY hh:mm:ss".
std::string FormatLocalTime(const platform::CalendarTime& t);

}  // namespace zentrik::netclock

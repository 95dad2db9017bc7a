/*
 * Builds the request datagrams, checks and reads the replies, and turns seconds since 1900 into
 * dates. ParseTimeReply checks the length before anything is read at a fixed offset, then for SNTP
 * lets the header checks refuse the reply. A refusal travels as text in the reply, with seconds
 * left at 0. The calendar part counts from 1904, the start of a leap-year cycle, so a single month
 * table serves every cycle.
 */
#include "netservices/netclock/time_reply.h"

#include <array>
#include <cstdio>

#include "framework/codec/byte_cursor.h"

namespace zentrik::netclock {
namespace {

constexpr uint32_t kSecondsTo1904 = 126144000;    // 1460 days: 1900 was no leap year
constexpr uint32_t kSecondsPerCycle = 126230400;  // 1461 days
constexpr uint32_t kSecondsPerDay = 86400;
constexpr uint32_t kDaysPerCycle = 1461;
constexpr size_t kSntpPacket = 48;
constexpr size_t kSntpSecondsAt = 40;
constexpr size_t kSntpFractionAt = 44;
// In binary 00 011 011: leap indicator 0, version 3, mode 3 for a client.
constexpr uint8_t kSntpClientVersion3 = 0x1B;
constexpr size_t kSntpReferenceAt = 12;
constexpr unsigned kLeapAlarm = 3;
constexpr unsigned kModeServer = 4;
constexpr unsigned kMaxStratum = 15;

// The first day of each of the 48 months of a four-year cycle that begins with a leap year,
// and the end of the cycle.
constexpr std::array<uint32_t, 49> MonthStarts() {
  // Only month 1, the February of the first year, gets a 29th day. The starts run 0, 31, 60 and so
  // on, with the second year beginning at 366; the assertion below checks the total of 1461.
  std::array<uint32_t, 49> starts{};
  constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  uint32_t day = 0;
  for (int m = 0; m < 48; ++m) {
    starts[static_cast<size_t>(m)] = day;
    day += static_cast<uint32_t>(kLengths[m % 12] + (m == 1 ? 1 : 0));
  }
  starts[48] = day;
  return starts;
}
constexpr auto kMonthStarts = MonthStarts();
static_assert(kMonthStarts[48] == kDaysPerCycle);

// Ignores the cursor's results, so callers must first make sure that four bytes exist at the
// offset.
uint32_t ReadU32At(std::string_view data, size_t offset) {
  codec::ByteCursor cursor(data);
  uint32_t value = 0;
  cursor.Seek(offset);
  cursor.ReadU32(value);
  return value;
}

std::string FormatDate(const platform::CalendarTime& t) {
  char text[40];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year, t.hour,
                t.minute, t.second);
  return text;
}

// Why the header of an SNTP reply (at least its seconds) gives no usable time, or nothing.
std::string SntpRefusal(std::string_view datagram) {
  // The caller guarantees at least 44 bytes. The leap indicator is the top two bits and the mode
  // the low three: 0x24 passes with leap 0 and mode 4, 0xE4 is refused for leap 3, and an echoed
  // request of 0x1B is refused for mode 3.
  const auto first = static_cast<uint8_t>(datagram[0]);
  const auto stratum = static_cast<uint8_t>(datagram[1]);
  if (first >> 6 == kLeapAlarm) return "The time server is not synchronised (leap indicator 3).";
  if ((first & 7) != kModeServer)
    return "The reply is not a time server's answer (mode " + std::to_string(first & 7) + ").";
  if (stratum == 0) {
    // A kiss code names why in four letters, where the reference id would be.
    std::string code;
    // Keeps printable characters only, so zero padding or binary bytes do not reach the message.
    for (const char c : datagram.substr(kSntpReferenceAt, 4))
      if (c >= 0x21 && c <= 0x7E) code.push_back(c);
    return "The time server refused to give the time (stratum 0" +
           (code.empty() ? std::string() : ", " + code) + ").";
  }
  if (stratum > kMaxStratum)
    return "The time server's stratum " + std::to_string(stratum) + " is out of range.";
  // A datagram of 44 to 47 bytes holds the seconds but not the whole fraction, which then counts
  // as 0.
  const uint32_t fraction =
      datagram.size() >= kSntpPacket ? ReadU32At(datagram, kSntpFractionAt) : 0;
  if (ReadU32At(datagram, kSntpSecondsAt) == 0 && fraction == 0)
    return "The time server's reply carries no transmit time.";
  return {};
}

}  // namespace

std::string BuildTimeRequest(TimeProtocol protocol) {
  if (protocol == TimeProtocol::kTime) return "time?";
  std::string packet(kSntpPacket, '\0');
  packet[0] = static_cast<char>(kSntpClientVersion3);
  return packet;
}

TimeReply ParseTimeReply(TimeProtocol protocol, std::string_view datagram) {
  TimeReply reply;
  const size_t at = protocol == TimeProtocol::kTime ? 0 : kSntpSecondsAt;
  // TIME needs 4 bytes and SNTP 44, so a 20-byte SNTP reply is refused here.
  if (datagram.size() < at + 4) {
    reply.refused = "The time server's reply is too short to hold a time (" +
                    std::to_string(datagram.size()) + " bytes).";
    return reply;
  }
  if (protocol == TimeProtocol::kSntp) {
    reply.refused = SntpRefusal(datagram);
    if (!reply.refused.empty()) return reply;
  }
  reply.seconds = ReadU32At(datagram, at);
  if (protocol == TimeProtocol::kSntp && datagram.size() >= kSntpPacket)
    reply.fraction = FractionToTenThousandths(ReadU32At(datagram, kSntpFractionAt));
  return reply;
}

unsigned FractionToTenThousandths(uint32_t fraction) {
  // trunc((F / 2^32 + 0.00005) * 10000) in integers: (F * 10000 + 2^31) / 2^32.
  const uint64_t rounded = (uint64_t{fraction} * 10000 + (uint64_t{1} << 31)) >> 32;
  return rounded > 9999 ? 9999u : static_cast<unsigned>(rounded);
}

platform::CalendarTime SecondsToCalendar(uint32_t seconds) {
  // Values below kSecondsTo1904 wrap around to dates from 2036 on. For 0 this gives 4168823296:
  // cycle 33 and day 37 of it, thus month index 1 and 7 February 2036, 06:28:16.
  const uint32_t t = seconds - kSecondsTo1904;
  platform::CalendarTime c;
  const uint32_t s = t % kSecondsPerDay;
  c.hour = static_cast<int>(s / 3600);
  c.minute = static_cast<int>(s % 3600 / 60);
  c.second = static_cast<int>(s % 60);
  const uint32_t cycle = t / kSecondsPerCycle;
  const uint32_t day = t / kSecondsPerDay % kDaysPerCycle;
  uint32_t m = 0;
  while (m < 47 && kMonthStarts[m + 1] <= day) ++m;
  c.day = static_cast<int>(day - kMonthStarts[m] + 1);
  c.month = static_cast<int>(m % 12 + 1);
  c.year = static_cast<int>(1904 + 4 * cycle + m / 12);
  return c;
}

// The fraction must be at most 9999 to fit four digits; 42 prints as ".0042".
std::string FormatServerTime(const platform::CalendarTime& t, bool with_fraction,
                             unsigned fraction) {
  std::string text = FormatDate(t);
  if (with_fraction) {
    char digits[8];
    std::snprintf(digits, sizeof digits, ".%04u", fraction);
    text += digits;
  }
  return text + " GMT";
}

std::string FormatLocalTime(const platform::CalendarTime& t) { return FormatDate(t); }

}  // namespace zentrik::netclock

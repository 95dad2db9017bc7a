// The texts of the adapter record: lease times, hardware addresses, masks and type names.
#include <cstdio>

#include "netservices/ipinfo/ipinfo_engine.h"
#include "platform/system_time.h"

namespace zentrik::ipinfo {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

platform::CalendarTime CivilFromSeconds(int64_t seconds) {
  int64_t days = seconds / kSecondsPerDay;
  int64_t rest = seconds % kSecondsPerDay;
  if (rest < 0) {
    rest += kSecondsPerDay;
    --days;
  }
  const int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  platform::CalendarTime t;
  t.year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
  t.month = static_cast<int>(m);
  t.day = static_cast<int>(d);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

}  // namespace

int64_t UnixTimeNow() {
  platform::CalendarTime now;
  platform::SystemTime().get_utc(&now);
  return DaysFromCivil(now.year, static_cast<unsigned>(now.month), static_cast<unsigned>(now.day)) *
             kSecondsPerDay +
         now.hour * 3600 + now.minute * 60 + now.second;
}

std::string FormatLeaseTime(int64_t seconds) {
  const platform::CalendarTime utc = CivilFromSeconds(seconds);
  platform::CalendarTime local;
  if (!platform::SystemTime().utc_to_local(utc, &local)) local = utc;
  char text[48];
  std::snprintf(text, sizeof(text), "%02d/%02d/%04d %02d:%02d:%02d", local.month, local.day,
                local.year, local.hour, local.minute, local.second);
  return text;
}

std::string FormatPhysicalAddress(const std::vector<uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : bytes) {
    if (!out.empty()) out.push_back('-');
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
  }
  return out;
}

std::string PrefixMask(int prefix_length) {
  const uint32_t mask = prefix_length <= 0    ? 0
                        : prefix_length >= 32 ? ~0u
                                              : ~0u << (32 - prefix_length);
  char text[20];
  std::snprintf(text, sizeof(text), "%u.%u.%u.%u", mask >> 24, (mask >> 16) & 255,
                (mask >> 8) & 255, mask & 255);
  return text;
}

std::string OldAdapterTypeText(uint32_t type) {
  switch (type) {
    case 1:
      return "OTHER";
    case 6:
      return "ETHERNET";
    case 9:
      return "TOKENRING";
    case 15:
      return "FDDI";
    case 23:
      return "PPP";
    case 24:
      return "LOOPBACK";
    case 28:
      return "SLIP";
    default:
      return std::to_string(type);
  }
}

std::string NewAdapterTypeText(uint32_t type) {
  switch (type) {
    case 1:
      return "OTHER";
    case 6:
      return "ETHERNET";
    case 9:
      return "TOKENRING";
    case 23:
      return "PPP";
    case 24:
      return "LOOPBACK";
    case 37:
      return "ATM";
    case 71:
      return "WIRELESS";
    case 131:
      return "TUNNEL";
    case 144:
      return "FIREWIRE";
    default:
      return std::to_string(type);
  }
}

}  // namespace zentrik::ipinfo

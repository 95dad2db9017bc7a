#include "netservices/syslog/syslog_message.h"

#include <array>
#include <cstdio>

#include "framework/text/string_helpers.h"

namespace zentrik::syslog {
namespace {

constexpr std::array<std::string_view, 12> kMonths = {
    "Jan ", "Feb ", "Mar ", "Apr ", "May ", "Jun ", "Jul ", "Aug ", "Sep ", "Oct ", "Nov ", "Dec "};
constexpr std::array<std::string_view, 24> kFacilities = {"Kernel",
                                                          "User-level",
                                                          "Mail System",
                                                          "System Daemons",
                                                          "Security/authorization",
                                                          "Internal",
                                                          "Line Printer Subsystem",
                                                          "Network News Subsystem",
                                                          "UUCP Subsystem",
                                                          "Clock Daemon",
                                                          "Security/Authorization",
                                                          "FTP",
                                                          "NTP Subsystem",
                                                          "Log Audit",
                                                          "Log Alert",
                                                          "Clock Daemon",
                                                          "Local Use 0",
                                                          "Local Use 1",
                                                          "Local Use 2",
                                                          "Local Use 3",
                                                          "Local Use 4",
                                                          "Local Use 5",
                                                          "Local Use 6",
                                                          "Local Use 7"};
constexpr std::array<std::string_view, 8> kSeverities = {"Emergency: System Is Unusable",
                                                         "Alert: Action Must Be Taken Immediately",
                                                         "Critical Condition",
                                                         "Error Condition",
                                                         "Warning Condition",
                                                         "Notice: Normal But Significant Condition",
                                                         "Informational Message",
                                                         "Debug-level Messages"};
constexpr std::size_t kMaxPriDigits = 4;
constexpr std::size_t kShortestHeader = 16;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return !text.empty();
}

// Splits at blanks; runs of blanks separate nothing.
class Words {
 public:
  explicit Words(std::string_view text) : text_(text) {}
  std::string_view Next() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ' ') ++pos_;
    return text_.substr(start, pos_ - start);
  }
  // What follows the blank that ended the last word.
  std::string_view RestAfterBlank() const {
    return pos_ < text_.size() ? text_.substr(pos_ + 1) : std::string_view();
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

bool NumberIn(std::string_view digits, int low, int high) {
  if (!AllDigits(digits)) return false;
  const int value = ParseInt(digits);
  return value >= low && value <= high;
}

// hh:mm:ss with a one- or two-digit hour.
bool TimeConforms(std::string_view time) {
  const std::size_t first = time.find(':');
  if (first == std::string_view::npos) return false;
  const std::size_t second = time.find(':', first + 1);
  if (second == std::string_view::npos) return false;
  const std::string_view hour = time.substr(0, first);
  const std::string_view minute = time.substr(first + 1, second - first - 1);
  const std::string_view seconds = time.substr(second + 1);
  return hour.size() <= 2 && NumberIn(hour, 0, 23) && minute.size() == 2 &&
         NumberIn(minute, 0, 59) && seconds.size() == 2 && NumberIn(seconds, 0, 59);
}

// The header after the PRI part: timestamp, host and message.
void ParseHeader(std::string_view rest, SyslogPacket& packet) {
  packet.timestamp.assign(rest.substr(0, 4));
  bool conforming = false;
  for (std::string_view month : kMonths)
    conforming = conforming || EqualsNoCase(month, rest.substr(0, 4));
  Words words(rest);
  words.Next();  // the month, already taken
  const std::string_view day = words.Next();
  if (conforming && day.size() <= 2 && NumberIn(day, 1, 31)) {
    if (day.size() == 1) packet.timestamp += ' ';
    packet.timestamp.append(day);
    packet.timestamp += ' ';
  } else {
    conforming = false;
  }
  std::string_view time = words.Next();
  packet.timestamp.append(time);
  if (time.size() == 4) {
    conforming = false;
    if (AllDigits(time)) {  // a year stands before the time
      time = words.Next();
      packet.timestamp += ' ';
      packet.timestamp.append(time);
    }
  }
  packet.conforming = conforming && TimeConforms(time);
  packet.host.assign(words.Next());
  packet.message.assign(words.RestAfterBlank());
}

}  // namespace

std::string ComposeSyslogMessage(int facility, int severity, const platform::CalendarTime& time,
                                 std::string_view host, std::string_view message) {
  const unsigned pri =
      ((static_cast<unsigned>(facility) * 8) & 255) | (static_cast<unsigned>(severity) & 7);
  char head[48];
  std::snprintf(head, sizeof head, "<%u>%s%2d %02d:%02d:%02d ", pri,
                kMonths[static_cast<std::size_t>(time.month - 1)].data(), time.day, time.hour,
                time.minute, time.second);
  std::string text(head);
  text.append(host);
  text += ' ';
  text.append(message);
  return text;
}

SyslogPacket ParseSyslogMessage(std::string_view datagram) {
  SyslogPacket packet;
  std::size_t digits = 0;
  while (digits < kMaxPriDigits && 1 + digits < datagram.size() && IsDigit(datagram[1 + digits]))
    ++digits;
  const std::size_t close = 1 + digits;
  if (datagram.empty() || datagram[0] != '<' || close >= datagram.size() ||
      datagram[close] != '>') {
    packet.message.assign(datagram);
    return packet;
  }
  const int pri = digits ? ParseInt(datagram.substr(1, digits)) : 0;
  packet.severity = pri & 7;
  packet.facility = (pri >> 3) & 31;
  const std::string_view rest = datagram.substr(close + 1);
  // Too short for a header: the text is all message.
  if (rest.size() < kShortestHeader) {
    packet.message.assign(rest);
    return packet;
  }
  ParseHeader(rest, packet);
  return packet;
}

std::string_view FacilityName(int facility) {
  if (facility < 0 || facility >= static_cast<int>(kFacilities.size())) return "<unknown facility>";
  return kFacilities[static_cast<std::size_t>(facility)];
}

std::string_view SeverityName(int severity) {
  if (severity < 0 || severity >= static_cast<int>(kSeverities.size())) return {};
  return kSeverities[static_cast<std::size_t>(severity)];
}

}  // namespace zentrik::syslog

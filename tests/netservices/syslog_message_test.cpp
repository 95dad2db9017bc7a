// Composing and splitting BSD syslog messages.
#include <gtest/gtest.h>

#include "netservices/syslog/syslog_message.h"

namespace zentrik::syslog {
namespace {

// The leading number is facility * 8 + severity, so 1 and 5 give 13. A one-digit day is padded
// with a blank, the time with zeros. In the last case 40 & 31 = 8 and 10 & 7 = 2, which gives 66.
TEST(SyslogMessage, Compose) {
  platform::CalendarTime t{2026, 1, 5, 9, 3, 7, 0};
  EXPECT_EQ(ComposeSyslogMessage(1, 5, t, "h", "m"), "<13>Jan  5 09:03:07 h m");
  t = {2026, 12, 25, 14, 30, 0, 0};
  EXPECT_EQ(ComposeSyslogMessage(4, 2, t, "host", "a b"), "<34>Dec 25 14:30:00 host a b");
  // The facility keeps its low five bits, the severity its low three.
  EXPECT_EQ(ComposeSyslogMessage(40, 10, t, "h", "").substr(0, 5), "<66>D");
}

TEST(SyslogMessage, Parse) {
  struct Case {
    const char* datagram;
    int facility, severity;
    const char* timestamp;
    const char* host;
    const char* message;
    bool conforming;
  };
  // The number splits by eight: 156 is 19 * 8 + 4, and 200 gives facility 25, which still
  // conforms. An empty <> counts as 0, but an unclosed or five-digit one leaves the whole datagram
  // as the message with the defaults 1 and 5. One blank ends the host; further blanks belong to
  // the message. A day of 32 or an unknown month loses the day from the timestamp, while an hour
  // of 24 stays in the text and only clears `conforming`.
  const Case cases[] = {
      {"<13>Jan  5 09:03:07 h hello world", 1, 5, "Jan  5 09:03:07", "h", "hello world", true},
      {"<34>dec 25 14:30:00 host  two  blanks", 4, 2, "dec 25 14:30:00", "host", " two  blanks",
       true},
      {"<156>Dec 28 21:46:10 vm tag: hello", 19, 4, "Dec 28 21:46:10", "vm", "tag: hello", true},
      {"no pri part at all", 1, 5, "", "", "no pri part at all", false},
      {"<0>Jan 15 2012 10:20:30 h x", 0, 0, "Jan 15 2012 10:20:30", "h", "x", false},
      {"<191>Feb 28 23:59:59 h x", 23, 7, "Feb 28 23:59:59", "h", "x", true},
      {"<200>Feb 28 23:59:59 h x", 25, 0, "Feb 28 23:59:59", "h", "x", true},
      {"<13>Jan  5 24:03:07 h x", 1, 5, "Jan  5 24:03:07", "h", "x", false},
      {"<13>Jan 32 09:03:07 h x", 1, 5, "Jan 09:03:07", "h", "x", false},
      {"<13>Foo  5 09:03:07 h x", 1, 5, "Foo 09:03:07", "h", "x", false},
      {"<13>Jan  5 9:3:07 host", 1, 5, "Jan  5 9:3:07", "host", "", false},
      {"<13>Jan  5 09:03:07:1 h x", 1, 5, "Jan  5 09:03:07:1", "h", "x", false},
      {"<13>short text", 1, 5, "", "", "short text", false},
      {"<>Jan  5 09:03:07 h x", 0, 0, "Jan  5 09:03:07", "h", "x", true},
      {"<12345>Jan  5 09:03:07 h x", 1, 5, "", "", "<12345>Jan  5 09:03:07 h x", false},
      {"<13", 1, 5, "", "", "<13", false},
  };
  // Each check prints the datagram, since the rows have no names.
  for (const Case& c : cases) {
    const SyslogPacket p = ParseSyslogMessage(c.datagram);
    EXPECT_EQ(p.facility, c.facility) << c.datagram;
    EXPECT_EQ(p.severity, c.severity) << c.datagram;
    EXPECT_EQ(p.timestamp, c.timestamp) << c.datagram;
    EXPECT_EQ(p.host, c.host) << c.datagram;
    EXPECT_EQ(p.message, c.message) << c.datagram;
    EXPECT_EQ(p.conforming, c.conforming) << c.datagram;
  }
}

// Facility 25 can come out of the parser, as <200> shows, so names outside the table need a
// placeholder.
TEST(SyslogMessage, Names) {
  EXPECT_EQ(FacilityName(1), "User-level");
  EXPECT_EQ(FacilityName(23), "Local Use 7");
  EXPECT_EQ(FacilityName(25), "<unknown facility>");
  EXPECT_EQ(SeverityName(5), "Notice: Normal But Significant Condition");
  EXPECT_EQ(SeverityName(7), "Debug-level Messages");
}

}  // namespace
}  // namespace zentrik::syslog

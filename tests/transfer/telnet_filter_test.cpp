// The Telnet receive filter on its own: sequences split at every byte give the same calls.
#include "transfer/telnet/telnet_filter.h"

#include <gtest/gtest.h>

#include <string>

namespace zentrik::telnet {
namespace {

// Records every call as a short text.
class Recorder : public TelnetFilterSink {
 public:
  int FilterData(std::string_view bytes) override {
    // Merged runs let a split read be compared with a whole one.
    if (merge && last_was_data) {
      log.insert(log.size() - 1, bytes);
    } else {
      log += "D[" + std::string(bytes) + "]";
    }
    last_was_data = true;
    return 0;
  }
  int FilterCommand(int code) override {
    last_was_data = false;
    log += "C" + std::to_string(code);
    return 0;
  }
  int FilterOption(Byte verb, int option) override {
    last_was_data = false;
    log += "O" + std::to_string(verb) + ":" + std::to_string(option);
    return 0;
  }
  int FilterSubOption(std::string_view bytes) override {
    last_was_data = false;
    log += "S[" + std::string(bytes) + "]";
    return 0;
  }
  void FilterOverflow() override { ++overflows; }
  std::string log;
  int overflows = 0;
  bool merge = false;
  bool last_was_data = false;
};

std::string Whole(std::string_view input, bool merge = false) {
  TelnetFilter filter;
  Recorder r;
  r.merge = merge;
  filter.Feed(input, r);
  return r.log;
}

std::string ByteByByte(std::string_view input) {
  TelnetFilter filter;
  Recorder r;
  r.merge = true;
  for (const char c : input) filter.Feed(std::string_view(&c, 1), r);
  return r.log;
}

TEST(TelnetFilterTest, SequencesGiveTheirCallsWholeOrSplit) {
  struct Case {
    std::string input;
    std::string whole;
  };
  const Case cases[] = {
      {"ab\xFF\xFF"
       "cd",
       "D[ab]D[\xFF]D[cd]"},
      {"\xFF\xFD\x01", "O253:1"},
      {"\xFF\xFB\x03x", "O251:3D[x]"},
      {"\xFF\xF1", "C241"},
      {"\xFF\xFA\x18\x01\xFF\xF0rest", "S[\x18\x01]D[rest]"},
      // A bare 240 is sub-negotiation data; a doubled IAC stays doubled and ends nothing.
      {"\xFF\xFA\x18"
       "a\xF0"
       "b\xFF\xFF\xF0"
       "c\xFF\xF0",
       "S[\x18"
       "a\xF0"
       "b\xFF\xFF\xF0"
       "c]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Whole(c.input), c.whole);
    // A read per byte cuts data runs apart but gives every sequence the same call.
    EXPECT_EQ(ByteByByte(c.input), Whole(c.input, true));
  }
}

TEST(TelnetFilterTest, OverlongSubNegotiationIsCutAndReportedPerExtraByte) {
  TelnetFilter filter;
  Recorder r;
  std::string input = "\xFF\xFA\x18";
  input.append(1100, 'x');
  input += "\xFF\xF0";
  filter.Feed(input, r);
  // Held: the option, 1019 data bytes and the IAC before SE.
  EXPECT_EQ(r.overflows, 1100 + 1 + 1 - 1021);
  ASSERT_EQ(r.log.size(), 1020u + 3);
  EXPECT_EQ(r.log.substr(0, 3), "S[\x18");
}

TEST(TelnetFilterTest, ResetDropsAHalfSequence) {
  TelnetFilter filter;
  Recorder r;
  filter.Feed("\xFF\xFA\x18partial", r);
  filter.Reset();
  filter.Feed("xy", r);
  EXPECT_EQ(r.log, "D[xy]");
}

}  // namespace
}  // namespace zentrik::telnet

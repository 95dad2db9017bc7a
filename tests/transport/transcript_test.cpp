#include "transport/transcript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace zentrik {
namespace {

TEST(Transcript, EscapesLikeTheScriptExpects) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"HELO\r\n", "HELO\r\n"},
      {std::string("\t\xff", 2), "\\011\\377"},
      {std::string("a\0b", 3), "a\\000b"},
      {"$x \"q\" {b} [c] \\", "\\$x \\\"q\\\" \\{b\\} \\[c\\] \\\\"},
      {"\x7f", "\\177"},
  };
  for (const Case& c : cases) {
    std::string out;
    Transcript::AppendEscaped(out, c.in);
    EXPECT_EQ(out, c.out);
  }
}

TEST(Transcript, WritesOneEntryPerCallAndStartsAnewOnOpen) {
  const std::string name = ::testing::TempDir() + "zk_transcript.exp";
  Transcript t;
  EXPECT_EQ(t.Open(), -1);  // no name: nothing opened
  EXPECT_EQ(t.Record(TranscriptDirection::kSent, "x"), 0);
  t.set_name(name);
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(t.Open(), 0);
    t.Record(TranscriptDirection::kSent, "HELO\r\n");
    t.Record(TranscriptDirection::kReceived, "250 $ok");
    t.Close();
  }
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), "\r\nexpect -exact \"HELO\r\n\"\r\n\r\nsend -nonewline \"250 \\$ok\"\r\n");
  in.close();
  std::remove(name.c_str());
}

}  // namespace
}  // namespace zentrik

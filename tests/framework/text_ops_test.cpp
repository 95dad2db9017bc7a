/*
 * Checks the text operations by what they return and by what they leave in the string they edit in
 * place. Several cases come in pairs, a refused call and then a look at the text, because a failed
 * call must leave its input unchanged. Many steps reuse one string, so within a test a step can
 * depend on the value left by the one before it.
 */
#include "framework/text/text_ops.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/text/small_copy.h"
#include "framework/text/text_limits.h"

namespace zentrik {
namespace {

TEST(TextOps, Find) {
  // An empty needle is found at 0 even when the start, 50, lies far past the end. Any other needle
  // needs a start inside the text.
  EXPECT_EQ(Find("abc", "", 50), 0);
  EXPECT_EQ(Find("abc", "a", 3), -1);
  EXPECT_EQ(Find("abc", "a", -1), -1);
  EXPECT_EQ(Find("abcabc", "bc", 2), 4);
  EXPECT_EQ(Find("abc", "cd", 0), -1);  // a partial match at the end fails
}

TEST(TextOps, Slice) {
  std::string text = "hello";
  // The last argument is an end position, not a count: 100 is clipped to the length 5, and an end
  // before the start, as in (3, 1) below, gives an empty text.
  EXPECT_EQ(Slice(text, 1, 100), 0);
  EXPECT_EQ(text, "ello");
  text = "hello";
  EXPECT_EQ(Slice(text, 5, 6), kIndexOutOfRange);
  EXPECT_EQ(Slice(text, -1, 2), kIndexOutOfRange);
  EXPECT_EQ(Slice(text, 1, -2), kIndexOutOfRange);
  EXPECT_EQ(text, "hello");
  EXPECT_EQ(Slice(text, 3, 1), 0);
  EXPECT_EQ(text, "");
}

TEST(TextOps, Trims) {
  std::string text = "\t\r\n";
  TrimWhitespace(text);
  EXPECT_EQ(text, "");
  // The bytes of a UTF-8 letter are above 0x7F and negative where char is signed, so a plain
  // signed "below space" test would trim them.
  text = "\xC3\xA9t\xC3\xA9";
  TrimWhitespace(text);
  EXPECT_EQ(text, "\xC3\xA9t\xC3\xA9");
  text = std::string("\0 a b\x01", 6);
  TrimWhitespace(text);
  EXPECT_EQ(text, "a b");
  text = "\"\"quoted\"";
  TrimChar(text, '"');
  EXPECT_EQ(text, "quoted");
  text = "\"\"";
  TrimChar(text, '"');
  EXPECT_EQ(text, "");
}

TEST(TextOps, LineEnds) {
  EXPECT_TRUE(EndsWith("abc", ""));
  EXPECT_TRUE(EndsWith("abc", "bc"));
  EXPECT_FALSE(EndsWith("abc", "Bc"));
  // One line end at most is replaced: "a\n\n" loses only its last newline before CRLF is added.
  // Repeated CRLF pairs do collapse to one, and a lone trailing CR counts as content.
  const char* const cases[][2] = {{"a\r\n\r\n", "a\r\n"},
                                  {"a\n", "a\r\n"},
                                  {"", "\r\n"},
                                  {"a\r", "a\r\r\n"},
                                  {"a\n\n", "a\n\r\n"}};
  for (const auto& c : cases) {
    std::string text = c[0];
    EndWithCRLF(text);
    EXPECT_EQ(text, c[1]);
  }
}

TEST(TextOps, SplitFieldValue) {
  std::string line = "Subject:   hi";
  EXPECT_EQ(SplitFieldValue(line), "hi");
  EXPECT_EQ(line, "Subject");
  line = " folded";
  EXPECT_EQ(SplitFieldValue(line), "folded");
  EXPECT_EQ(line, "");
  line = "NoColon";
  EXPECT_EQ(SplitFieldValue(line), "");
  EXPECT_EQ(line, "NoColon");
  line = "A: b: c";
  EXPECT_EQ(SplitFieldValue(line), "b: c");
  // An empty line gives nullopt, which callers can tell from the empty value of a line without a
  // colon.
  line.clear();
  EXPECT_EQ(SplitFieldValue(line), std::nullopt);
}

TEST(TextOps, Appends) {
  std::string text = "x";
  EXPECT_EQ(AppendRepeated(text, 3, '-'), 0);
  EXPECT_EQ(AppendRepeated(text, -2, '-'), 0);
  EXPECT_EQ(AppendQuoted(text, "q"), 0);
  EXPECT_EQ(AppendWithNul(text, "NTLMSSP"), 0);
  // The explicit length 15 keeps the trailing NUL in the comparison: 1 + 3 + 3 + 7 + 1 bytes.
  EXPECT_EQ(text, std::string("x---\"q\"NTLMSSP\0", 15));
  EXPECT_EQ(AppendRepeated(text, 0x7FFFFFFF, 'y'), kOutOfMemory);  // would pass int32
  EXPECT_EQ(text.size(), 15u);
  EXPECT_FALSE(CanGrowBy(kMaxTextLength, 1));
  EXPECT_TRUE(CanGrowBy(kMaxTextLength - 1, 1));
}

// Every size of each way through the copy: all the bytes arrive, and none beyond them is written.
TEST(TextOps, SmallCopies) {
  char from[40];
  for (size_t i = 0; i < sizeof from; ++i) from[i] = static_cast<char>('a' + i % 26);
  for (size_t n = 0; n <= sizeof from; ++n) {
    // The extra byte leaves at least one '#' after the copy even at n = 40, and '#' never occurs
    // in the source, so an overrun shows.
    char to[sizeof from + 1];
    std::memset(to, '#', sizeof to);
    CopySmall(to, from, n);
    EXPECT_EQ(std::string_view(to, n), std::string_view(from, n)) << n;
    EXPECT_EQ(std::string_view(to + n, sizeof to - n), std::string(sizeof to - n, '#')) << n;
  }
}

}  // namespace
}  // namespace zentrik

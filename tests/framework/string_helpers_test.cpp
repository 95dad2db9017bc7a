/*
 * Checks the string helpers against literal inputs and expected results, mostly at the edges: zero
 * bounds, empty texts, embedded NULs, wrapping numbers and the int64 limits. The tests call the
 * helpers directly and share no state, so their order does not matter. The 32-bit number parsers
 * run from one table, so a single text shows where the decimal and the two hexadecimal readers
 * part.
 */
#include "framework/text/string_helpers.h"

#include <gtest/gtest.h>

#include <limits>

namespace zentrik {
namespace {

TEST(StringHelpers, BoundedComparisons) {
  EXPECT_EQ(CompareN("abc", "abd", 2), 0);
  EXPECT_LT(CompareN("abc", "abd", 3), 0);
  EXPECT_EQ(CompareN("a", "a", 5), 0);
  EXPECT_EQ(CompareN("x", "y", 0), 0);
  EXPECT_GT(CompareN("\xC4", "a", 1), 0);  // bytes compare unsigned
  EXPECT_EQ(CompareNoCaseN("HELLO", "hello", 5), 0);
  EXPECT_NE(CompareNoCaseN("\xC4", "\xE4", 1), 0);  // no folding outside ASCII
}

TEST(StringHelpers, Searches) {
  EXPECT_EQ(FindSubstringNoCase("Content-Type: text", "content-type"), 0u);
  EXPECT_EQ(FindSubstringNoCase("", ""), std::string_view::npos);
  EXPECT_EQ(FindSubstringNoCase("ab", ""), 0u);
  EXPECT_EQ(FindSubstringNoCase("abc", "BD"), std::string_view::npos);
  EXPECT_EQ(FindSubstring("abc", ""), 0u);
  EXPECT_EQ(FindSubstring("abcbc", "bc"), 1u);
  EXPECT_EQ(FindSubstring("abc", "x"), std::string_view::npos);
  EXPECT_EQ(FindBytes(std::string_view("a\0bc", 4), "bc"), 2);
  EXPECT_EQ(FindBytes("ab", "abc"), -1);
}

TEST(StringHelpers, NumberParsers) {
  struct Case {
    const char* text;
    int32_t dec;
    int32_t hex;
    int32_t hex_upper;
  };
  // The readers stop at the first character they do not accept: in "-12abc" only ParseHex goes on
  // past the 2, since ParseHexUpper refuses lowercase digits. A plus sign is refused by ParseHex
  // alone. "1aF" is 1*256 + 10*16 + 15 = 431.
  const Case cases[] = {
      {"-12abc", -12, -0x12abc, -0x12},
      {"+7", 7, 0, 7},
      {" 5", 0, 0, 0},
      {"", 0, 0, 0},
      {"-", 0, 0, 0},
      {"1aF", 1, 431, 1},
      {"4294967297", 1, static_cast<int32_t>(0x94967297),
       static_cast<int32_t>(0x94967297)},  // wraps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseInt(c.text), c.dec);
    EXPECT_EQ(ParseDecimal(c.text), c.dec);
    EXPECT_EQ(ParseHex(c.text), c.hex);
    EXPECT_EQ(ParseHexUpper(c.text), c.hex_upper);
  }
  EXPECT_EQ(ParseInt64("9223372036854775807"), std::numeric_limits<int64_t>::max());
  // This magnitude is one above the int64 maximum, so it cannot be held as a positive int64 and
  // then negated.
  EXPECT_EQ(ParseInt64("-9223372036854775808"), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(ParseInt64({}), 0);
}

TEST(StringHelpers, FormatInt64) {
  EXPECT_EQ(FormatInt64(0), "0");
  EXPECT_EQ(FormatInt64(-45), "-45");
  EXPECT_EQ(FormatInt64(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(FormatInt64(std::numeric_limits<int64_t>::max()), "9223372036854775807");
}

}  // namespace
}  // namespace zentrik

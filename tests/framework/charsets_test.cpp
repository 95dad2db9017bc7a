#include "framework/text/charsets.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace zentrik {
namespace {

TEST(Charsets, NamesToCodePages) {
  const std::pair<const char*, unsigned> cases[] = {
      {"UTF-8", 65001},       {"utf-8", 65001}, {"Utf-8", 65001},       {"us-ascii", 20127},
      {"iso-8859-15", 28605}, {"IBM037", 37},   {"iso-2022-jp", 50220}, {"EUC-JP", 20932},
      {"euc-jp", 20932},      {"", 709},        {"GB18030", 54936},     {"windows-1252", 1252}};
  for (const auto& [name, expected] : cases) {
    unsigned code_page = 1;
    EXPECT_EQ(CodePageFromCharsetName(name, &code_page), 0);
    EXPECT_EQ(code_page, expected) << name;
  }
  unsigned preset = 1252;
  EXPECT_EQ(CodePageFromCharsetName("no-such-charset", &preset), 0);
  EXPECT_EQ(preset, 1252u);
}

TEST(Charsets, CharsetFromContentType) {
  const char* const cases[][2] = {
      {"text/plain; charset=\"ISO-8859-1\"", "iso-8859-1"},
      {"text/plain; charset=utf8; format=flowed", "UTF-8"},
      {"text/plain", "text/plain"},
      {"Text/Plain; CHARSET", "text/plain; charset"},
      {"text/html; charset = \" koi8-r \"", " koi8-r "},
  };
  for (const auto& c : cases) {
    std::string out = "old";
    EXPECT_EQ(CharsetFromContentType(c[0], out), 0);
    EXPECT_EQ(out, c[1]) << c[0];
  }
}

// A code page the system cannot convert must not turn a text into nothing.
TEST(Charsets, UnconvertibleTextKeepsItsBytes) {
  EXPECT_EQ(CharsetToUtf16("\xC3\xA9", 65001), u"\u00e9");
  EXPECT_EQ(CharsetToUtf16("ab\xFF", 12000), std::u16string(u"ab\u00ff"));
  const std::string utf16_bytes("h\0i\0", 4);  // "utf-16" names 1200, which no system converts
  EXPECT_EQ(CharsetToUtf16(utf16_bytes, 1200), std::u16string(u"h\0i\0", 4));
  EXPECT_EQ(CharsetToUtf16("", 12000), u"");
  EXPECT_EQ(RecodeCharset("\xC3\xA9", 65001, 1252), "\xE9");
  EXPECT_EQ(RecodeCharset("keep", 12001, 1252), "keep");
}

// A character that the code page cannot hold becomes its default character, as the system's
// conversion writes it, and the conversion still succeeds.
TEST(Charsets, UnmappableCharactersBecomeTheDefaultCharacter) {
  const struct {
    std::u16string text;
    unsigned code_page;
    std::string expected;
  } cases[] = {
      {u"a\u540Db\u00E9", 1252, "a?b\xE9"},
      {u"\U0001F600!", 1252,
       "?"
       "?!"},
      {u"\u00E9\u540D", 28591, "\xE9?"},
  };
  for (const auto& c : cases) {
    bool ok = false;
    EXPECT_EQ(platform::FromUtf16(c.text, c.code_page, &ok), c.expected) << c.code_page;
    EXPECT_TRUE(ok);
  }
}

}  // namespace
}  // namespace zentrik

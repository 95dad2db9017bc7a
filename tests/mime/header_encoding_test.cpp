#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "mime/encoded_words.h"
#include "mime/header_folding.h"
#include "mime/jis_conversion.h"

namespace zentrik::mime {
namespace {

std::string Decoded(std::string text, int code_page = -1) {
  EXPECT_EQ(DecodeHeaderEncodedWords(text, code_page), 0);
  return text;
}

TEST(EncodedWords, DecodesWordsAndTheSpaceBetween) {
  const std::pair<std::string, std::string> cases[] = {
      {"=?utf-8?B?SGVsbG8=?= =?utf-8?B?V29ybGQ=?=", "HelloWorld"},
      {"=?utf-8?B?SGVsbG8=?= there", "Hello there"},
      {"=?x?Q?a_b=41?=", "a bA"},
      {"=?x?q?=5F?=", "_"},  // an encoded underscore stays one
      {"=?x?Q?a=4?=", "a=4"},
      {"=?x?X?abc?=", "=?x?X?abc?="},
      {"a =?x?Q?b", "a =?x?Q?b"},
      {"=?x?B?"
       "?=",
       ""},  // an empty word
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Decoded(in), out) << in;
  EXPECT_EQ(Decoded("=?UTF-8?B?w6k=?=", -1), "\xC3\xA9");
  EXPECT_EQ(Decoded("=?UTF-8?B?w6k=?=", 28591), "\xE9");
  // Many starts without an end stay linear and are copied.
  std::string many;
  for (int i = 0; i < 20000; ++i) many.append("=?a");
  EXPECT_EQ(Decoded(many), many);
}

TEST(EncodedWords, QuotedPrintableInPlace) {
  const std::pair<std::string, std::string> cases[] = {
      {"=41=42", "AB"}, {"=4", "=4"}, {"=", ""}, {"a=4x", "a=4x"}, {"=zz", "=zz"},
  };
  for (auto [in, out] : cases) {
    QuotedPrintableDecodeInPlace(in);
    EXPECT_EQ(in, out);
  }
}

TEST(Jis, ConvertsBetweenShiftJisAndIso2022Jp) {
  std::string jis;
  ConvertShiftJisToJis(jis, "abc");
  EXPECT_EQ(jis, "abc");
  jis.clear();
  ConvertShiftJisToJis(jis, "\x83\x41");  // katakana A
  EXPECT_EQ(jis, "\x1B$B\x25\x22\x1B(B");
  jis.clear();
  ConvertShiftJisToJis(jis, "\xB6\xDE");  // half-width KA with the voiced mark: GA
  EXPECT_EQ(jis, "\x1B$B\x25\x2C\x1B(B");
  std::string sjis;
  ConvertJisToShiftJis(sjis, "x\x1B$@\x25\x22\x1B(Jy");
  EXPECT_EQ(sjis, "x\x83\x41y");
  const std::string text = "\x93\xfa\x96\x7b\x8c\xea ok \x82\xa0";
  jis.clear();
  ConvertShiftJisToJis(jis, text);
  sjis.clear();
  ConvertJisToShiftJis(sjis, jis);
  EXPECT_EQ(sjis, text);
}

TEST(Jis, DecodesIso2022JpWords) {
  std::string jis;
  ConvertShiftJisToJis(jis, "\x83\x41");
  std::string out;
  DecodeJisEncodedWords(out, "=?ISO-2022-JP?Q?=1B$B%\"=1B(B?= =?iso-2022-jp?B?GyRCJSIbKEI=?= x");
  EXPECT_EQ(out, "\x83\x41\x83\x41 x");
  out.clear();
  DecodeJisEncodedWords(out, "=?ISO-2022-JP?B?");  // cut short: copied
  EXPECT_EQ(out, "=?ISO-2022-JP?B?");
  out.clear();
  AppendJisEncodedWord(out, std::string(60, '\x82').replace(1, 1, "\xa0"));
  EXPECT_EQ(out.find("\r\n"), std::string::npos);  // never a line break inside a word
}

TEST(Folding, FoldsAtBlanksAndCommas) {
  std::string out;
  FoldText(out, "abcdefghijkl mno", 10);
  EXPECT_EQ(out, "abcdefghijkl\r\n mno");
  FoldText(out, "a@b, c@d, e@f", 5);
  EXPECT_EQ(out, "a@b,\r\n c@d,\r\n e@f");
  FoldText(out, "abcdefghijkl ", 10);
  EXPECT_EQ(out, "abcdefghijkl");
  FoldText(out, "a\r\nBcc: x", 40);
  EXPECT_EQ(out, "a  Bcc: x");
  // Width 0 keeps only folding line breaks.
  FoldText(out, "a\r\n b\r\nBcc: x\n", 0);
  EXPECT_EQ(out, "a\r\n b  Bcc: x ");
}

TEST(Folding, EncodesJapaneseValues) {
  std::string out;
  JisEncodeHeaderValue(out, "\"\x83\x41\" <a@b>", 0, true);
  EXPECT_EQ(out, "=?ISO-2022-JP?B?GyRCJSIbKEI=?= <a@b>");
  JisEncodeHeaderValue(out, "\"Ann\" <a@b>", 0, true);
  EXPECT_EQ(out, "\"Ann\" <a@b>");
  JisEncodeHeaderValue(out, "\"\x83\x41\" <a@b>", 0, false);
  EXPECT_EQ(out, "\"\x83\x41\" <a@b>");

  std::string subject;
  for (int i = 0; i < 30; ++i) subject.append("\x83\x41");
  JisEncodeHeaderText(out, subject, 72, true);
  std::string word;
  AppendJisEncodedWord(word, subject.substr(0, 24));
  EXPECT_TRUE(out.starts_with(word + "\r\n\t")) << out;
  // One word of 12 characters a line, each continuation starting with a tab.
  size_t lines = 1;
  for (size_t at = out.find("\r\n\t"); at != std::string::npos; at = out.find("\r\n\t", at + 1))
    ++lines;
  EXPECT_EQ(lines, 3u);
  // A comma that fills a piece is written once, with the piece, before the line break.
  JisEncodeHeaderText(out, "\x83\x41" + std::string(7, 'b') + ",c", 40, true);
  word.clear();
  AppendJisEncodedWord(word, "\x83\x41" + std::string(7, 'b') + ",");
  EXPECT_EQ(out, word + "\r\n\tc");
  // A half-width katakana byte that breaks a piece is encoded with the next piece.
  JisEncodeHeaderText(out, std::string(10, 'a') + "\xB1", 40, true);
  EXPECT_EQ(out.find('\xB1'), std::string::npos);
}

TEST(Folding, DotStuffing) {
  std::string out;
  DotStuffText(out, ".a\r\n.b\r\nc.d");
  EXPECT_EQ(out, "..a\r\n..b\r\nc.d");
}

}  // namespace
}  // namespace zentrik::mime

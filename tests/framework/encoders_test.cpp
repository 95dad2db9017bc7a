#include "framework/text/encoders.h"

#include <gtest/gtest.h>

namespace zentrik {
namespace {

std::string Base64(std::string_view bytes, bool breaks = false, int line = kBase64LineLength) {
  std::string out;
  EXPECT_EQ(Base64EncodeAppend(out, bytes, breaks, line), 0);
  return out;
}

std::string Decode(std::string text) {
  EXPECT_EQ(Base64DecodeInPlace(text), 0);
  return text;
}

TEST(Base64, Rfc4648Vectors) {
  const char* const vectors[][2] = {{"", ""},
                                    {"f", "Zg=="},
                                    {"fo", "Zm8="},
                                    {"foo", "Zm9v"},
                                    {"foob", "Zm9vYg=="},
                                    {"fooba", "Zm9vYmE="},
                                    {"foobar", "Zm9vYmFy"}};
  for (const auto& v : vectors) {
    EXPECT_EQ(Base64(v[0]), v[1]);
    EXPECT_EQ(Decode(v[1]), v[0]);
  }
}

TEST(Base64, LineBreaksEvery48InputBytes) {
  const std::string data(96, 'x');
  for (int line : {64, 0, 30}) {
    const std::string out = Base64(data, true, line);
    ASSERT_EQ(out.size(), 130u) << line;
    EXPECT_EQ(out.find("\r\n"), 64u);
    EXPECT_EQ(out.rfind("\r\n"), 64u);
  }
  EXPECT_EQ(Base64(data).find('\r'), std::string::npos);
  EXPECT_EQ(Base64(std::string(48, 'x'), true).find('\r'), std::string::npos);
}

TEST(Base64, DecoderSkipsForeignBytesAndStopsAtPadding) {
  EXPECT_EQ(Decode("TW\r\nFu"), "Man");
  EXPECT_EQ(Decode("TWE="), "Ma");
  EXPECT_EQ(Decode("TWE"), "Ma");
  EXPECT_EQ(Decode("T="), "\x4C");
  EXPECT_EQ(Decode("TWFu=TWFu"), "Man");
  EXPECT_EQ(Decode(std::string("TWFu\0TWFu", 9)), "Man");
  EXPECT_EQ(Decode("!!"), "");
  const std::string binary("\x00\xFF\x10\x80", 4);
  EXPECT_EQ(Decode(Base64(binary)), binary);
}

TEST(Hex, EncodersAndPairs) {
  std::string out = "x";
  EXPECT_EQ(HexEncodeLowerAppend(out, std::string_view("\x00\xAB", 2)), 0);
  EXPECT_EQ(out, "x00ab");
  std::string text("\x00\xAB", 2);
  EXPECT_EQ(HexEncodeUpperInPlace(text), 0);
  EXPECT_EQ(text, "00AB");
  EXPECT_EQ(HexPairToInt("aF"), 0xAF);
  EXPECT_EQ(HexPairToInt("g1"), -1);
  EXPECT_EQ(HexPairToInt("1"), -1);
  EXPECT_EQ(HexPairToByte("g1"), 0xFF);
  EXPECT_EQ(HexPairToByte("7e"), 0x7E);
}

TEST(XmlEscape, MarkupAndCharacterReferences) {
  std::string out;
  EXPECT_EQ(XmlEscapeAppend(out, "\t\x01\xE9<a href='x'>&\"\r\n"), 0);
  EXPECT_EQ(out, "\t&#1;&#233;&lt;a href=&apos;x&apos;&gt;&amp;&quot;\r\n");
  out.clear();
  XmlEscapeAppend(out, "\xC3\xA9");  // one reference per byte, also for UTF-8
  EXPECT_EQ(out, "&#195;&#169;");
}

TEST(UrlEncode, FormValuesAndTables) {
  std::string out;
  EXPECT_EQ(UrlEncodeAppend(out, "a b~c"), 0);
  EXPECT_EQ(out, "a%20b%7Ec");
  out.clear();
  UrlEncodeAppend(out, "*@-._\x7F\x80\n");
  EXPECT_EQ(out, "*@-._%7F%80%0A");
  UrlKeepTable keep_slash{};
  keep_slash['/' - 32] = 1;
  out.clear();
  UrlEncodeWithTable(out, "/a/", keep_slash);
  EXPECT_EQ(out, "/%61/");
}

}  // namespace
}  // namespace zentrik

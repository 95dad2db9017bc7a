/*
 * Checks the codecs in memory against fixed texts, round trips and error codes. Encode and Decode
 * set up a new engine for each call, so no setting carries over between cases; the later tests
 * keep one engine to see what does. The format numbers are 1 base64, 2 quoted-printable, 3 URL
 * encoding, 5 yEnc, 6 MD5, 7 SHA-1, 8 hexadecimal, 9 HTML entities and 10 HMAC, with uuencode as
 * the default.
 */
#include <gtest/gtest.h>

#include <string>

#include "mime/codec_engine.h"
#include "mime/codec_error.h"

namespace zentrik::mime {
namespace {

struct Case {
  int format;
  std::string plain;
  std::string encoded;
};

// A caller that passes rc judges the code itself; without it, a code other than 0 fails the test
// here.
std::string Encode(int format, std::string_view plain, int* rc = nullptr) {
  CodecEngine engine;
  engine.set_format(format);
  engine.set_decoded_data(plain);
  int result = engine.Run(2);
  if (rc) *rc = result;
  EXPECT_TRUE(rc || result == 0) << "format " << format;
  return engine.encoded_data();
}

std::string Decode(int format, std::string_view encoded, int* rc = nullptr) {
  CodecEngine engine;
  engine.set_format(format);
  engine.set_encoded_data(encoded);
  int result = engine.Run(1);
  if (rc) *rc = result;
  EXPECT_TRUE(rc || result == 0) << "format " << format;
  return engine.decoded_data();
}

TEST(CodecFormats, EncodeGivesTheExpectedText) {
  const Case cases[] = {
      {1, "abc", "YWJj"},
      {1, "", ""},
      {2, "a \n", "a=20\r\n"},
      {2, "caf\xE9=", "caf=E9=3D"},
      {3, "a b~c*@-._", "a%20b%7Ec*@-._"},
      {8, std::string("\x00\xAB", 2), "00ab"},
      {9, "<a href=\"x\">&'\xE9", "&lt;a href=&quot;x&quot;&gt;&amp;&apos;&#233;"},
      {9, "a\nb", "a\r\nb"},
      {6, "", "d41d8cd98f00b204e9800998ecf8427e"},
      {7, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Encode(c.format, c.plain), c.encoded) << "format " << c.format << " of " << c.plain;
  }
}

TEST(CodecFormats, DecodeGivesTheExpectedBytes) {
  // Sequences that are not valid escapes pass through as they stand, such as =4 x and %zz. Line
  // ends inside URL data are dropped, while quoted-printable turns a lone LF into CR LF.
  const Case cases[] = {
      {1, "Man", "TW\r\nFu"},
      {1, "Ma", "  TWE=\r\n"},
      {1, "abcdef", "YW\r\nJj\r\nZG\r\nVm"},  // groups split across lines
      {1, "ab", "YWI"},                       // three carried characters give two bytes
      {2, "A", "=41"},
      {2, "=4 x", "=4 x"},
      {2, "ab", "a=\nb"},
      {2, "a\r\nb", "a\nb"},
      {2, "\xFF", "=\n=FF"},
      {3, "a bAB", "a+b%41%42"},
      {3, "ab%zz", "ab%zz"},
      {3, "ab", "a\r\nb"},
      {8, "\x12\xAB", "12 ab"},
      {8, "\x12", "12a\n"},  // an odd digit at the end of a line is dropped
      {9, "<>'\"&A", "&lt;&GT;&apos;&quot;&amp;&#65;"},
      {9, "", "&nbsp;"},
      {9, "&#x41;&#300;", "&#x41;&#300;"},  // not a byte: kept unchanged
      {9, "amp\n", "&amp\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Decode(c.format, c.encoded), c.plain) << "format " << c.format << " of " << c.encoded;
  }
}

TEST(CodecFormats, Base64LinesAreSeventyTwoCharacters) {
  // 54 bytes are 18 groups of three, or 72 characters, and no line end follows the last line. One
  // byte more adds CR LF and a padded group: 72 + 2 + 4 = 78.
  std::string one = Encode(1, std::string(54, 'x'));
  EXPECT_EQ(one.size(), 72u);
  EXPECT_EQ(one.find("\r\n"), std::string::npos);
  std::string two = Encode(1, std::string(55, 'x'));
  ASSERT_EQ(two.size(), 72u + 2 + 4);
  EXPECT_EQ(two.substr(72, 2), "\r\n");
  EXPECT_TRUE(two.ends_with("=="));
}

TEST(CodecFormats, QuotedPrintableBreaksLongLines) {
  std::string out = Encode(2, std::string(100, 'a'));
  // With its closing equals sign the first line is 76 characters long. The sign marks a break that
  // decoding removes, so the letters come back as one line.
  EXPECT_EQ(out, std::string(75, 'a') + "=\r\n" + std::string(25, 'a'));
  EXPECT_EQ(Decode(2, out), std::string(100, 'a'));
}

// Pieces of long lines are joined, so escapes never straddle two reads.
TEST(CodecFormats, LongLinesDecodeAsIfReadWhole) {
  std::string plain;
  for (int i = 0; i < 3000; ++i) plain.push_back(static_cast<char>(i * 7));
  for (int format : {1, 3, 8, 9}) {
    std::string encoded = Encode(format, plain);
    if (format == 1)
      encoded.erase(std::remove(encoded.begin(), encoded.end(), '\r'), encoded.end());
    if (format == 1)
      encoded.erase(std::remove(encoded.begin(), encoded.end(), '\n'), encoded.end());
    EXPECT_TRUE(Decode(format, encoded) == plain) << "format " << format;
  }
  // The encoder would break this text into short lines, so it is built by hand: 6000 characters
  // without a line end.
  std::string escapes;
  for (int i = 0; i < 2000; ++i) escapes.append("=41");
  EXPECT_EQ(Decode(2, escapes), std::string(2000, 'A'));
}

TEST(CodecFormats, RoundTripsKeepTheBytes) {
  std::string plain;
  // 251 shares no factor with 45 or 54, the bytes in a full uuencoded and base64 line, so
  // neighbouring lines start at different values.
  for (int i = 0; i < 1500; ++i) plain.push_back(static_cast<char>(i % 251));
  for (int format : {1, 3, 5, 8}) {
    EXPECT_TRUE(Decode(format, Encode(format, plain)) == plain) << "format " << format;
  }
  CodecEngine engine;
  engine.set_file_name("data.bin");
  engine.set_decoded_data(plain);
  ASSERT_EQ(engine.Run(2), 0);
  engine.set_decoded_data("");
  ASSERT_EQ(engine.Run(1), 0);
  EXPECT_TRUE(engine.decoded_data() == plain);
  // Spaces and tabs before a line end survive, but a lone LF comes back as CR LF, so
  // quoted-printable cannot join the exact round trips above.
  std::string text = "line one \t\nline=two\n\xE9t\xE9\n";
  EXPECT_EQ(Decode(2, Encode(2, text)), "line one \t\r\nline=two\r\n\xE9t\xE9\r\n");
}

TEST(CodecFormats, HmacFollowsTheAlgorithmSetting) {
  CodecEngine engine;
  ConfigAnswer answer;
  engine.set_format(10);
  engine.ConfigCommand("HMTCUas=7t4s9a0h0l6u2p6v0r7l3q2j0h6q9n7n4r", answer);
  engine.set_decoded_data("Hi There");
  ASSERT_EQ(engine.Run(2), 0);
  EXPECT_EQ(engine.encoded_data(),
            std::string("\x92\x94\x72\x7a\x36\x38\xbb\x1c\x13\xf4\x8e\xf8\x15\x8b\xfc\x9d", 16));
  // The setting's name is found in either letter case. SHA1-96 keeps 96 bits of the digest, which
  // is 12 bytes.
  engine.ConfigCommand("hmacalgorithm=SHA1-96", answer);
  ASSERT_EQ(engine.Run(2), 0);
  EXPECT_EQ(engine.encoded_data().size(), 12u);
  engine.ConfigCommand("HMACAlgorithm=SHA256", answer);
  EXPECT_EQ(engine.Run(2), 500);
  EXPECT_EQ(engine.last_error_text(), "Invalid HMACAlgorithm.");
  // Only a lower-case x marks a hexadecimal key.
  engine.ConfigCommand("HMACAlgorithm=MD5", answer);
  // Taken as text, this key is the six characters 0X0102. With the lower-case x it is the two
  // bytes 01 and 02, so the last digest, made from those raw bytes, has to match that one.
  engine.ConfigCommand("HMACKey=0X0102", answer);
  ASSERT_EQ(engine.Run(2), 0);
  std::string six = engine.encoded_data();
  engine.ConfigCommand("HMACKey=0x0102", answer);
  ASSERT_EQ(engine.Run(2), 0);
  std::string from_hex = engine.encoded_data();
  EXPECT_NE(from_hex, six);
  engine.ConfigCommand("HMACKey=\x01\x02", answer);
  ASSERT_EQ(engine.Run(2), 0);
  EXPECT_EQ(engine.encoded_data(), from_hex);
}

TEST(CodecFormats, RunResultsAndTexts) {
  CodecEngine engine;
  for (int format : {6, 7, 10}) {
    engine.set_format(format);
    EXPECT_EQ(engine.Run(1), 19);
    EXPECT_EQ(engine.last_error_text(), "The current format does not support decoding.");
  }
  engine.set_format(12);
  EXPECT_EQ(engine.Run(2), 25);
  EXPECT_EQ(engine.last_error_text(), "Output buffer length was not calculated.");
  // An action that is neither encoding nor decoding, such as 7, succeeds and clears the error text
  // of the run before.
  EXPECT_EQ(engine.Run(7), 0);
  EXPECT_EQ(engine.last_error_text(), "");
  engine.set_format(2);
  engine.set_encoded_data("a==\n\n");
  EXPECT_EQ(engine.Run(1), -1);  // a continued escape without its digits
  EXPECT_EQ(CodecErrorText(10), "The given filenames are insuficent to split all the encoded data");
  EXPECT_EQ(CodecErrorText(20), "");
}

TEST(CodecFormats, ConfigAndReset) {
  CodecEngine engine;
  ConfigAnswer answer;
  ASSERT_EQ(engine.ConfigCommand("MaxFileSize=10000", answer), 0);
  engine.ConfigCommand("MAXFILESIZE", answer);
  EXPECT_STREQ(answer.text, "10000");
  EXPECT_EQ(engine.ConfigCommand("CodePage=1252", answer), 0);
  EXPECT_EQ(engine.code_page(), 1252u);
  engine.set_format(1);
  engine.set_decoded_data("x");
  ASSERT_EQ(engine.Run(2), 0);
  EXPECT_EQ(engine.max_file_size(), 10000u);  // a memory run does not split
  engine.set_file_name("keep.bin");
  engine.set_mode("0123456789ab");
  EXPECT_EQ(engine.mode(), "012345678");
  // Reset brings back the defaults and drops the data, but the file name stays, so a caller that
  // reuses the engine has to replace it.
  engine.Reset();
  EXPECT_EQ(engine.mode(), "755");
  EXPECT_EQ(engine.format(), 0);
  EXPECT_EQ(engine.max_file_size(), 0u);
  EXPECT_EQ(engine.hmac_algorithm(), "MD5");
  EXPECT_EQ(engine.file_name(), "keep.bin");
  EXPECT_EQ(engine.decoded_data(), "");
}

}  // namespace
}  // namespace zentrik::mime

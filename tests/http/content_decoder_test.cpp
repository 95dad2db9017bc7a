/*
 * Checks the decoding of compressed HTTP bodies without a network. Bodies made by the zlib fixture
 * are cut at chosen points and fed to a ContentDecoder, which keeps its state from one Decode to
 * the next; Start must name the coding first. Header parsing is also tested by itself, on headers
 * built byte by byte.
 */
#include "http/content_decoder.h"

#include <gtest/gtest.h>

#include "http/compress_fixture.h"

namespace zentrik::http {
namespace {

using testing::Compress;
using testing::SampleText;
using testing::Wrapper;
using namespace std::string_literals;

// Decodes body in pieces of the given size.
int DecodeInPieces(ContentDecoder& decoder, std::string_view body, std::size_t piece,
                   std::string& out) {
  // One block serves all the calls, so Decode has to overwrite it: if it appended, earlier output
  // would be added again. The piece size must be at least 1 or the loop would not advance. An
  // error returns at once.
  out.clear();
  std::string block;
  for (std::size_t at = 0; at < body.size(); at += piece) {
    const int rc = decoder.Decode(body.substr(at, piece), block);
    if (rc != 0) return rc;
    out += block;
  }
  return 0;
}

TEST(ContentDecoder, GzipAndDeflateDecodeWhateverTheSplit) {
  const std::string text = SampleText(70000);
  struct Case {
    const char* coding;
    Wrapper wrapper;
  };
  for (const Case c : {Case{"gzip", Wrapper::kGzip}, Case{"GZIP", Wrapper::kGzip},
                       Case{"deflate", Wrapper::kRaw}}) {
    const std::string body = Compress(text, c.wrapper);
    // The first size takes the body in one call; the other two cut it at points that have nothing
    // to do with the stream's own structure.
    for (const std::size_t piece : {std::size_t{1} << 20, std::size_t{4000}, std::size_t{997}}) {
      SCOPED_TRACE(std::string(c.coding) + " " + std::to_string(piece));
      ContentDecoder decoder;
      ASSERT_EQ(decoder.Start(c.coding), 0);
      std::string out;
      ASSERT_EQ(DecodeInPieces(decoder, body, piece, out), 0);
      EXPECT_EQ(out, text);
      EXPECT_TRUE(decoder.Ended());
      EXPECT_FALSE(decoder.Truncated());
    }
  }
}

TEST(ContentDecoder, OtherCodingsChangeNothing) {
  ContentDecoder decoder;
  EXPECT_EQ(decoder.Start("br"), 0);
  EXPECT_FALSE(decoder.Active());
  EXPECT_EQ(decoder.Start("gzip, br"), 0);
  EXPECT_FALSE(decoder.Active());

  const std::string body = Compress("kept stream", Wrapper::kGzip);
  ASSERT_EQ(decoder.Start("gzip"), 0);
  std::string out;
  // Twelve bytes are the 10-byte gzip header and two bytes of data, so the Start below arrives in
  // mid-stream. An unsupported coding must leave the running one and its state alone.
  ASSERT_EQ(decoder.Decode(body.substr(0, 12), out), 0);
  EXPECT_EQ(decoder.Start("identity"), 0);
  EXPECT_EQ(decoder.Coding(), ContentCoding::kGzip);
  std::string rest;
  ASSERT_EQ(decoder.Decode(body.substr(12), rest), 0);
  EXPECT_EQ(out + rest, "kept stream");
}

TEST(ContentDecoder, WrappedDeflateIsRefused) {
  ContentDecoder decoder;
  ASSERT_EQ(decoder.Start("deflate"), 0);
  std::string out;
  // "deflate" is read as bare deflate data; the zlib wrapper's own header makes it fail.
  EXPECT_EQ(decoder.Decode(Compress("hello hello hello", Wrapper::kZlib), out), kErrHttpProtocol);
  EXPECT_EQ(decoder.ErrorText(), "Could not decompress content.");
  EXPECT_TRUE(out.empty());
}

TEST(ContentDecoder, PartialInputYieldsNothingYetAndIsTruncated) {
  const std::string body = Compress(SampleText(5000), Wrapper::kRaw);
  ContentDecoder decoder;
  ASSERT_EQ(decoder.Start("deflate"), 0);
  // Before the first byte there is nothing to cut short; two bytes later there is an unfinished
  // stream.
  EXPECT_FALSE(decoder.Truncated());
  std::string out;
  ASSERT_EQ(decoder.Decode(body.substr(0, 2), out), 0);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(decoder.Truncated());
}

std::string GzipHeader(uint8_t flags, std::string_view fields) {
  // The ten fixed bytes of a gzip header, with the flags at index 3.
  std::string header = {'\x1f', '\x8b', '\x08', static_cast<char>(flags), 0, 0, 0, 0, 0, 3};
  return header.append(fields);
}

TEST(GzipHeader, OptionalFieldsAreSkippedAndBadOnesRefused) {
  struct Case {
    std::string header;
    int length;
  };
  // The X is the first byte after the header and is not counted: a name of 8 characters and its
  // zero give 10 + 8 + 1 = 19. Some literals are split because \x00 followed by "abc" would be
  // read as one longer hex escape.
  const Case cases[] = {
      {GzipHeader(0, "X"), 10},
      {GzipHeader(0x08, "name.txt\0X"s), 19},
      {GzipHeader(0x10, "a comment\0X"s), 20},
      {GzipHeader(0x18, "n\0c\0X"s), 14},
      {GzipHeader(0x04,
                  "\x03\x00"s
                  "abcX"),
       15},
      {GzipHeader(0x02, "\x12\x34X"), 12},
      {GzipHeader(0x08, "no end"), kGzipHeaderIncomplete},
      {GzipHeader(0x04,
                  "\x05\x00"s
                  "ab"),
       kGzipHeaderIncomplete},
      {GzipHeader(0x02, "\x12"), kGzipHeaderIncomplete},
      {GzipHeader(0x20, "X"), kGzipHeaderInvalid},
      {GzipHeader(0x80, "X"), kGzipHeaderInvalid},
      {"\x1f\x8b\x07\x00"s, kGzipHeaderInvalid},
      {"\x1f\x8b\x08\x00\x00"s, kGzipHeaderIncomplete},
      {"\x1f"s, kGzipHeaderIncomplete},
      {"plain text body"s, kGzipHeaderInvalid},
  };
  for (const Case& c : cases) {
    // The leading :: is needed: inside zentrik::http, plain testing means the fixture's namespace.
    EXPECT_EQ(GzipHeaderLength(c.header), c.length) << ::testing::PrintToString(c.header);
  }
}

TEST(ContentDecoder, AGzipHeaderCutAcrossPiecesIsJoinedAndABadOneRefused) {
  const std::string body = Compress("abc", Wrapper::kGzip);
  for (std::size_t piece = 1; piece <= 12; ++piece) {
    ContentDecoder decoder;
    ASSERT_EQ(decoder.Start("gzip"), 0);
    std::string out;
    ASSERT_EQ(DecodeInPieces(decoder, body, piece, out), 0) << piece;
    EXPECT_EQ(out, "abc") << piece;
  }
  ContentDecoder decoder;
  ASSERT_EQ(decoder.Start("gzip"), 0);
  std::string out;
  EXPECT_EQ(decoder.Decode(body.substr(0, 2), out), 0);
  EXPECT_TRUE(decoder.Truncated());
  EXPECT_EQ(decoder.Decode("\x07rest", out), kErrGzipHeader);
  EXPECT_EQ(decoder.ErrorText(), "The GZIP header is invalid.");
  // A header that never ends is no server's.
  ASSERT_EQ(decoder.Start("gzip"), 0);
  ASSERT_EQ(decoder.Decode("\x1f\x8b\x08\x08\0\0\0\0\0\x03"s, out), 0);
  int rc = 0;
  // Twenty blocks are 1,310,720 bytes of a name without its closing zero; the refusal must come
  // within them.
  for (int i = 0; i < 20 && rc == 0; ++i) rc = decoder.Decode(std::string(65536, 'n'), out);
  EXPECT_EQ(rc, kErrGzipHeader);
}

}  // namespace
}  // namespace zentrik::http

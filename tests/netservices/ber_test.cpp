/*
 * Checks the BER writer and reader against each other and against literal bytes. What the writer
 * appends or wraps is compared with the expected header, then read back through the reader to see
 * that both agree on sizes, tags and values. The reader is also given torn and malformed input,
 * where a refusal must leave the buffer or cursor as it was, so a caller can add more bytes and
 * try again. Byte literals carry the s suffix because a zero byte would otherwise cut them short.
 */
#include <gtest/gtest.h>

#include <string>

#include "netservices/ldap/ber_reader.h"
#include "netservices/ldap/ber_writer.h"

// Byte fixtures keep their field-by-field layout.
// clang-format off
namespace zentrik::ldap {
namespace {

using namespace std::string_literals;

// Cuts the content off the end, leaving tag and length bytes. The element must be at least as long
// as the content, or the unsigned subtraction wraps.
std::string Header(const std::string& element, std::size_t content) {
  return element.substr(0, element.size() - content);
}

TEST(BerWriter, LengthFormsOfPrimitiveAndWrappedElements) {
  struct Case {
    std::size_t length;
    std::string primitive;
    std::string wrapped;
  };
  // Below 128 the length is a single byte in both columns. From 128 to 255 they part: an octet
  // string takes the shortest form, 81 80 for 128, while a wrapped element goes straight to two
  // length bytes, 82 00 80.
  const Case cases[] = {
      {0, "\x04\x00"s, "\x30\x00"s},
      {127, "\x04\x7F"s, "\x30\x7F"s},
      {128, "\x04\x81\x80"s, "\x30\x82\x00\x80"s},
      {255, "\x04\x81\xFF"s, "\x30\x82\x00\xFF"s},
      {256, "\x04\x82\x01\x00"s, "\x30\x82\x01\x00"s},
      {65535, "\x04\x82\xFF\xFF"s, "\x30\x82\xFF\xFF"s},
      // Beyond 65535 the longer forms keep the whole length.
      {65536, "\x04\x83\x01\x00\x00"s, "\x30\x83\x01\x00\x00"s},
      {0x1000000, "\x04\x84\x01\x00\x00\x00"s, "\x30\x84\x01\x00\x00\x00"s},
  };
  for (const Case& c : cases) {
    std::string content(c.length, 'x');
    std::string primitive;
    ASSERT_EQ(BerAppendOctets(primitive, content, 0x04), 0);
    EXPECT_EQ(Header(primitive, c.length), c.primitive) << c.length;
    // BerWrap puts the header in front of the string it is given, so it works on a copy of the
    // content.
    std::string wrapped = content;
    ASSERT_EQ(BerWrap(wrapped, 0x30), 0);
    EXPECT_EQ(Header(wrapped, c.length), c.wrapped) << c.length;
    EXPECT_EQ(wrapped.substr(wrapped.size() - c.length), content);
    // The reader must also accept the longer length form: for 128 the wrapped element counts 4 +
    // 128 = 132 bytes.
    EXPECT_EQ(BerElementSize(wrapped), wrapped.size());
  }
}

TEST(BerWriter, ShortestIntegers) {
  struct Case {
    std::int32_t value;
    std::string bytes;
  };
  // Values are two's complement in the fewest bytes that keep the sign. 128 needs a leading 00,
  // since 80 alone is -128, and -129 needs FF 7F.
  const Case cases[] = {
      {0, "\x02\x01\x00"s},          {127, "\x02\x01\x7F"s},
      {128, "\x02\x02\x00\x80"s},    {255, "\x02\x02\x00\xFF"s},
      {256, "\x02\x02\x01\x00"s},    {-1, "\x02\x01\xFF"s},
      {-128, "\x02\x01\x80"s},       {-129, "\x02\x02\xFF\x7F"s},
      {0x7FFFFFFF, "\x02\x04\x7F\xFF\xFF\xFF"s},
      {INT32_MIN, "\x02\x04\x80\x00\x00\x00"s},
  };
  for (const Case& c : cases) {
    std::string out = "prefix";
    ASSERT_EQ(BerAppendInteger(out, c.value, 0x02), 0);
    EXPECT_EQ(out, "prefix" + c.bytes) << c.value;
    // No row expects 1, so a value left unwritten would show.
    std::int32_t back = 1;
    std::uint8_t tag = 0;
    ASSERT_EQ(BerGetInteger(std::string_view(out).substr(6), 0, back, &tag), 0);
    EXPECT_EQ(back, c.value);
    EXPECT_EQ(tag, 0x02);
  }
  std::string empty;
  BerAppendEmpty(empty, 0x42);
  EXPECT_EQ(empty, "\x42\x00"s);
}

TEST(BerReader, ElementSizeWaitsForWholeElement) {
  EXPECT_EQ(BerElementSize("\x30\x05"s), 0u);
  EXPECT_EQ(BerElementSize("\x30\x82\x01"s), 0u);
  EXPECT_EQ(BerElementSize("\x30\x80\x00\x00"s), 0u);                    // indefinite form
  EXPECT_EQ(BerElementSize("\x30\x85\x00\x00\x00\x00\x01\x00"s), 0u);    // five length bytes
  // The claimed length is 4294967295. Added to the 6 header bytes in 32 bits it would wrap to 5,
  // fewer than the 7 bytes present, and the element would look complete.
  EXPECT_EQ(BerElementSize("\x30\x84\xFF\xFF\xFF\xFF\x00"s), 0u);        // no overflow
  // Two header bytes and two content bytes make 4; the fifth byte belongs to whatever comes next.
  EXPECT_EQ(BerElementSize("\x30\x02\x01\x02\x99"s), 4u);
  EXPECT_EQ(BerElementSize(""), 0u);
}

TEST(BerReader, IntegersUpToThirtyTwoBits) {
  struct Case {
    std::string bytes;
    bool ok;
    std::int32_t value;
  };
  // Five bytes are accepted when the first is a zero: 00 FF FF FF FF fits in 32 bits and comes out
  // as -1. With 01 in front it does not fit and is refused. Empty content reads as 0.
  const Case cases[] = {
      {"\x02\x05\x00\xFF\xFF\xFF\xFF"s, true, -1},
      {"\x02\x05\x01\x00\x00\x00\x00"s, false, 0},
      {"\x02\x02\x00\xFF"s, true, 255},
      {"\x02\x01\x80"s, true, -128},
      {"\x02\x00"s, true, 0},
      {"\x02\x03\x01\x02"s, false, 0},  // runs past the bytes remaining
  };
  for (const Case& c : cases) {
    codec::ByteCursor cursor(c.bytes);
    std::uint8_t tag = 0;
    std::int32_t value = 7;
    EXPECT_EQ(BerReadInteger(cursor, tag, value), c.ok) << testing::PrintToString(c.bytes);
    if (c.ok) {
      EXPECT_EQ(value, c.value);
      EXPECT_TRUE(cursor.at_end());
    } else {
      // A refused read puts the cursor back to where it started, even when tag and length were
      // readable.
      EXPECT_EQ(cursor.position(), 0u);
    }
  }
}

TEST(BerReader, SequenceAccessByIndex) {
  // Three elements in a row without an outer header: the text "hi", the integer 5, and a sequence
  // that holds the text "z".
  std::string seq = "\x04\x02hi\x02\x01\x05\x30\x03\x04\x01z"s;
  std::string out = "old";
  std::uint8_t tag = 0;
  ASSERT_EQ(BerGetElement(seq, 0, out, &tag), 0);
  EXPECT_EQ(out, "hi");
  ASSERT_EQ(BerGetElement(seq, 2, out, &tag), 0);
  EXPECT_EQ(out, "\x04\x01z"s);
  EXPECT_EQ(tag, 0x30);
  std::int32_t value = 0;
  ASSERT_EQ(BerGetInteger(seq, 1, value), 0);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(BerGetElement(seq, 3, out), kBerNoElement);
  EXPECT_EQ(BerGetInteger(seq, 0, value), 0);  // any primitive reads as an integer
  // Element 0 claims 9 bytes with 5 left, so element 1 cannot be reached and the data counts as
  // malformed. In the next check the torn element is itself the one asked for, and that is
  // reported as no element.
  EXPECT_EQ(BerGetElement("\x04\x09xx\x04\x01z"s, 1, out), kBerMalformed);
  EXPECT_EQ(BerGetElement("\x04\x01z\x04\x09"s, 1, out), kBerNoElement);
  EXPECT_EQ(BerGetElement("\x1F\x01\x00"s, 0, out), kBerMalformed);  // high tag number
}

TEST(BerReader, TakeAndEnterElements) {
  // One whole element of 5 bytes, followed by the first byte of another.
  std::string buffer = "\x30\x03\x02\x01\x07\x30"s;
  std::string element;
  std::uint8_t tag = 0;
  ASSERT_EQ(BerTakeElement(buffer, element, &tag), 0);
  EXPECT_EQ(element, "\x30\x03\x02\x01\x07"s);
  EXPECT_EQ(tag, 0x30);
  EXPECT_EQ(buffer, "\x30"s);
  EXPECT_EQ(BerTakeElement(buffer, element), kBerIncomplete);
  EXPECT_EQ(buffer, "\x30"s);

  // Entering strips the tag and length in place and leaves the content, whereas taking an element
  // kept its header.
  ASSERT_EQ(BerEnterElement(element, &tag), 0);
  EXPECT_EQ(element, "\x02\x01\x07"s);
  std::string high = "\x3F\x00"s;
  EXPECT_EQ(BerEnterElement(high), kBerMalformed);
  EXPECT_EQ(high, "\x3F\x00"s);
}

}  // namespace
}  // namespace zentrik::ldap
// clang-format on

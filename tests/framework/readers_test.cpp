/*
 * Checks three readers: a tokenizer that splits text, a byte reader that also writes little-endian
 * integers, and a file handle. Each keeps a position or an open state between calls, so the order
 * of calls within a test matters. Running out of input is an expected result here, reported by a
 * status, by zeros or by a short read. The file tests share a fixture that creates a temporary
 * file name and deletes the file afterwards.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>

#include "framework/file_handle.h"
#include "framework/text/byte_reader.h"
#include "framework/text/tokenizer.h"
#include "platform/file.h"

namespace zentrik {
namespace {

TEST(Tokenizer, DefaultDelimitersSkipRuns) {
  Tokenizer tokens;
  tokens.Start("  a  b ", " \r\n\t");
  EXPECT_EQ(tokens.Next(), "a");
  EXPECT_EQ(tokens.Next(), "b");
  // The status is still 0 after the last token; only the Next call that finds nothing reports the
  // end.
  EXPECT_EQ(tokens.Status(), 0);
  EXPECT_EQ(tokens.Next(), "");
  EXPECT_EQ(tokens.Status(), kTokenizerDone);
}

TEST(Tokenizer, EmptyTokensWithoutSkipAndEmptySet) {
  Tokenizer tokens;
  tokens.Start("a,,b", ",");
  tokens.SetSkipLeading(false);
  EXPECT_EQ(tokens.Next(), "a");
  // An empty token and the end of the text both return "", so a caller has to ask Status to tell
  // them apart.
  EXPECT_EQ(tokens.Next(), "");
  EXPECT_EQ(tokens.Next(), "b");
  EXPECT_EQ(tokens.Next(), "");
  EXPECT_EQ(tokens.Status(), kTokenizerDone);
  // With no delimiters the whole text is one token.
  tokens.Start("x y", "");
  EXPECT_EQ(tokens.Next(), "x y");
}

TEST(ByteReader, ReadsIntegersAndStringsWithinBounds) {
  ByteReader reader;
  reader.Assign(std::string_view("ab\0cd\x01\x02\x03", 8));
  std::string text;
  reader.ReadCString(text);
  EXPECT_EQ(text, "ab");
  // ReadCString also consumes the NUL, so the integer starts at 'c' (0x63) and 'd' (0x64), giving
  // 0x6463.
  EXPECT_EQ(reader.ReadIntLE(2), 0x6463u);
  EXPECT_EQ(reader.ReadIntLE(4), 0x030201u);  // the missing byte reads as 0
  EXPECT_EQ(reader.Remaining(), 0u);
  EXPECT_EQ(reader.ReadIntLE(4), 0u);
  reader.ReadCString(text);
  EXPECT_EQ(text, "");
  reader.Assign(std::string_view("ab\0cd", 5));
  reader.ReadCString(text);
  reader.ReadCString(text);
  EXPECT_EQ(text, "cd");  // runs to the end without a NUL
}

TEST(ByteReader, WritesLittleEndian) {
  ByteReader writer;
  writer.Assign("");
  EXPECT_EQ(writer.AppendIntLE(0x11223344, 4), 0);
  // Position -1 means append. The bytes are then 44 33 22 11 BB AA, and the write at 0 replaces 44
  // with 55.
  EXPECT_EQ(writer.WriteIntLEAt(-1, 0xAABB, 2), 0);
  EXPECT_EQ(writer.WriteIntLEAt(0, 0x55, 1), 0);
  EXPECT_EQ(writer.Data(), "\x55\x33\x22\x11\xBB\xAA");
  // Position 4 plus 2 bytes equals the size of 6, which is already refused. This failure leaves no
  // text, unlike the oversized width below.
  EXPECT_EQ(writer.WriteIntLEAt(4, 1, 2), kMalformedData);  // must end before the data's end
  EXPECT_TRUE(writer.ErrorText().empty());
  EXPECT_EQ(writer.AppendIntLE(1, 101), kMalformedData);
  EXPECT_EQ(writer.ErrorText(), "Error in WriteInt: Attempt to overflow buffer.");
}

class FileHandleTest : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running without a file.
  void SetUp() override { ASSERT_EQ(platform::CreateTempFileName(path, "zkt", ""), 0); }
  void TearDown() override { platform::DeleteFileNamed(path); }
  std::string path;
};

TEST_F(FileHandleTest, ShortReadClosesTheFile) {
  FileHandle file;
  ASSERT_EQ(file.OpenForWriteA(path, 0), kFileOk);
  EXPECT_EQ(file.WriteText("abcd"), kFileOk);
  file.Close();
  EXPECT_EQ(file.WriteText("x"), kFileNotOpen);
  ASSERT_EQ(file.OpenForReadA(path, 0), kFileOk);
  std::array<char, 10> buffer{};
  std::size_t got = 0;
  // Four of the ten bytes arrive. The short read hands them over, reports the count and closes the
  // handle, so the next read finds no open file.
  EXPECT_EQ(file.Read(buffer, &got), kFileShortRead);
  EXPECT_EQ(got, 4u);
  EXPECT_EQ(std::string_view(buffer.data(), got), "abcd");
  EXPECT_EQ(file.Read(buffer), kFileNotOpen);
}

TEST_F(FileHandleTest, ResumeAtOffsetAndOpenFailures) {
  FileHandle file;
  ASSERT_EQ(file.OpenForWriteA(path, 0), kFileOk);
  file.WriteText("abcdef");
  // A write resumed at an offset replaces what lay past it: the file ends with the new data.
  ASSERT_EQ(file.OpenForWriteA(path, 2), kFileOk);
  // Offset 2 keeps "ab", so the file now holds "abXY"; reading from 1 gives three bytes for a
  // buffer of four, hence a short read.
  file.WriteText("XY");
  ASSERT_EQ(file.OpenForReadA(path, 1), kFileOk);
  std::array<char, 4> tail{};
  std::size_t got = 0;
  EXPECT_EQ(file.Read(tail, &got), kFileShortRead);
  EXPECT_EQ(std::string_view(tail.data(), got), "bXY");
  EXPECT_EQ(file.CreateNewA(path), kFileCannotWrite);  // it exists
  const std::string missing = path + ".missing";
  EXPECT_EQ(file.OpenForReadA(missing, 0), kFileCannotRead);
  // For a missing file the read error depends on the offset: 0 fails at opening, 5 at seeking.
  // Resuming a write doesn't create the file either.
  EXPECT_EQ(file.OpenForReadA(missing, 5), kFileSeekFailed);
  EXPECT_EQ(file.OpenForWriteA(missing, 5), kFileCannotWrite);
  // Widens char by char, which gives the right name as long as the path is ASCII.
  const std::u16string wide(path.begin(), path.end());
  EXPECT_EQ(file.OpenForReadW(wide, 0), kFileOk);
}

}  // namespace
}  // namespace zentrik

#include "transport/receive_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentrik {
namespace {

// Feeds the reads one after the other and collects every line the buffer hands out.
std::vector<std::string> Lines(ReceiveBuffer& b, const std::vector<std::string>& reads) {
  std::vector<std::string> out;
  for (const std::string& r : reads) {
    EXPECT_TRUE(b.PushBack(r));
    std::string_view line;
    while (b.NextLine(&line)) out.emplace_back(line);
  }
  return out;
}

struct SplitCase {
  const char* name;
  std::vector<std::string> reads;
  std::vector<std::string> lines;
};

TEST(ReceiveBuffer, AnyCrOrLfEndsOneLineAlsoWhenAPairIsSplit) {
  const SplitCase cases[] = {
      {"pair split over two reads", {"a\r", "\nb\n"}, {"a", "b"}},
      {"lone LF after a split pair's partner", {"a\r", "\n", "\r\n"}, {"a", ""}},
      {"LF LF is two ends", {"a\n\n"}, {"a", ""}},
      {"LF CR is one end", {"a\n\rb\r"}, {"a", "b"}},
      {"CR CR is two ends", {"x\r\ry\n"}, {"x", "", "y"}},
  };
  for (const SplitCase& c : cases) {
    ReceiveBuffer b;
    ASSERT_TRUE(b.SetCapacity(64));
    b.SetEol("\r\n");
    b.set_split_any(true);
    EXPECT_EQ(Lines(b, c.reads), c.lines) << c.name;
  }
}

TEST(ReceiveBuffer, SequenceLinesCompactThePartialLine) {
  ReceiveBuffer b;
  ASSERT_TRUE(b.SetCapacity(10));
  b.SetEol("\r\n");
  EXPECT_EQ(Lines(b, {std::string("abc\r\ndefgh")}), std::vector<std::string>{"abc"});
  EXPECT_EQ(b.count(), 5u);
  const std::span<char> room = b.FreeSpace();
  EXPECT_EQ(room.size(), 5u);  // defgh moved to the front
  EXPECT_EQ(b.unread(), "defgh");
  // A sequence longer than what is stored is never found; a split sequence is found later.
  EXPECT_EQ(Lines(b, {"\r", "\n"}), std::vector<std::string>{"defgh"});
}

TEST(ReceiveBuffer, AFullBufferKeepsATrailingStartOfTheSequence) {
  ReceiveBuffer b;
  ASSERT_TRUE(b.SetCapacity(4));
  b.SetEol("\r\n");
  ASSERT_TRUE(b.PushBack("abc\r"));
  std::string_view line;
  EXPECT_FALSE(b.NextLine(&line));
  EXPECT_TRUE(b.full());
  EXPECT_EQ(b.TakePiece(true), "abc");
  EXPECT_EQ(b.unread(), "\r");
  EXPECT_EQ(Lines(b, {"\nz"}), std::vector<std::string>{""});
  // At the end of the stream everything goes, and a full buffer of sequence starts still
  // hands out a byte.
  EXPECT_EQ(b.TakePiece(false), "z");
  ReceiveBuffer c;
  ASSERT_TRUE(c.SetCapacity(1));
  c.SetEol("\r\n");
  ASSERT_TRUE(c.PushBack("\r"));
  EXPECT_EQ(c.TakePiece(true), "\r");
}

TEST(ReceiveBuffer, WithoutASequenceEachCallHandsOutEverything) {
  ReceiveBuffer b;
  ASSERT_TRUE(b.SetCapacity(8));
  std::string_view line;
  EXPECT_FALSE(b.NextLine(&line));
  ASSERT_TRUE(b.PushBack("ab"));
  ASSERT_TRUE(b.PushBack("cd"));
  ASSERT_TRUE(b.NextLine(&line));
  EXPECT_EQ(line, "abcd");
  EXPECT_FALSE(b.NextLine(&line));
  EXPECT_FALSE(b.PushBack("123456789"));  // more than fits
}

TEST(ReceiveBuffer, SetCapacityWithTheSameSizeKeepsStorageAndEmpties) {
  ReceiveBuffer b;
  ASSERT_TRUE(b.SetCapacity(16));
  ASSERT_TRUE(b.PushBack("data"));
  const char* before = b.FreeSpace().data() - 4;
  ASSERT_TRUE(b.SetCapacity(16));
  EXPECT_EQ(b.count(), 0u);
  EXPECT_EQ(b.FreeSpace().data(), before);
}

TEST(ReceiveBuffer, ALongLineIsScannedOnceAcrossReads) {
  // Lines found after many small reads are the same as after one big read.
  ReceiveBuffer b;
  ASSERT_TRUE(b.SetCapacity(65536));
  b.SetEol("\r\n");
  std::vector<std::string> reads;
  std::string expected(30000, 'q');
  for (size_t i = 0; i < expected.size(); i += 7) reads.push_back(expected.substr(i, 7));
  reads.push_back("\r");
  reads.push_back("\nnext\r\n");
  EXPECT_EQ(Lines(b, reads), (std::vector<std::string>{expected, "next"}));
}

}  // namespace
}  // namespace zentrik

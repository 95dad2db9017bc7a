/*
 * Checks a list that stores strings by index and can double as a list of name and value pairs.
 * Even entries then hold names and odd ones values, and an empty name continues the previous
 * value. The tests cover bad indexes, resizing, searching, folding and the entry length limit.
 * Refused changes must leave the stored entries as they were.
 */
#include "framework/text/packed_string_list.h"

#include <gtest/gtest.h>

#include "framework/text/text_limits.h"

namespace zentrik {
namespace {

// Starts each test with "a", "" and "bcd"; the empty entry in the middle shows that zero-length
// strings keep their own index.
class PackedStringListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list.AddText("a");
    list.AddText("");
    list.AddText("bcd");
  }
  PackedStringList list;
};

TEST_F(PackedStringListTest, GetAndBadIndexes) {
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Get(1), "");
  EXPECT_EQ(list.GetLength(2), 3);
  // Reads outside the list give an empty string or length 0, while writes report an error.
  EXPECT_EQ(list.Get(3), "");
  EXPECT_EQ(list.Get(-1), "");
  EXPECT_EQ(list.GetLength(9), 0);
  EXPECT_EQ(list.Set(3, "x"), kIndexOutOfRange);
  EXPECT_EQ(list.Set(-1, "x"), kIndexOutOfRange);
}

TEST_F(PackedStringListTest, SetKeepsOtherEntries) {
  // The new text is longer than the old one, so the entries behind it must still be found at their
  // indexes.
  EXPECT_EQ(list.Set(0, "xyz"), 0);
  EXPECT_EQ(list.Get(0), "xyz");
  EXPECT_EQ(list.Get(1), "");
  EXPECT_EQ(list.Get(2), "bcd");
  EXPECT_EQ(list.SetInt(1, -42), 0);
  EXPECT_EQ(list.GetInt(1), -42);
  list.AddInt64(-9000000000LL);
  EXPECT_EQ(list.GetInt64(3), -9000000000LL);
  // Lengths are stored rather than found by a NUL, so all 4 bytes survive.
  EXPECT_EQ(list.Add(std::string_view("n\0ul", 4)), 0);
  EXPECT_EQ(list.GetLength(4), 4);
}

TEST_F(PackedStringListTest, SetCountAndFind) {
  EXPECT_EQ(list.Find("bcd", 0), 2);
  // The second argument is the index where the search starts; 3 is already past the last entry.
  EXPECT_EQ(list.Find("bcd", 3), -1);
  EXPECT_EQ(list.Find("BCD", 0), -1);
  EXPECT_EQ(list.Find("", 0), 1);
  // A negative count is ignored.
  list.SetCount(-1);
  EXPECT_EQ(list.Count(), 3);
  list.SetCount(1);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Get(0), "a");
  list.SetCount(0);
  EXPECT_EQ(list.Count(), 0);
  // Growing again after a cut to 0 gives empty entries, and the old texts don't come back.
  list.SetCount(2);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Get(1), "");
}

TEST(PackedStringList, FieldValuesAndFolding) {
  PackedStringList headers;
  // With no earlier value to continue, the text is dropped and the call still succeeds.
  EXPECT_EQ(headers.AddFieldValue("", "ignored"), 0);
  EXPECT_EQ(headers.Count(), 0);
  headers.AddFieldValue("Subject", "Hello");
  // Folding joins with a tab, but an empty value takes the text without one, as the "X" header
  // shows.
  headers.AddFieldValue("", "more");
  EXPECT_EQ(headers.Get(1), "Hello\tmore");
  headers.AddFieldValue("X", "");
  headers.AddFieldValue("", "more");
  EXPECT_EQ(headers.Get(3), "more");
  std::string_view value;
  EXPECT_EQ(headers.FindValue("subject", &value), 0);
  EXPECT_EQ(value, "Hello\tmore");
  EXPECT_EQ(headers.FindValue("Hello\tmore", &value), kErrNameNotFound);  // odd entries are values
  headers.AppendToLast("!");
  EXPECT_EQ(headers.Get(3), "more!");
  PackedStringList empty;
  EXPECT_EQ(empty.FindValue("x", &value), kErrNameNotFound);
  empty.AppendToLast("first");
  EXPECT_EQ(empty.Get(0), "first");
}

// Entries are limited to 24-bit lengths: a longer one is refused and the list stays as it was.
TEST(PackedStringList, EntryLengthCap) {
  PackedStringList list;
  // A text of exactly the limit fits; one more byte is refused by appending, adding, setting and
  // folding alike.
  const std::string big(kMaxListEntryLength, 'x');
  EXPECT_EQ(list.Add(big), 0);
  EXPECT_EQ(list.AppendToLast("y"), kOutOfMemory);
  EXPECT_EQ(list.GetLength(0), static_cast<int>(kMaxListEntryLength));
  EXPECT_EQ(list.Add(big + "y"), kOutOfMemory);
  EXPECT_EQ(list.Set(0, big + "y"), kOutOfMemory);
  // Turns the list into one name with a value at the limit, so that folding in "z" has to fail.
  list.Set(0, "Name");
  list.Add(big);
  EXPECT_EQ(list.AddFieldValue("", "z"), kOutOfMemory);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetLength(1), static_cast<int>(kMaxListEntryLength));
}

}  // namespace
}  // namespace zentrik

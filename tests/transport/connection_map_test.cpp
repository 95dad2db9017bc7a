#include "transport/connection_map.h"

#include <gtest/gtest.h>

namespace zentrik {
namespace {

TEST(ConnectionMapTest, SizeIsTheFirstPrimeAboveTheCount) {
  const struct {
    int count;
    int size;
  } kCases[] = {{0, 103}, {100, 103}, {103, 1021}, {1000, 1021}, {100108, 100109}};
  ConnectionMap map;
  for (const auto& c : kCases) {
    ASSERT_EQ(map.Resize(c.count), 0) << c.count;
    EXPECT_EQ(map.size(), c.size) << c.count;
  }
  EXPECT_EQ(map.Resize(100109), 200);
  EXPECT_EQ(map.size(), 100109);  // a refused size leaves the map as it was
}

TEST(ConnectionMapTest, InsertFindRemove) {
  ConnectionMap map;
  ASSERT_EQ(map.Resize(100), 0);
  EXPECT_EQ(map.Insert(0x1234'5678'9ABCull, 7), ConnectionMap::kOk);
  EXPECT_EQ(map.Insert(0x1234'5678'9ABCull, 8), ConnectionMap::kDuplicate);
  int slot = 0;
  ASSERT_EQ(map.Find(0x1234'5678'9ABCull, &slot), ConnectionMap::kOk);
  EXPECT_EQ(slot, 7);
  EXPECT_EQ(map.Remove(0x1234'5678'9ABCull), ConnectionMap::kOk);
  EXPECT_EQ(map.Remove(0x1234'5678'9ABCull), ConnectionMap::kNotFound);
  EXPECT_EQ(map.Find(0x1234'5678'9ABCull, &slot), ConnectionMap::kNotFound);
}

TEST(ConnectionMapTest, RemovedEntriesAreReclaimed) {
  ConnectionMap map;
  ASSERT_EQ(map.Resize(100), 0);
  for (uint64_t round = 0; round < 50; ++round) {
    for (uint64_t s = 0; s < 103; ++s) ASSERT_EQ(map.Insert(round * 1000 + s, 1), 0);
    EXPECT_EQ(map.Insert(999999, 1), ConnectionMap::kFull);
    for (uint64_t s = 0; s < 103; ++s) ASSERT_EQ(map.Remove(round * 1000 + s), 0);
  }
}

}  // namespace
}  // namespace zentrik

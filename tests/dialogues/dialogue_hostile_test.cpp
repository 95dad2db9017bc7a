// Every hostile row, replayed once: the calls fail with the row's code and text before the
// time-out, the server's script runs through (the client closed where it must), and the peak
// memory of the process grows by no more than the row allows.
#include <gtest/gtest.h>

#include <string>

#include "hostile.h"
#include "support/peak_memory.h"

namespace zentrik::test::dialogue {
namespace {

std::vector<Hostile> AllHostile() {
  std::vector<Hostile> all;
  for (auto family : {HostileMessagingDialogues, HostileNetServiceDialogues, HostileReplyDialogues,
                      HostileCloseTailDialogues, HostileDocumentDialogues})
    for (Hostile& h : family()) all.push_back(std::move(h));
  return all;
}

class HostileTest : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileTest, FailsAtOnceWithItsErrorAndBoundedMemory) {
  const Hostile& h = GetParam();
  const std::size_t peak_before = PeakMemoryBytes();
  const Outcome o = Replay(h.dialogue, SIZE_MAX);
  const std::size_t grown = PeakMemoryBytes() - peak_before;
  EXPECT_EQ(o.code, h.code) << o.error;
  EXPECT_EQ(o.error, h.error);
  EXPECT_LT(o.milliseconds, h.max_milliseconds) << "took too long";
  EXPECT_LE(grown, h.memory_ceiling) << "peak memory grew by " << grown << " bytes";
  EXPECT_EQ(o.events_after_destroy, 0);
  EXPECT_EQ(o.peer, "");
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileTest, ::testing::ValuesIn(AllHostile()),
                         [](const auto& info) { return info.param.dialogue.name; });

}  // namespace
}  // namespace zentrik::test::dialogue

// Every row of the dialogue table, replayed with the server cutting the connection after each
// of its bytes, and with Interrupt or Destroy called from inside each event the dialogue
// raises. Nothing may crash or hang, and no cut-short dialogue may report success.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dialogue.h"

namespace zentrik::test::dialogue {
namespace {

// Under Wine every replay costs a process round trip through the Wine server: cut at every
// seventh byte there, and at every byte in the sanitizer build.
#ifdef _WIN32
constexpr size_t kCutStride = 7;
#else
constexpr size_t kCutStride = 1;
#endif

std::string Describe(const Outcome& o) {
  return "code " + std::to_string(o.code) + " at call " + std::to_string(o.failed_call) + " (" +
         o.error + ") after " + std::to_string(o.milliseconds) + " ms" +
         (o.peer.empty() ? "" : "; server: " + o.peer);
}

// The faults every pass looks for: a wait that ran to the time-out (the close went unseen)
// and events after the object was destroyed.
std::string Common(const Outcome& o) {
  std::string f;
  if (o.milliseconds >= kTimeoutSeconds * 1000 - 500) f += " waited out the time-out;";
  if (o.events_after_destroy) f += " events after destroy;";
  return f;
}

class DialogueTest : public ::testing::TestWithParam<Dialogue> {};

TEST_P(DialogueTest, CutAtEveryByte) {
  const Dialogue& d = GetParam();
  ZK_DIALOGUE_SKIP_WITHOUT_RIGHTS(d);
  const Outcome full = Replay(d, SIZE_MAX);
  ASSERT_EQ(full.code, 0) << Describe(full);
  ASSERT_EQ(full.peer, "") << Describe(full);
  const size_t complete_from = CompleteFrom(d);
  std::string failures;
  for (size_t n : CutPoints(d, kCutStride)) {
    const Outcome o = Replay(d, n);
    std::string f = Common(o);
    if (o.code == kWrongResult) f += " wrong result reported as success;";
    if (n < complete_from && o.code == 0) f += " cut short reported as success;";
    if (!f.empty()) failures += "\n cut at " + std::to_string(n) + ":" + f + " " + Describe(o);
  }
  EXPECT_EQ(failures, "");
}

// `act` runs from inside the event with the given index; the dialogue must then fail.
std::string FromEachEvent(const Dialogue& d, const std::function<void(ComponentHarness&)>& act) {
  // ZENTRIK_DIALOGUE_TRACE=i prints the events of the whole dialogue, to read the indexes by,
  // and of the replay that acts from event i.
  const char* trace = std::getenv("ZENTRIK_DIALOGUE_TRACE");
  const Outcome full = Replay(d, SIZE_MAX, {}, trace != nullptr);
  if (full.code != 0) return "the whole dialogue fails: " + Describe(full);
  if (full.events == 0) return "no events";
  std::string failures;
  for (int i = 0; i < full.events; ++i) {
    int id = 0;
    bool after_work = false;
    bool acted = false;
    const Outcome o = Replay(
        d, SIZE_MAX,
        [&](ComponentHarness& h, const Event& e, int index, bool done) {
          if (index != i || !h.alive()) return;
          id = e.id;
          after_work = done;
          acted = true;
          act(h);
        },
        trace && std::atoi(trace) == i);
    // Output that arrives in one piece in one run may come in two in another, so a replay can
    // raise fewer events than the full run: one that never reached event i tested nothing.
    if (!acted) continue;
    // The last event of a call comes once its answer is whole: the call may still succeed.
    const bool last_of_call =
        i + 1 == full.events || full.event_calls[i] != full.event_calls[i + 1];
    std::string f = Common(o);
    if (o.code == kWrongResult) f += " wrong result reported as success;";
    if (o.code == 0 && !after_work && !last_of_call) f += " reported success;";
    if (!f.empty())
      failures += "\n event " + std::to_string(i) + " (id " + std::to_string(id) + "):" + f + " " +
                  Describe(o);
  }
  return failures;
}

TEST_P(DialogueTest, InterruptFromEachEvent) {
  const Dialogue& d = GetParam();
  ZK_DIALOGUE_SKIP_WITHOUT_RIGHTS(d);
  if (!d.interrupt_method) GTEST_SKIP() << d.name << " has no Interrupt method";
  const std::string failures =
      FromEachEvent(d, [&](ComponentHarness& h) { h.Call(d.interrupt_method); });
  if (failures == "no events") GTEST_SKIP() << d.name << " raises no event";
  EXPECT_EQ(failures, "");
}

TEST_P(DialogueTest, DestroyFromEachEvent) {
  ZK_DIALOGUE_SKIP_WITHOUT_RIGHTS(GetParam());
  const std::string failures = FromEachEvent(GetParam(), [](ComponentHarness& h) { h.Destroy(); });
  if (failures == "no events") GTEST_SKIP() << GetParam().name << " raises no event";
  EXPECT_EQ(failures, "");
}

INSTANTIATE_TEST_SUITE_P(Rows, DialogueTest, ::testing::ValuesIn(AllDialogues()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace zentrik::test::dialogue

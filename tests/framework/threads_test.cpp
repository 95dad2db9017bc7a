// Objects on different threads do not disturb each other.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "probe_component.h"

namespace {

// Each thread creates, fills, reads back and destroys its own object 300 times. The number t *
// 1000 + i is unique across threads because i stays below 1000: thread 2 at step 5 expects "2:5"
// and 2005.
TEST(Threads, ObjectsOnDifferentThreadsAreIndependent) {
  std::vector<std::thread> threads;
  // One slot per thread, sized before any thread starts, so the counters need no lock.
  std::vector<int> failures(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &failures] {
      for (int i = 0; i < 300; ++i) {
        zk_object* object = Probe_Create(nullptr, nullptr);
        const std::string text = std::to_string(t) + ":" + std::to_string(i);
        Probe_Set(object, PROBE_PROP_TEXT, 0,
                  static_cast<int64_t>(reinterpret_cast<intptr_t>(text.c_str())), 0);
        Probe_Set(object, PROBE_PROP_NUMBER, 0, t * 1000 + i, 0);
        const char* back =
            reinterpret_cast<const char*>(Probe_Get(object, PROBE_PROP_TEXT, 0, nullptr));
        if (text != back || Probe_Get(object, PROBE_PROP_NUMBER, 0, nullptr) != t * 1000 + i)
          ++failures[static_cast<size_t>(t)];
        Probe_Destroy(object);
      }
    });
  }
  // Joining first makes the counters final before they are read.
  for (auto& th : threads) th.join();
  for (int f : failures) EXPECT_EQ(f, 0);
}

}  // namespace

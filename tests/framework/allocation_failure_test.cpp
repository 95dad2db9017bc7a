// Fails every allocation in turn inside Set, Do and Create: each call must answer 200 (or
// null for Create) with nothing leaked, and never let an exception out.
#include <gtest/gtest.h>

#include <string>

#include "probe_component.h"
#include "support/failing_allocations.h"

using zentrik::test::g_allocations_left;

namespace {

int64_t Addr(const void* p) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(p)); }

class FailAfter {
 public:
  explicit FailAfter(int n) { g_allocations_left = n; }
  ~FailAfter() { g_allocations_left = -1; }
};

TEST(AllocationFailure, CreateGivesNull) {
  FailAfter fail(0);
  EXPECT_EQ(Probe_Create(nullptr, nullptr), nullptr);
}

TEST(AllocationFailure, SetAndDoGive200AndKeepTheOldValue) {
  const std::string long_text(5000, 'x');
  const std::u16string wide_text(3000, u'y');
  for (int n = 0; n < 64; ++n) {
    zk_object* object = Probe_Create(nullptr, nullptr);
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(Probe_Set(object, PROBE_PROP_TEXT, 0, Addr("old"), 0), 0);
    int set_code, wide_code, do_code;
    {
      FailAfter fail(n);
      set_code = Probe_Set(object, PROBE_PROP_TEXT, 0, Addr(long_text.c_str()), 0);
      wide_code = Probe_Set(object, PROBE_PROP_TEXT + 10000, 0, Addr(wide_text.c_str()), 0);
      int64_t args[2] = {Addr(u"hello"), 0};
      do_code = Probe_Do(object, PROBE_METHOD_ECHO + 10000, 2, args, nullptr);
    }
    for (int code : {set_code, wide_code, do_code}) EXPECT_TRUE(code == 0 || code == 200) << code;
    if (set_code == 200 && wide_code == 200) {
      EXPECT_STREQ(reinterpret_cast<const char*>(Probe_Get(object, PROBE_PROP_TEXT, 0, nullptr)),
                   "old");
    }
    Probe_Destroy(object);
  }
}

TEST(AllocationFailure, OutOfMemoryReplacesAnOlderErrorText) {
  const std::string long_text(5000, 'x');
  auto set_text = [&](zk_object* o) {
    return Probe_Set(o, PROBE_PROP_TEXT, 0, Addr(long_text.c_str()), 0);
  };
  auto echo = [&](zk_object* o) {
    int64_t args[2] = {Addr(long_text.c_str()), 0};
    return Probe_Do(o, PROBE_METHOD_ECHO, 2, args, nullptr);
  };
  zk_object* object = Probe_Create(nullptr, nullptr);
  ASSERT_NE(object, nullptr);
  int failures = 0;
  for (int n = 0; n < 16; ++n) {
    for (int which = 0; which < 2; ++which) {
      int64_t fail[1] = {10061};
      ASSERT_EQ(Probe_Do(object, PROBE_METHOD_FAIL, 1, fail, nullptr), 10061);
      int code;
      {
        FailAfter after(n);
        code = which == 0 ? set_text(object) : echo(object);
      }
      if (code != 200) continue;
      ++failures;
      EXPECT_STREQ(Probe_GetLastError(object), "Out of memory.") << n << "/" << which;
    }
  }
  EXPECT_GT(failures, 1);
  Probe_Destroy(object);
}

}  // namespace

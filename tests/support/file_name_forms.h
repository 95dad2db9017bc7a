#pragma once
// How a component keeps a file name that the application may give in either width.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "zentrik/zentrik.h"

namespace zentrik::test {

// A file name keeps the form it was given in: only the bytes form (id + 20000) takes UTF-16,
// and each form of reading answers only a name stored in that form.
template <class Get, class Set>
void ExpectFileNameFormsApart(zk_object* object, int id, Get get, Set set) {
  const std::u16string wide = u"f\u00e9.txt";
  const auto wide_arg = static_cast<int64_t>(reinterpret_cast<intptr_t>(wide.c_str()));
  const auto read = [&](int form) {
    return reinterpret_cast<const void*>(static_cast<intptr_t>(get(object, form, 0, nullptr)));
  };
  const auto read_wide = [&](int form) {
    const auto* p = static_cast<const char16_t*>(read(form));
    return p ? std::u16string(p) : std::u16string(u"<null>");
  };
  const auto read_narrow = [&] {
    const auto* p = static_cast<const char*>(read(id));
    return p ? std::string(p) : std::string("<null>");
  };
  ASSERT_EQ(set(object, 2 * ZK_WIDE + id, 0, wide_arg, 0), 0);
  EXPECT_EQ(read_wide(ZK_WIDE + id), wide);
  EXPECT_EQ(read_wide(2 * ZK_WIDE + id), wide);
  EXPECT_EQ(read_narrow(), "");
  ASSERT_EQ(set(object, ZK_WIDE + id, 0, wide_arg, 0), 0);
  EXPECT_EQ(read_wide(ZK_WIDE + id), u"");
  EXPECT_NE(read_narrow(), "");
  const std::string narrow = "plain.txt";
  ASSERT_EQ(set(object, id, 0, static_cast<int64_t>(reinterpret_cast<intptr_t>(narrow.c_str())), 0),
            0);
  EXPECT_EQ(read_narrow(), narrow);
  EXPECT_EQ(read_wide(ZK_WIDE + id), u"");
}

}  // namespace zentrik::test

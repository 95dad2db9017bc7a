#include <gtest/gtest.h>

#include <string>

#include "mime/address_list.h"

namespace zentrik::mime {
namespace {

TEST(AddressList, ParsesTheCommonForms) {
  struct Case {
    std::string text, name, address;
  };
  const Case cases[] = {
      {"\"Ann Lee\" <ann@x.org>", "Ann Lee", "ann@x.org"},
      {"Ann Lee <ann@x.org>", "Ann Lee", "ann@x.org"},
      {"ann@x.org", "", "ann@x.org"},
      {"<ann@x.org>", "", "ann@x.org"},
      {"ann@x.org (Ann Lee)", "Ann Lee", "ann@x.org"},  // the comment is never the mailbox
      {"Ann (work) <ann@x.org>", "Ann", "ann@x.org"},
      {"Ann Lee (ann@x.org)", "Ann Lee", "ann@x.org"},  // the only mailbox is kept
      {"Ann Lee", "Ann Lee", ""},
      // What a display name or a comment holds is text, never the mailbox.
      {"a@b.test (x <m@e.test>)", "x <m@e.test>", "a@b.test"},
      {"a@b.test (x (y) <m@e.test>)", "x (y) <m@e.test>", "a@b.test"},
      {"a@b.test (x \\) <m@e.test>)", "x ) <m@e.test>", "a@b.test"},
      {"\"x <m@e.test>\" <a@b.test>", "x <m@e.test>", "a@b.test"},
      {"\"x \\\" <m@e.test>\" <a@b.test>", "x \" <m@e.test>", "a@b.test"},
      // Two addresses, or a bracket that closes nothing: kept whole, for a sender to refuse.
      {"a@b.test> <m@e.test>", "", "a@b.test> <m@e.test>"},
      {"<a@b.test> <m@e.test>", "", "<a@b.test> <m@e.test>"},
      {"a@b.test) <m@e.test>", "", "a@b.test) <m@e.test>"},
      {"  ", "", ""},
  };
  for (const auto& c : cases) {
    AddressList list;
    ASSERT_EQ(list.AddParsed(c.text, 0), 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, c.name) << c.text;
    EXPECT_EQ(list[0].address, c.address) << c.text;
  }
}

TEST(AddressList, ReplacesTheAddressesOfOneType) {
  AddressList list;
  EXPECT_EQ(list.fold_width, 72);
  EXPECT_EQ(list.charset_mode, 0);
  list.Add(" To One ", "one@x", "", 0);
  ASSERT_EQ(list.SetAddressesOfType("a@x; \"Lee, Ann\" <b@x>", 1), 0);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].name, "To One");
  EXPECT_EQ(list[2].name, "Lee, Ann");
  EXPECT_EQ(list[2].type, 1);
  list.SetAddressesOfType("c@x,,d@x,", 1);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[2].address, "");
  EXPECT_EQ(list[3].address, "d@x");
  list.SetAddressesOfType("", 1);
  EXPECT_EQ(list.size(), 1u);
  // A separator inside a comment or after a quoted pair separates nothing.
  ASSERT_EQ(list.SetAddressesOfType("a@x (Lee, <m@e>), \"Ann \\\", Lee\" <b@x>", 1), 0);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1].address, "a@x");
  EXPECT_EQ(list[2].address, "b@x");
  EXPECT_EQ(list[2].name, "Ann \", Lee");
  list.SetAddressesOfType("", 1);
  list.Remove(1);
  EXPECT_EQ(list.size(), 1u);
  list.Remove(0);
  EXPECT_EQ(list.size(), 0u);
}

TEST(AddressList, FormatsOneType) {
  AddressList list;
  list.Add("", "a@x", "", 0);
  list.Add("Ann", "b@x", "extra", 0);
  list.Add("Other", "c@x", "", 1);
  list.Add("Eve\", evil@y, \"", "d@x", "", 0);
  std::string out;
  ASSERT_EQ(list.FormatAddressesOfType(0, out), 0);
  // A quote inside a name could otherwise close it and add addresses.
  EXPECT_EQ(out, "a@x, \"Ann\" <b@x>, \"Eve', evil@y, '\" <d@x>");
  EXPECT_EQ(list[3].name, "Eve\", evil@y, \"");
}

}  // namespace
}  // namespace zentrik::mime

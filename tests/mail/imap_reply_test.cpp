// The IMAP reply reader on its own: literals, sections, deep nesting and broken texts.
#include <gtest/gtest.h>

#include <string>

#include "mail/imap/imap_response_parser.h"

namespace zentrik::mail {
namespace {

// Feeds hand-made replies to ReadImapValues and FindImapParameter, with no connection involved,
// and checks the values that come back. A reply is its text plus a list of literals, each a start
// offset and a length. WithLiteral notes that pair before it appends the data, so the offset is
// the length of the text in front. The other tests leave the list empty and set the text alone.
ImapReply WithLiteral(const std::string& before, const std::string& data,
                      const std::string& after) {
  ImapReply r;
  r.text = before;
  r.literals.emplace_back(r.text.size(), data.size());
  r.text += data + after;
  return r;
}

TEST(ImapReplyReader, ALiteralIsOneValueWhateverItHolds) {
  const ImapReply r = WithLiteral("* 1 FETCH (X ", "a \"b) (c\r\n\\", " Y \"q\\\"r\")");
  const auto values = ReadImapValues(r);
  ASSERT_EQ(values.size(), 4u);
  // The values before it are *, 1 and FETCH; the items of the list are X, the literal, Y and the
  // quoted text.
  const ImapValue& list = values[3];
  ASSERT_EQ(list.items.size(), 4u);
  EXPECT_EQ(list.items[1].kind, ImapValue::Kind::kLiteral);
  EXPECT_EQ(list.items[1].text, "a \"b) (c\r\n\\");
  EXPECT_EQ(list.items[2].text, "Y");
  EXPECT_EQ(list.items[3].text, "q\"r");
  EXPECT_EQ(list.items[3].raw, "\"q\\\"r\"");
}

TEST(ImapReplyReader, SectionsAndBrokenTexts) {
  struct Case {
    const char* text;
    const char* first;  // text of the first value
    size_t count;       // values read
  };
  // A stray closing parenthesis counts as a value with empty text, so ") ) x" gives 3, while an
  // unclosed list still gives 1.
  const Case cases[] = {
      {"BODY[HEADER.FIELDS (A B)]<0> x", "BODY[HEADER.FIELDS (A B)]<0>", 2},
      {"\"open \\", "open \\", 1},  // a last backslash is kept, never read past
      {"(a (b", "", 1},
      {") ) x", "", 3},
      {"NIL nil", "NIL", 2},
  };
  for (const Case& c : cases) {
    ImapReply r;
    r.text = c.text;
    const auto values = ReadImapValues(r);
    ASSERT_EQ(values.size(), c.count) << c.text;
    EXPECT_EQ(values[0].text, c.first) << c.text;
  }
}

TEST(ImapReplyReader, DeepNestingIsPassedOver) {
  ImapReply r;
  r.text = std::string(100000, '(') + "x" + std::string(100000, ')') + " after";
  const auto values = ReadImapValues(r);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[1].text, "after");
  int depth = 0;
  // Follows the first item of each list downwards; the count may reach kMaxImapDepth but not pass
  // it.
  for (const ImapValue* v = &values[0]; !v->items.empty(); v = &v->items[0]) ++depth;
  EXPECT_LT(depth, kMaxImapDepth + 1);
}

TEST(ImapReplyReader, FindsParametersIgnoringCase) {
  ImapReply r;
  r.text = "(\"CHARSET\" \"us-ascii\" \"name\" \"a b.txt\")";
  const auto values = ReadImapValues(r);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(FindImapParameter(values[0], "NAME"), "a b.txt");
  EXPECT_EQ(FindImapParameter(values[0], "charset"), "us-ascii");
  // An absent name reads the same as an empty value.
  EXPECT_EQ(FindImapParameter(values[0], "missing"), "");
}

}  // namespace
}  // namespace zentrik::mail

// The shared feed writers and the escaping of values that came from reading.
#include <gtest/gtest.h>

#include <string>

#include "feeds/common/feed_paths.h"
#include "feeds/common/feed_writers.h"

namespace zentrik::feeds {
namespace {

TEST(FeedWriters, WriteAsGiven) {
  std::string out;
  WriteElement(out, "a", "", false);
  WriteElement(out, "b", "", true);
  WriteElement(out, "c", "x & <y>", false);
  WriteElementWithAttributes(out, "d", "", {{"k", "v"}});
  WriteElementWithAttributes(out, "e", "t", {{"k", "v"}, {"z", ""}});
  WriteEmptyElement(out, "f", true, {{"k", ""}});
  WriteEmptyElement(out, "g", true, {{"k", "1"}, {"m", "2"}});
  WriteEmptyElement(out, "h", false, {});
  EXPECT_EQ(out, "<b></b>\n<c>x & <y></c>\n<e k=\"v\">t</e>\n<f />\n<g k=\"1\" m=\"2\" />\n<h >");
}

TEST(FeedWriters, PathElements) {
  struct Case {
    const char* path;
    const char* value;
    const char* out;
  } cases[] = {
      {"a/b@c", "v", "<a><b c=\"v\" /></a>"},
      {"x", "", "<x/>"},
      {"x", "1", "<x>1</x>"},
      {"/x", "1", ""},
      {"a@b/c", "1", "<a@b><c>1</c></a@b>"},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(WritePathElements(out, c.path, c.value), 0);
    EXPECT_EQ(out, c.out) << c.path;
  }
}

TEST(FeedWriters, ReadValuesAreEscapedAgain) {
  struct Case {
    const char* in;
    bool attribute;
    bool utf8;
    const char* out;
  } cases[] = {
      {"a & <b> \"q\"", false, true, "a &amp; &lt;b&gt; \"q\""},
      {"\"q\"", true, true, "&quot;q&quot;"},
      {"&#8364; &#x20AC; &#65; &#xD800; &#", false, true,
       "&#8364; &#x20AC; &amp;#65; &amp;#xD800; &amp;#"},
      {"caf\xC3\xA9 \xE9 \xC0\xBC", false, true, "caf\xC3\xA9 &#233; &#192;&#188;"},
      {"caf\xE9", false, false, "caf\xE9"},
  };
  for (const auto& c : cases) {
    std::string out;
    AppendReadText(out, c.in, c.attribute, c.utf8);
    EXPECT_EQ(out, c.out) << c.in;
  }
}

TEST(FeedWriters, DeclaredEncoding) {
  EXPECT_EQ(DeclaredEncoding("<?xml version=\"1.0\" encoding='ISO-8859-1'?><a/>"), "ISO-8859-1");
  EXPECT_EQ(DeclaredEncoding("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>"), "utf-8");
  EXPECT_EQ(DeclaredEncoding("<?xml version=\"1.0\" encoding=\"b&d\"?>"), "");
  EXPECT_EQ(DeclaredEncoding("<?xml version=\"1.0\" encoding=\"x?>"), "");
  EXPECT_EQ(DeclaredEncoding("<a/>"), "");
}

TEST(FeedWriters, ReplacingAnAttributeKeepsTheTagAsWritten) {
  FeedXmlParser parser;
  ASSERT_EQ(parser.Parse("<r><p:x xmlns:p=\"urn:p\" q:a='1 &amp; 2' b=\"old\">t<c/></p:x><e/></r>",
                         false),
            0);
  ASSERT_EQ(parser.SetXPath("/r/p:x"), 0);
  std::string out;
  WriteElementReplacingAttribute(out, parser, "p:x", "b", "new");
  EXPECT_EQ(out, "<p:x xmlns:p=\"urn:p\" q:a='1 &amp; 2' b=\"new\">t<c/></p:x>");
  ASSERT_EQ(parser.SetXPath("/r/e"), 0);
  out.clear();
  WriteElementReplacingAttribute(out, parser, "e", "k", "v");
  EXPECT_EQ(out, "<e k=\"v\" />");
}

}  // namespace
}  // namespace zentrik::feeds

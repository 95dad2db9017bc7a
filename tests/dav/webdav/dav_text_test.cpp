// Entity decoding of reply texts and escaping of request texts.
#include "dav/webdav/dav_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentrik::dav {
namespace {

constexpr unsigned kUtf8 = 65001;

TEST(DavText, DecodesValidReferencesAndCopiesTheRest) {
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {"a &lt;b&gt; &amp; &apos;c&apos; &quot;d&quot;", "a <b> & 'c' \"d\""},
      {"&#65;&#x42;&#X43;", "ABC"},
      {"&#233;", "\xC3\xA9"},             // a character beyond 8 bits, in the code page
      {"&#128512;", "\xF0\x9F\x98\x80"},  // beyond the basic plane
      {"&#321;", "\xC5\x81"},             // not cut to its low 8 bits
      // No valid reference: copied as it stands, and nothing after it is lost.
      {"&#;x", "&#;x"},
      {"&#x;", "&#x;"},
      {"&#12", "&#12"},
      {"&#0;", "&#0;"},
      {"&#xD800;", "&#xD800;"},
      {"&#1;&#x1F;&#xFFFE;", "&#1;&#x1F;&#xFFFE;"},  // characters no document may hold
      {"&#9;&#xA;", "\t\n"},
      {"&#99999999999;", "&#99999999999;"},
      {"&bogus; &", "&bogus; &"},
      {"&amp", "&amp"},
      {"tail&", "tail&"},
  };
  for (const Case& c : cases) {
    std::string out = "=";
    DecodeXmlEntities(out, c.in, kUtf8);
    EXPECT_EQ(out, "=" + c.out) << c.in;
  }
}

TEST(DavText, EscapesMarkupButKeepsReferences) {
  std::string out;
  AppendEscapedXml(out, "<a href=\"x\">&amp; & &#65; &#; &x;</a>'");
  EXPECT_EQ(out, "&lt;a href=&quot;x&quot;&gt;&amp; &amp; &#65; &amp;#; &amp;x;&lt;/a&gt;'");
}

TEST(DavText, RecognisesWellFormedUtf8) {
  for (const char* good : {"", "plain", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"})
    EXPECT_TRUE(IsValidUtf8(good)) << good;
  for (const char* bad :
       {"\xC3", "\xE9t\xE9", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"})
    EXPECT_FALSE(IsValidUtf8(bad)) << bad;
}

}  // namespace
}  // namespace zentrik::dav

/*
 * Checks the XML document tree, which is stored as records in one buffer and addressed by byte
 * offset, with 0 standing for no record. The tests parse small documents, compare record fields
 * with offsets worked out by hand, and walk the tree through the current element. Others save the
 * records to a file, load them back and damage them, or look at trees whose parse was unfinished
 * or began to build records midway. Offsets in the expectations depend on the exact document text,
 * so editing a document means working them out again.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "framework/file_handle.h"
#include "xml/xml_codes.h"
#include "xml/xml_dom_file.h"
#include "xml/xml_parser.h"
#include "xml/xml_push_parser.h"

namespace zentrik::xml {
namespace {

// Parses one complete document with the tree switched on. The option is set before the input,
// because elements that start earlier get no records.
struct Dom {
  XmlPushParser parser;
  explicit Dom(std::string_view doc) {
    parser.Settings().build_dom = true;
    EXPECT_EQ(parser.Input(doc), 0);
    EXPECT_EQ(parser.Finish(), 0);
  }
  XmlDomBuffer& dom() { return parser.Dom(); }
};

uint32_t U32(const std::string& records, uint32_t at) {
  uint32_t v;
  // memcpy reads the field in the machine's byte order without requiring the offset to be aligned.
  // The caller must make sure that four bytes are there.
  std::memcpy(&v, records.data() + at, 4);
  return v;
}

std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() /
          (std::string(name) + std::to_string(::testing::UnitTest::GetInstance()->random_seed())))
      .string();
}

TEST(XmlDom, RecordLayout) {
  Dom d("<a x=\"1\"><b/>t</a>");
  const std::string& r = d.dom().Records();
  // The sizes add up as 16 for the header, 60 for a, 16 for its attribute, 60 for b and 12 for the
  // text, so the records start at 0, 16, 76, 92 and 152. The link to the next sibling holds 164,
  // the end of the buffer, as a has no sibling.
  ASSERT_EQ(r.size(), 164u);
  EXPECT_EQ(U32(r, 0), 0x50u);
  EXPECT_EQ(U32(r, 4), 16u);
  EXPECT_EQ(d.dom().Root(), 16u);
  EXPECT_EQ(U32(r, 16), 0x45u);
  EXPECT_EQ(U32(r, 16 + kElemNext), 164u);
  EXPECT_EQ(U32(r, 16 + kElemChildCount), 1u);
  EXPECT_EQ(U32(r, 16 + kElemAttrCount), 1u);
  EXPECT_EQ(U32(r, 16 + kElemText), 152u);
  EXPECT_EQ(U32(r, 16 + kElemMarkupStart), 0u);
  // Markup and content offsets refer to the input text, not to the records. The start tag takes 9
  // characters, "<b/>" 4 and "t" 1, so the content runs from 9 to 14 and the end tag brings the
  // markup to 18.
  EXPECT_EQ(U32(r, 16 + kElemMarkupEnd), 18u);
  EXPECT_EQ(U32(r, 16 + kElemContentStart), 9u);
  EXPECT_EQ(U32(r, 16 + kElemContentEnd), 14u);
  EXPECT_EQ(U32(r, 76), 0x41u);
  EXPECT_EQ(U32(r, 92), 0x45u);
  // An empty tag is marked by a child count of -1, which is why the unsigned field is read as
  // signed.
  EXPECT_EQ(static_cast<int32_t>(U32(r, 92 + kElemChildCount)), -1);
  EXPECT_EQ(U32(r, 92 + kElemParent), 16u);
  EXPECT_EQ(U32(r, 152), 0x54u);
  EXPECT_EQ(d.dom().ElementText(16), "t");
}

TEST(XmlDom, NamespaceRecordsPrecedeTheirElement) {
  Dom d("<a><p:b xmlns:p='u' xmlns='d'><c/></p:b></a>");
  XmlDomBuffer& dom = d.dom();
  dom.SetCurrent(dom.Root());
  ASSERT_EQ(dom.SelectChild(1), 0);
  uint32_t b = dom.Current();
  // Namespace records come before the element that declares them, so the element needs this link
  // to find the first one.
  uint32_t first = dom.Field(b, kElemFirstRecord);
  EXPECT_LT(first, b);
  EXPECT_TRUE(dom.IsRecord(first, DomTag::kNamespace));
  EXPECT_EQ(dom.NamespacePrefix(first), "p");
  EXPECT_EQ(dom.GetQualifiedName(), "p:b");
  // The expanded name is the namespace address directly followed by the local name, with no
  // separator: "u" and "b" give "ub".
  EXPECT_EQ(dom.GetExpandedName(), "ub");
  ASSERT_EQ(dom.SelectChild(1), 0);
  EXPECT_EQ(dom.GetExpandedName(), "dc");
  // The current element is now c, which declares nothing itself; the two bindings are inherited
  // from its parent.
  EXPECT_EQ(d.parser.NamespaceCount(), 2u);
  EXPECT_EQ(d.parser.GetNamespacePrefix(0), "p");
  EXPECT_EQ(d.parser.GetNamespaceUri(1), "d");
  EXPECT_EQ(d.parser.GetNamespaceUri(2), "");
  EXPECT_NE(dom.Field(first, 8), 0u);  // the scope's end was recorded
}

TEST(XmlDom, WalksAndSpans) {
  Dom d("<r><a/><b>x</b></r><s/>");
  XmlDomBuffer& dom = d.dom();
  EXPECT_EQ(dom.RootCount(), 2);
  EXPECT_EQ(dom.SelectChild(0), kXmlInvalidPath);
  // The first root r has two children, so positions 1 and 2 are valid and both neighbours are
  // refused.
  EXPECT_EQ(dom.SelectChild(3), kXmlInvalidPath);
  ASSERT_EQ(dom.SelectChild(1), 0);
  EXPECT_EQ(dom.ElementName(dom.Current()), "a");
  for (int n : {0, 1, 2}) EXPECT_EQ(dom.SelectChild(n), kXmlInvalidPath);  // '<a/>' has none
  std::string_view span;
  ASSERT_EQ(d.parser.GetSubTree(span), 0);
  EXPECT_EQ(span, "<a/>");
  ASSERT_EQ(d.parser.GetContents(span), 0);
  EXPECT_EQ(span, "");  // an empty tag's contents end before they start
  ASSERT_EQ(dom.SelectParent(), 0);
  ASSERT_EQ(dom.SelectChild(2), 0);
  ASSERT_EQ(d.parser.GetContents(span), 0);
  EXPECT_EQ(span, "x");
  EXPECT_EQ(dom.GetChildText(0), std::nullopt);

  // The parent of a later top-level element is the first one.
  dom.SetCurrent(dom.Root());
  EXPECT_EQ(dom.SelectParent(), kXmlNoSuchChild);
  uint32_t s = dom.Field(dom.Root(), kElemNext);
  // A star followed by a number selects the record at that offset, which reaches a later top-level
  // element without naming it.
  ASSERT_EQ(d.parser.SelectPath("*" + std::to_string(s)), 0);
  EXPECT_EQ(dom.ElementName(dom.Current()), "s");
  ASSERT_EQ(dom.SelectParent(), 0);
  EXPECT_EQ(dom.Current(), dom.Root());
  // Spans are cut from the kept input, so switching that off makes them unavailable even though
  // the tree is still there.
  d.parser.Settings().keep_original_text = false;
  EXPECT_EQ(d.parser.GetSubTree(span), kXmlNoSubTree);
}

TEST(XmlDom, ChildReadsStayLinear) {
  std::string doc = "<r>";
  for (int i = 0; i < 20000; ++i) doc += "<c i='" + std::to_string(i) + "'/>";
  doc += "</r>";
  Dom d(doc);
  XmlDomBuffer& dom = d.dom();
  dom.SetCurrent(dom.Root());
  for (int i = 0; i < 20000; ++i) {
    // Child positions count from 1 and attribute positions from 0, hence the i + 1 beside the 0.
    uint32_t child = dom.ChildElement(dom.Root(), i + 1);
    ASSERT_EQ(dom.AttributeValue(dom.AttributeRecord(child, 0)), std::to_string(i));
  }
}

TEST(XmlDom, FileRoundTripAndDamagedFiles) {
  Dom d("<r xmlns:p='u'><p:a k='v'>t</p:a><b/></r>");
  XmlParser saver;
  saver.Core().Settings().build_dom = true;
  ASSERT_EQ(saver.Input("<r xmlns:p='u'><p:a k='v'>t</p:a><b/></r>"), 0);
  std::string path = TempPath("zk_dom_");
  ASSERT_EQ(saver.SaveDOM(path), 0);

  XmlParser loader;
  ASSERT_EQ(loader.LoadDOM(path), 0);
  EXPECT_EQ(loader.Core().Dom().Records(), saver.Core().Dom().Records());
  EXPECT_EQ(loader.Core().Dom().Root(), saver.Core().Dom().Root());
  // Loading selects nothing, so a path has to be set before the accessors for the current element
  // can be used.
  EXPECT_EQ(loader.Core().Dom().Current(), 0u);
  ASSERT_EQ(loader.SetXPath("/r/p:a"), 0);
  EXPECT_EQ(loader.Core().Dom().GetExpandedName(), "ua");
  EXPECT_EQ(loader.Core().GetAttrValue(0), "v");
  EXPECT_EQ(loader.GetSubTree(), nullptr);  // no input text comes with a DOM file

  std::string good = EncodeDomFile(saver.Core().Dom());
  auto load = [&](const std::string& bytes) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadDOM opens it.
    std::ofstream(path, std::ios::binary) << bytes;
    XmlParser p;
    int rc = p.LoadDOM(path);
    // A refused file must not leave half a tree behind: the root is 0 and a path reports that
    // there is no tree.
    if (rc != 0) {
      EXPECT_EQ(p.last_error_text(), "Can't read from DOM file.");
      EXPECT_EQ(p.Core().Dom().Root(), 0u);
      EXPECT_EQ(p.SetXPath("/r"), kXmlNoDom);
    }
    return rc;
  };
  EXPECT_EQ(load(good.substr(0, 5)), kDomFileTooShort);
  EXPECT_EQ(load("\x07\x02" + good.substr(2)), kDomFileDamaged);
  EXPECT_EQ(load(good.substr(0, good.size() - 4)), kDomFileDamaged);
  // Damage every 4-byte field in turn: each file either loads and walks safely or is refused.
  for (size_t at = 6; at + 4 <= good.size(); at += 4) {
    // The values aim at different checks: 0 is the mark for no record, 4 points into the header,
    // 0xFFFFFFF0 wraps to 0 when 16 is added, and 17 lies one byte past the start of the root.
    for (uint32_t value : {0u, 4u, 0xFFFFFFF0u, 17u}) {
      std::string bad = good;
      std::memcpy(bad.data() + at, &value, 4);
      std::ofstream(path, std::ios::binary) << bad;
      XmlParser p;
      if (p.LoadDOM(path) != 0) continue;
      // The results are ignored because a damaged tree that still loads may give different
      // answers; what counts is that these walks end without a crash or an endless loop.
      p.SetXPath("/r/[2]");
      p.SetXPath("/r/a[@k='v']/..");
      p.TryXPath("[last()]");
      p.GetChildName(0);
      p.Core().GetNamespaceUri(0);
      p.Core().Dom().RootCount();
    }
  }
  XmlParser missing;
  EXPECT_EQ(missing.LoadDOM(path + ".none"), kFileCannotRead);
  EXPECT_EQ(missing.last_error_text(), "Can't open DOM file.");
  std::remove(path.c_str());
}

TEST(XmlDom, UnfinishedParseIsSafeToWalk) {
  XmlPushParser parser;
  parser.Settings().build_dom = true;
  ASSERT_EQ(parser.Input("<r><a><b/><c"), 0);
  EXPECT_EQ(parser.SelectPath("/r/a/b"), kXmlNoSuchChild);  // a's children have not ended
  EXPECT_EQ(parser.SelectPath("/r/[1]"), kXmlInvalidPath);
  parser.Dom().SetCurrent(parser.Dom().Root());
  EXPECT_EQ(parser.GetAttrValue(3), "");
  EXPECT_EQ(parser.Dom().GetChildText(0), std::nullopt);
}

TEST(XmlDom, DomSwitchedOnMidDocumentWritesNothingStray) {
  XmlPushParser parser;
  ASSERT_EQ(parser.Input("<r xmlns:p='u'><a>"), 0);
  parser.Settings().build_dom = true;
  ASSERT_EQ(parser.Input("<p:b k='1'>x</p:b></a></r>"), 0);
  EXPECT_EQ(parser.Finish(), 0);
  // r and a started before the option was set and have no records, so b becomes the root with no
  // parent. The declaration of p was read before that as well, which leaves the namespace link at
  // 0.
  EXPECT_EQ(parser.Dom().ElementName(parser.Dom().Root()), "b");
  EXPECT_EQ(parser.Dom().Field(parser.Dom().Root(), kElemParent), 0u);
  EXPECT_EQ(parser.Dom().Field(parser.Dom().Root(), kElemNamespace), 0u);
}

}  // namespace
}  // namespace zentrik::xml

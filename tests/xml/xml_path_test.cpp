/*
 * Checks how XmlPushParser selects elements by path: which element a path picks, which code a bad
 * path gives, and what current path is left afterwards. The fixture loads a small document into
 * the tree, and Select clears both the selection and the stored path before each try, so cases do
 * not affect one another. Tests of relative steps call SelectPath directly, because there the
 * earlier selection has to stay.
 */
#include <gtest/gtest.h>

#include "xml/xml_codes.h"
#include "xml/xml_push_parser.h"

namespace zentrik::xml {
namespace {

class XmlPath : public ::testing::Test {
 protected:
  // A failed assertion here returns from Load but not from the test that called it.
  void Load(std::string_view doc) {
    parser_.Settings().build_dom = true;
    ASSERT_EQ(parser_.Input(doc), 0);
    ASSERT_EQ(parser_.Finish(), 0);
  }
  // Selects `path` from a fresh selection; returns the code and the selected element's text.
  std::pair<int, std::string> Select(std::string_view path) {
    // The selected element and the path text are separate state, so both are cleared; otherwise a
    // relative path would continue from the previous case.
    parser_.Dom().SetCurrent(0);
    parser_.SetCurrentPath("");
    int rc = parser_.SelectPath(path);
    return {rc, std::string(parser_.Dom().ElementText(parser_.Dom().Current()))};
  }
  XmlPushParser parser_;
};

TEST_F(XmlPath, Steps) {
  Load("<r><a>1</a><a id=\"x\">2</a><b>3</b><a id='y'>4</a></r>");
  struct Case {
    const char* path;
    int rc;
    const char* text;
    const char* current_path;
  };
  // Positions are stored as numbers: with four children, [last()-1] becomes [3]. Attribute
  // conditions are dropped from the stored path. A path that fails midway keeps the steps that
  // worked: "/r/b/c" ends with b selected, its text "3" and the path "/r/b".
  const Case cases[] = {
      {"/r/a[2]", 0, "2", "/r/a[2]"},
      {"/r/a[@id='x']", 0, "2", "/r/a"},
      {"/r/a[@id=\"y\"]", 0, "4", "/r/a"},
      {"/r/a[@id]", 0, "2", "/r/a"},
      {"/r/[last()]", 0, "4", "/r/[4]"},
      {"/r/[last()-1]", 0, "3", "/r/[3]"},
      {"/r/[LAST()]", 0, "4", "/r/[4]"},
      {"/r/[2]", 0, "2", "/r/[2]"},
      {"/r/b/..", 0, "", "/r"},
      {"/r//b", 0, "3", "/r/b"},
      {"/", 0, "", "/r"},
      {"/r/[last()+1]", kXmlInvalidPath, "", "/r"},
      {"/r/[0]", kXmlInvalidPath, "", "/r"},
      {"/r/[x]", kXmlInvalidPath, "", "/r"},
      {"/r/a[]", kXmlNoSuchChild, "", "/r"},
      {"/r/a[5]", kXmlNoSuchChild, "", "/r"},
      {"/r/c", kXmlNoSuchChild, "", "/r"},
      {"/r/1a", kXmlInvalidPath, "", "/r"},
      {"/r/a[2", kXmlInvalidPath, "", "/r"},
      {"/r/.x", kXmlInvalidPath, "", "/r"},
      {"/x", kXmlTopMismatch, "", "/"},
      {"//r", kXmlInvalidPath, "", "/"},
      {"/r/..", kXmlNoSuchChild, "", "/r"},
      {"/r/b/c", kXmlNoSuchChild, "3", "/r/b"},
  };
  for (const Case& c : cases) {
    auto [rc, text] = Select(c.path);
    EXPECT_EQ(rc, c.rc) << c.path;
    EXPECT_EQ(text, c.text) << c.path;
    EXPECT_EQ(parser_.CurrentPath(), c.current_path) << c.path;
    if (rc != 0) {
      EXPECT_EQ(parser_.ErrorText(), XmlCodeText(rc)) << c.path;
    }
  }
}

TEST_F(XmlPath, RelativeStepsContinueAndPathsReselect) {
  Load("<r><a><b>1</b><b>2</b></a></r>");
  ASSERT_EQ(parser_.SelectPath("/r/a"), 0);
  ASSERT_EQ(parser_.SelectPath("b[2]"), 0);
  EXPECT_EQ(parser_.CurrentPath(), "/r/a/b[2]");
  // A stored path must lead back to the same element, so it is taken as a copy and selected again
  // from the top.
  std::string path = parser_.CurrentPath();
  uint32_t selected = parser_.Dom().Current();
  ASSERT_EQ(parser_.SelectPath(path), 0);
  EXPECT_EQ(parser_.Dom().Current(), selected);
  ASSERT_EQ(parser_.SelectPath(".."), 0);
  EXPECT_EQ(parser_.CurrentPath(), "/r/a");
}

// An expanded name is the namespace URI directly followed by the local name, so with URI 'u' the
// element p:a is also "ua".
TEST_F(XmlPath, ExpandedNamesCountLikeOtherMatches) {
  Load("<r xmlns:p='u'><p:a>1</p:a><x/><p:a k='v'>2</p:a></r>");
  EXPECT_EQ(Select("/ur/ua[2]").second, "");  // the root has no namespace: its name is 'r'
  EXPECT_EQ(Select("/r/ua").second, "1");
  // The position counts matching elements, not children: the second p:a is the third child, and x
  // between them is skipped.
  EXPECT_EQ(Select("/r/ua[2]").second, "2");
  EXPECT_EQ(Select("/r/ua[@k='v']").second, "2");
  EXPECT_EQ(Select("/r/p:a[2]").second, "2");
  EXPECT_EQ(parser_.CurrentPath(), "/r/p:a[2]");
  EXPECT_EQ(Select("/r/a[2]").second, "2");
}

// "*N" selects the record at offset N. An offset that holds an attribute, is negative or falls
// inside a record is refused, while "*0" gives the root. One far past the end returns 0 but leaves
// nothing selected.
TEST_F(XmlPath, RecordOffsets) {
  Load("<r k='v'><a>1</a></r>");
  uint32_t root = parser_.Dom().Root();
  uint32_t attr = parser_.Dom().AttributeRecord(root, 0);
  EXPECT_EQ(Select("*0").first, 0);
  EXPECT_EQ(parser_.Dom().Current(), root);
  EXPECT_EQ(Select("*" + std::to_string(attr)).first, kXmlInvalidPath);
  EXPECT_EQ(Select("*-4").first, kXmlInvalidPath);
  EXPECT_EQ(Select("*" + std::to_string(root + 4)).first, kXmlInvalidPath);
  EXPECT_EQ(Select("*999999").first, 0);
  EXPECT_EQ(parser_.Dom().Current(), 0u);
}

TEST(XmlPathWithoutDom, EveryPathNeedsTheDom) {
  XmlPushParser parser;
  ASSERT_EQ(parser.Input("<r><a/></r>"), 0);
  for (const char* path : {"/r", "a", "*0", "[1]", ".."}) {
    EXPECT_EQ(parser.SelectPath(path), kXmlNoDom) << path;
  }
  // An empty path has no step to resolve, so it succeeds even without a tree.
  EXPECT_EQ(parser.SelectPath(""), 0);
}

}  // namespace
}  // namespace zentrik::xml

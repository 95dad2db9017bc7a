#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "recording_sink.h"
#include "xml/xml_codes.h"
#include "xml/xml_parser.h"

namespace zentrik::xml {
namespace {

using testing::RecordingSink;

std::string WriteTemp(const char* name, std::string_view bytes) {
  auto path = std::filesystem::temp_directory_path() /
              (std::string(name) + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

std::string Config(XmlParser& parser, std::string_view name, std::string_view value = {},
                   bool query = false) {
  std::string answer;
  EXPECT_EQ(parser.ConfigSetting(name, value, query, answer), 0) << name;
  return answer;
}

std::string Query(XmlParser& parser, std::string_view name) {
  return Config(parser, name, {}, true);
}

TEST(XmlParser, ConfigSettings) {
  XmlParser parser;
  Config(parser, "ignorebadelementprefixes", "True");
  Config(parser, "IgnoreBadElementPrefixes", "False");
  EXPECT_EQ(Query(parser, "IgnoreBadElementPrefixes"), "False");
  EXPECT_EQ(Query(parser, "AllowMoreThanOneRoot"), "True");
  EXPECT_EQ(Query(parser, "AllowTextOutsideRoot"), "True");
  Config(parser, "IgnoreBadAttributePrefixes", "yes");
  EXPECT_EQ(parser.Core().Settings().flags, 13u);
  Config(parser, "KeepOriginalText", "TRUE");
  EXPECT_EQ(Query(parser, "KeepOriginalText"), "1");
  Config(parser, "CacheContent", "on");  // only TRUE, yes and 1 are true
  EXPECT_EQ(Query(parser, "KeepOriginalText"), "0");
  Config(parser, "HTMLComments", "1");
  EXPECT_EQ(Query(parser, "HTMLComments"), "1");
  EXPECT_EQ(Query(parser, "PreserveWhitespace"), "False");
  Config(parser, "AddSGMLTag", "P");
  Config(parser, "AddSGMLTag", "LI");
  EXPECT_EQ(Query(parser, "AddSGMLTag"), " P LI ");
  Config(parser, "UseEncoding", "utf-16le");
  EXPECT_EQ(Query(parser, "UseEncoding"), "UTF-16LE");
  EXPECT_EQ(parser.Input("<a/>"), kXmlUtf16Unsupported);
  EXPECT_EQ(parser.LastErrorText(), "UTF-16 support not currently available.");
  Config(parser, "UseEncoding", "koi8-r");
  EXPECT_EQ(Query(parser, "UseEncoding"), "ASCII");
  EXPECT_TRUE(parser.Core().Settings().skip_nul_bytes);
  std::string answer;
  EXPECT_EQ(parser.ConfigSetting("CodePage", "", true, answer), std::nullopt);
}

TEST(XmlParser, SubTreeAndContentsSettings) {
  XmlParser parser;
  parser.Core().Settings().build_dom = true;
  ASSERT_EQ(parser.Input("<r><a k='1'>x<b/></a></r>"), 0);
  EXPECT_EQ(Query(parser, "XSubTree"), "");
  ASSERT_EQ(parser.SetXPath("/r/a"), 0);
  EXPECT_EQ(Query(parser, "XSubTree"), "<a k='1'>x<b/></a>");
  EXPECT_EQ(Query(parser, "XContents"), "x<b/>");
}

TEST(XmlParser, ParseFileSkipsNulBytes) {
  std::string utf16 = std::string("<\0r\0>\0h\0i\0<\0/\0r\0>\0", 18);
  std::string path = WriteTemp("zk_utf16_", utf16);
  XmlParser parser;
  parser.Core().Settings().build_dom = true;
  ASSERT_EQ(parser.ParseFile(path), 0);
  ASSERT_EQ(parser.SetXPath("/r"), 0);
  EXPECT_EQ(parser.Core().Dom().ElementText(parser.Core().Dom().Current()), "hi");
  std::remove(path.c_str());
  EXPECT_EQ(parser.ParseFile(path), kXmlCantOpenFile);
  EXPECT_EQ(parser.LastErrorText(), "Can't open file for reading.");
}

TEST(XmlParser, TryXPathLeavesTheSelection) {
  XmlParser parser;
  parser.Core().Settings().build_dom = true;
  ASSERT_EQ(parser.Input("<r><a k='v'/><b/></r>"), 0);
  EXPECT_EQ(parser.TryXPath("/r/a"), 1);
  EXPECT_EQ(parser.Core().Dom().Current(), 0u);  // nothing was current and nothing is
  ASSERT_EQ(parser.SetXPath("/r/a[@k]"), 0);
  uint32_t a = parser.Core().Dom().Current();
  for (const char* path : {"/r/c", "../b", "*0", "/r/[2]", ""}) {
    parser.TryXPath(path);
    EXPECT_EQ(parser.Core().Dom().Current(), a) << path;
    EXPECT_EQ(parser.Core().CurrentPath(), "/r/a") << path;
  }
  EXPECT_EQ(parser.TryXPath("/r/c"), 0);
  EXPECT_EQ(parser.LastErrorCode(), 0);
}

TEST(XmlParser, IndexChecksAndAccessors) {
  XmlParser parser;
  parser.Core().Settings().build_dom = true;
  ASSERT_EQ(parser.Input("<r xmlns:q='n'><a q:Name='1' B='2'/><q:c/></r>"), 0);
  EXPECT_EQ(parser.CheckChildIndex(0), kXmlNoElements);
  EXPECT_EQ(parser.CheckAttrIndex(0), kXmlNoAttributes);
  ASSERT_EQ(parser.SetXPath("/"), 0);
  EXPECT_EQ(parser.CheckChildIndex(2), kXmlBadElementIndex);
  EXPECT_EQ(parser.LastErrorText(), "Invalid element index.");
  EXPECT_EQ(parser.GetChildName(1), "q:c");
  EXPECT_EQ(parser.GetChildName(-1), std::nullopt);
  EXPECT_EQ(parser.CheckNamespaceIndex(1), kXmlBadNamespaceIndex);
  EXPECT_EQ(parser.GetNamespacePrefix(0), "q");
  ASSERT_EQ(parser.SetXPath("a"), 0);
  std::string value;
  EXPECT_EQ(parser.Attr("NAME", value), 0);
  EXPECT_EQ(value, "1");
  EXPECT_EQ(parser.Attr("z", value), kXmlNoSuchAttribute);
  EXPECT_EQ(value, "");
  EXPECT_EQ(parser.LastErrorText(), "Attribute does not exist.");
  EXPECT_EQ(parser.CheckAttrIndex(2), kXmlBadAttrIndex);
  EXPECT_EQ(parser.LastErrorText(), "Invalid attribute index.");
  EXPECT_EQ(parser.Core().GetAttrPrefix(0), "q");
  EXPECT_EQ(parser.Core().GetAttrNamespace(0), "n");
}

TEST(XmlParser, ForwardsEventsAndIgnoresTheirResults) {
  XmlParser parser;
  RecordingSink owner;
  owner.on_event = [](const std::string&) { return 5; };
  parser.SetOwner(&owner);
  int checked = -1;
  owner.on_event = [&](const std::string& e) {
    if (e.starts_with("B:")) checked = parser.CheckAttrIndex(1);
    return 5;
  };
  ASSERT_EQ(parser.Input("<a x='1' y='2'>t</a>"), 0);
  EXPECT_EQ(checked, 0);  // the live tag's attributes count without a DOM
  EXPECT_EQ(owner.events.size(), 3u);
}

TEST(XmlParser, HandlersMayReparseOrLoad) {
  std::string file = WriteTemp("zk_inner_", "<inner>text</inner>");
  for (int action = 0; action < 3; ++action) {
    XmlParser parser;
    parser.Core().Settings().build_dom = true;
    RecordingSink owner;
    parser.SetOwner(&owner);
    int calls = 0;
    owner.on_event = [&](const std::string& e) {
      if (!e.starts_with("C:") || calls++ > 0) return 0;
      if (action == 0) parser.ParseFile(file);
      if (action == 1) parser.LoadDOM(file);
      if (action == 2) parser.Core().Reset();
      return 0;
    };
    parser.Input("<r>one\ntwo &amp; three<a/></r>");
    parser.Input("<z/>");
    parser.Flush();
  }
  std::remove(file.c_str());
}

}  // namespace
}  // namespace zentrik::xml

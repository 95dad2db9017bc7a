/*
 * Drives XmlParser through its public face: settings sent as text commands, path selection and
 * index checks, files, and the events it hands to a sink. Config and Query wrap the same command
 * call, one writing "name=value" and the other sending a bare name to read the setting back.
 * RecordingEvents turns each event into one line of text and then calls back into the test, so a
 * test can use the parser while it is still parsing. Tests that select elements turn build_dom on
 * before the first input, because the tree is built as the bytes arrive.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <functional>

#include "framework/event_sink.h"
#include "xml/xml_codes.h"
#include "xml/xml_parser.h"

namespace zentrik::xml {
namespace {

// Returns the path of a file in the system's temporary directory; the caller removes it. The same
// name gives the same path within one run, so a second call would overwrite the first file.
std::string WriteTemp(const char* name, std::string_view bytes) {
  auto path =
      std::filesystem::temp_directory_path() /
      (std::string(name) + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // Binary mode keeps NUL bytes and line ends as given. The stream is a temporary, so the file is
  // flushed and closed at the end of this statement, before a parser opens it.
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

// Sets one value and fails the calling test, naming the command, unless the parser answers 0.
void Config(XmlParser& parser, std::string_view name, std::string_view value) {
  ConfigAnswer answer;
  std::string text = std::string(name) + "=" + std::string(value);
  EXPECT_EQ(parser.ConfigCommand(text.c_str(), answer), 0) << text;
}

// A name without '=' reads the setting. The code is checked here too, so an unknown name fails the
// test instead of passing as an empty text.
std::string Query(XmlParser& parser, std::string_view name) {
  ConfigAnswer answer;
  EXPECT_EQ(parser.ConfigCommand(std::string(name).c_str(), answer), 0) << name;
  return answer.text;
}

// Records the events that the wrapper raises; answers what `answer` says.
class RecordingEvents : public EventSink {
 public:
  std::vector<std::string> events;
  // Runs after the event has been recorded, so a handler may call the parser again without losing
  // the line for its own event.
  std::function<void(int meaning)> on_event;
  // Builds "meaning|arg|arg...", with numbers in decimal. A text reference is written down with
  // its old value first and then overwritten, which lets a test see both the value offered and the
  // effect of replacing it.
  int Deliver(int meaning, const EventArg* args, int count) override {
    std::string line = std::to_string(meaning);
    for (int i = 0; i < count; ++i) {
      const EventArg& a = args[i];
      line += "|";
      if (a.kind == EventArg::Kind::kInt) line += std::to_string(a.number);
      if (a.kind == EventArg::Kind::kText) line += std::string(a.text);
      if (a.kind == EventArg::Kind::kTextRef) {
        line += *a.text_ref;
        *a.text_ref = "[R]";
      }
    }
    events.push_back(line);
    if (on_event) on_event(meaning);
    // Deliberately not zero: parses that use this sink must still return 0, which shows that the
    // answer does not stop them.
    return 5;
  }
  void EnterCall() override {}
  void LeaveCall() override {}
  bool Destroying() const override { return false; }
};

// All steps share one parser, so the order counts: later reads depend on what earlier commands
// left behind.
TEST(XmlParser, ConfigSettings) {
  XmlParser parser;
  Config(parser, "ignorebadelementprefixes", "True");
  // The setting was turned on under an all-lowercase name and is turned off under the mixed-case
  // one, so names are matched without regard to case.
  Config(parser, "IgnoreBadElementPrefixes", "False");
  EXPECT_EQ(Query(parser, "IgnoreBadElementPrefixes"), "False");
  EXPECT_EQ(Query(parser, "AllowMoreThanOneRoot"), "True");
  EXPECT_EQ(Query(parser, "AllowTextOutsideRoot"), "True");
  Config(parser, "IgnoreBadAttributePrefixes", "yes");
  // 13 is binary 1101: three bits set and one clear. That fits the four switches touched so far,
  // of which just IgnoreBadElementPrefixes is off.
  EXPECT_EQ(parser.Core().Settings().flags, 13u);
  Config(parser, "KeepOriginalText", "TRUE");
  EXPECT_EQ(Query(parser, "KeepOriginalText"), "1");
  Config(parser, "CacheContent", "on");  // only TRUE, yes and 1 are true
  // CacheContent writes the same setting as KeepOriginalText: the "on" above counts as false and
  // turns the earlier "1" into "0".
  EXPECT_EQ(Query(parser, "KeepOriginalText"), "0");
  Config(parser, "HTMLComments", "1");
  EXPECT_EQ(Query(parser, "HTMLComments"), "1");
  EXPECT_EQ(Query(parser, "PreserveWhitespace"), "False");
  Config(parser, "AddSGMLTag", "P");
  Config(parser, "AddSGMLTag", "LI");
  // Tags add up instead of replacing each other, and the list has a space at both ends, so each
  // name is enclosed by spaces.
  EXPECT_EQ(Query(parser, "AddSGMLTag"), " P LI ");
  Config(parser, "UseEncoding", "utf-16le");
  EXPECT_EQ(Query(parser, "UseEncoding"), "UTF-16LE");
  // With a UTF-16 encoding chosen, text passed to Input is refused before it is parsed.
  EXPECT_EQ(parser.Input("<a/>"), kXmlUtf16Unsupported);
  EXPECT_EQ(parser.last_error_text(), "UTF-16 support not currently available.");
  Config(parser, "UseEncoding", "koi8-r");
  // An encoding name that is not known is accepted with code 0 and falls back to ASCII, which also
  // turns on the skipping of NUL bytes.
  EXPECT_EQ(Query(parser, "UseEncoding"), "ASCII");
  EXPECT_TRUE(parser.Core().Settings().skip_nul_bytes);
  EXPECT_EQ(Query(parser, "CodePage"), "0");  // names it does not know go to the base
  ConfigAnswer answer;
  EXPECT_EQ(parser.ConfigCommand("NoSuchSetting", answer), -1);
}

TEST(XmlParser, SubTreeAndContentsSettings) {
  XmlParser parser;
  parser.Core().Settings().build_dom = true;
  ASSERT_EQ(parser.Input("<r><a k='1'>x<b/></a></r>"), 0);
  // With no element selected the answer is an empty text and code 0, not an error.
  EXPECT_EQ(Query(parser, "XSubTree"), "");
  ASSERT_EQ(parser.SetXPath("/r/a"), 0);
  // The markup comes back as it was written, single quotes included. XSubTree has the element's
  // own tags, while XContents holds what lies between them.
  EXPECT_EQ(Query(parser, "XSubTree"), "<a k='1'>x<b/></a>");
  EXPECT_EQ(Query(parser, "XContents"), "x<b/>");
}

TEST(XmlParser, ParseFileSkipsNulBytes) {
  // The length is given because the literal holds NUL bytes and would otherwise end after '<'.
  // Nine characters of two bytes each make 18.
  std::string utf16 = std::string("<\0r\0>\0h\0i\0<\0/\0r\0>\0", 18);
  std::string path = WriteTemp("zk_utf16_", utf16);
  XmlParser parser;
  parser.Core().Settings().build_dom = true;
  ASSERT_EQ(parser.ParseFile(path), 0);
  ASSERT_EQ(parser.SetXPath("/r"), 0);
  EXPECT_EQ(parser.Core().Dom().ElementText(parser.Core().Dom().Current()), "hi");
  // Removing the file first makes the next ParseFile fail at opening.
  std::remove(path.c_str());
  EXPECT_EQ(parser.ParseFile(path), kXmlCantOpenFile);
  EXPECT_EQ(parser.last_error_text(), "Can't open file for reading.");
}

// TryXPath answers 1 for a path that is found and 0 for one that is not, and puts the earlier
// selection back in either case.
TEST(XmlParser, TryXPathLeavesTheSelection) {
  XmlParser parser;
  parser.Core().Settings().build_dom = true;
  ASSERT_EQ(parser.Input("<r><a k='v'/><b/></r>"), 0);
  EXPECT_EQ(parser.TryXPath("/r/a"), 1);
  EXPECT_EQ(parser.Core().Dom().Current(), 0u);  // nothing was current and nothing is
  ASSERT_EQ(parser.SetXPath("/r/a[@k]"), 0);
  uint32_t a = parser.Core().Dom().Current();
  // Covers a missing child, a malformed step, a record offset and the empty path, as well as
  // "../b", which does exist, so that success and failure are both seen to restore the element and
  // its path.
  for (const char* path : {"/r/c", "../b", "*0", "/r/[2]", ""}) {
    parser.TryXPath(path);
    EXPECT_EQ(parser.Core().Dom().Current(), a) << path;
    EXPECT_EQ(parser.Core().CurrentPath(), "/r/a") << path;
  }
  EXPECT_EQ(parser.TryXPath("/r/c"), 0);
  // A path that is not found must leave no error behind.
  EXPECT_EQ(parser.last_error_code(), 0);
}

TEST(XmlParser, IndexChecksAndAccessors) {
  XmlParser parser;
  parser.Core().Settings().build_dom = true;
  ASSERT_EQ(parser.Input("<r xmlns:q='n'><a q:Name='1' B='2'/><q:c/></r>"), 0);
  // With nothing selected the checks report "no elements" and "no attributes", which differ from
  // the codes for an index out of range.
  EXPECT_EQ(parser.CheckChildIndex(0), kXmlNoElements);
  EXPECT_EQ(parser.CheckAttrIndex(0), kXmlNoAttributes);
  ASSERT_EQ(parser.SetXPath("/"), 0);
  // The root has two children, a and q:c, so the valid indexes are 0 and 1 and 2 is the first bad
  // one.
  EXPECT_EQ(parser.CheckChildIndex(2), kXmlBadElementIndex);
  EXPECT_EQ(parser.last_error_text(), "Invalid element index.");
  EXPECT_EQ(parser.GetChildName(1), "q:c");
  EXPECT_EQ(parser.GetChildName(-1), std::nullopt);
  EXPECT_EQ(parser.CheckNamespaceIndex(1), kXmlBadNamespaceIndex);
  EXPECT_EQ(parser.GetNamespacePrefix(0), "q");
  ASSERT_EQ(parser.SetXPath("a"), 0);
  std::string value;
  // Finds q:Name: neither the prefix nor the case of the letters has to match.
  EXPECT_EQ(parser.Attr("NAME", value), 0);
  EXPECT_EQ(value, "1");
  EXPECT_EQ(parser.Attr("z", value), kXmlNoSuchAttribute);
  // The failed lookup emptied the text, which still held "1" from the lookup before.
  EXPECT_EQ(value, "");
  EXPECT_EQ(parser.last_error_text(), "Attribute does not exist.");
  EXPECT_EQ(parser.CheckAttrIndex(2), kXmlBadAttrIndex);
  EXPECT_EQ(parser.last_error_text(), "Invalid attribute index.");
  EXPECT_EQ(parser.Core().GetAttrPrefix(0), "q");
  EXPECT_EQ(parser.Core().GetAttrNamespace(0), "n");
}

TEST(XmlParser, RaisesEventsAndIgnoresTheirAnswers) {
  XmlParser parser;
  parser.Core().Settings().build_dom = true;
  RecordingEvents owner;
  parser.set_sink(&owner);
  int checked = -1;
  owner.on_event = [&](int meaning) {
    // Asks for the second attribute while the start event is being delivered; the tag has x and y,
    // so index 1 is valid.
    if (meaning == kXmlEventStartElement) checked = parser.CheckAttrIndex(1);
  };
  ASSERT_EQ(parser.Input("<a x='1' y='2'>t&e;</a>"), 0);
  EXPECT_EQ(checked, 0);  // the live tag's attributes count
  // The entity event offers "&e;", the sink writes "[R]" over it, and that replacement comes back
  // as the next text event. So the returned 5 has no effect, but the change made through the
  // reference does.
  EXPECT_EQ(owner.events,
            (std::vector<std::string>{"11||a|a|0", "1|t|1", "6|e|&e;", "1|[R]|3", "3||a|a|0"}));
  ASSERT_EQ(parser.SetXPath("/a"), 0);
  EXPECT_EQ(parser.Core().Dom().ElementText(parser.Core().Dom().Current()), "t[R]");
}

// Reparsing, loading or resetting from inside a text event must leave a parser that can take more
// input. The results of the outer calls are not checked, since the handler has replaced the state
// they were working on.
TEST(XmlParser, HandlersMayReparseOrLoad) {
  std::string file = WriteTemp("zk_inner_", "<inner>text</inner>");
  for (int action = 0; action < 3; ++action) {
    XmlParser parser;
    parser.Core().Settings().build_dom = true;
    RecordingEvents owner;
    parser.set_sink(&owner);
    int calls = 0;
    owner.on_event = [&](int meaning) {
      // Acts on the first text event alone. The inner parse raises text events of its own, and
      // without the counter the handler would start itself again and again.
      if (meaning != kXmlEventCharacters || calls++ > 0) return;
      if (action == 0) {
        EXPECT_EQ(parser.ParseFile(file), 0);
      }
      if (action == 1) parser.LoadDOM(file);
      if (action == 2) parser.Core().Reset();
    };
    // The line end makes "one" a text event of its own, so the handler runs with most of this
    // input still unread.
    parser.Input("<r>one\ntwo &amp; three<a/></r>");
    parser.Input("<z/>");
    parser.Flush();
  }
  std::remove(file.c_str());
}

}  // namespace
}  // namespace zentrik::xml

namespace zentrik::xml {
namespace {

// An engine derived from the wrapper that wants every byte: its answer is only known once it
// is built, after the wrapper attached the core.
TEST(XmlParser, DerivedEngineGetsTheCharacterHook) {
  struct Hooked : XmlParser {
    std::string bytes;
    int CharacterHook(unsigned char byte) override {
      bytes.push_back(static_cast<char>(byte));
      return 0;
    }
    bool WantsCharacterHook() const override { return true; }
  };
  Hooked engine;
  ASSERT_EQ(engine.Input("<a>plain text</a>"), 0);
  EXPECT_EQ(engine.bytes, "<a>plain text</a>");
  // The hook is reached by a byte given straight to the core as well as by text passed to the
  // wrapper's Input.
  ASSERT_EQ(engine.Core().PutByte(' '), 0);
  EXPECT_EQ(engine.bytes, "<a>plain text</a> ");
}

}  // namespace
}  // namespace zentrik::xml

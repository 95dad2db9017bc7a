// The XML component through its public interface only.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "zentrik/xmlp.h"

namespace {

// Drives the XML component through its C interface and checks return codes, property values, error
// texts and the events it raises. Text crosses that interface as pointers packed into 64-bit
// integers, so a pair of casts and a few thin wrappers carry nearly every call. The fixture owns
// one object per test; its callback turns each event into a line such as "1|t|1", and tests
// compare whole lists of lines to pin both content and order. The usual sequence is reset, input,
// flush, then setting an XPath before reading element properties. The last test uses its own
// callback and objects to check the UTF-16 retry.
int64_t Arg(const char* text) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(text)); }
// Undoes Arg, so the pointer is valid just as long as the memory behind it; callers that keep the
// text copy it into a std::string.
const char* Text(int64_t value) {
  return reinterpret_cast<const char*>(static_cast<intptr_t>(value));
}

// Passes itself as the callback context, which is how the static callback reaches the event list
// and the replacement text of the running test.
class Xmlp : public ::testing::Test {
 protected:
  void SetUp() override {
    object_ = XMLp_Create(&Xmlp::OnEvent, this);
    ASSERT_NE(object_, nullptr);
  }
  void TearDown() override { XMLp_Destroy(object_); }

  // Builds one line per event from the id and its arguments joined by "|". A start event for an
  // element p:a in namespace u that is not written as an empty tag becomes "11|u|a|p:a|0".
  static int ZK_CALL OnEvent(void* context, int id, int count, int64_t* values, int*) {
    auto* self = static_cast<Xmlp*>(context);
    std::string line = std::to_string(id);
    for (int i = 0; i < count; ++i) {
      // These positions hold plain integers. Reading one as a pointer would dereference a number
      // such as 1, so an event with another integer argument needs an entry here.
      bool is_int =
          (id == ZK_XMLP_EVENT_CHARACTERS && i == 1) || (id == ZK_XMLP_EVENT_ERROR && i == 0) ||
          ((id == ZK_XMLP_EVENT_START_ELEMENT || id == ZK_XMLP_EVENT_END_ELEMENT) && i == 3);
      line += "|" + (is_int ? std::to_string(values[i]) : std::string(Text(values[i])));
    }
    self->events_.push_back(line);
    // The line is recorded before the answer is written, so it shows the value the component
    // offered: "6|x|&x;" even when "[R]" is sent back. The answer points into replacement_, a
    // member, so it stays valid after the callback returns.
    if (id == ZK_XMLP_EVENT_EVALUATE_ENTITY && !self->replacement_.empty()) {
      values[1] = Arg(self->replacement_.c_str());
    }
    // Queries the object from inside its own callback, which pins that attribute properties can be
    // read while the start event is being delivered.
    if (id == ZK_XMLP_EVENT_START_ELEMENT) {
      self->live_attr_count_ =
          static_cast<int>(XMLp_Get(self->object_, ZK_XMLP_PROP_ATTR_COUNT, 0, nullptr));
    }
    return 1;  // answers never stop the parse
  }

  // Sends an argument count of 0 when there is no text and 1 otherwise. The arrays have a spare
  // slot beyond the arguments passed.
  int Do(int id, const char* text = nullptr) {
    int64_t values[2] = {Arg(text), 0};
    int lengths[3] = {0, 0, 0};
    return XMLp_Do(object_, id, text ? 1 : 0, values, lengths);
  }
  // Passes a count of 2 with the second value zero, and the component puts its answer in that
  // slot. A slot left at zero gives an empty string, so a failed lookup can still be examined
  // through the return code.
  std::pair<int, std::string> DoWithAnswer(int id, const char* text) {
    int64_t values[2] = {Arg(text), 0};
    int lengths[3] = {0, 0, 0};
    int rc = XMLp_Do(object_, id, 2, values, lengths);
    return {rc, values[1] ? Text(values[1]) : ""};
  }
  // Builds a std::string straight from the returned pointer, so it relies on text properties
  // yielding an empty string, not null, when there is nothing to report.
  std::string GetText(int id, int index = 0) { return Text(XMLp_Get(object_, id, index, nullptr)); }
  int GetInt(int id) { return static_cast<int>(XMLp_Get(object_, id, 0, nullptr)); }
  int SetText(int id, const char* text) { return XMLp_Set(object_, id, 0, Arg(text), 0); }
  int SetInt(int id, int value) { return XMLp_Set(object_, id, 0, value, 0); }

  zk_object* object_ = nullptr;
  std::vector<std::string> events_;
  std::string replacement_;
  // Starts at -1, a value no attribute count can have, so a test can tell "no start event seen"
  // from "no attributes".
  int live_attr_count_ = -1;
};

TEST_F(Xmlp, ParsesAndWalksTheDocument) {
  ASSERT_EQ(Do(ZK_XMLP_METHOD_RESET), 0);
  ASSERT_EQ(Do(ZK_XMLP_METHOD_INPUT, "<r xmlns:p='u'><p:a k='1' p:m='2'>t</p:a><b/></r>"), 0);
  ASSERT_EQ(Do(ZK_XMLP_METHOD_FLUSH), 0);
  EXPECT_EQ(GetText(ZK_XMLP_PROP_ELEMENT_NAME), "");  // nothing is current until XPath is set
  EXPECT_EQ(GetInt(ZK_XMLP_PROP_CHILD_COUNT), 0);
  // "/" selects the root element itself, not a node above it: the name read next is "r" and the
  // path reads back as "/r".
  ASSERT_EQ(SetText(ZK_XMLP_PROP_XPATH, "/"), 0);
  EXPECT_EQ(GetText(ZK_XMLP_PROP_ELEMENT_NAME), "r");
  EXPECT_EQ(GetText(ZK_XMLP_PROP_XPATH), "/r");
  EXPECT_EQ(GetInt(ZK_XMLP_PROP_CHILD_COUNT), 2);
  EXPECT_EQ(GetText(ZK_XMLP_PROP_CHILD_NAME, 0), "p:a");
  EXPECT_EQ(GetText(ZK_XMLP_PROP_CHILD_NAMESPACE, 0), "u");
  EXPECT_EQ(GetText(ZK_XMLP_PROP_CHILD_PREFIX, 0), "p");
  EXPECT_EQ(GetText(ZK_XMLP_PROP_CHILD_TEXT, 0), "t");
  EXPECT_EQ(GetText(ZK_XMLP_PROP_NAMESPACE_PREFIX, 0), "p");
  EXPECT_EQ(GetText(ZK_XMLP_PROP_NAMESPACE_URI, 0), "u");
  // A path without a leading slash is resolved from the current element, here /r, so this step
  // depends on the "/" set above.
  ASSERT_EQ(SetText(ZK_XMLP_PROP_XPATH, "p:a"), 0);
  EXPECT_EQ(GetText(ZK_XMLP_PROP_ELEMENT_NAMESPACE), "u");
  EXPECT_EQ(GetText(ZK_XMLP_PROP_ELEMENT_PREFIX), "p");
  EXPECT_EQ(GetText(ZK_XMLP_PROP_PARENT_NAME), "r");
  EXPECT_EQ(GetText(ZK_XMLP_PROP_ELEMENT_TEXT), "t");
  // The subtree is the input text as written, with its single quotes and attribute order, not a
  // fresh serialization.
  EXPECT_EQ(GetText(ZK_XMLP_PROP_SUB_TREE), "<p:a k='1' p:m='2'>t</p:a>");
  EXPECT_EQ(GetInt(ZK_XMLP_PROP_ATTR_COUNT), 2);
  EXPECT_EQ(GetText(ZK_XMLP_PROP_ATTR_NAME, 1), "m");
  EXPECT_EQ(GetText(ZK_XMLP_PROP_ATTR_NAMESPACE, 1), "u");
  EXPECT_EQ(GetText(ZK_XMLP_PROP_ATTR_PREFIX, 1), "p");
  EXPECT_EQ(GetText(ZK_XMLP_PROP_ATTR_VALUE, 0), "1");
  // The lookup ignores case and needs no prefix: "M" finds p:m and answers "2".
  EXPECT_EQ(DoWithAnswer(ZK_XMLP_METHOD_ATTR, "M"), (std::pair<int, std::string>{0, "2"}));
  EXPECT_EQ(DoWithAnswer(ZK_XMLP_METHOD_ATTR, "z").first, ZK_XMLP_ERR_NO_SUCH_ATTRIBUTE);
  EXPECT_STREQ(XMLp_GetLastError(object_), "Attribute does not exist.");
  EXPECT_EQ(SetText(ZK_XMLP_PROP_XPATH, "/r/c"), ZK_XMLP_ERR_NO_SUCH_CHILD);
  EXPECT_EQ(XMLp_GetLastErrorCode(object_), ZK_XMLP_ERR_NO_SUCH_CHILD);
  EXPECT_STREQ(XMLp_GetLastError(object_), "No such child.");
  // The position equals the length of the input: 15 characters for the r tag, 19 for the p:a tag,
  // 1 for the text, 6 for its end tag, 4 for b and 4 for the closing r.
  EXPECT_EQ(GetInt(ZK_XMLP_PROP_PARSE_POSITION), 49);
}

TEST_F(Xmlp, IndexChecks) {
  // Neither a reset before nor a flush after is needed here: a new object accepts input at once,
  // and the tree can be walked as soon as the root element is closed.
  ASSERT_EQ(Do(ZK_XMLP_METHOD_INPUT, "<r a='1' b='2'/>"), 0);
  ASSERT_EQ(SetText(ZK_XMLP_PROP_XPATH, "/r"), 0);
  EXPECT_EQ(XMLp_CheckIndex(object_, ZK_XMLP_PROP_ATTR_NAME, 1), 0);
  EXPECT_EQ(XMLp_CheckIndex(object_, ZK_XMLP_PROP_ATTR_NAME, 5), ZK_ERR_BAD_INDEX);
  EXPECT_EQ(XMLp_CheckIndex(object_, ZK_XMLP_PROP_CHILD_NAME, 0), ZK_ERR_BAD_INDEX);
  // ELEMENT_NAME takes no index, so even 9 passes the check.
  EXPECT_EQ(XMLp_CheckIndex(object_, ZK_XMLP_PROP_ELEMENT_NAME, 9), 0);
  // Reading past the end returns an empty string and leaves the reason in the last error. That
  // code is ZK_ERR_INDEX_RANGE, whereas XMLp_CheckIndex reports ZK_ERR_BAD_INDEX through its
  // return value.
  EXPECT_EQ(GetText(ZK_XMLP_PROP_ATTR_NAME, 5), "");
  EXPECT_EQ(XMLp_GetLastErrorCode(object_), ZK_ERR_INDEX_RANGE);
  EXPECT_STREQ(XMLp_GetLastError(object_), "Invalid attribute index.");
  // An element without children gives a different message from an index that is too high.
  EXPECT_EQ(GetText(ZK_XMLP_PROP_CHILD_TEXT, 0), "");
  EXPECT_STREQ(XMLp_GetLastError(object_), "No elements available.");
}

TEST_F(Xmlp, EventsInOrder) {
  ASSERT_EQ(
      Do(ZK_XMLP_METHOD_INPUT, "<?pi x?><!--c--><p:a xmlns:p='u' k='v'>t&amp;<![CDATA[z]]></p:a>"),
      0);
  // The namespace event comes before the start of the element that declares it, and its end comes
  // after that element's end. The &amp; reference splits the text: "t", then the entity event,
  // then "&" as characters of its own.
  EXPECT_EQ(events_,
            (std::vector<std::string>{"9|pi x", "2|c", "12|p|u", "11|u|a|p:a|0", "1|t|1", "6|amp|&",
                                      "1|&|1", "10|CDATA|z", "3|u|a|p:a|0", "4|p"}));
  // Counts k alone; the xmlns:p declaration is not an attribute here.
  EXPECT_EQ(live_attr_count_, 1);

  // Texts too long for the event's stack area: a short one before the long one stays intact.
  events_.clear();
  // The short text is the "CDATA" argument, which travels in the same event as the 1000
  // characters.
  const std::string long_text(1000, 'z');
  ASSERT_EQ(Do(ZK_XMLP_METHOD_RESET), 0);
  ASSERT_EQ(Do(ZK_XMLP_METHOD_INPUT, ("<r><![CDATA[" + long_text + "]]></r>").c_str()), 0);
  ASSERT_EQ(events_.size(), 3u);
  EXPECT_EQ(events_[1], "10|CDATA|" + long_text);
}

// Well-formed documents that a byte-level reading of names or of the subset would refuse.
TEST_F(Xmlp, WellFormedDocumentsParse) {
  struct Case {
    const char* document;
    std::vector<std::string> events;
  };
  // Literals are split after \x9F because a hex escape takes in every hex digit that follows, and
  // the next letter, e, is one. In the DOCTYPE case each "]" inside a quoted value, comment or
  // processing instruction must not end the subset. The last case uses the xml prefix, which is
  // bound without any declaration.
  const Case cases[] = {
      {"<stra\xC3\x9F"
       "e gr\xC3\xB6\xC3\x9F"
       "e='1'>x</stra\xC3\x9F"
       "e>",
       {"11||stra\xC3\x9F"
        "e|stra\xC3\x9F"
        "e|0",
        "1|x|1",
        "3||stra\xC3\x9F"
        "e|stra\xC3\x9F"
        "e|0"}},
      {"<\xE5\x90\x8D\xE5\x89\x8D/>",
       {"11||\xE5\x90\x8D\xE5\x89\x8D|\xE5\x90\x8D\xE5\x89\x8D|1",
        "3||\xE5\x90\x8D\xE5\x89\x8D|\xE5\x90\x8D\xE5\x89\x8D|1"}},
      {"<!DOCTYPE d [<!ENTITY e \"a]b\"><!-- ' ] --><?p ]?><!ENTITY f 'c]'>]><d/>",
       {"8|DOCTYPE d [<!ENTITY e \"a]b\"><!-- ' ] --><?p ]?><!ENTITY f 'c]'>]", "11||d|d|1",
        "3||d|d|1"}},
      {"<xml:a/>",
       {"11|http://www.w3.org/XML/1998/namespace|a|xml:a|1",
        "3|http://www.w3.org/XML/1998/namespace|a|xml:a|1"}},
  };
  // One object serves all cases, so the reset and the cleared list keep an earlier document from
  // showing up in the next comparison.
  for (const Case& c : cases) {
    events_.clear();
    ASSERT_EQ(Do(ZK_XMLP_METHOD_RESET), 0);
    EXPECT_EQ(Do(ZK_XMLP_METHOD_INPUT, c.document), 0) << c.document;
    EXPECT_EQ(Do(ZK_XMLP_METHOD_FLUSH), 0) << c.document;
    EXPECT_EQ(events_, c.events) << c.document;
  }
  // The tree of the last case is still loaded after the loop, hence "xml:a". The first case is
  // then parsed again to look up a non-ASCII name by path.
  ASSERT_EQ(SetText(ZK_XMLP_PROP_XPATH, "/"), 0);
  EXPECT_EQ(GetText(ZK_XMLP_PROP_ELEMENT_NAME), "xml:a");
  ASSERT_EQ(Do(ZK_XMLP_METHOD_RESET), 0);
  ASSERT_EQ(Do(ZK_XMLP_METHOD_INPUT, cases[0].document), 0);
  ASSERT_EQ(SetText(ZK_XMLP_PROP_XPATH,
                    "/stra\xC3\x9F"
                    "e"),
            0);
  EXPECT_EQ(GetText(ZK_XMLP_PROP_ATTR_NAME, 0),
            "gr\xC3\xB6\xC3\x9F"
            "e");
  EXPECT_EQ(GetText(ZK_XMLP_PROP_ELEMENT_TEXT), "x");
}

// A name with characters above 255 parses in every input encoding. Read as 8-bit bytes it
// reaches the application as those bytes; decoded, each such character is its reference, as in
// text and values.
TEST_F(Xmlp, NamesAboveLatin1ParseInEveryEncoding) {
  const std::u16string document = u"<\u540D\u524D \u5C5E\u6027='v'>x</\u540D\u524D>";
  // Encodes one UTF-16 unit at a time, which is enough because the document has no surrogate
  // pairs. U+540D takes the three-byte branch: 0xE0|5, 0x80|0x10, 0x80|0x0D, giving E5 90 8D.
  auto utf8 = [](std::u16string_view text) {
    std::string out;
    for (char16_t u : text) {
      if (u < 0x80) {
        out += static_cast<char>(u);
      } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
      } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
      }
    }
    return out;
  };
  // Writes each unit as two bytes without a byte order mark, so the configured encoding has to say
  // which order applies: U+540D is 54 0D big-endian and 0D 54 little-endian.
  auto utf16 = [&](bool big_endian) {
    std::string out;
    for (char16_t u : document) {
      const char low = static_cast<char>(u & 0xFF), high = static_cast<char>(u >> 8);
      out += big_endian ? high : low;
      out += big_endian ? low : high;
    }
    return out;
  };
  const std::string bytes_name = utf8(u"\u540D\u524D"), bytes_attr = utf8(u"\u5C5E\u6027");
  // The references are decimal: 0x540D is 21517 and 0x5C5E is 23646.
  const std::string ref_name = "&#21517;&#21069;", ref_attr = "&#23646;&#24615;";
  struct Case {
    const char* encoding;
    std::string input;  // fed by Input, or from a file when the encoding is UTF-16
    std::string name, attr;
  };
  const Case cases[] = {
      {"ASCII", utf8(document), bytes_name, bytes_attr},
      {"UTF-8", utf8(document), ref_name, ref_attr},
      {"UTF-16LE", utf16(false), ref_name, ref_attr},
      {"UTF-16BE", utf16(true), ref_name, ref_attr},
  };
  const std::string file =
      (std::filesystem::temp_directory_path() /
       ("zk_xmlp_names_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed())))
          .string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoding);
    events_.clear();
    // The encoding is set before the reset and must survive it. The ASCII and UTF-8 cases feed
    // identical bytes, so their different names come from this setting alone.
    ASSERT_EQ(
        DoWithAnswer(ZK_XMLP_METHOD_CONFIG, ("UseEncoding=" + std::string(c.encoding)).c_str())
            .first,
        0);
    ASSERT_EQ(Do(ZK_XMLP_METHOD_RESET), 0);
    // Tests for the prefix "UTF-16". Such input has to come from a file: the input method refuses
    // it, and the zero bytes in it would end a C string early.
    if (std::string(c.encoding).rfind("UTF-16", 0) == 0) {
      // The temporary stream is destroyed at the end of the statement, which flushes and closes
      // the file before the parser opens it.
      std::ofstream(file, std::ios::binary) << c.input;
      ASSERT_EQ(Do(ZK_XMLP_METHOD_PARSE_FILE, file.c_str()), 0) << XMLp_GetLastError(object_);
    } else {
      ASSERT_EQ(Do(ZK_XMLP_METHOD_INPUT, c.input.c_str()), 0) << XMLp_GetLastError(object_);
      ASSERT_EQ(Do(ZK_XMLP_METHOD_FLUSH), 0) << XMLp_GetLastError(object_);
    }
    EXPECT_EQ(events_, (std::vector<std::string>{"11||" + c.name + "|" + c.name + "|0", "1|x|1",
                                                 "3||" + c.name + "|" + c.name + "|0"}));
    ASSERT_EQ(SetText(ZK_XMLP_PROP_XPATH, "/"), 0);
    EXPECT_EQ(GetText(ZK_XMLP_PROP_ELEMENT_NAME), c.name);
    EXPECT_EQ(GetText(ZK_XMLP_PROP_ATTR_NAME, 0), c.attr);
    EXPECT_EQ(GetText(ZK_XMLP_PROP_ATTR_VALUE, 0), "v");
  }
  std::remove(file.c_str());
}

// Each bound stops the parse where it is reached, with its own code and a text that names it;
// one below the bound parses.
TEST_F(Xmlp, BoundsReachedAreReportedAsSuch) {
  auto nested = [](int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "<e>";
    for (int i = 0; i < n; ++i) text += "</e>";
    return text;
  };
  // Numbers the attributes a0, a1 and so on, since repeating a name would make the document
  // ill-formed for another reason.
  auto attributes = [](int n) {
    std::string text = "<e";
    for (int i = 0; i < n; ++i) text += " a" + std::to_string(i) + "='v'";
    return text + "/>";
  };
  // Nests the elements so that all declarations are in scope at once; as siblings, each would
  // leave scope before the next began.
  auto namespaces = [](int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "<e xmlns:p" + std::to_string(i) + "='u'>";
    for (int i = 0; i < n; ++i) text += "</e>";
    return text;
  };
  struct Case {
    std::string document;
    int code;
    const char* text;
  };
  // The last document is 257 levels deep and also has 257 declarations in scope: q plus p0 to
  // p255. The expected text is the namespace one, so that bound has to be checked before the depth
  // when the innermost element opens.
  const Case cases[] = {
      {nested(256), 0, ""},
      {nested(257), ZK_XMLP_ERR_LIMIT_REACHED,
       "Elements nested too deeply: the limit is 256 levels."},
      {attributes(256), 0, ""},
      {attributes(257), ZK_XMLP_ERR_LIMIT_REACHED,
       "Too many attributes in one element: the limit is 256."},
      {namespaces(256), 0, ""},
      {"<r xmlns:q='u'>" + namespaces(256) + "</r>", ZK_XMLP_ERR_LIMIT_REACHED,
       "Too many namespace declarations in scope: the limit is 256."},
  };
  for (const Case& c : cases) {
    // Also clears the failure of the previous case; without that, a document at the bound that
    // follows a refused one could not return 0.
    ASSERT_EQ(Do(ZK_XMLP_METHOD_RESET), 0);
    EXPECT_EQ(Do(ZK_XMLP_METHOD_INPUT, c.document.c_str()), c.code) << c.document.size();
    if (c.code != 0) {
      EXPECT_EQ(XMLp_GetLastErrorCode(object_), ZK_ERR_LIMIT_REACHED);
      EXPECT_STREQ(XMLp_GetLastError(object_), c.text);
    }
  }
}

TEST_F(Xmlp, EntityReplacementReachesTextAndDom) {
  replacement_ = "[R]";
  // The replacement joins the text after it, so "[R]" and "b" arrive as one event of length 4,
  // while the "a" before the reference was already delivered separately.
  ASSERT_EQ(Do(ZK_XMLP_METHOD_INPUT, "<r>a&x;b</r>"), 0);
  EXPECT_EQ(events_[2], "6|x|&x;");
  EXPECT_EQ(events_[3], "1|[R]b|4");
  ASSERT_EQ(SetText(ZK_XMLP_PROP_XPATH, "/r"), 0);
  EXPECT_EQ(GetText(ZK_XMLP_PROP_ELEMENT_TEXT), "a[R]b");
}

TEST_F(Xmlp, SettingsAndErrors) {
  EXPECT_EQ(GetInt(ZK_XMLP_PROP_BUILD_DOM), 1);
  EXPECT_EQ(GetInt(ZK_XMLP_PROP_VALIDATE), 1);
  // Validation and tree building move together: turning validation off turns building off, and
  // turning building on brings validation back.
  EXPECT_EQ(SetInt(ZK_XMLP_PROP_VALIDATE, 0), 0);
  EXPECT_EQ(GetInt(ZK_XMLP_PROP_BUILD_DOM), 0);
  EXPECT_EQ(SetInt(ZK_XMLP_PROP_BUILD_DOM, 1), 0);
  EXPECT_EQ(GetInt(ZK_XMLP_PROP_VALIDATE), 1);
  EXPECT_EQ(SetText(ZK_XMLP_PROP_EXTRA_NAME_CHARS, "$"), 0);
  EXPECT_EQ(GetText(ZK_XMLP_PROP_EXTRA_NAME_CHARS), "$");
  // A property that can be read but not set gets the same code as an id that does not exist, such
  // as 99 below.
  EXPECT_EQ(SetInt(ZK_XMLP_PROP_ATTR_COUNT, 3), ZK_ERR_UNKNOWN_ID);
  EXPECT_EQ(SetInt(99, 3), ZK_ERR_UNKNOWN_ID);
  // A setting name without "=" is a query, answered in the second slot; with "=" it assigns.
  EXPECT_EQ(DoWithAnswer(ZK_XMLP_METHOD_CONFIG, "KeepOriginalText").second, "1");
  EXPECT_EQ(DoWithAnswer(ZK_XMLP_METHOD_CONFIG, "UseEncoding=UTF-16LE").first, 0);
  EXPECT_EQ(Do(ZK_XMLP_METHOD_INPUT, "<a/>"), ZK_XMLP_ERR_UTF16_INPUT);
  EXPECT_STREQ(XMLp_GetLastError(object_), "UTF-16 support not currently available.");
  // An unrecognized encoding name is accepted and takes the place of UTF-16LE, which is why the
  // input calls below are parsed and not refused.
  EXPECT_EQ(DoWithAnswer(ZK_XMLP_METHOD_CONFIG, "UseEncoding=x").first, 0);
  EXPECT_EQ(Do(ZK_XMLP_METHOD_RESET), 0);
  EXPECT_EQ(Do(ZK_XMLP_METHOD_INPUT, "<a></b>"), ZK_XMLP_ERR_UNBALANCED_TAG);
  EXPECT_STREQ(XMLp_GetLastError(object_), "Unbalanced element tag: b");
  EXPECT_EQ(Do(ZK_XMLP_METHOD_RESET), 0);
  // Text without an element is not an error while input may still follow; the flush, which ends
  // the document, reports that no tree was built.
  EXPECT_EQ(Do(ZK_XMLP_METHOD_INPUT, "text only"), 0);
  EXPECT_EQ(Do(ZK_XMLP_METHOD_FLUSH), ZK_XMLP_ERR_NO_DOM);
  EXPECT_EQ(Do(42), 0);  // other method ids do nothing
}

TEST_F(Xmlp, FilesAndDomFiles) {
  auto dir = std::filesystem::temp_directory_path();
  std::string seed = std::to_string(::testing::UnitTest::GetInstance()->random_seed());
  std::string doc = (dir / ("zk_xmlp_doc_" + seed)).string();
  std::string dom = (dir / ("zk_xmlp_dom_" + seed)).string();
  std::ofstream(doc, std::ios::binary) << "<r><a>1</a><a>2</a></r>";
  ASSERT_EQ(Do(ZK_XMLP_METHOD_PARSE_FILE, doc.c_str()), 0);
  EXPECT_EQ(GetText(ZK_XMLP_PROP_ELEMENT_NAME), "");
  ASSERT_EQ(Do(ZK_XMLP_METHOD_SAVE_DOM, dom.c_str()), 0);
  // Empties the object first, so what is read after loading can come only from the saved file.
  ASSERT_EQ(Do(ZK_XMLP_METHOD_RESET), 0);
  ASSERT_EQ(Do(ZK_XMLP_METHOD_LOAD_DOM, dom.c_str()), 0);
  // Positions in a path count from 1, so a[2] is the second a, whose text is "2".
  ASSERT_EQ(SetText(ZK_XMLP_PROP_XPATH, "/r/a[2]"), 0);
  EXPECT_EQ(GetText(ZK_XMLP_PROP_ELEMENT_TEXT), "2");
  EXPECT_EQ(GetText(ZK_XMLP_PROP_SUB_TREE), "");  // a DOM file brings no input text
  std::remove(doc.c_str());
  EXPECT_EQ(Do(ZK_XMLP_METHOD_PARSE_FILE, doc.c_str()), ZK_ERR_LOCAL_FILE);
  EXPECT_STREQ(XMLp_GetLastError(object_), "Can't open file for reading.");
  // Replaces the saved tree with two bytes, too few for a tree file, to reach the short-read
  // error.
  std::ofstream(dom, std::ios::binary) << "\x07\x01";
  EXPECT_EQ(Do(ZK_XMLP_METHOD_LOAD_DOM, dom.c_str()), ZK_XMLP_ERR_DOM_FILE_SHORT);
  EXPECT_STREQ(XMLp_GetLastError(object_), "Can't read from DOM file.");
  std::remove(dom.c_str());
}

// An object without a callback records the same document, and one fed in random pieces
// raises the same events and records the same document as one fed whole.
TEST_F(Xmlp, SameDocumentWithoutCallbackAndInAnyPieces) {
  std::string doc = "<?xml version='1.0'?>\n<r xmlns='urn:r' xmlns:q='urn:q'>\n";
  // Each item mixes an entity in an attribute, an entity in text, an empty element, a comment and
  // CDATA, so that random cuts are likely to fall inside many kinds of markup.
  for (int i = 0; i < 40; ++i) {
    doc += "  <q:item id='" + std::to_string(i) + "' kind=\"k&amp;\">text " + std::to_string(i) +
           " &lt;<b/>more\n</q:item><!-- c --><![CDATA[x<y]]>\n";
  }
  doc += "</r>\n";
  auto dir = std::filesystem::temp_directory_path();
  std::string seed = std::to_string(::testing::UnitTest::GetInstance()->random_seed());
  // Parses the document in pieces and returns the source text of one item joined to the bytes of
  // the saved tree, so one string comparison covers both. The cuts must ascend and stay within the
  // document: {10, 30} feeds 0 to 10, 10 to 30, then the rest.
  auto parse = [&](zk_object* object, const std::vector<size_t>& cuts, const std::string& name) {
    int64_t none[1] = {0};
    int lengths[2] = {0, 0};
    EXPECT_EQ(XMLp_Do(object, ZK_XMLP_METHOD_RESET, 0, none, lengths), 0);
    size_t at = 0;
    auto input = [&](size_t end) {
      const std::string piece = doc.substr(at, end - at);
      int64_t values[1] = {Arg(piece.c_str())};
      EXPECT_EQ(XMLp_Do(object, ZK_XMLP_METHOD_INPUT, 1, values, lengths), 0);
      at = end;
    };
    for (size_t cut : cuts) input(cut);
    // Feeds what remains after the last cut, or the whole document when there are none.
    input(doc.size());
    EXPECT_EQ(XMLp_Do(object, ZK_XMLP_METHOD_FLUSH, 0, none, lengths), 0);
    // Finds q:item without its prefix. Ids start at 0 and positions at 1, so item[7] is the one
    // with id 6.
    EXPECT_EQ(XMLp_Set(object, ZK_XMLP_PROP_XPATH, 0, Arg("/r/item[7]"), 0), 0);
    std::string sub_tree = Text(XMLp_Get(object, ZK_XMLP_PROP_SUB_TREE, 0, nullptr));
    std::string file = (dir / ("zk_xmlp_pieces_" + name + seed)).string();
    int64_t file_arg[1] = {Arg(file.c_str())};
    EXPECT_EQ(XMLp_Do(object, ZK_XMLP_METHOD_SAVE_DOM, 1, file_arg, lengths), 0);
    std::ifstream in(file, std::ios::binary);
    std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closes the stream before the file is removed, because Windows does not delete a file that is
    // still open this way.
    in.close();
    std::remove(file.c_str());
    return sub_tree + "|" + saved;
  };
  const std::string whole = parse(object_, {}, "whole");
  // A copy, because events_ is cleared and refilled in every round below.
  const std::vector<std::string> whole_events = events_;
  // Position 0 means the result starts with this text, and the trailing "|" shows that the subtree
  // ends exactly at the end tag.
  EXPECT_EQ(whole.find("<q:item id='6' kind=\"k&amp;\">text 6 &lt;<b/>more\n</q:item>|"), 0u);
  // Keeps the later comparison meaningful: two empty lists would also be equal.
  EXPECT_GT(whole_events.size(), 400u);
  zk_object* silent = XMLp_Create(nullptr, nullptr);
  EXPECT_EQ(parse(silent, {}, "silent"), whole);
  XMLp_Destroy(silent);
  // A fixed seed gives the same cuts on every run, so a failing round can be repeated.
  std::mt19937 random(25);
  for (int round = 0; round < 4; ++round) {
    std::vector<size_t> cuts;
    // Steps of 1 to 50 bytes keep the cuts strictly ascending, and the loop condition keeps them
    // below the document size.
    for (size_t at = 1 + random() % 50; at < doc.size(); at += 1 + random() % 50)
      cuts.push_back(at);
    events_.clear();
    EXPECT_EQ(parse(object_, cuts, "pieces"), whole) << "round " << round;
    // Equal lists mean that a cut in the middle of a text must not split its characters event; the
    // component has to hold the text back until it is complete.
    EXPECT_EQ(events_, whole_events) << "round " << round;
  }
}

// Texts of every size reach the callback terminated, with their lengths, in the narrow form
// and again in the UTF-16 retry: short ones, ones of up to 32 bytes, and long ones. Comments,
// events of one text, take the same sizes.
struct SeenText {
  std::string narrow;
  std::u16string wide;
  bool lengths_agree = true;
  std::string comment;
  std::u16string wide_comment;
};

// Answers the narrow form of an event with a retry request, upon which the same event comes again
// with ZK_WIDE added to its id and UTF-16 text. Both forms are gathered for comparison.
int ZK_CALL RetryCharacters(void* context, int id, int, int64_t* values, int*) {
  auto* seen = static_cast<SeenText*>(context);
  if (id == ZK_XMLP_EVENT_CHARACTERS) {
    const std::string piece = Text(values[0]);
    // Once false, stays false, so one wrong length among several pieces is not hidden by a later
    // correct one. The size is measured up to the terminator, so a missing terminator shows up
    // here too.
    seen->lengths_agree = seen->lengths_agree && values[1] == static_cast<int64_t>(piece.size());
    seen->narrow += piece;
    return ZK_EVENT_RETRY_WIDE;
  }
  if (id == ZK_XMLP_EVENT_CHARACTERS + ZK_WIDE)
    seen->wide += reinterpret_cast<const char16_t*>(static_cast<intptr_t>(values[0]));
  if (id == ZK_XMLP_EVENT_COMMENT) {
    seen->comment += Text(values[0]);
    return ZK_EVENT_RETRY_WIDE;
  }
  if (id == ZK_XMLP_EVENT_COMMENT + ZK_WIDE)
    seen->wide_comment += reinterpret_cast<const char16_t*>(static_cast<intptr_t>(values[0]));
  return 0;
}

TEST(XmlpEvents, TextsOfEverySizeArriveWholeInBothForms) {
  // The sizes lie on both sides of 32 and 256 bytes, where a change in how texts are stored would
  // show.
  for (size_t size : {1, 7, 12, 17, 31, 32, 33, 200, 255, 256, 300}) {
    std::string text;
    // Cycles through the alphabet so that a shifted, repeated or cut text differs from the
    // original, which a run of one letter might not reveal.
    for (size_t i = 0; i < size; ++i) text += static_cast<char>('a' + i % 26);
    SeenText seen;
    zk_object* object = XMLp_Create(&RetryCharacters, &seen);
    // With tree building off, the events are all this parse produces, and the flush below must
    // still succeed without a tree.
    XMLp_Set(object, ZK_XMLP_PROP_BUILD_DOM, 0, 0, 0);
    const std::string doc = "<a>" + text + "<!--" + text + "--></a>";
    int64_t args[1] = {Arg(doc.c_str())};
    int lengths[2] = {0, 0};
    ASSERT_EQ(XMLp_Do(object, ZK_XMLP_METHOD_INPUT, 1, args, lengths), 0) << size;
    ASSERT_EQ(XMLp_Do(object, ZK_XMLP_METHOD_FLUSH, 0, args, lengths), 0) << size;
    EXPECT_EQ(seen.narrow, text) << size;
    // Widening each char gives the right UTF-16 because the text is plain ASCII letters.
    EXPECT_EQ(seen.wide, std::u16string(text.begin(), text.end())) << size;
    EXPECT_TRUE(seen.lengths_agree) << size;
    EXPECT_EQ(seen.comment, text) << size;
    EXPECT_EQ(seen.wide_comment, std::u16string(text.begin(), text.end())) << size;
    XMLp_Destroy(object);
  }
}

}  // namespace

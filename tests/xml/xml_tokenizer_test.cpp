/*
 * Checks the tokenizer in XmlPushParser: the events a document raises, the errors it gives, and
 * that neither depends on how the input is cut. Most tests feed a string, collect events as text
 * lines in a RecordingSink and compare the whole list, so a missing, extra or reordered event
 * fails. Parse takes the slowest route, one byte at a time and then Finish; other tests use Input,
 * whose faster paths must give the same result. Settings, encoding and sink are set before the
 * first byte.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "recording_sink.h"
#include "xml/xml_codes.h"
#include "xml/xml_push_parser.h"

namespace zentrik::xml {
namespace {

using testing::RecordingSink;
using Events = std::vector<std::string>;

// The code is that of the first refused byte or, if no byte was refused, that of Finish.
struct Parsed {
  int rc;
  Events events;
};

// Parses `input` byte by byte through PutByte and then finishes it.
Parsed Parse(std::string_view input, void (*setup)(XmlPushParser&) = nullptr, bool finish = true) {
  XmlPushParser parser;
  RecordingSink sink;
  parser.SetSink(&sink);
  // Runs before any input, since the settings have to hold from the first byte.
  if (setup != nullptr) setup(parser);
  int rc = 0;
  for (char c : input) {
    rc = parser.PutByte(static_cast<unsigned char>(c));
    if (rc != 0) break;
  }
  // Finish is left out after an error, so that its own code cannot hide the first one.
  if (rc == 0 && finish) rc = parser.Finish();
  return {rc, sink.events};
}

TEST(XmlTokenizer, ReportsTextTagsAndWhitespace) {
  Parsed p = Parse("<a x=\"1\" y='2' z=3>hi there\n  next  </a>");
  EXPECT_EQ(p.rc, 0);
  // An element line holds the namespace, local name, full name and 1 for an empty element. A line
  // end starts a new text event, and whitespace that trails the text is reported by itself as
  // "W:".
  EXPECT_EQ(p.events, (Events{"B:|a|a|0", "C:hi there", "C:\n  next", "W:  ", "E:|a|a|0"}));
}

TEST(XmlTokenizer, EventsDoNotDependOnWhereInputIsCut) {
  std::string doc =
      "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e 'x'>]><r xmlns:p=\"u\" p:a='&amp;v'>"
      "t &lt; u\n<p:b/><!-- c --><![CDATA[a<b]]>&#233;&#8364;<c k=v/>tail</r>\n";
  XmlPushParser whole;
  RecordingSink whole_sink;
  whole.SetSink(&whole_sink);
  ASSERT_EQ(whole.Input(doc), 0);
  ASSERT_EQ(whole.Finish(), 0);
  // Tries every seventh position, enough to cut inside the declaration, tags, references, the
  // comment and the section.
  for (size_t cut = 1; cut < doc.size(); cut += 7) {
    XmlPushParser parts;
    RecordingSink parts_sink;
    parts.SetSink(&parts_sink);
    ASSERT_EQ(parts.Input(doc.substr(0, cut)), 0);
    ASSERT_EQ(parts.Input(doc.substr(cut)), 0);
    ASSERT_EQ(parts.Finish(), 0);
    EXPECT_EQ(parts_sink.events, whole_sink.events) << "cut at " << cut;
  }
}

TEST(XmlTokenizer, BulkTextGivesTheSameEventsAndOffsets) {
  // A sink that ignores CharacterHook lets plain text be copied in runs.
  struct Quiet : RecordingSink {
    bool WantsCharacterHook() const override { return false; }
  };
  // Every state that takes runs: names, attribute values of each kind, entities, comments,
  // processing instructions, declarations, sections and end tags with spaces; and tags taken
  // in one pass, a declaration raising its event from inside one.
  const std::string doc =
      "<?target some data?><!DOCTYPE r [<!ELEMENT r ANY> \"q[\" 'x]'] more>\n"
      "<r a='1 &amp; two' bb = \"three &#233; four\" cc=unquoted dd=x&lt;y/z ee\t/ >"
      "plain text run\n  next line &amp; more\x82<x/><n:e xmlns:n=\"urn:n\" n:k='v' >x</n:e>"
      "tail]]> text<!-- a long comment - here -->"
      "<![CDATA[ section <content> ]] ]]><long-name.with:colons xmlns:long-name.with='urn:l'  \t/>"
      "\xC3\xA9\xE2\x82\xAC</r   \n>\n";
  for (const char* encoding : {"ASCII", "UTF-8"}) {
    for (int mode : {0, 1, 2}) {
      // The slow parser gets single bytes and a sink that wants each character; the fast one gets
      // the whole text and a sink that does not. Whatever the two disagree on comes from the fast
      // path.
      XmlPushParser slow, fast;
      RecordingSink slow_sink;
      Quiet fast_sink;
      slow.SetSink(&slow_sink);
      fast.SetSink(&fast_sink);
      for (XmlPushParser* p : {&slow, &fast}) {
        p->SetEncoding(encoding);
        // Mode 0 is plain, mode 1 adds the double-byte character set, and mode 2 turns off the
        // tree and follows the HTML rules.
        p->Settings().charset_mode = mode == 1 ? 1 : 0;
        p->Settings().build_dom = mode != 2;
        // The HTML rules: comments end only at "-->", and no namespaces are checked.
        p->Settings().html_comments = mode == 2;
        p->Settings().validate = mode != 2;
      }
      int slow_rc = 0;
      // Stops at the first refused byte, so that the two codes and positions can be compared even
      // after an error.
      for (char c : doc) {
        if ((slow_rc = slow.PutByte(static_cast<unsigned char>(c))) != 0) break;
      }
      EXPECT_EQ(slow_rc, 0) << encoding << mode;
      EXPECT_EQ(fast.Input(doc), slow_rc) << encoding << mode;
      EXPECT_EQ(fast_sink.events, slow_sink.events) << encoding << mode;
      // Equal events are not enough: offsets, kept text and tree records could still drift apart
      // when text is copied in runs.
      EXPECT_EQ(fast.Position(), slow.Position());
      EXPECT_EQ(fast.KeptText(), slow.KeptText());
      EXPECT_EQ(fast.Dom().Records(), slow.Dom().Records());
    }
  }
}

// A tag read where it lies in the input and a tag cut in two by the end of an input give the
// same events, errors, offsets and records: names and values short and long, namespaces, empty
// elements, a refused name, SGML closing and an unbalanced end.
TEST(XmlTokenizer, ATagCutAtAnyByteGivesWhatTheWholeTagGives) {
  struct Quiet : RecordingSink {
    bool WantsCharacterHook() const override { return false; }
  };
  // Refuses a single name, which sends that tag down the path for markup that is not accepted as a
  // tag.
  struct Refusing : XmlPushParser {
    bool IsTagName(std::string_view name) override { return name != "no"; }
  };
  struct Case {
    std::string doc;
    bool sgml;
  };
  const std::string long_name(40, 'n');
  const std::string long_value(45, 'v');
  const Case cases[] = {
      {"<r xmlns='urn:r' xmlns:p=\"urn:p\"><" + long_name + " p:a='" + long_value +
           "' b=\"\" c='x'>text</" + long_name +
           "><p:abcdefghijklmnopq e='1'/><e/><no x='1'>in</no></r>",
       false},
      {"<r><p>one<br><p>two</r>", true},
      {"<r><a x='1'></b></r>", false},
  };
  for (const Case& c : cases) {
    auto parse = [&c](size_t cut) {
      Refusing parser;
      Quiet sink;
      parser.SetSink(&sink);
      parser.Settings().build_dom = true;
      if (c.sgml) {
        // This document leaves p and br open, so it is parsed without validation and with r listed
        // as an SGML tag.
        parser.Settings().validate = false;
        parser.AddSgmlTag("r");
      }
      // Cut 0 makes the first piece empty, and a cut at the full length makes the second one
      // empty; that last form serves as the reference.
      int rc = parser.Input(std::string_view(c.doc).substr(0, cut));
      if (rc == 0) rc = parser.Input(std::string_view(c.doc).substr(cut));
      if (rc == 0) rc = parser.Finish();
      // Code, error text, position, kept text and records are appended as if they were events, so
      // a single comparison covers them all.
      sink.events.push_back(std::to_string(rc) + " " + parser.ErrorText() + " " +
                            std::to_string(parser.Position()));
      sink.events.push_back(parser.KeptText());
      sink.events.push_back(parser.Dom().Records());
      return sink.events;
    };
    const Events whole = parse(c.doc.size());
    // Three of the lines are always added by the lambda, so this demands at least two real events.
    EXPECT_GT(whole.size(), 4u) << c.doc;
    for (size_t cut = 0; cut < c.doc.size(); ++cut) {
      EXPECT_EQ(parse(cut), whole) << c.doc << " cut at " << cut;
    }
  }
}

// The input text that a handler reads (a finished element's markup) is there in full at every
// event, however the input was cut: one byte at a time, in random pieces, or whole.
TEST(XmlTokenizer, KeptTextIsCompleteWheneverAHandlerReadsIt) {
  struct Reader : RecordingSink {
    // Set before the first input; the handler uses it to query the parser that is calling it.
    XmlPushParser* parser = nullptr;
    bool WantsCharacterHook() const override { return false; }
    int StartElement(std::string_view uri, std::string_view local, std::string_view qname,
                     int empty) override {
      // Records the event first, so the markup line "T:" follows the start it belongs to.
      RecordingSink::StartElement(uri, local, qname, empty);
      // The element before this one has ended; its markup must be readable now.
      if (parser->SelectPath("/r/[last()]") == 0) {
        // The span is a view of the parser's text, so it is copied into the event list at once,
        // before more input can change that text.
        std::string_view span;
        parser->GetSubTree(span);
        events.push_back("T:" + std::string(span));
      }
      return 0;
    }
  };
  const std::string doc =
      "<r xmlns:p='urn:p'>\n  <a x=\"1\" p:y='2'>t &amp; u</a>\n  <p:b>long text of b\nline two"
      "</p:b><c/><!-- note --><d k=v>\xC3\xA9</d>\n  <e/>tail</r>\n";
  // Takes rising cut positions, feeds the piece between each pair and then the rest; an empty list
  // feeds the document whole.
  auto parse = [&doc](const std::vector<size_t>& cuts) {
    XmlPushParser parser;
    Reader sink;
    sink.parser = &parser;
    parser.SetSink(&sink);
    parser.SetEncoding("UTF-8");
    parser.Settings().build_dom = true;
    size_t at = 0;
    for (size_t cut : cuts) {
      EXPECT_EQ(parser.Input(doc.substr(at, cut - at)), 0);
      at = cut;
    }
    EXPECT_EQ(parser.Input(doc.substr(at)), 0);
    EXPECT_EQ(parser.Finish(), 0);
    sink.events.push_back("K:" + parser.KeptText());
    sink.events.push_back("D:" + parser.Dom().Records());
    return sink.events;
  };
  const Events whole = parse({});
  // a is the last finished child just when p:b starts, and c just when d starts, so each markup
  // must appear exactly once.
  EXPECT_EQ(std::count(whole.begin(), whole.end(), "T:<a x=\"1\" p:y='2'>t &amp; u</a>"), 1);
  EXPECT_EQ(std::count(whole.begin(), whole.end(), "T:<c/>"), 1);
  std::string decoded = doc;  // the text is kept as decoded: one byte for the e acute
  decoded.replace(decoded.find("\xC3\xA9"), 2, "\xE9");
  // The kept text is the last line but one, since the records are appended after it.
  EXPECT_EQ(whole[whole.size() - 2], "K:" + decoded);
  std::vector<size_t> every_byte;
  for (size_t i = 1; i < doc.size(); ++i) every_byte.push_back(i);
  EXPECT_EQ(parse(every_byte), whole);
  // The fixed seed makes a failing round repeat in the next run.
  std::mt19937 random(25);
  for (int round = 0; round < 50; ++round) {
    std::vector<size_t> cuts;
    // The first cut lies between 0 and 8, and later ones follow at distances of 1 to 13 bytes.
    for (size_t at = random() % 9; at < doc.size(); at += 1 + random() % 13) cuts.push_back(at);
    EXPECT_EQ(parse(cuts), whole) << "round " << round;
  }
}

TEST(XmlTokenizer, MarkupReports) {
  // The first letters of a line tell the kinds apart: "?:" for processing instructions, "!:" for
  // comments, "S:" for sections and "M:" for other declarations.
  struct Case {
    const char* input;
    Events events;
  };
  const Case cases[] = {
      {"<?pi data?><r/>", {"?:pi data", "B:|r|r|1", "E:|r|r|1"}},
      {"<?>", {"?:"}},
      {"<!-- x --><r/>", {"!: x ", "B:|r|r|1", "E:|r|r|1"}},
      {"<r><![CDATA[a<b]]></r>", {"B:|r|r|0", "S:CDATA|a<b", "E:|r|r|0"}},
      {"<!DOCTYPE r [<!ELEMENT r ANY>]><r/>",
       {"M:DOCTYPE r [<!ELEMENT r ANY>]", "B:|r|r|1", "E:|r|r|1"}},
      // A '<' that opens no tag is text, though the text before it is reported first.
      {"<r>a < b</r>", {"B:|r|r|0", "C:a", "W: ", "C:< b", "E:|r|r|0"}},
      {"<r>1</ 2</r>", {"B:|r|r|0", "C:1", "C:</ 2", "E:|r|r|0"}},
      {"<a b/>", {"B:|a|a|1", "E:|a|a|1"}},
      {"<a b />", {"B:|a|a|1", "E:|a|a|1"}},
      {"<a b=c/>", {"B:|a|a|1", "E:|a|a|1"}},
  };
  for (const Case& c : cases) {
    Parsed p = Parse(c.input);
    EXPECT_EQ(p.rc, 0) << c.input;
    EXPECT_EQ(p.events, c.events) << c.input;
  }
}

TEST(XmlTokenizer, AttributesWithoutAndWithValues) {
  XmlPushParser parser;
  RecordingSink sink;
  parser.SetSink(&sink);
  std::vector<std::string> seen;
  // Attributes are read during the start event, when they belong to the tag being reported.
  sink.on_event = [&](const std::string& e) {
    if (e.starts_with("B:")) {
      for (uint32_t i = 0; i < parser.AttrCount(); ++i) {
        seen.push_back(parser.GetAttrName(i) + "=" + parser.GetAttrValue(i));
      }
    }
    return 0;
  };
  ASSERT_EQ(parser.Input("<a b c=d e='f g' h=\"&amp;\" i=j/>"), 0);
  // An attribute without a value gives an empty text. Without the tree the reference in h stays as
  // written.
  EXPECT_EQ(seen, (std::vector<std::string>{"b=", "c=d", "e=f g", "h=&amp;", "i=j"}));
}

TEST(XmlTokenizer, EntitiesExpandOnlyWithDom) {
  Parsed plain = Parse("<r>a &amp; b</r>");
  // Without the tree the reference is reported, but its value is the reference itself, and the
  // text after it still begins with "&amp;".
  EXPECT_EQ(plain.events, (Events{"B:|r|r|0", "C:a ", "&:amp=&amp;", "C:&amp; b", "E:|r|r|0"}));

  XmlPushParser parser;
  parser.Settings().build_dom = true;
  ASSERT_EQ(parser.Input("<r>a &amp; b &#xE9;&#xe9;&#233;&#8364;&#065;&bogus;&</r>"), 0);
  ASSERT_EQ(parser.Finish(), 0);
  // Hexadecimal E9 in either case and decimal 233 are the same character, and leading zeros do not
  // matter, so &#065; is 'A'. 8364 does not fit in one byte and stays a reference. The unknown
  // name and the bare '&' stay as text.
  EXPECT_EQ(parser.Dom().ElementText(parser.Dom().Root()), "a & b \xE9\xE9\xE9&#8364;A&bogus;&");
}

TEST(XmlTokenizer, SinkMayReplaceEntityValue) {
  XmlPushParser parser;
  RecordingSink sink;
  parser.SetSink(&sink);
  parser.Settings().build_dom = true;
  struct Replacer : RecordingSink {
    // The value arrives by reference, and what the sink leaves in it is what goes into the tree.
    int EvaluateEntity(std::string_view, std::string& value) override {
      value = "[R]";
      return 0;
    }
  } replacer;
  // Takes the place of the sink set above, so the replacer is the one that gets the events.
  parser.SetSink(&replacer);
  ASSERT_EQ(parser.Input("<r>x&e;y</r>"), 0);
  EXPECT_EQ(parser.Dom().ElementText(parser.Dom().Root()), "x[R]y");
}

TEST(XmlTokenizer, Utf8Decoding) {
  struct Case {
    std::string input;
    std::string text;
  };
  // Text is kept in single bytes: a character up to 0xFF becomes that byte, and a higher one
  // becomes a decimal reference. C4 80 is 256, the first that does not fit. A byte order mark
  // inside the element is kept as a reference, and the stray byte FF is dropped.
  const Case cases[] = {
      {"\xC3\xA9", "\xE9"},
      {"\xE2\x82\xAC", "&#8364;"},
      {"\xF0\x9F\x98\x80", "&#128512;"},
      {"\xC4\x80", "&#256;"},
      {"\xEF\xBB\xBFx", "&#65279;x"},
      {"a\xFF"
       "b",
       "ab"},
      // Overlong forms are dropped, so they cannot become markup.
      {"a\xC0\xBC"
       "b",
       "ab"},
      {"a\xE0\x80\xBC"
       "b",
       "ab"},
  };
  for (const Case& c : cases) {
    XmlPushParser parser;
    parser.SetEncoding("utf-8");
    RecordingSink sink;
    parser.SetSink(&sink);
    std::string doc = "<r>" + c.input + "</r>";
    for (char b : doc) ASSERT_EQ(parser.PutByte(static_cast<unsigned char>(b)), 0);
    std::string text;
    // Text may arrive in several events, so the pieces are joined before they are compared.
    for (const std::string& e : sink.events) {
      if (e.starts_with("C:")) text += e.substr(2);
    }
    EXPECT_EQ(text, c.text);
  }
}

TEST(XmlTokenizer, Utf16Decoding) {
  auto feed = [](const char* name, std::string bytes) {
    XmlPushParser parser;
    parser.SetEncoding(name);
    for (char b : bytes) EXPECT_EQ(parser.PutByte(static_cast<unsigned char>(b)), 0);
    return parser.KeptText();
  };
  using namespace std::string_literals;
  // The s suffix keeps the NUL bytes, which would end a plain literal.
  EXPECT_EQ(feed("UTF-16LE", "<\0a\0>\0\xE9\0"s), "<a>\xE9");
  EXPECT_EQ(feed("UTF-16BE", "\0<\0a\x20\xAC"s), "<a&#8364;");
  // A reversed mark at the start switches the byte order and is dropped.
  EXPECT_EQ(feed("UTF-16LE", "\xFE\xFF\0<\0a"s), "<a");
  // A mark in the expected order is not dropped but kept as a reference.
  EXPECT_EQ(feed("UTF-16LE", "\xFF\xFE<\0"s), "&#65279;<");
  // The two units are D83D and DE00, a surrogate pair for 0x1F600, which is 128512.
  EXPECT_EQ(feed("UTF-16LE", "\x3D\xD8\x00\xDE"s), "&#128512;");

  XmlPushParser parser;
  parser.SetEncoding("UTF-16LE");
  // In UTF-16 a NUL byte is half of a character, so skipping must be off; falling back to ASCII
  // below turns it on again.
  EXPECT_FALSE(parser.Settings().skip_nul_bytes);
  EXPECT_EQ(parser.Input("<a/>"), kXmlUtf16Unsupported);
  EXPECT_EQ(parser.ErrorText(), "UTF-16 support not currently available.");
  // The refusal comes before any byte is consumed.
  EXPECT_EQ(parser.Position(), 0u);
  parser.SetEncoding("latin-1");
  EXPECT_STREQ(parser.EncodingName(), "ASCII");
  EXPECT_TRUE(parser.Settings().skip_nul_bytes);
}

TEST(XmlTokenizer, ShiftJisLeadBytesProtectOnlyEightBitInput) {
  auto setup = [](XmlPushParser& p) {
    p.Settings().charset_mode = 1;
    p.Settings().validate = false;
  };
  Parsed sjis = Parse("<r>\x82<b>\x82&</r>", setup);
  // Byte 82 takes the byte after it as its second half. Thus the '<' of "<b>" opens no tag and the
  // '&' starts no reference, and it all arrives as one text.
  EXPECT_EQ(sjis.events, (Events{"B:|r|r|0", "C:\x82<b>\x82&", "E:|r|r|0"}));

  // A character decoded from UTF-8 is no lead byte: the tag after it stays a tag.
  XmlPushParser parser;
  parser.Settings().charset_mode = 1;
  parser.SetEncoding("UTF-8");
  RecordingSink sink;
  parser.SetSink(&sink);
  // C3 A9 decodes to E9, which as a raw byte would be a lead byte and would swallow the '<' after
  // it.
  ASSERT_EQ(parser.Input("<r>\xC3\xA9<b/></r>"), 0);
  EXPECT_EQ(sink.events, (Events{"B:|r|r|0", "C:\xE9", "B:|b|b|1", "E:|b|b|1", "E:|r|r|0"}));
}

TEST(XmlTokenizer, XmlModeRefusesAndHtmlModeAccepts) {
  // With the default rules a double hyphen inside a comment, an attribute with '=' but no value,
  // and extra names in an end tag are refused.
  EXPECT_EQ(Parse("<!-- x -- y -->").rc, kXmlInvalidMarkup);
  EXPECT_EQ(Parse("<a b=>").rc, kXmlInvalidMarkup);
  EXPECT_EQ(Parse("<a></a x>").rc, kXmlInvalidMarkup);

  auto html = [](XmlPushParser& p) {
    p.Settings().validate = false;
    p.Settings().html_comments = true;
  };
  // These cases compare events and leave the code unchecked, so a document may end with elements
  // still open, as "<a b=>" does.
  EXPECT_EQ(Parse("<!-- x -- y -->", html).events, (Events{"!: x -- y "}));
  EXPECT_EQ(Parse("<!--->", html).events, (Events{"!:-"}));
  EXPECT_EQ(Parse("<![if x]>", html).events, (Events{"M:[if x]"}));
  // Here a '>' ends the instruction without a '?' before it.
  EXPECT_EQ(Parse("<?pi data>", html).events, (Events{"?:pi data"}));
  EXPECT_EQ(Parse("<a b=>", html).events, (Events{"B:|a|a|0"}));
  EXPECT_EQ(Parse("<a></a junk>x", html).events, (Events{"B:|a|a|0", "E:|a|a|0", "C:x"}));
  // A byte beyond ASCII starts no HTML tag, though it may continue a name.
  EXPECT_EQ(
      Parse("<p>a <\xE9 <img\xE9 src=x></p>", html).events,
      (Events{"B:|p|p|0", "C:a", "W: ", "C:<\xE9", "W: ", "B:|img\xE9|img\xE9|0", "E:|p|p|0"}));
}

TEST(XmlTokenizer, FinishChecksEndState) {
  // The input ends inside a tag, while in the next case each tag is complete but a is never
  // closed.
  EXPECT_EQ(Parse("<a></a><b").rc, kXmlBadEndState);
  EXPECT_EQ(Parse("<a>").rc, kXmlUnbalancedDocument);
  auto dom = [](XmlPushParser& p) { p.Settings().build_dom = true; };
  // Text alone builds no element, so with the tree requested Finish finds no tree.
  EXPECT_EQ(Parse("just text", dom).rc, kXmlNoDom);
  auto one_root = [](XmlPushParser& p) {
    p.Settings().build_dom = true;
    // Clears one flag and leaves the others as they are; several roots are allowed unless this is
    // done.
    p.Settings().flags &= ~kAllowMoreThanOneRoot;
  };
  EXPECT_EQ(Parse("<a/><b/>", one_root).rc, kXmlSeveralRoots);
  // The same setting with one root passes, so the error above comes from the second root.
  EXPECT_EQ(Parse("<a/>", one_root).rc, 0);
  auto no_outside_text = [](XmlPushParser& p) {
    p.Settings().build_dom = true;
    p.Settings().flags &= ~kAllowTextOutsideRoot;
  };
  EXPECT_EQ(Parse("<a/>x", no_outside_text).rc, kXmlTextOutsideRoot);
}

TEST(XmlTokenizer, LineEndsFlushTextButDomKeepsItWhole) {
  XmlPushParser parser;
  RecordingSink sink;
  parser.SetSink(&sink);
  parser.Settings().build_dom = true;
  ASSERT_EQ(parser.Input("<r>one\ntwo\n\n\nthree</r>"), 0);
  // A line end closes the text before it and begins the next event, and line ends in a row stay
  // together. The tree joins the pieces again.
  EXPECT_EQ(sink.events, (Events{"B:|r|r|0", "C:one", "C:\ntwo", "C:\n\n\nthree", "E:|r|r|0"}));
  EXPECT_EQ(parser.Dom().ElementText(parser.Dom().Root()), "one\ntwo\n\n\nthree");
}

TEST(XmlTokenizer, PreserveWhitespaceKeepsItAsText) {
  auto keep = [](XmlPushParser& p) { p.Settings().preserve_whitespace = true; };
  // The spaces around "a" now stay in its text event, but whitespace standing alone between two
  // tags is still reported as "W:".
  EXPECT_EQ(Parse("<r> a <b/> </r>", keep).events,
            (Events{"B:|r|r|0", "C: a ", "B:|b|b|1", "E:|b|b|1", "W: ", "E:|r|r|0"}));
}

TEST(XmlTokenizer, ExtraCharacterClasses) {
  auto extra = [](XmlPushParser& p) {
    p.SetExtraNameChars("$");
    p.SetExtraWhitespaceChars("|");
  };
  // With these additions '$' belongs to the name and '|' separates it from the attribute c. The
  // bars in the expected lines that do not come from the input are the sink's own separators.
  EXPECT_EQ(Parse("<a$b|c=\"1\"/>", extra).events, (Events{"B:|a$b|a$b|1", "E:|a$b|a$b|1"}));
}

}  // namespace
}  // namespace zentrik::xml

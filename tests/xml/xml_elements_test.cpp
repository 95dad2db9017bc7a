/*
 * Checks how the push parser reports elements: the order of events, namespace lookup, tag balance
 * and the automatic closing of tags. A fixture connects a parser to a recording sink, and most
 * expectations are lists of recorded lines. Several tests act from inside an event, by resetting
 * the parser, feeding it more input or returning an error, since the parser has to carry on
 * correctly after such a handler returns. Settings are changed on the fixture's parser before the
 * text goes in.
 */
#include <gtest/gtest.h>

#include "recording_sink.h"
#include "xml/xml_codes.h"
#include "xml/xml_push_parser.h"

namespace zentrik::xml {
namespace {

using testing::RecordingSink;
using Events = std::vector<std::string>;

struct Fixture {
  XmlPushParser parser;
  RecordingSink sink;
  Fixture() { parser.SetSink(&sink); }
  int Parse(std::string_view text) {
    int rc = parser.Input(text);
    // Finish runs only when the input was accepted, so the first error is the one returned.
    return rc != 0 ? rc : parser.Finish();
  }
};

TEST(XmlElements, PrefixMappingsAndUris) {
  Fixture f;
  ASSERT_EQ(f.Parse("<p:a xmlns:p=\"u\"/>"), 0);
  // A mapping is announced before the element that declares it and ends after that element, so the
  // sink knows the binding for the element's whole life.
  EXPECT_EQ(f.sink.events, (Events{"BP:p|u", "B:u|a|p:a|1", "E:u|a|p:a|1", "EP:p"}));

  Fixture d;
  ASSERT_EQ(d.Parse("<a xmlns=\"u\" k=\"v\"><b/></a>"), 0);
  // The default namespace has an empty prefix and passes on to b, while the attribute k does not
  // appear in the events.
  EXPECT_EQ(d.sink.events,
            (Events{"BP:|u", "B:u|a|a|0", "B:u|b|b|1", "E:u|b|b|1", "E:u|a|a|0", "EP:"}));
}

TEST(XmlElements, UnknownPrefixes) {
  Fixture f;
  EXPECT_EQ(f.Parse("<x:a/>"), kXmlUnknownElementPrefix);
  EXPECT_EQ(f.parser.ErrorText(), "Unknown element prefix (can't find namespace): x");

  Fixture ignore;
  // With this flag the problem is reported as an error event and parsing goes on. As no address is
  // known, the whole "x:a" then serves as the local name.
  ignore.parser.Settings().flags |= kIgnoreBadElementPrefixes;
  ASSERT_EQ(ignore.Parse("<x:a/>"), 0);
  EXPECT_EQ(ignore.sink.events[0], "ERR:202:Unknown element prefix (can't find namespace): x");
  EXPECT_EQ(ignore.sink.events[1], "B:|x:a|x:a|1");

  // Attribute prefixes matter only when the DOM is built; xml needs no declaration.
  Fixture plain;
  EXPECT_EQ(plain.Parse("<a q:k='1' xml:lang='en'/>"), 0);
  Fixture dom;
  dom.parser.Settings().build_dom = true;
  EXPECT_EQ(dom.Parse("<a q:k='1'/>"), kXmlUnknownAttrPrefix);
  EXPECT_EQ(dom.parser.ErrorText(), "Unknown attribute prefix (can't find namespace): q");
  Fixture xml;
  xml.parser.Settings().build_dom = true;
  ASSERT_EQ(xml.Parse("<a xml:lang='en'/>"), 0);
  xml.parser.Dom().SetCurrent(xml.parser.Dom().Root());
  EXPECT_EQ(xml.parser.GetAttrNamespace(0), "");  // no record: the binding is implicit
  EXPECT_EQ(xml.parser.GetAttrName(0), "lang");
}

TEST(XmlElements, UnbalancedEndTags) {
  // The three cases are a wrong name, an end with nothing open, and an end for an element that its
  // empty tag had already closed.
  for (const char* doc : {"<a></b>", "</a>", "<a/></a>"}) {
    for (bool dom : {false, true}) {
      Fixture f;
      f.parser.Settings().build_dom = dom;
      int rc = f.Parse(doc);
      EXPECT_EQ(rc, kXmlUnbalancedTag) << doc;
      EXPECT_TRUE(f.parser.ErrorText().starts_with("Unbalanced element tag: ")) << doc;
      // The end event goes out before the error is returned, so a sink sees the unbalanced tag as
      // its last event.
      EXPECT_TRUE(f.sink.events.back().starts_with("E:")) << doc;
    }
  }
  Fixture loose;
  loose.parser.Settings().validate = false;
  EXPECT_EQ(loose.Parse("<a></b>"), 0);
  EXPECT_EQ(loose.sink.events.back(), "E:|b|b|0");
}

TEST(XmlElements, SgmlTagsCloseUnlistedElements) {
  Fixture f;
  f.parser.Settings().validate = false;
  f.parser.AddSgmlTag("P");
  f.parser.AddSgmlTag("P");
  // The list is kept as text with a space on both sides of a name, and adding a name twice leaves
  // one entry.
  EXPECT_EQ(f.parser.SgmlTags(), " P ");
  ASSERT_EQ(f.Parse("<P>x<BR>y</P>"), 0);
  // BR is not on the list, so the end of P closes it first. The sink gets an end event that has no
  // tag in the input, and the kept text gains a matching "</BR>".
  EXPECT_EQ(f.sink.events,
            (Events{"B:|P|P|0", "C:x", "B:|BR|BR|0", "C:y", "E:|BR|BR|0", "E:|P|P|0"}));
  EXPECT_EQ(f.parser.KeptText(), "<P>x<BR>y</BR></P>");

  Fixture g;
  g.parser.Settings().validate = false;
  g.parser.AddSgmlTag("UL");
  ASSERT_EQ(g.Parse("<UL><LI>a<LI>b</UL>"), 0);
  // An unlisted element is also closed when the next tag opens, so the two LI elements become
  // siblings instead of nesting.
  EXPECT_EQ(g.parser.KeptText(), "<UL><LI>a</LI><LI>b</LI></UL>");
}

TEST(XmlElements, ScriptContentIsText) {
  Fixture f;
  f.parser.Settings().validate = false;
  ASSERT_EQ(f.Parse("<SCRIPT>if (a<b) x();</SCRIPT><i/>"), 0);
  // Inside SCRIPT the "<" of "a<b" starts no tag. The text is still split in front of it, so a
  // sink must be ready to join several character events.
  EXPECT_EQ(f.sink.events, (Events{"B:|SCRIPT|SCRIPT|0", "C:if (a", "C:<b) x();",
                                   "E:|SCRIPT|SCRIPT|0", "B:|i|i|1", "E:|i|i|1"}));
}

TEST(XmlElements, ListLimits) {
  std::string deep;
  // One tag more than the 256 levels allowed, so the last one triggers the error.
  for (int i = 0; i < 257; ++i) deep += "<a>";
  Fixture f;
  EXPECT_EQ(f.parser.Input(deep), kXmlLimitReached);
  EXPECT_EQ(f.parser.ErrorText(), "Elements nested too deeply: the limit is 256 levels.");

  // Without validation nothing is counted, so any depth passes without recursion.
  Fixture loose;
  loose.parser.Settings().validate = false;
  std::string million;
  for (int i = 0; i < 1000000; ++i) million += "<a>";
  EXPECT_EQ(loose.parser.Input(million), 0);

  std::string attrs = "<a";
  for (int i = 0; i < 257; ++i) attrs += " k" + std::to_string(i) + "='v'";
  Fixture g;
  EXPECT_EQ(g.parser.Input(attrs + "/>"), kXmlLimitReached);
}

TEST(XmlElements, LiveAccessorsInsideStartElement) {
  Fixture f;
  std::vector<std::string> seen;
  // The accessors are read from inside the start event, where they describe the element being
  // started although no tree is built.
  f.sink.on_event = [&](const std::string& e) {
    if (e.starts_with("B:b")) return 0;
    if (!e.starts_with("B:")) return 0;
    EXPECT_TRUE(f.parser.InStartElement());
    for (uint32_t i = 0; i < f.parser.AttrCount(); ++i) {
      seen.push_back(f.parser.GetAttrPrefix(i) + "|" + f.parser.GetAttrNamespace(i) + "|" +
                     f.parser.GetAttrName(i) + "|" + f.parser.GetAttrValue(i));
    }
    for (uint32_t i = 0; i < f.parser.NamespaceCount(); ++i) {
      seen.push_back("ns " + f.parser.GetNamespacePrefix(i) + "=" + f.parser.GetNamespaceUri(i));
    }
    return 0;
  };
  ASSERT_EQ(f.Parse("<r xmlns:p='u' p:x='1' y='2'/>"), 0);
  EXPECT_FALSE(f.parser.InStartElement());
  EXPECT_EQ(seen, (std::vector<std::string>{"p|u|x|1", "||y|2", "ns p=u"}));
}

TEST(XmlElements, HandlerResetStopsTheStep) {
  // A reset from inside any event must neither report the pending text again nor touch freed
  // state afterwards.
  for (const char* at : {"C:", "B:", "E:", "W:", "!:", "&:", "BP:", "EP:"}) {
    Fixture f;
    f.parser.Settings().build_dom = true;
    int resets = 0;
    f.sink.on_event = [&](const std::string& e) {
      // The counter rises with each matching event, even one that no longer resets. A value above
      // 3 would therefore mean that the same text was reported over and over after the resets.
      if (e.starts_with(at) && resets++ < 3) f.parser.Reset();
      return 0;
    };
    f.parser.Input("<r xmlns:p='u'> text &amp; more\n<!--c--><p:b a='1'/> </r>");
    EXPECT_LE(resets, 3) << at;
    EXPECT_EQ(f.parser.Input("<z/>"), 0) << at;
  }
}

TEST(XmlElements, ResetFromCharactersDoesNotReportTheTextAgain) {
  Fixture f;
  int resets = 0;
  f.sink.on_event = [&](const std::string& e) {
    if (e.starts_with("C:") && resets++ == 0) f.parser.Reset();
    return 0;
  };
  f.parser.Input("<r>pending text<a/>");
  EXPECT_EQ(resets, 1);
  // The text appears once, although the reset came while it was being delivered.
  EXPECT_EQ(f.sink.events, (Events{"B:|r|r|0", "C:pending text"}));
}

TEST(XmlElements, InputFromAHandlerIsParsedNext) {
  // Input fed from inside an event is parsed as if it came right after the byte being handled:
  // here inside the element just started, whose name and attributes must survive the handler.
  // Names and values are long enough to live outside the strings that hold them.
  const std::string outer = "outer_element_name_" + std::string(20, 'o');
  const std::string inner = "inner_element_name_" + std::string(20, 'i');
  const std::string value = "an attribute value long enough to be allocated";
  const std::string doc = "<" + outer + " y='" + value + "'>t</" + outer + ">";
  const std::string fed = "<" + inner + " x='1'><c/></" + inner + ">";
  for (bool whole : {true, false}) {
    Fixture f;
    f.parser.Settings().build_dom = true;
    int feeds = 0;
    f.sink.on_event = [&](const std::string& e) {
      // The start of the inner element matches as well, so the counter is needed to keep the
      // handler from feeding the same text again without end.
      if (e.starts_with("B:") && feeds++ == 0) {
        EXPECT_EQ(f.parser.Input(fed), 0);
      }
      return 0;
    };
    if (whole) {
      ASSERT_EQ(f.parser.Input(doc), 0);
    } else {
      for (char c : doc) ASSERT_EQ(f.parser.PutByte(static_cast<unsigned char>(c)), 0);
    }
    ASSERT_EQ(f.parser.Finish(), 0) << whole;
    // The fed element sits between the start of the outer one and its text "t", in both modes.
    // With the whole document in one call, the parser therefore has to take the fed bytes before
    // the rest of the piece it is working on.
    EXPECT_EQ(f.sink.events,
              (Events{"B:|" + outer + "|" + outer + "|0", "B:|" + inner + "|" + inner + "|0",
                      "B:|c|c|1", "E:|c|c|1", "E:|" + inner + "|" + inner + "|0", "C:t",
                      "E:|" + outer + "|" + outer + "|0"}))
        << whole;
    ASSERT_EQ(f.parser.SelectPath("/" + outer), 0) << whole;
    EXPECT_EQ(f.parser.AttrCount(), 1u);
    EXPECT_EQ(f.parser.GetAttrValue(0), value);
    EXPECT_EQ(f.parser.Dom().ElementText(f.parser.Dom().Current()), "t");
    ASSERT_EQ(f.parser.SelectPath("/" + outer + "/" + inner + "/c"), 0) << whole;
    ASSERT_EQ(f.parser.SelectPath("/" + outer + "/" + inner), 0) << whole;
    EXPECT_EQ(f.parser.GetAttrValue(0), "1");
    std::string_view span;
    ASSERT_EQ(f.parser.GetSubTree(span), 0);
    // The span has to match the fed text exactly, which shows that the markup offsets take the
    // inserted bytes into account.
    EXPECT_EQ(span, fed);
  }
}

TEST(XmlElements, SgmlClosingKeepsNamespaceRecordsWithTheirTag) {
  Fixture f;
  f.parser.Settings().build_dom = true;
  f.parser.AddSgmlTag("r");
  ASSERT_EQ(f.parser.Input("<r><a>t<b xmlns:p='u' p:k='1'/></r>"), 0);
  // Only r is listed, so opening b closes a and b becomes the second child of r. The record for p
  // must belong to b, although the parser reads the declaration in the same tag that closes a.
  ASSERT_EQ(f.parser.SelectPath("/r/[2]"), 0);
  EXPECT_EQ(f.parser.Dom().GetQualifiedName(), "b");
  EXPECT_EQ(f.parser.GetNamespacePrefix(0), "p");
  EXPECT_EQ(f.parser.GetNamespaceUri(0), "u");
  EXPECT_EQ(f.parser.GetAttrNamespace(0), "u");
  ASSERT_EQ(f.parser.SelectPath("/r/a"), 0);
  EXPECT_EQ(f.parser.Dom().ElementText(f.parser.Dom().Current()), "t");
}

TEST(XmlElements, NonzeroSinkResultStopsParse) {
  Fixture f;
  f.sink.on_event = [](const std::string& e) { return e.starts_with("B:|b") ? 77 : 0; };
  // The sink's number comes back unchanged from Input. Parsing stops on the spot, so not even the
  // end event of the empty b follows.
  EXPECT_EQ(f.parser.Input("<a><b/><c/></a>"), 77);
  EXPECT_EQ(f.sink.events.back(), "B:|b|b|1");
}

}  // namespace
}  // namespace zentrik::xml

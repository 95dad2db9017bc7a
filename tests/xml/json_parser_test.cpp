/*
 * Feeds JSON texts to JsonParser and checks the events it raises, the tree it builds and the paths
 * that select within that tree. A recording subclass turns events into prefixed strings, so a
 * parse can be compared as a list. Much of the checking is by equivalence: the same text goes in
 * whole, in pieces and byte by byte, and the outcomes must match. The remaining tests cover
 * refused input, very deep or long documents, and handlers that reset the parser while it is
 * parsing. Options such as build_tree and keep_text are set before the first input.
 */
#include <gtest/gtest.h>

#include <random>

#include "xml/json_parser.h"

namespace zentrik::xml {
namespace {

using Events = std::vector<std::string>;

// Copies each view into a string of its own, because a list that kept the views would depend on
// the parser's buffers after the handler returns. The letter before the colon tells the kinds
// apart: C for characters, E for an end, W for whitespace and B for a start.
class RecordingJson : public JsonParser {
 public:
  Events events;
  void OnCharacters(std::string_view text) override { events.push_back("C:" + std::string(text)); }
  void OnEndElement(std::string_view name) override { events.push_back("E:" + std::string(name)); }
  void OnIgnorableWhitespace(std::string_view text) override {
    events.push_back("W:" + std::string(text));
  }
  void OnStartElement(std::string_view name) override {
    events.push_back("B:" + std::string(name));
  }
};

struct Parsed {
  int rc;
  Events events;
};

// Each call uses a fresh parser, so cases cannot affect one another. The tree is on by default
// because end events carry element names only then, as WithoutTree shows.
Parsed Parse(std::string_view text, bool tree = true) {
  RecordingJson parser;
  parser.build_tree = tree;
  parser.keep_text = true;
  int rc = parser.Input(text);
  return {rc, parser.events};
}

TEST(JsonParser, Events) {
  struct Case {
    const char* input;
    Events events;
  };
  // The outermost container is reported as an element named "json", and array items get an empty
  // name. An empty container raises an end with no start: "{}" inside "a" gives B:a, E:, E:a.
  // Names lose their escapes, so k\"q becomes k"q, while string values keep both quotes and
  // escapes. An array item starts at the bracket or comma before it, which is why the space in
  // "[true, NULL" comes after the second "B:". Literals match in either case, and number
  // characters are passed on without a grammar check, as 1e5- shows.
  const Case cases[] = {
      {"{\"a\":1,\"b\":[2,3]}",
       {"B:json", "B:a", "C:1", "E:a", "B:b", "B:", "C:2", "E:", "B:", "C:3", "E:", "E:b",
        "E:json"}},
      {"{}", {"B:json", "E:", "E:json"}},
      {"[]", {"B:json", "B:", "E:", "E:json"}},
      {"{\"a\":{}}", {"B:json", "B:a", "E:", "E:a", "E:json"}},
      {"{\"a\":[],\"b\":1}", {"B:json", "B:a", "B:", "E:", "E:a", "B:b", "C:1", "E:b", "E:json"}},
      {"{ \"k\\\"q\" : \"v\\\"w\" }",
       {"B:json", "W: ", "B:k\"q", "W: ", "W: ", "C:\"v\\\"w\"", "E:k\"q", "W: ", "E:json"}},
      {"[\"\\u005c\"]", {"B:json", "B:", "C:\"\\u005c\"", "E:", "E:json"}},
      {"[true, NULL, False]",
       {"B:json", "B:", "C:true", "E:", "B:", "W: ", "C:NULL", "E:", "B:", "W: ", "C:False",
        "E:", "E:json"}},
      {"[1e5-]", {"B:json", "B:", "C:1e5-", "E:", "E:json"}},
  };
  for (const Case& c : cases) {
    Parsed p = Parse(c.input);
    EXPECT_EQ(p.rc, 0) << c.input;
    EXPECT_EQ(p.events, c.events) << c.input;
  }
}

TEST(JsonParser, WholeTextAndSingleBytesAgree) {
  // Runs of string bytes, numbers and whitespace are taken in one step; so is a digit that
  // ExtraWhitespaceChars makes whitespace, which must still end a number.
  const std::string doc =
      "{\"key \\\"q\\\" long\":\"value with \\\" and \\u0041 inside\", \"n\":[1,\"\",\"x\"],"
      "  \r\n\t \"m\" :\t[ -12.5e+3 , 12345 , 17 ,true ,{ }]  }  ";
  // With "7" as whitespace, the 17 in the document is the number 1 followed by whitespace, so a
  // fast path that swallows digits in one run has to stop there.
  for (const char* extra : {"", "7"}) {
    RecordingJson whole, bytes;
    for (RecordingJson* p : {&whole, &bytes}) {
      p->build_tree = true;
      p->keep_text = true;
      p->SetExtraWhitespaceChars(extra);
    }
    ASSERT_EQ(whole.Input(doc), 0) << extra;
    // The cast keeps a byte of 0x80 or more from turning negative where char is signed.
    for (char c : doc) ASSERT_EQ(bytes.PutByte(static_cast<unsigned char>(c)), 0) << extra;
    EXPECT_EQ(whole.events, bytes.events) << extra;
    EXPECT_EQ(whole.Position(), bytes.Position());
    EXPECT_EQ(whole.KeptText(), bytes.KeptText());
    EXPECT_EQ(whole.NameOf(whole.Child(whole.Root(), 0)), "key \"q\" long");
    EXPECT_TRUE(whole.IsComplete());
  }
}

// Everything a parse leaves: its result, events, position, kept text and tree.
std::string Outcome(RecordingJson& parser, int rc) {
  std::string out = std::to_string(rc) + "@" + std::to_string(parser.Position()) + "|";
  for (const std::string& e : parser.events) out += e + "|";
  out += "kept:" + parser.KeptText() + "|";
  // The nodes in document order with their links, texts and extents.
  std::vector<uint32_t> stack;
  // Node number 0 means that there is no node, so a parse that built nothing adds no tree to the
  // outcome.
  if (parser.Root() != 0) stack.push_back(parser.Root());
  // An explicit stack replaces recursion, so a deeply nested tree cannot exhaust the call stack.
  while (!stack.empty()) {
    const uint32_t n = stack.back();
    stack.pop_back();
    const JsonNode& node = parser.Node(n);
    out += std::to_string(n) + "<" + std::to_string(node.parent) + ":" +
           std::string(parser.NameOf(n)) + "=" + std::string(parser.ValueOf(n)) + "[" +
           std::to_string(node.start) + "," + std::to_string(node.end) + "]#" +
           std::to_string(node.child_count) + "|";
    // Children are pushed last to first, so the first child is popped next and the nodes come out
    // in document order. Counting from child_count down to 1 and using i - 1 avoids the wrap that
    // an unsigned index would have below 0.
    for (uint32_t i = node.child_count; i > 0; --i) stack.push_back(parser.Child(n, i - 1));
  }
  return out;
}

// Tokens are taken whole from the piece they lie in and carried over when a piece cuts them:
// cut anywhere, fed a byte at a time or in random pieces, a text parses as it does whole,
// including the byte where it is refused.
TEST(JsonParser, PiecesParseAsTheWhole) {
  // The last four texts are refused at different points: after a complete value, inside a literal,
  // just behind a literal, and at a closing brace that does not match. Since Outcome includes the
  // position, a parser that noticed the error a byte early or late in some split would fail.
  const char* docs[] = {
      "({\"k\\\"q\":\"v \\\" \\u0041\\u\"abc\", \"n\" : [ -1.5e+3,17 ,true,null, FALSE,[],{} ,"
      "[[\"\"]]], \"o\":{\"p\":{\"q\":\"\"}},\r\n\t\"\":0,} ) ",
      "[1 , \"x\"\t,{\"a\":[{}]} ]   ",
      "{\"a\": 1 x, \"b\": 2}",
      "[tru]",
      "[true5]",
      "{\"a\":[1,}",
  };
  // The fixed seed gives the same cuts on each run, so a failure can be repeated.
  std::mt19937 random(25);
  for (const char* extra : {"", "7"}) {
    for (std::string_view doc : docs) {
      auto parse = [&](const std::vector<size_t>& cuts) {
        RecordingJson parser;
        parser.build_tree = true;
        parser.keep_text = true;
        parser.SetExtraWhitespaceChars(extra);
        int rc = 0;
        size_t from = 0;
        // Each entry is the end offset of a piece that begins where the previous one ended: {3,
        // 10} feeds bytes 0 to 2 and then 3 to 9. Feeding stops at the first error, so that the
        // position stays at the refused byte.
        for (size_t to : cuts) {
          if (rc == 0) rc = parser.Input(doc.substr(from, to - from));
          from = to;
        }
        return Outcome(parser, rc);
      };
      const std::string whole = parse({doc.size()});
      // The ends are included on purpose: a cut at 0 gives an empty first piece and a cut at the
      // full size an empty last one, and neither may change the result.
      for (size_t cut = 0; cut <= doc.size(); ++cut)
        EXPECT_EQ(parse({cut, doc.size()}), whole) << doc << " cut at " << cut << extra;
      std::vector<size_t> bytes;
      for (size_t i = 1; i <= doc.size(); ++i) bytes.push_back(i);
      EXPECT_EQ(parse(bytes), whole) << doc << " byte by byte" << extra;
      for (int round = 0; round < 20; ++round) {
        std::vector<size_t> cuts;
        for (size_t at = 0; at < doc.size();) {
          // Pieces are 1 to 7 bytes long. The 1 guarantees progress, and the clamp makes the last
          // cut fall on the end of the text.
          at = std::min(doc.size(), at + 1 + random() % 7);
          cuts.push_back(at);
        }
        EXPECT_EQ(parse(cuts), whole) << doc << " in random pieces" << extra;
      }
    }
  }
}

TEST(JsonParser, AcceptsAndRefuses) {
  // The parser is more lenient than the JSON standard: it accepts a pair of parentheses around the
  // text, a trailing comma and literals in capitals.
  for (const char* ok : {"({\"a\":1})", "{\"a\":1,}", "[1,]", " [ ] ", "[TRUE]"}) {
    EXPECT_EQ(Parse(ok).rc, 0) << ok;
  }
  // Parentheses have to be opened before they are closed, the top level must be a container, a
  // byte order mark is not skipped, and nothing but whitespace may follow the end.
  for (const char* bad : {"[tru]", "[truex]", "{\"a\":1})", "{\"a\" 1}", "1", "\"s\"",
                          "\xEF\xBB\xBF[]", "{\"a\":]", "[}]", "{]", "[1]x", "[1 2]"}) {
    EXPECT_EQ(Parse(bad).rc, kJsonInvalidMarkup) << bad;
  }
  JsonParser parser;
  EXPECT_EQ(parser.Input("{\"a\" 1}"), kJsonInvalidMarkup);
  EXPECT_EQ(parser.last_error_text(), "Invalid JSON markup.");
}

TEST(JsonParser, TellsWhenInputIsCutOff) {
  JsonParser parser;
  // A text that stops halfway is not an error, since more input may follow. After the last piece a
  // caller has to ask IsComplete, because a result of 0 does not say that the document ended.
  ASSERT_EQ(parser.Input("{\"a\":[1"), 0);
  EXPECT_TRUE(parser.HasOpenContainer());
  EXPECT_FALSE(parser.IsComplete());
  ASSERT_EQ(parser.Input("]}"), 0);
  EXPECT_FALSE(parser.HasOpenContainer());
  EXPECT_TRUE(parser.IsComplete());
}

TEST(JsonParser, TreeShape) {
  JsonParser parser;
  parser.build_tree = true;
  ASSERT_EQ(parser.Input("{\"a\":1,\"b\":[2,{\"c\":\"x\"}],\"e\":{},\"f\":[],\"g\":1,}"), 0);
  uint32_t root = parser.Root();
  EXPECT_EQ(parser.NameOf(root), "json");
  // The six are a, b, e, f, g and the unnamed node that the trailing comma leaves.
  ASSERT_EQ(parser.Node(root).child_count, 6u);
  EXPECT_EQ(parser.ValueOf(parser.Child(root, 0)), "1");
  uint32_t b = parser.Child(root, 1);
  EXPECT_EQ(parser.NameOf(b), "b");
  ASSERT_EQ(parser.Node(b).child_count, 2u);
  uint32_t object = parser.Child(b, 1);
  EXPECT_EQ(parser.ValueOf(parser.Child(object, 0)), "\"x\"");
  EXPECT_EQ(parser.Node(parser.Child(root, 2)).child_count, 0u);  // {} leaves no node
  EXPECT_EQ(parser.Node(parser.Child(root, 3)).child_count, 0u);  // [] neither
  EXPECT_EQ(parser.NameOf(parser.Child(root, 5)), "");            // the trailing comma's node
  // An index past the last child gives 0, the number for no node.
  EXPECT_EQ(parser.Child(root, 6), 0u);
}

TEST(JsonParser, Paths) {
  JsonParser parser;
  parser.build_tree = true;
  parser.keep_text = true;
  ASSERT_EQ(parser.Input("{\"a\":1, \"b\":[2,3,{\"x\":true}], \"A\":7}"), 0);
  struct Case {
    const char* path;
    const char* value;
    const char* path_text;
  };
  // Names match without regard to case, so "a[2]" skips the first "a" and finds "A", and PathText
  // then reports the name as the document spells it. Positions count from 1: with three items,
  // last() is 3 and last()-2 is 1. An unnamed array item is written as its position.
  const Case cases[] = {
      {"/json/a", "1", "/json/a"},
      {"/JSON/A", "1", "/json/a"},
      {"/json/*", "1", "/json/a"},
      {"/json/b/[2]", "3", "/json/b/[2]"},
      {"/json/b/[last()]", "", "/json/b/[3]"},
      {"/json/b/[last()-2]", "2", "/json/b/[1]"},
      {"/json/a[2]", "7", "/json/A"},
      {"/json/b/[3]/x", "true", "/json/b/[3]/x"},
      {"/json/b/..", "", "/json"},
      {"/json/b/./[1]", "2", "/json/b/[1]"},
  };
  for (const Case& c : cases) {
    bool found = false;
    ASSERT_EQ(parser.SelectPath(c.path, found), 0) << c.path;
    ASSERT_TRUE(found) << c.path;
    EXPECT_EQ(parser.ValueOf(parser.Selected()), c.value) << c.path;
    EXPECT_EQ(parser.PathText(), c.path_text) << c.path;
  }
  // A path that matches nothing still returns 0, and so does one with an unknown expression in its
  // brackets; the caller has to look at found. It starts out true here to prove that the call
  // clears it.
  for (const char* missing : {"/json/c", "/json/b/[4]", "/json/b/[0]", "/other", "/json[2]",
                              "/json/b/[last()-x]", "/json/b/[first()]"}) {
    bool found = true;
    EXPECT_EQ(parser.SelectPath(missing, found), 0) << missing;
    EXPECT_FALSE(found) << missing;
  }
  bool found = false;
  ASSERT_EQ(parser.SelectPath("/json/b", found), 0);
  ASSERT_EQ(parser.SelectPath("[1]", found), 0);  // relative to the selection
  EXPECT_EQ(parser.ValueOf(parser.Selected()), "2");
  EXPECT_EQ(parser.SelectPath(".", found), 0);
  EXPECT_FALSE(found);
}

TEST(JsonParser, SubTrees) {
  JsonParser parser;
  parser.build_tree = true;
  parser.keep_text = true;
  ASSERT_EQ(parser.Input("({\"a\":1,\"b\": [2, true ] ,\"c\":\"s\"})"), 0);
  bool found;
  struct Case {
    const char* path;
    const char* text;
  };
  // The text is cut from the input as written. A member includes its name, and an array item
  // begins right behind the bracket or comma, so "[2]" yields the space before true but not the
  // one after it. The outer parentheses do not belong to the root.
  for (const Case& c :
       std::initializer_list<Case>{{"/json", "{\"a\":1,\"b\": [2, true ] ,\"c\":\"s\"}"},
                                   {"/json/a", "\"a\":1"},
                                   {"/json/b", "\"b\": [2, true ]"},
                                   {"/json/b/[1]", "2"},
                                   {"/json/b/[2]", " true"},
                                   {"/json/c", "\"c\":\"s\""}}) {
    ASSERT_EQ(parser.SelectPath(c.path, found), 0);
    ASSERT_TRUE(found) << c.path;
    EXPECT_EQ(parser.GetSubTree(), c.text) << c.path;
  }
}

TEST(JsonParser, WithoutTree) {
  Parsed p = Parse("{\"a\":1}", false);
  EXPECT_EQ(p.events, (Events{"B:json", "B:a", "C:1", "E:", "E:"}));
  JsonParser parser;
  ASSERT_EQ(parser.Input("{\"a\":1}"), 0);
  bool found;
  EXPECT_EQ(parser.SelectPath("/json/a", found), kJsonNoTree);
  EXPECT_EQ(parser.last_error_text(), "DOM tree unavailable (set BuildDOM to TRUE and reparse).");
  EXPECT_EQ(parser.FindPath("/json"), 0u);
  EXPECT_EQ(parser.CheckChildIndex(0), kJsonNoElements);
}

TEST(JsonParser, ChildIndexChecks) {
  JsonParser parser;
  parser.build_tree = true;
  ASSERT_EQ(parser.Input("[1,2]"), 0);
  bool found;
  ASSERT_EQ(parser.SelectPath("/json", found), 0);
  // This index counts from 0, unlike the positions in a path: with two children, 1 is the last
  // that is accepted.
  EXPECT_EQ(parser.CheckChildIndex(1), 0);
  EXPECT_EQ(parser.CheckChildIndex(2), kJsonBadElementIndex);
  EXPECT_EQ(parser.last_error_text(), "Invalid element index.");
}

TEST(JsonParser, MillionNestedBrackets) {
  JsonParser parser;
  parser.build_tree = true;
  parser.keep_text = true;
  // One recursive call per level would overflow the call stack here, so parsing, selecting,
  // BuildPath and Reset all have to work by iteration.
  std::string deep(1000000, '[');
  ASSERT_EQ(parser.Input(deep), 0);
  std::string path = "/json";
  for (int i = 0; i < 1000; ++i) path += "/[1]";
  bool found = false;
  ASSERT_EQ(parser.SelectPath(path, found), 0);
  EXPECT_TRUE(found);
  ASSERT_EQ(parser.Input(std::string(1000000, ']')), 0);
  EXPECT_TRUE(parser.IsComplete());
  uint32_t node = parser.Root();
  while (parser.Node(node).first_child != 0) node = parser.Node(node).first_child;
  // A level adds the four characters "/[1]", so a path through nearly a million levels is well
  // past this bound.
  EXPECT_GT(parser.BuildPath(node).size(), 1000000u);
  parser.Reset();
}

TEST(JsonParser, ChildReadsStayLinear) {
  std::string doc = "[";
  for (int i = 0; i < 50000; ++i) doc += std::to_string(i) + ",";
  doc += "0]";
  JsonParser parser;
  parser.build_tree = true;
  ASSERT_EQ(parser.Input(doc), 0);
  // If Child walked from the first sibling on each call, this loop would take about 1.25 billion
  // steps. No time is measured, so such a change would show as a very slow test and not as a
  // failed one.
  for (uint32_t i = 0; i < 50000; ++i) {
    ASSERT_EQ(parser.ValueOf(parser.Child(parser.Root(), i)), std::to_string(i));
  }
}

TEST(JsonParser, HandlerResetIsSafe) {
  struct Resetting : RecordingJson {
    int resets = 0;
    void OnStartElement(std::string_view name) override {
      RecordingJson::OnStartElement(name);
      // The counter is touched only when the name is "b", and the reset happens on its first
      // start, so a value of 1 afterwards shows that the start was reported once.
      if (name == "b" && resets++ == 0) Reset();
    }
  } parser;
  parser.build_tree = true;
  parser.Input("{\"a\":[1],\"b\":{\"c\":2}}");
  EXPECT_EQ(parser.resets, 1);
  EXPECT_EQ(parser.Input("[1]"), 0);
}

// The kept text holds what was parsed: up to the refused byte after an error, and only the
// bytes after a reset that a handler made (the byte that raised the event goes with it), whether
// the text comes whole or byte by byte.
TEST(JsonParser, KeptTextFollowsWhatWasParsed) {
  // Resets the parser from three kinds of event, each with a trigger that the cases below can
  // place at a chosen byte.
  struct Resetting : JsonParser {
    void OnStartElement(std::string_view name) override {
      if (name == "r") Reset();
    }
    void OnCharacters(std::string_view text) override {
      if (text == "\"r\"" || text == "7") Reset();
    }
    void OnIgnorableWhitespace(std::string_view text) override {
      if (text == "  ") Reset();
    }
  };
  struct Case {
    const char* input;
    int rc;
    const char* kept;
  };
  // In the second case the quote that closes "r" raises the start event, so the reset drops
  // everything up to that quote and "[ 2 ] " is parsed as a new document, which is why the missing
  // colon is no error. In "[7 [2] " the space ends the number and goes with it. In the last case
  // the x ends the run of two spaces and is dropped too.
  const Case cases[] = {
      {"{\"a\": 1 x, \"b\": 2}", kJsonInvalidMarkup, "{\"a\": 1 x"},
      {"{\"a\":1, \"r\"[ 2 ] ", 0, "[ 2 ] "},
      {"{\"a\":\"r\"[1] ", 0, "[1] "},
      {"[7 [2] ", 0, "[2] "},
      {"[1,  x[3]", 0, "[3]"},
  };
  for (const Case& c : cases) {
    Resetting whole, bytes;
    for (JsonParser* p : {static_cast<JsonParser*>(&whole), static_cast<JsonParser*>(&bytes)}) {
      p->build_tree = true;
      p->keep_text = true;
    }
    EXPECT_EQ(whole.Input(c.input), c.rc) << c.input;
    int rc = 0;
    // Stops at the first error, so that the byte-wise parser has seen the same bytes as the one
    // that refused the whole text.
    for (const char* b = c.input; *b && rc == 0; ++b)
      rc = bytes.PutByte(static_cast<unsigned char>(*b));
    EXPECT_EQ(rc, c.rc) << c.input;
    EXPECT_EQ(whole.KeptText(), c.kept) << c.input;
    EXPECT_EQ(bytes.KeptText(), c.kept) << c.input;
  }
}

}  // namespace
}  // namespace zentrik::xml

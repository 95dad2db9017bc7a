// Real documents from the system's iso-codes and shared-mime-info packages: our trees have the
// shapes that Python's parsers give (tests/interop/xml_shapes.py puts them in our terms), and
// the events do not depend on where the input is cut. The packages are in scripts/packages.txt;
// a missing document fails the test rather than passing it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "recording_sink.h"
#include "xml/json_parser.h"
#include "xml/xml_push_parser.h"

namespace zentrik::xml {
namespace {

namespace fs = std::filesystem;

// Well-formed documents, which Python's parser accepts.
const char* const kXmlDocuments[] = {
    "/usr/share/xml/iso-codes/iso_3166-1.xml",
    "/usr/share/xml/iso-codes/iso_4217.xml",
    "/usr/share/xml/iso-codes/iso_639-3.xml",
    "/usr/share/mime/packages/freedesktop.org.xml",
};
// This one holds a bare '&', which Python refuses and we take as text.
const char* const kLenientXmlDocument = "/usr/share/xml/iso-codes/iso_3166-2.xml";
const char* const kJsonDocuments[] = {
    "/usr/share/iso-codes/json/iso_3166-1.json",
    "/usr/share/iso-codes/json/iso_3166-2.json",
    "/usr/share/iso-codes/json/iso_4217.json",
    "/usr/share/iso-codes/json/iso_639-3.json",
};

// A file that cannot be opened gives an empty string; the fixture checks that the documents exist
// before a test gets here.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A line end at the very end of the text adds no empty line, and empty text gives no lines at all,
// which callers take as failure.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The reference shape from Python's parsers.
std::vector<std::string> PythonShape(const char* kind, const std::string& path) {
  // The script is found next to the data directory: "tests/data" leads to
  // "tests/interop/xml_shapes.py". The variable must not end in a slash, or parent_path would
  // strip just the slash.
  const char* data = std::getenv("ZENTRIK_TEST_DATA");
  fs::path script =
      fs::path(data != nullptr ? data : "tests/data").parent_path() / "interop" / "xml_shapes.py";
  // The quotes keep the shell from splitting a path at spaces.
  std::string command = "python3 '" + script.string() + "' " + kind + " '" + path + "'";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buf[65536];
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    // A script that fails midway may already have printed some lines. Dropping them makes the
    // comparison report a missing shape and not a misleading difference.
    if (pclose(pipe) != 0) out.clear();
  }
  return Lines(out);
}

// Keeps each node on one line. The backslash is doubled so that a real line end and a written
// backslash followed by 'n' stay distinct.
std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

// Turns each run of whitespace into one space and drops it at both ends: " a \n b " becomes "a b".
// A space is remembered first and written when the next visible character comes, so trailing
// whitespace never reaches the output.
std::string Collapsed(std::string_view text) {
  std::string out;
  bool space = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
      space = !out.empty();
    } else {
      if (space) out += ' ';
      space = false;
      out += c;
    }
  }
  return out;
}

// depth|expanded name|attributes|text for every element record, in document order.
std::vector<std::string> DomShape(const XmlDomBuffer& dom) {
  std::vector<std::string> lines;
  const uint32_t size = dom.Size();
  // Records lie one after another, and the field at 4 is used as the length that leads to the next
  // one. A length below 4 ends the walk, which also prevents an endless loop on zero.
  for (uint32_t at = 0; at < size && dom.Field(at, 4) >= 4; at += dom.Field(at, 4)) {
    // Records of other kinds are stepped over by their length.
    if (!dom.IsRecord(at, DomTag::kElement)) continue;
    int depth = 1;
    // Counts the parents up to offset 0, which means there is none, so the root has depth 1.
    for (uint32_t p = dom.Field(at, kElemParent); p != 0; p = dom.Field(p, kElemParent)) ++depth;
    std::string attrs;
    for (uint32_t i = 0; i < dom.Field(at, kElemAttrCount); ++i) {
      uint32_t attr = dom.AttributeRecord(at, i);
      if (!attrs.empty()) attrs += ' ';
      // URI and name are joined without a separator, the same form that expanded element names
      // have.
      attrs += dom.NamespaceUri(dom.AttributeNamespace(attr));
      attrs += dom.AttributeName(attr);
      attrs += '=';
      attrs += dom.AttributeValue(attr);
    }
    // Text is collapsed before it is escaped, so its line ends turn into spaces. Attribute values
    // are not collapsed, and their line ends appear as an escape.
    lines.push_back(std::to_string(depth) + "|" + Escaped(dom.ExpandedName(at)) + "|" +
                    Escaped(attrs) + "|" + Escaped(Collapsed(dom.ElementText(at))));
  }
  return lines;
}

// A JSON string verbatim, with its escapes decoded to UTF-8.
std::string DecodedString(std::string_view raw) {
  // Numbers, true, false and null carry no quotes and are returned as they stand.
  if (raw.size() < 2 || raw.front() != '"') return std::string(raw);
  raw = raw.substr(1, raw.size() - 2);
  std::string out;
  // Writes one code point as one to four UTF-8 bytes. For 0xE9 the first byte is 0xC0 | 3 = 0xC3
  // and the second 0x80 | 0x29 = 0xA9.
  auto put = [&out](uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | cp >> 6);
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | cp >> 12);
      out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | cp >> 18);
      out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  };
  // Holds the first half of a surrogate pair until the second half arrives; 0 means that none is
  // waiting.
  uint32_t high = 0;
  for (size_t i = 0; i < raw.size(); ++i) {
    // Copies ordinary characters, and also a backslash with nothing after it.
    if (raw[i] != '\\' || i + 1 >= raw.size()) {
      out += raw[i];
      continue;
    }
    char e = raw[++i];
    if (e == 'u' && i + 4 < raw.size() + 1) {
      uint32_t unit =
          static_cast<uint32_t>(std::stoul(std::string(raw.substr(i + 1, 4)), nullptr, 16));
      i += 4;
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        high = unit;
        continue;
      }
      // Joins the two halves: for D83D and DE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600. A unit
      // without a waiting half is a code point by itself.
      put(high != 0 ? 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00) : unit);
      high = 0;
      continue;
    }
    // The two strings match by position, so 'n' gives a line feed. A character not listed, such as
    // a quote, a slash or a backslash, stands for itself.
    const std::string_view from = "bfnrt", to = "\b\f\n\r\t";
    size_t k = from.find(e);
    out += k == std::string_view::npos ? e : to[k];
  }
  return out;
}

// depth|name (or []) |value for every node under the root, in document order.
std::vector<std::string> TreeShape(const JsonParser& parser) {
  std::vector<std::string> lines;
  // An explicit stack of node and depth replaces recursion, so deep documents do not use up the
  // call stack.
  std::vector<std::pair<uint32_t, int>> stack;
  // Index 0 ends a list of siblings. The root itself is not listed; its children start at depth 1.
  for (uint32_t c = parser.Node(parser.Root()).first_child; c != 0; c = parser.Node(c).next)
    stack.emplace_back(c, 1);
  std::reverse(stack.begin(), stack.end());
  while (!stack.empty()) {
    auto [node, depth] = stack.back();
    stack.pop_back();
    std::string_view name = parser.NameOf(node);
    lines.push_back(std::to_string(depth) + "|" + Escaped(name.empty() ? "[]" : name) + "|" +
                    Escaped(DecodedString(parser.ValueOf(node))));
    // Children are pushed in order and then reversed, which puts the first child on top, to be
    // visited next. The mark limits the reversal to these children; the entries below it are
    // waiting siblings whose order is already right.
    size_t mark = stack.size();
    for (uint32_t c = parser.Node(node).first_child; c != 0; c = parser.Node(c).next)
      stack.emplace_back(c, depth + 1);
    std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(mark), stack.end());
  }
  return lines;
}

// Compares the common part before the lengths, so a missing node is reported at the first place
// where the trees differ and not just as a wrong count.
void ExpectSameShape(const std::vector<std::string>& ours, const std::vector<std::string>& python,
                     const std::string& path) {
  ASSERT_FALSE(python.empty()) << "python3 gave no shape for " << path;
  size_t n = std::min(ours.size(), python.size());
  for (size_t i = 0; i < n; ++i) {
    ASSERT_EQ(ours[i], python[i]) << path << ", node " << i;
  }
  EXPECT_EQ(ours.size(), python.size()) << path;
}

// Folds every event into a digest, so that large documents need not keep them.
struct DigestSink : testing::RecordingSink {
  size_t digest = 0, count = 0;
  // The handler keeps a pointer to this object, so a copy of the sink would go on folding into the
  // original.
  DigestSink() {
    on_event = [this](const std::string& line) {
      // The multiplication makes the order of events count: the same events in another order give
      // a different digest.
      digest = digest * 1000003 ^ std::hash<std::string>{}(line);
      ++count;
      events.clear();
      return 0;
    };
  }
};

class RealDocuments : public ::testing::Test {
 protected:
  // A failed assertion or a skip in SetUp keeps the test body from running, so the tests may rely
  // on the files being there.
  void SetUp() override {
#ifdef _WIN32
    GTEST_SKIP() << "needs python3 and the system's documents: runs in the host build";
#endif
    for (const char* path : kXmlDocuments) ASSERT_TRUE(fs::exists(path)) << MissingText(path);
    ASSERT_TRUE(fs::exists(kLenientXmlDocument)) << MissingText(kLenientXmlDocument);
    for (const char* path : kJsonDocuments) ASSERT_TRUE(fs::exists(path)) << MissingText(path);
  }
  static std::string MissingText(const char* path) {
    return std::string(path) + " is missing: install iso-codes and shared-mime-info";
  }
};

TEST_F(RealDocuments, XmlTreesHaveThePythonShape) {
  for (const char* path : kXmlDocuments) {
    XmlPushParser parser;
    parser.SetEncoding("UTF-8");
    parser.Settings().build_dom = true;
    ASSERT_EQ(parser.Input(ReadFile(path)), 0) << path << ": " << parser.ErrorText();
    ASSERT_EQ(parser.Finish(), 0) << path << ": " << parser.ErrorText();
    // The assertions inside return from the helper alone, so after one mismatch the loop still
    // goes on to the next document.
    ExpectSameShape(DomShape(parser.Dom()), PythonShape("xml", path), path);
  }
}

TEST_F(RealDocuments, JsonTreesHaveThePythonShape) {
  for (const char* path : kJsonDocuments) {
    JsonParser parser;
    parser.build_tree = true;
    ASSERT_EQ(parser.Input(ReadFile(path)), 0) << path;
    // JSON input has no closing call here; asking for completeness is what catches a document that
    // ended too early.
    ASSERT_TRUE(parser.IsComplete()) << path;
    ExpectSameShape(TreeShape(parser), PythonShape("json", path), path);
  }
}

TEST_F(RealDocuments, XmlEventsDoNotDependOnTheCuts) {
  std::vector<const char*> paths(std::begin(kXmlDocuments), std::end(kXmlDocuments));
  paths.push_back(kLenientXmlDocument);
  for (const char* path : paths) {
    const std::string doc = ReadFile(path);
    // Parses the document in pieces of the given size and returns all that must not depend on
    // them: digest, number of events, final position and the raw tree records.
    auto parse = [&doc](size_t piece, bool quiet_hook) {
      struct Quiet : DigestSink {
        bool WantsCharacterHook() const override { return false; }
      };
      DigestSink loud;
      Quiet quiet;
      // The quiet sink refuses single characters, which allows text to be taken in runs; the loud
      // one keeps the parser on the path that goes byte by byte.
      DigestSink& sink = quiet_hook ? quiet : loud;
      XmlPushParser parser;
      parser.SetSink(&sink);
      parser.SetEncoding("UTF-8");
      parser.Settings().build_dom = true;
      for (size_t at = 0; at < doc.size(); at += piece) {
        // Pieces of one byte go through PutByte, so both ways of giving input are compared.
        if (piece == 1) {
          EXPECT_EQ(parser.PutByte(static_cast<unsigned char>(doc[at])), 0);
        } else {
          EXPECT_EQ(parser.Input(doc.substr(at, piece)), 0);
        }
      }
      EXPECT_EQ(parser.Finish(), 0);
      return std::make_tuple(sink.digest, sink.count, parser.Position(), parser.Dom().Records());
    };
    const auto whole = parse(doc.size(), true);
    // Guards against a comparison of two empty runs, which would be equal without proving
    // anything.
    EXPECT_GT(std::get<1>(whole), 100u) << path;
    EXPECT_EQ(parse(1, false), whole) << path << " byte by byte";
    // Pieces of 7 bytes cut through most longer names and values, while pieces of 4093 leave long
    // stretches whole with a cut now and then.
    for (size_t piece : {7, 4093}) EXPECT_EQ(parse(piece, true), whole) << path << " in " << piece;
  }
}

TEST_F(RealDocuments, JsonEventsDoNotDependOnTheCuts) {
  // The JSON parser reports through virtual methods and not through a sink, so the digest is kept
  // in a derived parser.
  struct Digest : JsonParser {
    size_t digest = 0, count = 0;
    void Fold(char kind, std::string_view text) {
      // The kind goes in front of the text, so that the same text reported as a name and as a
      // value gives different digests.
      digest = digest * 1000003 ^ std::hash<std::string>{}(kind + std::string(text));
      ++count;
    }
    void OnCharacters(std::string_view t) override { Fold('C', t); }
    void OnEndElement(std::string_view t) override { Fold('E', t); }
    void OnIgnorableWhitespace(std::string_view t) override { Fold('W', t); }
    void OnStartElement(std::string_view t) override { Fold('B', t); }
  };
  for (const char* path : kJsonDocuments) {
    const std::string doc = ReadFile(path);
    auto parse = [&doc](size_t piece) {
      Digest parser;
      parser.build_tree = true;
      for (size_t at = 0; at < doc.size(); at += piece) {
        EXPECT_EQ(piece == 1 ? parser.PutByte(static_cast<unsigned char>(doc[at]))
                             : parser.Input(doc.substr(at, piece)),
                  0);
      }
      EXPECT_TRUE(parser.IsComplete());
      // Of the tree just the number of nodes is compared here; its contents are compared with
      // Python in the test above.
      return std::make_tuple(parser.digest, parser.count, parser.Position(),
                             TreeShape(parser).size());
    };
    const auto whole = parse(doc.size());
    for (size_t piece : {1, 7, 4093}) EXPECT_EQ(parse(piece), whole) << path << " in " << piece;
  }
}

}  // namespace
}  // namespace zentrik::xml

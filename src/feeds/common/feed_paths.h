#pragma once
// What both feed engines share besides the writers: the parser they read documents with, the
// rebuilding of extension markup for a write by path, and whole-file reads and writes.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "feeds/common/feed_text.h"
#include "xml/xml_parser.h"

namespace zentrik {
class EngineBase;
}

namespace zentrik::feeds {

enum FeedCode : int {
  kFeedIndex = 432,
  kFeedInvalidPath = 207,
  kFeedUnbalanced = 206,
  kFeedNoMarkup = 210,
  kFeedTooFewTags = 555,
  kFeedCannotOpenRead = 302,
  kFeedCannotOpenWrite = 302,
  kFeedWriteFailed = 128,
  kFeedReadFailed = 6,
};

inline constexpr char kInvalidXPathText[] = "Invalid XPath.";
inline constexpr char kTooFewTagsText[] = "Invalid index. There are not that many tags in the XML.";

// A parser set up for a feed document (namespaces, a DOM and the kept input), which also
// notes the namespace declarations of the root element as they are read.
class FeedXmlParser : public xml::XmlParser {
 public:
  // Starts a new document; the declarations noted before are forgotten.
  void Prepare();
  // Prepare, then feed the text. With `require_closed` an element left open fails with 206.
  int Parse(std::string_view text, bool require_closed);
  const std::vector<std::pair<std::string, std::string>>& root_declarations() const {
    return root_declarations_;
  }

  int StartElement(std::string_view uri, std::string_view local_name,
                   std::string_view qualified_name, int empty) override;
  int StartPrefixMapping(std::string_view prefix, std::string_view uri) override;

 private:
  std::vector<std::pair<std::string, std::string>> root_declarations_;
  bool root_seen_ = false;
};

// The new content of the parser's current element (the container) with the path's element or
// attribute set to the value, appended to out; missing elements are created. Errors go to
// the engine's error text.
int RebuildChildrenWithPath(EngineBase& engine, xml::XmlParser& parser, std::string& out,
                            std::string_view path, std::string_view value);

// A temporary parser's failure in the engine's error text. With explain_no_markup a document
// without markup (210) gets a text that says so.
int ReportParseError(EngineBase& engine, bool explain_no_markup, int code, std::string_view text);

// The text of the element at `element` below the root of `doc`, or its attribute `attr`
// when one is given.
int ReadPathValue(EngineBase& engine, bool explain_no_markup, std::string_view doc,
                  std::string_view root, std::string_view element, const std::string* attr,
                  std::string& value);

// The extension markup with the path set to the value, into `rebuilt`; nothing changes on a
// failure.
int RebuildExtension(EngineBase& engine, bool explain_no_markup, std::string_view extension,
                     std::string_view root, std::string_view path, std::string_view value,
                     std::string& rebuilt);

// The child elements of an element in document order, gathered in one walk so that the
// reads made while handling each child do not make the walk start again.
std::vector<uint32_t> ChildElements(const xml::XmlDomBuffer& dom, uint32_t element);

// The namespace declarations (xmlns and xmlns:p) of a start tag, taken from its own bytes.
std::vector<std::pair<std::string, std::string>> DeclarationsOf(std::string_view markup);

// The namespace list of a feed: an entry the application adds, and the index check with the
// components' error text.
void AppendNamespace(std::vector<FeedNamespace>& list, std::string_view prefix,
                     std::string_view uri);
int CheckListIndex(EngineBase& engine, int i, size_t count, const char* error_text);

// Whole files. The codes and texts are the engine's.
int ReadWholeFile(EngineBase& engine, const std::string& name, std::string& out);
int WriteWholeFile(EngineBase& engine, const std::string& name, std::string_view data);

}  // namespace zentrik::feeds

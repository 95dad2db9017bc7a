// Rebuilding extension markup for a write by path, the feed parser and whole-file access.
#include "feeds/common/feed_paths.h"

#include "feeds/common/feed_writers.h"
#include "framework/engine_base.h"
#include "framework/file_handle.h"
#include "framework/text/string_helpers.h"

namespace zentrik::feeds {
namespace {

// Limits both the recursion of RebuildAt and the loop in CreatePath, so that a path with a huge
// number of slashes ends in an invalid-path error and not in an exhausted stack.
constexpr int kMaxPathDepth = 256;

// One step of a path, split by SplitStep. The views point into the path text, so that text must
// outlive the step. The occurrence counts from 1, and has_rest tells "a/" (a slash followed by
// nothing) from plain "a", which an empty rest alone could not do.
struct Step {
  std::string_view name;
  std::string_view rest;
  std::string_view attr;
  bool has_rest = false;
  int occurrence = 1;
};

// Cuts off the first step and leaves the remainder unparsed. "item[2]@x" gives name "item",
// occurrence 2 and attr "x"; "a/b@c" gives name "a" and rest "b@c" with no attr, because an
// attribute is looked for only when no slash follows.
Step SplitStep(std::string_view path) {
  Step s;
  const size_t slash = path.find('/');
  std::string_view step = path.substr(0, slash);
  if (slash != std::string_view::npos) {
    s.has_rest = true;
    s.rest = path.substr(slash + 1);
  } else if (const size_t at = step.find('@'); at != std::string_view::npos) {
    s.attr = step.substr(at + 1);
    step = step.substr(0, at);
  }
  // Runs after the attribute was cut off, so the bracket text holds just the number and its
  // closing bracket. A number of zero or below counts as the first occurrence. No name is checked
  // here; that is left to the code that writes it.
  if (const size_t bracket = step.find('['); bracket != std::string_view::npos) {
    const int n = ParseInt(step.substr(bracket + 1));
    s.occurrence = n > 0 ? n : 1;
    step = step.substr(0, bracket);
  }
  s.name = step;
  return s;
}

// A step of an element to be created: "name" or "name[n]" with n at most 1.
int CheckedCreatedStep(EngineBase& engine, std::string_view step, std::string& out) {
  // The bracket must hold at least one character and end with ']', and everything between must be
  // a digit: "b[1]" appends "b", while "b[]" and "b[x]" are invalid paths.
  if (const size_t bracket = step.find('['); bracket != std::string_view::npos) {
    const std::string_view number = step.substr(bracket + 1);
    if (number.size() < 2 || number.back() != ']')
      return engine.Fail(kFeedInvalidPath, kInvalidXPathText);
    for (const char c : number.substr(0, number.size() - 1)) {
      if (c < '0' || c > '9') return engine.Fail(kFeedInvalidPath, kInvalidXPathText);
    }
    // A parent that is only now being created has no children yet, so asking for its second "b"
    // cannot be met and is reported as too few tags.
    if (ParseInt(number) > 1) return engine.Fail(kFeedTooFewTags, kTooFewTagsText);
    step = step.substr(0, bracket);
  }
  if (!IsXmlName(step)) return engine.Fail(kFeedInvalidPath, kInvalidXPathText);
  out.append(step);
  return 0;
}

// Writes the elements of a path that does not exist yet, after checking every step.
int CreatePath(EngineBase& engine, std::string& out, const Step& first, std::string_view value) {
  // The occurrence of the first step is not looked at here; RebuildAt has already made sure that
  // the new element is the next one in line.
  if (!IsXmlName(first.name)) return engine.Fail(kFeedInvalidPath, kInvalidXPathText);
  std::string path(first.name);
  std::string_view attr = first.attr;
  if (first.has_rest) {
    std::string_view rest = first.rest;
    // Rebuilds the path in a cleaned form, without occurrence numbers: "a/b[1]/c@d" ends up as
    // "a/b/c@d". An '@' is split off only in the last step.
    for (int depth = 1;; ++depth) {
      if (depth > kMaxPathDepth) return engine.Fail(kFeedInvalidPath, kInvalidXPathText);
      const size_t slash = rest.find('/');
      const bool last = slash == std::string_view::npos;
      std::string_view step = rest.substr(0, slash);
      if (last) {
        if (const size_t at = step.find('@'); at != std::string_view::npos) {
          attr = step.substr(at + 1);
          step = step.substr(0, at);
        }
      }
      // A single trailing slash is accepted, so "a/" creates just "a". An empty step in the
      // middle, as in "a//b", or an attribute without an element name, as in "a/@x", is an invalid
      // path.
      if (step.empty()) {
        if (last && attr.empty()) break;
        return engine.Fail(kFeedInvalidPath, kInvalidXPathText);
      }
      path.push_back('/');
      if (int rc = CheckedCreatedStep(engine, step, path)) return rc;
      if (last) break;
      rest = rest.substr(slash + 1);
    }
  }
  if (!attr.empty()) {
    if (!IsXmlName(attr)) return engine.Fail(kFeedInvalidPath, kInvalidXPathText);
    path.append("@").append(attr);
  }
  // Reached only after every step and the attribute name passed their checks, so a bad path adds
  // nothing to the output from here.
  return WritePathElements(out, path, value);
}

// Declared ahead because the two functions call each other: RebuildAt finds the element for a
// step, RewriteElementWithPath writes it and goes back to RebuildAt for the rest of the path.
int RebuildAt(EngineBase& engine, xml::XmlParser& parser, std::string& out, std::string_view path,
              std::string_view value, int depth);

// Writes the matched element anew. The parser's current element must be that element, since
// GetSubTree reads from it. A final step with an attribute changes just that attribute; every
// other case writes the start tag again and then either descends or puts the value in.
int RewriteElementWithPath(EngineBase& engine, xml::XmlParser& parser, std::string& out,
                           const Step& step, std::string_view value, int depth) {
  if (!step.has_rest && !step.attr.empty()) {
    if (!IsXmlName(step.attr)) return engine.Fail(kFeedInvalidPath, kInvalidXPathText);
    return WriteElementReplacingAttribute(out, parser, step.name, step.attr, value);
  }
  const std::string* sub_tree = parser.GetSubTree();
  const std::string markup = sub_tree ? *sub_tree : std::string();
  const StartTag tag = ScanStartTag(markup);
  out.append("<").append(step.name);
  // Attributes are copied back with the quote character they had and without escaping again,
  // because a value that is valid between double quotes need not be valid between single ones.
  for (const auto& a : tag.attrs) {
    out.append(" ").append(a.name).append("=");
    out.push_back(a.quote);
    out.append(a.value);
    out.push_back(a.quote);
  }
  out.append(">");
  if (step.has_rest) {
    if (int rc = RebuildAt(engine, parser, out, step.rest, value, depth + 1)) return rc;
  } else {
    // At the end of the path the value takes the place of everything the element held before,
    // child elements included.
    out.append(value);
  }
  out.append("</").append(step.name).append(">");
  return 0;
}

// Writes the children of the current element to out, with the one the path selects rewritten and
// the other child elements copied. The parser's current element is the container on entry and is
// set back to it after each child, on errors as well. After a failure out may already hold part of
// the result, so the caller should use it only when 0 comes back.
int RebuildAt(EngineBase& engine, xml::XmlParser& parser, std::string& out, std::string_view path,
              std::string_view value, int depth) {
  if (path.empty() || path[0] == '/') return 0;
  if (depth > kMaxPathDepth) return engine.Fail(kFeedInvalidPath, kInvalidXPathText);
  const Step step = SplitStep(path);
  xml::XmlDomBuffer& dom = parser.Core().Dom();
  const uint32_t container = dom.Current();
  int seen = 0;
  bool found = false;
  // The children are collected before the loop, which moves the current element as it goes.
  for (const uint32_t child : ChildElements(dom, container)) {
    dom.SetCurrent(child);
    // The counter advances only for children with the right name and stops once the target is
    // found. For "b[2]" over the children b, c, b, the first b and the c are copied and the second
    // b is rewritten.
    if (dom.QualifiedName(child) == step.name && !found && ++seen == step.occurrence) {
      found = true;
      const int rc = RewriteElementWithPath(engine, parser, out, step, value, depth);
      dom.SetCurrent(container);
      if (rc != 0) return rc;
      continue;
    }
    if (const std::string* markup = parser.GetSubTree()) out.append(*markup);
    dom.SetCurrent(container);
  }
  if (found) return 0;
  // Only the next free position may be created. With one b present, "b[2]" passes (1 < 1 is false)
  // and a second b is added after the existing children; "b[3]" fails (1 < 2).
  if (seen < step.occurrence - 1) return engine.Fail(kFeedTooFewTags, kTooFewTagsText);
  return CreatePath(engine, out, step, value);
}

}  // namespace

// Returns the parser to a fresh state, so one object can parse several documents. The core is
// reset and attached before its settings are changed. The DOM has to be enabled because the path
// functions walk it, and the original text is kept for copying untouched elements.
void FeedXmlParser::Prepare() {
  root_declarations_.clear();
  root_seen_ = false;
  ResetCore();
  AttachCore();
  auto& s = Core().Settings();
  s.validate = true;
  s.build_dom = true;
  s.keep_original_text = true;
  s.flags |= xml::kIgnoreBadAttributePrefixes | xml::kIgnoreBadElementPrefixes;
}

// With require_closed set, the input is also flushed and an unbalanced document is reported.
// Without it, markup whose elements are still open at the end gets no such check here.
int FeedXmlParser::Parse(std::string_view text, bool require_closed) {
  Prepare();
  if (int rc = Input(text)) return rc;
  if (require_closed) {
    const int rc = Flush(true);
    if (rc == kFeedUnbalanced) return rc;
  }
  return 0;
}

// Its only job is to mark that the root start tag has gone by, which ends the collecting in
// StartPrefixMapping.
int FeedXmlParser::StartElement(std::string_view, std::string_view, std::string_view, int) {
  root_seen_ = true;
  return 0;
}

// Prefix mappings are announced before the start of the element that carries them, so those
// arriving while root_seen_ is still false belong to the root. Later ones, and mappings to an
// empty uri, are ignored.
int FeedXmlParser::StartPrefixMapping(std::string_view prefix, std::string_view uri) {
  if (!root_seen_ && !uri.empty()) root_declarations_.emplace_back(prefix, uri);
  return 0;
}

// The caller must already have moved the parser to the element whose children are to be rebuilt.
int RebuildChildrenWithPath(EngineBase& engine, xml::XmlParser& parser, std::string& out,
                            std::string_view path, std::string_view value) {
  return RebuildAt(engine, parser, out, path, value, 0);
}

// Replaces the parser's message with a plainer one when the input had no markup and the caller
// asked for that. The error code stays the same in both cases.
int ReportParseError(EngineBase& engine, bool explain_no_markup, int code, std::string_view text) {
  if (explain_no_markup && code == kFeedNoMarkup) {
    return engine.Fail(code, "DOM tree unavailable: no XML markup was found in input text.");
  }
  return engine.Fail(code, text);
}

// Parses the document, moves to root, then from there to element if one is given, and reads either
// an attribute or the element's text. A null attr asks for the text. The first failing step ends
// the search and is reported through ReportParseError.
int ReadPathValue(EngineBase& engine, bool explain_no_markup, std::string_view doc,
                  std::string_view root, std::string_view element, const std::string* attr,
                  std::string& value) {
  FeedXmlParser parser;
  parser.set_charset_mode(engine.charset_mode());
  const auto failed = [&](int rc) {
    return ReportParseError(engine, explain_no_markup, rc, parser.last_error_text());
  };
  if (int rc = parser.Parse(doc, false)) return failed(rc);
  if (int rc = parser.SetXPath(root)) return failed(rc);
  if (!element.empty()) {
    if (int rc = parser.SetXPath(element)) return failed(rc);
  }
  if (attr) {
    if (int rc = parser.Attr(*attr, value)) return failed(rc);
  } else {
    const xml::XmlDomBuffer& dom = parser.Core().Dom();
    value = std::string(dom.ElementText(dom.Current()));
  }
  return 0;
}

int RebuildExtension(EngineBase& engine, bool explain_no_markup, std::string_view extension,
                     std::string_view root, std::string_view path, std::string_view value,
                     std::string& rebuilt) {
  // Extension markup may hold several top-level elements, which a parser would not take as one
  // document, so it is put inside a root element: "<a/><b/>" under "feed" becomes
  // "<feed><a/><b/></feed>". The wrapper does not reach the result, because only its children are
  // written to rebuilt.
  std::string wrapped;
  wrapped.append("<").append(root).append(">").append(extension).append("</").append(root).append(
      ">");
  FeedXmlParser parser;
  parser.set_charset_mode(engine.charset_mode());
  if (int rc = parser.Parse(wrapped, false)) {
    return ReportParseError(engine, explain_no_markup, rc, parser.last_error_text());
  }
  if (int rc = parser.SetXPath("/" + std::string(root))) {
    return ReportParseError(engine, explain_no_markup, rc, parser.last_error_text());
  }
  return RebuildChildrenWithPath(engine, parser, rebuilt, path, value);
}

// Returns the ids of the element's children in document order. Child positions count from 1, and
// an id of 0 means there is no such child and ends the list early.
std::vector<uint32_t> ChildElements(const xml::XmlDomBuffer& dom, uint32_t element) {
  std::vector<uint32_t> children;
  const int count = dom.ChildCountOrZero(element);
  children.reserve(static_cast<size_t>(count));
  for (int k = 1; k <= count; ++k) {
    const uint32_t child = dom.ChildElement(element, k);
    if (child == 0) break;
    children.push_back(child);
  }
  return children;
}

// Reads the namespace declarations from the start tag only. xmlns="u" gives {"", "u"} and
// xmlns:x="v" gives {"x", "v"}; the empty prefix is the default namespace, in the form
// AppendDeclarations understands.
std::vector<std::pair<std::string, std::string>> DeclarationsOf(std::string_view markup) {
  std::vector<std::pair<std::string, std::string>> out;
  const StartTag tag = ScanStartTag(markup);
  for (const auto& a : tag.attrs) {
    if (a.name == "xmlns") {
      out.emplace_back("", a.value);
    } else if (a.name.substr(0, 6) == "xmlns:") {
      out.emplace_back(a.name.substr(6), a.value);
    }
  }
  return out;
}

void AppendNamespace(std::vector<FeedNamespace>& list, std::string_view prefix,
                     std::string_view uri) {
  FeedNamespace ns;
  ns.prefix.Set(prefix);
  ns.uri.Set(uri);
  list.push_back(std::move(ns));
}

// Stores the message on the engine but returns the code without going through Fail, so the caller
// decides how the error is reported. For a count of 3 the valid range is 0 to 2; an empty list
// rejects every index.
int CheckListIndex(EngineBase& engine, int i, size_t count, const char* error_text) {
  if (i >= 0 && static_cast<size_t>(i) < count) return 0;
  engine.mutable_error_text() = error_text;
  return kFeedIndex;
}

// Reads into a local buffer sized from the file and hands it over only after a successful read, so
// out keeps its old content on every error. An empty file skips the read and gives an empty
// string.
int ReadWholeFile(EngineBase& engine, const std::string& name, std::string& out) {
  FileHandle file;
  if (file.OpenForReadA(name, 0) != kFileOk)
    return engine.Fail(302, "Can't open file for reading.");
  uint64_t size = 0;
  if (!file.Size(&size)) {
    file.Close();
    return engine.Fail(kFileReadFailed, "Error reading from local file.");
  }
  std::string data(static_cast<size_t>(size), '\0');
  if (size > 0) {
    if (const int rc = file.Read(data); rc != kFileOk) {
      file.Close();
      return engine.Fail(rc, "Error reading from local file.");
    }
  }
  file.Close();
  out = std::move(data);
  return 0;
}

// An open failure and a write failure have different codes, and the file is closed on both paths
// that follow a successful open. The old content is not kept aside, so a failed write can leave
// the target incomplete.
int WriteWholeFile(EngineBase& engine, const std::string& name, std::string_view data) {
  FileHandle file;
  if (file.OpenForWriteA(name, 0) != kFileOk)
    return engine.Fail(302, "Can't open file for writing.");
  if (file.WriteText(data) != kFileOk) {
    file.Close();
    return engine.Fail(kFeedWriteFailed, "Error writing to local file.");
  }
  file.Close();
  return 0;
}

}  // namespace zentrik::feeds

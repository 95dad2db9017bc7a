// Walking an OPML document without recursion, so that a deeply nested file cannot exhaust
// the stack, and without keeping a place in a document that an event handler replaced.
#include "feeds/rss/opml_reader.h"

#include <utility>
#include <vector>

#include "feeds/common/feed_paths.h"
#include "framework/engine_base.h"

namespace zentrik::feeds {

// Loads an OPML document into a DOM and reports it through the OnHeadField and OnOutline
// callbacks. ReadFile prepares and parses, then ReadDocument checks the root, reports the children
// of head and hands each outline directly under body to WalkOutlines, which fills its reports
// through Report. Callbacks run in mid-walk and may load another document, so a walk remembers the
// generation it began with and tests Replaced after each callback before touching the DOM again.
// Prepare raises the generation, which is what ends a walk still in progress.
void OpmlReader::Prepare() {
  ++generation_;
  parser_.ResetCore();
  parser_.AttachCore();
  auto& s = parser_.Core().Settings();
  s.validate = true;
  s.build_dom = true;
  s.keep_original_text = true;
}

int OpmlReader::Fail(int code, std::string_view text) { return owner_.Fail(code, text); }

// If a walk began at generation 5 and its handler starts another read, generation_ becomes 6 and
// the outer walk returns 0 without an error.
bool OpmlReader::Replaced(uint32_t generation) const {
  return generation != generation_ || owner_.destroying();
}

int OpmlReader::ReadFile(const std::string& name) {
  Prepare();
  if (int rc = parser_.ParseFile(name)) return Fail(rc, parser_.last_error_text());
  return ReadDocument();
}

// Expects a document already parsed. A missing head or body is no error, but any root other than
// "opml" fails with 800.
int OpmlReader::ReadDocument() {
  const uint32_t generation = generation_;
  xml::XmlDomBuffer& dom = parser_.Core().Dom();
  if (int rc = parser_.SetXPath("/")) return Fail(rc, parser_.last_error_text());
  const uint32_t root = dom.Current();
  if (dom.QualifiedName(root) != "opml") return Fail(800, "Missing OPML root element.");
  if (parser_.TryXPath("head")) {
    if (int rc = parser_.SetXPath("head")) return Fail(rc, parser_.last_error_text());
    const uint32_t head = dom.Current();
    for (const uint32_t child : ChildElements(dom, head)) {
      dom.SetCurrent(child);
      const std::string name = dom.QualifiedName(child);
      // Name and value are copies, so they stay valid if the handler replaces the document.
      const std::string value(dom.ElementText(child));
      OnHeadField(name, value);
      // This test has to come before the next DOM call, because head is an element number of the
      // old document.
      if (Replaced(generation)) return 0;
      dom.SetCurrent(head);
    }
    dom.SetCurrent(root);
  }
  if (!parser_.TryXPath("body")) return 0;
  if (int rc = parser_.SetXPath("body")) return Fail(rc, parser_.last_error_text());
  const uint32_t body = dom.Current();
  for (const uint32_t child : ChildElements(dom, body)) {
    if (dom.QualifiedName(child) == "outline") {
      if (int rc = WalkOutlines(child, generation)) return rc;
      if (Replaced(generation)) return 0;
    }
  }
  dom.SetCurrent(root);
  return 0;
}

void OpmlReader::Report(uint32_t element, int level, OpmlOutline& out) {
  xml::XmlDomBuffer& dom = parser_.Core().Dom();
  xml::XmlPushParser& core = parser_.Core();
  // The attribute calls below take no element and work on the current one, so it must be set
  // first.
  dom.SetCurrent(element);
  // The caller reuses one outline for the whole walk; without this reset an absent attribute would
  // show the previous outline's value.
  out = OpmlOutline();
  out.level = level;
  const uint32_t attrs = core.AttrCount();
  for (uint32_t i = 0; i < attrs; ++i) {
    const std::string name = core.GetAttrName(i);
    std::string value = core.GetAttrValue(i);
    std::string* slot = nullptr;
    if (name == "text")
      slot = &out.text;
    else if (name == "type")
      slot = &out.type;
    else if (name == "title")
      slot = &out.title;
    else if (name == "url")
      slot = &out.url;
    else if (name == "xmlUrl")
      slot = &out.xml_url;
    else if (name == "htmlUrl")
      slot = &out.html_url;
    else if (name == "created")
      slot = &out.created;
    else if (name == "description")
      slot = &out.description;
    if (slot) {
      *slot = std::move(value);
    } else {
      // Names match by exact case, and for an unlisted attribute just the name is kept: category
      // and isComment give "category,isComment".
      if (!out.other_attributes.empty()) out.other_attributes.push_back(',');
      out.other_attributes.append(name);
    }
  }
}

int OpmlReader::WalkOutlines(uint32_t first, uint32_t generation) {
  xml::XmlDomBuffer& dom = parser_.Core().Dom();
  // Each level: the element's children and how many of them were looked at.
  std::vector<std::pair<std::vector<uint32_t>, size_t>> stack;
  OpmlOutline outline;
  Report(first, 0, outline);
  OnOutline(outline);
  if (Replaced(generation)) return 0;
  stack.emplace_back(ChildElements(dom, first), 0);
  while (!stack.empty()) {
    auto& [children, done] = stack.back();
    if (done >= children.size()) {
      stack.pop_back();
      continue;
    }
    // The counter moves on before the push below, which may reallocate the stack and invalidate
    // children and done.
    const uint32_t child = children[done++];
    // A child of another kind is passed over with all that is inside it, including nested
    // outlines.
    if (dom.QualifiedName(child) != "outline") continue;
    // The stack holds one entry per open ancestor: a child of the first outline sees one entry and
    // gets level 1, its own child level 2.
    const int level = static_cast<int>(stack.size());
    Report(child, level, outline);
    OnOutline(outline);
    if (Replaced(generation)) return 0;
    stack.emplace_back(ChildElements(dom, child), 0);
  }
  return 0;
}

}  // namespace zentrik::feeds

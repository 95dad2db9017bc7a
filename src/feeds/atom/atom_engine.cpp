// The Atom model: its reset, entry and namespace lists, and reading documents into it.
#include "feeds/atom/atom_engine.h"

#include "framework/text/string_helpers.h"
#include "framework/text/text_ops.h"

namespace zentrik {
namespace {

// Turns Atom XML into the in-memory model and keeps the flags that say whether document and model
// agree. ParseFeed resets the model, parses with the shared parser_, then walks the children of
// the feed element, handing entries to ParseEntry and storing unrecognized markup as extension
// text. Single entries and the resource entry go through ParseEntryDocument, which uses a parser
// of its own. Attribute and subtree lookups act on the DOM's current element, so each loop moves
// that cursor to a child and back to the parent. Edits to the feed set dirty, and a completed
// ParseFeed clears it.
constexpr char kInvalidIndex[] = "Invalid Index";

// The first child with exactly this name wins, and a missing child gives an empty view, so a
// person without an email reads the same as one with an empty email.
std::string_view ChildText(xml::XmlDomBuffer& dom, uint32_t element, std::string_view name) {
  for (const uint32_t child : feeds::ChildElements(dom, element)) {
    if (dom.QualifiedName(child) == name) return dom.ElementText(child);
  }
  return {};
}

// Looks at the parser's current element, so the caller must have made the wanted element current.
// An absent attribute is read as an empty string.
void ReadAttr(xml::XmlParser& parser, std::string_view name, FeedText& into) {
  into.Read(parser.FindAttrValue(name).value_or(std::string()));
}

}  // namespace

// The match is exact and case matters: "text/html" gives 1, while "HTML", "text/plain" and a
// missing type all give 0.
int ParseTextType(std::string_view type) {
  if (type == "html" || type == "text/html") return 1;
  if (type == "xhtml" || type == "text/xhtml") return 2;
  return 0;
}

namespace {

// Must stay equal to the value ParseTextType returns for xhtml, since ReadTextConstruct compares
// the two.
constexpr int kXhtml = 2;

// What an xhtml text construct holds: the markup between the element's tags as it stands in
// the document (white space around it aside), which the writer puts back unchanged.
std::string XhtmlMarkup(xml::XmlParser& parser) {
  const std::string* markup = parser.GetSubTree();
  if (markup == nullptr) return {};
  const std::string_view element = *markup;
  // XML allows a greater-than sign inside a quoted attribute value, so the start tag ends at the
  // first one outside quotes. The variable quote holds the open quote character, and only that
  // same character closes it.
  char quote = 0;
  size_t open_end = std::string_view::npos;
  for (size_t i = 0; i < element.size() && open_end == std::string_view::npos; ++i) {
    const char c = element[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      open_end = i;
    }
  }
  // Searching from the back finds the element's own end tag, not that of a nested element. With a
  // one-letter tag name around the text x, open_end is 2 and close is 4, so the one character at
  // offset 3 is kept. A self-closed element has no end tag and gives an empty string.
  const size_t close = element.rfind("</");
  if (open_end == std::string_view::npos || close == std::string_view::npos || close <= open_end)
    return {};
  return std::string(TrimmedWhitespace(element.substr(open_end + 1, close - open_end - 1)));
}

// A text construct's value and type: the text, or for xhtml the markup, kept as given.
void ReadTextConstruct(xml::XmlParser& parser, std::string_view text, FeedText& field, int& type) {
  // The type is settled first because it decides whether the plain text or the inner markup is
  // stored.
  type = ParseTextType(parser.FindAttrValue("type").value_or(std::string()));
  if (type == kXhtml)
    field.Set(XhtmlMarkup(parser));
  else
    field.Read(text);
}

}  // namespace

AtomEngine::AtomEngine() {
  ApplyComponentDefaults(0);
  ResetFeed();
  ClearError();
  // A new object's first read of the document builds one from the (empty) model.
  dirty = true;
}

// Also the first step of ParseFeed, so whatever is cleared here is gone even when the new document
// then fails to parse. The local resource_file setting is not touched.
int AtomEngine::ResetFeed() {
  AtomHead fresh;
  fresh.generator_version = head.generator_version;
  fresh.generator_uri = head.generator_uri;
  fresh.tagline = head.tagline;
  fresh.created = head.created;
  fresh.issued = head.issued;
  fresh.copyright = head.copyright;
  fresh.modified = head.modified;
  head = std::move(fresh);
  ClearResource();
  entries.clear();
  atom_data.clear();
  slug.clear();
  namespaces.clear();
  atom_other_headers.clear();
  atom_content_type.clear();
  read_encoding_.clear();
  utf8_ = true;
  parser_.Prepare();
  dirty = true;
  return 0;
}

int AtomEngine::SetEntryCount(int n) {
  if (n < 0) return Fail(feeds::kFeedIndex, "EntryCount cannot be negative.");
  // Shrinking drops entries from the end. Growing adds blank entries whose changed flag starts out
  // true.
  entries.resize(static_cast<size_t>(n));
  dirty = true;
  return 0;
}

// Returns nonzero for a bad index. Callers test it before they cast the index to size_t, where a
// negative number would become a huge one.
int AtomEngine::CheckEntryIndex(int i) {
  return feeds::CheckListIndex(*this, i, entries.size(), kInvalidIndex);
}

int AtomEngine::SetEntryChanged(int i, bool changed) {
  if (int rc = CheckEntryIndex(i)) return rc;
  entries[static_cast<size_t>(i)].changed = changed;
  // Clearing an entry's flag leaves dirty alone, because other parts of the model may still differ
  // from the document.
  if (changed) dirty = true;
  return 0;
}

int AtomEngine::ClearEntry(int i) {
  if (int rc = CheckEntryIndex(i)) return rc;
  // The list keeps its length and the other entries their indexes. The blank record has empty xml
  // and changed set to true.
  entries[static_cast<size_t>(i)] = AtomEntry();
  dirty = true;
  return 0;
}

// Leaves dirty as it is, since the resource entry is kept apart from the feed's own entries.
void AtomEngine::ClearResource() {
  resource = AtomEntryFields();
  resource_xml.clear();
}

int AtomEngine::AddNamespace(std::string_view prefix, std::string_view uri) {
  feeds::AppendNamespace(namespaces, prefix, uri);
  dirty = true;
  return 0;
}

int AtomEngine::CheckNamespaceIndex(int i) {
  return feeds::CheckListIndex(*this, i, namespaces.size(), "Invalid index.");
}

int AtomEngine::SetNamespaceCount(int n) {
  if (n >= 0) namespaces.resize(static_cast<size_t>(n));
  dirty = true;
  return 0;
}

int AtomEngine::SetParseError(int code, std::string_view text) {
  return feeds::ReportParseError(*this, true, code, text);
}

int AtomEngine::SetAtomData(std::string_view bytes) { return ParseFeed(std::string(bytes)); }

int AtomEngine::ParseFeed(std::string_view input) {
  const std::string text(input);  // the argument may point into the model being reset
  ResetFeed();
  // Has to follow ResetFeed, which empties atom_data and the encoding fields.
  atom_data = text;
  read_encoding_ = feeds::DeclaredEncoding(text);
  utf8_ = feeds::IsUtf8Name(read_encoding_);
  // From here a failure returns with dirty still true from ResetFeed.
  if (int rc = parser_.Parse(text, false)) return SetParseError(rc, parser_.last_error_text());
  if (int rc = parser_.SetXPath("/feed")) return SetParseError(rc, parser_.last_error_text());
  for (const auto& [prefix, uri] : parser_.root_declarations()) {
    if (prefix.empty()) continue;  // the default is declared again by the writer
    FeedNamespace ns;
    ns.prefix.Read(prefix);
    ns.uri.Read(uri);
    namespaces.push_back(std::move(ns));
  }
  xml::XmlDomBuffer& dom = parser_.Core().Dom();
  const uint32_t feed = dom.Current();
  const std::vector<uint32_t> children = feeds::ChildElements(dom, feed);
  // Room for all the entries at once: growing the list entry by entry moves all of them again
  // each time it fills.
  size_t entry_count = 0;
  // Each comparison adds 0 or 1, so the children title, entry, entry give a count of 2.
  for (const uint32_t child : children) entry_count += dom.QualifiedName(child) == "entry";
  entries.reserve(entry_count);
  for (const uint32_t child : children) {
    // ReadAttr, GetSubTree and ParseEntry all work on the current element, so the cursor must be
    // on this child before any branch runs.
    dom.SetCurrent(child);
    const std::string name = dom.QualifiedName(child);
    const std::string_view text_of = dom.ElementText(child);
    int rc = 0;
    if (name == "icon") {
      head.icon.Read(text_of);
    } else if (name == "id") {
      head.id.Read(text_of);
    } else if (name == "logo") {
      head.logo.Read(text_of);
    } else if (name == "updated") {
      head.updated.Read(text_of);
    } else if (name == "generator") {
      head.generator.Read(text_of);
      ReadAttr(parser_, "version", head.generator_version);
      ReadAttr(parser_, "uri", head.generator_uri);
    } else if (name == "author" || name == "contributor") {
      // Unlike ParseEntry, the head has no first-only check: a second author, category or link is
      // read into the same fields as the one before.
      const bool author = name == "author";
      (author ? head.author_email : head.contributor_email).Read(ChildText(dom, child, "email"));
      (author ? head.author_name : head.contributor_name).Read(ChildText(dom, child, "name"));
      (author ? head.author_uri : head.contributor_uri).Read(ChildText(dom, child, "uri"));
    } else if (name == "category") {
      ReadAttr(parser_, "label", head.category_label);
      ReadAttr(parser_, "scheme", head.category_scheme);
      ReadAttr(parser_, "term", head.category_term);
    } else if (name == "link") {
      ReadAttr(parser_, "href", head.link_href);
      ReadAttr(parser_, "hreflang", head.link_hreflang);
      ReadAttr(parser_, "length", head.link_length);
      ReadAttr(parser_, "rel", head.link_rel);
      ReadAttr(parser_, "title", head.link_title);
      ReadAttr(parser_, "type", head.link_type);
    } else if (name == "rights" || name == "title" || name == "subtitle") {
      FeedText& field = name == "rights"  ? head.rights
                        : name == "title" ? head.title
                                          : head.subtitle;
      int& type = name == "rights"  ? head.rights_type
                  : name == "title" ? head.title_type
                                    : head.subtitle_type;
      ReadTextConstruct(parser_, text_of, field, type);
    } else if (name == "entry") {
      // Filled as a local and appended only on success, so the list never receives a half-read
      // entry.
      AtomEntry entry;
      rc = ParseEntry(parser_, entry);
      if (rc == 0) {
        // Works because ParseEntry puts the cursor back on the entry. The flag is cleared as the
        // stored markup and the fields now say the same.
        if (const std::string* markup = parser_.GetSubTree()) entry.xml = *markup;
        entry.changed = false;
        entries.push_back(std::move(entry));
      }
    } else if (const std::string* markup = parser_.GetSubTree()) {
      // Elements without a branch are joined here in document order, so that their markup is not
      // lost.
      head.extension_xml.append(*markup);
    }
    dom.SetCurrent(feed);
    if (rc != 0) return rc;
  }
  dirty = false;
  return 0;
}

// Expects the cursor on the entry element and leaves it there. It fills only the shared fields;
// xml and changed belong to AtomEntry and are set by the callers.
int AtomEngine::ParseEntry(xml::XmlParser& parser, AtomEntryFields& f) {
  xml::XmlDomBuffer& dom = parser.Core().Dom();
  const uint32_t entry = dom.Current();
  // Must run before the loop moves the cursor to a child, as the declarations are taken from the
  // entry's own markup.
  if (const std::string* markup = parser.GetSubTree())
    f.declarations = feeds::DeclarationsOf(*markup);
  // The model has one slot for each of these. With three link elements, the first fills the link
  // fields and the other two go to extension_xml.
  bool author = false, contributor = false, category = false, link = false;
  for (const uint32_t child : feeds::ChildElements(dom, entry)) {
    dom.SetCurrent(child);
    const std::string name = dom.QualifiedName(child);
    const std::string_view text = dom.ElementText(child);
    FeedText* simple = nullptr;
    int* type = nullptr;
    if (name == "id")
      simple = &f.id;
    else if (name == "updated")
      simple = &f.updated;
    else if (name == "published")
      simple = &f.published;
    else if (name == "source")
      simple = &f.source;
    else if (name == "copyright")
      simple = &f.copyright;
    else if (name == "created")
      simple = &f.created;
    else if (name == "issued")
      simple = &f.issued;
    else if (name == "modified")
      simple = &f.modified;
    else if (name == "title")
      simple = &f.title, type = &f.title_type;
    else if (name == "rights")
      simple = &f.rights, type = &f.rights_type;
    else if (name == "summary")
      simple = &f.summary, type = &f.summary_type;
    else if (name == "content")
      simple = &f.content, type = &f.content_type;
    bool taken = false;
    if (simple != nullptr) {
      // The test is on the field, not on having met the element, so a later element of the same
      // name is still read while the field is empty. Once it is filled, repeats count as not
      // taken.
      if (simple->empty()) {
        taken = true;
        if (type)
          ReadTextConstruct(parser, text, *simple, *type);
        else
          simple->Read(text);
      }
    } else if (name == "category" && !category) {
      taken = category = true;
      ReadAttr(parser, "label", f.category_label);
      ReadAttr(parser, "scheme", f.category_scheme);
      ReadAttr(parser, "term", f.category_term);
    } else if (name == "link" && !link) {
      taken = link = true;
      ReadAttr(parser, "href", f.link_href);
      ReadAttr(parser, "hreflang", f.link_hreflang);
      ReadAttr(parser, "length", f.link_length);
      ReadAttr(parser, "rel", f.link_rel);
      ReadAttr(parser, "title", f.link_title);
      ReadAttr(parser, "type", f.link_type);
    } else if (name == "author" && !author) {
      taken = author = true;
      f.author_email.Read(ChildText(dom, child, "email"));
      f.author_name.Read(ChildText(dom, child, "name"));
      f.author_uri.Read(ChildText(dom, child, "uri"));
    } else if (name == "contributor" && !contributor) {
      taken = contributor = true;
      f.contributor_name.Read(ChildText(dom, child, "name"));
      f.contributor_email.Read(ChildText(dom, child, "email"));
      f.contributor_uri.Read(ChildText(dom, child, "uri"));
    }
    // Keeps the markup of unknown and surplus children.
    if (!taken) {
      if (const std::string* markup = parser.GetSubTree()) f.extension_xml.append(*markup);
    }
    dom.SetCurrent(entry);
  }
  return 0;
}

int AtomEngine::ParseEntryDocument(std::string_view text, AtomEntryFields& fields,
                                   std::string* markup) {
  // A separate parser keeps the feed document held by parser_ and its cursor undisturbed.
  feeds::FeedXmlParser parser;
  parser.set_charset_mode(charset_mode());
  if (int rc = parser.Parse(text, true)) return SetParseError(rc, parser.last_error_text());
  if (int rc = parser.SetXPath("/entry")) return SetParseError(rc, parser.last_error_text());
  if (int rc = ParseEntry(parser, fields)) return rc;
  // The resource entry passes null here because it does not keep the markup as read.
  if (markup) {
    const std::string* sub_tree = parser.GetSubTree();
    *markup = sub_tree ? *sub_tree : std::string();
  }
  return 0;
}

int AtomEngine::SetEntryXml(int i, std::string_view input) {
  // Copied first because the argument may view this entry's own xml, which ClearEntry discards.
  const std::string text(input);
  // Checks the index too, so the cast below needs no second test. If parsing then fails, the entry
  // stays blank.
  if (int rc = ClearEntry(i)) return rc;
  AtomEntry entry;
  if (int rc = ParseEntryDocument(text, entry, &entry.xml)) return rc;
  entry.changed = false;
  entries[static_cast<size_t>(i)] = std::move(entry);
  // The entry matches its own markup, but the feed document still holds the old entry.
  dirty = true;
  return 0;
}

int AtomEngine::SetResourceXml(std::string_view input) {
  const std::string text(input);
  ClearResource();
  if (text.empty()) return 0;
  // Parsed into a local, so after a failure the resource is empty, not half filled. Empty input
  // counts as a plain clear.
  AtomEntryFields fields;
  const int rc = ParseEntryDocument(text, fields, nullptr);
  if (rc == 0) resource = std::move(fields);
  return rc;
}

int AtomEngine::ReadFeedFile(std::string_view name) {
  std::string data;
  if (int rc = feeds::ReadWholeFile(*this, std::string(name), data)) return rc;
  // The old model is reset only at this point, after the file has been read.
  return ParseFeed(data);
}

}  // namespace zentrik

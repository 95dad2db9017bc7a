// Building Atom markup from the model: the feed document, one entry, the resource entry.
#include "feeds/atom/atom_engine.h"
#include "feeds/common/feed_writers.h"
#include "framework/text/encoders.h"

namespace zentrik {
namespace {

using feeds::WriteElement;
using feeds::WriteElementWithAttributes;
using feeds::WriteEmptyElement;

// "" and "xmlns" both name the default namespace.
std::string_view PrefixKey(std::string_view prefix) { return prefix == "xmlns" ? "" : prefix; }

// Writes the prefix-less form for both "" and "xmlns": either gives xmlns="uri", while "app" gives
// xmlns:app="uri". The uri goes in exactly as passed, so any escaping has to happen in the caller,
// as the namespace loop below does by passing it through A().
void AppendDeclaration(std::string& out, std::string_view prefix, std::string_view uri) {
  out.append(" xmlns");
  if (!PrefixKey(prefix).empty()) out.append(":").append(prefix);
  out.append("=\"").append(uri).append("\"");
}

// Maps the stored content type number to the value of the type attribute on the content element. A
// number outside 0 to 2 yields an empty string, not an error.
const char* ContentTypeName(int type) {
  switch (type) {
    case 0:
      return "text";
    case 1:
      return "html";
    case 2:
      return "xhtml";
    default:
      return "";
  }
}

}  // namespace

// Looks for an entry whose prefix key is empty, whatever uri it holds, and adds the Atom namespace
// as the default only when there is none. Calling it twice therefore adds at most one entry. The
// new entry goes to the end of the list, so the positions of existing namespaces do not shift.
void AtomEngine::EnsureAtomNamespace() {
  for (const auto& ns : namespaces) {
    if (PrefixKey(ns.prefix.text).empty()) return;
  }
  FeedNamespace ns;
  ns.prefix.Set("xmlns");
  ns.uri.Set(kAtomNamespace);
  namespaces.push_back(std::move(ns));
  dirty = true;
}

// A start tag declares each prefix once: the element's own declarations first, then the
// namespace list, the first entry for a prefix winning.
void AtomEngine::AppendDeclarations(std::string& out,
                                    const std::vector<std::pair<std::string, std::string>>& own) {
  // Holds views into the strings of own and namespaces, so neither list may change while this
  // runs. Keys are normalised through PrefixKey, so "" in one list and "xmlns" in the other
  // collide as they must: two default declarations on one tag would be a duplicate attribute and
  // malformed XML.
  std::vector<std::string_view> written;
  const auto seen = [&](std::string_view key) {
    for (const auto w : written)
      if (w == key) return true;
    return false;
  };
  // The element's own declarations go first so that they beat the shared list. With own holding
  // {"", "urn:a"} and the namespace list holding {"xmlns", "urn:b"}, the tag gets only
  // xmlns="urn:a".
  for (const auto& [prefix, uri] : own) {
    if (seen(PrefixKey(prefix))) continue;
    written.push_back(PrefixKey(prefix));
    AppendDeclaration(out, prefix, uri);
  }
  for (const auto& ns : namespaces) {
    if (seen(PrefixKey(ns.prefix.text))) continue;
    written.push_back(PrefixKey(ns.prefix.text));
    AppendDeclaration(out, ns.prefix.text, A(ns.uri));
  }
}

// Writes one element whose body depends on the type number: 0 and 1 are written as character data
// with a matching type attribute, 2 as inline XHTML, and any other number as plain V() output
// without a type attribute. Empty text writes no element at all, so a type set without text leaves
// no trace.
void AtomEngine::WriteTextConstruct(std::string& out, std::string_view name, const FeedText& text,
                                    int type) {
  if (text.empty()) return;
  out.append("<").append(name);
  if (type == 0 || type == 1) {
    out.append(" type=\"").append(type == 0 ? "text" : "html").append("\">");
    // Text that came from a parsed document and text set by the caller take different routes: the
    // first goes through AppendReadText, the second is escaped here. Sending both down the same
    // route would lose that distinction, which the read flag exists to carry.
    if (text.read) {
      feeds::AppendReadText(out, text.text, false, utf8_);
    } else {
      XmlEscapeAppend(out, text.text);
    }
  } else if (type == 2) {
    out.append(" type=\"xhtml\">\n");
    const std::string body = V(text);
    // The body counts as already wrapped when "div" occurs before the first '>', that is, inside
    // the first tag. For "<div><p>" the positions are 1 and 4, so it is written unchanged; for
    // "<p>div</p>" they are 3 and 2, so a div element carrying the XHTML namespace is put around
    // it.
    const size_t div = body.find("div");
    const size_t close = body.find('>');
    if (div != std::string::npos && close != std::string::npos && div < close) {
      out.append(body);
    } else {
      out.append("<div xmlns=\"http://www.w3.org/1999/xhtml\">\n").append(body).append("</div>\n");
    }
  } else {
    out.append(">").append(V(text));
  }
  out.append("</").append(name).append(">\n");
}

// Appends the feed-level elements in a fixed order and always returns 0; the int result lets
// BuildAtomData treat it like the other build steps. Nothing is closed or opened here for the feed
// element itself, so the caller must have finished its start tag.
int AtomEngine::WriteFeedHead(std::string& out) {
  const AtomHead& h = head;
  if (!h.author_name.empty() || !h.author_uri.empty()) {
    out.append("<author>\n");
    WriteElement(out, "name", V(h.author_name), false);
    WriteElement(out, "uri", V(h.author_uri), false);
    WriteElement(out, "email", V(h.author_email), false);
    out.append("</author>\n");
  }
  // The term decides whether the category exists: a label or scheme without a term writes nothing.
  // BuildEntryXml follows the same rule.
  if (!h.category_term.empty()) {
    WriteEmptyElement(out, "category", true,
                      {{"term", A(h.category_term)},
                       {"label", A(h.category_label)},
                       {"scheme", A(h.category_scheme)}});
  }
  if (!h.contributor_name.empty() || !h.contributor_email.empty() || !h.contributor_uri.empty()) {
    out.append("<contributor>\n");
    WriteElement(out, "name", V(h.contributor_name), false);
    WriteElement(out, "uri", V(h.contributor_uri), false);
    WriteElement(out, "email", V(h.contributor_email), false);
    out.append("</contributor>\n");
  }
  WriteElementWithAttributes(out, "generator", V(h.generator),
                             {{"uri", A(h.generator_uri)}, {"version", A(h.generator_version)}});
  WriteElement(out, "icon", V(h.icon), false);
  WriteElement(out, "id", V(h.id), false);
  // One filled link field is enough to write the element, unlike the category, which depends on a
  // single field.
  if (!h.link_rel.empty() || !h.link_type.empty() || !h.link_hreflang.empty() ||
      !h.link_href.empty() || !h.link_title.empty() || !h.link_length.empty()) {
    WriteEmptyElement(out, "link", true,
                      {{"rel", A(h.link_rel)},
                       {"type", A(h.link_type)},
                       {"hreflang", A(h.link_hreflang)},
                       {"href", A(h.link_href)},
                       {"title", A(h.link_title)},
                       {"length", A(h.link_length)}});
  }
  WriteElement(out, "logo", V(h.logo), false);
  WriteTextConstruct(out, "rights", h.rights, h.rights_type);
  WriteTextConstruct(out, "subtitle", h.subtitle, h.subtitle_type);
  WriteTextConstruct(out, "title", h.title, h.title_type);
  WriteElement(out, "updated", V(h.updated), false);
  WriteElement(out, "tagline", V(h.tagline), false);
  WriteElement(out, "modified", V(h.modified), false);
  WriteElement(out, "created", V(h.created), false);
  WriteElement(out, "issued", V(h.issued), false);
  WriteElement(out, "copyright", V(h.copyright), false);
  // Extension markup is already XML and is appended as it stands; escaping it would turn its tags
  // into text.
  out.append(h.extension_xml);
  return 0;
}

// Serialises either entry i or the resource entry and stores the result in that object's xml
// rather than returning it. For the resource entry i is ignored and the markup is rebuilt on every
// call. For a feed entry an index out of range or a clear changed flag returns 0 and leaves the
// stored xml alone, so a return of 0 does not mean that something was built.
int AtomEngine::BuildEntryXml(int i, bool resource_entry) {
  if (!resource_entry && (i < 0 || i >= EntryCount() || !entries[static_cast<size_t>(i)].changed))
    return 0;
  const AtomEntryFields& f = resource_entry ? resource : entries[static_cast<size_t>(i)];
  std::string out = "<entry";
  // Declarations kept with the entry precede the shared namespace list, so a prefix that the entry
  // binds to its own uri keeps that meaning inside it.
  AppendDeclarations(out, f.declarations);
  out.append(">\n");
  WriteElement(out, "id", V(f.id), false);
  WriteTextConstruct(out, "title", f.title, f.title_type);
  WriteTextConstruct(out, "summary", f.summary, f.summary_type);
  if (!f.author_name.empty() || !f.author_email.empty() || !f.author_uri.empty()) {
    out.append("<author>\n");
    WriteElement(out, "name", V(f.author_name), false);
    WriteElement(out, "uri", V(f.author_uri), false);
    WriteElement(out, "email", V(f.author_email), false);
    out.append("</author>\n");
  }
  if (!f.category_term.empty()) {
    WriteEmptyElement(out, "category", true,
                      {{"term", A(f.category_term)},
                       {"label", A(f.category_label)},
                       {"scheme", A(f.category_scheme)}});
  }
  if (!f.content.empty()) {
    WriteElementWithAttributes(out, "content", V(f.content),
                               {{"type", ContentTypeName(f.content_type)}, {"mode", "escaped"}});
  }
  if (!f.contributor_name.empty() || !f.contributor_email.empty() || !f.contributor_uri.empty()) {
    out.append("<contributor>\n");
    WriteElement(out, "name", V(f.contributor_name), false);
    WriteElement(out, "uri", V(f.contributor_uri), false);
    WriteElement(out, "email", V(f.contributor_email), false);
    out.append("</contributor>\n");
  }
  if (!f.link_rel.empty() || !f.link_type.empty() || !f.link_hreflang.empty() ||
      !f.link_href.empty() || !f.link_title.empty() || !f.link_length.empty()) {
    WriteEmptyElement(out, "link", true,
                      {{"rel", A(f.link_rel)},
                       {"type", A(f.link_type)},
                       {"hreflang", A(f.link_hreflang)},
                       {"href", A(f.link_href)},
                       {"title", A(f.link_title)},
                       {"length", A(f.link_length)}});
  }
  WriteElement(out, "published", V(f.published), false);
  WriteElement(out, "source", V(f.source), false);
  WriteElement(out, "updated", V(f.updated), false);
  WriteTextConstruct(out, "rights", f.rights, f.rights_type);
  WriteElement(out, "modified", V(f.modified), false);
  WriteElement(out, "created", V(f.created), false);
  WriteElement(out, "issued", V(f.issued), false);
  WriteElement(out, "copyright", V(f.copyright), false);
  out.append(f.extension_xml).append("</entry>\n");
  // The markup is built in a local string and moved into place at the end. Clearing changed
  // together with storing xml is what lets the next build reuse this text; every later edit of the
  // entry has to set the flag again.
  if (resource_entry) {
    resource_xml = std::move(out);
  } else {
    AtomEntry& e = entries[static_cast<size_t>(i)];
    e.xml = std::move(out);
    e.changed = false;
  }
  return 0;
}

// Refreshes the entry if it is marked changed, then returns a copy of its stored xml. A bad index
// records kFeedIndex and gives an empty string; a good one overwrites the last error code with the
// build result, so an earlier error does not linger.
std::string AtomEngine::GetEntryXml(int i) {
  if (CheckEntryIndex(i) != 0) {
    set_last_error_code(feeds::kFeedIndex);
    return {};
  }
  const int rc = BuildEntryXml(i, false);
  set_last_error_code(rc);
  return rc == 0 ? entries[static_cast<size_t>(i)].xml : std::string();
}

std::string AtomEngine::GetResourceXml() {
  set_last_error_code(BuildEntryXml(0, true));
  return resource_xml;
}

// Assembles the whole document in a local string and replaces atom_data only at the end, so an
// early return on an error leaves the previous document intact. Entries that are not marked
// changed contribute their stored xml without being rebuilt.
int AtomEngine::BuildAtomData() {
  std::string out = "<?xml version=\"1.0\" encoding=\"";
  out.append(read_encoding_.empty() ? "utf-8" : read_encoding_).append("\"?>\r\n<feed");
  // Has to run before the declarations are written, and before the entries are built, because both
  // read the same namespace list.
  EnsureAtomNamespace();
  AppendDeclarations(out, {});
  out.append(">\r\n");
  if (int rc = WriteFeedHead(out)) return rc;
  for (int i = 0; i < EntryCount(); ++i) {
    if (int rc = BuildEntryXml(i, false)) return rc;
    out.append(entries[static_cast<size_t>(i)].xml);
  }
  out.append("</feed>\r\n");
  atom_data = std::move(out);
  return 0;
}

// Builds on demand, when there is no document yet or the dirty flag is set. A failure is reported
// twice: as the engine's last error code and inside the returned PropValue.
PropValue AtomEngine::AtomData() {
  if (atom_data.empty() || dirty) {
    if (int rc = BuildAtomData()) {
      set_last_error_code(rc);
      return PropValue::FailedBytes(rc);
    }
  }
  return PropValue::Borrow(atom_data);
}

// Rebuilds without looking at the dirty flag, so the file reflects the current model even if
// atom_data was filled earlier. The file is not opened when the build fails.
int AtomEngine::WriteFeedFile(std::string_view name) {
  if (int rc = BuildAtomData()) return rc;
  return feeds::WriteWholeFile(*this, std::string(name), atom_data);
}

}  // namespace zentrik

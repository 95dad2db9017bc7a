// Building the RSS document from the model, writing it to a file and publishing it.
#include "feeds/common/feed_writers.h"
#include "feeds/rss/rss_engine.h"

namespace zentrik {
namespace {

using feeds::WriteElement;
using feeds::WriteElementWithAttributes;
using feeds::WriteEmptyElement;

// The size test comes first because size() - 2 would wrap around for a shorter string and compare
// would throw.
bool EndsWithCrLf(const std::string& s) {
  return s.size() >= 2 && s.compare(s.size() - 2, 2, "\r\n") == 0;
}

// Starts with a blank so it can follow a tag name directly. An empty prefix gives the default
// xmlns, and dc gives xmlns:dc. The URI goes out as passed, so the caller must escape it.
void AppendDeclaration(std::string& out, std::string_view prefix, std::string_view uri) {
  out.append(" xmlns");
  if (!prefix.empty()) out.append(":").append(prefix);
  out.append("=\"").append(uri).append("\"");
}

// An element's own declarations as read, each prefix once.
void AppendOwnDeclarations(std::string& out, const Declarations& own) {
  std::vector<std::string_view> written;
  for (const auto& [prefix, uri] : own) {
    bool seen = false;
    for (const auto w : written) seen = seen || w == prefix;
    // The first declaration of a prefix wins; the same attribute twice on one start tag would make
    // the XML ill-formed.
    if (seen) continue;
    written.push_back(prefix);
    AppendDeclaration(out, prefix, uri);
  }
}

}  // namespace

// Appends to out without clearing it, which both callers rely on: GetPropertyByPath has put an
// opening channel tag there and BuildRSSData the start of the document. Items are not written
// here. V prepares element text and A attribute values, both by the current utf8_.
int RssEngine::WriteChannel(std::string& out) {
  const RssChannel& c = channel;
  WriteElement(out, "title", V(c.title), false);
  WriteElement(out, "link", V(c.link), false);
  WriteElement(out, "description", V(c.description), false);
  WriteElement(out, "language", V(c.language), false);
  WriteElement(out, "copyright", V(c.copyright), false);
  WriteElement(out, "managingEditor", V(c.managing_editor), false);
  WriteElement(out, "webMaster", V(c.web_master), false);
  WriteElement(out, "pubDate", V(c.pub_date), false);
  WriteElement(out, "lastBuildDate", V(c.last_build_date), false);
  WriteElement(out, "docs", V(c.docs), false);
  WriteElementWithAttributes(out, "category", V(c.category), {{"domain", A(c.category_domain)}});
  WriteElement(out, "generator", V(c.generator), false);
  // One filled field is enough to write the image. Its values go out as attributes, which is the
  // layout that paths such as image@url look up.
  if (!c.image_description.empty() || !c.image_height.empty() || !c.image_link.empty() ||
      !c.image_title.empty() || !c.image_url.empty() || !c.image_width.empty()) {
    WriteEmptyElement(out, "image", true,
                      {{"description", A(c.image_description)},
                       {"height", A(c.image_height)},
                       {"width", A(c.image_width)},
                       {"link", A(c.image_link)},
                       {"url", A(c.image_url)},
                       {"title", A(c.image_title)}});
  }
  WriteElement(out, "skipDays", V(c.skip_days), false);
  WriteElement(out, "skipHours", V(c.skip_hours), false);
  WriteElement(out, "ttl", V(c.ttl), false);
  if (!c.text_input_title.empty() || !c.text_input_description.empty() ||
      !c.text_input_name.empty() || !c.text_input_link.empty()) {
    WriteEmptyElement(out, "textinput", true,
                      {{"title", A(c.text_input_title)},
                       {"description", A(c.text_input_description)},
                       {"name", A(c.text_input_name)},
                       {"link", A(c.text_input_link)}});
  }
  // Already markup, so it is appended raw; escaping it would turn its tags into text.
  out.append(c.extension_xml);
  return 0;
}

// Renews item.xml from the fields, but only when they changed; otherwise the text as read or set
// is kept. An index outside the list also returns 0, so callers that go on to use the item must
// check it themselves.
int RssEngine::BuildItemXML(int i) {
  if (i < 0 || i >= ItemCount() || !items[static_cast<size_t>(i)].modified) return 0;
  RssItem& item = items[static_cast<size_t>(i)];
  std::string out = "<item";
  AppendOwnDeclarations(out, item.declarations);
  out.append(">");
  WriteElement(out, "title", V(item.title), false);
  WriteElement(out, "description", V(item.description), false);
  WriteElement(out, "link", V(item.link), false);
  WriteElement(out, "author", V(item.author), false);
  WriteElement(out, "comments", V(item.comments), false);
  WriteElement(out, "pubDate", V(item.pub_date), false);
  WriteElementWithAttributes(out, "source", V(item.source), {{"url", A(item.source_url)}});
  WriteElementWithAttributes(out, "category", V(item.category),
                             {{"domain", A(item.category_domain)}});
  // The flag is written as a word whose first letter both item readers understand, so False is
  // read back as false.
  WriteElementWithAttributes(out, "guid", V(item.guid),
                             {{"isPermaLink", item.guid_is_permalink ? "True" : "False"}});
  if (!item.enclosure_length.empty() || !item.enclosure_type.empty() ||
      !item.enclosure_url.empty()) {
    WriteEmptyElement(out, "enclosure", true,
                      {{"length", A(item.enclosure_length)},
                       {"type", A(item.enclosure_type)},
                       {"url", A(item.enclosure_url)}});
  }
  out.append(item.extension_xml).append("</item>");
  item.xml = std::move(out);
  item.modified = false;
  return 0;
}

// Returns an empty string on failure, with the reason in the last error code. The index check has
// to come first, since BuildItemXML would report 0 for a bad index and the access below would
// leave the list.
std::string RssEngine::GetItemXML(int i) {
  if (CheckItemIndex(i) != 0) {
    set_last_error_code(feeds::kFeedIndex);
    return {};
  }
  const int rc = BuildItemXML(i);
  set_last_error_code(rc);
  return rc == 0 ? items[static_cast<size_t>(i)].xml : std::string();
}

// Writes the whole document from the model. An empty generator is filled in first and stays in the
// model, so later documents carry it too.
int RssEngine::BuildRSSData() {
  if (channel.generator.empty()) {
    channel.generator.Set(kRssResetGenerator);
    dirty = true;
  }
  std::string out;
  // The caller's own prolog goes before the encoding that was read, and with neither the document
  // is UTF-8, the XML default. utf8_ must be settled here, before V or A is called, so that the
  // escaping fits the declared encoding.
  if (!xml_prolog.empty()) {
    out = xml_prolog;
    if (!EndsWithCrLf(out)) out.append("\r\n");
    utf8_ = feeds::IsUtf8Name(feeds::DeclaredEncoding(xml_prolog));
  } else if (!read_encoding_.empty()) {
    out = "<?xml version=\"1.0\" encoding=\"" + read_encoding_ + "\"?>\r\n";
    utf8_ = feeds::IsUtf8Name(read_encoding_);
  } else {
    out = "<?xml version=\"1.0\"?>\r\n";
    utf8_ = true;
  }
  out.append("<rss");
  static constexpr const char* kVersions[] = {"", "0.91", "0.92", "2.0"};
  // Guards the array index. Version 3 writes 2.0, while 0, from a document without a version,
  // writes no attribute.
  if (rss_version >= 1 && rss_version <= 3) {
    out.append(" version=\"").append(kVersions[rss_version]).append("\"");
  }
  std::vector<std::string_view> written;
  for (const auto& ns : namespaces) {
    bool seen = false;
    for (const auto w : written) seen = seen || w == ns.prefix.text;
    if (seen) continue;
    written.push_back(ns.prefix.text);
    AppendDeclaration(out, ns.prefix.text, A(ns.uri));
  }
  out.append(">\r\n  <channel");
  // Prefixes declared on the channel itself may be used in its extension_xml, so they are declared
  // there again.
  AppendOwnDeclarations(out, channel.declarations);
  out.append(">\r\n");
  if (int rc = WriteChannel(out)) return rc;
  for (int i = 0; i < ItemCount(); ++i) {
    if (int rc = BuildItemXML(i)) return rc;
    out.append(items[static_cast<size_t>(i)].xml);
  }
  out.append("  </channel>\r\n</rss>\r\n");
  // rss_data is replaced only once everything is written, so an early return keeps the old text.
  // The new document also takes the place of the one sent last.
  rss_data = std::move(out);
  sent_.reset();
  return 0;
}

// An empty rss_data is built even when dirty is not set, as after ParseFeed was given empty text.
// Without a build the last error code is left alone.
PropValue RssEngine::RSSData() {
  if (rss_data.empty() || dirty) set_last_error_code(BuildRSSData());
  return PropValue::Borrow(rss_data);
}

// After PutFeed rss_data holds the server's reply, so the feed itself comes from sent_. If the
// reply was "OK", RSSData gives "OK" and WriteFile still writes the feed. Callers build first when
// needed, and that build empties sent_.
const std::string& RssEngine::Outgoing() {
  if (!dirty && !rss_data.empty() && sent_) return *sent_;
  return rss_data;
}

int RssEngine::WriteFile(std::string_view name) {
  if (rss_data.empty() || dirty) {
    if (int rc = BuildRSSData()) return rc;
  }
  return feeds::WriteWholeFile(*this, std::string(name), Outgoing());
}

int RssEngine::PutFeed(std::string_view url) {
  if (rss_data.empty() || dirty) {
    if (int rc = BuildRSSData()) return rc;
  }
  // Must be a copy: Outgoing may refer to rss_data, which the reply overwrites below. If the
  // transfer fails, rss_data and sent_ keep what they held.
  std::string sent = Outgoing();
  post_data = sent;
  if (int rc = SetURL(std::string(url), false)) return rc;
  if (int rc = RunAction(kActionPut)) return rc;
  rss_data = transferred_data;
  // The reply is readable as RSSData, but the feed that was sent stays what a later write or
  // put sends, until the model changes or another document arrives.
  sent_ = std::move(sent);
  dirty = false;
  return 0;
}

}  // namespace zentrik

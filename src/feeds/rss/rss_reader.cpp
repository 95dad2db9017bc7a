// Reading RSS 0.91, 0.92, 2.0 and RDF documents and single items into the model.
#include "feeds/rss/rss_engine.h"

#include "framework/text/string_helpers.h"

namespace zentrik {
namespace {

// Drops a namespace prefix: rss:title gives title, and a name without a colon comes back whole.
// The result points into the argument, so the string passed in must outlive it.
std::string_view LocalName(std::string_view qualified) {
  const size_t colon = qualified.find(':');
  return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

// Reads from the parser's current element, so callers move there first. A missing attribute and an
// empty one both give an empty string.
std::string AttrOf(xml::XmlParser& parser, std::string_view name) {
  return parser.FindAttrValue(name).value_or(std::string());
}

// Maps the version text to the number that BuildRSSData uses as an index: 0.92 gives 2. A missing
// version gives 0, which is written back as no version attribute, and an unknown text keeps the
// current number.
int VersionOf(std::string_view version, int current) {
  if (version.empty()) return 0;
  if (version == "0.91") return 1;
  if (version == "0.92") return 2;
  if (version == "2.0") return 3;
  return current;
}

}  // namespace

// Returns 1 when the name is a channel field and 0 when it is not; neither is an error code.
// ParseFeed uses the 0 to try the other kinds of element. A repeated element overwrites the
// earlier one, so the last wins.
int RssEngine::SetChannelElement(std::string_view name, xml::XmlParser& parser) {
  xml::XmlDomBuffer& dom = parser.Core().Dom();
  const std::string_view text = dom.ElementText(dom.Current());
  FeedText* field = nullptr;
  if (name == "title")
    field = &channel.title;
  else if (name == "link")
    field = &channel.link;
  else if (name == "description")
    field = &channel.description;
  else if (name == "language")
    field = &channel.language;
  else if (name == "copyright")
    field = &channel.copyright;
  else if (name == "managingEditor")
    field = &channel.managing_editor;
  else if (name == "webMaster")
    field = &channel.web_master;
  else if (name == "pubDate")
    field = &channel.pub_date;
  else if (name == "lastBuildDate")
    field = &channel.last_build_date;
  else if (name == "docs")
    field = &channel.docs;
  else if (name == "generator")
    field = &channel.generator;
  else if (name == "skipDays")
    field = &channel.skip_days;
  else if (name == "skipHours")
    field = &channel.skip_hours;
  else if (name == "ttl")
    field = &channel.ttl;
  else if (name == "category") {
    field = &channel.category;
    // A category without a domain reads an empty one here, so the domain of an earlier category
    // does not stay beside the new text.
    channel.category_domain.Read(AttrOf(parser, "domain"));
  }
  if (field == nullptr) return 0;
  field->Read(text);
  dirty = true;
  return 1;
}

// Shared by the RSS and the RDF reader, which pass the name in the form they compare. Names that
// match no image field are ignored.
void RssEngine::SetImageElement(std::string_view name, std::string_view text) {
  FeedText* field = nullptr;
  if (name == "description")
    field = &channel.image_description;
  else if (name == "height")
    field = &channel.image_height;
  else if (name == "link")
    field = &channel.image_link;
  else if (name == "title")
    field = &channel.image_title;
  else if (name == "url")
    field = &channel.image_url;
  else if (name == "width")
    field = &channel.image_width;
  if (field == nullptr) return;
  field->Read(text);
  dirty = true;
}

// Appends one item, read from the parser's current element, and leaves the parser on that element
// again. Names are compared with their prefix, so dc:title is not mistaken for title and goes to
// extension_xml.
int RssEngine::ReadItem(xml::XmlParser& parser) {
  xml::XmlDomBuffer& dom = parser.Core().Dom();
  const uint32_t element = dom.Current();
  RssItem item;
  const std::string* own = parser.GetSubTree();
  // The item's markup is kept as it stands in the document, and BuildItemXML hands it back
  // unchanged until a field is modified. The declarations are kept apart because a rebuilt start
  // tag needs them for prefixes used in extension_xml.
  if (own) {
    item.xml = *own;
    item.declarations = feeds::DeclarationsOf(item.xml);
  }
  std::string permalink;
  for (const uint32_t child : feeds::ChildElements(dom, element)) {
    // AttrOf and GetSubTree work on the current element, so the position must be on the child here
    // and back on the item at the end of the loop.
    dom.SetCurrent(child);
    const std::string name = dom.QualifiedName(child);
    const std::string_view text = dom.ElementText(child);
    FeedText* simple = nullptr;
    if (name == "title")
      simple = &item.title;
    else if (name == "description")
      simple = &item.description;
    else if (name == "link")
      simple = &item.link;
    else if (name == "author")
      simple = &item.author;
    else if (name == "comments")
      simple = &item.comments;
    else if (name == "pubDate")
      simple = &item.pub_date;
    bool taken = false;
    if (simple) {
      // The first non-empty value wins. A second title finds the field filled, stays untaken and
      // is saved as markup in extension_xml, so a rebuild of the item writes it again.
      if (simple->empty()) {
        simple->Read(text);
        taken = true;
      }
    } else if (name == "source") {
      item.source.Read(text);
      item.source_url.Read(AttrOf(parser, "url"));
      taken = true;
    } else if (name == "category") {
      // Text and domain are tested together because they form one element. Of two categories the
      // first fills both fields and the second goes whole into extension_xml.
      if (item.category.empty() && item.category_domain.empty()) {
        item.category.Read(text);
        item.category_domain.Read(AttrOf(parser, "domain"));
        taken = true;
      }
    } else if (name == "guid") {
      if (item.guid.empty()) {
        item.guid.Read(text);
        permalink = AttrOf(parser, "isPermaLink");
        taken = true;
      }
    } else if (name == "enclosure") {
      if (item.enclosure_length.empty() && item.enclosure_type.empty() &&
          item.enclosure_url.empty()) {
        item.enclosure_length.Read(AttrOf(parser, "length"));
        item.enclosure_type.Read(AttrOf(parser, "type"));
        item.enclosure_url.Read(AttrOf(parser, "url"));
        taken = true;
      }
    }
    if (!taken) {
      if (const std::string* markup = parser.GetSubTree()) item.extension_xml.append(*markup);
    }
    dom.SetCurrent(element);
  }
  // Only the first letter counts, and anything that is not a clear no means true. A missing
  // attribute gives true, which is also the RSS 2.0 default; "false" and "No" give false.
  const char c = permalink.empty() ? '\0' : permalink[0];
  item.guid_is_permalink = !(c == '0' || c == 'N' || c == 'F' || c == 'n' || c == 'f');
  item.modified = false;
  items.push_back(std::move(item));
  return 0;
}

// Replaces the whole model with the given document. The input is copied before Reset because the
// view may point into rss_data or another string that is about to change. Empty text is no error
// and leaves the model as Reset made it.
int RssEngine::ParseFeed(std::string_view input) {
  const std::string text(input);
  Reset();
  rss_data = text;
  if (text.empty()) {
    dirty = false;
    return 0;
  }
  // The encoding is remembered for the XML declaration that BuildRSSData writes, and utf8_ steers
  // the escaping in V and A, which a path read may need before any document is built.
  read_encoding_ = feeds::DeclaredEncoding(text);
  utf8_ = feeds::IsUtf8Name(read_encoding_);
  if (int rc = parser_.Parse(text, false)) return Fail(rc, parser_.last_error_text());
  for (const auto& [prefix, uri] : parser_.root_declarations()) SetNamespace(prefix, uri, true);
  if (parser_.TryXPath("/RDF")) {
    if (int rc = parser_.SetXPath("/RDF")) return Fail(rc, parser_.last_error_text());
    return ReadRdf();
  }
  if (int rc = parser_.SetXPath("/rss")) return Fail(rc, parser_.last_error_text());
  // version is an attribute of the rss element, so it is read before the position moves on to the
  // channel.
  rss_version = VersionOf(AttrOf(parser_, "version"), rss_version);
  if (int rc = parser_.SetXPath("/rss/channel")) return Fail(rc, parser_.last_error_text());
  xml::XmlDomBuffer& dom = parser_.Core().Dom();
  const uint32_t ch = dom.Current();
  if (const std::string* markup = parser_.GetSubTree()) {
    channel.declarations = feeds::DeclarationsOf(*markup);
  }
  for (const uint32_t child : feeds::ChildElements(dom, ch)) {
    dom.SetCurrent(child);
    const std::string name = dom.QualifiedName(child);
    int rc = 0;
    // Elements that are no channel field are sorted here: textinput by its attributes, item as a
    // record of its own, and the rest as raw markup. An image is left out of extension_xml because
    // its children are read into fields after the loop.
    if (SetChannelElement(name, parser_) == 0) {
      if (name == "textinput") {
        channel.text_input_title.Read(AttrOf(parser_, "title"));
        channel.text_input_description.Read(AttrOf(parser_, "description"));
        channel.text_input_name.Read(AttrOf(parser_, "name"));
        channel.text_input_link.Read(AttrOf(parser_, "link"));
        dirty = true;
      } else if (name == "item") {
        rc = ReadItem(parser_);
      } else if (name != "image") {
        if (const std::string* markup = parser_.GetSubTree()) channel.extension_xml.append(*markup);
      }
    }
    dom.SetCurrent(ch);
    if (rc != 0) return rc;
  }
  if (parser_.TryXPath("/rss/channel/image")) {
    if (int rc = parser_.SetXPath("/rss/channel/image")) return Fail(rc, parser_.last_error_text());
    const uint32_t image = dom.Current();
    for (const uint32_t child : feeds::ChildElements(dom, image)) {
      SetImageElement(dom.QualifiedName(child), dom.ElementText(child));
    }
  }
  // The helpers above set dirty while filling fields. Clearing it last makes RSSData return the
  // text as it was read instead of a rebuilt document.
  dirty = false;
  return 0;
}

// Expects the parser on the RDF root. In this format items, image and text input stand beside the
// channel, so the root is kept before the position moves to the channel and its children are
// walked afterwards.
int RssEngine::ReadRdf() {
  xml::XmlDomBuffer& dom = parser_.Core().Dom();
  const uint32_t root = dom.Current();
  rss_version = VersionOf(AttrOf(parser_, "version"), rss_version);
  if (int rc = parser_.SetXPath("/RDF/channel")) return Fail(rc, parser_.last_error_text());
  const uint32_t ch = dom.Current();
  if (const std::string* markup = parser_.GetSubTree()) {
    channel.declarations = feeds::DeclarationsOf(*markup);
  }
  for (const uint32_t child : feeds::ChildElements(dom, ch)) {
    dom.SetCurrent(child);
    // The prefix is dropped, so a channel child such as dc:language fills the language field. The
    // result is not used: a child that matches no field adds nothing to the model.
    SetChannelElement(LocalName(dom.QualifiedName(child)), parser_);
  }
  // 0 means none was found. Only the first image and the first text input are remembered, and they
  // are read after the items.
  uint32_t image = 0, text_input = 0;
  for (const uint32_t child : feeds::ChildElements(dom, root)) {
    const std::string name = dom.QualifiedName(child);
    const std::string_view local = LocalName(name);
    if (local == "item") {
      dom.SetCurrent(child);
      if (int rc = ReadItem(parser_)) return rc;
    } else if (local == "image" && image == 0) {
      image = child;
    } else if (local == "textinput" && text_input == 0) {
      text_input = child;
    }
  }
  for (const uint32_t child : feeds::ChildElements(dom, image)) {
    // ChildElements has already been called with 0 when there was no image, so this test drops
    // whatever it listed. The text input loop does the same.
    if (image == 0) break;
    SetImageElement(LocalName(dom.QualifiedName(child)), dom.ElementText(child));
  }
  for (const uint32_t child : feeds::ChildElements(dom, text_input)) {
    if (text_input == 0) break;
    const std::string name = dom.QualifiedName(child);
    const std::string_view local = LocalName(name);
    FeedText* field = local == "title"         ? &channel.text_input_title
                      : local == "description" ? &channel.text_input_description
                      : local == "name"        ? &channel.text_input_name
                      : local == "link"        ? &channel.text_input_link
                                               : nullptr;
    if (field) field->Read(dom.ElementText(child));
  }
  dom.SetCurrent(root);
  dirty = false;
  return 0;
}

// Replaces one item from its own XML, whose root must be item. The text is copied before ClearItem
// because it may be a view of that item's own xml. A separate parser leaves parser_ alone, and
// nothing is stored in the item if parsing fails.
int RssEngine::SetItemXML(int i, std::string_view input) {
  const std::string text(input);
  if (int rc = ClearItem(i)) return rc;
  feeds::FeedXmlParser parser;
  parser.set_charset_mode(charset_mode());
  if (int rc = parser.Parse(text, true)) return Fail(rc, parser.last_error_text());
  if (int rc = parser.SetXPath("/item")) return Fail(rc, parser.last_error_text());
  xml::XmlDomBuffer& dom = parser.Core().Dom();
  const uint32_t element = dom.Current();
  RssItem item;
  // The item's own start tag, which need not open the text (a declaration, a comment or blanks
  // may come first).
  if (const std::string* own = parser.GetSubTree()) item.declarations = feeds::DeclarationsOf(*own);
  // Here a repeated element overwrites the field, so the last title or category wins, while
  // item.xml still holds the full text.
  for (const uint32_t child : feeds::ChildElements(dom, element)) {
    dom.SetCurrent(child);
    const std::string name = dom.QualifiedName(child);
    const std::string_view value = dom.ElementText(child);
    if (name == "title")
      item.title.Read(value);
    else if (name == "description")
      item.description.Read(value);
    else if (name == "link")
      item.link.Read(value);
    else if (name == "author")
      item.author.Read(value);
    else if (name == "comments")
      item.comments.Read(value);
    else if (name == "pubDate")
      item.pub_date.Read(value);
    else if (name == "source") {
      item.source.Read(value);
      item.source_url.Read(AttrOf(parser, "url"));
    } else if (name == "category") {
      item.category.Read(value);
      item.category_domain.Read(AttrOf(parser, "domain"));
    } else if (name == "enclosure") {
      item.enclosure_length.Read(AttrOf(parser, "length"));
      item.enclosure_type.Read(AttrOf(parser, "type"));
      item.enclosure_url.Read(AttrOf(parser, "url"));
    } else if (name == "guid") {
      item.guid.Read(value);
      // Stricter than ReadItem: a missing flag counts as True, but an empty or unknown one is an
      // error. "no" gives false, and "maybe" stops with 235.
      const std::string flag = parser.FindAttrValue("isPermaLink").value_or("True");
      const char c = flag.empty() ? '\0' : flag[0];
      if (c == '1' || c == 'T' || c == 'Y' || c == 't' || c == 'y') {
        item.guid_is_permalink = true;
      } else if (c == '0' || c == 'F' || c == 'N' || c == 'f' || c == 'n') {
        item.guid_is_permalink = false;
      } else {
        // What was read before the bad flag stays, marked for a rebuild from its fields.
        item.modified = true;
        items[static_cast<size_t>(i)] = std::move(item);
        return Fail(235, "Invalid value for ItemGuidIsPermaLink");
      }
    } else if (const std::string* markup = parser.GetSubTree()) {
      item.extension_xml.append(*markup);
    }
    dom.SetCurrent(element);
  }
  // With modified off, BuildItemXML keeps the text exactly as given. The document does need a
  // rebuild to include it, hence dirty.
  item.xml = text;
  item.modified = false;
  items[static_cast<size_t>(i)] = std::move(item);
  dirty = true;
  return 0;
}

int RssEngine::ReadFile(std::string_view name) {
  std::string data;
  if (int rc = feeds::ReadWholeFile(*this, std::string(name), data)) return rc;
  return ParseFeed(data);
}

// Fetches the reply into rss_data without parsing it, so channel and items stay as they were.
// Dropping sent_ makes a later write send this reply, and clearing dirty keeps RSSData from
// building over it. A failed transfer returns before any of this.
int RssEngine::GetURL(std::string_view url) {
  if (int rc = SetURL(std::string(url), false)) return rc;
  if (int rc = RunAction(kActionGet)) return rc;
  rss_data = transferred_data;
  sent_.reset();
  dirty = false;
  return 0;
}

int RssEngine::GetFeed(std::string_view url) {
  // Lives until the method returns, so it covers both the transfer and the WholeReply call.
  DocumentRequest document(*this, DocumentRead::kWholeReply);
  if (int rc = GetURL(url)) return rc;
  return ParseFeed(WholeReply());
}

}  // namespace zentrik

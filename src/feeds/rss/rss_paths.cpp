// Reading and writing any element or attribute of the RSS channel or of one item by path.
#include "feeds/common/feed_paths.h"
#include "feeds/rss/rss_engine.h"

namespace zentrik {
namespace {

// One path and the field it stands for in an item and in the channel; a null member pointer means
// that side has no such field. Only SetPropertyByPath uses these rows. GetPropertyByPath looks the
// path up in written XML instead, so a path here has to match the element and attribute names that
// WriteChannel and BuildItemXML write.
struct RssPathField {
  const char* path;
  FeedText RssItem::*item;
  FeedText RssChannel::*channel;
};

using I = RssItem;
using C = RssChannel;

const RssPathField kRssPaths[] = {
    {"title", &I::title, &C::title},
    {"link", &I::link, &C::link},
    {"description", &I::description, &C::description},
    {"author", &I::author, nullptr},
    {"comments", &I::comments, nullptr},
    {"pubDate", &I::pub_date, &C::pub_date},
    {"source", &I::source, nullptr},
    {"source@url", &I::source_url, nullptr},
    {"category", &I::category, &C::category},
    {"category@domain", &I::category_domain, &C::category_domain},
    {"guid", &I::guid, nullptr},
    {"enclosure@length", &I::enclosure_length, nullptr},
    {"enclosure@type", &I::enclosure_type, nullptr},
    {"enclosure@url", &I::enclosure_url, nullptr},
    {"language", nullptr, &C::language},
    {"copyright", nullptr, &C::copyright},
    {"managingEditor", nullptr, &C::managing_editor},
    {"webMaster", nullptr, &C::web_master},
    {"lastBuildDate", nullptr, &C::last_build_date},
    {"docs", nullptr, &C::docs},
    {"generator", nullptr, &C::generator},
    {"image@description", nullptr, &C::image_description},
    {"image@height", nullptr, &C::image_height},
    {"image@link", nullptr, &C::image_link},
    {"image@title", nullptr, &C::image_title},
    {"image@url", nullptr, &C::image_url},
    {"image@width", nullptr, &C::image_width},
    {"skipDays", nullptr, &C::skip_days},
    {"skipHours", nullptr, &C::skip_hours},
    {"ttl", nullptr, &C::ttl},
    {"textinput@title", nullptr, &C::text_input_title},
    {"textinput@description", nullptr, &C::text_input_description},
    {"textinput@name", nullptr, &C::text_input_name},
    {"textinput@link", nullptr, &C::text_input_link},
};

}  // namespace

// Cuts path down to the part below the channel or item and returns the item's zero-based index, -1
// for a channel path, or -2 for an index outside the list, with path left as given. With three
// items, /rss/channel/item[2]/title returns 1 and leaves title.
int RssEngine::ItemIndexFromPath(std::string& path) {
  std::string_view p = path;
  if (!p.empty() && p[0] == '/') p.remove_prefix(1);
  if (p.substr(0, 4) == "rss/") p.remove_prefix(4);
  if (p.substr(0, 8) == "channel/") p.remove_prefix(8);
  if (p.substr(0, 5) != "item[") {
    path = std::string(p);
    return -1;
  }
  std::string_view rest = p.substr(5);
  bool negative = false;
  if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) {
    negative = rest[0] == '-';
    rest.remove_prefix(1);
  }
  int64_t n = 0;
  // The bound on n ends the loop long before int64_t could overflow; the largest number reached is
  // 999999999. With no digits n stays 0, the index becomes -1 and the path is refused below.
  for (size_t i = 0; i < rest.size() && rest[i] >= '0' && rest[i] <= '9' && n < 100000000; ++i) {
    n = n * 10 + (rest[i] - '0');
  }
  const int64_t index = (negative ? -n : n) - 1;
  if (index < 0 || index >= ItemCount()) {
    mutable_error_text() = "Invalid Index";
    return -2;
  }
  const size_t slash = p.find('/');
  path = slash == std::string_view::npos ? std::string() : std::string(p.substr(slash + 1));
  return static_cast<int>(index);
}

// Looks the path up in a small document written from the model, not in rss_data, so changed fields
// are seen without building the whole feed. path_value is emptied first and stays empty on an
// error.
int RssEngine::GetPropertyByPath(std::string_view path_in, std::string* answer) {
  path_value.clear();
  std::string rel(path_in);
  const int index = ItemIndexFromPath(rel);
  if (index == -2) return Fail(feeds::kFeedInvalidPath, feeds::kInvalidXPathText);
  std::string doc;
  const char* root;
  if (index >= 0) {
    if (int rc = BuildItemXML(index)) return rc;
    doc = items[static_cast<size_t>(index)].xml;
    root = "/item";
  } else {
    doc = "<channel>";
    if (int rc = WriteChannel(doc)) return rc;
    doc.append("</channel>");
    root = "/channel";
  }
  // The attribute part starts at the first "@" of all, so predicates cannot be used here.
  const size_t at = rel.find('@');
  const std::string attr = at == std::string::npos ? std::string() : rel.substr(at + 1);
  std::string value;
  if (int rc = feeds::ReadPathValue(*this, false, doc, root, rel.substr(0, at),
                                    at == std::string::npos ? nullptr : &attr, value)) {
    return rc;
  }
  path_value = value;
  if (answer) *answer = std::move(value);
  return 0;
}

int RssEngine::SetPropertyByPath(std::string_view path_in, std::string_view value_in) {
  // Copied before the model changes, since the caller's view may point into the very string that
  // is replaced.
  const std::string value(value_in);
  std::string rel(path_in);
  const int index = ItemIndexFromPath(rel);
  if (index == -2) return Fail(feeds::kFeedInvalidPath, feeds::kInvalidXPathText);
  if (rel.empty()) return 0;
  // This flag is a bool, not a FeedText, so no table row can hold it and it has to be caught
  // before the search.
  if (index >= 0 && rel == "guid@isPermaLink") return SetItemGuidIsPermaLinkText(index, value);
  for (const auto& f : kRssPaths) {
    if (rel != f.path) continue;
    // A matching row without a field for this side writes nothing: author on the channel runs
    // through the loop and ends up in the channel's extension_xml.
    if (index >= 0 && f.item) {
      SetItemModified(index, true);
      (items[static_cast<size_t>(index)].*f.item).Set(value);
      return 0;
    }
    if (index < 0 && f.channel) {
      dirty = true;
      (channel.*f.channel).Set(value);
      return 0;
    }
  }
  std::string& extension =
      index >= 0 ? items[static_cast<size_t>(index)].extension_xml : channel.extension_xml;
  // The new markup is built aside and moved in only on success, so an error returns before the
  // item or the document is marked as changed.
  std::string rebuilt;
  if (int rc = feeds::RebuildExtension(*this, false, extension, index >= 0 ? "item" : "channel",
                                       rel, value, rebuilt)) {
    return rc;
  }
  if (index >= 0) SetItemModified(index, true);
  extension = std::move(rebuilt);
  dirty = true;
  return 0;
}

}  // namespace zentrik

// The RSS model: its reset, items and namespaces, settings, and the OPML events.
#include "feeds/rss/rss_engine.h"

#include "framework/text/string_helpers.h"

namespace zentrik {
namespace {

// Keeps the RSS model in memory: it resets it, edits items and namespaces, answers named settings
// and raises events for what the OPML reader reports. Methods that take an item index check it
// first and return the error code with the model unchanged. Edits to the channel's generator, the
// items, the namespaces or the version set dirty. Reset also prepares both parsers, so it drops
// any document they hold.
constexpr char kInvalidIndex[] = "Invalid Index";

}  // namespace

// Reset replaces the whole channel, so docs and generator have to be set after it. A later Reset
// puts kRssResetGenerator in place of the generator set here.
RssEngine::RssEngine() {
  ApplyComponentDefaults(0);
  SetKeepAlive(true);
  Reset();
  channel.docs.Set("https://www.rssboard.org/rss-specification");
  channel.generator.Set("Zentrik Version 8.0 RSS Component");
  ClearError();
  dirty = true;
}

// A query answers the current value and changes nothing. Names not handled here go on to
// HttpEngine.
int RssEngine::Config(ConfigRequest& request, ConfigAnswer& answer) {
  if (request.Is("ChannelGenerator")) {
    if (request.is_query) return AnswerText(answer, channel.generator.text);
    channel.generator.Set(request.value);
    dirty = true;
    return 0;
  }
  if (request.Is("ValueFormat")) {
    if (request.is_query) return AnswerInt(answer, value_format);
    // Going through SetValueFormat applies the same range check as a direct call.
    return SetValueFormat(ParseDecimal(request.value));
  }
  if (request.Is("OtherHeaders")) {
    if (request.is_query) return AnswerText(answer, other_headers);
    other_headers.assign(request.value);
    return 0;
  }
  if (request.Is("XMLProlog")) {
    if (request.is_query) return AnswerText(answer, xml_prolog);
    xml_prolog.assign(request.value);
    return 0;
  }
  return HttpEngine::Config(request, answer);
}

int RssEngine::Reset() {
  channel = RssChannel();
  channel.generator.Set(kRssResetGenerator);
  items.clear();
  value_format = 0;
  rss_version = 3;
  rss_data.clear();
  namespaces.clear();
  parser_.Prepare();
  // This raises the reader's generation, so a Reset made inside an OPML event ends the walk that
  // raised it.
  opml_.Prepare();
  xml_prolog.clear();
  read_encoding_.clear();
  utf8_ = true;
  sent_.reset();
  dirty = true;
  return 0;
}

// Going from 5 items to 3 drops the last two, and growing adds default items at the end. A
// negative count is ignored and still returns 0.
int RssEngine::SetItemCount(int n) {
  if (n < 0) return 0;
  items.resize(static_cast<size_t>(n));
  dirty = true;
  return 0;
}

int RssEngine::CheckItemIndex(int i) {
  return feeds::CheckListIndex(*this, i, items.size(), kInvalidIndex);
}

int RssEngine::SetItemModified(int i, bool flag) {
  // The check must come before the cast: -1 as size_t would be a huge index.
  if (int rc = CheckItemIndex(i)) return rc;
  items[static_cast<size_t>(i)].modified = flag;
  // Clearing an item's flag leaves dirty as it is, since other changes may still be pending.
  if (flag) dirty = true;
  return 0;
}

int RssEngine::SetItemGuidIsPermaLink(int i, bool flag) {
  if (int rc = CheckItemIndex(i)) return rc;
  items[static_cast<size_t>(i)].guid_is_permalink = flag;
  return SetItemModified(i, true);
}

// The first character alone decides: "1", "True" and "yes" set the flag, "0", "False" and "no"
// clear it. An empty text fails with 235.
int RssEngine::SetItemGuidIsPermaLinkText(int i, std::string_view text) {
  const char c = text.empty() ? '\0' : text[0];
  if (c == '1' || c == 'T' || c == 'Y' || c == 't' || c == 'y')
    return SetItemGuidIsPermaLink(i, true);
  if (c == '0' || c == 'F' || c == 'N' || c == 'f' || c == 'n')
    return SetItemGuidIsPermaLink(i, false);
  return Fail(235, "Invalid value for ItemGuidIsPermaLink");
}

// The item stays in the list as an empty one marked modified, so the indexes of the others do not
// shift.
int RssEngine::ClearItem(int i) {
  if (int rc = CheckItemIndex(i)) return rc;
  RssItem cleared;
  cleared.modified = true;
  items[static_cast<size_t>(i)] = std::move(cleared);
  dirty = true;
  return 0;
}

int RssEngine::AddItem(std::string_view title, std::string_view description,
                       std::string_view link) {
  // The new item goes first; the others keep their fields, markup and flags as they are.
  RssItem item;
  // The texts are copied before the insert, so they may be views of an existing item's fields.
  // Afterwards the item that was at index 2 is at 3.
  item.title.Set(title);
  item.description.Set(description);
  item.link.Set(link);
  item.modified = true;
  items.insert(items.begin(), std::move(item));
  dirty = true;
  return 0;
}

int RssEngine::AddNamespace(std::string_view prefix, std::string_view uri) {
  feeds::AppendNamespace(namespaces, prefix, uri);
  dirty = true;
  return 0;
}

// A prefix already in the list keeps its entry and gets the new URI, so the last call for a prefix
// wins. from_reading picks Read or Set, which decides whether the text is escaped when written.
int RssEngine::SetNamespace(std::string_view prefix, std::string_view uri, bool from_reading) {
  // A default namespace is not kept: the rebuilt document is in the rss form, and storing it
  // would put it over another prefix's entry.
  if (prefix.empty()) return 0;
  for (auto& ns : namespaces) {
    if (ns.prefix.text == prefix) {
      from_reading ? ns.uri.Read(uri) : ns.uri.Set(uri);
      dirty = true;
      return 0;
    }
  }
  FeedNamespace ns;
  from_reading ? ns.prefix.Read(prefix) : ns.prefix.Set(prefix);
  from_reading ? ns.uri.Read(uri) : ns.uri.Set(uri);
  namespaces.push_back(std::move(ns));
  dirty = true;
  return 0;
}

int RssEngine::SetNamespaceCount(int n) {
  // A negative count leaves the list alone but still marks the model dirty.
  if (n >= 0) namespaces.resize(static_cast<size_t>(n));
  dirty = true;
  return 0;
}

int RssEngine::CheckNamespaceIndex(int i) {
  return feeds::CheckListIndex(*this, i, namespaces.size(), "Invalid index.");
}

int RssEngine::SetRSSVersion(int version) {
  // The unsigned cast turns a negative version into a large number, so one comparison accepts just
  // 0 to 3.
  if (static_cast<unsigned>(version) > 3) return Fail(230, "Invalid RSS version.");
  rss_version = version;
  dirty = true;
  return 0;
}

int RssEngine::SetValueFormat(int value) {
  if (value != 0 && value != 1) return Fail(feeds::kFeedIndex, "Invalid value for ValueFormat.");
  value_format = value;
  return 0;
}

int RssEngine::ReadOPML(std::string_view name) { return opml_.ReadFile(std::string(name)); }

// The answer pointer may be null. On a failure the answer is an empty text, and the parser's error
// goes to the engine.
int RssEngine::OPMLAttr(std::string_view name, std::string* answer) {
  std::string value;
  const int rc = opml_.parser().Attr(std::string(name), value);
  if (rc != 0) {
    Fail(rc, opml_.parser().last_error_text());
    value.clear();
  }
  if (answer) *answer = std::move(value);
  return rc;
}

// The reader passes texts of its own, not views into its document, since the handler may
// reset the reader or start another read.
void RssEngine::FireOPMLHeader(const std::string& name, const std::string& value) {
  Raise(kOpmlHeader, {EventArg::Text(name), EventArg::Text(value)});
}

// Arguments are positional, the level as an integer and then nine texts, so handlers depend on
// this order.
void RssEngine::FireOPMLOutline(const feeds::OpmlOutline& o) {
  Raise(kOpmlOutline, {EventArg::Int(o.level), EventArg::Text(o.text), EventArg::Text(o.type),
                       EventArg::Text(o.title), EventArg::Text(o.url), EventArg::Text(o.xml_url),
                       EventArg::Text(o.html_url), EventArg::Text(o.created),
                       EventArg::Text(o.description), EventArg::Text(o.other_attributes)});
}

}  // namespace zentrik

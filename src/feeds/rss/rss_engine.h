#pragma once
// The HTTP client engine with one RSS feed as a model: the channel with its image and
// text-input box, the items (one record each), the namespaces to declare and the document
// text RSSData. A changed flag ties the model to the document: while it is set, RSSData is
// built from the model before it is read, written or sent. The engine also reads OPML files.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "feeds/common/feed_paths.h"
#include "feeds/common/feed_text.h"
#include "feeds/rss/opml_reader.h"
#include "framework/component_rows.h"
#include "http/http_engine.h"

namespace zentrik {

using feeds::FeedNamespace;
using feeds::FeedText;

using Declarations = std::vector<std::pair<std::string, std::string>>;

struct RssItem {
  FeedText title, description, link, author, comments, pub_date, source, source_url;
  FeedText category, category_domain, guid, enclosure_length, enclosure_type, enclosure_url;
  std::string xml;            // as read, set, or last built
  std::string extension_xml;  // child elements that map to no field
  Declarations declarations;  // on the item's own start tag as read
  bool modified = false;      // the fields changed since xml was built or set
  bool guid_is_permalink = true;
};

struct RssChannel {
  FeedText title, link, description, language, copyright, managing_editor, web_master;
  FeedText pub_date, last_build_date, docs, category, category_domain, generator;
  FeedText image_description, image_height, image_link, image_title, image_url, image_width;
  FeedText skip_days, skip_hours, ttl;
  FeedText text_input_title, text_input_description, text_input_name, text_input_link;
  std::string extension_xml;
  Declarations declarations;
};

inline constexpr char kRssResetGenerator[] = "Zentrik RSS Component";

class RssEngine : public HttpEngine {
 public:
  enum RssEvent { kOpmlHeader = kTransfer + 1, kOpmlOutline };

  RssEngine();

  int Config(ConfigRequest& request, ConfigAnswer& answer) override;

  // Model.
  int Reset();
  int ItemCount() const { return static_cast<int>(items.size()); }
  int SetItemCount(int n);
  int CheckItemIndex(int i);
  int SetItemModified(int i, bool flag);
  int SetItemGuidIsPermaLink(int i, bool flag);
  int SetItemGuidIsPermaLinkText(int i, std::string_view text);
  int ClearItem(int i);
  int AddItem(std::string_view title, std::string_view description, std::string_view link);
  int AddNamespace(std::string_view prefix, std::string_view uri);
  int SetNamespace(std::string_view prefix, std::string_view uri, bool from_reading);
  int NamespaceCount() const { return static_cast<int>(namespaces.size()); }
  int SetNamespaceCount(int n);
  int CheckNamespaceIndex(int i);
  int SetRSSVersion(int version);
  int SetValueFormat(int value);
  void MarkDirty() { dirty = true; }

  // Reading.
  int ParseFeed(std::string_view text);
  int SetRSSData(std::string_view text) { return ParseFeed(std::string(text)); }
  int ReadFile(std::string_view name);
  int GetURL(std::string_view url);
  int GetFeed(std::string_view url);
  int SetItemXML(int i, std::string_view text);

  // Writing.
  int BuildRSSData();
  PropValue RSSData();
  int WriteChannel(std::string& out);
  int BuildItemXML(int i);
  std::string GetItemXML(int i);
  int WriteFile(std::string_view name);
  int PutFeed(std::string_view url);

  // Access by path.
  int GetPropertyByPath(std::string_view path, std::string* answer);
  int SetPropertyByPath(std::string_view path, std::string_view value);
  int ItemIndexFromPath(std::string& path);

  // OPML.
  int ReadOPML(std::string_view name);
  int OPMLAttr(std::string_view name, std::string* answer);
  void FireOPMLHeader(const std::string& name, const std::string& value);
  void FireOPMLOutline(const feeds::OpmlOutline& outline);

  RssChannel channel;
  std::vector<RssItem> items;
  std::vector<FeedNamespace> namespaces;
  std::string rss_data;
  int rss_version = 3;
  int value_format = 0;
  bool dirty = false;
  std::string xml_prolog;
  std::string path_value;

 private:
  class Opml : public feeds::OpmlReader {
   public:
    explicit Opml(RssEngine& owner) : OpmlReader(owner), owner_(owner) {}

   protected:
    void OnHeadField(const std::string& name, const std::string& value) override {
      owner_.FireOPMLHeader(name, value);
    }
    void OnOutline(const feeds::OpmlOutline& outline) override { owner_.FireOPMLOutline(outline); }

   private:
    RssEngine& owner_;
  };

  int ReadRdf();
  int ReadItem(xml::XmlParser& parser);
  int SetChannelElement(std::string_view name, xml::XmlParser& parser);
  void SetImageElement(std::string_view name, std::string_view text);
  // The document that WriteFile and PutFeed send: the one sent last while the model stays.
  const std::string& Outgoing();
  std::string V(const FeedText& t) const { return feeds::Markup(t, false, utf8_); }
  std::string A(const FeedText& t) const { return feeds::Markup(t, true, utf8_); }

  feeds::FeedXmlParser parser_;
  Opml opml_{*this};
  std::string read_encoding_;
  bool utf8_ = true;
  std::optional<std::string> sent_;
};

}  // namespace zentrik

// RSS: the table that binds the component's ids to the RSS engine.
#include "feeds/common/feed_rows.h"
#include "feeds/rss/rss_engine.h"
#include "framework/component_object.h"
#include "http/http_rows.h"
#include "zentrik/rss.h"

namespace zentrik {
namespace {

using E = RssEngine;
using C = RssChannel;
using I = RssItem;

template <FeedText C::*Field>
const std::string& ChannelText(E& e) {
  return (e.channel.*Field).text;
}
template <FeedText C::*Field>
int SetChannelText(E& e, std::string_view v) {
  e.MarkDirty();
  (e.channel.*Field).Set(v);
  return 0;
}

bool ValidItem(E& e, int i) { return e.CheckItemIndex(i) == 0; }

template <FeedText I::*Field>
std::string ItemText(E& e, int i) {
  if (e.CheckItemIndex(i) != 0) {
    e.set_last_error_code(feeds::kFeedIndex);
    return {};
  }
  return (e.items[static_cast<size_t>(i)].*Field).text;
}
template <FeedText I::*Field>
int SetItemText(E& e, int i, std::string_view v) {
  if (e.CheckItemIndex(i) != 0) return e.ReturnWithoutEpilogue(feeds::kFeedIndex);
  e.SetItemModified(i, true);
  (e.items[static_cast<size_t>(i)].*Field).Set(v);
  return 0;
}
bool ItemPermaLink(E& e, int i) {
  return i >= 0 && i < e.ItemCount() && e.items[static_cast<size_t>(i)].guid_is_permalink;
}
int SetItemPermaLink(E& e, int i, bool v) {
  if (e.CheckItemIndex(i) != 0) return e.ReturnWithoutEpilogue(feeds::kFeedIndex);
  return e.SetItemGuidIsPermaLink(i, v);
}
std::string ItemXml(E& e, int i) { return e.GetItemXML(i); }
int SetItemXml(E& e, int i, std::string_view v) {
  if (e.CheckItemIndex(i) != 0) return e.ReturnWithoutEpilogue(feeds::kFeedIndex);
  return e.SetItemXML(i, v);
}

PropValue RssData(E& e) { return e.RSSData(); }
int SetRssData(E& e, std::string_view v) { return e.SetRSSData(v); }

#define ZK_CHANNEL(id, f) TextProp<E, &ChannelText<&C::f>, &SetChannelText<&C::f>>(id)
#define ZK_ITEM(id, f) \
  CheckedList<E, &ValidItem>(TextProp<E, &ItemText<&I::f>, &SetItemText<&I::f>>(id))

const Property<E> kProperties[] = {
    HttpAcceptProp<E>(ZK_RSS_PROP_ACCEPT),
    HttpAuthSchemeProp<E>(ZK_RSS_PROP_AUTH_SCHEME),
    ZK_CHANNEL(ZK_RSS_PROP_CHANNEL_CATEGORY, category),
    ZK_CHANNEL(ZK_RSS_PROP_CHANNEL_CATEGORY_DOMAIN, category_domain),
    ZK_CHANNEL(ZK_RSS_PROP_CHANNEL_COPYRIGHT, copyright),
    ZK_CHANNEL(ZK_RSS_PROP_CHANNEL_DESCRIPTION, description),
    ZK_CHANNEL(ZK_RSS_PROP_CHANNEL_DOCS, docs),
    ZK_CHANNEL(ZK_RSS_PROP_CHANNEL_GENERATOR, generator),
    ZK_CHANNEL(ZK_RSS_PROP_CHANNEL_IMAGE_DESCRIPTION, image_description),
    ZK_CHANNEL(ZK_RSS_PROP_CHANNEL_IMAGE_HEIGHT, image_height),
    ZK_CHANNEL(ZK_RSS_PROP_CHANNEL_IMAGE_LINK, image_link),
    ZK_CHANNEL(ZK_RSS_PROP_CHANNEL_IMAGE_TITLE, image_title),
    ZK_CHANNEL(ZK_RSS_PROP_CHANNEL_IMAGE_URL, image_url),
    ZK_CHANNEL(ZK_RSS_PROP_CHANNEL_IMAGE_WIDTH, image_width),
    ZK_CHANNEL(ZK_RSS_PROP_CHANNEL_LANGUAGE, language),
    ZK_CHANNEL(ZK_RSS_PROP_CHANNEL_LAST_BUILD_DATE, last_build_date),
    ZK_CHANNEL(ZK_RSS_PROP_CHANNEL_LINK, link),
    ZK_CHANNEL(ZK_RSS_PROP_CHANNEL_MANAGING_EDITOR, managing_editor),
    ZK_CHANNEL(ZK_RSS_PROP_CHANNEL_PUB_DATE, pub_date),
    ZK_CHANNEL(ZK_RSS_PROP_CHANNEL_SKIP_DAYS, skip_days),
    ZK_CHANNEL(ZK_RSS_PROP_CHANNEL_SKIP_HOURS, skip_hours),
    ZK_CHANNEL(ZK_RSS_PROP_CHANNEL_TITLE, title),
    ZK_CHANNEL(ZK_RSS_PROP_CHANNEL_TTL, ttl),
    ZK_CHANNEL(ZK_RSS_PROP_CHANNEL_WEB_MASTER, web_master),
    HttpConnectedProp<E>(ZK_RSS_PROP_CONNECTED),
    HttpCookieCountProp<E>(ZK_RSS_PROP_COOKIE_COUNT),
    HttpCookieDomainProp<E>(ZK_RSS_PROP_COOKIE_DOMAIN),
    HttpCookieExpirationProp<E>(ZK_RSS_PROP_COOKIE_EXPIRATION),
    HttpCookieNameProp<E>(ZK_RSS_PROP_COOKIE_NAME),
    HttpCookiePathProp<E>(ZK_RSS_PROP_COOKIE_PATH),
    HttpCookieSecureProp<E>(ZK_RSS_PROP_COOKIE_SECURE),
    HttpCookieValueProp<E>(ZK_RSS_PROP_COOKIE_VALUE),
    FirewallAutoDetectProp<E>(ZK_RSS_PROP_FIREWALL_AUTO_DETECT),
    FirewallTypeProp<E>(ZK_RSS_PROP_FIREWALL_TYPE),
    FirewallHostProp<E>(ZK_RSS_PROP_FIREWALL_HOST),
    FirewallPasswordProp<E>(ZK_RSS_PROP_FIREWALL_PASSWORD),
    FirewallPortProp<E>(ZK_RSS_PROP_FIREWALL_PORT),
    FirewallUserProp<E>(ZK_RSS_PROP_FIREWALL_USER),
    HttpFollowRedirectsProp<E>(ZK_RSS_PROP_FOLLOW_REDIRECTS),
    HttpIdleProp<E>(ZK_RSS_PROP_IDLE),
    HttpIfModifiedSinceProp<E>(ZK_RSS_PROP_IF_MODIFIED_SINCE),
    CountProp<E, &E::ItemCount, &E::SetItemCount, sizeof(RssItem)>(ZK_RSS_PROP_ITEM_COUNT),
    ZK_ITEM(ZK_RSS_PROP_ITEM_AUTHOR, author),
    ZK_ITEM(ZK_RSS_PROP_ITEM_CATEGORY, category),
    ZK_ITEM(ZK_RSS_PROP_ITEM_CATEGORY_DOMAIN, category_domain),
    ZK_ITEM(ZK_RSS_PROP_ITEM_COMMENTS, comments),
    ZK_ITEM(ZK_RSS_PROP_ITEM_DESCRIPTION, description),
    ZK_ITEM(ZK_RSS_PROP_ITEM_ENCLOSURE_LENGTH, enclosure_length),
    ZK_ITEM(ZK_RSS_PROP_ITEM_ENCLOSURE_TYPE, enclosure_type),
    ZK_ITEM(ZK_RSS_PROP_ITEM_ENCLOSURE_URL, enclosure_url),
    ZK_ITEM(ZK_RSS_PROP_ITEM_GUID, guid),
    CheckedList<E, &ValidItem>(
        BoolProp<E, &ItemPermaLink, &SetItemPermaLink>(ZK_RSS_PROP_ITEM_GUID_IS_PERMA_LINK)),
    CheckedList<E, &ValidItem>(TextProp<E, &ItemXml, &SetItemXml>(ZK_RSS_PROP_ITEM_XML)),
    ZK_ITEM(ZK_RSS_PROP_ITEM_LINK, link),
    ZK_ITEM(ZK_RSS_PROP_ITEM_PUB_DATE, pub_date),
    ZK_ITEM(ZK_RSS_PROP_ITEM_SOURCE, source),
    ZK_ITEM(ZK_RSS_PROP_ITEM_SOURCE_URL, source_url),
    ZK_ITEM(ZK_RSS_PROP_ITEM_TITLE, title),
    HttpLocalFileProp<E>(ZK_RSS_PROP_LOCAL_FILE),
    LocalHostProp<E>(ZK_RSS_PROP_LOCAL_HOST),
    feeds::NamespaceCountProp<E>(ZK_RSS_PROP_NAMESPACE_COUNT),
    feeds::NamespacePrefixProp<E>(ZK_RSS_PROP_NAMESPACE_PREFIX),
    feeds::NamespaceUriProp<E>(ZK_RSS_PROP_NAMESPACE_URI),
    HttpOtherHeadersProp<E>(ZK_RSS_PROP_OTHER_HEADERS),
    HttpParsedHeaderCountProp<E>(ZK_RSS_PROP_PARSED_HEADER_COUNT),
    HttpParsedHeaderFieldProp<E>(ZK_RSS_PROP_PARSED_HEADER_FIELD),
    HttpParsedHeaderValueProp<E>(ZK_RSS_PROP_PARSED_HEADER_VALUE),
    HttpPasswordProp<E>(ZK_RSS_PROP_PASSWORD),
    HttpProxyAuthSchemeProp<E>(ZK_RSS_PROP_PROXY_AUTH_SCHEME),
    HttpProxyAutoDetectProp<E>(ZK_RSS_PROP_PROXY_AUTO_DETECT),
    HttpProxyPasswordProp<E>(ZK_RSS_PROP_PROXY_PASSWORD),
    HttpProxyPortProp<E>(ZK_RSS_PROP_PROXY_PORT),
    HttpProxyServerProp<E>(ZK_RSS_PROP_PROXY_SERVER),
    HttpProxyUserProp<E>(ZK_RSS_PROP_PROXY_USER),
    HttpRefererProp<E>(ZK_RSS_PROP_REFERER),
    TextProp<E, &RssData, &SetRssData>(ZK_RSS_PROP_RSS_DATA),
    IntProp<E, &E::rss_version, &E::SetRSSVersion>(ZK_RSS_PROP_RSS_VERSION),
    TimeoutProp<E>(ZK_RSS_PROP_TIMEOUT),
    HttpTransferredDataProp<E>(ZK_RSS_PROP_TRANSFERRED_DATA),
    HttpTransferredDataLimitProp<E>(ZK_RSS_PROP_TRANSFERRED_DATA_LIMIT),
    HttpTransferredHeadersProp<E>(ZK_RSS_PROP_TRANSFERRED_HEADERS),
    HttpUserProp<E>(ZK_RSS_PROP_USER),
};

#undef ZK_CHANNEL
#undef ZK_ITEM

const Method<E> kMethods[] = {
    HttpAddCookieMethod<E>(ZK_RSS_METHOD_ADD_COOKIE),
    Call<E, &E::AddItem>(ZK_RSS_METHOD_ADD_ITEM),
    Call<E, &E::AddNamespace>(ZK_RSS_METHOD_ADD_NAMESPACE),
    ConfigMethod<E>(ZK_RSS_METHOD_CONFIG),
    HttpDoEventsMethod<E>(ZK_RSS_METHOD_DO_EVENTS),
    Call<E, &E::GetFeed>(ZK_RSS_METHOD_GET_FEED),
    Call<E, &E::GetPropertyByPath>(ZK_RSS_METHOD_GET_PROPERTY),
    Call<E, &E::GetURL>(ZK_RSS_METHOD_GET_URL),
    HttpInterruptMethod<E>(ZK_RSS_METHOD_INTERRUPT),
    Call<E, &E::OPMLAttr>(ZK_RSS_METHOD_OPML_ATTR),
    Call<E, &E::PutFeed>(ZK_RSS_METHOD_PUT_FEED),
    Call<E, &E::ReadFile>(ZK_RSS_METHOD_READ_FILE),
    Call<E, &E::ReadOPML>(ZK_RSS_METHOD_READ_OPML),
    Call<E, &E::Reset>(ZK_RSS_METHOD_RESET),
    Call<E, &E::SetPropertyByPath>(ZK_RSS_METHOD_SET_PROPERTY),
    Call<E, &E::WriteFile>(ZK_RSS_METHOD_WRITE_FILE),
};

const EventBinding kEvents[] = {
    {E::kConnected, ZK_RSS_EVENT_CONNECTED},
    {E::kConnectionStatus, ZK_RSS_EVENT_CONNECTION_STATUS},
    {E::kDisconnected, ZK_RSS_EVENT_DISCONNECTED},
    {E::kEndTransfer, ZK_RSS_EVENT_END_TRANSFER},
    {E::kError, ZK_RSS_EVENT_ERROR},
    {E::kHeader, ZK_RSS_EVENT_HEADER},
    {E::kOpmlHeader, ZK_RSS_EVENT_OPML_HEADER},
    {E::kOpmlOutline, ZK_RSS_EVENT_OPML_OUTLINE},
    {E::kRedirect, ZK_RSS_EVENT_REDIRECT},
    {E::kSetCookie, ZK_RSS_EVENT_SET_COOKIE},
    {E::kStartTransfer, ZK_RSS_EVENT_START_TRANSFER},
    {E::kStatus, ZK_RSS_EVENT_STATUS},
    {E::kTransfer, ZK_RSS_EVENT_TRANSFER},
};

}  // namespace
}  // namespace zentrik

ZENTRIK_EXPORT_COMPONENT(RSS, zentrik::RssEngine, zentrik::kProperties, zentrik::kMethods,
                         zentrik::kEvents, zentrik::StaticKind::kSockets)

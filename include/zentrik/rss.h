/*
 * RSS: an HTTP client that fetches, reads, builds, writes and publishes RSS feeds (0.91,
 * 0.92, 2.0, and RDF read into the same model) and reads OPML lists of feeds.
 *
 * While the model has changed since a document was read, RSSData is built from it, always in
 * the rss form; otherwise it reads as the document that was read. An item read from a
 * document and not changed is written back with its markup as read.
 *
 * Paths for GetProperty and SetProperty: an optional "/rss/channel/", then "item[n]/" (n from
 * 1) for an item, then element steps and an optional "@attribute". Writing a path the model
 * has no field for edits the extension markup, creating the element when it is missing.
 *
 * Values set by the application are written as given; values read from a document are
 * escaped again.
 *
 * Config settings besides the HTTP ones: ChannelGenerator, ValueFormat (0 or 1, kept only),
 * OtherHeaders and XMLProlog (the text written before the rss element).
 */
#ifndef ZENTRIK_RSS_H_
#define ZENTRIK_RSS_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif

ZK_DECLARE_COMPONENT(RSS)

/* Properties (RSS_Get / RSS_Set). */
/* Text: the Accept header; none when empty. */
#define ZK_RSS_PROP_ACCEPT 1
/* Integer: 0 Basic, 1 Digest, 2 none, 4 NTLM, 5 Negotiate (as in the HTTP component). */
#define ZK_RSS_PROP_AUTH_SCHEME 2
/* Text: the category of the channel. */
#define ZK_RSS_PROP_CHANNEL_CATEGORY 3
/* Text: the domain attribute of the channel's category. */
#define ZK_RSS_PROP_CHANNEL_CATEGORY_DOMAIN 4
/* Text: the copyright of the channel. */
#define ZK_RSS_PROP_CHANNEL_COPYRIGHT 5
/* Text: the description of the channel. */
#define ZK_RSS_PROP_CHANNEL_DESCRIPTION 6
/* Text: the docs address of the channel. */
#define ZK_RSS_PROP_CHANNEL_DOCS 7
/* Text: the generator of the channel. */
#define ZK_RSS_PROP_CHANNEL_GENERATOR 8
/* Text: the description of the channel's image. */
#define ZK_RSS_PROP_CHANNEL_IMAGE_DESCRIPTION 9
/* Text: the height of the channel's image. */
#define ZK_RSS_PROP_CHANNEL_IMAGE_HEIGHT 10
/* Text: the link of the channel's image. */
#define ZK_RSS_PROP_CHANNEL_IMAGE_LINK 11
/* Text: the title of the channel's image. */
#define ZK_RSS_PROP_CHANNEL_IMAGE_TITLE 12
/* Text: the url of the channel's image. */
#define ZK_RSS_PROP_CHANNEL_IMAGE_URL 13
/* Text: the width of the channel's image. */
#define ZK_RSS_PROP_CHANNEL_IMAGE_WIDTH 14
/* Text: the language of the channel. */
#define ZK_RSS_PROP_CHANNEL_LANGUAGE 15
/* Text: the lastBuildDate of the channel. */
#define ZK_RSS_PROP_CHANNEL_LAST_BUILD_DATE 16
/* Text: the link of the channel. */
#define ZK_RSS_PROP_CHANNEL_LINK 17
/* Text: the managingEditor of the channel. */
#define ZK_RSS_PROP_CHANNEL_MANAGING_EDITOR 18
/* Text: the pubDate of the channel. */
#define ZK_RSS_PROP_CHANNEL_PUB_DATE 19
/* Text: the text of the channel's skipDays. */
#define ZK_RSS_PROP_CHANNEL_SKIP_DAYS 20
/* Text: the text of the channel's skipHours. */
#define ZK_RSS_PROP_CHANNEL_SKIP_HOURS 21
/* Text: the title of the channel. */
#define ZK_RSS_PROP_CHANNEL_TITLE 22
/* Text: the ttl of the channel. */
#define ZK_RSS_PROP_CHANNEL_TTL 23
/* Text: the webMaster of the channel. */
#define ZK_RSS_PROP_CHANNEL_WEB_MASTER 24
/* Boolean: reads true while connected; writing true connects, false closes. */
#define ZK_RSS_PROP_CONNECTED 25
/* Integer: the number of cookies; a write shortens the table or adds empty cookies. */
#define ZK_RSS_PROP_COOKIE_COUNT 26
/* Text, indexed, read only: the Domain attribute of cookie i. */
#define ZK_RSS_PROP_COOKIE_DOMAIN 27
/* Text, indexed, read only: the Expires attribute of cookie i. */
#define ZK_RSS_PROP_COOKIE_EXPIRATION 28
/* Text, indexed: the name of cookie i. */
#define ZK_RSS_PROP_COOKIE_NAME 29
/* Text, indexed, read only: the Path attribute of cookie i. */
#define ZK_RSS_PROP_COOKIE_PATH 30
/* Boolean, indexed, read only: cookie i carried the Secure attribute. */
#define ZK_RSS_PROP_COOKIE_SECURE 31
/* Text, indexed: the value of cookie i. */
#define ZK_RSS_PROP_COOKIE_VALUE 32
/* Boolean: take a SOCKS firewall from the user's Internet Settings. */
#define ZK_RSS_PROP_FIREWALL_AUTO_DETECT 33
/* Integer: 0 none, 1 HTTP CONNECT tunnel, 2 SOCKS4, 3 SOCKS5, 4 tunnel with NTLM, 5 tunnel with
 * Negotiate; a write also sets FirewallPort. */
#define ZK_RSS_PROP_FIREWALL_TYPE 34
/* Text: the firewall's host. */
#define ZK_RSS_PROP_FIREWALL_HOST 35
/* Text: the password for the firewall. */
#define ZK_RSS_PROP_FIREWALL_PASSWORD 36
/* Integer: the firewall's port. */
#define ZK_RSS_PROP_FIREWALL_PORT 37
/* Text: the user name for the firewall. */
#define ZK_RSS_PROP_FIREWALL_USER 38
/* Integer: 0 never follow redirects, 1 always, 2 only to the same scheme, other values when the
 * Redirect event accepts. */
#define ZK_RSS_PROP_FOLLOW_REDIRECTS 39
/* Boolean, read only: no request is running. */
#define ZK_RSS_PROP_IDLE 40
/* Text: the If-Modified-Since header. */
#define ZK_RSS_PROP_IF_MODIFIED_SINCE 41
/* Integer: the number of items; a write drops items from the end or adds empty ones. */
#define ZK_RSS_PROP_ITEM_COUNT 42
/* Text, indexed: the author of item i. */
#define ZK_RSS_PROP_ITEM_AUTHOR 43
/* Text, indexed: the category of item i. */
#define ZK_RSS_PROP_ITEM_CATEGORY 44
/* Text, indexed: the domain attribute of the category of item i. */
#define ZK_RSS_PROP_ITEM_CATEGORY_DOMAIN 45
/* Text, indexed: the comments address of item i. */
#define ZK_RSS_PROP_ITEM_COMMENTS 46
/* Text, indexed: the description of item i. */
#define ZK_RSS_PROP_ITEM_DESCRIPTION 47
/* Text, indexed: the length attribute of the enclosure of item i. */
#define ZK_RSS_PROP_ITEM_ENCLOSURE_LENGTH 48
/* Text, indexed: the type attribute of the enclosure of item i. */
#define ZK_RSS_PROP_ITEM_ENCLOSURE_TYPE 49
/* Text, indexed: the url attribute of the enclosure of item i. */
#define ZK_RSS_PROP_ITEM_ENCLOSURE_URL 50
/* Text, indexed: the guid of item i. */
#define ZK_RSS_PROP_ITEM_GUID 51
/* Boolean, indexed: the isPermaLink flag of item i's guid. */
#define ZK_RSS_PROP_ITEM_GUID_IS_PERMA_LINK 52
/* Text, indexed: the whole markup of item i, built from its fields when they changed; a write
 * parses an item element into item i. */
#define ZK_RSS_PROP_ITEM_XML 53
/* Text, indexed: the link of item i. */
#define ZK_RSS_PROP_ITEM_LINK 54
/* Text, indexed: the pubDate of item i. */
#define ZK_RSS_PROP_ITEM_PUB_DATE 55
/* Text, indexed: the text of the source of item i. */
#define ZK_RSS_PROP_ITEM_SOURCE 56
/* Text, indexed: the url attribute of the source of item i. */
#define ZK_RSS_PROP_ITEM_SOURCE_URL 57
/* Text, indexed: the title of item i. */
#define ZK_RSS_PROP_ITEM_TITLE 58
/* Text: the file that receives a successful reply's body instead of TransferredData. */
#define ZK_RSS_PROP_LOCAL_FILE 59
/* Text: the local address to bind to. */
#define ZK_RSS_PROP_LOCAL_HOST 60
/* Integer: the number of namespace declarations of the rss element. */
#define ZK_RSS_PROP_NAMESPACE_COUNT 61
/* Text, indexed: the prefix of namespace i; empty for the default namespace. */
#define ZK_RSS_PROP_NAMESPACE_PREFIX 62
/* Text, indexed: the namespace name of namespace i. */
#define ZK_RSS_PROP_NAMESPACE_URI 63
/* Text: extra request header lines, each ending in CR LF. */
#define ZK_RSS_PROP_OTHER_HEADERS 64
/* Integer, read only: the number of header fields of the last reply. */
#define ZK_RSS_PROP_PARSED_HEADER_COUNT 65
/* Text, indexed, read only: the name of header field i of the last reply. */
#define ZK_RSS_PROP_PARSED_HEADER_FIELD 66
/* Text, indexed, read only: the value of header field i of the last reply. */
#define ZK_RSS_PROP_PARSED_HEADER_VALUE 67
/* Text: the password for the server. */
#define ZK_RSS_PROP_PASSWORD 68
/* Integer: the proxy's authentication scheme, numbered as AuthScheme. */
#define ZK_RSS_PROP_PROXY_AUTH_SCHEME 69
/* Boolean: take the proxy from the user's Internet Settings. */
#define ZK_RSS_PROP_PROXY_AUTO_DETECT 70
/* Text: the password for the proxy. */
#define ZK_RSS_PROP_PROXY_PASSWORD 71
/* Integer: the proxy's port; 80 by default. */
#define ZK_RSS_PROP_PROXY_PORT 72
/* Text: the proxy that requests go through; none when empty. */
#define ZK_RSS_PROP_PROXY_SERVER 73
/* Text: the user name for the proxy. */
#define ZK_RSS_PROP_PROXY_USER 74
/* Text: the Referer header. */
#define ZK_RSS_PROP_REFERER 75
/* Text: the feed document; reading builds it from the model while the model has changed, writing
 * parses it into the model. */
#define ZK_RSS_PROP_RSS_DATA 76
/* Integer: 0 no version, 1 "0.91", 2 "0.92", 3 "2.0". */
#define ZK_RSS_PROP_RSS_VERSION 77
/* Integer: seconds a request may take; 60 by default, negative for requests that run through
 * events. */
#define ZK_RSS_PROP_TIMEOUT 78
/* Bytes, read only: the body of the last reply. */
#define ZK_RSS_PROP_TRANSFERRED_DATA 79
/* 64-bit integer by address: the most body bytes kept in memory; 0 keeps all. */
#define ZK_RSS_PROP_TRANSFERRED_DATA_LIMIT 80
/* Text, read only: the header block of the last reply. */
#define ZK_RSS_PROP_TRANSFERRED_HEADERS 81
/* Text: the user name for the server. */
#define ZK_RSS_PROP_USER 82

/* Methods (RSS_Do). */
/* AddCookie(name, value): adds a cookie that every request sends. */
#define ZK_RSS_METHOD_ADD_COOKIE 2
/* AddItem(title, description, link): adds an item as item 0; the others move down. */
#define ZK_RSS_METHOD_ADD_ITEM 3
/* AddNamespace(prefix, namespace name): appends a namespace declaration. */
#define ZK_RSS_METHOD_ADD_NAMESPACE 4
/* Config(setting, answer): sets "name=value" or answers the setting named alone. */
#define ZK_RSS_METHOD_CONFIG 5
/* DoEvents(): dispatches the messages waiting for this thread. */
#define ZK_RSS_METHOD_DO_EVENTS 6
/* GetFeed(url): fetches the URL and reads the reply as a feed. */
#define ZK_RSS_METHOD_GET_FEED 7
/* GetProperty(path, answer): reads an element or attribute of the channel or an item by path. */
#define ZK_RSS_METHOD_GET_PROPERTY 8
/* GetURL(url): fetches the URL into RSSData without reading it. */
#define ZK_RSS_METHOD_GET_URL 9
/* Interrupt(): ends the running request. */
#define ZK_RSS_METHOD_INTERRUPT 10
/* OPMLAttr(attribute name, answer): an attribute of the OPML element being reported. */
#define ZK_RSS_METHOD_OPML_ATTR 11
/* PutFeed(url): sends the feed document with PUT; the reply lands in RSSData. */
#define ZK_RSS_METHOD_PUT_FEED 12
/* ReadFile(file name): reads a feed document from a file. */
#define ZK_RSS_METHOD_READ_FILE 13
/* ReadOPML(file name): reads an OPML file, raising OPMLHeader and OPMLOutline. */
#define ZK_RSS_METHOD_READ_OPML 14
/* Reset(): empties the feed model. */
#define ZK_RSS_METHOD_RESET 15
/* SetProperty(path, value): writes an element or attribute of the channel or an item by path. */
#define ZK_RSS_METHOD_SET_PROPERTY 16
/* WriteFile(file name): writes the feed document to a file. */
#define ZK_RSS_METHOD_WRITE_FILE 17

/* Events. */
/* Connected(StatusCode, Description): the connection to the server is up or failed. */
#define ZK_RSS_EVENT_CONNECTED 1
/* ConnectionStatus(ConnectionEvent, StatusCode, Description): a step of connecting. */
#define ZK_RSS_EVENT_CONNECTION_STATUS 2
/* Disconnected(StatusCode, Description): the connection closed. */
#define ZK_RSS_EVENT_DISCONNECTED 3
/* EndTransfer(Direction): a body finished. */
#define ZK_RSS_EVENT_END_TRANSFER 4
/* Error(ErrorCode, Description): an error outside a method call. */
#define ZK_RSS_EVENT_ERROR 5
/* Header(Field, Value): a reply header field. */
#define ZK_RSS_EVENT_HEADER 6
/* OPMLHeader(Field, Value): an element of the OPML head. */
#define ZK_RSS_EVENT_OPML_HEADER 7
/* OPMLOutline(Level, Text, Type, Title, URL, XmlUrl, HtmlUrl, Created, Description,
 * OtherAttributes): an outline of the OPML body, depth first. */
#define ZK_RSS_EVENT_OPML_OUTLINE 8
/* Redirect(Location, Accept by reference): the server redirects; set Accept to follow. */
#define ZK_RSS_EVENT_REDIRECT 9
/* SetCookie(Name, Value, Expires, Domain, Path, Secure): the server set a cookie. */
#define ZK_RSS_EVENT_SET_COOKIE 10
/* StartTransfer(Direction): a body starts. */
#define ZK_RSS_EVENT_START_TRANSFER 11
/* Status(HTTPVersion, StatusCode, Description): the reply's status line. */
#define ZK_RSS_EVENT_STATUS 12
/* Transfer(Direction, BytesTransferred by address, PercentDone, Text): a piece of body. */
#define ZK_RSS_EVENT_TRANSFER 13

#ifdef __cplusplus
}
#endif

#endif /* ZENTRIK_RSS_H_ */

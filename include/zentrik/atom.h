/*
 * Atom: an HTTP client that fetches, reads, builds, writes and publishes Atom feeds.
 * The model holds the feed head, the entries (indexed from 0) and a resource entry that
 * PostResource and PutResource send. While the model has changed since a document was read,
 * AtomData is built from it; otherwise it reads as the document that was read. An entry read
 * from a document and not changed is written back with its markup as read.
 *
 * Paths for GetProperty and SetProperty: an optional "/feed/", then "entry[n]/" (n from 1)
 * for an entry, then element steps and an optional "@attribute". Writing a path the model has
 * no field for edits the extension markup, creating the element when it is missing.
 *
 * Values set by the application are written as given (the text and html title, subtitle,
 * summary and rights aside, which are escaped); values read from a document are escaped again.
 */
#ifndef ZENTRIK_ATOM_H_
#define ZENTRIK_ATOM_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif

ZK_DECLARE_COMPONENT(Atom)

/* Properties (Atom_Get / Atom_Set). */
/* Text: the Accept header; none when empty. */
#define ZK_ATOM_PROP_ACCEPT 1
/* Bytes: the feed document; reading builds it from the model while the model has changed, writing
 * parses it into the model. */
#define ZK_ATOM_PROP_ATOM_DATA 2
/* Integer: 0 Basic, 1 Digest, 2 none, 4 NTLM, 5 Negotiate (as in the HTTP component). */
#define ZK_ATOM_PROP_AUTH_SCHEME 3
/* Text: the e-mail address of the author of the feed. */
#define ZK_ATOM_PROP_FEED_AUTHOR_EMAIL 4
/* Text: the name of the author of the feed. */
#define ZK_ATOM_PROP_FEED_AUTHOR_NAME 5
/* Text: the uri of the author of the feed. */
#define ZK_ATOM_PROP_FEED_AUTHOR_URI 6
/* Text: the label attribute of the category of the feed. */
#define ZK_ATOM_PROP_FEED_CATEGORY_LABEL 7
/* Text: the scheme attribute of the category of the feed. */
#define ZK_ATOM_PROP_FEED_CATEGORY_SCHEME 8
/* Text: the term attribute of the category of the feed. */
#define ZK_ATOM_PROP_FEED_CATEGORY_TERM 9
/* Text: the e-mail address of the contributor of the feed. */
#define ZK_ATOM_PROP_FEED_CONTRIBUTOR_EMAIL 10
/* Text: the name of the contributor of the feed. */
#define ZK_ATOM_PROP_FEED_CONTRIBUTOR_NAME 11
/* Text: the uri of the contributor of the feed. */
#define ZK_ATOM_PROP_FEED_CONTRIBUTOR_URI 12
/* Text: the generator of the feed. */
#define ZK_ATOM_PROP_FEED_GENERATOR 13
/* Text: the icon of the feed. */
#define ZK_ATOM_PROP_FEED_ICON 14
/* Text: the id of the feed. */
#define ZK_ATOM_PROP_FEED_ID 15
/* Text: the href attribute of the link of the feed. */
#define ZK_ATOM_PROP_FEED_LINK_HREF 16
/* Text: the hreflang attribute of the link of the feed. */
#define ZK_ATOM_PROP_FEED_LINK_HREFLANG 17
/* Text: the length attribute of the link of the feed. */
#define ZK_ATOM_PROP_FEED_LINK_LENGTH 18
/* Text: the rel attribute of the link of the feed. */
#define ZK_ATOM_PROP_FEED_LINK_REL 19
/* Text: the title attribute of the link of the feed. */
#define ZK_ATOM_PROP_FEED_LINK_TITLE 20
/* Integer: the type attribute of the link of the feed. */
#define ZK_ATOM_PROP_FEED_LINK_TYPE 21
/* Text: the logo of the feed. */
#define ZK_ATOM_PROP_FEED_LOGO 22
/* Text: the rights of the feed. */
#define ZK_ATOM_PROP_FEED_RIGHTS 23
/* Integer: the type of the rights (0 text, 1 html, 2 xhtml) of the feed. */
#define ZK_ATOM_PROP_FEED_RIGHTS_TYPE 24
/* Text: the subtitle of the feed. */
#define ZK_ATOM_PROP_FEED_SUBTITLE 25
/* Integer: the type of the subtitle (0 text, 1 html, 2 xhtml) of the feed. */
#define ZK_ATOM_PROP_FEED_SUBTITLE_TYPE 26
/* Text: the title of the feed. */
#define ZK_ATOM_PROP_FEED_TITLE 27
/* Integer: the type of the title (0 text, 1 html, 2 xhtml) of the feed. */
#define ZK_ATOM_PROP_FEED_TITLE_TYPE 28
/* Text: the updated date of the feed. */
#define ZK_ATOM_PROP_FEED_UPDATED 29
/* Boolean: reads true while connected; writing true connects, false closes. */
#define ZK_ATOM_PROP_CONNECTED 30
/* Text: the Content-Type of the Atom requests; empty chooses one for uploads. */
#define ZK_ATOM_PROP_CONTENT_TYPE 31
/* Integer: the number of cookies; a write shortens the table or adds empty cookies. */
#define ZK_ATOM_PROP_COOKIE_COUNT 32
/* Text, indexed, read only: the Domain attribute of cookie i. */
#define ZK_ATOM_PROP_COOKIE_DOMAIN 33
/* Text, indexed, read only: the Expires attribute of cookie i. */
#define ZK_ATOM_PROP_COOKIE_EXPIRATION 34
/* Text, indexed: the name of cookie i. */
#define ZK_ATOM_PROP_COOKIE_NAME 35
/* Text, indexed, read only: the Path attribute of cookie i. */
#define ZK_ATOM_PROP_COOKIE_PATH 36
/* Boolean, indexed, read only: cookie i carried the Secure attribute. */
#define ZK_ATOM_PROP_COOKIE_SECURE 37
/* Text, indexed: the value of cookie i. */
#define ZK_ATOM_PROP_COOKIE_VALUE 38
/* Integer: the number of entries; a write drops entries from the end or adds empty ones. */
#define ZK_ATOM_PROP_ENTRY_COUNT 39
/* Text, indexed: the e-mail address of the author of entry i. */
#define ZK_ATOM_PROP_ENTRY_AUTHOR_EMAIL 40
/* Text, indexed: the name of the author of entry i. */
#define ZK_ATOM_PROP_ENTRY_AUTHOR_NAME 41
/* Text, indexed: the uri of the author of entry i. */
#define ZK_ATOM_PROP_ENTRY_AUTHOR_URI 42
/* Text, indexed: the label attribute of the category of entry i. */
#define ZK_ATOM_PROP_ENTRY_CATEGORY_LABEL 43
/* Text, indexed: the scheme attribute of the category of entry i. */
#define ZK_ATOM_PROP_ENTRY_CATEGORY_SCHEME 44
/* Text, indexed: the term attribute of the category of entry i. */
#define ZK_ATOM_PROP_ENTRY_CATEGORY_TERM 45
/* Text, indexed: the content of entry i. */
#define ZK_ATOM_PROP_ENTRY_CONTENT 46
/* Integer, indexed: the type of the content (0 text, 1 html, 2 xhtml) of entry i. */
#define ZK_ATOM_PROP_ENTRY_CONTENT_TYPE 47
/* Text, indexed: the e-mail address of the contributor of entry i. */
#define ZK_ATOM_PROP_ENTRY_CONTRIBUTOR_EMAIL 48
/* Text, indexed: the name of the contributor of entry i. */
#define ZK_ATOM_PROP_ENTRY_CONTRIBUTOR_NAME 49
/* Text, indexed: the uri of the contributor of entry i. */
#define ZK_ATOM_PROP_ENTRY_CONTRIBUTOR_URI 50
/* Text, indexed: the older copyright element of entry i. */
#define ZK_ATOM_PROP_ENTRY_COPYRIGHT 51
/* Text, indexed: the older created element of entry i. */
#define ZK_ATOM_PROP_ENTRY_CREATED 52
/* Text, indexed: the whole markup, built from the fields when read and parsed into them when
 * written of entry i. */
#define ZK_ATOM_PROP_ENTRY_XML 53
/* Text, indexed: the id of entry i. */
#define ZK_ATOM_PROP_ENTRY_ID 54
/* Text, indexed: the older issued element of entry i. */
#define ZK_ATOM_PROP_ENTRY_ISSUED 55
/* Text, indexed: the href attribute of the link of entry i. */
#define ZK_ATOM_PROP_ENTRY_LINK_HREF 56
/* Text, indexed: the hreflang attribute of the link of entry i. */
#define ZK_ATOM_PROP_ENTRY_LINK_HREFLANG 57
/* Text, indexed: the length attribute of the link of entry i. */
#define ZK_ATOM_PROP_ENTRY_LINK_LENGTH 58
/* Text, indexed: the rel attribute of the link of entry i. */
#define ZK_ATOM_PROP_ENTRY_LINK_REL 59
/* Text, indexed: the title attribute of the link of entry i. */
#define ZK_ATOM_PROP_ENTRY_LINK_TITLE 60
/* Integer, indexed: the type attribute of the link of entry i. */
#define ZK_ATOM_PROP_ENTRY_LINK_TYPE 61
/* Text, indexed: the older modified element of entry i. */
#define ZK_ATOM_PROP_ENTRY_MODIFIED 62
/* Text, indexed: the published date of entry i. */
#define ZK_ATOM_PROP_ENTRY_PUBLISHED 63
/* Text, indexed: the rights of entry i. */
#define ZK_ATOM_PROP_ENTRY_RIGHTS 64
/* Integer, indexed: the type of the rights (0 text, 1 html, 2 xhtml) of entry i. */
#define ZK_ATOM_PROP_ENTRY_RIGHTS_TYPE 65
/* Text, indexed: the text of the source element of entry i. */
#define ZK_ATOM_PROP_ENTRY_SOURCE 66
/* Text, indexed: the summary of entry i. */
#define ZK_ATOM_PROP_ENTRY_SUMMARY 67
/* Integer, indexed: the type of the summary (0 text, 1 html, 2 xhtml) of entry i. */
#define ZK_ATOM_PROP_ENTRY_SUMMARY_TYPE 68
/* Text, indexed: the title of entry i. */
#define ZK_ATOM_PROP_ENTRY_TITLE 69
/* Integer, indexed: the type of the title (0 text, 1 html, 2 xhtml) of entry i. */
#define ZK_ATOM_PROP_ENTRY_TITLE_TYPE 70
/* Text, indexed: the updated date of entry i. */
#define ZK_ATOM_PROP_ENTRY_UPDATED 71
/* Boolean: take a SOCKS firewall from the user's Internet Settings. */
#define ZK_ATOM_PROP_FIREWALL_AUTO_DETECT 72
/* Integer: 0 none, 1 HTTP CONNECT tunnel, 2 SOCKS4, 3 SOCKS5, 4 tunnel with NTLM, 5 tunnel with
 * Negotiate; a write also sets FirewallPort. */
#define ZK_ATOM_PROP_FIREWALL_TYPE 73
/* Text: the firewall's host. */
#define ZK_ATOM_PROP_FIREWALL_HOST 74
/* Text: the password for the firewall. */
#define ZK_ATOM_PROP_FIREWALL_PASSWORD 75
/* Integer: the firewall's port. */
#define ZK_ATOM_PROP_FIREWALL_PORT 76
/* Text: the user name for the firewall. */
#define ZK_ATOM_PROP_FIREWALL_USER 77
/* Integer: 0 never follow redirects, 1 always, 2 only to the same scheme, other values when the
 * Redirect event accepts. */
#define ZK_ATOM_PROP_FOLLOW_REDIRECTS 78
/* Boolean, read only: no request is running. */
#define ZK_ATOM_PROP_IDLE 79
/* Text: the If-Modified-Since header. */
#define ZK_ATOM_PROP_IF_MODIFIED_SINCE 80
/* Text: the file that receives a successful reply's body instead of TransferredData. */
#define ZK_ATOM_PROP_LOCAL_FILE 81
/* Text: the local address to bind to. */
#define ZK_ATOM_PROP_LOCAL_HOST 82
/* Integer: the number of namespace declarations; a write drops or adds empty ones. */
#define ZK_ATOM_PROP_NAMESPACE_COUNT 83
/* Text, indexed: the prefix of namespace i ("xmlns" or empty for the default namespace). */
#define ZK_ATOM_PROP_NAMESPACE_PREFIX 84
/* Text, indexed: the namespace name of namespace i. */
#define ZK_ATOM_PROP_NAMESPACE_URI 85
/* Text: extra request header lines of the Atom requests, each ending in CR LF. */
#define ZK_ATOM_PROP_OTHER_HEADERS 86
/* Integer, read only: the number of header fields of the last reply. */
#define ZK_ATOM_PROP_PARSED_HEADER_COUNT 87
/* Text, indexed, read only: the name of header field i of the last reply. */
#define ZK_ATOM_PROP_PARSED_HEADER_FIELD 88
/* Text, indexed, read only: the value of header field i of the last reply. */
#define ZK_ATOM_PROP_PARSED_HEADER_VALUE 89
/* Text: the password for the server. */
#define ZK_ATOM_PROP_PASSWORD 90
/* Integer: the proxy's authentication scheme, numbered as AuthScheme. */
#define ZK_ATOM_PROP_PROXY_AUTH_SCHEME 91
/* Boolean: take the proxy from the user's Internet Settings. */
#define ZK_ATOM_PROP_PROXY_AUTO_DETECT 92
/* Text: the password for the proxy. */
#define ZK_ATOM_PROP_PROXY_PASSWORD 93
/* Integer: the proxy's port; 80 by default. */
#define ZK_ATOM_PROP_PROXY_PORT 94
/* Text: the proxy that requests go through; none when empty. */
#define ZK_ATOM_PROP_PROXY_SERVER 95
/* Text: the user name for the proxy. */
#define ZK_ATOM_PROP_PROXY_USER 96
/* Text: the Referer header. */
#define ZK_ATOM_PROP_REFERER 97
/* Text: the value of the Slug request header; none when empty. */
#define ZK_ATOM_PROP_SLUG 98
/* Integer: seconds a request may take; 60 by default, negative for requests that run through
 * events. */
#define ZK_ATOM_PROP_TIMEOUT 99
/* Bytes, read only: the body of the last reply. */
#define ZK_ATOM_PROP_TRANSFERRED_DATA 100
/* 64-bit integer by address: the most body bytes kept in memory; 0 keeps all. */
#define ZK_ATOM_PROP_TRANSFERRED_DATA_LIMIT 101
/* Text, read only: the header block of the last reply. */
#define ZK_ATOM_PROP_TRANSFERRED_HEADERS 102
/* Text: the e-mail address of the author of the resource entry. */
#define ZK_ATOM_PROP_RESOURCE_AUTHOR_EMAIL 103
/* Text: the name of the author of the resource entry. */
#define ZK_ATOM_PROP_RESOURCE_AUTHOR_NAME 104
/* Text: the uri of the author of the resource entry. */
#define ZK_ATOM_PROP_RESOURCE_AUTHOR_URI 105
/* Text: the label attribute of the category of the resource entry. */
#define ZK_ATOM_PROP_RESOURCE_CATEGORY_LABEL 106
/* Text: the scheme attribute of the category of the resource entry. */
#define ZK_ATOM_PROP_RESOURCE_CATEGORY_SCHEME 107
/* Text: the term attribute of the category of the resource entry. */
#define ZK_ATOM_PROP_RESOURCE_CATEGORY_TERM 108
/* Text: the content of the resource entry. */
#define ZK_ATOM_PROP_RESOURCE_CONTENT 109
/* Integer: the type of the content (0 text, 1 html, 2 xhtml) of the resource entry. */
#define ZK_ATOM_PROP_RESOURCE_CONTENT_TYPE 110
/* Text: the e-mail address of the contributor of the resource entry. */
#define ZK_ATOM_PROP_RESOURCE_CONTRIBUTOR_EMAIL 111
/* Text: the name of the contributor of the resource entry. */
#define ZK_ATOM_PROP_RESOURCE_CONTRIBUTOR_NAME 112
/* Text: the uri of the contributor of the resource entry. */
#define ZK_ATOM_PROP_RESOURCE_CONTRIBUTOR_URI 113
/* Text: the older copyright element of the resource entry. */
#define ZK_ATOM_PROP_RESOURCE_COPYRIGHT 114
/* Text: the older created element of the resource entry. */
#define ZK_ATOM_PROP_RESOURCE_CREATED 115
/* Text: the whole markup, built from the fields when read and parsed into them when written of the
 * resource entry. */
#define ZK_ATOM_PROP_RESOURCE_XML 116
/* Text: the id of the resource entry. */
#define ZK_ATOM_PROP_RESOURCE_ID 117
/* Text: the older issued element of the resource entry. */
#define ZK_ATOM_PROP_RESOURCE_ISSUED 118
/* Text: the href attribute of the link of the resource entry. */
#define ZK_ATOM_PROP_RESOURCE_LINK_HREF 119
/* Text: the hreflang attribute of the link of the resource entry. */
#define ZK_ATOM_PROP_RESOURCE_LINK_HREFLANG 120
/* Text: the length attribute of the link of the resource entry. */
#define ZK_ATOM_PROP_RESOURCE_LINK_LENGTH 121
/* Text: the rel attribute of the link of the resource entry. */
#define ZK_ATOM_PROP_RESOURCE_LINK_REL 122
/* Text: the title attribute of the link of the resource entry. */
#define ZK_ATOM_PROP_RESOURCE_LINK_TITLE 123
/* Integer: the type attribute of the link of the resource entry. */
#define ZK_ATOM_PROP_RESOURCE_LINK_TYPE 124
/* Text: the older modified element of the resource entry. */
#define ZK_ATOM_PROP_RESOURCE_MODIFIED 125
/* Text: the published date of the resource entry. */
#define ZK_ATOM_PROP_RESOURCE_PUBLISHED 126
/* Text: the rights of the resource entry. */
#define ZK_ATOM_PROP_RESOURCE_RIGHTS 127
/* Integer: the type of the rights (0 text, 1 html, 2 xhtml) of the resource entry. */
#define ZK_ATOM_PROP_RESOURCE_RIGHTS_TYPE 128
/* Text: the text of the source element of the resource entry. */
#define ZK_ATOM_PROP_RESOURCE_SOURCE 129
/* Text: the summary of the resource entry. */
#define ZK_ATOM_PROP_RESOURCE_SUMMARY 130
/* Integer: the type of the summary (0 text, 1 html, 2 xhtml) of the resource entry. */
#define ZK_ATOM_PROP_RESOURCE_SUMMARY_TYPE 131
/* Text: the title of the resource entry. */
#define ZK_ATOM_PROP_RESOURCE_TITLE 132
/* Integer: the type of the title (0 text, 1 html, 2 xhtml) of the resource entry. */
#define ZK_ATOM_PROP_RESOURCE_TITLE_TYPE 133
/* Text: the updated date of the resource entry. */
#define ZK_ATOM_PROP_RESOURCE_UPDATED 134
/* Text: a local file that PostResource and PutResource send in place of the resource entry. */
#define ZK_ATOM_PROP_RESOURCE_FILE 135
/* Text: the user name for the server. */
#define ZK_ATOM_PROP_USER 136

/* Methods (Atom_Do). */
/* AddCookie(name, value): adds a cookie that every request sends. */
#define ZK_ATOM_METHOD_ADD_COOKIE 2
/* AddNamespace(prefix, namespace name): appends a namespace declaration. */
#define ZK_ATOM_METHOD_ADD_NAMESPACE 3
/* Config(setting, answer): sets "name=value" or answers the setting named alone. */
#define ZK_ATOM_METHOD_CONFIG 4
/* DeleteResource(url): sends DELETE without a body. */
#define ZK_ATOM_METHOD_DELETE_RESOURCE 5
/* DoEvents(): dispatches the messages waiting for this thread. */
#define ZK_ATOM_METHOD_DO_EVENTS 6
/* GetFeed(url): fetches the URL and reads the reply as a feed. */
#define ZK_ATOM_METHOD_GET_FEED 7
/* GetProperty(path, answer): reads an element or attribute of the feed head or an entry by path. */
#define ZK_ATOM_METHOD_GET_PROPERTY 8
/* GetResource(url): fetches the URL into AtomData, reading it as a feed when its type is
 * application/atom+xml. */
#define ZK_ATOM_METHOD_GET_RESOURCE 9
/* Interrupt(): ends the running request. */
#define ZK_ATOM_METHOD_INTERRUPT 10
/* PostResource(url): POSTs the resource entry or ResourceFile; the reply entry becomes the resource
 * entry. */
#define ZK_ATOM_METHOD_POST_RESOURCE 11
/* Put(url): PUTs the request body the HTTP engine holds, without reading the reply. */
#define ZK_ATOM_METHOD_PUT 12
/* PutResource(url): PUTs the resource entry or ResourceFile; the reply entry becomes the resource
 * entry. */
#define ZK_ATOM_METHOD_PUT_RESOURCE 13
/* ReadFile(file name): reads a feed document from a file. */
#define ZK_ATOM_METHOD_READ_FILE 14
/* Reset(): empties the feed model and the Atom request fields. */
#define ZK_ATOM_METHOD_RESET 15
/* SetProperty(path, value): writes an element or attribute of the feed head or an entry by path. */
#define ZK_ATOM_METHOD_SET_PROPERTY 16
/* WriteFile(file name): builds the feed document and writes it to a file. */
#define ZK_ATOM_METHOD_WRITE_FILE 17

/* Events. */
/* Connected(StatusCode, Description): the connection to the server is up or failed. */
#define ZK_ATOM_EVENT_CONNECTED 1
/* ConnectionStatus(ConnectionEvent, StatusCode, Description): a step of connecting. */
#define ZK_ATOM_EVENT_CONNECTION_STATUS 2
/* Disconnected(StatusCode, Description): the connection closed. */
#define ZK_ATOM_EVENT_DISCONNECTED 3
/* EndTransfer(Direction): a body finished. */
#define ZK_ATOM_EVENT_END_TRANSFER 4
/* Error(ErrorCode, Description): an error outside a method call. */
#define ZK_ATOM_EVENT_ERROR 5
/* Header(Field, Value): a reply header field. */
#define ZK_ATOM_EVENT_HEADER 6
/* Redirect(Location, Accept by reference): the server redirects; set Accept to follow. */
#define ZK_ATOM_EVENT_REDIRECT 7
/* SetCookie(Name, Value, Expires, Domain, Path, Secure): the server set a cookie. */
#define ZK_ATOM_EVENT_SET_COOKIE 8
/* StartTransfer(Direction): a body starts. */
#define ZK_ATOM_EVENT_START_TRANSFER 9
/* Status(HTTPVersion, StatusCode, Description): the reply's status line. */
#define ZK_ATOM_EVENT_STATUS 10
/* Transfer(Direction, BytesTransferred by address, PercentDone, Text): a piece of body. */
#define ZK_ATOM_EVENT_TRANSFER 11

#ifdef __cplusplus
}
#endif

#endif /* ZENTRIK_ATOM_H_ */

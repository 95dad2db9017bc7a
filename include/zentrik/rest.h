/*
 * REST: an HTTP client that reads its replies as documents. Get, Post and Put send a request
 * and parse the reply body by its Content-Type: XML when it contains "xml", else JSON when it
 * contains "json" (both tests case-sensitive), else the whole body arrives as one Characters
 * event. While a document is parsed its parts arrive as events; with BuildDOM on it stays
 * behind for reading through a current element that XPath selects. JSON values keep their
 * quotes and escapes. Delete sends a DELETE request and leaves the last document as it was.
 *
 * A JSON reply that stops inside its outermost container fails with 10232 (unless
 * TransferredDataLimit cut the body); an XML reply is read without an end-of-input check.
 * While a reply is parsed (inside its events) Get, Post, Put, Delete and Reset return 143 and
 * change nothing; the document reads stay allowed. Without blocking (a negative Timeout) the
 * reply is not parsed.
 *
 * Config settings besides the HTTP ones: From (the From header) and CacheContent (1 or 0: keep
 * the parsed text, so that XSubTree can copy it; on by default).
 */
#ifndef ZENTRIK_REST_H_
#define ZENTRIK_REST_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif

ZK_DECLARE_COMPONENT(REST)

/* Properties (REST_Get / REST_Set). */
/* Text: the Accept header; none when empty. */
#define ZK_REST_PROP_ACCEPT 1
/* Integer: 0 Basic, 1 Digest, 2 none, 4 NTLM, 5 Negotiate (as in the HTTP component). */
#define ZK_REST_PROP_AUTH_SCHEME 2
/* Boolean: build the document of a reply (true by default); true also turns Validate on. Reads
 * the JSON setting after a JSON reply, else the XML one. */
#define ZK_REST_PROP_BUILD_DOM 3
/* Boolean: reads true while connected; writing true connects, false closes. */
#define ZK_REST_PROP_CONNECTED 4
/* Text: the Content-Type of a request body; "text/xml" by default. */
#define ZK_REST_PROP_CONTENT_TYPE 5
/* Integer: the number of cookies; a write shortens the table or adds empty cookies. */
#define ZK_REST_PROP_COOKIE_COUNT 6
/* Text, indexed, read only: the Domain attribute of cookie i. */
#define ZK_REST_PROP_COOKIE_DOMAIN 7
/* Text, indexed, read only: the Expires attribute of cookie i. */
#define ZK_REST_PROP_COOKIE_EXPIRATION 8
/* Text, indexed: the name of cookie i. */
#define ZK_REST_PROP_COOKIE_NAME 9
/* Text, indexed, read only: the Path attribute of cookie i. */
#define ZK_REST_PROP_COOKIE_PATH 10
/* Boolean, indexed, read only: cookie i carried the Secure attribute. */
#define ZK_REST_PROP_COOKIE_SECURE 11
/* Text, indexed: the value of cookie i. */
#define ZK_REST_PROP_COOKIE_VALUE 12
/* Boolean: take a SOCKS firewall from the user's Internet Settings. */
#define ZK_REST_PROP_FIREWALL_AUTO_DETECT 13
/* Integer: 0 none, 1 HTTP CONNECT tunnel, 2 SOCKS4, 3 SOCKS5, 4 tunnel with NTLM, 5 tunnel
 * with Negotiate; a write also sets FirewallPort to the type's default. */
#define ZK_REST_PROP_FIREWALL_TYPE 14
/* Text: the firewall's host. */
#define ZK_REST_PROP_FIREWALL_HOST 15
/* Text: the password for the firewall. */
#define ZK_REST_PROP_FIREWALL_PASSWORD 16
/* Integer: the firewall's port. */
#define ZK_REST_PROP_FIREWALL_PORT 17
/* Text: the user name for the firewall. */
#define ZK_REST_PROP_FIREWALL_USER 18
/* Integer: 0 never follow redirects, 1 always, 2 only to the same scheme, other values only
 * when the application accepts in the Redirect event. */
#define ZK_REST_PROP_FOLLOW_REDIRECTS 19
/* Text: the From header (also the Config setting From). */
#define ZK_REST_PROP_FROM 20
/* Text: a verb that replaces the one of the request methods when not empty. */
#define ZK_REST_PROP_HTTP_METHOD 21
/* Boolean, read only: no request is running. */
#define ZK_REST_PROP_IDLE 22
/* Text: the If-Modified-Since header. */
#define ZK_REST_PROP_IF_MODIFIED_SINCE 23
/* Text: the file that receives a successful reply's body instead of TransferredData. */
#define ZK_REST_PROP_LOCAL_FILE 24
/* Text: the local address to bind; reads the machine's name or the bound address. */
#define ZK_REST_PROP_LOCAL_HOST 25
/* Integer, read only: the namespace declarations in scope at the current element (at the
 * element being started, inside StartElement). */
#define ZK_REST_PROP_NAMESPACE_COUNT 26
/* Text, indexed, read only: the prefix of namespace declaration i. */
#define ZK_REST_PROP_NAMESPACE_PREFIX 27
/* Text, indexed, read only: the URI of namespace declaration i. */
#define ZK_REST_PROP_NAMESPACE_URI 28
/* Text: further header lines, written as they are at the end of the request head. */
#define ZK_REST_PROP_OTHER_HEADERS 29
/* Integer, read only: the number of headers of the last reply. */
#define ZK_REST_PROP_PARSED_HEADER_COUNT 30
/* Text, indexed, read only: the name of header i of the last reply. */
#define ZK_REST_PROP_PARSED_HEADER_FIELD 31
/* Text, indexed, read only: the value of header i of the last reply. */
#define ZK_REST_PROP_PARSED_HEADER_VALUE 32
/* Text: the password for AuthScheme. */
#define ZK_REST_PROP_PASSWORD 33
/* Bytes: the request body of Post and Put, sent with ContentType. */
#define ZK_REST_PROP_POST_DATA 34
/* Integer: the proxy's scheme: 0 Basic, 2 none, 4 NTLM. */
#define ZK_REST_PROP_PROXY_AUTH_SCHEME 35
/* Boolean: take ProxyServer and ProxyPort from the user's Internet Settings. */
#define ZK_REST_PROP_PROXY_AUTO_DETECT 36
/* Text: the password for the proxy. */
#define ZK_REST_PROP_PROXY_PASSWORD 37
/* Integer: the proxy's port; 80 by default. */
#define ZK_REST_PROP_PROXY_PORT 38
/* Text: the proxy's host; when not empty requests go through it. */
#define ZK_REST_PROP_PROXY_SERVER 39
/* Text: the user name for the proxy. */
#define ZK_REST_PROP_PROXY_USER 40
/* Text: the Referer header. */
#define ZK_REST_PROP_REFERER 41
/* Text, read only: the status line of the last reply. */
#define ZK_REST_PROP_STATUS_LINE 42
/* Integer: how long a request may wait without progress (60 seconds by default); negative
 * for use without blocking. */
#define ZK_REST_PROP_TIMEOUT 43
/* Bytes, read only: the body of the last reply. */
#define ZK_REST_PROP_TRANSFERRED_DATA 44
/* 64-bit integer by address: the most body bytes kept in TransferredData; 0 (the default)
 * keeps all. */
#define ZK_REST_PROP_TRANSFERRED_DATA_LIMIT 45
/* Text, read only: the header lines of the last reply, each followed by CR LF. */
#define ZK_REST_PROP_TRANSFERRED_HEADERS 46
/* Text: the URL of the next request. */
#define ZK_REST_PROP_URL 47
/* Text: the user name for AuthScheme. */
#define ZK_REST_PROP_USER 48
/* Boolean: check XML namespaces (true by default); false also turns the XML BuildDOM off. */
#define ZK_REST_PROP_VALIDATE 49
/* Integer, read only: the attributes of the current element (of the element being started,
 * inside StartElement); 0 for JSON. */
#define ZK_REST_PROP_X_ATTR_COUNT 50
/* Text, indexed, read only: the name of attribute i. */
#define ZK_REST_PROP_X_ATTR_NAME 51
/* Text, indexed, read only: the namespace URI of attribute i. */
#define ZK_REST_PROP_X_ATTR_NAMESPACE 52
/* Text, indexed, read only: the prefix of attribute i. */
#define ZK_REST_PROP_X_ATTR_PREFIX 53
/* Text, indexed, read only: the value of attribute i. */
#define ZK_REST_PROP_X_ATTR_VALUE 54
/* Integer, read only: the child elements of the current element; 0 when none is current. */
#define ZK_REST_PROP_X_CHILD_COUNT 55
/* Text, indexed, read only: the qualified name of child i. */
#define ZK_REST_PROP_X_CHILD_NAME 56
/* Text, indexed, read only: the namespace URI of child i (empty for JSON). */
#define ZK_REST_PROP_X_CHILD_NAMESPACE 57
/* Text, indexed, read only: the prefix of child i (empty for JSON). */
#define ZK_REST_PROP_X_CHILD_PREFIX 58
/* Text, indexed, read only: the text of child i. */
#define ZK_REST_PROP_X_CHILD_TEXT 59
/* Text, read only: the qualified name of the current element. */
#define ZK_REST_PROP_X_ELEMENT 60
/* Text: a path checked after every parsed reply; when the document holds it, the call returns
 * -1 with the element's text as the error text and the element current. */
#define ZK_REST_PROP_X_ERROR_PATH 61
/* Text, read only: the namespace URI of the current element. */
#define ZK_REST_PROP_X_NAMESPACE 62
/* Text, read only: the name of the current element's parent; empty for the root. */
#define ZK_REST_PROP_X_PARENT 63
/* Text: a write selects the element at that path; a read gives the current element's path. */
#define ZK_REST_PROP_X_PATH 64
/* Text, read only: the prefix of the current element. */
#define ZK_REST_PROP_X_PREFIX 65
/* Text, read only: the markup of the current element, when CacheContent kept the input. */
#define ZK_REST_PROP_X_SUB_TREE 66
/* Text, read only: the text of the current element. */
#define ZK_REST_PROP_X_TEXT 67

/* Methods (REST_Do). */
/* AddCookie(name, value): adds a cookie of the application's. */
#define ZK_REST_METHOD_ADD_COOKIE 2
/* Attr(name[, value]): the current element's attribute of that name (any case) into
 * argument 1; 107 when it has none. */
#define ZK_REST_METHOD_ATTR 3
/* Config(setting text[, answer]): sets "Name=value" or reads "Name" into argument 1. */
#define ZK_REST_METHOD_CONFIG 4
/* Delete(url): a DELETE request; the reply is not parsed. */
#define ZK_REST_METHOD_DELETE 5
/* DoEvents(): dispatches one waiting message, or waits SelectWaitMillis. */
#define ZK_REST_METHOD_DO_EVENTS 6
/* Get(url): a GET request whose reply is parsed; 0, an error code, or -1 when XErrorPath
 * names an element of the reply. */
#define ZK_REST_METHOD_GET 7
/* Interrupt(): ends the running request with 301. */
#define ZK_REST_METHOD_INTERRUPT 8
/* Post(url): a POST request with PostData as its body; the reply is parsed as for Get. */
#define ZK_REST_METHOD_POST 9
/* Put(url): a PUT request with PostData as its body; the reply is parsed as for Get. */
#define ZK_REST_METHOD_PUT 10
/* Reset(): empties the request settings, XErrorPath and the document; ContentType becomes
 * "text/xml" and TransferredDataLimit 0. */
#define ZK_REST_METHOD_RESET 11

/* Events. */
/* Characters(Text as bytes): XML character data, a JSON value, or the whole body of a reply
 * that is neither XML nor JSON. */
#define ZK_REST_EVENT_CHARACTERS 1
/* Comment(Text): an XML comment. */
#define ZK_REST_EVENT_COMMENT 2
/* Connected(StatusCode, Description): the connection completed (0) or failed. */
#define ZK_REST_EVENT_CONNECTED 3
/* ConnectionStatus(ConnectionEvent, StatusCode, Description): connection progress. */
#define ZK_REST_EVENT_CONNECTION_STATUS 4
/* Disconnected(StatusCode, Description): the connection closed. */
#define ZK_REST_EVENT_DISCONNECTED 5
/* EndElement(Namespace, Element, QName, IsEmpty): the end of an element or named JSON value. */
#define ZK_REST_EVENT_END_ELEMENT 6
/* EndPrefixMapping(Prefix): a namespace declaration goes out of scope. */
#define ZK_REST_EVENT_END_PREFIX_MAPPING 7
/* Error(ErrorCode, Description): an error outside a blocking call, or met while parsing. */
#define ZK_REST_EVENT_ERROR 8
/* EvalEntity(Entity, Value by reference): the text left in Value replaces the entity. */
#define ZK_REST_EVENT_EVAL_ENTITY 9
/* Header(Field, Value): one reply header. */
#define ZK_REST_EVENT_HEADER 10
/* IgnorableWhitespace(Text): whitespace between markup or tokens. */
#define ZK_REST_EVENT_IGNORABLE_WHITESPACE 11
/* Meta(Text): a declaration such as a DOCTYPE. */
#define ZK_REST_EVENT_META 12
/* PI(Text): a processing instruction. */
#define ZK_REST_EVENT_PI 13
/* Redirect(Location, Accept by reference): a redirect; Accept decides whether it is
 * followed. */
#define ZK_REST_EVENT_REDIRECT 14
/* SetCookie(Name, Value, Expires, Domain, Path, Secure): a Set-Cookie header. */
#define ZK_REST_EVENT_SET_COOKIE 15
/* SpecialSection(SectionId, Text): a CDATA or other marked section. */
#define ZK_REST_EVENT_SPECIAL_SECTION 16
/* StartElement(Namespace, Element, QName, IsEmpty): the start of an element or named JSON
 * value. */
#define ZK_REST_EVENT_START_ELEMENT 17
/* StartPrefixMapping(Prefix, URI): a namespace declaration comes into scope. */
#define ZK_REST_EVENT_START_PREFIX_MAPPING 18
/* Status(HTTPVersion, StatusCode, Description): the reply's status line. */
#define ZK_REST_EVENT_STATUS 19

#ifdef __cplusplus
}
#endif

#endif /* ZENTRIK_REST_H_ */

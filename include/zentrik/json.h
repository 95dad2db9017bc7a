/*
 * JSON: an HTTP client that parses JSON. Get fetches a URL and parses the reply body; Input
 * and ParseFile parse a text or a file. While a document is parsed its values, names and
 * whitespace arrive as events; with BuildDOM on the document stays behind as a tree that
 * XPath selects a node from ("/json/a/b", "[2]" for the second element of an array).
 *
 * Values keep their JSON form: strings with their quotes and escapes. A document that ends
 * inside its outermost container fails with 10232 (unless TransferredDataLimit cut the body);
 * the events already raised and the partial tree stay. Input and ParseFile of a text in which
 * no object or array begins (empty, blanks, a lone "("), and a Get whose reply has such a
 * body, fail with 10232 as well.
 *
 * Post, Put and Delete send requests like the HTTP component's and do not parse the reply.
 * While a parse runs (inside its events) the request methods, Input, ParseFile, Reset and a
 * write of TransferredData return 143 and change nothing; the document reads stay allowed.
 *
 * Config settings besides the HTTP ones: CacheContent (1 or 0: keep the parsed text, so that
 * XSubTree can copy it; on by default) and RequireJSONContentType (True or False: Get fails
 * with 10232 when the reply's Content-Type does not contain "json").
 */
#ifndef ZENTRIK_JSON_H_
#define ZENTRIK_JSON_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif

ZK_DECLARE_COMPONENT(JSON)

/* Properties (JSON_Get / JSON_Set). */
/* Text: the Accept header; none when empty. */
#define ZK_JSON_PROP_ACCEPT 1
/* Integer: 0 Basic, 1 Digest, 2 none, 4 NTLM, 5 Negotiate (as in the HTTP component). */
#define ZK_JSON_PROP_AUTH_SCHEME 2
/* Boolean: build the tree of the parsed document (true by default); without it XPath
 * fails with 10234 and XErrorPath is ignored. */
#define ZK_JSON_PROP_BUILD_DOM 3
/* Boolean: reads true while connected; writing true connects, false closes. */
#define ZK_JSON_PROP_CONNECTED 4
/* Text: the Content-Type of a request body; "text/xml" by default. */
#define ZK_JSON_PROP_CONTENT_TYPE 5
/* Integer: the number of cookies; a write shortens the table or adds empty cookies. */
#define ZK_JSON_PROP_COOKIE_COUNT 6
/* Text, indexed, read only: the Domain attribute of cookie i. */
#define ZK_JSON_PROP_COOKIE_DOMAIN 7
/* Text, indexed, read only: the Expires attribute of cookie i. */
#define ZK_JSON_PROP_COOKIE_EXPIRATION 8
/* Text, indexed: the name of cookie i. */
#define ZK_JSON_PROP_COOKIE_NAME 9
/* Text, indexed, read only: the Path attribute of cookie i. */
#define ZK_JSON_PROP_COOKIE_PATH 10
/* Boolean, indexed, read only: cookie i carried the Secure attribute. */
#define ZK_JSON_PROP_COOKIE_SECURE 11
/* Text, indexed: the value of cookie i. */
#define ZK_JSON_PROP_COOKIE_VALUE 12
/* Boolean: take a SOCKS firewall from the user's Internet Settings. */
#define ZK_JSON_PROP_FIREWALL_AUTO_DETECT 13
/* Integer: 0 none, 1 HTTP CONNECT tunnel, 2 SOCKS4, 3 SOCKS5, 4 tunnel with NTLM, 5 tunnel
 * with Negotiate; a write also sets FirewallPort to the type's default. */
#define ZK_JSON_PROP_FIREWALL_TYPE 14
/* Text: the firewall's host. */
#define ZK_JSON_PROP_FIREWALL_HOST 15
/* Text: the password for the firewall. */
#define ZK_JSON_PROP_FIREWALL_PASSWORD 16
/* Integer: the firewall's port. */
#define ZK_JSON_PROP_FIREWALL_PORT 17
/* Text: the user name for the firewall. */
#define ZK_JSON_PROP_FIREWALL_USER 18
/* Integer: 0 never follow redirects, 1 always, 2 only to the same scheme, other values only
 * when the application accepts in the Redirect event. */
#define ZK_JSON_PROP_FOLLOW_REDIRECTS 19
/* Text: the From header. */
#define ZK_JSON_PROP_FROM 20
/* Text: a verb that replaces the one of the request methods when not empty. */
#define ZK_JSON_PROP_HTTP_METHOD 21
/* Boolean, read only: no request is running. */
#define ZK_JSON_PROP_IDLE 22
/* Text: the If-Modified-Since header. */
#define ZK_JSON_PROP_IF_MODIFIED_SINCE 23
/* Text: the file that receives a successful reply's body instead of TransferredData. */
#define ZK_JSON_PROP_LOCAL_FILE 24
/* Text: the local address to bind; reads the machine's name or the bound address. */
#define ZK_JSON_PROP_LOCAL_HOST 25
/* Text: further header lines, written as they are at the end of the request head. */
#define ZK_JSON_PROP_OTHER_HEADERS 26
/* Integer, read only: the number of headers of the last reply. */
#define ZK_JSON_PROP_PARSED_HEADER_COUNT 27
/* Text, indexed, read only: the name of header i of the last reply. */
#define ZK_JSON_PROP_PARSED_HEADER_FIELD 28
/* Text, indexed, read only: the value of header i of the last reply. */
#define ZK_JSON_PROP_PARSED_HEADER_VALUE 29
/* Text: the password for AuthScheme. */
#define ZK_JSON_PROP_PASSWORD 30
/* Bytes: the request body of Post and Put, sent with ContentType. */
#define ZK_JSON_PROP_POST_DATA 31
/* Integer: the proxy's scheme: 0 Basic, 2 none, 4 NTLM. */
#define ZK_JSON_PROP_PROXY_AUTH_SCHEME 32
/* Boolean: take ProxyServer and ProxyPort from the user's Internet Settings. */
#define ZK_JSON_PROP_PROXY_AUTO_DETECT 33
/* Text: the password for the proxy. */
#define ZK_JSON_PROP_PROXY_PASSWORD 34
/* Integer: the proxy's port; 80 by default. */
#define ZK_JSON_PROP_PROXY_PORT 35
/* Text: the proxy's host; when not empty requests go through it. */
#define ZK_JSON_PROP_PROXY_SERVER 36
/* Text: the user name for the proxy. */
#define ZK_JSON_PROP_PROXY_USER 37
/* Text: the Referer header. */
#define ZK_JSON_PROP_REFERER 38
/* Text, read only: the status line of the last reply. */
#define ZK_JSON_PROP_STATUS_LINE 39
/* Integer: how long a request may wait without progress (60 seconds by default); negative
 * for use without blocking. */
#define ZK_JSON_PROP_TIMEOUT 40
/* Bytes: the body of the last reply; a write stores the given bytes. */
#define ZK_JSON_PROP_TRANSFERRED_DATA 41
/* 64-bit integer by address: the most body bytes kept in TransferredData; 0 (the default)
 * keeps all. */
#define ZK_JSON_PROP_TRANSFERRED_DATA_LIMIT 42
/* Text, read only: the header lines of the last reply, each followed by CR LF. */
#define ZK_JSON_PROP_TRANSFERRED_HEADERS 43
/* Text: the URL of the next request. */
#define ZK_JSON_PROP_URL 44
/* Text: the user name for AuthScheme. */
#define ZK_JSON_PROP_USER 45
/* Integer, read only: the number of children of the selected node; 0 when none. */
#define ZK_JSON_PROP_X_CHILD_COUNT 46
/* Text, indexed, read only: the name of child i of the selected node (empty for array
 * elements). */
#define ZK_JSON_PROP_X_CHILD_NAME 47
/* Text, indexed, read only: the value of child i of the selected node. */
#define ZK_JSON_PROP_X_CHILD_TEXT 48
/* Text, read only: the name of the selected node. */
#define ZK_JSON_PROP_X_ELEMENT 49
/* Text: a path checked after every parse; when the document holds that node, the parse
 * returns -1 with the node's value as the error text and the node selected. */
#define ZK_JSON_PROP_X_ERROR_PATH 50
/* Text, read only: the name of the selected node's parent; empty for the root. */
#define ZK_JSON_PROP_X_PARENT 51
/* Text: a write selects the node at that path (10233 when there is none); a read gives the
 * path of the selected node. */
#define ZK_JSON_PROP_X_PATH 52
/* Text, read only: the JSON text of the selected node, when CacheContent kept the input. */
#define ZK_JSON_PROP_X_SUB_TREE 53
/* Text, read only: the value of the selected node. */
#define ZK_JSON_PROP_X_TEXT 54

/* Methods (JSON_Do). A url argument is set as URL first; a request method called while a
 * request runs returns 143 and changes nothing. */
/* AddCookie(name, value): adds a cookie of the application's. */
#define ZK_JSON_METHOD_ADD_COOKIE 2
/* Config(setting text[, answer]): sets "Name=value" or reads "Name" into argument 1. */
#define ZK_JSON_METHOD_CONFIG 3
/* Delete(url): a DELETE request; the reply is not parsed. */
#define ZK_JSON_METHOD_DELETE 4
/* DoEvents(): dispatches one waiting message, or waits SelectWaitMillis. */
#define ZK_JSON_METHOD_DO_EVENTS 5
/* Get(url): a GET request whose reply body is parsed; 0, an error code, or -1 when
 * XErrorPath names a node of the document. */
#define ZK_JSON_METHOD_GET 6
/* Input(text): parses the text; 0, an error code, or -1 as for Get. */
#define ZK_JSON_METHOD_INPUT 7
/* Interrupt(): ends the running request with 301. */
#define ZK_JSON_METHOD_INTERRUPT 8
/* ParseFile(file name): parses the file up to its first NUL byte; 0, an error code, or -1. */
#define ZK_JSON_METHOD_PARSE_FILE 9
/* Post(url): a POST request with PostData as its body; the reply is not parsed. */
#define ZK_JSON_METHOD_POST 10
/* Put(url): a PUT request with PostData as its body; the reply is not parsed. */
#define ZK_JSON_METHOD_PUT 11
/* Reset(): empties the request settings, XErrorPath and the document; ContentType becomes
 * "text/xml" and TransferredDataLimit 0. */
#define ZK_JSON_METHOD_RESET 12

/* Events. */
/* Characters(Text as bytes): the text of a value, verbatim. */
#define ZK_JSON_EVENT_CHARACTERS 1
/* Connected(StatusCode, Description): the connection completed (0) or failed. */
#define ZK_JSON_EVENT_CONNECTED 2
/* ConnectionStatus(ConnectionEvent, StatusCode, Description): connection progress. */
#define ZK_JSON_EVENT_CONNECTION_STATUS 3
/* Disconnected(StatusCode, Description): the connection closed. */
#define ZK_JSON_EVENT_DISCONNECTED 4
/* EndElement(Element): the end of a named value (empty name without BuildDOM). */
#define ZK_JSON_EVENT_END_ELEMENT 5
/* Error(ErrorCode, Description): an error outside a blocking call, or with LocalFile. */
#define ZK_JSON_EVENT_ERROR 6
/* Header(Field, Value): one reply header. */
#define ZK_JSON_EVENT_HEADER 7
/* IgnorableWhitespace(Text): whitespace between tokens. */
#define ZK_JSON_EVENT_IGNORABLE_WHITESPACE 8
/* Redirect(Location, Accept by reference): a redirect; Accept decides whether it is
 * followed. */
#define ZK_JSON_EVENT_REDIRECT 9
/* SetCookie(Name, Value, Expires, Domain, Path, Secure): a Set-Cookie header. */
#define ZK_JSON_EVENT_SET_COOKIE 10
/* StartElement(Element): the start of a named value. */
#define ZK_JSON_EVENT_START_ELEMENT 11
/* Status(HTTPVersion, StatusCode, Description): the reply's status line. */
#define ZK_JSON_EVENT_STATUS 12

#ifdef __cplusplus
}
#endif

#endif /* ZENTRIK_JSON_H_ */

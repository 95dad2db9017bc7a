/*
 * HTTP: an HTTP/1.0 and HTTP/1.1 client. Each request method aims at a URL, sends the request
 * (with PostData and AttachedFile as its body for Post and Put), reads the reply into
 * TransferredData or LocalFile, follows redirects as FollowRedirects says, answers Basic,
 * Digest, NTLM and Negotiate authentication, and keeps cookies.
 *
 * With a Timeout of 0 or more a request completes inside the method call, events included.
 * With a negative Timeout a request that needs a new connection only starts it; the rest
 * arrives through events while the application pumps messages (or calls DoEvents).
 *
 * Only http URLs are fetched directly: an https URL is refused with 153. Through a proxy set
 * in ProxyServer an https URL goes to the proxy in the clear.
 *
 * Cookies: every cookie of the table goes with every request, also after a redirect to
 * another host. Expiry, domain, path and Secure are stored and reported, never applied, so
 * a cookie one server sets reaches every server this object talks to until the application
 * aims at another host or port (which drops the servers' cookies).
 *
 * A non-2xx reply that is neither repeated for authentication nor followed ends the request
 * with 151 and an error text that begins "HTTP protocol error. ".
 */
#ifndef ZENTRIK_HTTP_H_
#define ZENTRIK_HTTP_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif

ZK_DECLARE_COMPONENT(HTTP)

/* Properties (HTTP_Get / HTTP_Set). */
/* Text: the Accept header; none when empty. */
#define ZK_HTTP_PROP_ACCEPT 1
/* Boolean: ask for gzip and deflate content (the AcceptEncoding setting) and decode it. */
#define ZK_HTTP_PROP_ALLOW_HTTP_COMPRESSION 2
/* Text: a file whose contents follow PostData in the body of Post and Put. */
#define ZK_HTTP_PROP_ATTACHED_FILE 3
/* Integer: 0 Basic, 1 Digest, 2 none (the Authorization setting is sent as set), 4 NTLM,
 * 5 Negotiate. A change empties User and Password; 4 and 5 turn the KeepAlive setting on. */
#define ZK_HTTP_PROP_AUTH_SCHEME 4
/* Boolean: reads true while connected; writing true connects, false closes. */
#define ZK_HTTP_PROP_CONNECTED 5
/* Text: the Content-Type of a request body; none when empty. */
#define ZK_HTTP_PROP_CONTENT_TYPE 6
/* Integer: the number of cookies; a write shortens the table or adds empty cookies. */
#define ZK_HTTP_PROP_COOKIE_COUNT 7
/* Text, indexed, read only: the Domain attribute of cookie i, as received. */
#define ZK_HTTP_PROP_COOKIE_DOMAIN 8
/* Text, indexed, read only: the Expires attribute of cookie i, as received. */
#define ZK_HTTP_PROP_COOKIE_EXPIRATION 9
/* Text, indexed: the name of cookie i. */
#define ZK_HTTP_PROP_COOKIE_NAME 10
/* Text, indexed, read only: the Path attribute of cookie i, as received. */
#define ZK_HTTP_PROP_COOKIE_PATH 11
/* Boolean, indexed, read only: cookie i carried the Secure attribute. */
#define ZK_HTTP_PROP_COOKIE_SECURE 12
/* Text, indexed: the value of cookie i. */
#define ZK_HTTP_PROP_COOKIE_VALUE 13
/* Boolean: take a SOCKS firewall from the user's Internet Settings. */
#define ZK_HTTP_PROP_FIREWALL_AUTO_DETECT 14
/* Integer: 0 none, 1 HTTP CONNECT tunnel, 2 SOCKS4, 3 SOCKS5, 4 tunnel with NTLM, 5 tunnel
 * with Negotiate; a write also sets FirewallPort to the type's default. */
#define ZK_HTTP_PROP_FIREWALL_TYPE 15
/* Text: the firewall's host. */
#define ZK_HTTP_PROP_FIREWALL_HOST 16
/* Text: the password for the firewall. */
#define ZK_HTTP_PROP_FIREWALL_PASSWORD 17
/* Integer: the firewall's port. */
#define ZK_HTTP_PROP_FIREWALL_PORT 18
/* Text: the user name for the firewall. */
#define ZK_HTTP_PROP_FIREWALL_USER 19
/* Integer: 0 never follow redirects, 1 always, 2 only to the same scheme, any other value
 * only when the application accepts in the Redirect event. Only the low 8 bits are kept. */
#define ZK_HTTP_PROP_FOLLOW_REDIRECTS 20
/* Text: the From header. */
#define ZK_HTTP_PROP_FROM 21
/* Text: a verb that replaces the one of the request methods when not empty. */
#define ZK_HTTP_PROP_HTTP_METHOD 22
/* Boolean, read only: no request is running. */
#define ZK_HTTP_PROP_IDLE 23
/* Text: the If-Modified-Since header. */
#define ZK_HTTP_PROP_IF_MODIFIED_SINCE 24
/* Text: the file that receives a successful reply's body instead of TransferredData. */
#define ZK_HTTP_PROP_LOCAL_FILE 25
/* Text: the local address to bind; reads the machine's name or the bound address. */
#define ZK_HTTP_PROP_LOCAL_HOST 26
/* Text: further header lines, written as they are at the end of the request head. */
#define ZK_HTTP_PROP_OTHER_HEADERS 27
/* Integer, read only: the number of headers of the last reply. */
#define ZK_HTTP_PROP_PARSED_HEADER_COUNT 28
/* Text, indexed, read only: the name of header i of the last reply. */
#define ZK_HTTP_PROP_PARSED_HEADER_FIELD 29
/* Text, indexed, read only: the value of header i of the last reply. */
#define ZK_HTTP_PROP_PARSED_HEADER_VALUE 30
/* Text: the password for AuthScheme. */
#define ZK_HTTP_PROP_PASSWORD 31
/* Bytes: the request body of Post and Put. Refused (143) while it is being sent. */
#define ZK_HTTP_PROP_POST_DATA 32
/* Text: the Pragma header. */
#define ZK_HTTP_PROP_PRAGMA 33
/* Integer: the proxy's scheme: 0 Basic, 2 none, 4 NTLM (1 and 5 build no value). */
#define ZK_HTTP_PROP_PROXY_AUTH_SCHEME 34
/* Boolean: take ProxyServer and ProxyPort from the user's Internet Settings, read once. */
#define ZK_HTTP_PROP_PROXY_AUTO_DETECT 35
/* Text: the password for the proxy. */
#define ZK_HTTP_PROP_PROXY_PASSWORD 36
/* Integer: the proxy's port. */
#define ZK_HTTP_PROP_PROXY_PORT 37
/* Text: the proxy's host; when not empty requests go through it. */
#define ZK_HTTP_PROP_PROXY_SERVER 38
/* Text: the user name for the proxy. */
#define ZK_HTTP_PROP_PROXY_USER 39
/* Text: a byte range, sent as "Range: bytes=" and the text. */
#define ZK_HTTP_PROP_RANGE 40
/* Text: the Referer header. */
#define ZK_HTTP_PROP_REFERER 41
/* Text, read only: the status line of the last reply. */
#define ZK_HTTP_PROP_STATUS_LINE 42
/* Integer: how long a request may wait without progress (seconds, or milliseconds with the
 * TimeoutInMilliseconds setting); negative for use without blocking. */
#define ZK_HTTP_PROP_TIMEOUT 43
/* Bytes, read only: the body of the last reply, up to TransferredDataLimit bytes. */
#define ZK_HTTP_PROP_TRANSFERRED_DATA 44
/* 64-bit integer by address: the most body bytes kept in TransferredData; 0 keeps all. */
#define ZK_HTTP_PROP_TRANSFERRED_DATA_LIMIT 45
/* Text, read only: the header lines of the last reply, each followed by CR LF. */
#define ZK_HTTP_PROP_TRANSFERRED_HEADERS 46
/* Text: the URL of the next request; a write splits it into the parts below. */
#define ZK_HTTP_PROP_URL 47
/* Text: path and query of the request target, used unchanged. */
#define ZK_HTTP_PROP_URL_PATH 48
/* Integer: the server's port; a change drops the cookies servers set. */
#define ZK_HTTP_PROP_URL_PORT 49
/* Text: the URL's scheme, used unchanged. */
#define ZK_HTTP_PROP_URL_SCHEME 50
/* Text: the server's host; a change drops the cookies servers set. */
#define ZK_HTTP_PROP_URL_SERVER 51
/* Text: the user name for AuthScheme. */
#define ZK_HTTP_PROP_USER 52

/* Methods (HTTP_Do). A url argument is set as URL first; a method called while a request
 * runs returns 143 and changes nothing. */
/* AddCookie(name, value): adds a cookie of the application's (kept across hosts). */
#define ZK_HTTP_METHOD_ADD_COOKIE 2
/* Config(setting text[, answer]): sets "Name=value" or reads "Name" into argument 1. */
#define ZK_HTTP_METHOD_CONFIG 3
/* Delete(url): a DELETE request. */
#define ZK_HTTP_METHOD_DELETE 4
/* DoEvents(): dispatches one waiting message, or waits SelectWaitMillis. */
#define ZK_HTTP_METHOD_DO_EVENTS 5
/* Get(url): a GET request. */
#define ZK_HTTP_METHOD_GET 6
/* Head(url): a HEAD request. */
#define ZK_HTTP_METHOD_HEAD 7
/* Interrupt(): ends the running request with 301. */
#define ZK_HTTP_METHOD_INTERRUPT 8
/* Post(url): a POST request with PostData and AttachedFile as its body. */
#define ZK_HTTP_METHOD_POST 9
/* Put(url): a PUT request with PostData and AttachedFile as its body. */
#define ZK_HTTP_METHOD_PUT 10
/* Reset(): empties the request settings, credentials, files and cookies; the proxy,
 * UserAgent, Range and the Config flags stay. */
#define ZK_HTTP_METHOD_RESET 11

/* Events. */
/* Connected(StatusCode, Description): the connection completed (0) or failed. */
#define ZK_HTTP_EVENT_CONNECTED 1
/* ConnectionStatus(ConnectionEvent, StatusCode, Description): connection progress. */
#define ZK_HTTP_EVENT_CONNECTION_STATUS 2
/* Disconnected(StatusCode, Description): the connection closed. */
#define ZK_HTTP_EVENT_DISCONNECTED 3
/* EndTransfer(Direction): a request body was sent (0) or a reply body received (1). */
#define ZK_HTTP_EVENT_END_TRANSFER 4
/* Error(ErrorCode, Description): an error outside a blocking call, or with LocalFile. */
#define ZK_HTTP_EVENT_ERROR 5
/* Header(Field, Value): one reply header; a continuation line comes with an empty Field. */
#define ZK_HTTP_EVENT_HEADER 6
/* Redirect(Location, Accept by reference): a redirect; Accept decides whether it is
 * followed. */
#define ZK_HTTP_EVENT_REDIRECT 7
/* SetCookie(Name, Value, Expires, Domain, Path, Secure): a Set-Cookie header. */
#define ZK_HTTP_EVENT_SET_COOKIE 8
/* StartTransfer(Direction): a request body (0) or a reply body (1) starts. */
#define ZK_HTTP_EVENT_START_TRANSFER 9
/* Status(HTTPVersion, StatusCode, Description): the reply's status line. */
#define ZK_HTTP_EVENT_STATUS 10
/* Transfer(Direction, BytesTransferred by address, PercentDone, Text): a block sent (0) or
 * received (1); with the DebugTrace setting also each piece of the request head, with Basic
 * credentials masked. */
#define ZK_HTTP_EVENT_TRANSFER 11

#ifdef __cplusplus
}
#endif

#endif /* ZENTRIK_HTTP_H_ */

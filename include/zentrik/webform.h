/*
 * WebForm: an HTTP client that submits a list of form variables the way a web browser submits
 * an HTML form. Encoding chooses how: 0 a url-encoded POST body, 1 a multipart/form-data POST
 * body, 2 a query string added to URL and sent with GET. Connection, authentication,
 * redirects, cookies and the reply work as in the HTTP component.
 *
 * Names and values are URL-encoded byte by byte (only A-Z, a-z, 0-9 and - . _ * @ stay; a
 * space becomes %20). In a multipart body values go unchanged; a double quote, CR or LF in a
 * name is written as %22, %0D or %0A. A query-string submit starts from the URL the
 * application set and joins the pairs to a query it already has with "&"; afterwards URL
 * reads the composed address. An Encoding of 3 or more sends nothing.
 */
#ifndef ZENTRIK_WEBFORM_H_
#define ZENTRIK_WEBFORM_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif

ZK_DECLARE_COMPONENT(WebForm)

/* Properties (WebForm_Get / WebForm_Set). */
/* Text: the Accept header; none when empty. */
#define ZK_WEBFORM_PROP_ACCEPT 1
/* Integer: 0 Basic, 1 Digest, 2 none, 4 NTLM, 5 Negotiate (as in the HTTP component). */
#define ZK_WEBFORM_PROP_AUTH_SCHEME 2
/* Boolean: reads true while connected; writing true connects, false closes. */
#define ZK_WEBFORM_PROP_CONNECTED 3
/* Text: the Content-Type of the request; set by Encoding, and by a multipart Submit to
 * "multipart/form-data; boundary=" and the quoted boundary. */
#define ZK_WEBFORM_PROP_CONTENT_TYPE 4
/* Integer: the number of cookies; a write shortens the table or adds empty cookies. */
#define ZK_WEBFORM_PROP_COOKIE_COUNT 5
/* Text, indexed, read only: the Domain attribute of cookie i. */
#define ZK_WEBFORM_PROP_COOKIE_DOMAIN 6
/* Text, indexed, read only: the Expires attribute of cookie i. */
#define ZK_WEBFORM_PROP_COOKIE_EXPIRATION 7
/* Text, indexed: the name of cookie i. */
#define ZK_WEBFORM_PROP_COOKIE_NAME 8
/* Text, indexed, read only: the Path attribute of cookie i. */
#define ZK_WEBFORM_PROP_COOKIE_PATH 9
/* Boolean, indexed, read only: cookie i carried the Secure attribute. */
#define ZK_WEBFORM_PROP_COOKIE_SECURE 10
/* Text, indexed: the value of cookie i. */
#define ZK_WEBFORM_PROP_COOKIE_VALUE 11
/* Integer: 0 url-encoded POST, 1 multipart POST, 2 query string with GET (low 8 bits kept). */
#define ZK_WEBFORM_PROP_ENCODING 12
/* Boolean: take a SOCKS firewall from the user's Internet Settings. */
#define ZK_WEBFORM_PROP_FIREWALL_AUTO_DETECT 13
/* Integer: 0 none, 1 HTTP CONNECT tunnel, 2 SOCKS4, 3 SOCKS5, 4 tunnel with NTLM, 5 tunnel
 * with Negotiate; a write also sets FirewallPort to the type's default. */
#define ZK_WEBFORM_PROP_FIREWALL_TYPE 14
/* Text: the firewall's host. */
#define ZK_WEBFORM_PROP_FIREWALL_HOST 15
/* Text: the password for the firewall. */
#define ZK_WEBFORM_PROP_FIREWALL_PASSWORD 16
/* Integer: the firewall's port. */
#define ZK_WEBFORM_PROP_FIREWALL_PORT 17
/* Text: the user name for the firewall. */
#define ZK_WEBFORM_PROP_FIREWALL_USER 18
/* Integer: how redirects are followed (as in the HTTP component). */
#define ZK_WEBFORM_PROP_FOLLOW_REDIRECTS 19
/* Integer: the number of form variables; a write cuts the list or adds empty variables. */
#define ZK_WEBFORM_PROP_FORM_VAR_COUNT 20
/* Text, indexed: the name of form variable i. */
#define ZK_WEBFORM_PROP_FORM_VAR_NAME 21
/* Text, indexed: the value of form variable i. */
#define ZK_WEBFORM_PROP_FORM_VAR_VALUE 22
/* Text: the From header. */
#define ZK_WEBFORM_PROP_FROM 23
/* Boolean, read only: no Submit or SubmitTo is running. */
#define ZK_WEBFORM_PROP_IDLE 24
/* Text: the file that receives a successful reply's body instead of TransferredData. */
#define ZK_WEBFORM_PROP_LOCAL_FILE 25
/* Text: the local address to bind; reads the machine's name or the bound address. */
#define ZK_WEBFORM_PROP_LOCAL_HOST 26
/* Text: further header lines, written as they are at the end of the request head. */
#define ZK_WEBFORM_PROP_OTHER_HEADERS 27
/* Integer, read only: the number of headers of the last reply. */
#define ZK_WEBFORM_PROP_PARSED_HEADER_COUNT 28
/* Text, indexed, read only: the name of header i of the last reply. */
#define ZK_WEBFORM_PROP_PARSED_HEADER_FIELD 29
/* Text, indexed, read only: the value of header i of the last reply. */
#define ZK_WEBFORM_PROP_PARSED_HEADER_VALUE 30
/* Text: the password for AuthScheme. */
#define ZK_WEBFORM_PROP_PASSWORD 31
/* Integer: the proxy's scheme: 0 Basic, 2 none, 4 NTLM. */
#define ZK_WEBFORM_PROP_PROXY_AUTH_SCHEME 32
/* Boolean: take ProxyServer and ProxyPort from the user's Internet Settings, read once. */
#define ZK_WEBFORM_PROP_PROXY_AUTO_DETECT 33
/* Text: the password for the proxy. */
#define ZK_WEBFORM_PROP_PROXY_PASSWORD 34
/* Integer: the proxy's port. */
#define ZK_WEBFORM_PROP_PROXY_PORT 35
/* Text: the proxy's host; when not empty requests go through it. */
#define ZK_WEBFORM_PROP_PROXY_SERVER 36
/* Text: the user name for the proxy. */
#define ZK_WEBFORM_PROP_PROXY_USER 37
/* Text: the Referer header. */
#define ZK_WEBFORM_PROP_REFERER 38
/* Text, read only: the status line of the last reply. */
#define ZK_WEBFORM_PROP_STATUS_LINE 39
/* Integer: how long a request may wait without progress; negative for use without blocking. */
#define ZK_WEBFORM_PROP_TIMEOUT 40
/* Bytes, read only: the body of the last reply, up to TransferredDataLimit bytes. */
#define ZK_WEBFORM_PROP_TRANSFERRED_DATA 41
/* 64-bit integer by address: the most body bytes kept in TransferredData; 0 keeps all. */
#define ZK_WEBFORM_PROP_TRANSFERRED_DATA_LIMIT 42
/* Text, read only: the header lines of the last reply, each followed by CR LF. */
#define ZK_WEBFORM_PROP_TRANSFERRED_HEADERS 43
/* Text: the URL the form goes to; after a query-string Submit it reads the composed address. */
#define ZK_WEBFORM_PROP_URL 44
/* Text: the user name for AuthScheme. */
#define ZK_WEBFORM_PROP_USER 45

/* Methods (WebForm_Do). */
/* AddCookie(name, value): adds a cookie of the application's (kept across hosts). */
#define ZK_WEBFORM_METHOD_ADD_COOKIE 2
/* AddFormVar(name, value): appends a form variable. */
#define ZK_WEBFORM_METHOD_ADD_FORM_VAR 3
/* Config(setting text[, answer]): sets "Name=value" or reads "Name" into argument 1. */
#define ZK_WEBFORM_METHOD_CONFIG 4
/* DoEvents(): dispatches one waiting message, or waits SelectWaitMillis. */
#define ZK_WEBFORM_METHOD_DO_EVENTS 5
/* Interrupt(): ends the running submit with 301. */
#define ZK_WEBFORM_METHOD_INTERRUPT 6
/* Reset(): the HTTP reset, then no variables and Encoding 0; while a submit runs it returns
 * 143 but still empties the variables. */
#define ZK_WEBFORM_METHOD_RESET 7
/* Submit(): sends the variables to URL; 143 while a submit runs. */
#define ZK_WEBFORM_METHOD_SUBMIT 8
/* SubmitTo(url): sets URL, then submits; 143 while a submit runs (URL stays). */
#define ZK_WEBFORM_METHOD_SUBMIT_TO 9

/* Events (as in the HTTP component). */
/* Connected(StatusCode, Description): the connection completed (0) or failed. */
#define ZK_WEBFORM_EVENT_CONNECTED 1
/* ConnectionStatus(ConnectionEvent, StatusCode, Description): connection progress. */
#define ZK_WEBFORM_EVENT_CONNECTION_STATUS 2
/* Disconnected(StatusCode, Description): the connection closed. */
#define ZK_WEBFORM_EVENT_DISCONNECTED 3
/* EndTransfer(Direction): the request body was sent (0) or the reply body received (1). */
#define ZK_WEBFORM_EVENT_END_TRANSFER 4
/* Error(ErrorCode, Description): an error outside a blocking call, or with LocalFile. */
#define ZK_WEBFORM_EVENT_ERROR 5
/* Header(Field, Value): one reply header. */
#define ZK_WEBFORM_EVENT_HEADER 6
/* Redirect(Location, Accept by reference): a redirect; Accept decides whether it is
 * followed. */
#define ZK_WEBFORM_EVENT_REDIRECT 7
/* SetCookie(Name, Value, Expires, Domain, Path, Secure): a Set-Cookie header. */
#define ZK_WEBFORM_EVENT_SET_COOKIE 8
/* StartTransfer(Direction): the request body (0) or the reply body (1) starts. */
#define ZK_WEBFORM_EVENT_START_TRANSFER 9
/* Status(HTTPVersion, StatusCode, Description): the reply's status line. */
#define ZK_WEBFORM_EVENT_STATUS 10
/* Transfer(Direction, BytesTransferred by address, PercentDone, Text): a block sent (0) or
 * received (1). */
#define ZK_WEBFORM_EVENT_TRANSFER 11

#ifdef __cplusplus
}
#endif

#endif /* ZENTRIK_WEBFORM_H_ */

/*
 * WebUpload: an HTTP client that uploads local files the way a web browser submits an HTML
 * form with file fields: one multipart/form-data POST with the form variables first and then
 * each file (sent as application/octet-stream, its bytes unchanged, under the base name of
 * its path). Connection, authentication, redirects, cookies and the reply work as in the HTTP
 * component.
 *
 * The body is built into a temporary file whose name begins with "wup", in the folder of the
 * TempFilePath setting or in the system's temporary folder, and the file is deleted when the
 * upload returns, also when it fails; the folder needs room for one copy of the whole body.
 * No file is held in memory as a whole. An upload needs blocking use: with a negative
 * Timeout, Upload and UploadTo send nothing and return 702.
 *
 * A double quote, CR or LF in a variable name or file name is written as %22, %0D or %0A;
 * values and file contents go unchanged. Codes of an upload besides the HTTP ones: 283 "File
 * not found: " and the path, 160 "Can't create temp file.".
 *
 * Config settings besides the HTTP ones: TempFilePath (the folder of the temporary file).
 */
#ifndef ZENTRIK_WEBUPLOAD_H_
#define ZENTRIK_WEBUPLOAD_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif

ZK_DECLARE_COMPONENT(WebUpload)

/* Properties (WebUpload_Get / WebUpload_Set). */
/* Text: the Accept header; none when empty. */
#define ZK_WEBUPLOAD_PROP_ACCEPT 1
/* Integer: 0 Basic, 1 Digest, 2 none, 4 NTLM, 5 Negotiate (as in the HTTP component). */
#define ZK_WEBUPLOAD_PROP_AUTH_SCHEME 2
/* Boolean: reads true while connected; writing true connects, false closes. */
#define ZK_WEBUPLOAD_PROP_CONNECTED 3
/* Text: the Content-Type of the request; empty until the first upload sets it to
 * "multipart/form-data; boundary=" and the boundary. */
#define ZK_WEBUPLOAD_PROP_CONTENT_TYPE 4
/* Integer: the number of cookies; a write shortens the table or adds empty cookies. */
#define ZK_WEBUPLOAD_PROP_COOKIE_COUNT 5
/* Text, indexed, read only: the Domain attribute of cookie i. */
#define ZK_WEBUPLOAD_PROP_COOKIE_DOMAIN 6
/* Text, indexed, read only: the Expires attribute of cookie i. */
#define ZK_WEBUPLOAD_PROP_COOKIE_EXPIRATION 7
/* Text, indexed: the name of cookie i. */
#define ZK_WEBUPLOAD_PROP_COOKIE_NAME 8
/* Text, indexed, read only: the Path attribute of cookie i. */
#define ZK_WEBUPLOAD_PROP_COOKIE_PATH 9
/* Boolean, indexed, read only: cookie i carried the Secure attribute. */
#define ZK_WEBUPLOAD_PROP_COOKIE_SECURE 10
/* Text, indexed: the value of cookie i. */
#define ZK_WEBUPLOAD_PROP_COOKIE_VALUE 11
/* Integer: the number of files; a write cuts the list or adds empty entries. */
#define ZK_WEBUPLOAD_PROP_FILE_COUNT 12
/* Text, indexed: the local path of file i, in the object's code page. */
#define ZK_WEBUPLOAD_PROP_FILE_NAME 13
/* Text, indexed: the form variable name that file i is sent under. */
#define ZK_WEBUPLOAD_PROP_FILE_VAR_NAME 14
/* Boolean: take a SOCKS firewall from the user's Internet Settings. */
#define ZK_WEBUPLOAD_PROP_FIREWALL_AUTO_DETECT 15
/* Integer: 0 none, 1 HTTP CONNECT tunnel, 2 SOCKS4, 3 SOCKS5, 4 tunnel with NTLM, 5 tunnel
 * with Negotiate; a write also sets FirewallPort to the type's default. */
#define ZK_WEBUPLOAD_PROP_FIREWALL_TYPE 16
/* Text: the firewall's host. */
#define ZK_WEBUPLOAD_PROP_FIREWALL_HOST 17
/* Text: the password for the firewall. */
#define ZK_WEBUPLOAD_PROP_FIREWALL_PASSWORD 18
/* Integer: the firewall's port. */
#define ZK_WEBUPLOAD_PROP_FIREWALL_PORT 19
/* Text: the user name for the firewall. */
#define ZK_WEBUPLOAD_PROP_FIREWALL_USER 20
/* Integer: how redirects are followed (as in the HTTP component). */
#define ZK_WEBUPLOAD_PROP_FOLLOW_REDIRECTS 21
/* Integer: the number of form variables; a write cuts the list or adds empty variables. */
#define ZK_WEBUPLOAD_PROP_FORM_VAR_COUNT 22
/* Text, indexed: the name of form variable i. */
#define ZK_WEBUPLOAD_PROP_FORM_VAR_NAME 23
/* Text, indexed: the value of form variable i. */
#define ZK_WEBUPLOAD_PROP_FORM_VAR_VALUE 24
/* Text: the From header. */
#define ZK_WEBUPLOAD_PROP_FROM 25
/* Boolean, read only: no Upload or UploadTo is running. */
#define ZK_WEBUPLOAD_PROP_IDLE 26
/* Text: the file that receives a successful reply's body instead of TransferredData. */
#define ZK_WEBUPLOAD_PROP_LOCAL_FILE 27
/* Text: the local address to bind; reads the machine's name or the bound address. */
#define ZK_WEBUPLOAD_PROP_LOCAL_HOST 28
/* Text: further header lines, written as they are at the end of the request head. */
#define ZK_WEBUPLOAD_PROP_OTHER_HEADERS 29
/* Integer, read only: the number of headers of the last reply. */
#define ZK_WEBUPLOAD_PROP_PARSED_HEADER_COUNT 30
/* Text, indexed, read only: the name of header i of the last reply. */
#define ZK_WEBUPLOAD_PROP_PARSED_HEADER_FIELD 31
/* Text, indexed, read only: the value of header i of the last reply. */
#define ZK_WEBUPLOAD_PROP_PARSED_HEADER_VALUE 32
/* Text: the password for AuthScheme. */
#define ZK_WEBUPLOAD_PROP_PASSWORD 33
/* Integer: the proxy's scheme: 0 Basic, 2 none, 4 NTLM. */
#define ZK_WEBUPLOAD_PROP_PROXY_AUTH_SCHEME 34
/* Boolean: take ProxyServer and ProxyPort from the user's Internet Settings, read once. */
#define ZK_WEBUPLOAD_PROP_PROXY_AUTO_DETECT 35
/* Text: the password for the proxy. */
#define ZK_WEBUPLOAD_PROP_PROXY_PASSWORD 36
/* Integer: the proxy's port. */
#define ZK_WEBUPLOAD_PROP_PROXY_PORT 37
/* Text: the proxy's host; when not empty requests go through it. */
#define ZK_WEBUPLOAD_PROP_PROXY_SERVER 38
/* Text: the user name for the proxy. */
#define ZK_WEBUPLOAD_PROP_PROXY_USER 39
/* Text: the Referer header. */
#define ZK_WEBUPLOAD_PROP_REFERER 40
/* Text, read only: the status line of the last reply. */
#define ZK_WEBUPLOAD_PROP_STATUS_LINE 41
/* Integer: how long a request may wait without progress; an upload needs 0 or more. */
#define ZK_WEBUPLOAD_PROP_TIMEOUT 42
/* Bytes, read only: the body of the last reply, up to TransferredDataLimit bytes. */
#define ZK_WEBUPLOAD_PROP_TRANSFERRED_DATA 43
/* 64-bit integer by address: the most body bytes kept in TransferredData; 0 keeps all. */
#define ZK_WEBUPLOAD_PROP_TRANSFERRED_DATA_LIMIT 44
/* Text, read only: the header lines of the last reply, each followed by CR LF. */
#define ZK_WEBUPLOAD_PROP_TRANSFERRED_HEADERS 45
/* Text: the URL the upload goes to. */
#define ZK_WEBUPLOAD_PROP_URL 46
/* Text: the user name for AuthScheme. */
#define ZK_WEBUPLOAD_PROP_USER 47

/* Methods (WebUpload_Do). */
/* AddCookie(name, value): adds a cookie of the application's (kept across hosts). */
#define ZK_WEBUPLOAD_METHOD_ADD_COOKIE 2
/* AddFileVar(variable name, local path): appends a file to upload. */
#define ZK_WEBUPLOAD_METHOD_ADD_FILE_VAR 3
/* AddFormVar(name, value): appends a form variable. */
#define ZK_WEBUPLOAD_METHOD_ADD_FORM_VAR 4
/* Config(setting text[, answer]): sets "Name=value" or reads "Name" into argument 1. */
#define ZK_WEBUPLOAD_METHOD_CONFIG 5
/* DoEvents(): dispatches one waiting message, or waits SelectWaitMillis. */
#define ZK_WEBUPLOAD_METHOD_DO_EVENTS 6
/* Interrupt(): ends the running upload with 301. */
#define ZK_WEBUPLOAD_METHOD_INTERRUPT 7
/* Reset(): empties the variables and files, then the HTTP reset; 143 during an upload. */
#define ZK_WEBUPLOAD_METHOD_RESET 8
/* Upload(): sends the variables and files to URL in one multipart POST. */
#define ZK_WEBUPLOAD_METHOD_UPLOAD 9
/* UploadTo(url): sets URL, then uploads; 143 while an upload runs (URL stays). */
#define ZK_WEBUPLOAD_METHOD_UPLOAD_TO 10

/* Events. */
/* Connected(StatusCode, Description): the connection completed (0) or failed. */
#define ZK_WEBUPLOAD_EVENT_CONNECTED 1
/* ConnectionStatus(ConnectionEvent, StatusCode, Description): connection progress. */
#define ZK_WEBUPLOAD_EVENT_CONNECTION_STATUS 2
/* Disconnected(StatusCode, Description): the connection closed. */
#define ZK_WEBUPLOAD_EVENT_DISCONNECTED 3
/* EndTransfer(Direction): the request body was sent (0) or the reply body received (1). */
#define ZK_WEBUPLOAD_EVENT_END_TRANSFER 4
/* Error(ErrorCode, Description): an error outside a blocking call, or with LocalFile. */
#define ZK_WEBUPLOAD_EVENT_ERROR 5
/* Header(Field, Value): one reply header. */
#define ZK_WEBUPLOAD_EVENT_HEADER 6
/* Redirect(Location, Accept by reference): a redirect; Accept decides whether it is
 * followed. */
#define ZK_WEBUPLOAD_EVENT_REDIRECT 7
/* SetCookie(Name, Value, Expires, Domain, Path, Secure): a Set-Cookie header. */
#define ZK_WEBUPLOAD_EVENT_SET_COOKIE 8
/* StartTransfer(Direction): the request body (0) or the reply body (1) starts. */
#define ZK_WEBUPLOAD_EVENT_START_TRANSFER 9
/* Status(HTTPVersion, StatusCode, Description): the reply's status line. */
#define ZK_WEBUPLOAD_EVENT_STATUS 10
/* Transfer(Direction, BytesTransferred by address, PercentDone, Text): a block sent (0) or
 * received (1); for a sent block PercentDone is that of the UploadProgress before it. */
#define ZK_WEBUPLOAD_EVENT_TRANSFER 11
/* UploadProgress(PercentDone): 0 when the body starts to go out, the share sent after
 * each block (at most 99), and 100 when it has been sent. */
#define ZK_WEBUPLOAD_EVENT_UPLOAD_PROGRESS 12

#ifdef __cplusplus
}
#endif

#endif /* ZENTRIK_WEBUPLOAD_H_ */

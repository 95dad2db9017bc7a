/*
 * WebDAV: a client of WebDAV servers over HTTP. It lists collections, reads and changes
 * properties, locks and unlocks resources, makes collections, copies, moves and deletes
 * resources, and gets, puts and posts their contents.
 *
 * The namespace and property lists are written into the PROPFIND, PROPPATCH and LOCK bodies;
 * a multistatus reply refills them as it arrives, and ListDirectory fills the resource list.
 * A 207 reply whose multistatus is broken or cut short fails with the XML parser's code and
 * text (206 for a cut-off one); what was read up to there stays in the lists.
 *
 * A request method called while a request runs (from one of its events) returns 143 and
 * changes nothing. A destination, LockToken or LockTimeout holding a CR or LF sends nothing
 * and fails with 151. OtherHeaders and property values are sent as they stand.
 *
 * Config settings besides the HTTP ones: UseEncoding (UTF-8, UTF-16LE, UTF-16BE, or anything
 * else for plain bytes): how the reply XML is decoded.
 */
#ifndef ZENTRIK_WEBDAV_H_
#define ZENTRIK_WEBDAV_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif

ZK_DECLARE_COMPONENT(WebDAV)

/* Properties (WebDAV_Get / WebDAV_Set). */
/* Text: the Accept header; none when empty. */
#define ZK_WEBDAV_PROP_ACCEPT 1
/* Integer: 0 Basic, 1 Digest, 2 none, 4 NTLM, 5 Negotiate. */
#define ZK_WEBDAV_PROP_AUTH_SCHEME 2
/* Boolean: reads true while connected; writing true connects, false closes. */
#define ZK_WEBDAV_PROP_CONNECTED 3
/* Integer: the number of cookies; a write shortens the table or adds empty cookies. */
#define ZK_WEBDAV_PROP_COOKIE_COUNT 4
/* Text, indexed, read only: the Domain attribute of cookie i. */
#define ZK_WEBDAV_PROP_COOKIE_DOMAIN 5
/* Text, indexed, read only: the Expires attribute of cookie i. */
#define ZK_WEBDAV_PROP_COOKIE_EXPIRATION 6
/* Text, indexed: the name of cookie i. */
#define ZK_WEBDAV_PROP_COOKIE_NAME 7
/* Text, indexed, read only: the Path attribute of cookie i. */
#define ZK_WEBDAV_PROP_COOKIE_PATH 8
/* Boolean, indexed, read only: cookie i carried the Secure attribute (0 for a bad index). */
#define ZK_WEBDAV_PROP_COOKIE_SECURE 9
/* Text, indexed: the value of cookie i. */
#define ZK_WEBDAV_PROP_COOKIE_VALUE 10
/* Integer: the Depth header of the DAV requests: 0 none, 1 "0", 2 "1", 3 "infinity"; other values
 * none. */
#define ZK_WEBDAV_PROP_DEPTH 11
/* Boolean: take a SOCKS firewall from the user's Internet Settings. */
#define ZK_WEBDAV_PROP_FIREWALL_AUTO_DETECT 12
/* Integer: 0 none, 1 HTTP CONNECT tunnel, 2 SOCKS4, 3 SOCKS5, 4 tunnel with NTLM, 5 tunnel
 * with Negotiate; a write also sets FirewallPort to the type's default. */
#define ZK_WEBDAV_PROP_FIREWALL_TYPE 13
/* Text: the firewall's host name or address. */
#define ZK_WEBDAV_PROP_FIREWALL_HOST 14
/* Text: the password given to the firewall. */
#define ZK_WEBDAV_PROP_FIREWALL_PASSWORD 15
/* Integer: the firewall's port. */
#define ZK_WEBDAV_PROP_FIREWALL_PORT 16
/* Text: the user name given to the firewall. */
#define ZK_WEBDAV_PROP_FIREWALL_USER 17
/* Integer: 0 never, 1 always, 2 only to the same scheme. */
#define ZK_WEBDAV_PROP_FOLLOW_REDIRECTS 18
/* Boolean, read only: no request is running. */
#define ZK_WEBDAV_PROP_IDLE 19
/* Text: the file GetResource writes the body to and PutResource sends. Set with id + 20000
 * it is a UTF-16 name, which only that form reads back. */
#define ZK_WEBDAV_PROP_LOCAL_FILE 20
/* Text: the local address to bind to. */
#define ZK_WEBDAV_PROP_LOCAL_HOST 21
/* Text: the owner href of a new lock; escaped as XML text in the lock body. */
#define ZK_WEBDAV_PROP_LOCK_OWNER 22
/* Text: "exclusive" or "shared" (with or without "DAV:"), or the application's own
 * qualified name; refilled from a granted lock. */
#define ZK_WEBDAV_PROP_LOCK_SCOPE 23
/* Integer: lock time-out in seconds: 0 none, -1 infinite. */
#define ZK_WEBDAV_PROP_LOCK_TIMEOUT 24
/* Text: the current lock's token; when set, LockResource refreshes it and Copy and Move
 * send it in an If header. */
#define ZK_WEBDAV_PROP_LOCK_TOKEN 25
/* Text: the lock type, "write" by default; refilled from a granted lock. */
#define ZK_WEBDAV_PROP_LOCK_TYPE 26
/* Integer: the number of namespace entries; 231 for a negative count. */
#define ZK_WEBDAV_PROP_NAMESPACE_COUNT 27
/* Text, indexed: the prefix of namespace entry i ("xmlns" or empty: the default). */
#define ZK_WEBDAV_PROP_NAMESPACE_PREFIX 28
/* Text, indexed: the URI of namespace entry i. */
#define ZK_WEBDAV_PROP_NAMESPACE_URI 29
/* Text: header lines put before each request's own; end each line with CR LF. */
#define ZK_WEBDAV_PROP_OTHER_HEADERS 30
/* Integer, read only: the number of reply header fields. */
#define ZK_WEBDAV_PROP_PARSED_HEADER_COUNT 31
/* Text, indexed, read only: the name of reply header field i. */
#define ZK_WEBDAV_PROP_PARSED_HEADER_FIELD 32
/* Text, indexed, read only: the value of reply header field i. */
#define ZK_WEBDAV_PROP_PARSED_HEADER_VALUE 33
/* Text: the password for server authentication. */
#define ZK_WEBDAV_PROP_PASSWORD 34
/* Integer: the number of property entries; new entries have operation 0. */
#define ZK_WEBDAV_PROP_PROPERTY_COUNT 35
/* Text, indexed: the attributes of property i's element in the last reply. */
#define ZK_WEBDAV_PROP_PROPERTY_ATTRIBUTES 36
/* Text, indexed: the local name of property i. */
#define ZK_WEBDAV_PROP_PROPERTY_NAME 37
/* Text, indexed: the namespace URI of property i. */
#define ZK_WEBDAV_PROP_PROPERTY_NAMESPACE_URI 38
/* Integer, indexed: PatchProperties operation of property i: 0 none, 1 set, 2 remove
 * (-1 for a bad index). */
#define ZK_WEBDAV_PROP_PROPERTY_OPERATION 39
/* Text, indexed, read only: the status text of property i from the last reply. */
#define ZK_WEBDAV_PROP_PROPERTY_STATUS 40
/* Text, indexed: the XML content of property i, sent and received as it stands. */
#define ZK_WEBDAV_PROP_PROPERTY_VALUE 41
/* Integer: 0 Basic, 2 none, 4 NTLM for the proxy. */
#define ZK_WEBDAV_PROP_PROXY_AUTH_SCHEME 42
/* Boolean: take the proxy from the user's Internet Settings. */
#define ZK_WEBDAV_PROP_PROXY_AUTO_DETECT 43
/* Text: the password for the proxy. */
#define ZK_WEBDAV_PROP_PROXY_PASSWORD 44
/* Integer: the proxy's port, 80 by default. */
#define ZK_WEBDAV_PROP_PROXY_PORT 45
/* Text: the proxy's host; requests then go through it with Cache-Control: no-cache. */
#define ZK_WEBDAV_PROP_PROXY_SERVER 46
/* Text: the user name for the proxy. */
#define ZK_WEBDAV_PROP_PROXY_USER 47
/* Text: the Referer header; none when empty. */
#define ZK_WEBDAV_PROP_REFERER 48
/* Integer, read only: the number of resources the last ListDirectory stored. */
#define ZK_WEBDAV_PROP_RESOURCE_COUNT 49
/* Text, indexed, read only: getcontentlanguage of resource i. */
#define ZK_WEBDAV_PROP_RESOURCE_CONTENT_LANGUAGE 50
/* Text, indexed, read only: getcontentlength of resource i. */
#define ZK_WEBDAV_PROP_RESOURCE_CONTENT_LENGTH 51
/* Text, indexed, read only: getcontenttype of resource i. */
#define ZK_WEBDAV_PROP_RESOURCE_CONTENT_TYPE 52
/* Text, indexed, read only: displayname of resource i, entities decoded. */
#define ZK_WEBDAV_PROP_RESOURCE_DISPLAY_NAME 53
/* Text, indexed, read only: getlastmodified of resource i. */
#define ZK_WEBDAV_PROP_RESOURCE_LAST_MODIFIED 54
/* Text, indexed, read only: the href of resource i, as received. */
#define ZK_WEBDAV_PROP_RESOURCE_URI 55
/* Text, read only: the status line of the last reply. */
#define ZK_WEBDAV_PROP_STATUS_LINE 56
/* Integer: seconds a request may take; 0 waits without limit, and so does a negative
 * value for the requests of this component. */
#define ZK_WEBDAV_PROP_TIMEOUT 57
/* Bytes, read only: the reply body kept in memory. */
#define ZK_WEBDAV_PROP_TRANSFERRED_DATA 58
/* 64-bit integer by address: the most bytes of a reply body kept in memory (0 no limit;
 * 65536 by default). */
#define ZK_WEBDAV_PROP_TRANSFERRED_DATA_LIMIT 59
/* Text, read only: the reply's header lines, each ended by CR LF. */
#define ZK_WEBDAV_PROP_TRANSFERRED_HEADERS 60
/* Text: the user name for server authentication. */
#define ZK_WEBDAV_PROP_USER 61

/* Methods (WebDAV_Do). */
/* AddCookie(name, value): adds a cookie of the application's. */
#define ZK_WEBDAV_METHOD_ADD_COOKIE 2
/* AddNamespace(prefix, URI): appends a namespace entry. */
#define ZK_WEBDAV_METHOD_ADD_NAMESPACE 3
/* Config(setting text[, answer]): sets "Name=value" or reads "Name" into argument 1. */
#define ZK_WEBDAV_METHOD_CONFIG 4
/* CopyResource(source URL, destination URL): COPY; 471 with the status line for 207. */
#define ZK_WEBDAV_METHOD_COPY_RESOURCE 5
/* DeleteResource(URL): DELETE; 471 with the status line for 207. */
#define ZK_WEBDAV_METHOD_DELETE_RESOURCE 6
/* DoEvents(): dispatches one waiting message, or waits SelectWaitMillis. */
#define ZK_WEBDAV_METHOD_DO_EVENTS 7
/* FindProperties(URL): PROPFIND for the listed properties (allprop when none). */
#define ZK_WEBDAV_METHOD_FIND_PROPERTIES 8
/* FindPropertyNames(URL): PROPFIND for the names of the properties. */
#define ZK_WEBDAV_METHOD_FIND_PROPERTY_NAMES 9
/* GetProperty(name, answer): the value of the first property of that name; 472 when none. */
#define ZK_WEBDAV_METHOD_GET_PROPERTY 10
/* GetResource(URL): GET into LocalFile, or into TransferredData when it is empty. */
#define ZK_WEBDAV_METHOD_GET_RESOURCE 11
/* Interrupt(): ends the running request with 301. */
#define ZK_WEBDAV_METHOD_INTERRUPT 12
/* ListDirectory(URL): PROPFIND whose reply fills the resource list and raises DirList. */
#define ZK_WEBDAV_METHOD_LIST_DIRECTORY 13
/* LockResource(URL): LOCK, a new lock or a refresh of LockToken; 476 without a token. */
#define ZK_WEBDAV_METHOD_LOCK_RESOURCE 14
/* MakeDirectory(URL): MKCOL; 471 with the status line for 207. */
#define ZK_WEBDAV_METHOD_MAKE_DIRECTORY 15
/* MoveResource(source URL, destination URL): MOVE; 471 with the status line for 207. */
#define ZK_WEBDAV_METHOD_MOVE_RESOURCE 16
/* PatchProperties(URL): PROPPATCH of the properties with an operation; 477 when none. */
#define ZK_WEBDAV_METHOD_PATCH_PROPERTIES 17
/* PostToResource(URL, data with its length): POST of the data. */
#define ZK_WEBDAV_METHOD_POST_TO_RESOURCE 18
/* PutResource(URL): PUT of the file named by LocalFile. */
#define ZK_WEBDAV_METHOD_PUT_RESOURCE 19
/* Reset(): empties the DAV fields and lists, then the HTTP request settings. */
#define ZK_WEBDAV_METHOD_RESET 20
/* SetProperty(name, value): sets the value of that property, or of a new entry. */
#define ZK_WEBDAV_METHOD_SET_PROPERTY 22
/* UnLockResource(URL): UNLOCK of LockToken. */
#define ZK_WEBDAV_METHOD_UNLOCK_RESOURCE 24

/* Events. */
/* Connected(StatusCode, Description): the connection completed (0) or failed. */
#define ZK_WEBDAV_EVENT_CONNECTED 1
/* ConnectionStatus(ConnectionEvent, StatusCode, Description): connection progress. */
#define ZK_WEBDAV_EVENT_CONNECTION_STATUS 2
/* DirList(ResourceURI, DisplayName, ContentLanguage, ContentLength, ContentType,
 * LastModified): one resource of a ListDirectory reply. */
#define ZK_WEBDAV_EVENT_DIR_LIST 3
/* Disconnected(StatusCode, Description): the connection closed. */
#define ZK_WEBDAV_EVENT_DISCONNECTED 4
/* EndTransfer(Direction): the request body (0) or the reply (1) is complete. */
#define ZK_WEBDAV_EVENT_END_TRANSFER 5
/* Error(ErrorCode, Description): an error outside a blocking call, or with LocalFile. */
#define ZK_WEBDAV_EVENT_ERROR 6
/* Header(Field, Value): one reply header. */
#define ZK_WEBDAV_EVENT_HEADER 7
/* Redirect(Location, Accept by reference): a redirect; Accept decides whether it is
 * followed. */
#define ZK_WEBDAV_EVENT_REDIRECT 8
/* ResourceProperties(ResourceURI, ResponseXml): one response of a property reply, with
 * its markup; the property list then holds that response's properties. */
#define ZK_WEBDAV_EVENT_RESOURCE_PROPERTIES 9
/* SetCookie(Name, Value, Expires, Domain, Path, Secure): a Set-Cookie header. */
#define ZK_WEBDAV_EVENT_SET_COOKIE 10
/* StartTransfer(Direction): the request body (0) or the reply (1) begins. */
#define ZK_WEBDAV_EVENT_START_TRANSFER 11
/* Status(HTTPVersion, StatusCode, Description): the reply's status line. */
#define ZK_WEBDAV_EVENT_STATUS 12
/* Transfer(Direction, BytesTransferred by address, PercentDone, Text as bytes): a block of
 * the request body (0; an XML request's whole body first) or of the reply body (1). */
#define ZK_WEBDAV_EVENT_TRANSFER 13

#ifdef __cplusplus
}
#endif

#endif /* ZENTRIK_WEBDAV_H_ */

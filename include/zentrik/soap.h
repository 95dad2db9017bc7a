/*
 * SOAP: an HTTP client that calls SOAP 1.1 methods. SendRequest writes the method, its
 * namespace, the parameters, the namespace declarations, an optional header block and the
 * encoding style as an envelope, posts it with a SOAPAction header, and reads the reply's
 * output parameters into the same parameter lists (ParamName, ParamValue, ParamAttrs); a Fault
 * in the reply ends the call with 173 and fills FaultCode, FaultString and FaultActor. The reply
 * stays behind as a document that XPath walks.
 *
 * The envelope declares UTF-8 but carries the application's bytes unconverted; names, URIs
 * and SOAPHeader are written as raw markup. While a request runs, SendRequest, SendPacket,
 * BuildPacket and Reset return 143 and change nothing. With a negative Timeout SendRequest and
 * SendPacket send nothing and return 702.
 *
 * Config settings besides the HTTP ones: MethodNamespacePrefix ("m"; empty makes the method's
 * namespace the default one), EncodingStyleNamespacePrefix ("encodingStyle"), CacheContent
 * (True or False: keep the reply text for XSubTree and XContents), IgnoreBadAttributePrefixes
 * and IgnoreBadElementPrefixes (True or False), and the queries XSubTree and XContents (the
 * markup of the current element, whole or inside).
 */
#ifndef ZENTRIK_SOAP_H_
#define ZENTRIK_SOAP_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif

ZK_DECLARE_COMPONENT(SOAP)

/* Properties (SOAP_Get / SOAP_Set). */
/* Text: the Accept header; none when empty. */
#define ZK_SOAP_PROP_ACCEPT 1
/* Text: the SOAPAction header value, sent without quotes; setting Method or MethodURI makes it
 * MethodURI "#" Method ("#" by default). */
#define ZK_SOAP_PROP_ACTION_URI 2
/* Integer: 0 Basic, 1 Digest, 2 none, 4 NTLM, 5 Negotiate (as in the HTTP component); Digest,
 * NTLM and Negotiate start a fresh handshake for every send. */
#define ZK_SOAP_PROP_AUTH_SCHEME 3
/* Boolean: reads true while connected; writing true connects, false closes. */
#define ZK_SOAP_PROP_CONNECTED 4
/* Text: the Content-Type of the envelope; "text/xml;charset=UTF-8" by default and after Reset. */
#define ZK_SOAP_PROP_CONTENT_TYPE 5
/* Integer: the number of cookies; a write shortens the table or adds empty cookies. */
#define ZK_SOAP_PROP_COOKIE_COUNT 6
/* Text, indexed, read only: the Domain attribute of cookie i. */
#define ZK_SOAP_PROP_COOKIE_DOMAIN 7
/* Text, indexed, read only: the Expires attribute of cookie i. */
#define ZK_SOAP_PROP_COOKIE_EXPIRATION 8
/* Text, indexed: the name of cookie i. */
#define ZK_SOAP_PROP_COOKIE_NAME 9
/* Text, indexed, read only: the Path attribute of cookie i. */
#define ZK_SOAP_PROP_COOKIE_PATH 10
/* Boolean, indexed, read only: cookie i carried the Secure attribute (false for a bad index). */
#define ZK_SOAP_PROP_COOKIE_SECURE 11
/* Text, indexed: the value of cookie i. */
#define ZK_SOAP_PROP_COOKIE_VALUE 12
/* Text, read only: the faultactor of the reply's Fault; selects it as the current element. */
#define ZK_SOAP_PROP_FAULT_ACTOR 13
/* Text, read only: the faultcode of the reply's Fault; selects it as the current element. */
#define ZK_SOAP_PROP_FAULT_CODE 14
/* Text, read only: the faultstring of the reply's Fault; selects it as the current element. */
#define ZK_SOAP_PROP_FAULT_STRING 15
/* Boolean: take a SOCKS firewall from the user's Internet Settings. */
#define ZK_SOAP_PROP_FIREWALL_AUTO_DETECT 16
/* Integer: 0 none, 1 HTTP CONNECT tunnel, 2 SOCKS4, 3 SOCKS5, 4 tunnel with NTLM, 5 tunnel
 * with Negotiate; a write also sets FirewallPort to the type's default. */
#define ZK_SOAP_PROP_FIREWALL_TYPE 17
/* Text: the firewall's host. */
#define ZK_SOAP_PROP_FIREWALL_HOST 18
/* Text: the password for the firewall. */
#define ZK_SOAP_PROP_FIREWALL_PASSWORD 19
/* Integer: the firewall's port. */
#define ZK_SOAP_PROP_FIREWALL_PORT 20
/* Text: the user name for the firewall. */
#define ZK_SOAP_PROP_FIREWALL_USER 21
/* Integer: 0 never follow redirects, 1 always, 2 only to the same scheme, other values only
 * when the application accepts in the Redirect event. */
#define ZK_SOAP_PROP_FOLLOW_REDIRECTS 22
/* Boolean, read only: no request is running. */
#define ZK_SOAP_PROP_IDLE 23
/* Text: the If-Modified-Since header. */
#define ZK_SOAP_PROP_IF_MODIFIED_SINCE 24
/* Text: the file that receives a successful reply's body; the reply is then not parsed
 * (SendRequest gives 210). */
#define ZK_SOAP_PROP_LOCAL_FILE 25
/* Text: the local address to bind; reads the machine's name or the bound address. */
#define ZK_SOAP_PROP_LOCAL_HOST 26
/* Text: the local name of the method element; a write also sets ActionURI. */
#define ZK_SOAP_PROP_METHOD 27
/* Text: the namespace of the method element; a write also sets ActionURI. */
#define ZK_SOAP_PROP_METHOD_URI 28
/* Integer: the namespace declarations of the envelope (1 by default: SOAP-ENV); a write
 * shortens the list or adds empty pairs. */
#define ZK_SOAP_PROP_NAMESPACE_COUNT 29
/* Text, indexed: the prefix of declaration i; declaration 0 is the envelope's own. */
#define ZK_SOAP_PROP_NAMESPACE_PREFIX 30
/* Text, indexed: the URI of declaration i. */
#define ZK_SOAP_PROP_NAMESPACE_URI 31
/* Text: further header lines, written as they are at the end of the request head. */
#define ZK_SOAP_PROP_OTHER_HEADERS 32
/* Integer: the number of parameters; a write shortens the lists or adds empty parameters. */
#define ZK_SOAP_PROP_PARAM_COUNT 33
/* Text, indexed: the attribute text of parameter i, written into its start tag; after a reply
 * its attributes as local name="value" pairs. */
#define ZK_SOAP_PROP_PARAM_ATTRS 34
/* Text, indexed: the element name of parameter i; a parameter without a name is not sent. */
#define ZK_SOAP_PROP_PARAM_NAME 35
/* Text, indexed: the value of parameter i. */
#define ZK_SOAP_PROP_PARAM_VALUE 36
/* Integer, read only: the number of headers of the last reply. */
#define ZK_SOAP_PROP_PARSED_HEADER_COUNT 37
/* Text, indexed, read only: the name of header i of the last reply. */
#define ZK_SOAP_PROP_PARSED_HEADER_FIELD 38
/* Text, indexed, read only: the value of header i of the last reply. */
#define ZK_SOAP_PROP_PARSED_HEADER_VALUE 39
/* Text: the password for AuthScheme. */
#define ZK_SOAP_PROP_PASSWORD 40
/* Text: the Pragma header. */
#define ZK_SOAP_PROP_PRAGMA 41
/* Integer: the proxy's scheme: 0 Basic, 2 none, 4 NTLM. */
#define ZK_SOAP_PROP_PROXY_AUTH_SCHEME 42
/* Boolean: take ProxyServer and ProxyPort from the user's Internet Settings. */
#define ZK_SOAP_PROP_PROXY_AUTO_DETECT 43
/* Text: the password for the proxy. */
#define ZK_SOAP_PROP_PROXY_PASSWORD 44
/* Integer: the proxy's port; 80 by default. */
#define ZK_SOAP_PROP_PROXY_PORT 45
/* Text: the proxy's host; when not empty requests go through it. */
#define ZK_SOAP_PROP_PROXY_SERVER 46
/* Text: the user name for the proxy. */
#define ZK_SOAP_PROP_PROXY_USER 47
/* Text: the Referer header. */
#define ZK_SOAP_PROP_REFERER 48
/* Text, read only: the value of output parameter 0. */
#define ZK_SOAP_PROP_RETURN_VALUE 49
/* Text: the envelope's encodingStyle attribute; none when empty. */
#define ZK_SOAP_PROP_SOAP_ENCODING 50
/* Text: raw markup written as the content of the Header element; no Header when empty. */
#define ZK_SOAP_PROP_SOAP_HEADER 51
/* Text: the envelope before sending, the reply after an exchange. */
#define ZK_SOAP_PROP_SOAP_PACKET 52
/* Text, read only: the status line of the last reply. */
#define ZK_SOAP_PROP_STATUS_LINE 53
/* Integer: how long a request may wait without progress (60 seconds by default); SendRequest
 * and SendPacket refuse a negative value with 702. */
#define ZK_SOAP_PROP_TIMEOUT 54
/* Bytes, read only: the body of the last reply. */
#define ZK_SOAP_PROP_TRANSFERRED_DATA 55
/* 64-bit integer by address: the most body bytes kept (65536 by default); 0 keeps all. */
#define ZK_SOAP_PROP_TRANSFERRED_DATA_LIMIT 56
/* Text, read only: the header lines of the last reply, each followed by CR LF. */
#define ZK_SOAP_PROP_TRANSFERRED_HEADERS 57
/* Text: the URL that the envelope is posted to. */
#define ZK_SOAP_PROP_URL 58
/* Text: the user name for AuthScheme. */
#define ZK_SOAP_PROP_USER 59
/* Integer, its low byte kept: 0 escapes values, 1 escapes attribute texts with their double
 * quotes, other values write both verbatim. */
#define ZK_SOAP_PROP_VALUE_FORMAT 60
/* Integer, read only: the attributes of the reply's current element. */
#define ZK_SOAP_PROP_X_ATTR_COUNT 61
/* Text, indexed, read only: the name of attribute i. */
#define ZK_SOAP_PROP_X_ATTR_NAME 62
/* Text, indexed, read only: the namespace URI of attribute i. */
#define ZK_SOAP_PROP_X_ATTR_NAMESPACE 63
/* Text, indexed, read only: the prefix of attribute i. */
#define ZK_SOAP_PROP_X_ATTR_PREFIX 64
/* Text, indexed, read only: the value of attribute i. */
#define ZK_SOAP_PROP_X_ATTR_VALUE 65
/* Integer, read only: the child elements of the current element; 0 when none is current. */
#define ZK_SOAP_PROP_X_CHILD_COUNT 66
/* Text, read only: the qualified name of the current element. */
#define ZK_SOAP_PROP_X_ELEMENT 67
/* Text, read only: the namespace URI of the current element. */
#define ZK_SOAP_PROP_X_NAMESPACE 68
/* Text, read only: the local name of the current element's parent; empty for the root. */
#define ZK_SOAP_PROP_X_PARENT 69
/* Text: a write selects the element at that path in the reply; a read gives the text last
 * written. */
#define ZK_SOAP_PROP_X_PATH 70
/* Text, read only: the prefix of the current element. */
#define ZK_SOAP_PROP_X_PREFIX 71
/* Text, read only: the text of the current element. */
#define ZK_SOAP_PROP_X_TEXT 72

/* Methods (SOAP_Do). */
/* AddCookie(name, value): adds a cookie of the application's. */
#define ZK_SOAP_METHOD_ADD_COOKIE 2
/* AddNamespace(prefix, URI): appends a namespace declaration. */
#define ZK_SOAP_METHOD_ADD_NAMESPACE 3
/* AddParam(name, value): appends a parameter with an empty attribute text. */
#define ZK_SOAP_METHOD_ADD_PARAM 4
/* Attr(name[, value]): the current element's attribute of that name (any case) into argument
 * 1; 107 when it has none. */
#define ZK_SOAP_METHOD_ATTR 5
/* BuildPacket(): writes the envelope into SOAPPacket; 171 without Method, 172 without
 * MethodURI. */
#define ZK_SOAP_METHOD_BUILD_PACKET 6
/* Config(setting text[, answer]): sets "Name=value" or reads "Name" into argument 1. */
#define ZK_SOAP_METHOD_CONFIG 7
/* DoEvents(): dispatches one waiting message, or waits SelectWaitMillis. */
#define ZK_SOAP_METHOD_DO_EVENTS 8
/* EvalPacket(): parses SOAPPacket as a reply. */
#define ZK_SOAP_METHOD_EVAL_PACKET 9
/* Interrupt(): ends the running request with 301. */
#define ZK_SOAP_METHOD_INTERRUPT 10
/* Reset(): empties SOAPPacket, OtherHeaders, the parameters, the reply and the request
 * settings; the method, namespaces and formats stay. */
#define ZK_SOAP_METHOD_RESET 11
/* SendPacket(): posts SOAPPacket unchanged and keeps the reply in it, unparsed unless it is a
 * text/xml error reply. */
#define ZK_SOAP_METHOD_SEND_PACKET 12
/* SendRequest(): builds the envelope, posts it and parses the reply into the parameters; 173
 * for a fault. */
#define ZK_SOAP_METHOD_SEND_REQUEST 13
/* Value(name[, value]): the value of the first parameter of that name (any case) into argument
 * 1; 174 when there is none. */
#define ZK_SOAP_METHOD_VALUE 14

/* Events. */
/* Connected(StatusCode, Description): the connection completed (0) or failed. */
#define ZK_SOAP_EVENT_CONNECTED 1
/* ConnectionStatus(ConnectionEvent, StatusCode, Description): connection progress. */
#define ZK_SOAP_EVENT_CONNECTION_STATUS 2
/* Disconnected(StatusCode, Description): the connection closed. */
#define ZK_SOAP_EVENT_DISCONNECTED 3
/* EndTransfer(Direction): 0 the request body went out, 1 the reply body arrived. */
#define ZK_SOAP_EVENT_END_TRANSFER 4
/* Error(ErrorCode, Description): an error outside a blocking call, or with LocalFile. */
#define ZK_SOAP_EVENT_ERROR 5
/* Header(Field, Value): one reply header. */
#define ZK_SOAP_EVENT_HEADER 6
/* Redirect(Location, Accept by reference): a redirect; Accept decides whether it is followed. */
#define ZK_SOAP_EVENT_REDIRECT 7
/* SetCookie(Name, Value, Expires, Domain, Path, Secure): a Set-Cookie header. */
#define ZK_SOAP_EVENT_SET_COOKIE 8
/* StartTransfer(Direction): a body starts going out (0) or coming in (1). */
#define ZK_SOAP_EVENT_START_TRANSFER 9
/* Status(HTTPVersion, StatusCode, Description): the reply's status line. */
#define ZK_SOAP_EVENT_STATUS 10
/* Transfer(Direction, BytesTransferred as 64-bit by address, PercentDone): progress of a body;
 * three arguments. */
#define ZK_SOAP_EVENT_TRANSFER 11

#ifdef __cplusplus
}
#endif

#endif /* ZENTRIK_SOAP_H_ */

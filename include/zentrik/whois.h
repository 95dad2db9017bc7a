/*
 * Whois: looks a domain name up over the Whois protocol (TCP port 43). Without a Server, it
 * first asks DefaultServer for the registrar's server and keeps that server for later
 * queries. The answer is read from DomainInfo after Query returns.
 */
#ifndef ZENTRIK_WHOIS_H_
#define ZENTRIK_WHOIS_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif
ZK_DECLARE_COMPONENT(Whois)
#ifdef __cplusplus
}
#endif

/* Properties. */
/* text: the server asked for the registrar's server */
#define ZK_WHOIS_PROP_DEFAULT_SERVER 1
/* text, read-only: the last answer, each line ended by CR LF */
#define ZK_WHOIS_PROP_DOMAIN_INFO 2
/* boolean: take the proxy settings from the system */
#define ZK_WHOIS_PROP_FIREWALL_AUTO_DETECT 3
/* integer: proxy type; also sets FirewallPort */
#define ZK_WHOIS_PROP_FIREWALL_TYPE 4
#define ZK_WHOIS_PROP_FIREWALL_HOST 5     /* text: proxy host */
#define ZK_WHOIS_PROP_FIREWALL_PASSWORD 6 /* text: proxy password */
#define ZK_WHOIS_PROP_FIREWALL_PORT 7     /* integer: proxy port */
#define ZK_WHOIS_PROP_FIREWALL_USER 8     /* text: proxy user */
#define ZK_WHOIS_PROP_IDLE 9              /* boolean, read-only: not connected */
#define ZK_WHOIS_PROP_LOCAL_HOST 10       /* text: the local address to bind */
/* text: the server to query; found through DefaultServer when empty */
#define ZK_WHOIS_PROP_SERVER 11
/* integer: seconds of each connect and each answer (60) */
#define ZK_WHOIS_PROP_TIMEOUT 12

/* Methods. */
/* argument 0 "Name=value" or "Name"; the answer in argument 1 */
#define ZK_WHOIS_METHOD_CONFIG 2
/* dispatches the thread's waiting messages once; 0 */
#define ZK_WHOIS_METHOD_DO_EVENTS 3
#define ZK_WHOIS_METHOD_INTERRUPT 4 /* ends the running wait */
/* argument 0: the domain; an empty one closes the connection */
#define ZK_WHOIS_METHOD_QUERY 5

/* Events. */
#define ZK_WHOIS_EVENT_CONNECTED 1 /* StatusCode (int), Description (text) */
/* ConnectionEvent (text), StatusCode (int), Description (text) */
#define ZK_WHOIS_EVENT_CONNECTION_STATUS 2
#define ZK_WHOIS_EVENT_DISCONNECTED 3 /* StatusCode (int), Description (text) */
#define ZK_WHOIS_EVENT_ERROR 4        /* ErrorCode (int), Description (text) */

/* Codes of Whois. */
/* the default server named no registrar server: set Server */
#define ZK_WHOIS_ERR_NO_REGISTRAR 125

#endif /* ZENTRIK_WHOIS_H_ */

/*
 * MX: asks a DNS server for the mail exchangers of the domain of an e-mail address and
 * reports each one through the Response event; MailServer holds the one with the lowest
 * preference. With a Timeout of 0, Resolve returns at once and the events come later.
 */
#ifndef ZENTRIK_MX_H_
#define ZENTRIK_MX_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif
ZK_DECLARE_COMPONENT(MX)
#ifdef __cplusplus
}
#endif

/* Properties. */
#define ZK_MX_PROP_DNS_PORT 1 /* integer: the DNS server's port (53) */
/* text: the server's address; a host name reads back resolved */
#define ZK_MX_PROP_DNS_SERVER 2
/* boolean, read-only: no socket, or the reply has been handled */
#define ZK_MX_PROP_IDLE 3
#define ZK_MX_PROP_LOCAL_HOST 4 /* text: the local address to bind */
/* text, read-only: the exchange with the lowest preference */
#define ZK_MX_PROP_MAIL_SERVER 5
#define ZK_MX_PROP_QUERY_ID 6 /* integer: id of the next query; 15 bits are kept */
/* text, read-only: "OK" or the reply's status; empty while waiting */
#define ZK_MX_PROP_STATUS_TEXT 7
/* integer: seconds Resolve waits (60); 0 returns at once */
#define ZK_MX_PROP_TIMEOUT 8

/* Methods. */
/* argument 0 "Name=value" or "Name"; the answer in argument 1 */
#define ZK_MX_METHOD_CONFIG 2
/* dispatches the thread's waiting messages once; 0 */
#define ZK_MX_METHOD_DO_EVENTS 3
#define ZK_MX_METHOD_INTERRUPT 4 /* ends a waiting Resolve, which returns 301 */
#define ZK_MX_METHOD_RESOLVE 5   /* argument 0: an e-mail address or a domain */

/* Events. */
/* ErrorCode (int), Description (text): a receive error */
#define ZK_MX_EVENT_ERROR 1
/* RequestId (int), Domain (text), MailServer (text), Preference (int), TTL (int), StatusCode
 * (int), Description (text), Authoritative (int: 4 or 0): once per MX record of the reply, or
 * once with an empty MailServer for an error or an empty answer. A nonzero answer stops the
 * events for the remaining records. */
#define ZK_MX_EVENT_RESPONSE 2

/* Codes of MX. */
#define ZK_MX_ERR_NO_SERVER 290 /* no DNS server is known: set DNSServer */

#endif /* ZENTRIK_MX_H_ */

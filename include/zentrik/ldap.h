/*
 * LDAP: a directory client (TCP port 389). Every operation method binds first when not
 * connected, is refused with 334 while another operation runs, and returns when its answer has
 * been decoded, or as soon as its request is sent when Timeout is 0. LDAP result codes are not
 * return codes: they are in ResultCode and the events.
 */
#ifndef ZENTRIK_LDAP_H_
#define ZENTRIK_LDAP_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif
ZK_DECLARE_COMPONENT(LDAP)
#ifdef __cplusplus
}
#endif

/* Properties. */
/* boolean: received data is decoded; turning it on decodes what is buffered (true) */
#define ZK_LDAP_PROP_ACCEPT_DATA 1
/* integer: number of attribute rows; setting it resizes the three row lists */
#define ZK_LDAP_PROP_ATTRIBUTE_COUNT 2
/* text, indexed: attribute type of row i; empty continues the attribute above */
#define ZK_LDAP_PROP_ATTRIBUTE_TYPE 3
/* integer, indexed: modify operation of row i: 0 add, 1 delete, 2 replace */
#define ZK_LDAP_PROP_ATTRIBUTE_MOD_OP 4
/* bytes, indexed: value of row i, with its length */
#define ZK_LDAP_PROP_ATTRIBUTE_VALUE 5
/* boolean: connected; true binds, false closes at once */
#define ZK_LDAP_PROP_CONNECTED 6
/* boolean: deleteoldrdn of ModifyRDN (true); the move methods overwrite it */
#define ZK_LDAP_PROP_DELETE_OLD_RDN 7
/* text: the entry of every operation and the bind name */
#define ZK_LDAP_PROP_DN 8
/* boolean: take the proxy settings from the system */
#define ZK_LDAP_PROP_FIREWALL_AUTO_DETECT 9
/* integer: proxy type; also sets FirewallPort */
#define ZK_LDAP_PROP_FIREWALL_TYPE 10
#define ZK_LDAP_PROP_FIREWALL_HOST 11     /* text: proxy host */
#define ZK_LDAP_PROP_FIREWALL_PASSWORD 12 /* text: proxy password */
#define ZK_LDAP_PROP_FIREWALL_PORT 13     /* integer: proxy port */
#define ZK_LDAP_PROP_FIREWALL_USER 14     /* text: proxy user */
/* boolean, read-only: no operation is in progress */
#define ZK_LDAP_PROP_IDLE 15
/* integer: protocol version sent in the bind request (2) */
#define ZK_LDAP_PROP_LDAP_VERSION 16
/* text: the local address to bind */
#define ZK_LDAP_PROP_LOCAL_HOST 17
/* integer: the message id of the next request (1) */
#define ZK_LDAP_PROP_MESSAGE_ID 18
/* integer: entries per page of a paged search; 0 no paging */
#define ZK_LDAP_PROP_PAGE_SIZE 19
/* text: bind password, simple and SASL */
#define ZK_LDAP_PROP_PASSWORD 20
/* integer, read-only: number of referral URLs of the last result or reference */
#define ZK_LDAP_PROP_REFERRAL_COUNT 21
/* text, indexed, read-only: referral URL i */
#define ZK_LDAP_PROP_REFERRAL_URL 22
/* integer, read-only: result code of the last result */
#define ZK_LDAP_PROP_RESULT_CODE 23
/* text, read-only: diagnostic message of the last result, or its code's bracketed text */
#define ZK_LDAP_PROP_RESULT_DESCRIPTION 24
/* text, read-only: matched DN of the last result, or DN of the last entry; in single-result
   mode each read fetches the next entry, and an empty text ends the search */
#define ZK_LDAP_PROP_RESULT_DN 25
/* integer: 0 never, 1 in searching, 2 finding the base object, 3 always */
#define ZK_LDAP_PROP_SEARCH_DEREF_ALIASES 26
/* boolean: false asks for attribute types only (true) */
#define ZK_LDAP_PROP_SEARCH_RETURN_VALUES 27
/* integer: 0 base object, 1 single level, 2 whole subtree (2) */
#define ZK_LDAP_PROP_SEARCH_SCOPE 28
/* integer: entries at most, 0 no limit */
#define ZK_LDAP_PROP_SEARCH_SIZE_LIMIT 29
/* integer: seconds at most, 0 no limit */
#define ZK_LDAP_PROP_SEARCH_TIME_LIMIT 30
/* text: the server host, read back as its address */
#define ZK_LDAP_PROP_SERVER_NAME 31
/* integer: the server port (389) */
#define ZK_LDAP_PROP_SERVER_PORT 32
/* text: server-side sort keys, blank-separated: "-" reverses, "/rule" names a rule */
#define ZK_LDAP_PROP_SORT_ATTRIBUTES 33
/* integer: seconds a method waits (60); 0 returns once the request is sent */
#define ZK_LDAP_PROP_TIMEOUT 34

/* Methods. */
/* argument 0: the message id to abandon; no answer is awaited */
#define ZK_LDAP_METHOD_ABANDON 2
/* adds the entry DN with the attribute rows */
#define ZK_LDAP_METHOD_ADD 3
/* argument 0: an attribute type; the answer in argument 1: the value of the first row of that
   type (case counts); 432 when none */
#define ZK_LDAP_METHOD_ATTRIBUTE 4
/* connects when needed and binds with DN and Password */
#define ZK_LDAP_METHOD_BIND 5
/* compares the entry DN with the type and value of row 0; ResultCode 5 false, 6 true */
#define ZK_LDAP_METHOD_COMPARE 6
/* argument 0 "Name=value" or "Name"; the answer in argument 1 */
#define ZK_LDAP_METHOD_CONFIG 7
/* argument 0: the new superior; moves DN there keeping the old RDN as a value */
#define ZK_LDAP_METHOD_MOVE_ENTRY_KEEP_OLD_RDN 8
/* deletes the entry DN */
#define ZK_LDAP_METHOD_DELETE 9
/* dispatches the thread's waiting messages once; 0 */
#define ZK_LDAP_METHOD_DO_EVENTS 10
/* argument 0: request name, argument 1: request value (bytes); the answer comes in the
   ExtendedResponse event */
#define ZK_LDAP_METHOD_EXTENDED_REQUEST 11
/* ends the running wait */
#define ZK_LDAP_METHOD_INTERRUPT 12
/* changes the entry DN as the attribute rows say */
#define ZK_LDAP_METHOD_MODIFY 13
/* argument 0: the new RDN of the entry DN, with the current DeleteOldRDN */
#define ZK_LDAP_METHOD_MODIFY_RDN 14
/* argument 0: the new superior; moves DN there, deleting the old RDN value */
#define ZK_LDAP_METHOD_MOVE_ENTRY 15
/* argument 0: the filter text; searches from DN with the search properties */
#define ZK_LDAP_METHOD_SEARCH 16
/* sends an unbind request and closes the connection */
#define ZK_LDAP_METHOD_UNBIND 17

/* Events. */
#define ZK_LDAP_EVENT_CONNECTED 1 /* StatusCode (int), Description (text) */
/* ConnectionEvent (text), StatusCode (int), Description (text) */
#define ZK_LDAP_EVENT_CONNECTION_STATUS 2
#define ZK_LDAP_EVENT_DISCONNECTED 3 /* StatusCode (int), Description (text) */
/* ErrorCode (int), Description (text): decoding, memory and unknown-response failures */
#define ZK_LDAP_EVENT_ERROR 4
/* MessageId (int), DN (text), ResultCode (int), Description (text), ResponseName (text),
   ResponseValue (bytes) */
#define ZK_LDAP_EVENT_EXTENDED_RESPONSE 5
/* MessageId (int), DN (text), ResultCode (int), Description (text): every result other than
   search and extended results */
#define ZK_LDAP_EVENT_RESULT 6
/* MessageId (int), DN (text), ResultCode (int), Description (text): the last SearchResultDone */
#define ZK_LDAP_EVENT_SEARCH_COMPLETE 7
/* MessageId (int), DN (text), ResultCode (int), Description (text), Cancel (int, by
   reference): the end of one page; leaving Cancel 0 asks for the next page */
#define ZK_LDAP_EVENT_SEARCH_PAGE 8
/* MessageId (int), DN (text): one entry, whose attributes are in the rows during the event */
#define ZK_LDAP_EVENT_SEARCH_RESULT 9
/* MessageId (int), URL (text): one URL of a search continuation reference */
#define ZK_LDAP_EVENT_SEARCH_RESULT_REFERENCE 10

/* Codes of LDAP. */
/* a bad index of an attribute row in the engine's own check */
#define ZK_LDAP_ERR_ATTRIBUTE_INDEX 331
/* "Busy performing current action." */
#define ZK_LDAP_ERR_BUSY 334
/* "Error in search filter." */
#define ZK_LDAP_ERR_FILTER 335
/* "unknown response type: %d." */
#define ZK_LDAP_ERR_UNKNOWN_RESPONSE 336
/* the server's SASL proof did not match: the connection is closed */
#define ZK_LDAP_ERR_SASL_MISMATCH 446
/* a received message could not be decoded */
#define ZK_LDAP_ERR_DECODE 446
/* an expected field of a received message is missing */
#define ZK_LDAP_ERR_MISSING_FIELD 447

#endif /* ZENTRIK_LDAP_H_ */

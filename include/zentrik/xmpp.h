/*
 * XMPP: logs in to an instant-messaging server over XMPP (TCP port 5222) with SASL or the
 * legacy login, optionally compresses the stream, sends and receives messages and presence,
 * keeps the roster as a buddy list, and registers, changes or removes accounts in-band.
 */
#ifndef ZENTRIK_XMPP_H_
#define ZENTRIK_XMPP_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif
ZK_DECLARE_COMPONENT(XMPP)
#ifdef __cplusplus
}
#endif

/* Properties. */
#define ZK_XMPP_PROP_AUTH_DOMAIN 1 /* text: domain of the SASL PLAIN identity */
/* text: wished login methods, "*" or names joined by commas or blanks */
#define ZK_XMPP_PROP_AUTH_METHODS 2
#define ZK_XMPP_PROP_BUDDY_COUNT 3 /* integer, read-only: number of buddies */
/* text, indexed: groups of buddy i, joined by commas; setting it updates the roster */
#define ZK_XMPP_PROP_BUDDY_GROUP 4
#define ZK_XMPP_PROP_BUDDY_ID 5 /* text, indexed, read-only: address of buddy i */
/* text, indexed: a note kept with buddy i on this side only */
#define ZK_XMPP_PROP_BUDDY_NOTE 6
#define ZK_XMPP_PROP_BUDDY_REAL_NAME 7 /* text, indexed, read-only: roster name of buddy i */
/* integer, indexed, read-only: 0 none, 1 to, 2 from, 3 both, 4 remove; -1 for a bad index */
#define ZK_XMPP_PROP_BUDDY_SUBSCRIPTION 8
/* boolean: connected; true logs in with User and Password, false closes at once */
#define ZK_XMPP_PROP_CONNECTED 9
/* boolean: take the proxy settings from the system */
#define ZK_XMPP_PROP_FIREWALL_AUTO_DETECT 10
/* integer: proxy type 0-5; also sets FirewallPort */
#define ZK_XMPP_PROP_FIREWALL_TYPE 11
#define ZK_XMPP_PROP_FIREWALL_HOST 12     /* text: proxy host */
#define ZK_XMPP_PROP_FIREWALL_PASSWORD 13 /* text: proxy password */
#define ZK_XMPP_PROP_FIREWALL_PORT 14     /* integer: proxy port */
#define ZK_XMPP_PROP_FIREWALL_USER 15     /* text: proxy user */
#define ZK_XMPP_PROP_IM_PORT 16           /* integer: the server's port (5222) */
#define ZK_XMPP_PROP_IM_SERVER 17         /* text: the server's host */
#define ZK_XMPP_PROP_LOCAL_HOST 18        /* text: the local address to bind */
#define ZK_XMPP_PROP_MESSAGE_HTML 19      /* text: markup of the next message, sent as it is */
/* text: further markup of the next message, sent as it is */
#define ZK_XMPP_PROP_MESSAGE_OTHER_DATA 20
#define ZK_XMPP_PROP_MESSAGE_SUBJECT 21 /* text: subject of the next message */
#define ZK_XMPP_PROP_MESSAGE_TEXT 22    /* text: body of the next message */
#define ZK_XMPP_PROP_MESSAGE_THREAD 23  /* text: thread of the next message */
/* integer: 0 normal, 1 chat, 2 groupchat, 3 headline, 4 error */
#define ZK_XMPP_PROP_MESSAGE_TYPE 24
#define ZK_XMPP_PROP_PASSWORD 25 /* text: the account's password */
/* integer: 0 offline, 1 chat, 2 away, 3 extended away, 4 do not disturb; sets Status too */
#define ZK_XMPP_PROP_PRESENCE 26
#define ZK_XMPP_PROP_RESOURCE 27 /* text: resource of the own address; fixed while connected */
/* text: domain named in the stream header; IMServer when empty */
#define ZK_XMPP_PROP_SERVER_DOMAIN 28
#define ZK_XMPP_PROP_STATUS 29  /* text: presence status; sent at once when logged in */
#define ZK_XMPP_PROP_TIMEOUT 30 /* integer: seconds a blocking call may take (60) */
#define ZK_XMPP_PROP_USER 31    /* text: node of the own address; fixed while connected */
/* text: domain of the own address; the logged-in domain when empty */
#define ZK_XMPP_PROP_USER_DOMAIN 32
#define ZK_XMPP_PROP_USER_INFO_COUNT 33 /* integer: number of account fields, 0-13 */
#define ZK_XMPP_PROP_USER_INFO_FIELD 34 /* text, indexed: name of account field i */
#define ZK_XMPP_PROP_USER_INFO_VALUE 35 /* text, indexed: value of account field i */

/* Methods. */
/* arguments: address, name, groups joined by commas; adds or updates a roster item */
#define ZK_XMPP_METHOD_ADD 2
/* argument: address; ends that contact's subscription to our presence */
#define ZK_XMPP_METHOD_CANCEL 3
#define ZK_XMPP_METHOD_CHANGE_PASSWORD 4 /* argument: the new password */
/* arguments: presence code (int), status text; sent when logged in */
#define ZK_XMPP_METHOD_CHANGE_PRESENCE 5
/* argument 0 "Name=value" or "Name"; the answer in argument 1 */
#define ZK_XMPP_METHOD_CONFIG 6
#define ZK_XMPP_METHOD_CONNECT 7 /* arguments: user, password; logs in */
/* sends the unavailable presence and the closing tag, then closes */
#define ZK_XMPP_METHOD_DISCONNECT 8
/* dispatches the thread's waiting messages once; 0 */
#define ZK_XMPP_METHOD_DO_EVENTS 9
#define ZK_XMPP_METHOD_INTERRUPT 10 /* ends the running blocking call with 301 */
/* argument: address; asks for that contact's presence */
#define ZK_XMPP_METHOD_PROBE_PRESENCE 11
/* argument: server; fills the account fields with the server's registration form */
#define ZK_XMPP_METHOD_QUERY_REGISTER 12
/* argument: server; registers an account with the account fields */
#define ZK_XMPP_METHOD_REGISTER 13
/* arguments: address, name, groups; removes a roster item, or only the groups named */
#define ZK_XMPP_METHOD_REMOVE 14
#define ZK_XMPP_METHOD_RETRIEVE_ROSTER 15 /* fetches the roster */
/* argument: XML text, checked for well-formedness and sent as it is */
#define ZK_XMPP_METHOD_SEND_COMMAND 16
/* argument 0: address; argument 1 receives the message id; sends the message properties */
#define ZK_XMPP_METHOD_SEND_MESSAGE 17
/* arguments: field name, value; sets an account field by name */
#define ZK_XMPP_METHOD_SET_USER_INFO_FIELD 18
/* argument: address; asks to subscribe to that contact's presence */
#define ZK_XMPP_METHOD_SUBSCRIBE_TO 19
#define ZK_XMPP_METHOD_UNREGISTER 20 /* removes the account from the server */
/* argument: address; ends our subscription to that contact's presence */
#define ZK_XMPP_METHOD_UNSUBSCRIBE_TO 21

/* Events. */
#define ZK_XMPP_EVENT_BUDDY_UPDATED 1 /* BuddyIdx (int): a roster push changed that buddy */
/* StatusCode (int), Description (text): connection made, and "Login Complete." */
#define ZK_XMPP_EVENT_CONNECTED 2
/* ConnectionEvent (text), StatusCode (int), Description (text) */
#define ZK_XMPP_EVENT_CONNECTION_STATUS 3
#define ZK_XMPP_EVENT_DISCONNECTED 4 /* StatusCode (int), Description (text) */
#define ZK_XMPP_EVENT_ERROR 5        /* ErrorCode (int), Description (text) */
/* Iq (text), Id (text), IqType (text), Ignore (int, by reference) */
#define ZK_XMPP_EVENT_IQ_RECEIVED 6
/* MessageId, From, Domain, Resource (texts), MessageType (int), Subject, MessageThread,
   MessageText, MessageHTML, Other (texts) */
#define ZK_XMPP_EVENT_MESSAGE_RECEIVED 7
/* Direction (int: 0 sent, 1 received, 2 information), Text */
#define ZK_XMPP_EVENT_PROTOCOL_TRACE 8
/* User, Domain, Resource (texts), Availability (int), Status (text) */
#define ZK_XMPP_EVENT_PRESENCE_RECEIVED 9
/* From, Domain (texts), Accept (int, by reference, 1 at first) */
#define ZK_XMPP_EVENT_SUBSCRIPTION_REQUESTED 10
#define ZK_XMPP_EVENT_ROSTER_CHANGED 11 /* a roster result or push was applied */

/* Codes of XMPP. */
#define ZK_XMPP_ERR_ANOTHER_SERVER 101      /* registration with another server while connected */
#define ZK_XMPP_ERR_PROTOCOL 600            /* the server reported an error */
#define ZK_XMPP_ERR_SERVER_DISCONNECTED 601 /* the connection closed during a wait */
#define ZK_XMPP_ERR_BUSY 602                /* User or Resource changed while connected */
#define ZK_XMPP_ERR_INVALID_XML 603         /* received XML that is not what was expected */
#define ZK_XMPP_ERR_SASL_RESPONSE 604       /* an unexpected answer during SASL */
#define ZK_XMPP_ERR_TLS_REQUIRED 605        /* the server requires TLS */
#define ZK_XMPP_ERR_AUTH_FAILED 607         /* the login was refused or impossible */
#define ZK_XMPP_ERR_DEFLATE 608             /* compressing a text failed */
#define ZK_XMPP_ERR_INFLATE 609             /* a received block did not decompress */
#define ZK_XMPP_ERR_STANZA_LIMIT 610        /* a received stanza passed one of its bounds */
#define ZK_XMPP_ERR_DIGEST 620              /* the legacy digest could not be made */

#endif /* ZENTRIK_XMPP_H_ */

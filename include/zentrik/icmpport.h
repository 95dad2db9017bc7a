/*
 * ICMPPort: sends the application's bytes as the data of one ICMP message of any type and
 * code, and raises an event for every ICMP message that arrives. It uses a raw socket (which
 * needs the right to open one), or with the Config setting UseICMPDLL the system's ICMP
 * library, which sends echo requests and delivers their replies from inside the send.
 */
#ifndef ZENTRIK_ICMPPORT_H_
#define ZENTRIK_ICMPPORT_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif
ZK_DECLARE_COMPONENT(ICMPPort)
#ifdef __cplusplus
}
#endif

/* Properties. */
#define ZK_ICMPPORT_PROP_ACCEPT_DATA 1   /* boolean: arriving messages are read and delivered */
#define ZK_ICMPPORT_PROP_ACTIVE 2        /* boolean: the raw socket (or library handle) is open */
#define ZK_ICMPPORT_PROP_OUTGOING_DATA 3 /* bytes, write-only: sends them as one message's data */
#define ZK_ICMPPORT_PROP_DONT_ROUTE 4    /* boolean: bypass routing (IPv4) */
#define ZK_ICMPPORT_PROP_LOCAL_HOST 5    /* text: the local address to bind */
#define ZK_ICMPPORT_PROP_MESSAGE_CODE 6  /* integer (a byte): the code of messages sent */
#define ZK_ICMPPORT_PROP_MESSAGE_TYPE                                                            \
  7                                     /* integer (a byte): the type of messages sent (8: echo) \
                                         */
#define ZK_ICMPPORT_PROP_REMOTE_HOST 8  /* text: where messages go; reads back as the address */
#define ZK_ICMPPORT_PROP_TIME_TO_LIVE 9 /* integer: time-to-live or hop limit (0: the system's) */

/* Methods. */
#define ZK_ICMPPORT_METHOD_CONFIG \
  2 /* argument 0 "Name=value" or "Name"; the answer in argument 1 */
#define ZK_ICMPPORT_METHOD_DO_EVENTS \
  3                               /* dispatches the thread's waiting messages once; returns 0 */
#define ZK_ICMPPORT_METHOD_SEND 4 /* argument 0: the message data with its length */

/* Events. */
#define ZK_ICMPPORT_EVENT_DATA_IN                                                                 \
  1                                       /* MessageType, MessageCode (int), MessageData (bytes), \
                                             ChecksumValid (int), SourceAddress (text) */
#define ZK_ICMPPORT_EVENT_ERROR 2         /* ErrorCode (int), Description (text) */
#define ZK_ICMPPORT_EVENT_READY_TO_SEND 3 /* no arguments: the raw socket can send */

/* Codes of ICMPPort. */
#define ZK_ICMPPORT_ERR_NOT_ACTIVE 109            /* the operation needs an active object */
#define ZK_ICMPPORT_ERR_CHANGE_REMOTE_HOST 114    /* RemoteHost fixed by an active connection */
#define ZK_ICMPPORT_ERR_CHANGE_USE_CONNECTION 117 /* UseConnection changed while active */
#define ZK_ICMPPORT_ERR_TOO_LONG 118              /* data longer than MaxMessageSize */
#define ZK_ICMPPORT_ERR_TOO_SHORT 119             /* a received message of fewer than 4 bytes */
#define ZK_ICMPPORT_ERR_LIBRARY 120               /* the system ICMP library cannot serve this */

#endif /* ZENTRIK_ICMPPORT_H_ */

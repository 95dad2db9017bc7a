/*
 * UDPPort: sends datagrams to a remote host and port (or over a connected socket) and raises
 * an event for every datagram that arrives. Events come from the thread's message loop,
 * DoEvents, or any waiting call on the same thread.
 */
#ifndef ZENTRIK_UDPPORT_H_
#define ZENTRIK_UDPPORT_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif
ZK_DECLARE_COMPONENT(UDPPort)
#ifdef __cplusplus
}
#endif

/* Properties. */
#define ZK_UDPPORT_PROP_ACCEPT_DATA 1 /* boolean: arriving datagrams are read and delivered */
#define ZK_UDPPORT_PROP_ACTIVE 2      /* boolean: the socket is open; setting opens or closes it */
#define ZK_UDPPORT_PROP_OUTGOING_DATA 3 /* bytes, write-only: sends them as one datagram */
#define ZK_UDPPORT_PROP_DONT_ROUTE 4    /* boolean: bypass routing (SO_DONTROUTE) */
#define ZK_UDPPORT_PROP_LOCAL_HOST \
  5 /* text: the local address to bind; the bound one while active */
#define ZK_UDPPORT_PROP_LOCAL_PORT \
  6 /* integer: the port to bind (0: any); the bound one while active */
#define ZK_UDPPORT_PROP_REMOTE_HOST \
  7 /* text: where datagrams go; reads back as the resolved address */
#define ZK_UDPPORT_PROP_REMOTE_PORT 8  /* integer: the destination port */
#define ZK_UDPPORT_PROP_TIME_TO_LIVE 9 /* integer: unicast time-to-live (0: the system's) */

/* Methods. */
#define ZK_UDPPORT_METHOD_CONFIG                                   \
  2 /* argument 0 "Name=value" or "Name"; the answer in argument 1 \
     */
#define ZK_UDPPORT_METHOD_DO_EVENTS                                                          \
  3                              /* dispatches the thread's waiting messages once; returns 0 \
                                  */
#define ZK_UDPPORT_METHOD_SEND 4 /* argument 0: the datagram's bytes with their length */

/* Events. */
#define ZK_UDPPORT_EVENT_DATA_IN 1 /* Datagram (bytes), SourceAddress (text), SourcePort (int) */
#define ZK_UDPPORT_EVENT_ERROR 2   /* ErrorCode (int), Description (text): a receive error */
#define ZK_UDPPORT_EVENT_READY_TO_SEND 3 /* no arguments: the socket can send */

/* Codes of UDPPort. */
#define ZK_UDPPORT_ERR_NOT_ACTIVE 109            /* the operation needs an active socket */
#define ZK_UDPPORT_ERR_CHANGE_REMOTE_HOST 114    /* RemoteHost fixed by an active connection */
#define ZK_UDPPORT_ERR_CHANGE_REMOTE_PORT 115    /* RemotePort fixed by an active connection */
#define ZK_UDPPORT_ERR_CHANGE_USE_CONNECTION 117 /* UseConnection changed while active */
#define ZK_UDPPORT_ERR_QOS_INIT 307              /* the QOS subsystem could not be opened */
#define ZK_UDPPORT_ERR_QOS_FLOW 308              /* the socket could not join a QOS flow */

#endif /* ZENTRIK_UDPPORT_H_ */

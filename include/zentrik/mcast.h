/*
 * MCast: sends and receives IP multicast datagrams. It binds a UDP socket (port sharing on by
 * default), joins and leaves groups, and sets the interfaces, the multicast time-to-live and
 * loopback. Datagrams go to RemoteHost:RemotePort; each arriving one is raised as DataIn.
 */
#ifndef ZENTRIK_MCAST_H_
#define ZENTRIK_MCAST_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif
ZK_DECLARE_COMPONENT(MCast)
#ifdef __cplusplus
}
#endif

/* Properties. */
#define ZK_MCAST_PROP_ACCEPT_DATA 1   /* boolean: arriving datagrams are read and delivered */
#define ZK_MCAST_PROP_ACTIVE 2        /* boolean: the socket is open; setting opens or closes it */
#define ZK_MCAST_PROP_OUTGOING_DATA 3 /* bytes, write-only: sends them as one datagram */
#define ZK_MCAST_PROP_LOCAL_HOST 4    /* text: the local address to bind */
#define ZK_MCAST_PROP_LOCAL_PORT 5    /* integer: the port to bind; the bound one while active */
#define ZK_MCAST_PROP_LOOPBACK 6      /* boolean: own datagrams to a joined group come back */
#define ZK_MCAST_PROP_MULTICAST_GROUP \
  7 /* text: a group to join; "+group" joins once, "-group" leaves */
#define ZK_MCAST_PROP_RECEIVE_INTERFACE 8 /* text: numeric address of the interface for joins */
#define ZK_MCAST_PROP_REMOTE_HOST 9       /* text: where datagrams go (normally a group) */
#define ZK_MCAST_PROP_REMOTE_PORT 10      /* integer: the destination port */
#define ZK_MCAST_PROP_SEND_INTERFACE 11   /* text: numeric address of the interface for sending */
#define ZK_MCAST_PROP_TIME_TO_LIVE 12     /* integer: multicast time-to-live (7 by default) */

/* Methods. */
#define ZK_MCAST_METHOD_CONFIG 2 /* argument 0 "Name=value" or "Name"; the answer in argument 1 */
#define ZK_MCAST_METHOD_DO_EVENTS 3 /* dispatches the thread's waiting messages once; returns 0 */
#define ZK_MCAST_METHOD_SEND 4      /* argument 0: the datagram's bytes with their length */

/* Events. */
#define ZK_MCAST_EVENT_DATA_IN 1 /* Datagram (bytes), SourceAddress (text), SourcePort (int) */
#define ZK_MCAST_EVENT_ERROR 2   /* ErrorCode (int), Description (text): a receive error */
#define ZK_MCAST_EVENT_READY_TO_SEND 3 /* no arguments: the socket can send */

/* Codes of MCast. */
#define ZK_MCAST_ERR_NOT_ACTIVE 109 /* a send, or a signed join or leave, while inactive */

#endif /* ZENTRIK_MCAST_H_ */

/*
 * Ping: sends ICMP echo requests and reports their answers (address, status text, round-trip
 * time). With a nonzero Timeout PingHost waits for the answer; with Timeout 0 it returns at
 * once and each answer arrives as a Response event. Also sends Wake-on-LAN magic packets.
 */
#ifndef ZENTRIK_PING_H_
#define ZENTRIK_PING_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif
ZK_DECLARE_COMPONENT(Ping)
#ifdef __cplusplus
}
#endif

/* Properties. */
#define ZK_PING_PROP_ACTIVE 1      /* boolean: the ICMP socket (or library handle) is open */
#define ZK_PING_PROP_IDLE 2        /* boolean, read-only: no synchronous ping is waiting */
#define ZK_PING_PROP_LOCAL_HOST 3  /* text: the local address to bind */
#define ZK_PING_PROP_PACKET_SIZE 4 /* integer: request size from the identifier on, 8 to 65515 */
#define ZK_PING_PROP_REMOTE_HOST 5 /* text: the host pinged; reads back as its address */
#define ZK_PING_PROP_REQUEST_ID 6  /* integer, read-only: identifier of the last request */
#define ZK_PING_PROP_RESPONSE_SOURCE 7 /* text, read-only: address of the last answer */
#define ZK_PING_PROP_RESPONSE_TIME 8   /* integer, read-only: round-trip time in milliseconds */
#define ZK_PING_PROP_TIMEOUT 9         /* integer: seconds to wait (0: asynchronous) */
#define ZK_PING_PROP_TIME_TO_LIVE 10   /* integer: time-to-live of the requests */
#define ZK_PING_PROP_MESSAGE_TYPE 11   /* integer (a byte): the request type, 8 by default */

/* Methods. */
#define ZK_PING_METHOD_CONFIG 2    /* argument 0 "Name=value" or "Name"; the answer in argument 1 */
#define ZK_PING_METHOD_DO_EVENTS 3 /* dispatches the thread's waiting messages once; returns 0 */
#define ZK_PING_METHOD_INTERRUPT 4 /* ends a waiting ping with 301 "Interrupted." */
#define ZK_PING_METHOD_PING_HOST 5 /* argument 0: host name or address */
#define ZK_PING_METHOD_WAKE_ON_LAN 6 /* argument 0: host; argument 1: the MAC address text */

/* Events. */
#define ZK_PING_EVENT_ERROR 1 /* ErrorCode (int), Description (text) */
#define ZK_PING_EVENT_RESPONSE                                        \
  2 /* RequestId (int), ResponseSource (text), ResponseStatus (text), \
       ResponseTime (int, milliseconds) */

/* Codes of Ping. */
#define ZK_PING_ERR_UNREACHABLE 127 /* the destination is unreachable; the text says why */
#define ZK_PING_ERR_BAD_MAC 128     /* "Bad MAC address." */

#endif /* ZENTRIK_PING_H_ */

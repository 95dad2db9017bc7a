/*
 * NetClock: asks a time server for the current time over TIME (RFC 868, port 37) or SNTP
 * (port 123), reports it in GMT and in local time, and on request sets the machine's clock.
 * Each exchange waits for its reply up to Timeout.
 */
#ifndef ZENTRIK_NETCLOCK_H_
#define ZENTRIK_NETCLOCK_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif
ZK_DECLARE_COMPONENT(NetClock)
#ifdef __cplusplus
}
#endif

/* Properties. */
#define ZK_NETCLOCK_PROP_IDLE 1       /* boolean, read-only: no exchange is running */
#define ZK_NETCLOCK_PROP_LOCAL_HOST 2 /* text: the local address to bind */
/* text, read-only: the server's time as "MM/DD/YYYY hh:mm:ss" local time */
#define ZK_NETCLOCK_PROP_LOCAL_TIME 3
/* integer: 0 TIME, 1 SNTP; also sets ServerPort to 37 or 123 */
#define ZK_NETCLOCK_PROP_PROTOCOL 4
/* text, read-only: the server's time, "MM/DD/YYYY hh:mm:ss GMT" */
#define ZK_NETCLOCK_PROP_SERVER_TIME 5
#define ZK_NETCLOCK_PROP_TIMEOUT 6     /* integer: seconds an exchange waits (60) */
#define ZK_NETCLOCK_PROP_SERVER_PORT 7 /* integer: the time server's port (37) */
/* text: the server to ask (time.nist.gov); resolved when used */
#define ZK_NETCLOCK_PROP_TIME_SERVER 8

/* Methods. */
/* argument 0 "Name=value" or "Name"; the answer in argument 1 */
#define ZK_NETCLOCK_METHOD_CONFIG 2
/* dispatches the thread's waiting messages once; 0 */
#define ZK_NETCLOCK_METHOD_DO_EVENTS 3
/* asks for the time and sets the machine's clock to it */
#define ZK_NETCLOCK_METHOD_SET_CLIENT_TIME 4
/* asks for the time: ServerTime and LocalTime */
#define ZK_NETCLOCK_METHOD_GET_TIME 5
/* ends a waiting exchange with "Interrupted." */
#define ZK_NETCLOCK_METHOD_INTERRUPT 6

/* Events. */
/* ErrorCode (int), Description (text): a receive error */
#define ZK_NETCLOCK_EVENT_ERROR 1

/* Protocols. */
#define ZK_NETCLOCK_PROTOCOL_TIME 0
#define ZK_NETCLOCK_PROTOCOL_SNTP 1

/* Codes of NetClock. */
/* TimeServer changed while an exchange runs */
#define ZK_NETCLOCK_ERR_TIME_SERVER_FIXED 114
/* 119: a Protocol other than 0 or 1, a reply without a time, or the system refused the new
 * time ("Error setting system time [0x...]."). */
#define ZK_NETCLOCK_ERR_PROTOCOL 119

#endif /* ZENTRIK_NETCLOCK_H_ */

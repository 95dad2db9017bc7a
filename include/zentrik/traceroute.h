/*
 * TraceRoute: finds the routers on the way to a host by sending echo requests with a growing
 * time-to-live. Each hop is reported as a Hop event; with ResolveNames the hops' names are
 * looked up and reported as HopResolved. A trace returns when it (and its look-ups) end.
 */
#ifndef ZENTRIK_TRACEROUTE_H_
#define ZENTRIK_TRACEROUTE_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif
ZK_DECLARE_COMPONENT(TraceRoute)
#ifdef __cplusplus
}
#endif

/* Properties. */
#define ZK_TRACEROUTE_PROP_MAX_HOPS 1  /* integer (a byte): hop limit, 0 means 255 */
#define ZK_TRACEROUTE_PROP_HOP_COUNT 2 /* integer, read-only: hops probed by the last trace */
#define ZK_TRACEROUTE_PROP_HOP_HOST_ADDRESS 3 /* text by hop index: the answering address */
#define ZK_TRACEROUTE_PROP_HOP_HOST_NAME 4    /* text by hop index: the looked-up name */
#define ZK_TRACEROUTE_PROP_HOP_TIME 5         /* integer by hop index: milliseconds, -1 timed out */
#define ZK_TRACEROUTE_PROP_HOP_TIMEOUT 6      /* integer: per-hop wait in seconds (0: none) */
#define ZK_TRACEROUTE_PROP_IDLE 7             /* boolean, read-only: no trace is running */
#define ZK_TRACEROUTE_PROP_LOCAL_HOST 8       /* text: the local address to bind */
#define ZK_TRACEROUTE_PROP_REMOTE_HOST 9      /* text: setting it traces to that host */
#define ZK_TRACEROUTE_PROP_RESOLVE_NAMES 10   /* boolean: look up the hops' names */
#define ZK_TRACEROUTE_PROP_TIMEOUT 11         /* integer: seconds a whole trace may take */

/* Methods. */
#define ZK_TRACEROUTE_METHOD_CONFIG \
  2 /* argument 0 "Name=value" or "Name"; the answer in argument 1 */
#define ZK_TRACEROUTE_METHOD_DO_EVENTS \
  3 /* dispatches the thread's waiting messages once; returns 0 */
#define ZK_TRACEROUTE_METHOD_INTERRUPT 4 /* ends a running trace with 301 "Interrupted." */
#define ZK_TRACEROUTE_METHOD_TRACE_TO 5  /* argument 0: host name or address */

/* Events. */
#define ZK_TRACEROUTE_EVENT_ERROR \
  1 /* ErrorCode (int), Description (text); 17302 for a silent hop */
#define ZK_TRACEROUTE_EVENT_HOP                                    \
  2 /* HopNumber (int, from 0), HostAddress (text), Duration (int) \
     */
#define ZK_TRACEROUTE_EVENT_HOP_RESOLVED                  \
  3 /* HopNumber (int), StatusCode (int), HostName (text) \
     */

/* Codes of TraceRoute. */
#define ZK_TRACEROUTE_ERR_BUSY 312        /* "Busy performing current trace." */
#define ZK_TRACEROUTE_HOP_TIMED_OUT 17302 /* Error event: "Hop %i timed out." */

#endif /* ZENTRIK_TRACEROUTE_H_ */

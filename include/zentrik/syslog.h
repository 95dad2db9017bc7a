/*
 * SysLog: sends BSD syslog messages over UDP and, while Active, reports every message that
 * arrives on LocalPort, split into its parts. Events come from the thread's message loop,
 * DoEvents, or any waiting call on the same thread.
 */
#ifndef ZENTRIK_SYSLOG_H_
#define ZENTRIK_SYSLOG_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif
ZK_DECLARE_COMPONENT(SysLog)
#ifdef __cplusplus
}
#endif

/* Properties. */
/* boolean: the socket is open on LocalPort; setting opens or closes it */
#define ZK_SYSLOG_PROP_ACTIVE 1
#define ZK_SYSLOG_PROP_LOCAL_HOST 2 /* text: the local address to bind */
/* integer: the port messages are received on (514) */
#define ZK_SYSLOG_PROP_LOCAL_PORT 3
/* text: where messages are sent (255.255.255.255) */
#define ZK_SYSLOG_PROP_REMOTE_HOST 4
/* integer: the port messages are sent to (514) */
#define ZK_SYSLOG_PROP_REMOTE_PORT 5

/* Methods. */
/* argument 0 "Name=value" or "Name"; the answer in argument 1 */
#define ZK_SYSLOG_METHOD_CONFIG 2
/* dispatches the thread's waiting messages once; 0 */
#define ZK_SYSLOG_METHOD_DO_EVENTS 3
/* facility (int), severity (int), message (text); needs Active */
#define ZK_SYSLOG_METHOD_SEND_PACKET 4

/* Events. */
/* ErrorCode (int), Description (text): a receive error */
#define ZK_SYSLOG_EVENT_ERROR 1
/* Facility (int), FacilityName (text), Severity (int), SeverityName (text), Timestamp (text),
 * HostName (text), Message (text), Conforming (bool: the header follows the BSD format),
 * Packet (bytes: the whole datagram), SourceAddress (text), SourcePort (int) */
#define ZK_SYSLOG_EVENT_PACKET_IN 2

/* Codes of SysLog. */
#define ZK_SYSLOG_ERR_NOT_ACTIVE 109 /* SendPacket while the socket is closed */
#define ZK_SYSLOG_ERR_NO_TIME 451    /* the clock gave no valid time */

#endif /* ZENTRIK_SYSLOG_H_ */

/*
 * IPMonitor: captures the IPv4 datagrams that pass one local interface (a raw socket in
 * receive-all mode) and reports each one as an IPPacket event with its header fields, its TCP
 * or UDP ports and its payload. Datagrams are read while the message loop or DoEvents runs.
 */
#ifndef ZENTRIK_IPMONITOR_H_
#define ZENTRIK_IPMONITOR_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif
ZK_DECLARE_COMPONENT(IPMonitor)
#ifdef __cplusplus
}
#endif

/* Properties. */
#define ZK_IPMONITOR_PROP_ACCEPT_DATA 1 /* boolean: datagrams are read from the socket (True) */
/* boolean: the capture socket is open; True (re)opens it in receive-all mode */
#define ZK_IPMONITOR_PROP_ACTIVE 2
/* bytes, read-only: inside IPPacket the whole datagram, header included; empty outside */
#define ZK_IPMONITOR_PROP_PACKET_DATA 3
/* text: the local address to capture on; empty is the address of the machine's name */
#define ZK_IPMONITOR_PROP_LOCAL_HOST 4

/* Methods. */
/* argument 0 "Name=value" or "Name" (ReceiveAllMode, ...); the answer in argument 1 */
#define ZK_IPMONITOR_METHOD_CONFIG 2
/* dispatches the thread's waiting messages once; 0 */
#define ZK_IPMONITOR_METHOD_DO_EVENTS 3
/* raises LocalAddress with the capture address, then leaves the monitor inactive; 0 */
#define ZK_IPMONITOR_METHOD_REPORT_LOCAL_ADDRESS 4

/* Events. */
/* ErrorCode (int), Description (text): a receive error */
#define ZK_IPMONITOR_EVENT_ERROR 1
/* Address (text): the local address the monitor captures on */
#define ZK_IPMONITOR_EVENT_LOCAL_ADDRESS 2
/* SourceAddress (text), SourcePort (int), DestinationAddress (text), DestinationPort (int),
 * IPVersion, TypeOfService, Identification, Flags, FragmentOffset, TimeToLive, Checksum,
 * Protocol (int each), Payload (bytes with their length): one captured datagram. The ports
 * are 0 except for TCP and UDP in a first fragment. */
#define ZK_IPMONITOR_EVENT_IP_PACKET 3

/* Codes of IPMonitor. */
/* LocalHost changed while active: "Cannot change LocalHost when ICMPPort is Active." */
#define ZK_IPMONITOR_ERR_LOCAL_HOST_ACTIVE 107

#endif /* ZENTRIK_IPMONITOR_H_ */

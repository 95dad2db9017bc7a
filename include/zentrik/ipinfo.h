/*
 * IPInfo: looks hosts and services up without waiting (each answer arrives as a
 * RequestComplete event while the message loop or DoEvents runs; up to 96 at a time), and
 * reports the local machine's network adapters, its network parameters and neighbours'
 * hardware addresses, and releases or renews an adapter's DHCP lease.
 */
#ifndef ZENTRIK_IPINFO_H_
#define ZENTRIK_IPINFO_H_

#include "zentrik/zentrik.h"

#ifdef __cplusplus
extern "C" {
#endif
ZK_DECLARE_COMPONENT(IPInfo)
#ifdef __cplusplus
}
#endif

/* Properties. The Adapter ones describe the adapter that AdapterIndex selects. */
/* integer, read-only: the number of adapters; each read reloads the list */
#define ZK_IPINFO_PROP_ADAPTER_COUNT 1
#define ZK_IPINFO_PROP_ADAPTER_DESCRIPTION 2     /* text, read-only: the adapter's description */
#define ZK_IPINFO_PROP_ADAPTER_INTERFACE_INDEX 3 /* integer, read-only: its interface index */
#define ZK_IPINFO_PROP_ADAPTER_DHCP_ENABLED 4    /* boolean, read-only: DHCP is enabled on it */
#define ZK_IPINFO_PROP_ADAPTER_DHCP_SERVER 5     /* text, read-only: its DHCP server */
/* text, read-only: its DNS servers, space-separated */
#define ZK_IPINFO_PROP_ADAPTER_DNS_SERVERS 6
#define ZK_IPINFO_PROP_ADAPTER_GATEWAY 7 /* text, read-only: its first gateway */
/* integer: the selected adapter, from 0; a write reloads the list and selects (169 when out of
 * range) */
#define ZK_IPINFO_PROP_ADAPTER_INDEX 8
#define ZK_IPINFO_PROP_ADAPTER_IP_ADDRESS 9    /* text, read-only: its first IPv4 address */
#define ZK_IPINFO_PROP_ADAPTER_IPV6_ADDRESS 10 /* text, read-only: its first IPv6 address */
/* text, read-only: when its lease expires, "MM/DD/YYYY hh:mm:ss" local time */
#define ZK_IPINFO_PROP_ADAPTER_LEASE_EXPIRES 11
/* text, read-only: when its lease was obtained, same form */
#define ZK_IPINFO_PROP_ADAPTER_LEASE_OBTAINED 12
#define ZK_IPINFO_PROP_ADAPTER_NAME 13 /* text, read-only: the adapter's system name */
/* text, read-only: its other addresses, space-separated */
#define ZK_IPINFO_PROP_ADAPTER_OTHER_IP_ADDRESSES 14
/* text, read-only: its hardware address, lowercase hexadecimal pairs joined by "-" */
#define ZK_IPINFO_PROP_ADAPTER_PHYSICAL_ADDRESS 15
#define ZK_IPINFO_PROP_ADAPTER_PRIMARY_WINS_SERVER 16 /* text, read-only: its first WINS server */
#define ZK_IPINFO_PROP_ADAPTER_SECONDARY_WINS_SERVER \
  17 /* text, read-only: its second WINS server */
/* text, read-only: the subnet mask of its first IPv4 address */
#define ZK_IPINFO_PROP_ADAPTER_SUBNET_MASK 18
/* text, read-only: its type ("ETHERNET", "LOOPBACK", ...) or the type's number */
#define ZK_IPINFO_PROP_ADAPTER_TYPE 19
#define ZK_IPINFO_PROP_ADAPTER_USES_WINS 20  /* boolean, read-only: it has WINS servers */
#define ZK_IPINFO_PROP_ADAPTER_ZONE_INDEX 21 /* integer, read-only: its link zone index */
#define ZK_IPINFO_PROP_ARP_PROXY_ENABLED 22  /* integer, read-only: the machine's ARP-proxy flag */
#define ZK_IPINFO_PROP_NETBIOS_SCOPE_ID 23   /* text, read-only: the machine's NetBIOS scope */
#define ZK_IPINFO_PROP_DNS_ENABLED 24        /* integer, read-only: the machine's DNS flag */
/* text, read-only: the first DNS server, the adapter's or else the machine's */
#define ZK_IPINFO_PROP_DNS_SERVER 25
#define ZK_IPINFO_PROP_DOMAIN_NAME 26 /* text, read-only: the machine's domain name */
/* text: a write starts the look-up of the address's host; reads the first address found */
#define ZK_IPINFO_PROP_HOST_ADDRESS 27
#define ZK_IPINFO_PROP_HOST_ALIASES 28 /* text, read-only: the host's aliases, space-separated */
/* text: a write starts the look-up of the name; reads the host's official name */
#define ZK_IPINFO_PROP_HOST_NAME 29
#define ZK_IPINFO_PROP_LOCAL_HOST 30 /* text, read-only: the local host's address */
/* text, read-only: "BROADCAST", "PEERTOPEER", "MIXED", "HYBRID" or empty */
#define ZK_IPINFO_PROP_NODE_TYPE 31
/* text, read-only: the host's other addresses, space-separated */
#define ZK_IPINFO_PROP_HOST_OTHER_ADDRESSES 32
/* text, read-only: the DNS servers after the first */
#define ZK_IPINFO_PROP_OTHER_DNS_SERVERS 33
/* integer: outstanding look-ups; writing n cancels those from position n on */
#define ZK_IPINFO_PROP_PENDING_REQUESTS 34
/* integer, read-only: the id of the last look-up started (0 when it failed to start) */
#define ZK_IPINFO_PROP_REQUEST_ID 35
#define ZK_IPINFO_PROP_ROUTING_ENABLED 36 /* integer, read-only: the machine's routing flag */
/* text, read-only: the service's aliases, space-separated */
#define ZK_IPINFO_PROP_SERVICE_ALIASES 37
/* text: a write starts the look-up of the service by name; reads the service's name */
#define ZK_IPINFO_PROP_SERVICE_NAME 38
/* integer: a write starts the look-up of the service by port; reads the port (in network
 * order while a by-port look-up is outstanding) */
#define ZK_IPINFO_PROP_SERVICE_PORT 39
/* text: the protocol of service look-ups ("tcp", "udp"; empty: any); emptied by a success */
#define ZK_IPINFO_PROP_SERVICE_PROTOCOL 40

/* Methods. */
/* argument 0 "Name=value" or "Name" (DefaultToMachineSettings, UseOldAPI, ARPAddress, ...);
 * the answer in argument 1 */
#define ZK_IPINFO_METHOD_CONFIG 2
#define ZK_IPINFO_METHOD_RELEASE_DHCP 3 /* releases the selected adapter's DHCP lease */
#define ZK_IPINFO_METHOD_RENEW_DHCP 4   /* renews the selected adapter's DHCP lease */
/* dispatches the thread's waiting messages once (look-up answers among them); 0 */
#define ZK_IPINFO_METHOD_DO_EVENTS 5
/* argument 0 an IPv4 or IPv6 address; argument 1 receives the neighbour's hardware address */
#define ZK_IPINFO_METHOD_GET_MAC_ADDRESS 6
/* reloads the parameters and adapters and cancels every look-up; 0 */
#define ZK_IPINFO_METHOD_RESET 7
/* argument 0 an address, as a HostAddress write; argument 1 receives HostName on return */
#define ZK_IPINFO_METHOD_RESOLVE_ADDRESS 8
/* argument 0 a host name, as a HostName write; argument 1 receives HostAddress on return */
#define ZK_IPINFO_METHOD_RESOLVE_NAME 9

/* Events. */
/* ErrorCode (int), Description (text): an answer for no queued look-up, or a failed read of an
 * adapter's DNS servers */
#define ZK_IPINFO_EVENT_ERROR 1
/* RequestId (int; 0 for the IPv6 paths, which answer at once), StatusCode (int), Description
 * (text: "OK", the code's text, or empty on the IPv6 paths): a look-up ended */
#define ZK_IPINFO_EVENT_REQUEST_COMPLETE 2

/* Codes of IPInfo. */
#define ZK_IPINFO_ERR_QUEUE_FULL 131      /* "Request queue is full." */
#define ZK_IPINFO_ERR_UNKNOWN_REQUEST 132 /* Error event: "Message for unknown request." */
/* an IPv4 address text that cannot be read */
#define ZK_IPINFO_ERR_NO_SUCH_HOST 134
#define ZK_IPINFO_ERR_MAC_ADDRESS 135       /* GetMACAddress failed; the text says why */
#define ZK_IPINFO_ERR_IP_HELPER 136         /* an IP Helper call of a DHCP operation failed */
#define ZK_IPINFO_ERR_NO_ADAPTER 137        /* no adapter selected, or none in the adapter map */
#define ZK_IPINFO_ERR_BAD_ADAPTER_INDEX 169 /* "Bad Adapter Index." */

#endif /* ZENTRIK_IPINFO_H_ */

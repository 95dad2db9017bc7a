#pragma once
// Socket options that only the datagram, multicast and ICMP engines use, and group
// membership. Results are 0 or a Windows Sockets code, as in platform/socket.h.

#include <array>
#include <cstdint>

#include "platform/socket.h"

namespace zentrik::platform {

enum class DatagramOption {
  kDontRoute,        // SOL_SOCKET SO_DONTROUTE
  kUnicastHops,      // IPPROTO_IPV6 IPV6_UNICAST_HOPS
  kMulticastTtl,     // IPPROTO_IP IP_MULTICAST_TTL
  kMulticastHops,    // IPPROTO_IPV6 IPV6_MULTICAST_HOPS
  kMulticastLoop,    // IPPROTO_IP IP_MULTICAST_LOOP
  kMulticastLoopV6,  // IPPROTO_IPV6 IPV6_MULTICAST_LOOP
  kMulticastIf,      // IPPROTO_IP IP_MULTICAST_IF, the address in network order
  kDontFragment,     // IPPROTO_IP IP_DONTFRAGMENT, one byte
};

int SetDatagramOption(SocketHandle socket, DatagramOption option, int value);
int GetDatagramOption(SocketHandle socket, DatagramOption option, int* value);

// Joins (or leaves) an IPv4 group on an interface (both in network order, 0: any).
int ChangeMembership(SocketHandle socket, bool join, uint32_t group, uint32_t interface_address);
// Joins (or leaves) an IPv6 group on an interface index (0: the system's choice).
int ChangeMembershipV6(SocketHandle socket, bool join, const std::array<uint8_t, 16>& group,
                       uint32_t interface_index);

}  // namespace zentrik::platform

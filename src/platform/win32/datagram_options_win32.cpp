#include <winsock2.h>

#include <ws2tcpip.h>

#include <windows.h>

#include <cstring>

#include "platform/datagram_options.h"

namespace zentrik::platform {
namespace {

// IPPROTO_IP option 14: the don't-fragment flag of outgoing datagrams.
constexpr int kIpDontFragment = 14;

struct Name {
  int level;
  int name;
};

Name NameOf(DatagramOption option) {
  switch (option) {
    case DatagramOption::kDontRoute:
      return {SOL_SOCKET, SO_DONTROUTE};
    case DatagramOption::kUnicastHops:
      return {IPPROTO_IPV6, IPV6_UNICAST_HOPS};
    case DatagramOption::kMulticastTtl:
      return {IPPROTO_IP, IP_MULTICAST_TTL};
    case DatagramOption::kMulticastHops:
      return {IPPROTO_IPV6, IPV6_MULTICAST_HOPS};
    case DatagramOption::kMulticastLoop:
      return {IPPROTO_IP, IP_MULTICAST_LOOP};
    case DatagramOption::kMulticastLoopV6:
      return {IPPROTO_IPV6, IPV6_MULTICAST_LOOP};
    case DatagramOption::kMulticastIf:
      return {IPPROTO_IP, IP_MULTICAST_IF};
    case DatagramOption::kDontFragment:
      return {IPPROTO_IP, kIpDontFragment};
  }
  return {SOL_SOCKET, 0};
}

SOCKET Raw(SocketHandle s) { return static_cast<SOCKET>(s); }
int Result(int rc) { return rc == SOCKET_ERROR ? WSAGetLastError() : 0; }

}  // namespace

int SetDatagramOption(SocketHandle socket, DatagramOption option, int value) {
  const Name n = NameOf(option);
  if (option == DatagramOption::kDontFragment) {
    const char flag = value ? 1 : 0;
    return Result(setsockopt(Raw(socket), n.level, n.name, &flag, 1));
  }
  return Result(setsockopt(Raw(socket), n.level, n.name, reinterpret_cast<const char*>(&value),
                           sizeof(value)));
}

int GetDatagramOption(SocketHandle socket, DatagramOption option, int* value) {
  const Name n = NameOf(option);
  *value = 0;
  int len = sizeof(*value);
  return Result(getsockopt(Raw(socket), n.level, n.name, reinterpret_cast<char*>(value), &len));
}

int ChangeMembership(SocketHandle socket, bool join, uint32_t group, uint32_t interface_address) {
  ip_mreq m{};
  m.imr_multiaddr.s_addr = group;
  m.imr_interface.s_addr = interface_address;
  const int name = join ? IP_ADD_MEMBERSHIP : IP_DROP_MEMBERSHIP;
  return Result(
      setsockopt(Raw(socket), IPPROTO_IP, name, reinterpret_cast<const char*>(&m), sizeof(m)));
}

int ChangeMembershipV6(SocketHandle socket, bool join, const std::array<uint8_t, 16>& group,
                       uint32_t interface_index) {
  ipv6_mreq m{};
  std::memcpy(&m.ipv6mr_multiaddr, group.data(), 16);
  m.ipv6mr_interface = interface_index;
  const int name = join ? IPV6_ADD_MEMBERSHIP : IPV6_DROP_MEMBERSHIP;
  return Result(
      setsockopt(Raw(socket), IPPROTO_IPV6, name, reinterpret_cast<const char*>(&m), sizeof(m)));
}

}  // namespace zentrik::platform

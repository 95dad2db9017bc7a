// The stand-in's datagram options on the host's sockets, and no optional libraries.
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "platform/datagram_options.h"
#include "platform/optional_libraries.h"
#include "platform/posix/socket_notifier.h"

namespace zentrik::platform {
namespace {

struct Name {
  int level;
  int name;
  bool byte_value;
};

Name NameOf(DatagramOption option) {
  switch (option) {
    case DatagramOption::kDontRoute:
      return {SOL_SOCKET, SO_DONTROUTE, false};
    case DatagramOption::kUnicastHops:
      return {IPPROTO_IPV6, IPV6_UNICAST_HOPS, false};
    case DatagramOption::kMulticastTtl:
      return {IPPROTO_IP, IP_MULTICAST_TTL, false};
    case DatagramOption::kMulticastHops:
      return {IPPROTO_IPV6, IPV6_MULTICAST_HOPS, false};
    case DatagramOption::kMulticastLoop:
      return {IPPROTO_IP, IP_MULTICAST_LOOP, false};
    case DatagramOption::kMulticastLoopV6:
      return {IPPROTO_IPV6, IPV6_MULTICAST_LOOP, false};
    case DatagramOption::kMulticastIf:
      return {IPPROTO_IP, IP_MULTICAST_IF, false};
    // The host's nearest equivalent: path MTU discovery on, which sets DF.
    case DatagramOption::kDontFragment:
      return {IPPROTO_IP, IP_MTU_DISCOVER, false};
  }
  return {SOL_SOCKET, 0, false};
}

int Fail() {
  const int code = posix::CodeFromErrno(errno);
  SetLastSocketError(code);
  return code;
}

}  // namespace

int SetDatagramOption(SocketHandle socket, DatagramOption option, int value) {
  const Name n = NameOf(option);
  if (option == DatagramOption::kDontFragment) value = value ? IP_PMTUDISC_DO : IP_PMTUDISC_DONT;
  if (option == DatagramOption::kMulticastIf) {
    in_addr a{};
    a.s_addr = static_cast<in_addr_t>(value);
    return setsockopt(static_cast<int>(socket), n.level, n.name, &a, sizeof(a)) < 0 ? Fail() : 0;
  }
  return setsockopt(static_cast<int>(socket), n.level, n.name, &value, sizeof(value)) < 0 ? Fail()
                                                                                          : 0;
}

int GetDatagramOption(SocketHandle socket, DatagramOption option, int* value) {
  const Name n = NameOf(option);
  *value = 0;
  socklen_t len = sizeof(*value);
  return getsockopt(static_cast<int>(socket), n.level, n.name, value, &len) < 0 ? Fail() : 0;
}

int ChangeMembership(SocketHandle socket, bool join, uint32_t group, uint32_t interface_address) {
  ip_mreq m{};
  m.imr_multiaddr.s_addr = group;
  m.imr_interface.s_addr = interface_address;
  const int name = join ? IP_ADD_MEMBERSHIP : IP_DROP_MEMBERSHIP;
  return setsockopt(static_cast<int>(socket), IPPROTO_IP, name, &m, sizeof(m)) < 0 ? Fail() : 0;
}

int ChangeMembershipV6(SocketHandle socket, bool join, const std::array<uint8_t, 16>& group,
                       uint32_t interface_index) {
  ipv6_mreq m{};
  std::memcpy(&m.ipv6mr_multiaddr, group.data(), 16);
  m.ipv6mr_interface = interface_index;
  const int name = join ? IPV6_ADD_MEMBERSHIP : IPV6_DROP_MEMBERSHIP;
  return setsockopt(static_cast<int>(socket), IPPROTO_IPV6, name, &m, sizeof(m)) < 0 ? Fail() : 0;
}

IcmpLibrary& IcmpFunctions() {
  static IcmpLibrary table;
  return table;
}

QosLibrary& QosFunctions() {
  static QosLibrary table;
  return table;
}

}  // namespace zentrik::platform

// Shared by the two socket implementations, which include their system's socket headers
// before this file: the conversion between SocketAddress and the system's socket address,
// and the option numbers. Both systems spell these the same way.
#pragma once

#include <cstring>
#include <string>

namespace zentrik::platform::detail {

inline int ToSystem(const SocketAddress& a, sockaddr_storage* out) {
  std::memset(out, 0, sizeof(*out));
  if (a.family == AddressFamily::kIPv6) {
    auto* v6 = reinterpret_cast<sockaddr_in6*>(out);
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(a.port);
    v6->sin6_flowinfo = a.flow_info;
    std::memcpy(&v6->sin6_addr, a.bytes.data(), 16);
    v6->sin6_scope_id = a.scope_id;
    return sizeof(sockaddr_in6);
  }
  auto* v4 = reinterpret_cast<sockaddr_in*>(out);
  v4->sin_family = AF_INET;
  v4->sin_port = htons(a.port);
  std::memcpy(&v4->sin_addr, a.bytes.data(), 4);
  return sizeof(sockaddr_in);
}

inline SocketAddress FromSystem(const sockaddr* s) {
  SocketAddress a;
  if (s->sa_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(s);
    a.family = AddressFamily::kIPv6;
    a.port = ntohs(v6->sin6_port);
    a.flow_info = v6->sin6_flowinfo;
    std::memcpy(a.bytes.data(), &v6->sin6_addr, 16);
    a.scope_id = v6->sin6_scope_id;
  } else if (s->sa_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(s);
    a.family = AddressFamily::kIPv4;
    a.port = ntohs(v4->sin_port);
    std::memcpy(a.bytes.data(), &v4->sin_addr, 4);
  }
  return a;
}

// Looks an IPv6 host up with the given resolver flags and socket type (0 for any): the
// resolver's own code; when found, the first address goes into *out and, when the flags ask
// for it and canonical is given, the canonical name into *canonical.
inline int LookUpIPv6(const std::string& host, int flags, int socket_type, SocketAddress* out,
                      std::string* canonical) {
  addrinfo hints{};
  hints.ai_flags = flags;
  hints.ai_family = AF_INET6;
  hints.ai_socktype = socket_type;
  addrinfo* answer = nullptr;
  const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &answer);
  if (rc == 0 && answer) {
    if (answer->ai_addr) *out = FromSystem(answer->ai_addr);
    if (canonical && answer->ai_canonname) *canonical = answer->ai_canonname;
  }
  if (answer) freeaddrinfo(answer);
  return rc;
}

struct OptionName {
  int level;
  int name;
};

inline OptionName NameOf(SocketOption option) {
  switch (option) {
    case SocketOption::kReceiveBuffer:
      return {SOL_SOCKET, SO_RCVBUF};
    case SocketOption::kSendBuffer:
      return {SOL_SOCKET, SO_SNDBUF};
    case SocketOption::kKeepAlive:
      return {SOL_SOCKET, SO_KEEPALIVE};
    case SocketOption::kOobInline:
      return {SOL_SOCKET, SO_OOBINLINE};
    case SocketOption::kBroadcast:
      return {SOL_SOCKET, SO_BROADCAST};
    case SocketOption::kReuseAddress:
      return {SOL_SOCKET, SO_REUSEADDR};
    case SocketOption::kExclusiveAddress:
#ifdef _WIN32
      return {SOL_SOCKET, SO_EXCLUSIVEADDRUSE};
#else
      return {SOL_SOCKET, SO_REUSEADDR};  // a listener here is exclusive either way
#endif
    case SocketOption::kNoDelay:
      return {IPPROTO_TCP, TCP_NODELAY};
    case SocketOption::kTimeToLive:
      return {IPPROTO_IP, IP_TTL};
    case SocketOption::kTypeOfService:
      return {IPPROTO_IP, IP_TOS};
  }
  return {SOL_SOCKET, 0};
}

}  // namespace zentrik::platform::detail

#pragma once
// The system socket calls that the test peers share, on Winsock or on BSD sockets.

#include <cstdint>

#ifdef _WIN32
#include <winsock2.h>

#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace zentrik::test::raw {

#ifdef _WIN32
using SockLen = int;
inline SOCKET Raw(intptr_t h) { return static_cast<SOCKET>(h); }
inline void CloseRaw(intptr_t h) { closesocket(Raw(h)); }
// The peers may run before any component has started the socket services.
inline void EnsureStarted() {
  static const bool started = [] {
    WSADATA d;
    return WSAStartup(MAKEWORD(2, 2), &d) == 0;
  }();
  (void)started;
}
#else
using SockLen = socklen_t;
inline int Raw(intptr_t h) { return static_cast<int>(h); }
inline void CloseRaw(intptr_t h) { close(Raw(h)); }
inline void EnsureStarted() {}
#endif

inline sockaddr_in Loopback(uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

}  // namespace zentrik::test::raw

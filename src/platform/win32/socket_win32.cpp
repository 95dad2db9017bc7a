// The Winsock 2 headers come first: the option numbers must be theirs.
#include <winsock2.h>

#include <ws2tcpip.h>

#include <mstcpip.h>
#include <windows.h>

#include <cstring>

#include "platform/socket.h"
#include "platform/socket_address_system.inl"

namespace zentrik::platform {
namespace {

using detail::FromSystem;
using detail::NameOf;
using detail::OptionName;
using detail::ToSystem;

SOCKET Raw(SocketHandle s) { return static_cast<SOCKET>(s); }

int Result(int rc) { return rc == SOCKET_ERROR ? WSAGetLastError() : 0; }

}  // namespace

SocketHandle OpenSocket(AddressFamily family, SocketType type, int protocol) {
  const int af = family == AddressFamily::kIPv6 ? AF_INET6 : AF_INET;
  const int st = type == SocketType::kStream     ? SOCK_STREAM
                 : type == SocketType::kDatagram ? SOCK_DGRAM
                                                 : SOCK_RAW;
  const SOCKET s = socket(af, st, protocol);
  return s == INVALID_SOCKET ? kNoSocket : static_cast<SocketHandle>(s);
}

int CloseSocket(SocketHandle s) { return Result(closesocket(Raw(s))); }
int LastSocketError() { return WSAGetLastError(); }
void SetLastSocketError(int code) { WSASetLastError(code); }

int Bind(SocketHandle s, const SocketAddress& address) {
  sockaddr_storage sa;
  const int len = ToSystem(address, &sa);
  return Result(bind(Raw(s), reinterpret_cast<sockaddr*>(&sa), len));
}

int Connect(SocketHandle s, const SocketAddress& address) {
  sockaddr_storage sa;
  const int len = ToSystem(address, &sa);
  return Result(connect(Raw(s), reinterpret_cast<sockaddr*>(&sa), len));
}

int Listen(SocketHandle s, int backlog) { return Result(listen(Raw(s), backlog)); }

SocketHandle Accept(SocketHandle s, SocketAddress* peer) {
  sockaddr_storage sa{};
  int len = sizeof(sa);
  const SOCKET c = accept(Raw(s), reinterpret_cast<sockaddr*>(&sa), &len);
  if (c == INVALID_SOCKET) return kNoSocket;
  if (peer) *peer = FromSystem(reinterpret_cast<sockaddr*>(&sa));
  return static_cast<SocketHandle>(c);
}

int ShutdownSend(SocketHandle s) { return Result(shutdown(Raw(s), SD_SEND)); }

int Send(SocketHandle s, const void* data, size_t length, int flags) {
  return send(Raw(s), static_cast<const char*>(data), static_cast<int>(length), flags);
}

int Receive(SocketHandle s, void* data, size_t length, int flags) {
  return recv(Raw(s), static_cast<char*>(data), static_cast<int>(length), flags);
}

int SendTo(SocketHandle s, const void* data, size_t length, int flags, const SocketAddress& to) {
  sockaddr_storage sa;
  const int len = ToSystem(to, &sa);
  return sendto(Raw(s), static_cast<const char*>(data), static_cast<int>(length), flags,
                reinterpret_cast<sockaddr*>(&sa), len);
}

int ReceiveFrom(SocketHandle s, void* data, size_t length, int flags, SocketAddress* from) {
  sockaddr_storage sa{};
  int len = sizeof(sa);
  const int n = recvfrom(Raw(s), static_cast<char*>(data), static_cast<int>(length), flags,
                         reinterpret_cast<sockaddr*>(&sa), &len);
  if (n != SOCKET_ERROR && from) *from = FromSystem(reinterpret_cast<sockaddr*>(&sa));
  return n;
}

int SetIntOption(SocketHandle s, SocketOption option, int value) {
  const OptionName o = NameOf(option);
  return Result(
      setsockopt(Raw(s), o.level, o.name, reinterpret_cast<const char*>(&value), sizeof(value)));
}

int GetIntOption(SocketHandle s, SocketOption option, int* value) {
  const OptionName o = NameOf(option);
  int len = sizeof(*value);
  *value = 0;
  return Result(getsockopt(Raw(s), o.level, o.name, reinterpret_cast<char*>(value), &len));
}

int SetLinger(SocketHandle s, bool on, uint16_t seconds) {
  linger l{};
  l.l_onoff = on ? 1 : 0;
  l.l_linger = seconds;
  return Result(
      setsockopt(Raw(s), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&l), sizeof(l)));
}

int SetKeepAliveValues(SocketHandle s, bool on, uint32_t time_ms, uint32_t interval_ms) {
  tcp_keepalive values{};
  values.onoff = on ? 1 : 0;
  values.keepalivetime = time_ms;
  values.keepaliveinterval = interval_ms;
  DWORD returned = 0;
  return Result(WSAIoctl(Raw(s), SIO_KEEPALIVE_VALS, &values, sizeof(values), nullptr, 0, &returned,
                         nullptr, nullptr));
}

int LocalAddress(SocketHandle s, SocketAddress* address) {
  sockaddr_storage sa{};
  int len = sizeof(sa);
  const int rc = getsockname(Raw(s), reinterpret_cast<sockaddr*>(&sa), &len);
  if (rc == SOCKET_ERROR) return WSAGetLastError();
  *address = FromSystem(reinterpret_cast<sockaddr*>(&sa));
  return 0;
}

int PeerAddress(SocketHandle s, SocketAddress* address) {
  sockaddr_storage sa{};
  int len = sizeof(sa);
  const int rc = getpeername(Raw(s), reinterpret_cast<sockaddr*>(&sa), &len);
  if (rc == SOCKET_ERROR) return WSAGetLastError();
  *address = FromSystem(reinterpret_cast<sockaddr*>(&sa));
  return 0;
}

int AsyncSelect(SocketHandle s, WindowHandle window, unsigned message, unsigned events) {
  return Result(
      WSAAsyncSelect(Raw(s), reinterpret_cast<HWND>(window), message, static_cast<long>(events)));
}

int SetReceiveAll(SocketHandle s, uint32_t mode) {
  constexpr DWORD kReceiveAll = 0x98000001;  // SIO_RCVALL
  DWORD value = mode;
  DWORD returned = 0;
  return Result(WSAIoctl(Raw(s), kReceiveAll, &value, sizeof(value), nullptr, 0, &returned, nullptr,
                         nullptr));
}

bool ParseIPv4(const std::string& text, uint32_t* network_order) {
  const unsigned long a = inet_addr(text.c_str());
  if (a == INADDR_NONE) return false;
  *network_order = a;
  return true;
}

int ResolveIPv4(const std::string& host, uint32_t* network_order) {
  const hostent* h = gethostbyname(host.c_str());
  if (!h || !h->h_addr_list || !h->h_addr_list[0]) return WSAGetLastError();
  std::memcpy(network_order, h->h_addr_list[0], 4);
  return 0;
}

int ResolveIPv6(const std::string& host, int flags, SocketType type, SocketAddress* out) {
  const int socket_type = type == SocketType::kStream     ? SOCK_STREAM
                          : type == SocketType::kDatagram ? SOCK_DGRAM
                                                          : 0;
  return detail::LookUpIPv6(host, flags, socket_type, out, nullptr);
}

std::string FormatNumeric(const SocketAddress& address) {
  sockaddr_storage sa;
  const int len = ToSystem(address, &sa);
  char text[64] = {};
  if (getnameinfo(reinterpret_cast<sockaddr*>(&sa), len, text, sizeof(text), nullptr, 0,
                  NI_NUMERICHOST) != 0)
    return {};
  return text;
}

int HostName(std::string* out) {
  char name[256] = {};
  if (gethostname(name, 101) == SOCKET_ERROR) return WSAGetLastError();
  *out = name;
  return 0;
}

void CancelBlockingCall() {
  // The blocking-hook model of Windows Sockets 1.1 is gone from 2.2: nothing can be blocking.
}

}  // namespace zentrik::platform

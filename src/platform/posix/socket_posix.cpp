#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "platform/posix/socket_notifier.h"
#include "platform/socket.h"
#include "platform/socket_address_system.inl"

namespace zentrik::platform {
namespace {

using detail::FromSystem;
using detail::NameOf;
using detail::OptionName;
using detail::ToSystem;

thread_local int t_last_error = 0;

int Fd(SocketHandle s) { return static_cast<int>(s); }

int Fail() {
  t_last_error = posix::CodeFromErrno(errno);
  return t_last_error;
}
int Result(int rc) { return rc < 0 ? Fail() : 0; }

}  // namespace

SocketHandle OpenSocket(AddressFamily family, SocketType type, int protocol) {
  const int af = family == AddressFamily::kIPv6 ? AF_INET6 : AF_INET;
  const int st = type == SocketType::kStream     ? SOCK_STREAM
                 : type == SocketType::kDatagram ? SOCK_DGRAM
                                                 : SOCK_RAW;
  const int fd = socket(af, st | SOCK_CLOEXEC, protocol);
  if (fd < 0) {
    Fail();
    return kNoSocket;
  }
  return static_cast<SocketHandle>(fd);
}

int CloseSocket(SocketHandle s) {
  posix::ForgetSocket(s);
  return Result(close(Fd(s)));
}

int LastSocketError() { return t_last_error; }
void SetLastSocketError(int code) { t_last_error = code; }

int Bind(SocketHandle s, const SocketAddress& address) {
  sockaddr_storage sa;
  const auto len = static_cast<socklen_t>(ToSystem(address, &sa));
  return Result(bind(Fd(s), reinterpret_cast<sockaddr*>(&sa), len));
}

int Connect(SocketHandle s, const SocketAddress& address) {
  sockaddr_storage sa;
  const auto len = static_cast<socklen_t>(ToSystem(address, &sa));
  if (connect(Fd(s), reinterpret_cast<sockaddr*>(&sa), len) == 0) return 0;
  const int code = Fail();
  if (code == kSockWouldBlock) posix::NoteConnecting(s);
  return code;
}

int Listen(SocketHandle s, int backlog) { return Result(listen(Fd(s), backlog)); }

SocketHandle Accept(SocketHandle s, SocketAddress* peer) {
  sockaddr_storage sa{};
  socklen_t len = sizeof(sa);
  const int fd = accept4(Fd(s), reinterpret_cast<sockaddr*>(&sa), &len, SOCK_CLOEXEC);
  posix::RearmAccept(s);
  if (fd < 0) {
    Fail();
    return kNoSocket;
  }
  if (peer) *peer = FromSystem(reinterpret_cast<sockaddr*>(&sa));
  return static_cast<SocketHandle>(fd);
}

int ShutdownSend(SocketHandle s) { return Result(shutdown(Fd(s), SHUT_WR)); }

int Send(SocketHandle s, const void* data, size_t length, int flags) {
  const ssize_t n = send(Fd(s), data, length, flags | MSG_NOSIGNAL);
  // As on Windows, only a refused send is followed by a notification when there is room
  // again; a send that took part of the bytes announces nothing.
  if (n < 0 && Fail() == kSockWouldBlock) posix::RearmWrite(s);
  return static_cast<int>(n);
}

int Receive(SocketHandle s, void* data, size_t length, int flags) {
  const ssize_t n = recv(Fd(s), data, length, flags);
  if (n < 0) Fail();  // before the re-arming's own look at the socket
  posix::RearmRead(s, n > 0 && (static_cast<size_t>(n) == length || (flags & MSG_PEEK)));
  return static_cast<int>(n);
}

int SendTo(SocketHandle s, const void* data, size_t length, int flags, const SocketAddress& to) {
  sockaddr_storage sa;
  const auto len = static_cast<socklen_t>(ToSystem(to, &sa));
  const ssize_t n =
      sendto(Fd(s), data, length, flags | MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&sa), len);
  if (n < 0 && Fail() == kSockWouldBlock) posix::RearmWrite(s);
  return static_cast<int>(n);
}

int ReceiveFrom(SocketHandle s, void* data, size_t length, int flags, SocketAddress* from) {
  sockaddr_storage sa{};
  socklen_t len = sizeof(sa);
  const ssize_t n = recvfrom(Fd(s), data, length, flags, reinterpret_cast<sockaddr*>(&sa), &len);
  if (n < 0) {
    Fail();
  } else if (from) {
    *from = FromSystem(reinterpret_cast<sockaddr*>(&sa));
  }
  posix::RearmRead(s, n >= 0);
  return static_cast<int>(n);
}

int SetIntOption(SocketHandle s, SocketOption option, int value) {
  const OptionName o = NameOf(option);
  return Result(setsockopt(Fd(s), o.level, o.name, &value, sizeof(value)));
}

int GetIntOption(SocketHandle s, SocketOption option, int* value) {
  const OptionName o = NameOf(option);
  socklen_t len = sizeof(*value);
  *value = 0;
  return Result(getsockopt(Fd(s), o.level, o.name, value, &len));
}

int SetLinger(SocketHandle s, bool on, uint16_t seconds) {
  linger l{};
  l.l_onoff = on ? 1 : 0;
  l.l_linger = seconds;
  return Result(setsockopt(Fd(s), SOL_SOCKET, SO_LINGER, &l, sizeof(l)));
}

int SetKeepAliveValues(SocketHandle s, bool on, uint32_t time_ms, uint32_t interval_ms) {
  int flag = on ? 1 : 0;
  if (setsockopt(Fd(s), SOL_SOCKET, SO_KEEPALIVE, &flag, sizeof(flag)) < 0) return Fail();
  if (!on) return 0;
  int idle = static_cast<int>(time_ms / 1000 ? time_ms / 1000 : 1);
  int interval = static_cast<int>(interval_ms / 1000 ? interval_ms / 1000 : 1);
  if (setsockopt(Fd(s), IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof(idle)) < 0) return Fail();
  return Result(setsockopt(Fd(s), IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof(interval)));
}

int LocalAddress(SocketHandle s, SocketAddress* address) {
  sockaddr_storage sa{};
  socklen_t len = sizeof(sa);
  if (getsockname(Fd(s), reinterpret_cast<sockaddr*>(&sa), &len) < 0) return Fail();
  *address = FromSystem(reinterpret_cast<sockaddr*>(&sa));
  return 0;
}

int PeerAddress(SocketHandle s, SocketAddress* address) {
  sockaddr_storage sa{};
  socklen_t len = sizeof(sa);
  if (getpeername(Fd(s), reinterpret_cast<sockaddr*>(&sa), &len) < 0) return Fail();
  *address = FromSystem(reinterpret_cast<sockaddr*>(&sa));
  return 0;
}

int SetReceiveAll(SocketHandle, uint32_t) {
  constexpr int kOperationNotSupported = 10045;  // WSAEOPNOTSUPP
  SetLastSocketError(kOperationNotSupported);
  return kOperationNotSupported;
}

int AsyncSelect(SocketHandle s, WindowHandle window, unsigned message, unsigned events) {
  // Like the real call, asking for notifications makes the socket non-blocking.
  const int flags = fcntl(Fd(s), F_GETFL);
  if (flags < 0 || fcntl(Fd(s), F_SETFL, flags | O_NONBLOCK) < 0) return Fail();
  try {
    posix::RegisterSelection(s, window, message, events);
  } catch (const std::bad_alloc&) {
    // The real call fails with a code when it has no room for the selection; it throws
    // nothing into the caller's message handling.
    constexpr int kNoBufferSpace = 10055;  // WSAENOBUFS
    SetLastSocketError(kNoBufferSpace);
    return kNoBufferSpace;
  }
  return 0;
}

bool ParseIPv4(const std::string& text, uint32_t* network_order) {
  const in_addr_t a = inet_addr(text.c_str());
  if (a == INADDR_NONE) return false;
  *network_order = a;
  return true;
}

int ResolveIPv4(const std::string& host, uint32_t* network_order) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* answer = nullptr;
  const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &answer);
  if (rc != 0 || !answer) {
    t_last_error = posix::ResolverCode(rc);
    return t_last_error;
  }
  *network_order = reinterpret_cast<const sockaddr_in*>(answer->ai_addr)->sin_addr.s_addr;
  freeaddrinfo(answer);
  return 0;
}

int ResolveIPv6(const std::string& host, int flags, SocketType type, SocketAddress* out) {
  const int socket_type = type == SocketType::kStream     ? SOCK_STREAM
                          : type == SocketType::kDatagram ? SOCK_DGRAM
                                                          : 0;
  return posix::ResolverCode(detail::LookUpIPv6(host, flags, socket_type, out, nullptr));
}

std::string FormatNumeric(const SocketAddress& address) {
  // As the Windows call writes it: the address, and "%" with the scope number when scoped.
  char text[INET6_ADDRSTRLEN] = {};
  const int af = address.family == AddressFamily::kIPv6 ? AF_INET6 : AF_INET;
  if (!inet_ntop(af, address.bytes.data(), text, sizeof(text))) return {};
  std::string out(text);
  if (af == AF_INET6 && address.scope_id) out += "%" + std::to_string(address.scope_id);
  return out;
}

int HostName(std::string* out) {
  char name[256] = {};
  if (gethostname(name, 101) < 0) return Fail();
  *out = name;
  return 0;
}

void CancelBlockingCall() {}

int SocketStartupResult() { return 0; }
uint16_t SocketVersion() { return 0x0202; }

}  // namespace zentrik::platform

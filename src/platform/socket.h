#pragma once
// What the engines need of the system's sockets, as thin calls. Error results are always the
// Windows Sockets codes (10035 would block, ...), also in the stand-in, so that engines and
// tests see the same numbers everywhere.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/message_loop.h"

namespace zentrik::platform {

using SocketHandle = uintptr_t;
inline constexpr SocketHandle kNoSocket = ~SocketHandle{0};

// The notification bits of a socket message (the low word of lParam).
enum SocketEvent : unsigned {
  kFdRead = 0x01,
  kFdWrite = 0x02,
  kFdOob = 0x04,
  kFdAccept = 0x08,
  kFdConnect = 0x10,
  kFdClose = 0x20,
};

enum SocketCode : int {
  kSockInterrupted = 10004,
  kSockAccessDenied = 10013,
  kSockInvalidArgument = 10022,
  kSockWouldBlock = 10035,
  kSockNotSocket = 10038,
  kSockMessageSize = 10040,
  kSockAddressInUse = 10048,
  kSockAddressNotAvailable = 10049,
  kSockConnectionAborted = 10053,
  kSockConnectionReset = 10054,
  kSockNotConnected = 10057,
  kSockTimedOut = 10060,
  kSockConnectionRefused = 10061,
  kSockNotInitialised = 10093,
  kSockHostNotFound = 11001,
};

enum class AddressFamily : uint8_t { kNone, kIPv4, kIPv6 };
enum class SocketType : uint8_t { kStream, kDatagram, kRaw };

// A socket address that knows no system structure: family, port in host order, the address
// bytes in network order and the IPv6 scope.
struct SocketAddress {
  AddressFamily family = AddressFamily::kNone;
  uint16_t port = 0;
  std::array<uint8_t, 16> bytes{};
  uint32_t flow_info = 0;
  uint32_t scope_id = 0;

  static SocketAddress IPv4(uint32_t network_order, uint16_t port);
  static SocketAddress AnyIPv6() {
    SocketAddress a;
    a.family = AddressFamily::kIPv6;
    return a;
  }
  // The IPv4 address in network order as the system stores it.
  uint32_t ipv4() const;
};

// "%d.%d.%d.%d" of an address in network order.
std::string FormatIPv4(uint32_t network_order);

// Options the engines set; the platform maps them to the system's numbers.
enum class SocketOption {
  kReceiveBuffer,     // SOL_SOCKET SO_RCVBUF
  kSendBuffer,        // SOL_SOCKET SO_SNDBUF
  kKeepAlive,         // SOL_SOCKET SO_KEEPALIVE
  kOobInline,         // SOL_SOCKET SO_OOBINLINE
  kBroadcast,         // SOL_SOCKET SO_BROADCAST
  kReuseAddress,      // SOL_SOCKET SO_REUSEADDR
  kExclusiveAddress,  // SOL_SOCKET SO_EXCLUSIVEADDRUSE (SO_REUSEADDR on the stand-in)
  kNoDelay,           // IPPROTO_TCP TCP_NODELAY
  kTimeToLive,        // IPPROTO_IP IP_TTL
  kTypeOfService,     // IPPROTO_IP IP_TOS
};

// Receive flag: look at the data without taking it.
inline constexpr int kMsgPeek = 2;

// Every call returns 0 or a Windows Sockets code unless it says otherwise.
SocketHandle OpenSocket(AddressFamily family, SocketType type, int protocol);
int CloseSocket(SocketHandle socket);
int LastSocketError();
void SetLastSocketError(int code);

int Bind(SocketHandle socket, const SocketAddress& address);
int Connect(SocketHandle socket, const SocketAddress& address);
int Listen(SocketHandle socket, int backlog);
// kNoSocket on failure (LastSocketError tells why).
SocketHandle Accept(SocketHandle socket, SocketAddress* peer);
int ShutdownSend(SocketHandle socket);

// Byte counts, or -1 on failure (LastSocketError tells why).
int Send(SocketHandle socket, const void* data, size_t length, int flags);
int Receive(SocketHandle socket, void* data, size_t length, int flags);
int SendTo(SocketHandle socket, const void* data, size_t length, int flags,
           const SocketAddress& to);
int ReceiveFrom(SocketHandle socket, void* data, size_t length, int flags, SocketAddress* from);

int SetIntOption(SocketHandle socket, SocketOption option, int value);
int GetIntOption(SocketHandle socket, SocketOption option, int* value);
int SetLinger(SocketHandle socket, bool on, uint16_t seconds);
int SetKeepAliveValues(SocketHandle socket, bool on, uint32_t time_ms, uint32_t interval_ms);
int LocalAddress(SocketHandle socket, SocketAddress* address);
int PeerAddress(SocketHandle socket, SocketAddress* address);

// Asks for the socket's notifications as `message` on `window`; events 0 stops them.
int AsyncSelect(SocketHandle socket, WindowHandle window, unsigned message, unsigned events);
// Puts a raw IP socket into receive-all mode (SIO_RCVALL) with this mode value; the
// stand-in has no such mode and answers 10045.
int SetReceiveAll(SocketHandle socket, uint32_t mode);

// Names. A dotted IPv4 text (inet_addr); false when it is none.
bool ParseIPv4(const std::string& text, uint32_t* network_order);
// The first IPv4 address of a host name (gethostbyname): 0 or the look-up's code.
int ResolveIPv4(const std::string& host, uint32_t* network_order);
// getaddrinfo for IPv6 with these flags and socket type; -1 when the system has none.
int ResolveIPv6(const std::string& host, int flags, SocketType type, SocketAddress* out);
// The numeric text of an address (getnameinfo NI_NUMERICHOST); empty on failure.
std::string FormatNumeric(const SocketAddress& address);
int HostName(std::string* out);
// Cancels a blocking call of the old Windows Sockets model when one is in progress.
void CancelBlockingCall();

// The result of the start-up of the socket services, and the version negotiated then.
int SocketStartupResult();
uint16_t SocketVersion();

}  // namespace zentrik::platform

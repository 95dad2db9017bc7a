#pragma once
// The optional system libraries of the datagram and ICMP engines, as tables of functions. An
// entry is null when the system lacks the library or the function (the stand-in has none);
// tests replace entries to play the system. The real libraries are loaded from the system
// folder on first use, never under the loader lock, and stay for the life of the process.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/socket.h"

namespace zentrik::platform {

using LibraryHandle = uintptr_t;
inline constexpr LibraryHandle kNoLibraryHandle = ~LibraryHandle{0};

// The system ICMP library: synchronous IPv4 echo requests.
struct IcmpRequestOptions {
  uint8_t ttl = 255;
  uint8_t type_of_service = 0;
  uint8_t flags = 0;
};
struct IcmpEchoReply {
  uint32_t address = 0;  // network order
  uint32_t status = 0;   // 0 success, 11002... the system's IP_* statuses
  std::vector<uint8_t> data;
};
struct IcmpLibrary {
  // kNoLibraryHandle on failure.
  LibraryHandle (*create_file)() = nullptr;
  void (*close_handle)(LibraryHandle handle) = nullptr;
  // Sends one echo request and waits up to timeout_ms. Returns the number of replies (filled
  // into `replies`); 0 with the system's error code in *error when none came.
  int (*send_echo)(LibraryHandle handle, uint32_t destination, std::span<const uint8_t> data,
                   const IcmpRequestOptions& options, uint32_t reply_capacity, uint32_t timeout_ms,
                   std::vector<IcmpEchoReply>* replies, unsigned* error) = nullptr;
};
IcmpLibrary& IcmpFunctions();

// The system QOS library: traffic flows for connected datagram sockets.
struct QosLibrary {
  // false with the system's error code in *error.
  bool (*create_handle)(LibraryHandle* handle, unsigned* error) = nullptr;
  void (*close_handle)(LibraryHandle handle) = nullptr;
  bool (*add_socket_to_flow)(LibraryHandle handle, SocketHandle socket,
                             const SocketAddress& destination, int traffic_type, uint32_t* flow_id,
                             unsigned* error) = nullptr;
  bool (*remove_socket_from_flow)(LibraryHandle handle, SocketHandle socket,
                                  uint32_t flow_id) = nullptr;
};
QosLibrary& QosFunctions();

}  // namespace zentrik::platform

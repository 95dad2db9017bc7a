// The system ICMP and QOS libraries, looked up at run time and only in the system folder, so
// that a file of the same name beside the application is never loaded in their place.
#include <winsock2.h>

#include <ws2tcpip.h>

#include <windows.h>

#include <ipexport.h>

#include <algorithm>
#include <cstring>

#include "platform/optional_libraries.h"
#include "platform/win32/system_library.h"

namespace zentrik::platform {
namespace {

using IcmpCreateFileFn = HANDLE(WINAPI*)();
using IcmpCloseHandleFn = BOOL(WINAPI*)(HANDLE);
using IcmpSendEchoFn = DWORD(WINAPI*)(HANDLE, IPAddr, LPVOID, WORD, PIP_OPTION_INFORMATION, LPVOID,
                                      DWORD, DWORD);
// The QOS library's calls, declared by their documented signatures.
struct QosVersion {
  USHORT major;
  USHORT minor;
};
constexpr DWORD kQosNonAdaptiveFlow = 2;
using QosCreateHandleFn = BOOL(WINAPI*)(QosVersion*, PHANDLE);
using QosCloseHandleFn = BOOL(WINAPI*)(HANDLE);
using QosAddSocketFn = BOOL(WINAPI*)(HANDLE, SOCKET, sockaddr*, int, DWORD, UINT32*);
using QosRemoveSocketFn = BOOL(WINAPI*)(HANDLE, SOCKET, UINT32, DWORD);

IcmpCreateFileFn g_icmp_create = nullptr;
IcmpCloseHandleFn g_icmp_close = nullptr;
IcmpSendEchoFn g_icmp_send = nullptr;

QosCreateHandleFn g_qos_create = nullptr;
QosCloseHandleFn g_qos_close = nullptr;
QosAddSocketFn g_qos_add = nullptr;
QosRemoveSocketFn g_qos_remove = nullptr;

LibraryHandle IcmpCreate() {
  const HANDLE h = g_icmp_create();
  return h == INVALID_HANDLE_VALUE ? kNoLibraryHandle : reinterpret_cast<LibraryHandle>(h);
}

void IcmpClose(LibraryHandle h) { g_icmp_close(reinterpret_cast<HANDLE>(h)); }

int IcmpSend(LibraryHandle h, uint32_t destination, std::span<const uint8_t> data,
             const IcmpRequestOptions& options, uint32_t reply_capacity, uint32_t timeout_ms,
             std::vector<IcmpEchoReply>* replies, unsigned* error) {
  IP_OPTION_INFORMATION request{};
  request.Ttl = options.ttl;
  request.Tos = options.type_of_service;
  request.Flags = options.flags;
  // The system needs room for one reply record and the echoed data besides.
  const size_t needed = sizeof(ICMP_ECHO_REPLY) + data.size() + 8;
  std::vector<unsigned char> area(std::max<size_t>(reply_capacity, needed));
  std::vector<unsigned char> payload(data.begin(), data.end());
  const DWORD count = g_icmp_send(reinterpret_cast<HANDLE>(h), destination, payload.data(),
                                  static_cast<WORD>(payload.size()), &request, area.data(),
                                  static_cast<DWORD>(area.size()), timeout_ms);
  if (count == 0) {
    *error = GetLastError();
    return 0;
  }
  const auto* records = reinterpret_cast<const ICMP_ECHO_REPLY*>(area.data());
  for (DWORD i = 0; i < count; ++i) {
    IcmpEchoReply r;
    r.address = records[i].Address;
    r.status = records[i].Status;
    const auto* p = static_cast<const unsigned char*>(records[i].Data);
    const auto* end = area.data() + area.size();
    if (p && p >= area.data() && p <= end) {
      const size_t size = std::min<size_t>(records[i].DataSize, static_cast<size_t>(end - p));
      r.data.assign(p, p + size);
    }
    replies->push_back(std::move(r));
  }
  return static_cast<int>(count);
}

bool QosCreate(LibraryHandle* handle, unsigned* error) {
  QosVersion version{1, 0};
  HANDLE h = nullptr;
  if (!g_qos_create(&version, &h)) {
    *error = GetLastError();
    return false;
  }
  *handle = reinterpret_cast<LibraryHandle>(h);
  return true;
}

void QosClose(LibraryHandle h) { g_qos_close(reinterpret_cast<HANDLE>(h)); }

bool QosAdd(LibraryHandle h, SocketHandle s, const SocketAddress& to, int traffic_type,
            uint32_t* flow_id, unsigned* error) {
  sockaddr_storage sa{};
  if (to.family == AddressFamily::kIPv6) {
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&sa);
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(to.port);
    std::memcpy(&v6->sin6_addr, to.bytes.data(), 16);
    v6->sin6_scope_id = to.scope_id;
  } else {
    auto* v4 = reinterpret_cast<sockaddr_in*>(&sa);
    v4->sin_family = AF_INET;
    v4->sin_port = htons(to.port);
    std::memcpy(&v4->sin_addr, to.bytes.data(), 4);
  }
  UINT32 id = 0;
  if (!g_qos_add(reinterpret_cast<HANDLE>(h), static_cast<SOCKET>(s),
                 reinterpret_cast<sockaddr*>(&sa), traffic_type, kQosNonAdaptiveFlow, &id)) {
    *error = GetLastError();
    return false;
  }
  *flow_id = id;
  return true;
}

bool QosRemove(LibraryHandle h, SocketHandle s, uint32_t flow_id) {
  return g_qos_remove(reinterpret_cast<HANDLE>(h), static_cast<SOCKET>(s), flow_id, 0) != FALSE;
}

IcmpLibrary LoadIcmp() {
  IcmpLibrary t;
  const HMODULE module = LoadLibraryExA("icmp.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  g_icmp_create = LookupEntry<IcmpCreateFileFn>(module, "IcmpCreateFile");
  g_icmp_close = LookupEntry<IcmpCloseHandleFn>(module, "IcmpCloseHandle");
  g_icmp_send = LookupEntry<IcmpSendEchoFn>(module, "IcmpSendEcho");
  if (g_icmp_create) t.create_file = IcmpCreate;
  if (g_icmp_close) t.close_handle = IcmpClose;
  if (g_icmp_send) t.send_echo = IcmpSend;
  return t;
}

QosLibrary LoadQos() {
  QosLibrary t;
  const HMODULE module = LoadLibraryExA("qwave.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  g_qos_create = LookupEntry<QosCreateHandleFn>(module, "QOSCreateHandle");
  g_qos_close = LookupEntry<QosCloseHandleFn>(module, "QOSCloseHandle");
  g_qos_add = LookupEntry<QosAddSocketFn>(module, "QOSAddSocketToFlow");
  g_qos_remove = LookupEntry<QosRemoveSocketFn>(module, "QOSRemoveSocketFromFlow");
  if (g_qos_create) t.create_handle = QosCreate;
  if (g_qos_close) t.close_handle = QosClose;
  if (g_qos_add) t.add_socket_to_flow = QosAdd;
  if (g_qos_remove) t.remove_socket_from_flow = QosRemove;
  return t;
}

}  // namespace

IcmpLibrary& IcmpFunctions() {
  static IcmpLibrary table = LoadIcmp();
  return table;
}

QosLibrary& QosFunctions() {
  static QosLibrary table = LoadQos();
  return table;
}

}  // namespace zentrik::platform

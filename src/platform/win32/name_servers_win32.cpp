// The IP helper's header needs the socket header, and then the system header, before it.
#include <winsock2.h>

#include <windows.h>

#include <iphlpapi.h>

#include <vector>

#include "platform/name_servers.h"
#include "platform/win32/system_library.h"

namespace zentrik::platform {
namespace {

using GetNetworkParamsFn = DWORD(WINAPI*)(PFIXED_INFO, PULONG);
constexpr ULONG kParamsBufferSize = 1600;

// Looked up at run time: the IP helper may be absent.
GetNetworkParamsFn LoadGetNetworkParams() {
  // From the system folder only, as every optional library: a copy beside the application
  // must not be loaded in its place.
  static GetNetworkParamsFn fn = [] {
    const HMODULE module = LoadLibraryExA("iphlpapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return LookupEntry<GetNetworkParamsFn>(module, "GetNetworkParams");
  }();
  return fn;
}

bool NetworkParamsServer(std::string* out) {
  GetNetworkParamsFn fn = LoadGetNetworkParams();
  if (!fn) return false;
  std::vector<unsigned char> buffer(kParamsBufferSize);
  ULONG size = kParamsBufferSize;
  auto* info = reinterpret_cast<PFIXED_INFO>(buffer.data());
  if (fn(info, &size) != ERROR_SUCCESS) return false;
  const IP_ADDR_STRING* entry =
      info->CurrentDnsServer ? info->CurrentDnsServer : &info->DnsServerList;
  out->assign(entry->IpAddress.String, strnlen(entry->IpAddress.String, 16));
  return true;
}

bool ReadMachineValue(const char* key, const char* value, size_t max_bytes, std::string* out,
                      size_t* size) {
  HKEY k;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_QUERY_VALUE, &k) != ERROR_SUCCESS) return false;
  std::vector<char> data(max_bytes + 1, '\0');
  DWORD length = static_cast<DWORD>(max_bytes), type = 0;
  const LONG rc =
      RegQueryValueExA(k, value, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &length);
  RegCloseKey(k);
  if (rc != ERROR_SUCCESS) return false;
  // Registry strings need not be terminated: the spare byte ends this one.
  out->assign(data.data());
  *size = length;
  return true;
}

}  // namespace

NameServerCalls& NameServers() {
  static NameServerCalls calls{&NetworkParamsServer, &ReadMachineValue};
  return calls;
}

}  // namespace zentrik::platform

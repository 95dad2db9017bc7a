#include <windows.h>

#include <vector>

#include "platform/registry.h"

namespace zentrik::platform {
namespace {

bool ReadDword(const char* key, const char* value, uint32_t* out) {
  HKEY k;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  DWORD data = 0, size = sizeof(data), type = 0;
  const LONG rc = RegQueryValueExA(k, value, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
  RegCloseKey(k);
  if (rc != ERROR_SUCCESS || type != REG_DWORD) return false;
  *out = data;
  return true;
}

bool ReadString(const char* key, const char* value, size_t max_bytes, std::string* out) {
  HKEY k;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  std::vector<char> data(max_bytes + 1, '\0');
  DWORD size = static_cast<DWORD>(max_bytes), type = 0;
  const LONG rc =
      RegQueryValueExA(k, value, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
  RegCloseKey(k);
  if (rc != ERROR_SUCCESS) return false;
  out->assign(data.data());
  return true;
}

}  // namespace

RegistryCalls& Registry() {
  static RegistryCalls calls{&ReadDword, &ReadString};
  return calls;
}

}  // namespace zentrik::platform

#pragma once
// Reading the user's settings from the registry. A table of functions, so a test can put in
// values of its own; the stand-in has no registry and finds nothing.

#include <cstdint>
#include <string>

namespace zentrik::platform {

struct RegistryCalls {
  // A 32-bit value under HKEY_CURRENT_USER\<key>; false when the key or value is missing.
  bool (*read_user_dword)(const char* key, const char* value, uint32_t* out);
  // A text value of at most max_bytes bytes under HKEY_CURRENT_USER\<key>.
  bool (*read_user_string)(const char* key, const char* value, size_t max_bytes, std::string* out);
};

RegistryCalls& Registry();

}  // namespace zentrik::platform

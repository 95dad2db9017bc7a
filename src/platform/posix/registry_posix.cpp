#include "platform/registry.h"

namespace zentrik::platform {

RegistryCalls& Registry() {
  static RegistryCalls calls{[](const char*, const char*, uint32_t*) { return false; },
                             [](const char*, const char*, size_t, std::string*) { return false; }};
  return calls;
}

}  // namespace zentrik::platform

// Received LDAP messages are walked element by element: no input may read outside it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "netservices/ldap/ber_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string buffer(reinterpret_cast<const char*>(data), size);
  std::string element;
  while (zentrik::ldap::BerTakeElement(buffer, element) == 0) {
    // Walk the element's content the way the response decoder does.
    for (int depth = 0; depth < 8 && zentrik::ldap::BerEnterElement(element) == 0; ++depth) {
      std::string part;
      std::int32_t value = 0;
      for (std::size_t i = 0; i < 4; ++i) {
        zentrik::ldap::BerGetElement(element, i, part);
        zentrik::ldap::BerGetInteger(element, i, value);
      }
    }
  }
  return 0;
}

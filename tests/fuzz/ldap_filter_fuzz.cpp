// Filter texts come from applications; whatever they hold, encoding must stay in bounds and
// what it writes must read back as complete BER elements.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "netservices/ldap/ber_reader.h"
#include "netservices/ldap/ldap_filter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string out;
  if (zentrik::ldap::EncodeFilter(out, text) != 0) {
    if (!out.empty()) std::abort();
    return 0;
  }
  std::string_view rest = out;
  while (!rest.empty()) {
    std::size_t element = zentrik::ldap::BerElementSize(rest);
    if (element == 0) std::abort();
    rest.remove_prefix(element);
  }
  return 0;
}

// Config texts come straight from applications: parsing must hold for any bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/config_request.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  zentrik::ConfigRequest request = zentrik::ConfigRequest::Parse(text.c_str());
  (void)request.ValueIsTrue();
  return 0;
}

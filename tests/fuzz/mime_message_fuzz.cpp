// Messages come from mail servers: parsing them, decoding their parts and building them
// again must hold for any bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "mime/mime_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zentrik::mime::MimeMessage m;
  m.space_around_boundary = size > 0 && (data[0] & 1);
  m.message.assign(reinterpret_cast<const char*>(data), size);
  m.Process(2);
  for (int i = 0; i < m.part_count() && i < 8; ++i) {
    std::string_view content;
    m.GetPartDecodedString(i, &content);
  }
  m.Process(4);
  return 0;
}

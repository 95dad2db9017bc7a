// Encoded data comes from mail and news: every decoder must hold for any bytes, and what
// an encoder writes must decode back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "mime/codec_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int format = data[0] % 12;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  zentrik::mime::CodecEngine decoder;
  decoder.set_format(format);
  decoder.set_encoded_data(input);
  decoder.Run(1);

  zentrik::mime::CodecEngine encoder;
  encoder.set_format(format);
  encoder.set_file_name("f");
  encoder.set_decoded_data(input);
  if (encoder.Run(2) != 0) return 0;
  if (format == 1 || format == 3 || format == 5 || format == 8) {
    zentrik::mime::CodecEngine back;
    back.set_format(format);
    back.set_encoded_data(encoder.encoded_data());
    if (back.Run(1) != 0 || back.decoded_data() != input) std::abort();
  }
  return 0;
}

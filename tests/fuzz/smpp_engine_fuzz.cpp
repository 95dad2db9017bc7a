// Plays a hostile message centre to the whole SMPP engine: the input arrives in pieces whose
// sizes the input chooses, and every complete PDU is handled as a received one.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "messaging/smpp/smpp_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zentrik::smpp::SmppEngine engine;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  while (!input.empty()) {
    const size_t piece = 1 + static_cast<unsigned char>(input[0]) % 64;
    input.remove_prefix(1);
    const std::string_view bytes = input.substr(0, piece);
    input.remove_prefix(bytes.size());
    engine.OnDataIn(bytes, false);
    engine.ProcessInbox();
  }
  // A framing error empties the inbox; anything left over must not reach the next input.
  engine.OnDataIn(std::string_view("\0\0\0\0", 4), false);
  engine.ProcessInbox();
  return 0;
}

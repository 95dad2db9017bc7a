// Reply lines come from the server: each is classified and read as a PASV and an EPSV reply.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "transfer/ftp/ftp_reply_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::array<uint16_t, 6> numbers{};
  zentrik::ftp::ParsePasvReply(text, &numbers);
  std::string address;
  int port = 0;
  if (zentrik::ftp::ParseEpsvReply(text, &address, &port) && (port <= 0 || port > 65535))
    __builtin_trap();
  zentrik::ftp::ClassifyReplyLine(text, {});
  zentrik::ftp::ClassifyReplyLine(text, text.substr(0, 3));
  return 0;
}

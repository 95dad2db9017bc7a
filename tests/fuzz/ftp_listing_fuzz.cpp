// Listing lines come from the server: every line is parsed in both listing modes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "transfer/ftp/ftp_listing_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  zentrik::ftp::FtpListingEntry entry;
  zentrik::ftp::ParseListingLine(text, true, entry);
  zentrik::ftp::ParseListingLine(text, false, entry);
  return 0;
}

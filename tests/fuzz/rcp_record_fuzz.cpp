// File records come from the server, remote names from the application: a record is parsed
// and a name quoted, and neither may misbehave.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "transfer/rcp/rcp_record.h"
#include "transfer/rcp/remote_file_quote.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  int64_t file_size = -1;
  if (zentrik::rcp::ParseFileRecord(text, &file_size) && file_size < 0) std::abort();
  const std::string word = zentrik::rcp::QuoteRemoteFile(text);
  // A quoted word never begins with an option's dash.
  if (!word.empty() && word.front() == '-') std::abort();
  return 0;
}

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "mime/codec_stream.h"

namespace zentrik::mime {

// The names a UUencode decode reads and fills in.
struct UuDecodeNames {
  std::string_view decoded_file;   // where the run writes: a file, a folder, or empty
  std::string file_name;           // the name in the begin line, as found
  std::string mode;                // the file mode in the begin line
  std::string decoded_file_shown;  // what DecodedFile reports after the run
};

// Writes a begin line, the data lines and "end"; with `part_count` above 0 the output is
// cut into that many files with part lines once a file holds more than the limit allows.
int UuEncode(CodecStream& input, CodecStream& output, std::string_view name, std::string_view mode,
             uint32_t part_count, uint64_t split_limit);
// Finds the begin line, opens `output` (not yet opened) and decodes the data lines,
// skipping text such as mail headers and part lines between them.
int UuDecode(CodecStream& input, CodecStream& output, UuDecodeNames& names);

}  // namespace zentrik::mime

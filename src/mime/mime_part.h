#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zentrik::mime {

// One body part of a MIME message: a file part (DecodedFile), a data part (DecodedString),
// or a parsed part whose encoded body lies at BodyOffset in the parsed source.
struct MimePart {
  int encoding = 0;
  uint64_t size = 0;
  uint64_t body_offset = 0;
  uint64_t body_length = 0;
  std::string content_type;
  std::string content_id;
  std::string content_type_attr;
  std::string content_disposition;
  std::string content_disposition_attr;
  std::string decoded_file;
  std::string decoded_string;
  std::string filename;
  std::string name;
  // Where the sender declared their charset, the exact texts of `filename` and `name` in
  // UTF-8, which the UTF-16 reads give; empty where the narrow text reads exactly.
  std::string filename_utf8;
  std::string name_utf8;
  std::string headers;  // each line ends in CR LF

  // Regenerates `headers` from the fields.
  int WriteHeaders(int charset_mode);
};

// Appends ` name="value"`; in charset mode 1 an 8-bit value becomes ISO-2022-JP words on
// continuation lines.
int AppendParameter(std::string& out, std::string_view name, std::string_view value,
                    int charset_mode);

}  // namespace zentrik::mime

#pragma once

#include <string>
#include <string_view>

#include "mime/codec_stream.h"

namespace zentrik::mime {

// Writes "=ybegin", the escaped data in lines of 128 and "=yend" with the CRC-32; the
// name comes from the encoded file's path.
int YencEncode(CodecStream& input, CodecStream& output, std::string_view encoded_file);
// Decodes every part of a yEnc text and checks each CRC; `name_found` receives the safe
// part of the name in the header.
int YencDecode(CodecStream& input, CodecStream& output, std::string& name_found);

}  // namespace zentrik::mime

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "mime/codec_stream.h"

namespace zentrik::mime {

// The codec formats. Each reads `input` and writes `output` and returns 0 or a codec code;
// the formats that split their output start a new file once one holds more than the limit.
int Base64Encode(CodecStream& input, CodecStream& output, uint64_t split_limit);
int Base64Decode(CodecStream& input, CodecStream& output);
int QuotedPrintableEncode(CodecStream& input, CodecStream& output, uint64_t split_limit);
int QuotedPrintableDecode(CodecStream& input, CodecStream& output);
int UrlEncode(CodecStream& input, CodecStream& output);
int UrlDecode(CodecStream& input, CodecStream& output);
int JisEncode(CodecStream& input, CodecStream& output);
int JisDecode(CodecStream& input, CodecStream& output);
int Md5HexDigest(CodecStream& input, CodecStream& output);
int Sha1HexDigest(CodecStream& input, CodecStream& output);
int HexEncode(CodecStream& input, CodecStream& output);
int HexDecode(CodecStream& input, CodecStream& output);
int EntityEncode(CodecStream& input, CodecStream& output);
int EntityDecode(CodecStream& input, CodecStream& output);
int Utf8Encode(CodecStream& input, CodecStream& output);
int Utf8Decode(CodecStream& input, CodecStream& output);

enum class HmacAlgorithm { kSha1, kMd5 };
// Writes the raw HMAC (its first `length` bytes, all of it for -1) of the whole input.
int HmacEncode(CodecStream& input, CodecStream& output, std::string_view key,
               HmacAlgorithm algorithm, int length);

// Appends one byte per pair of characters: the value of two hexadecimal digits, else 0xFF.
int HexDecodeAppend(std::string& out, std::string_view text);

}  // namespace zentrik::mime

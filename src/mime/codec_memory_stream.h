#pragma once

#include <string>
#include <string_view>

#include "mime/codec_stream.h"

namespace zentrik::mime {

// A codec stream over bytes in memory: reads a caller's data, or writes into a string
// that may not grow beyond a fixed capacity (9 when it would).
class CodecMemoryStream final : public CodecStream {
 public:
  // A stream that reads `data`.
  CodecMemoryStream(std::string_view data, CodecProgress progress = {}, int progress_step = 0);
  // A stream that appends to `out`, holding at most `capacity` bytes.
  CodecMemoryStream(std::string& out, uint64_t capacity, CodecProgress progress = {},
                    int progress_step = 0);

  int Open(std::string_view path, CodecAccess access, bool binary, uint64_t size_hint) override;
  size_t ReadBlock(std::span<char> out) override;
  size_t ReadLine(std::string& line, size_t maximum) override;
  std::string_view ReadRaw(std::string& scratch, size_t maximum) override;
  int PutByte(uint8_t byte) override;
  int PutBytes(std::string_view bytes) override;

 private:
  int PutRaw(std::string_view bytes);

  std::string_view data_;
  std::string* out_ = nullptr;
  uint64_t capacity_ = 0;
};

}  // namespace zentrik::mime

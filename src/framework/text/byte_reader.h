#pragma once

// Reads a received binary message (little-endian integers, NUL-terminated strings) through a
// bounds-checked cursor, and builds one. Bytes missing at the end of the data read as 0.

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/error_codes.h"

namespace zentrik {

inline constexpr int kMaxIntWidth = 100;

// Appends value as width little-endian bytes (bytes beyond the fourth are 0).
void AppendIntLE(std::string& out, uint32_t value, int width);

class ByteReader {
 public:
  // Takes the message; the end is fixed at its length now, the cursor goes to 0.
  void Assign(std::string_view bytes);

  std::size_t Remaining() const { return end_ - cursor_; }
  const std::string& Data() const { return data_; }

  // Unsigned little-endian value of width (1..4) bytes; advances by width, at most to the end.
  uint32_t ReadIntLE(int width);
  // Up to count bytes from the cursor (fewer at the end of the data).
  std::string_view ReadBytes(std::size_t count);
  // Bytes up to the next NUL (or the end), moving past the NUL.
  void ReadCString(std::string& out);

  // 508 with the error text for a width above 100.
  int AppendIntLE(uint32_t value, int width);
  // offset -1 appends; otherwise overwrites when offset + width is below the data length, else 508.
  int WriteIntLEAt(int offset, uint32_t value, int width);

  // Text describing the last format error, empty when none.
  std::string_view ErrorText() const { return error_text_; }

 private:
  std::string data_;
  std::size_t end_ = 0;
  std::size_t cursor_ = 0;
  std::string_view error_text_;
};

}  // namespace zentrik

#include "framework/text/byte_reader.h"

#include <algorithm>

namespace zentrik {
namespace {

constexpr std::string_view kOverflowText = "Error in WriteInt: Attempt to overflow buffer.";

uint8_t LittleEndianByte(uint32_t value, int index) {
  return index < 4 ? static_cast<uint8_t>(value >> (8 * index)) : 0;
}

}  // namespace

void AppendIntLE(std::string& out, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<char>(LittleEndianByte(value, i)));
}

void ByteReader::Assign(std::string_view bytes) {
  data_.assign(bytes);
  end_ = data_.size();
  cursor_ = 0;
  error_text_ = {};
}

uint32_t ByteReader::ReadIntLE(int width) {
  uint32_t value = 0;
  for (int i = 0; i < width && i < 4; ++i) {
    const std::size_t at = cursor_ + static_cast<std::size_t>(i);
    if (at < end_) value |= static_cast<uint32_t>(static_cast<uint8_t>(data_[at])) << (8 * i);
  }
  cursor_ = std::min(end_, cursor_ + static_cast<std::size_t>(std::max(width, 0)));
  return value;
}

std::string_view ByteReader::ReadBytes(std::size_t count) {
  const std::size_t taken = std::min(count, Remaining());
  const std::string_view bytes = std::string_view(data_).substr(cursor_, taken);
  cursor_ += taken;
  return bytes;
}

void ByteReader::ReadCString(std::string& out) {
  const std::string_view rest = std::string_view(data_).substr(cursor_, Remaining());
  const std::size_t nul = rest.find('\0');
  out.assign(rest.substr(0, nul));
  cursor_ = nul == std::string_view::npos ? end_ : cursor_ + nul + 1;
}

int ByteReader::AppendIntLE(uint32_t value, int width) {
  if (width > kMaxIntWidth) {
    error_text_ = kOverflowText;
    return kMalformedData;
  }
  zentrik::AppendIntLE(data_, value, width);
  return 0;
}

int ByteReader::WriteIntLEAt(int offset, uint32_t value, int width) {
  if (width > kMaxIntWidth) {
    error_text_ = kOverflowText;
    return kMalformedData;
  }
  if (offset == -1) return AppendIntLE(value, width);
  if (offset < 0 || width < 0 ||
      static_cast<std::size_t>(offset) + static_cast<std::size_t>(width) >= data_.size()) {
    return kMalformedData;
  }
  for (int i = 0; i < width; ++i) {
    data_[static_cast<std::size_t>(offset) + static_cast<std::size_t>(i)] =
        static_cast<char>(LittleEndianByte(value, i));
  }
  return 0;
}

}  // namespace zentrik

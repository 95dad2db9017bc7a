// Bounds-checked big-endian reading and writing of wire bytes, shared by every codec.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zentrik::codec {

/// Reads bytes front to back; every read checks the bytes left and moves nothing on failure.
class ByteCursor {
 public:
  explicit ByteCursor(std::string_view data) : data_(data) {}
  explicit ByteCursor(std::span<const std::uint8_t> data)
      : data_(reinterpret_cast<const char*>(data.data()), data.size()) {}

  /// The whole input, whatever has been read.
  std::string_view data() const { return data_; }
  std::size_t position() const { return pos_; }
  std::size_t remaining() const { return data_.size() - pos_; }
  bool at_end() const { return pos_ == data_.size(); }
  /// The bytes not yet read.
  std::string_view rest() const { return data_.substr(pos_); }

  /// Moves to an absolute position; false (and no move) beyond the end.
  bool Seek(std::size_t pos) {
    if (pos > data_.size()) return false;
    pos_ = pos;
    return true;
  }

  bool Skip(std::size_t count) {
    if (count > remaining()) return false;
    pos_ += count;
    return true;
  }

  /// The next byte without consuming it; false at the end.
  bool Peek(std::uint8_t& value) const {
    if (at_end()) return false;
    value = static_cast<std::uint8_t>(data_[pos_]);
    return true;
  }

  /// Reads an unsigned big-endian number of 1 to 8 bytes.
  bool ReadBigEndian(std::size_t width, std::uint64_t& value) {
    if (width < 1 || width > 8 || width > remaining()) return false;
    std::uint64_t result = 0;
    for (std::size_t i = 0; i < width; ++i) {
      result = (result << 8) | static_cast<std::uint8_t>(data_[pos_ + i]);
    }
    pos_ += width;
    value = result;
    return true;
  }

  bool ReadU8(std::uint8_t& value) { return ReadAs(1, value); }
  bool ReadU16(std::uint16_t& value) { return ReadAs(2, value); }
  bool ReadU32(std::uint32_t& value) { return ReadAs(4, value); }

  /// Takes the next `count` bytes as a view into the input.
  bool ReadBytes(std::size_t count, std::string_view& out) {
    if (count > remaining()) return false;
    out = data_.substr(pos_, count);
    pos_ += count;
    return true;
  }

  /// Takes the bytes up to `delimiter` and steps past it; without one, takes the rest.
  /// Answers whether the delimiter was found.
  bool ReadUntil(char delimiter, std::string_view& out) {
    std::size_t end = data_.find(delimiter, pos_);
    bool found = end != std::string_view::npos;
    if (!found) end = data_.size();
    out = data_.substr(pos_, end - pos_);
    pos_ = found ? end + 1 : end;
    return found;
  }

 private:
  template <typename T>
  bool ReadAs(std::size_t width, T& value) {
    std::uint64_t wide = 0;
    if (!ReadBigEndian(width, wide)) return false;
    value = static_cast<T>(wide);
    return true;
  }

  std::string_view data_;
  std::size_t pos_ = 0;
};

/// Appends big-endian numbers and raw bytes to a growable byte string.
class ByteWriter {
 public:
  explicit ByteWriter(std::string& out) : out_(out) {}

  /// Appends the low `width` bytes of the value, most significant first; nothing for width 0.
  void PutBigEndian(std::uint64_t value, std::size_t width) {
    for (std::size_t i = width; i > 0; --i) {
      out_.push_back(static_cast<char>(i > 8 ? 0 : (value >> (8 * (i - 1))) & 0xFF));
    }
  }
  void PutU8(std::uint8_t value) { out_.push_back(static_cast<char>(value)); }
  void PutU16(std::uint16_t value) { PutBigEndian(value, 2); }
  void PutU32(std::uint32_t value) { PutBigEndian(value, 4); }
  void PutBytes(std::string_view bytes) { out_.append(bytes); }
  /// The bytes and one NUL.
  void PutCString(std::string_view text) {
    out_.append(text);
    out_.push_back('\0');
  }

  std::size_t size() const { return out_.size(); }

 private:
  std::string& out_;
};

}  // namespace zentrik::codec

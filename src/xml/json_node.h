#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace zentrik::xml {

// A node of the JSON tree, kept small: links are node numbers in the parser's node table (0 means
// none) and texts are offsets into its text store.
// The fields are left unset in storage that no node uses yet; JsonNodeTable::emplace_back zeroes
// a node as it makes it.
struct JsonNode {
  uint32_t parent;
  uint32_t next;
  uint32_t first_child;
  uint32_t name;   // text of the key; 0 for array elements and members before their key
  uint32_t value;  // scalar text verbatim, strings with their quotes
  uint32_t start;  // offset of the node's first byte in the input
  uint32_t end;    // offset just past its last byte
  uint32_t child_count;
};

// The nodes in blocks of a fixed size: the table grows without the doubling slack of a vector,
// and a node number finds its node with a shift and a mask.
class JsonNodeTable {
 public:
  uint32_t size() const { return size_; }
  JsonNode& operator[](uint32_t i) { return blocks_[i >> kShift][i & kMask]; }
  const JsonNode& operator[](uint32_t i) const { return blocks_[i >> kShift][i & kMask]; }
  // A new blank node at the end.
  JsonNode& emplace_back() {
    if ((size_ >> kShift) == blocks_.size())
      blocks_.push_back(std::make_unique_for_overwrite<JsonNode[]>(kBlock));
    JsonNode& node = (*this)[size_++];
    node = JsonNode{};
    return node;
  }
  void pop_back() { --size_; }
  // Empties the table down to node 0. The blocks stay for the next document, as the parser's
  // text buffers keep theirs: a parser that reads document after document touches no new memory
  // once it has held its largest tree.
  void ResetToPlaceholder() {
    size_ = 0;
    emplace_back();
  }

 private:
  static constexpr uint32_t kShift = 10;
  static constexpr uint32_t kBlock = 1u << kShift;
  static constexpr uint32_t kMask = kBlock - 1;
  std::vector<std::unique_ptr<JsonNode[]>> blocks_;
  uint32_t size_ = 0;
};

// The texts of names and values, each a variable-length size and then its bytes, in one buffer
// that grows by doubling. Offset 0 is a placeholder, so that 0 can mean "no text".
class JsonTextStore {
 public:
  JsonTextStore() { Clear(); }
  // Down to the placeholder; the buffer stays for the next document.
  void Clear() {
    if (capacity_ == 0) Grow(1);
    bytes_[0] = '\0';
    size_ = 1;
  }
  uint32_t Add(std::string_view text) {
    const size_t n = text.size();
    if (capacity_ - size_ < n + kMaxHead) Grow(n + kMaxHead);
    const auto offset = static_cast<uint32_t>(size_);
    char* at = bytes_.get() + size_;
    size_t length = n;
    do {
      const auto part = static_cast<unsigned char>(length & 0x7F);
      length >>= 7;
      *at++ = static_cast<char>(length ? part | 0x80 : part);
    } while (length);
    if (n != 0) std::memcpy(at, text.data(), n);
    size_ = static_cast<size_t>(at + n - bytes_.get());
    return offset;
  }
  std::string_view At(uint32_t offset) const {
    if (offset == 0 || offset >= size_) return {};
    size_t length = 0;
    int shift = 0;
    size_t at = offset;
    while (at < size_ && shift < 64) {
      const auto part = static_cast<unsigned char>(bytes_[at++]);
      length |= static_cast<size_t>(part & 0x7F) << shift;
      shift += 7;
      if ((part & 0x80) == 0) break;
    }
    return std::string_view(bytes_.get() + at, std::min(length, size_ - at));
  }

 private:
  static constexpr size_t kMaxHead = 10;
  void Grow(size_t more) {
    size_t capacity = capacity_ < 256 ? 256 : capacity_;
    while (capacity - size_ < more) capacity *= 2;
    auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ != 0) std::memcpy(bytes.get(), bytes_.get(), size_);
    bytes_ = std::move(bytes);
    capacity_ = capacity;
  }
  std::unique_ptr<char[]> bytes_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace zentrik::xml

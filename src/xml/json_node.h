#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace zentrik::xml {

// A node of the JSON tree, kept small: links are node numbers in the parser's node table (0 means
// none) and texts are offsets into its text store.
struct JsonNode {
  uint32_t parent = 0;
  uint32_t next = 0;
  uint32_t first_child = 0;
  uint32_t name = 0;   // text of the key; 0 for array elements and members before their key
  uint32_t value = 0;  // scalar text verbatim, strings with their quotes
  uint32_t start = 0;  // offset of the node's first byte in the input
  uint32_t end = 0;    // offset just past its last byte
  uint32_t child_count = 0;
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
      blocks_.push_back(std::make_unique<JsonNode[]>(kBlock));
    JsonNode& node = (*this)[size_++];
    node = JsonNode{};
    return node;
  }
  void pop_back() { --size_; }
  // Empties the table down to node 0, keeping the first block only.
  void ResetToPlaceholder() {
    if (blocks_.size() > 1) blocks_.resize(1);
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

}  // namespace zentrik::xml

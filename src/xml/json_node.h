#pragma once

#include <cstdint>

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

}  // namespace zentrik::xml

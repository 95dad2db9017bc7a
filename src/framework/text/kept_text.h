#pragma once

// Received data that an engine keeps whole in memory (a message, an answer) grows in pieces
// from the receive loop, where no entry point catches std::bad_alloc.

#include <new>
#include <string>
#include <string_view>

#include "framework/text/text_limits.h"

namespace zentrik {

// Appends the piece, then CR LF when `line_end`: false, with the text as it was, when the
// result would pass the length a text may have or memory runs out. The data is then lost
// whole, and the engine ends its wait rather than read on.
inline bool AppendKept(std::string& text, std::string_view piece, bool line_end) {
  if (!CanGrowBy(text.size(), piece.size() + 2)) return false;
  const std::size_t size = text.size();
  try {
    text.append(piece);
    if (line_end) text.append("\r\n");
  } catch (const std::bad_alloc&) {
    text.resize(size);
    return false;
  }
  return true;
}

}  // namespace zentrik

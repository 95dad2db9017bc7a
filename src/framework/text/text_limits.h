#pragma once

// Texts cross the interface with int32 lengths, so no text may grow beyond INT32_MAX bytes.

#include <cstddef>
#include <cstdint>
#include <limits>

#include "framework/error_codes.h"

namespace zentrik {

inline constexpr std::size_t kMaxTextLength = std::numeric_limits<int32_t>::max();

// True when a text of current_size bytes can take added more bytes.
constexpr bool CanGrowBy(std::size_t current_size, std::size_t added) {
  return current_size <= kMaxTextLength && added <= kMaxTextLength - current_size;
}

}  // namespace zentrik

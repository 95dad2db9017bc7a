#pragma once

// Texts cross the interface with int32 lengths, so no text may grow beyond INT32_MAX bytes.

#include <cstddef>
#include <cstdint>
#include <limits>

#include "framework/error_codes.h"

namespace zentrik {

inline constexpr std::size_t kMaxTextLength = std::numeric_limits<int32_t>::max();

// The longest line a peer may send as one reply, status, greeting, header or listing line.
// No real server comes near it (the longest are search results of very large mailboxes);
// past it the peer is taken as broken, so the operation fails and the connection is closed.
// Bodies, literals and downloads are data, not lines, and are not bounded by it.
inline constexpr std::size_t kMaxPeerLineLength = std::size_t{16} << 20;

// The longest reply head a peer may send (its status line and header lines, those of interim
// replies included), in bytes and in lines. Real heads take a few kilobytes in a few dozen
// lines; one of endless short lines would take memory and time without limit, so past either
// bound the operation fails and the connection is closed.
inline constexpr std::size_t kMaxPeerHeadLength = 2 * kMaxPeerLineLength;
inline constexpr std::size_t kMaxPeerHeadLines = 10000;

// True when a text of current_size bytes can take added more bytes.
constexpr bool CanGrowBy(std::size_t current_size, std::size_t added) {
  return current_size <= kMaxTextLength && added <= kMaxTextLength - current_size;
}

}  // namespace zentrik

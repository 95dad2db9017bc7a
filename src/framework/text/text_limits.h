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

// One reply of several lines (continuation lines, and preliminary replies before the final
// one) is bounded as a whole too, in lines and in bytes: the longest real ones (a feature or
// help list, a status listing) have a few hundred lines. Past it the server is taken as
// broken, as for a long line. Listings and articles sent as data blocks are not replies.
inline constexpr std::size_t kMaxPeerReplyLines = 10000;
inline constexpr std::size_t kMaxPeerReplyBytes = kMaxPeerLineLength;

// A reply that a component reads as a document (an envelope, a feed, a multistatus, a JSON or
// REST answer) is kept whole in memory for its reader. Real documents stay far below this; a
// few kilobytes of compressed data can inflate to any size, so past it the reply is refused.
inline constexpr std::size_t kMaxDocumentReplyBytes = std::size_t{32} << 20;

// True when a text of current_size bytes can take added more bytes.
constexpr bool CanGrowBy(std::size_t current_size, std::size_t added) {
  return current_size <= kMaxTextLength && added <= kMaxTextLength - current_size;
}

}  // namespace zentrik

#include "transport/connection_map.h"

#include <array>
#include <cstddef>
#include <new>

namespace zentrik {
namespace {

constexpr std::array<int, 11> kSizes = {103,   1021,  2011,  3677,  6269,  10039,
                                        20023, 31153, 50123, 75997, 100109};

}  // namespace

int ConnectionMap::Resize(int count) {
  for (int size : kSizes) {
    if (size > count) {
      slots_.clear();
      slots_.reserve(static_cast<std::size_t>(size));
      size_ = size;
      return kOk;
    }
  }
  return kTooLarge;
}

int ConnectionMap::Insert(uint64_t socket, int slot) {
  if (static_cast<int>(slots_.size()) >= size_) return kFull;
  try {
    return slots_.emplace(socket, slot).second ? kOk : kDuplicate;
  } catch (const std::bad_alloc&) {
    // No room for the entry: the caller turns the connection away as for a full map, where
    // an escaping exception would leave it accepted but never routed its messages.
    return kFull;
  }
}

int ConnectionMap::Remove(uint64_t socket) { return slots_.erase(socket) ? kOk : kNotFound; }

int ConnectionMap::Find(uint64_t socket, int* slot) const {
  const auto it = slots_.find(socket);
  if (it == slots_.end()) return kNotFound;
  *slot = it->second;
  return kOk;
}

}  // namespace zentrik

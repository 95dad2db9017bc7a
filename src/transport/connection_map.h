#pragma once
// Finds the connection slot of an accepted socket. Its size is the number of slots the server
// offers: the first of a fixed row of primes above the count asked for, which is what
// MaxConnections reads back.

#include <cstdint>
#include <unordered_map>

namespace zentrik {

class ConnectionMap {
 public:
  enum Result : int { kOk = 0, kFull = 1, kDuplicate = 2, kNotFound = 3 };
  static constexpr int kTooLarge = 200;

  // Empties the map and sizes it for more than `count` connections; 200 for 100109 or more.
  int Resize(int count);
  int size() const { return size_; }

  int Insert(uint64_t socket, int slot);
  int Remove(uint64_t socket);
  int Find(uint64_t socket, int* slot) const;

 private:
  int size_ = 0;
  std::unordered_map<uint64_t, int> slots_;
};

}  // namespace zentrik

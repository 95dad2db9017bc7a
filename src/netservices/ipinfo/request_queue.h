#pragma once
// The outstanding asynchronous look-ups of one IPInfo object: up to 96 requests in order of
// submission, each with the result area the system writes its record into.
//
// The areas live apart from the object. A cancelled request's area is never reused or freed
// while the system may still write to it: it is set aside until its completion arrives, and
// kept for the life of the process when none does.

#include <array>
#include <memory>

#include "platform/host_lookup.h"

namespace zentrik::ipinfo {

class RequestQueue {
 public:
  static constexpr int kCapacity = 96;

  RequestQueue();
  ~RequestQueue();
  RequestQueue(const RequestQueue&) = delete;
  RequestQueue& operator=(const RequestQueue&) = delete;

  int count() const { return count_; }
  bool full() const { return count_ >= kCapacity; }
  // The lowest slot number that no request holds; the queue must not be full.
  int FreeSlot() const;
  // The area of a slot, made on first use.
  char* Area(int slot);
  void Append(platform::LookupTask task, int slot);
  // The position of the request, or -1.
  int Find(platform::LookupTask task) const;
  int SlotAt(int position) const { return slots_[static_cast<size_t>(position)]; }
  // Removes the request at a position; the later ones move down in order.
  void RemoveAt(int position);
  // Cancels the requests from position n on (n below 0 counts as 0).
  void Truncate(int n);

 private:
  int count_ = 0;
  std::array<platform::LookupTask, kCapacity> tasks_{};
  std::array<int, kCapacity> slots_{};
  std::array<std::unique_ptr<char[]>, kCapacity> areas_;
};

}  // namespace zentrik::ipinfo

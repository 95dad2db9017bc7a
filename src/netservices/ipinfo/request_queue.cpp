#include "netservices/ipinfo/request_queue.h"

namespace zentrik::ipinfo {

RequestQueue::RequestQueue() { slots_.fill(-1); }

RequestQueue::~RequestQueue() { Truncate(0); }

int RequestQueue::FreeSlot() const {
  for (int slot = 0; slot < kCapacity; ++slot) {
    bool taken = false;
    for (int i = 0; i < count_ && !taken; ++i) taken = slots_[static_cast<size_t>(i)] == slot;
    if (!taken) return slot;
  }
  return -1;
}

char* RequestQueue::Area(int slot) {
  auto& area = areas_[static_cast<size_t>(slot)];
  if (!area) area = std::make_unique<char[]>(platform::kHostEntrySize);
  return area.get();
}

void RequestQueue::Append(platform::LookupTask task, int slot) {
  tasks_[static_cast<size_t>(count_)] = task;
  slots_[static_cast<size_t>(count_)] = slot;
  ++count_;
}

int RequestQueue::Find(platform::LookupTask task) const {
  for (int i = 0; i < count_; ++i)
    if (tasks_[static_cast<size_t>(i)] == task) return i;
  return -1;
}

void RequestQueue::RemoveAt(int position) {
  for (int i = position; i + 1 < count_; ++i) {
    tasks_[static_cast<size_t>(i)] = tasks_[static_cast<size_t>(i) + 1];
    slots_[static_cast<size_t>(i)] = slots_[static_cast<size_t>(i) + 1];
  }
  --count_;
  tasks_[static_cast<size_t>(count_)] = 0;
  slots_[static_cast<size_t>(count_)] = -1;
}

void RequestQueue::Truncate(int n) {
  if (n < 0) n = 0;
  if (n >= count_) return;
  for (int i = n; i < count_; ++i) {
    const auto p = static_cast<size_t>(i);
    platform::CancelLookup(tasks_[p], std::move(areas_[static_cast<size_t>(slots_[p])]));
    tasks_[p] = 0;
    slots_[p] = -1;
  }
  count_ = n;
}

}  // namespace zentrik::ipinfo

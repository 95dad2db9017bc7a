#include "transport/receive_buffer.h"

#include <algorithm>
#include <cstring>

namespace zentrik {

bool ReceiveBuffer::SetCapacity(size_t capacity) {
  Clear();
  if (!data_.empty() && capacity == capacity_) return true;
  Free();
  try {
    // One spare byte, so a reader may put a NUL behind a line in place.
    data_.resize(capacity + 1);
  } catch (const std::bad_alloc&) {
    data_ = {};
    return false;
  }
  capacity_ = capacity;
  return true;
}

void ReceiveBuffer::Free() {
  data_ = {};
  capacity_ = 0;
  Clear();
}

void ReceiveBuffer::SetEol(std::string_view eol) {
  eol_.assign(eol);
  scanned_ = 0;
}

void ReceiveBuffer::Compact() {
  if (start_ == 0) return;
  if (count_) std::memmove(data_.data(), data_.data() + start_, count_);
  start_ = 0;
}

std::span<char> ReceiveBuffer::FreeSpace(size_t wanted) {
  if (data_.empty()) return {};
  size_t free = capacity_ - count_;
  if (free == 0 || free == start_) Compact();
  free = capacity_ - count_;
  if (wanted <= free && free != 0) {
    if (wanted > free - start_) Compact();
    return {data_.data() + start_ + count_, capacity_ - count_ - start_};
  }
  Compact();
  return {};
}

void ReceiveBuffer::Consume(size_t n) {
  start_ += n;
  count_ -= n;
  scanned_ = scanned_ > n ? scanned_ - n : 0;
  if (count_ == 0) start_ = 0;
}

std::string_view ReceiveBuffer::Take(size_t wanted) {
  if (count_ == 0) return {};
  const size_t n = (wanted == 0 || wanted > count_) ? count_ : wanted;
  std::string_view out(data_.data() + start_, n);
  Consume(n);
  return out;
}

size_t ReceiveBuffer::PartialEolTail() const {
  const std::string_view data = unread();
  if (split_any_ || eol_.size() < 2) return 0;
  for (size_t k = std::min(eol_.size() - 1, data.size()); k > 0; --k)
    if (data.substr(data.size() - k) == std::string_view(eol_).substr(0, k)) return k;
  return 0;
}

std::string_view ReceiveBuffer::TakePiece(bool more_may_follow) {
  if (count_ == 0) return {};
  size_t n = count_;
  if (more_may_follow) {
    n -= PartialEolTail();
    if (n == 0 && full()) n = 1;
  }
  return Take(n);
}

bool ReceiveBuffer::PushBack(std::string_view bytes) {
  if (bytes.size() > capacity_ - count_) return false;
  if (bytes.size() > capacity_ - start_ - count_) Compact();
  if (!bytes.empty()) std::memcpy(data_.data() + start_ + count_, bytes.data(), bytes.size());
  count_ += bytes.size();
  return true;
}

bool ReceiveBuffer::NextLine(std::string_view* line) {
  if (eol_.empty()) {
    *line = Take();
    return !line->empty();
  }
  if (split_any_) return NextLineAnyCrLf(line);
  const std::string_view data = unread();
  const size_t from = scanned_ >= eol_.size() ? scanned_ - (eol_.size() - 1) : 0;
  const size_t at = data.size() < eol_.size() ? std::string_view::npos : data.find(eol_, from);
  if (at == std::string_view::npos) {
    scanned_ = data.size();
    Compact();
    *line = {};
    return false;
  }
  *line = data.substr(0, at);
  scanned_ = 0;
  Consume(at + eol_.size());
  return true;
}

bool ReceiveBuffer::NextLineAnyCrLf(std::string_view* line) {
  if (count_ == 0) return false;
  if (pending_partner_ && data_[start_] == pending_partner_) Consume(1);
  pending_partner_ = 0;
  const std::string_view data = unread();
  size_t at = std::string_view::npos;
  for (size_t i = std::min(scanned_, data.size()); i < data.size(); ++i) {
    if (data[i] == '\r' || data[i] == '\n') {
      at = i;
      break;
    }
  }
  if (at == std::string_view::npos) {
    scanned_ = data.size();
    Compact();
    return false;
  }
  *line = data.substr(0, at);
  scanned_ = 0;
  const char end = data[at];
  if (at + 1 == data.size()) {
    Consume(at + 1);
    // The partner of CR is LF and the other way round (they add up to 23).
    pending_partner_ = static_cast<char>(23 - end);
  } else if (data[at + 1] + end == 23) {
    Consume(at + 2);
  } else {
    Consume(at + 1);
  }
  return true;
}

}  // namespace zentrik

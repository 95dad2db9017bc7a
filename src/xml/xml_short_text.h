#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "framework/text/small_copy.h"

namespace zentrik::xml {

// A growable text for names, values and element texts, copied and swapped without library
// calls: a document copies millions of short names, and in the DLL every call into the C
// runtime costs several times such a copy. Its buffer is kept when it is emptied.
class ShortText {
 public:
  ShortText() = default;
  ShortText(ShortText&& other) noexcept { swap(other); }
  ShortText& operator=(ShortText&& other) noexcept {
    swap(other);
    return *this;
  }
  ShortText(const ShortText&) = delete;
  ShortText& operator=(const ShortText&) = delete;

  std::string_view View() const { return {data_.get(), size_}; }
  operator std::string_view() const { return View(); }  // NOLINT(google-explicit-constructor)
  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  void clear() { size_ = 0; }
  // Keeps the first n bytes.
  void Truncate(size_t n) {
    if (n < size_) size_ = n;
  }
  // Drops the first n bytes.
  void EraseFront(size_t n) {
    if (n >= size_) {
      size_ = 0;
      return;
    }
    std::memmove(data_.get(), data_.get() + n, size_ - n);
    size_ -= n;
  }
  [[gnu::always_inline]] void push_back(char c) {
    if (size_ == capacity_) Grow(1);
    data_[size_++] = c;
  }

  [[gnu::always_inline]] void Append(std::string_view text) {
    if (text.size() > capacity_ - size_) Grow(text.size());
    CopySmall(data_.get() + size_, text.data(), text.size());
    size_ += text.size();
  }
  [[gnu::always_inline]] void Assign(std::string_view text) {
    size_ = 0;
    Append(text);
  }
  void swap(ShortText& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }
  // Empties the text and frees its buffer.
  void Release() {
    data_.reset();
    size_ = capacity_ = 0;
  }

 private:
  // Out of line: a grown buffer is the rare case.
  [[gnu::noinline]] void Grow(size_t more) {
    size_t capacity = capacity_ < 16 ? 16 : capacity_ * 2;
    while (capacity - size_ < more) capacity *= 2;
    auto data = std::make_unique_for_overwrite<char[]>(capacity);
    CopySmall(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
  }

  std::unique_ptr<char[]> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace zentrik::xml

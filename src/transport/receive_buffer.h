#pragma once
// The byte buffer a socket engine reads into and hands its data out of: as lines cut at an
// end-of-line sequence, as lines cut at any CR or LF, or as raw pieces. The unread bytes lie
// between start and start + count; they move to the front only when the room behind them
// runs out or no complete line is found. Lines are views into the buffer, valid until the
// next call that writes into or compacts it.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zentrik {

class ReceiveBuffer {
 public:
  // Empties the buffer; storage is kept when the capacity stays. False when out of memory
  // (the buffer is then without storage).
  bool SetCapacity(size_t capacity);
  size_t capacity() const { return capacity_; }
  size_t count() const { return count_; }
  bool empty() const { return count_ == 0; }
  // Forgets the stored bytes (the end-of-line settings stay).
  void Clear() {
    start_ = count_ = 0;
    scanned_ = 0;
  }
  void Free();

  // The end-of-line sequence; empty means no line splitting.
  void SetEol(std::string_view eol);
  const std::string& eol() const { return eol_; }
  // Lines end at any CR or LF.
  void set_split_any(bool on) {
    split_any_ = on;
    scanned_ = 0;
  }
  bool split_any() const { return split_any_; }
  void ClearPendingPartner() { pending_partner_ = 0; }

  void Compact();
  // Where the next bytes may be written; `wanted` 0 means any. Empty when the buffer is
  // full (or, with a wanted size, when more is wanted than fits behind the data).
  std::span<char> FreeSpace(size_t wanted = 0);
  bool full() const { return count_ == capacity_; }
  // Counts n bytes written into the free space.
  void Commit(size_t n) { count_ += n; }

  // Hands out up to `wanted` unread bytes (0: all) without looking for lines.
  std::string_view Take(size_t wanted = 0);
  // Hands out the stored bytes as a piece, keeping back a trailing start of the end-of-line
  // sequence that later bytes may complete; at least one byte when the buffer is full.
  std::string_view TakePiece(bool more_may_follow);
  // Copies bytes in behind the unread ones; false when they do not fit.
  bool PushBack(std::string_view bytes);

  // The next unit by the buffer's mode; false when there is none.
  bool NextLine(std::string_view* line);
  bool NextLineAnyCrLf(std::string_view* line);

  std::string_view unread() const { return {data_.data() + start_, count_}; }

 private:
  void Consume(size_t n);
  size_t PartialEolTail() const;

  std::vector<char> data_;
  size_t capacity_ = 0;
  size_t start_ = 0;
  size_t count_ = 0;
  std::string eol_;
  bool split_any_ = false;
  char pending_partner_ = 0;
  // How many unread bytes are known to hold no line end, so a long line is not rescanned
  // after every read.
  size_t scanned_ = 0;
};

}  // namespace zentrik

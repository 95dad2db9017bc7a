/*
 * Reads or writes codec data through one buffer, over a single file or a numbered set whose
 * current index lives in the owner's counter. Open comes first, as it fixes the direction and the
 * buffer size. Reads refill the buffer when it runs out, and writes collect in it until it is full
 * or flushed. In text mode CR LF in the file stands for LF in memory.
 */
#include "mime/codec_file_stream.h"

#include <algorithm>
#include <cstring>

#include "mime/codec_error.h"

namespace zentrik::mime {
namespace {

constexpr size_t kMaxPath = 1023;
constexpr size_t kMinBuffer = 1024;
constexpr size_t kMaxBuffer = 512 * 1024;
constexpr char kCtrlZ = 26;

size_t BufferSize(uint64_t wanted) {
  return static_cast<size_t>(std::clamp<uint64_t>(wanted, kMinBuffer, kMaxBuffer));
}

}  // namespace

CodecFileStream::CodecFileStream(uint32_t* split_counter, int format, bool overwrite,
                                 unsigned code_page, CodecProgress progress, int progress_step)
    : CodecStream(std::move(progress), progress_step),
      counter_(split_counter),
      format_(format),
      code_page_(code_page),
      file_(code_page) {
  overwrite_ = overwrite;
}

CodecFileStream::~CodecFileStream() {
  // An error here reaches nobody, so call Flush beforehand when the result matters.
  if (writing_) Flush();
  file_.Close();
}

std::string CodecFileStream::FilePath(uint32_t index) const {
  if (!split_) return path_;
  // The counter is joined as text: the path is never used as a format pattern.
  std::string number = std::to_string(index);
  if (number.size() < digits_) number.insert(0, digits_ - number.size(), '0');
  return prefix_ + number + extension_;
}

int CodecFileStream::Open(std::string_view path, CodecAccess access, bool binary,
                          uint64_t size_hint) {
  if (path.size() > kMaxPath) return kCodecNameTooLong;
  SetBinary(binary);
  path_ = std::string(path);
  size_t mark = path.find('?');
  split_ = counter_ != nullptr && mark != std::string_view::npos;
  if (split_) {
    prefix_ = std::string(path.substr(0, mark));
    digits_ = path.find_first_not_of('?', mark);
    digits_ = (digits_ == std::string_view::npos ? path.size() : digits_) - mark;
    extension_ = format_ == 0 ? ".UUE" : format_ == 1 ? ".B64" : ".Q_P";
  }
  uint32_t first = split_ ? *counter_ : 0;
  writing_ = access == CodecAccess::kWrite;
  if (writing_) {
    capacity_ = BufferSize(size_hint);
    return CreateCurrent();
  }
  if (!file_.OpenForRead(FilePath(first))) return kCodecCannotOpen;
  total_ = file_.Size().value_or(0);
  capacity_ = BufferSize(total_);
  if (split_) {
    // The progress total covers every part of the set that exists.
    for (uint32_t i = first + 1; file_.Exists(FilePath(i)); ++i) {
      CodecFile part(code_page_);
      if (part.OpenForRead(FilePath(i))) total_ += part.Size().value_or(0);
    }
    *counter_ = first;
  }
  return 0;
}

int CodecFileStream::CreateCurrent() {
  switch (file_.Create(FilePath(split_ ? *counter_ : 0), overwrite_)) {
    case CodecFile::CreateResult::kCreated:
      return 0;
    case CodecFile::CreateResult::kExists:
      return kCodecFileExists;
    case CodecFile::CreateResult::kFailed:
      break;
  }
  return kCodecCannotCreate;
}

bool CodecFileStream::Refill() {
  buffer_.resize(capacity_);
  // A file that isn't open counts as ended, so reading on after the last split file yields no
  // data.
  auto n = file_.is_open() ? file_.Read(buffer_) : std::optional<size_t>(0);
  pos_ = 0;
  if (!n) {
    buffer_.clear();
    error_ = kCodecCannotRead;
    return false;
  }
  buffer_.resize(*n);
  return *n > 0;
}

// The next byte of the data without taking it, moving on to the next split file when one
// ends; -1 at the end of the data or on a read error.
int CodecFileStream::Peek() {
  // Loops because the next split file may be empty, and then the one after it is tried.
  while (pos_ >= buffer_.size()) {
    if (error_ != 0) return -1;
    if (Refill()) break;
    if (error_ != 0 || !split_ || NextFile() != 0) return -1;
  }
  return static_cast<uint8_t>(buffer_[pos_]);
}

// Stays within the current file: unlike ReadLine and ReadRaw, it leaves moving to the next split
// file to the caller. A read error discards the partial block and returns 0.
size_t CodecFileStream::ReadBlock(std::span<char> out) {
  size_t done = 0;
  while (done < out.size()) {
    if (pos_ >= buffer_.size() && (error_ != 0 || !Refill())) break;
    size_t n = std::min(out.size() - done, buffer_.size() - pos_);
    std::memcpy(out.data() + done, buffer_.data() + pos_, n);
    pos_ += n;
    done += n;
  }
  consumed_ += done;
  ReportProgress(done);
  return error_ == kCodecCannotRead ? 0 : done;
}

size_t CodecFileStream::ReadLine(std::string& line, size_t maximum) {
  line.clear();
  size_t taken = 0;
  while (line.size() < maximum) {
    int c = Peek();
    if (c < 0) break;
    ++pos_;
    ++taken;
    line.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  if (error_ == kCodecCannotRead) {
    line.clear();
    return 0;
  }
  if (!binary_ && !line.empty()) {
    // For a maximum of 4, abc CR LF fills the line up to the CR; the LF is then taken too and the
    // result is abc LF, still 4 bytes.
    if (line.back() == '\r' && line.size() == maximum && Peek() == '\n') {
      // A CR LF cut by the size limit still reads as one line end.
      ++pos_;
      ++taken;
      line.back() = '\n';
    } else if (line.size() >= 2 && line.back() == '\n' && line[line.size() - 2] == '\r') {
      line.erase(line.size() - 2, 1);
    }
    // A Ctrl-Z goes when nothing follows it; if it stood alone, the line is empty and the 0
    // returned reads as the end of the data.
    if (line.back() == kCtrlZ && Peek() < 0) line.pop_back();
  }
  consumed_ += taken;
  ReportProgress(taken);
  return line.size();
}

// The view points into buffer_ and holds until a later read refills it. A piece ends where the
// buffer does, so it can be shorter than `maximum` with more data to come.
std::string_view CodecFileStream::ReadRaw(std::string&, size_t maximum) {
  // Peek moves on to the next file of a split set when one ends.
  if (Peek() < 0 || error_ == kCodecCannotRead) return {};
  const size_t n = std::min(maximum, buffer_.size() - pos_);
  const std::string_view piece(buffer_.data() + pos_, n);
  pos_ += n;
  consumed_ += n;
  ReportProgress(n);
  return piece;
}

int CodecFileStream::NextFile() {
  if (writing_) {
    // Must run before Close, as the buffered bytes belong to the file being left.
    Flush();
    processed_ = 0;
  }
  file_.Close();
  if (!split_) return kCodecNoMoreFiles;
  ++*counter_;
  if (writing_) {
    if (int rc = CreateCurrent(); rc != 0) return rc;
    return error_;
  }
  if (!file_.OpenForRead(FilePath(*counter_))) {
    // Keeps the counter on the last file that opened: after files 0, 1 and 2, the try for 3 fails
    // and it returns to 2.
    --*counter_;
    return kCodecNoMoreFiles;
  }
  return 0;
}

void CodecFileStream::Store(std::string_view bytes) {
  while (!bytes.empty()) {
    size_t n = std::min(bytes.size(), capacity_ - buffer_.size());
    buffer_.append(bytes.substr(0, n));
    bytes.remove_prefix(n);
    total_ += n;
    processed_ += n;
    // Flush empties the buffer even when the write fails, so the next call again finds room in it.
    if (buffer_.size() >= capacity_ && Flush() != 0) return;
  }
}

int CodecFileStream::PutByte(uint8_t byte) {
  char c = static_cast<char>(byte);
  return PutBytes(std::string_view(&c, 1));
}

int CodecFileStream::PutBytes(std::string_view bytes) {
  if (error_ != 0) return error_;
  if (binary_) {
    Store(bytes);
    return error_;
  }
  while (!bytes.empty() && error_ == 0) {
    size_t lf = bytes.find('\n');
    Store(bytes.substr(0, lf));
    if (lf == std::string_view::npos) break;
    Store("\r\n");
    bytes.remove_prefix(lf + 1);
  }
  return error_;
}

int CodecFileStream::Flush() {
  if (writing_ && !buffer_.empty()) {
    // An earlier error is kept, so the code reported is that of the first failure.
    if ((!file_.is_open() || !file_.Write(buffer_)) && error_ == 0) error_ = kCodecCannotWrite;
    buffer_.clear();
  }
  return error_;
}

}  // namespace zentrik::mime

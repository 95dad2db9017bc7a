#include "mime/codec_memory_stream.h"

#include <algorithm>
#include <cstring>

#include "mime/codec_error.h"

namespace zentrik::mime {
namespace {

constexpr uint64_t kMaxReserve = uint64_t{1} << 31;

}  // namespace

CodecMemoryStream::CodecMemoryStream(std::string_view data, CodecProgress progress,
                                     int progress_step)
    : CodecStream(std::move(progress), progress_step), data_(data) {
  total_ = data.size();
  ReportProgress(0);
}

CodecMemoryStream::CodecMemoryStream(std::string& out, uint64_t capacity, CodecProgress progress,
                                     int progress_step)
    : CodecStream(std::move(progress), progress_step), out_(&out), capacity_(capacity) {
  total_ = capacity;
  // Estimated capacities are close to the result; growing step by step would copy it often.
  if (capacity <= kMaxReserve) out.reserve(static_cast<size_t>(capacity));
  ReportProgress(0);
}

int CodecMemoryStream::Open(std::string_view, CodecAccess, bool binary, uint64_t) {
  SetBinary(binary);
  return 0;
}

size_t CodecMemoryStream::ReadBlock(std::span<char> out) {
  size_t n = std::min<uint64_t>(out.size(), data_.size() - processed_);
  std::memcpy(out.data(), data_.data() + processed_, n);
  ReportProgress(n);
  return n;
}

size_t CodecMemoryStream::ReadLine(std::string& line, size_t maximum) {
  line.clear();
  if (maximum < 2) return 0;
  std::string_view rest = data_.substr(processed_);
  size_t limit = std::min(rest.size(), maximum - 1);
  size_t end = 0;
  while (end < limit) {
    char c = rest[end++];
    if (c == '\n' || c == '\0') break;
  }
  size_t consumed = end;
  // A CR LF cut by the size limit still reads as one line end.
  if (!binary_ && end == limit && end < rest.size() && rest[end - 1] == '\r' && rest[end] == '\n')
    ++consumed;
  line.assign(rest.substr(0, end));
  if (!binary_ && consumed > end) {
    line.back() = '\n';
  } else if (!binary_ && end >= 2 && line[end - 1] == '\n' && line[end - 2] == '\r') {
    line.erase(end - 2, 1);
  }
  ReportProgress(consumed);
  return line.size();
}

std::string_view CodecMemoryStream::ReadRaw(std::string&, size_t maximum) {
  const std::string_view piece = data_.substr(processed_, maximum);
  ReportProgress(piece.size());
  return piece;
}

int CodecMemoryStream::PutRaw(std::string_view bytes) {
  if (out_->size() + bytes.size() > capacity_) {
    out_->append(bytes.substr(0, capacity_ - out_->size()));
    return error_ = kCodecOutputFull;
  }
  out_->append(bytes);
  return 0;
}

int CodecMemoryStream::PutByte(uint8_t byte) {
  if (error_ != 0) return error_;
  if (byte == '\n' && !binary_) return PutRaw("\r\n");
  char c = static_cast<char>(byte);
  return PutRaw(std::string_view(&c, 1));
}

int CodecMemoryStream::PutBytes(std::string_view bytes) {
  if (error_ != 0) return error_;
  if (binary_) return PutRaw(bytes);
  while (!bytes.empty()) {
    size_t lf = bytes.find('\n');
    if (int rc = PutRaw(bytes.substr(0, lf)); rc != 0 || lf == std::string_view::npos) return rc;
    if (int rc = PutRaw("\r\n"); rc != 0) return rc;
    bytes.remove_prefix(lf + 1);
  }
  return 0;
}

}  // namespace zentrik::mime

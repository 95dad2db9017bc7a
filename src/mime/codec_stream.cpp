#include "mime/codec_stream.h"

#include <array>

#include "mime/codec_error.h"

namespace zentrik::mime {

CodecStream::CodecStream(CodecProgress progress, int progress_step)
    : progress_(std::move(progress)), step_(progress_step < 0 ? 0 : progress_step) {}

CodecStream::~CodecStream() {
  if (!succeeded_ || step_ == 0 || processed_ == 0 || !progress_) return;
  for (; next_mark_ <= 100; next_mark_ += step_) progress_(next_mark_);
  if (100 % step_ != 0) progress_(100);
}

void CodecStream::ReportProgress(uint64_t count) {
  processed_ += count;
  if (step_ == 0 || !progress_) return;
  uint64_t percent = total_ == 0 ? 0 : processed_ * 100 / total_;
  while (percent >= static_cast<uint64_t>(next_mark_) && next_mark_ <= 100) {
    progress_(next_mark_);
    next_mark_ += step_;
  }
}

int CodecStream::PutBytes(std::string_view bytes) {
  for (char c : bytes) {
    if (int rc = PutByte(static_cast<uint8_t>(c)); rc != 0) return rc;
  }
  return 0;
}

int CodecStreamCopy(CodecStream& input, CodecStream& output) {
  std::array<char, 2048> block;
  int rc = 0;
  while (rc == 0) {
    size_t n = input.ReadBlock(block);
    if (n == 0) break;
    rc = output.PutString(std::string_view(block.data(), n));
  }
  if (rc == 0 && input.error() != 0) return kCodecCannotRead;
  return rc;
}

}  // namespace zentrik::mime

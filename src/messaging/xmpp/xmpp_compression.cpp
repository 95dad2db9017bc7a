#include "messaging/xmpp/xmpp_compression.h"

#include <new>

namespace zentrik::xmpp {
namespace {

constexpr std::size_t kBlock = 65536;

// Runs one direction until the input is used up and the output did not fill the buffer.
template <class Step>
int Run(z_stream& stream, std::string_view bytes, std::string& buffer, Step step,
        std::string_view& out) {
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  std::size_t produced = 0;
  for (;;) {
    if (buffer.size() < produced + kBlock) buffer.resize(produced + kBlock);
    const std::size_t space = buffer.size() - produced;
    stream.next_out = reinterpret_cast<Bytef*>(buffer.data() + produced);
    stream.avail_out = static_cast<uInt>(space);
    if (const int code = step(stream); code != 0) return code;
    produced += space - stream.avail_out;
    if (stream.avail_out != 0) break;
  }
  out = std::string_view(buffer.data(), produced);
  return 0;
}

}  // namespace

int StreamCompression::Deflate(std::string_view bytes, std::string_view& out) {
  try {
    if (!deflate_started_) {
      deflate_ = {};
      if (deflateInit(&deflate_, Z_BEST_SPEED) != Z_OK) return kCompressionInitFailed;
      deflate_started_ = true;
    }
    return Run(
        deflate_, bytes, deflate_out_,
        [](z_stream& s) {
          return deflate(&s, Z_FULL_FLUSH) == Z_STREAM_ERROR ? kDeflateFailed : 0;
        },
        out);
  } catch (const std::bad_alloc&) {
    return kCompressionOutOfMemory;
  }
}

int StreamCompression::StartInflate() {
  if (inflate_started_) return 0;
  inflate_ = {};
  if (inflateInit(&inflate_) != Z_OK) return kCompressionInitFailed;
  inflate_started_ = true;
  return 0;
}

namespace {

int InflateStep(z_stream& s) {
  const int r = inflate(&s, Z_FULL_FLUSH);
  return (r == Z_DATA_ERROR || r == Z_MEM_ERROR || r == Z_NEED_DICT || r == Z_STREAM_ERROR)
             ? kInflateFailed
             : 0;
}

}  // namespace

int StreamCompression::InflateEach(std::string_view bytes,
                                   const std::function<int(std::string_view)>& piece) {
  try {
    if (const int code = StartInflate(); code != 0) return code;
    // The piece is a buffer of this call: End from inside `piece` frees nothing it reads.
    std::string buffer(kBlock, '\0');
    inflate_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    inflate_.avail_in = static_cast<uInt>(bytes.size());
    for (;;) {
      inflate_.next_out = reinterpret_cast<Bytef*>(buffer.data());
      inflate_.avail_out = static_cast<uInt>(buffer.size());
      if (const int code = InflateStep(inflate_); code != 0) return code;
      const std::size_t produced = buffer.size() - inflate_.avail_out;
      const bool full = inflate_.avail_out == 0;
      if (produced != 0) {
        if (const int code = piece(std::string_view(buffer.data(), produced)); code != 0)
          return code;
        if (!inflate_started_) return 0;
      }
      if (!full) return 0;
    }
  } catch (const std::bad_alloc&) {
    return kCompressionOutOfMemory;
  }
}

void StreamCompression::End() {
  if (deflate_started_) deflateEnd(&deflate_);
  if (inflate_started_) inflateEnd(&inflate_);
  deflate_started_ = inflate_started_ = false;
  std::string().swap(deflate_out_);
  active_ = false;
}

}  // namespace zentrik::xmpp

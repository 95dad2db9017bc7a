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

int StreamCompression::Inflate(std::string_view bytes, std::string_view& out) {
  try {
    if (!inflate_started_) {
      inflate_ = {};
      if (inflateInit(&inflate_) != Z_OK) return kCompressionInitFailed;
      inflate_started_ = true;
    }
    return Run(
        inflate_, bytes, inflate_out_,
        [](z_stream& s) {
          const int r = inflate(&s, Z_FULL_FLUSH);
          return (r == Z_DATA_ERROR || r == Z_MEM_ERROR || r == Z_NEED_DICT || r == Z_STREAM_ERROR)
                     ? kInflateFailed
                     : 0;
        },
        out);
  } catch (const std::bad_alloc&) {
    return kCompressionOutOfMemory;
  }
}

void StreamCompression::End() {
  if (deflate_started_) deflateEnd(&deflate_);
  if (inflate_started_) inflateEnd(&inflate_);
  deflate_started_ = inflate_started_ = false;
  std::string().swap(deflate_out_);
  std::string().swap(inflate_out_);
  active_ = false;
}

}  // namespace zentrik::xmpp

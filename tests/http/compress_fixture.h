/*
 * Compresses a string in one zlib pass, with the framing a test picks, and makes numbered text to
 * feed it.
 */
#pragma once

// Compresses test bodies the way servers do, through zlib.

#include <zlib.h>

#include <string>
#include <string_view>

namespace zentrik::http::testing {

// The values are zlib window bits: negative means bare deflate, 15 the zlib wrapper, 15 + 16 = 31
// gzip.
enum class Wrapper { kRaw = -15, kZlib = 15, kGzip = 31 };

inline std::string Compress(std::string_view data, Wrapper wrapper) {
  z_stream z{};
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, static_cast<int>(wrapper), 8,
               Z_DEFAULT_STRATEGY);
  // Room for the worst case lets the single Z_FINISH call write the whole stream.
  std::string out(deflateBound(&z, static_cast<uLong>(data.size())) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Text that compresses well but not trivially.
inline std::string SampleText(std::size_t size) {
  std::string text;
  for (std::size_t i = 0; text.size() < size; ++i) text += "line " + std::to_string(i * 7) + "\n";
  text.resize(size);
  return text;
}

}  // namespace zentrik::http::testing

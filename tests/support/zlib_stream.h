#pragma once
// One step of a zlib stream for the tests' servers: runs `in` through deflate or inflate with
// the given flush and appends all it makes, however much that is.

#include <zlib.h>

#include <string>
#include <string_view>

namespace zentrik::test {

inline std::string ZlibStep(z_stream& z, std::string_view in, int (*step)(z_streamp, int),
                            int flush) {
  std::string out;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  char buffer[16384];
  do {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    step(&z, flush);
    out.append(buffer, sizeof buffer - z.avail_out);
  } while (z.avail_out == 0);
  return out;
}

}  // namespace zentrik::test

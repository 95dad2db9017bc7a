// Memory for the benchmarks that measure what a large file adds (the host build only).
#pragma once

#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace zentrik::bench {

// The most memory that each memory benchmark may add.
inline constexpr long kMemoryLimitKiB = 32 * 1024;

// The peak resident size of the process so far.
inline long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A file of `bytes` bytes (a whole number of MiB) that compresses poorly.
inline void WriteBigFile(const std::string& path, uint64_t bytes) {
  std::ofstream out(path, std::ios::binary);
  std::string block(1 << 20, '\0');
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 2654435761u >> 11);
  for (uint64_t done = 0; done < bytes; done += block.size())
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
}

}  // namespace zentrik::bench

#pragma once
// Small helpers of the tests that move files: a whole file's bytes read or written, an
// environment setting.

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace zentrik::test {

inline std::string ReadWholeFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteWholeFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

inline std::string EnvText(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// A file name in the temporary folder (TEMP under Windows, TMPDIR or /tmp elsewhere).
inline std::string TempPath(const char* name) {
  std::string dir = EnvText("TEMP");
  if (dir.empty()) dir = EnvText("TMPDIR");
  return (dir.empty() ? std::string("/tmp") : dir) + "/" + name;
}

}  // namespace zentrik::test

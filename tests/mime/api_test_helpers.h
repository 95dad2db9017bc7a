#pragma once
// What the component tests of this folder share: argument casts, test data, files.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zentrik::test {

inline int64_t Arg(const void* p) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(p)); }
inline const char* Text(int64_t value) {
  return reinterpret_cast<const char*>(static_cast<intptr_t>(value));
}
inline const char16_t* WideText(int64_t value) {
  return reinterpret_cast<const char16_t*>(static_cast<intptr_t>(value));
}

// Bytes of every value, in an order that no format keeps by accident.
inline std::string Pattern(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>((i * 13 + 5) % 256));
  return s;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A fresh folder named after the running test, removed afterwards.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix) {
    path_ = std::filesystem::temp_directory_path() /
            (prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() { std::filesystem::remove_all(path_); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string Path(const std::string& name) const { return (path_ / name).string(); }
  std::string Write(const std::string& name, const std::string& data) const {
    std::ofstream(Path(name), std::ios::binary) << data;
    return Path(name);
  }

 private:
  std::filesystem::path path_;
};

}  // namespace zentrik::test

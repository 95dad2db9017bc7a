#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zentrik::mime {

// The few file operations the codecs need, kept in one place so that the codecs do not
// depend on how a file is opened.
class CodecFile {
 public:
  enum class CreateResult { kCreated, kExists, kFailed };

  CreateResult Create(const std::string& path, bool overwrite);
  bool OpenForRead(const std::string& path);
  bool is_open() const { return file_ != nullptr; }
  std::optional<uint64_t> Size();
  // Returns the number of bytes read, or nothing when the read failed.
  std::optional<size_t> Read(std::span<char> out);
  bool Write(std::string_view bytes);
  // Closes the file; false when buffered data could not be written.
  bool Close();

  static bool Exists(const std::string& path);

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  std::string path_;
};

}  // namespace zentrik::mime

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace zentrik::mime {

// The file operations of the codec streams; paths are in the owner's code page and are
// opened through their UTF-16 form.
class CodecFile {
 public:
  enum class CreateResult { kCreated, kExists, kFailed };

  explicit CodecFile(unsigned code_page = 0) : code_page_(code_page) {}

  CreateResult Create(std::string_view path, bool overwrite);
  bool OpenForRead(std::string_view path);
  bool is_open() const { return file_.IsOpen(); }
  std::optional<uint64_t> Size();
  // The number of bytes read, or nothing when the read failed.
  std::optional<size_t> Read(std::span<char> out);
  bool Write(std::string_view bytes);
  void Close() { file_.Close(); }

  bool Exists(std::string_view path);

 private:
  bool Open(std::string_view path, platform::FileOpen mode);

  unsigned code_page_;
  platform::File file_;
};

}  // namespace zentrik::mime

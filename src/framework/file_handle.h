#pragma once

// A local file with the small status codes that the engines report for downloads, uploads and
// message files. A failed read or write closes the file, so later calls give kFileNotOpen.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace zentrik {

enum FileStatus : int {
  kFileOk = 0,
  kFileCannotRead = 3,
  kFileCannotWrite = 4,
  kFileNotOpen = 5,
  kFileReadFailed = 6,
  kFileWriteFailed = 7,
  kFileSeekFailed = 8,
  kFileShortRead = 10,
};

class FileHandle {
 public:
  // Opens an existing file for reading (shared for reading and writing) and moves to offset.
  int OpenForReadA(const std::string& name, uint64_t offset);
  int OpenForReadW(const std::u16string& name, uint64_t offset);
  // Offset 0 creates or truncates; another offset resumes an existing file at that offset,
  // cutting off what lay behind it. An offset past the file's end fails with kFileSeekFailed
  // and leaves the file unchanged.
  int OpenForWriteA(const std::string& name, uint64_t offset);
  int OpenForWriteW(const std::u16string& name, uint64_t offset);
  // Creates a file that must not exist yet.
  int CreateNewA(const std::string& name);

  // Reads exactly buffer.size() bytes; got receives the count actually read.
  int Read(std::span<char> buffer, std::size_t* got = nullptr);
  int WriteText(std::string_view bytes);

  bool IsOpen() const { return file_.IsOpen(); }
  void Close() { file_.Close(); }
  // The size of the open file; false when it cannot be read.
  bool Size(uint64_t* size) { return file_.IsOpen() && file_.Size(size); }

 private:
  template <typename Name>
  int OpenForRead(const Name& name, uint64_t offset);
  template <typename Name>
  int OpenForWrite(const Name& name, uint64_t offset);

  platform::File file_;
};

}  // namespace zentrik

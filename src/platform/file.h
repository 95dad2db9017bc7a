#pragma once

// What the library needs of the file system: one owner type for an open file, named in the
// object's narrow code page or in UTF-16.

#include <cstdint>
#include <string>
#include <string_view>

namespace zentrik::platform {

enum class FileOpen {
  kReadExisting,       // read, others may read and write
  kCreateTruncate,     // write, create or truncate, no sharing
  kReadWriteExisting,  // read and write an existing file, others may read and write
  kCreateNew,          // write, fail when the file exists, no sharing
};

class File {
 public:
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() { Close(); }

  bool Open(const std::string& name, FileOpen mode);
  bool Open(const std::u16string& name, FileOpen mode);
  bool IsOpen() const { return handle_ != kClosed; }
  void Close();

  bool Seek(uint64_t offset);
  // Reads up to count bytes; false on a failed read (got = 0 at the end of the file).
  bool Read(void* data, uint32_t count, uint32_t* got);
  bool Write(const void* data, uint32_t count);
  bool Size(uint64_t* size);
  // Ends the file at the current position.
  bool TruncateHere();

 private:
  static constexpr intptr_t kClosed = -1;
  intptr_t handle_ = kClosed;
};

bool DeleteFileNamed(const std::string& name);
bool DeleteFileNamed(const std::u16string& name);

inline constexpr int kTempNoFolder = 11;
inline constexpr int kTempNotCreated = 12;

// Creates a new empty file with a unique name from a three-letter prefix, in folder or, when it is
// empty, in the system's temporary folder; 0, 11 without a temporary folder, 12 when none could be
// created.
int CreateTempFileName(std::string& path, std::string_view prefix, std::string_view folder);

}  // namespace zentrik::platform

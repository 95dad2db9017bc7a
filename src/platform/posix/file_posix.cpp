// A stand-in for the sanitizer build: POSIX calls with the same meaning as the Windows ones.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/codepage.h"
#include "platform/file.h"

namespace zentrik::platform {
namespace {

constexpr unsigned kUtf8 = 65001;

int FlagsFor(FileOpen mode) {
  switch (mode) {
    case FileOpen::kReadExisting:
      return O_RDONLY;
    case FileOpen::kCreateTruncate:
      return O_WRONLY | O_CREAT | O_TRUNC;
    case FileOpen::kReadWriteExisting:
      return O_RDWR;
    case FileOpen::kCreateNew:
      break;
  }
  return O_WRONLY | O_CREAT | O_EXCL;
}

std::string Utf8Name(const std::u16string& name) { return FromUtf16(name, kUtf8); }

// The stand-in reads Windows paths: a backslash separates folders.
std::string PosixPath(std::string name) {
  for (char& c : name)
    if (c == '\\') c = '/';
  return name;
}

}  // namespace

bool File::Open(const std::string& name, FileOpen mode) {
  Close();
  const int fd = ::open(PosixPath(name).c_str(), FlagsFor(mode) | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  handle_ = fd;
  return true;
}

bool File::Open(const std::u16string& name, FileOpen mode) { return Open(Utf8Name(name), mode); }

void File::Close() {
  if (handle_ == kClosed) return;
  ::close(static_cast<int>(handle_));
  handle_ = kClosed;
}

bool File::Seek(uint64_t offset) {
  return IsOpen() && ::lseek(static_cast<int>(handle_), static_cast<off_t>(offset), SEEK_SET) >= 0;
}

bool File::Read(void* data, uint32_t count, uint32_t* got) {
  const ssize_t n = IsOpen() ? ::read(static_cast<int>(handle_), data, count) : -1;
  *got = n > 0 ? static_cast<uint32_t>(n) : 0;
  return n >= 0;
}

bool File::Write(const void* data, uint32_t count) {
  return IsOpen() && ::write(static_cast<int>(handle_), data, count) == static_cast<ssize_t>(count);
}

bool File::TruncateHere() {
  if (!IsOpen()) return false;
  const off_t at = ::lseek(static_cast<int>(handle_), 0, SEEK_CUR);
  return at >= 0 && ::ftruncate(static_cast<int>(handle_), at) == 0;
}

bool File::Size(uint64_t* size) {
  struct stat info;
  if (!IsOpen() || ::fstat(static_cast<int>(handle_), &info) != 0) return false;
  *size = static_cast<uint64_t>(info.st_size);
  return true;
}

bool DeleteFileNamed(const std::string& name) { return ::unlink(PosixPath(name).c_str()) == 0; }

bool DeleteFileNamed(const std::u16string& name) { return DeleteFileNamed(Utf8Name(name)); }

int CreateTempFileName(std::string& path, std::string_view prefix, std::string_view folder) {
  std::string dir(folder);
  if (dir.empty()) {
    const char* tmp = ::getenv("TMPDIR");
    dir = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
  }
  if (dir.back() != '/') dir.push_back('/');
  std::string pattern = dir + std::string(prefix.substr(0, 3)) + "XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return kTempNotCreated;
  ::close(fd);
  path = pattern;
  return 0;
}

}  // namespace zentrik::platform

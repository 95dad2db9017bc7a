#include <windows.h>

#include "platform/file.h"

namespace zentrik::platform {
namespace {

HANDLE AsHandle(intptr_t value) { return reinterpret_cast<HANDLE>(value); }

struct OpenArgs {
  DWORD access;
  DWORD share;
  DWORD disposition;
};

OpenArgs ArgsFor(FileOpen mode) {
  switch (mode) {
    case FileOpen::kReadExisting:
      return {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING};
    case FileOpen::kCreateTruncate:
      return {GENERIC_WRITE, 0, CREATE_ALWAYS};
    case FileOpen::kReadWriteExisting:
      return {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING};
    case FileOpen::kCreateNew:
      break;
  }
  return {GENERIC_WRITE, 0, CREATE_NEW};
}

}  // namespace

bool File::Open(const std::string& name, FileOpen mode) {
  Close();
  const OpenArgs a = ArgsFor(mode);
  HANDLE h = CreateFileA(name.c_str(), a.access, a.share, nullptr, a.disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  handle_ = reinterpret_cast<intptr_t>(h);
  return true;
}

bool File::Open(const std::u16string& name, FileOpen mode) {
  Close();
  const OpenArgs a = ArgsFor(mode);
  HANDLE h = CreateFileW(reinterpret_cast<const wchar_t*>(name.c_str()), a.access, a.share, nullptr,
                         a.disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  handle_ = reinterpret_cast<intptr_t>(h);
  return true;
}

void File::Close() {
  if (handle_ == kClosed) return;
  CloseHandle(AsHandle(handle_));
  handle_ = kClosed;
}

bool File::Seek(uint64_t offset) {
  LARGE_INTEGER distance;
  distance.QuadPart = static_cast<LONGLONG>(offset);
  return IsOpen() && SetFilePointerEx(AsHandle(handle_), distance, nullptr, FILE_BEGIN) != 0;
}

bool File::Read(void* data, uint32_t count, uint32_t* got) {
  DWORD read = 0;
  const bool ok = IsOpen() && ReadFile(AsHandle(handle_), data, count, &read, nullptr) != 0;
  *got = ok ? read : 0;
  return ok;
}

bool File::Write(const void* data, uint32_t count) {
  DWORD written = 0;
  return IsOpen() && WriteFile(AsHandle(handle_), data, count, &written, nullptr) != 0 &&
         written == count;
}

bool File::TruncateHere() { return IsOpen() && SetEndOfFile(AsHandle(handle_)) != 0; }

bool File::Size(uint64_t* size) {
  LARGE_INTEGER value;
  if (!IsOpen() || GetFileSizeEx(AsHandle(handle_), &value) == 0) return false;
  *size = static_cast<uint64_t>(value.QuadPart);
  return true;
}

bool DeleteFileNamed(const std::string& name) { return DeleteFileA(name.c_str()) != 0; }

bool DeleteFileNamed(const std::u16string& name) {
  return DeleteFileW(reinterpret_cast<const wchar_t*>(name.c_str())) != 0;
}

int CreateTempFileName(std::string& path, std::string_view prefix, std::string_view folder) {
  std::string dir(folder);
  if (dir.empty()) {
    char temp[MAX_PATH + 1];
    const DWORD n = GetTempPathA(sizeof temp, temp);
    if (n == 0 || n > MAX_PATH) return kTempNoFolder;
    dir.assign(temp, n);
  }
  char name[MAX_PATH + 1];
  const std::string pre(prefix.substr(0, 3));
  if (GetTempFileNameA(dir.c_str(), pre.c_str(), 0, name) == 0) return kTempNotCreated;
  path = name;
  return 0;
}

}  // namespace zentrik::platform

#include "framework/file_handle.h"

#include <algorithm>
#include <limits>

namespace zentrik {

template <typename Name>
int FileHandle::OpenForRead(const Name& name, uint64_t offset) {
  const bool opened = file_.Open(name, platform::FileOpen::kReadExisting);
  if (offset != 0) return opened && file_.Seek(offset) ? kFileOk : kFileSeekFailed;
  return opened ? kFileOk : kFileCannotRead;
}

template <typename Name>
int FileHandle::OpenForWrite(const Name& name, uint64_t offset) {
  if (offset == 0) {
    return file_.Open(name, platform::FileOpen::kCreateTruncate) ? kFileOk : kFileCannotWrite;
  }
  if (!file_.Open(name, platform::FileOpen::kReadWriteExisting)) return kFileCannotWrite;
  // An offset past the end would leave a gap of zero bytes before the new data: the file is
  // left as it is.
  uint64_t size = 0;
  if (!file_.Size(&size) || offset > size) {
    file_.Close();
    return kFileSeekFailed;
  }
  // What lay past the offset is replaced: left in place, it would follow the new data.
  return file_.Seek(offset) && file_.TruncateHere() ? kFileOk : kFileSeekFailed;
}

int FileHandle::OpenForReadA(const std::string& name, uint64_t offset) {
  return OpenForRead(name, offset);
}

int FileHandle::OpenForReadW(const std::u16string& name, uint64_t offset) {
  return OpenForRead(name, offset);
}

int FileHandle::OpenForWriteA(const std::string& name, uint64_t offset) {
  return OpenForWrite(name, offset);
}

int FileHandle::OpenForWriteW(const std::u16string& name, uint64_t offset) {
  return OpenForWrite(name, offset);
}

int FileHandle::CreateNewA(const std::string& name) {
  return file_.Open(name, platform::FileOpen::kCreateNew) ? kFileOk : kFileCannotWrite;
}

int FileHandle::Read(std::span<char> buffer, std::size_t* got) {
  if (got != nullptr) *got = 0;
  if (!file_.IsOpen()) return kFileNotOpen;
  std::size_t total = 0;
  while (total < buffer.size()) {
    const std::size_t want =
        std::min<std::size_t>(buffer.size() - total, std::numeric_limits<uint32_t>::max());
    uint32_t n = 0;
    if (!file_.Read(buffer.data() + total, static_cast<uint32_t>(want), &n)) {
      file_.Close();
      return kFileReadFailed;
    }
    if (n == 0) break;
    total += n;
  }
  if (got != nullptr) *got = total;
  if (total < buffer.size()) {
    file_.Close();
    return kFileShortRead;
  }
  return kFileOk;
}

int FileHandle::WriteText(std::string_view bytes) {
  if (!file_.IsOpen()) return kFileNotOpen;
  while (!bytes.empty()) {
    const std::size_t n = std::min<std::size_t>(bytes.size(), std::numeric_limits<uint32_t>::max());
    if (!file_.Write(bytes.data(), static_cast<uint32_t>(n))) {
      file_.Close();
      return kFileWriteFailed;
    }
    bytes.remove_prefix(n);
  }
  return kFileOk;
}

}  // namespace zentrik

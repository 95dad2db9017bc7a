/*
 * Opens, sizes, reads and writes one file through platform::File, after turning the path from the
 * owner's code page into UTF-16. Creating and opening for read share Open, and failures come back
 * as result values.
 */
#include "mime/codec_file.h"

#include <algorithm>
#include <limits>

#include "platform/codepage.h"

namespace zentrik::mime {
namespace {

constexpr size_t kMaxIo = std::numeric_limits<uint32_t>::max();

}  // namespace

bool CodecFile::Open(std::string_view path, platform::FileOpen mode) {
  bool ok = false;
  std::u16string wide = platform::ToUtf16(path, code_page_, &ok);
  return ok && !wide.empty() && file_.Open(wide, mode);
}

CodecFile::CreateResult CodecFile::Create(std::string_view path, bool overwrite) {
  if (Open(path, overwrite ? platform::FileOpen::kCreateTruncate : platform::FileOpen::kCreateNew))
    return CreateResult::kCreated;
  // Exists probes by opening for read, so a file that is there but can't be read gives kFailed,
  // not kExists.
  return !overwrite && Exists(path) ? CreateResult::kExists : CreateResult::kFailed;
}

bool CodecFile::OpenForRead(std::string_view path) {
  return Open(path, platform::FileOpen::kReadExisting);
}

bool CodecFile::Exists(std::string_view path) {
  // A separate object does the probe, so the file held by this one stays as it is.
  CodecFile probe(code_page_);
  return probe.OpenForRead(path);
}

std::optional<uint64_t> CodecFile::Size() {
  uint64_t size = 0;
  if (!file_.Size(&size)) return std::nullopt;
  return size;
}

std::optional<size_t> CodecFile::Read(std::span<char> out) {
  uint32_t got = 0;
  if (!file_.Read(out.data(), static_cast<uint32_t>(std::min(out.size(), kMaxIo)), &got))
    return std::nullopt;
  return got;
}

bool CodecFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    // One call takes a 32-bit length, so 5368709120 bytes go out as 4294967295 and then
    // 1073741825.
    size_t n = std::min(bytes.size(), kMaxIo);
    if (!file_.Write(bytes.data(), static_cast<uint32_t>(n))) return false;
    bytes.remove_prefix(n);
  }
  return true;
}

}  // namespace zentrik::mime

#include "mime/codec_file.h"

#include <cerrno>
#include <filesystem>

namespace zentrik::mime {

CodecFile::CreateResult CodecFile::Create(const std::string& path, bool overwrite) {
  file_.reset(std::fopen(path.c_str(), overwrite ? "wb" : "wbx"));
  if (!file_) return !overwrite && errno == EEXIST ? CreateResult::kExists : CreateResult::kFailed;
  // The codec streams buffer on their own, so every write reaches the system and fails there.
  std::setvbuf(file_.get(), nullptr, _IONBF, 0);
  return CreateResult::kCreated;
}

bool CodecFile::OpenForRead(const std::string& path) {
  file_.reset(std::fopen(path.c_str(), "rb"));
  path_ = path;
  return file_ != nullptr;
}

std::optional<uint64_t> CodecFile::Size() {
  std::error_code ec;
  if (!file_) return std::nullopt;
  auto size = std::filesystem::file_size(path_, ec);
  if (ec) return std::nullopt;
  return static_cast<uint64_t>(size);
}

std::optional<size_t> CodecFile::Read(std::span<char> out) {
  size_t n = std::fread(out.data(), 1, out.size(), file_.get());
  if (n < out.size() && std::ferror(file_.get())) return std::nullopt;
  return n;
}

bool CodecFile::Write(std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) == bytes.size();
}

bool CodecFile::Close() {
  if (!file_) return true;
  bool ok = std::fclose(file_.release()) == 0;
  return ok;
}

bool CodecFile::Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace zentrik::mime

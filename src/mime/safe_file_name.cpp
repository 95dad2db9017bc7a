#include "mime/safe_file_name.h"

#include "framework/text/string_helpers.h"

namespace zentrik::mime {
namespace {

constexpr std::string_view kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
constexpr std::string_view kNumberedDevices[] = {"COM", "LPT"};

bool IsDeviceName(std::string_view name) {
  // Windows treats "nul.txt" and "nul " as the device too.
  std::string_view stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  for (auto device : kDevices) {
    if (EqualsNoCase(stem, device)) return true;
  }
  for (auto device : kNumberedDevices) {
    if (stem.size() == 4 && EqualsNoCase(stem.substr(0, 3), device) && stem[3] >= '0' &&
        stem[3] <= '9') {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string_view LastPathComponent(std::string_view name) {
  size_t cut = name.find_last_of("\\/:");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

bool IsCreatableFileName(std::string_view name) {
  if (name.find_first_not_of('.') == std::string_view::npos) return false;
  return !IsDeviceName(name);
}

bool EndsInFolderSeparator(std::string_view path) {
  return !path.empty() && (path.back() == '\\' || path.back() == '/');
}

}  // namespace zentrik::mime

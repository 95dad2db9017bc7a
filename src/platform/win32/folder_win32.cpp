#include <windows.h>

#include "platform/folder.h"

namespace zentrik::platform {

unsigned FindFiles(const std::string& pattern, std::vector<std::string>* names) {
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA(pattern.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return GetLastError();
  do {
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names->push_back(data.cFileName);
  } while (FindNextFileA(search, &data));
  FindClose(search);
  return names->empty() ? kSystemFileNotFound : 0;
}

unsigned RenameFile(const std::string& from, const std::string& to) {
  return MoveFileA(from.c_str(), to.c_str()) ? 0 : GetLastError();
}

bool SetCurrentFolder(const std::string& folder) {
  return SetCurrentDirectoryA(folder.c_str()) != 0;
}

unsigned LastSystemError() { return GetLastError(); }

}  // namespace zentrik::platform

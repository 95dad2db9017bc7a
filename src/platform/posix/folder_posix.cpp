// The stand-in reads Windows paths: a backslash separates folders.
#include <dirent.h>
#include <errno.h>
#include <fnmatch.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>

#include "platform/folder.h"

namespace zentrik::platform {
namespace {

unsigned g_last_error = 0;

std::string PosixPath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

unsigned FromErrno() {
  g_last_error = errno == ENOENT ? kSystemFileNotFound : 5;  // 5: access denied
  return g_last_error;
}

}  // namespace

unsigned FindFiles(const std::string& pattern, std::vector<std::string>* names) {
  const std::string path = PosixPath(pattern);
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string mask = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return g_last_error = kSystemPathNotFound;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_type == DT_DIR) continue;
    if (fnmatch(mask.c_str(), entry->d_name, 0) == 0) names->push_back(entry->d_name);
  }
  closedir(dir);
  return names->empty() ? (g_last_error = kSystemFileNotFound) : 0;
}

unsigned RenameFile(const std::string& from, const std::string& to) {
  const std::string target = PosixPath(to);
  if (access(target.c_str(), F_OK) == 0) return g_last_error = 183;  // already exists
  return ::rename(PosixPath(from).c_str(), target.c_str()) == 0 ? 0 : FromErrno();
}

bool SetCurrentFolder(const std::string& folder) { return chdir(PosixPath(folder).c_str()) == 0; }

unsigned LastSystemError() { return errno == EEXIST ? 80 : errno == ENOENT ? 3 : g_last_error; }

}  // namespace zentrik::platform

#pragma once
// Folder operations that mail queues and HTML mail need: listing the files that match a
// pattern, renaming, the process's current directory and the system's last error code.

#include <string>
#include <vector>

namespace zentrik::platform {

inline constexpr unsigned kSystemFileNotFound = 2;
inline constexpr unsigned kSystemPathNotFound = 3;

// The names (without folder) of the files matching a pattern such as "dir\*.queued", in the
// order the system returns them. 0, or the system's code (2 when nothing matches, 3 when the
// folder does not exist).
unsigned FindFiles(const std::string& pattern, std::vector<std::string>* names);
// 0, or the system's code.
unsigned RenameFile(const std::string& from, const std::string& to);
bool SetCurrentFolder(const std::string& folder);
unsigned LastSystemError();

}  // namespace zentrik::platform

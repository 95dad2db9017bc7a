#pragma once

#include <string_view>

namespace zentrik::mime {

// The part of a name found inside encoded data after its last backslash, slash or colon,
// so that the sender never chooses a folder.
std::string_view LastPathComponent(std::string_view name);
// False for a name no file should be created under: empty, all dots, or a device name.
bool IsCreatableFileName(std::string_view name);
// True when a path names a folder to put a file into (it ends in a backslash or slash).
bool EndsInFolderSeparator(std::string_view path);

}  // namespace zentrik::mime

#pragma once
// The file record with which the copy program announces a file: "C", the octal mode, a
// blank, the decimal size, a blank and the name.

#include <cstdint>
#include <string_view>

namespace zentrik::rcp {

// True for a well-formed record (the LF already removed); `size` receives the file size.
bool ParseFileRecord(std::string_view record, int64_t* size);

}  // namespace zentrik::rcp

#pragma once
// The remote file name as a word of the server's shell command: a name can never add
// commands, options or redirections, whatever bytes it holds.

#include <string>
#include <string_view>

namespace zentrik::rcp {

// A leading "-" gets "./" before it; a name holding anything but letters, digits, bytes
// above 127 and ._-/\+,:@%=~*? goes in single quotes (each ' as '\''), a leading "~/" left
// outside so that the server's shell still expands it.
std::string QuoteRemoteFile(std::string_view name);

}  // namespace zentrik::rcp

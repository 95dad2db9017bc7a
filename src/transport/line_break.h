#pragma once
// The library-wide rule for single-line arguments of a protocol command: a CR or LF in one
// would start a command of its own, so such an argument sends nothing and fails the call.

#include <string_view>

namespace zentrik {

// What every refusal of such an argument says.
inline constexpr char kLineBreakInArgument[] = "The argument must not contain CR or LF.";

inline bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace zentrik

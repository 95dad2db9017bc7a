#pragma once
// The library-wide rule for single-line arguments of a protocol command: a CR or LF in one
// would start a command of its own, so such an argument sends nothing and fails the call.
// Every line client checks the command and its argument through TcpClient::SendCommand;
// engines that build or queue a line themselves check it with these before anything goes out.

#include <string_view>

namespace zentrik {

inline constexpr char kArgumentLineBreakText[] = "The argument must not contain CR or LF.";
inline constexpr char kArgumentControlText[] = "The argument must not contain control characters.";

inline bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

inline bool IsControlByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 0x20 || b == 0x7F;
}

// Any byte below 0x20 (TAB, CR and LF included) or DEL.
inline bool HasControlByte(std::string_view text) {
  for (const char c : text)
    if (IsControlByte(c)) return true;
  return false;
}

}  // namespace zentrik

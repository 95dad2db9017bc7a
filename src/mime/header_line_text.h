#pragma once

#include <string>
#include <string_view>

namespace zentrik::mime {

// A text made safe for one header line: trailing CR and LF are dropped, a CR LF before a
// blank or tab stays a fold, and every other CR or LF becomes a blank, so that the text
// can never add header lines.
std::string SafeHeaderLineText(std::string_view text);

}  // namespace zentrik::mime

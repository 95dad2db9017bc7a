#pragma once

#include <string>
#include <string_view>

namespace zentrik::mime {

// A text made safe for one header line: trailing CR and LF are dropped, a CR LF before a
// blank or tab stays a fold, and every other CR or LF becomes a blank, so that the text
// can never add header lines.
std::string SafeHeaderLineText(std::string_view text);

// Appends the caller's header lines, each ending in CR LF (a CR LF or a bare LF ends a
// line). Only "Name: value" lines and their continuations are taken: a blank line would end
// the header block early, and a bare CR or a line that is no field would reach the peer as
// something other than a header, so any of them makes it false (the block is then partly
// written and must not be used).
bool AppendHeaderLines(std::string& block, std::string_view text);

}  // namespace zentrik::mime

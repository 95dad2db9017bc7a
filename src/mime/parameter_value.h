#pragma once

#include <string>
#include <string_view>

namespace zentrik::mime {

// The value of a parameter, given the text just behind "name=": CR LF pairs are removed;
// a quoted value runs to the next double quote (or the end), any other to the first byte
// below 33 or ";". Backslash escapes are not read.
std::string ExtractParameterValue(std::string_view text);
// The text without comments in parentheses (not nested), trimmed of blanks.
std::string StripComments(std::string_view text);
// The text with its encoded words decoded, without charset conversion.
int DecodeWordsInto(std::string& out, std::string_view text);

}  // namespace zentrik::mime

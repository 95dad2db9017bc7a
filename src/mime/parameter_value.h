#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zentrik::mime {

// A received parameter value: `text` as the narrow reads give it, and `utf8` its exact text
// where its charset is known (empty where `text` reads exactly in the object's code page).
struct ParameterText {
  std::string text;
  std::string utf8;
};

// The value of a parameter, given the text just behind "name=": CR LF pairs are removed;
// a quoted value is a quoted string (a backslash takes the next byte as it is) that runs to
// the closing double quote (or the end), any other value runs to the first byte below 33
// or ";".
std::string ExtractParameterValue(std::string_view text);
// The value that the extended form of parameter `name` gives in a parameter text: either
// `name*=charset'language'%XX...` or the sections `name*0`, `name*1*`, ... joined in order,
// with the encoded sections' bytes converted from the declared charset to `code_page` (and,
// for `utf8`, to UTF-8). Nothing when the text has neither form.
std::optional<ParameterText> ExtendedParameterValue(std::string_view params, std::string_view name,
                                                    unsigned code_page);
// The text without comments in parentheses (not nested), trimmed of blanks.
std::string StripComments(std::string_view text);
// The text with its encoded words decoded, without charset conversion.
int DecodeWordsInto(std::string& out, std::string_view text);
// A parameter value with its encoded words decoded: `text` as DecodeWordsInto gives it, `utf8`
// with each word converted from its charset, where the value is ASCII around its words.
ParameterText DecodedParameterWords(std::string_view value, unsigned code_page);

}  // namespace zentrik::mime

#pragma once

#include <string_view>

namespace zentrik::mime {

// The Windows code page of a charset name, or `fallback` when the name is not known.
int CharsetCodePage(std::string_view name, int fallback);

}  // namespace zentrik::mime

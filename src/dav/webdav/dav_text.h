#pragma once
// Text helpers of the DAV bodies and replies: entity decoding of reply texts and escaping of
// plain texts that go into request bodies.

#include <string>
#include <string_view>

#include "framework/text/text_ops.h"

namespace zentrik::dav {

// Appends `text` with the five predefined entities and numeric character references decoded;
// a numeric reference becomes its character in `code_page` (0 = ANSI). Anything that is no
// valid reference is copied unchanged.
void DecodeXmlEntities(std::string& out, std::string_view text, unsigned code_page);

// Appends `text` escaped for element content or a quoted attribute value: <, >, the double
// quote and every & that begins no predefined or numeric reference. Other bytes stay.
void AppendEscapedXml(std::string& out, std::string_view text);

using ::zentrik::IsValidUtf8;

}  // namespace zentrik::dav

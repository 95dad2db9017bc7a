#pragma once
// Text helpers of the DAV bodies and replies: entity decoding of reply texts and escaping of
// plain texts that go into request bodies.

#include <string>
#include <string_view>

namespace zentrik::dav {

// Appends `text` with the five predefined entities and numeric character references decoded;
// a numeric reference becomes its character in `code_page` (0 = ANSI). Anything that is no
// valid reference is copied unchanged.
void DecodeXmlEntities(std::string& out, std::string_view text, unsigned code_page);

// Appends `text` escaped for element content or a quoted attribute value: <, >, the double
// quote and every & that begins no predefined or numeric reference. Other bytes stay.
void AppendEscapedXml(std::string& out, std::string_view text);

// True when `text` is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

}  // namespace zentrik::dav

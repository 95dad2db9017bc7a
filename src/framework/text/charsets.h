#pragma once

// Maps declared charset names (MIME, encoded words, HTTP) to Windows code pages.

#include <string>
#include <string_view>

namespace zentrik {

// At the first table entry whose name equals name (ASCII case folded) stores its code page;
// leaves code_page as it was when none matches, so callers preset it. Returns 0. The empty name
// matches the first unnamed entry (709).
int CodePageFromCharsetName(std::string_view name, unsigned* code_page);

// out := the charset parameter of a Content-Type value, lower-cased and unquoted ("utf8" becomes
// "UTF-8"), or the whole lower-cased value when it names no charset. Returns 0.
int CharsetFromContentType(std::string_view content_type, std::string& out);

// The text converted from its declared code page to UTF-16. A non-empty text that converts to
// nothing (a code page the system cannot convert) keeps its bytes, one unit per byte.
std::u16string CharsetToUtf16(std::string_view text, unsigned code_page);

// The text converted from one code page to another, or its original bytes when a non-empty text
// would convert to nothing.
std::string RecodeCharset(std::string_view text, unsigned from_code_page, unsigned to_code_page);

// The text converted from its declared code page to UTF-8, for readings that are whole in
// UTF-16; false, and the text unchanged, when a non-empty text would convert to nothing. Read
// in a code page, the result is what RecodeCharset gives for that page.
bool RecodeCharsetToUtf8(std::string& text, unsigned from_code_page);

}  // namespace zentrik

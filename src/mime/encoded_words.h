#pragma once

#include <string>
#include <string_view>

namespace zentrik::mime {

// Decodes every RFC 2047 encoded word of a header value in place. With a target code page
// of 0 or more, each word is converted from its charset to that code page; -1 keeps the
// decoded bytes. White space between two encoded words disappears.
int DecodeHeaderEncodedWords(std::string& text, int target_code_page);
// Decodes a received header value for reading. A value that is ASCII around its encoded words
// is decoded into UTF-8, so that its UTF-16 reading is whole, and true is returned; any other
// value is decoded into `code_page` as above, and false is returned. Read in the code page,
// both give the same text.
bool DecodeHeaderForReading(std::string& text, int code_page);
// Replaces a text holding exactly one encoded word by its decoded bytes; anything that is
// not a B or Q word stays unchanged.
int DecodeEncodedWord(std::string& word);
// "=" and two hexadecimal digits become that byte; a final lone "=" is dropped.
int QuotedPrintableDecodeInPlace(std::string& text);
// Converts bytes from one code page to another through UTF-16; when the system cannot
// convert them, the bytes are kept.
int ConvertCodePage(std::string_view bytes, int source_code_page, int target_code_page,
                    std::string& out);

// Appends the text with every ISO-2022-JP encoded word decoded to Shift_JIS.
int DecodeJisEncodedWords(std::string& out, std::string_view text);
// One ISO-2022-JP word each; `word` runs from "=?" through the final "?=".
int DecodeJisBWord(std::string& out, std::string_view word);
int DecodeJisQWord(std::string& out, std::string_view word);

}  // namespace zentrik::mime

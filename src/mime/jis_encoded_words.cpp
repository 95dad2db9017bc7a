#include "framework/text/encoders.h"
#include "framework/text/string_helpers.h"
#include "mime/encoded_words.h"
#include "mime/hex_digits.h"
#include "mime/jis_conversion.h"

namespace zentrik::mime {
namespace {

constexpr std::string_view kJisCharset = "ISO-2022-JP?";
constexpr size_t kMarkerOffset = 14;  // "=?ISO-2022-JP?" then the marker
constexpr size_t kTextOffset = 16;    // the marker and its "?"

bool IsFoldingSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The encoded text of a word, between its marker's "?" and the final "?=".
std::string_view WordText(std::string_view word) {
  if (word.size() < kTextOffset + 2) return {};
  return word.substr(kTextOffset, word.size() - 2 - kTextOffset);
}

}  // namespace

int DecodeJisBWord(std::string& out, std::string_view word) {
  std::string bytes(WordText(word));
  Base64DecodeInPlace(bytes);
  ConvertJisToShiftJis(out, bytes);
  return 0;
}

int DecodeJisQWord(std::string& out, std::string_view word) {
  std::string_view t = WordText(word);
  std::string bytes;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '?' && i + 1 < t.size() && t[i + 1] == '=') break;
    if (t[i] == '_') {
      bytes.push_back(' ');
    } else if (t[i] == '=' && i + 2 < t.size() &&
               HexPairToInt(std::string_view(t).substr(i + 1, 2)) >= 0) {
      bytes.push_back(static_cast<char>(HexPairToInt(std::string_view(t).substr(i + 1, 2))));
      i += 2;
    } else {
      bytes.push_back(t[i]);
    }
  }
  ConvertJisToShiftJis(out, bytes);
  return 0;
}

int DecodeJisEncodedWords(std::string& out, std::string_view text) {
  size_t none_from = std::string_view::npos;  // no "?=" from here on
  size_t i = 0;
  while (i < text.size()) {
    bool starts = text.substr(i).starts_with("=?") && text.size() - i >= kTextOffset &&
                  EqualsNoCase(text.substr(i + 2, kJisCharset.size()), kJisCharset);
    size_t end = std::string_view::npos;
    if (starts && i + kTextOffset < none_from) {
      end = text.find("?=", i + kTextOffset);
      if (end == std::string_view::npos) none_from = i + kTextOffset;
    }
    if (end == std::string_view::npos) {
      out.push_back(text[i++]);
      continue;
    }
    std::string_view word = text.substr(i, end + 2 - i);
    char marker = text[i + kMarkerOffset];
    if (marker == 'Q' || marker == 'q') DecodeJisQWord(out, word);
    if (marker == 'B' || marker == 'b') DecodeJisBWord(out, word);
    i = end + 2;
    size_t next = i;
    while (next < text.size() && IsFoldingSpace(text[next])) ++next;
    if (text.substr(next).starts_with("=?")) i = next;
  }
  return 0;
}

}  // namespace zentrik::mime

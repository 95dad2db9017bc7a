#include "mime/encoded_words.h"

#include <algorithm>

#include "framework/text/charsets.h"
#include "framework/text/encoders.h"
#include "framework/text/string_helpers.h"
#include "framework/text/text_ops.h"
#include "mime/hex_digits.h"

namespace zentrik::mime {
namespace {

constexpr unsigned kAnsiCodePage = 0;

bool IsFoldingSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Finds "?=" from `from`, remembering where a search found none so that many "=?" in a
// text without an end stay linear.
class WordEndFinder {
 public:
  explicit WordEndFinder(std::string_view text) : text_(text) {}
  size_t Find(size_t from) {
    if (from >= none_from_) return std::string_view::npos;
    size_t at = text_.find("?=", from);
    if (at == std::string_view::npos) none_from_ = from;
    return at;
  }

 private:
  std::string_view text_;
  size_t none_from_ = std::string_view::npos;
};

}  // namespace

int QuotedPrintableDecodeInPlace(std::string& text) {
  size_t w = 0;
  for (size_t r = 0; r < text.size();) {
    if (text[r] != '=') {
      text[w++] = text[r++];
    } else if (r + 1 == text.size()) {
      ++r;  // a final lone "=" is dropped
    } else if (r + 2 < text.size() && HexPairToInt(std::string_view(text).substr(r + 1, 2)) >= 0) {
      text[w++] = static_cast<char>(HexPairToInt(std::string_view(text).substr(r + 1, 2)));
      r += 3;
    } else if (HexDigitValue(text[r + 1]) >= 0) {
      // "=" and one digit stay; decoding goes on with the byte behind the digit.
      text[w++] = text[r++];
      text[w++] = text[r++];
    } else {
      text[w++] = text[r++];
      text[w++] = text[r++];
    }
  }
  text.resize(w);
  return 0;
}

int DecodeEncodedWord(std::string& word) {
  if (word.size() < 4 || !word.starts_with("=?") || !word.ends_with("?=")) return 0;
  size_t charset_end = word.find('?', 2);
  if (charset_end == std::string::npos || charset_end + 3 > word.size() - 2) return 0;
  char marker = word[charset_end + 1];
  if (marker == 'q' || marker == 'b') marker = static_cast<char>(marker - 32);
  if ((marker != 'Q' && marker != 'B') || word[charset_end + 2] != '?') return 0;
  std::string body = word.substr(charset_end + 3, word.size() - 2 - (charset_end + 3));
  if (marker == 'B') {
    Base64DecodeInPlace(body);
  } else {
    // Underscores are blanks before decoding, so an encoded underscore stays one.
    for (char& c : body) {
      if (c == '_') c = ' ';
    }
    QuotedPrintableDecodeInPlace(body);
  }
  word = std::move(body);
  return 0;
}

int ConvertCodePage(std::string_view bytes, int source_code_page, int target_code_page,
                    std::string& out) {
  out = RecodeCharset(bytes, static_cast<unsigned>(source_code_page),
                      static_cast<unsigned>(target_code_page));
  return 0;
}

int DecodeHeaderEncodedWords(std::string& text, int target_code_page) {
  std::string_view t = text;
  std::string out, pending;
  bool after_word = false;
  WordEndFinder word_end(t);
  size_t i = 0;
  while (i < t.size()) {
    if (t[i] == '=' && i + 1 < t.size() && t[i + 1] == '?') {
      size_t charset_end = t.find('?', i + 2);
      size_t marker_end =
          charset_end == std::string_view::npos ? charset_end : t.find('?', charset_end + 1);
      size_t end =
          marker_end == std::string_view::npos ? marker_end : word_end.Find(marker_end + 1);
      if (end == std::string_view::npos) {
        out.append(pending).push_back('=');
        pending.clear();
        after_word = false;
        ++i;
        continue;
      }
      std::string word(t.substr(i, end + 2 - i));
      DecodeEncodedWord(word);
      if (target_code_page >= 0) {
        unsigned source = kAnsiCodePage;
        CodePageFromCharsetName(t.substr(i + 2, charset_end - i - 2), &source);
        ConvertCodePage(word, static_cast<int>(source), target_code_page, word);
      }
      out.append(word);
      pending.clear();
      after_word = true;
      i = end + 2;
      continue;
    }
    char c = t[i++];
    if (after_word && IsFoldingSpace(c)) {
      pending.push_back(c);
      continue;
    }
    if (after_word) out.append(pending);
    pending.clear();
    after_word = false;
    out.push_back(c);
  }
  text = std::move(out);
  return 0;
}

bool DecodeHeaderForReading(std::string& text, int code_page) {
  constexpr int kUtf8 = 65001;
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) {
    std::string utf8 = text;
    DecodeHeaderEncodedWords(utf8, kUtf8);
    if (IsValidUtf8(utf8)) {
      text = std::move(utf8);
      return true;
    }
  }
  DecodeHeaderEncodedWords(text, code_page);
  return false;
}

}  // namespace zentrik::mime

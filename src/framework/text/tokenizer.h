#pragma once

// Splits a text at delimiter bytes, token by token.

#include <string>
#include <string_view>

namespace zentrik {

inline constexpr int kTokenizerDone = 111;

class Tokenizer {
 public:
  Tokenizer() { Reset(); }

  // Skip-leading on, empty text, delimiters " \r\n\t", status 0.
  void Reset();
  // Reset, then take the bytes and the delimiter set (an empty set makes one token of the text).
  int Start(std::string_view bytes, std::string_view delimiters);

  // With skip-leading off, consecutive delimiters give empty tokens.
  void SetSkipLeading(bool skip) { skip_leading_ = skip; }

  // The next token; an empty token with status 111 when nothing is left.
  std::string_view Next();
  int Status() const { return status_; }

 private:
  bool IsDelimiter(char c) const { return delimiters_.find(c) != std::string::npos; }

  std::string text_;
  std::string delimiters_;
  std::size_t cursor_ = 0;
  int status_ = 0;
  bool skip_leading_ = true;
};

}  // namespace zentrik

#include "framework/text/tokenizer.h"

namespace zentrik {

void Tokenizer::Reset() {
  skip_leading_ = true;
  cursor_ = 0;
  text_.clear();
  delimiters_ = " \r\n\t";
  status_ = 0;
}

int Tokenizer::Start(std::string_view bytes, std::string_view delimiters) {
  Reset();
  text_.assign(bytes);
  delimiters_.assign(delimiters);
  return 0;
}

std::string_view Tokenizer::Next() {
  if (skip_leading_) {
    while (cursor_ < text_.size() && IsDelimiter(text_[cursor_])) ++cursor_;
  }
  if (cursor_ >= text_.size()) {
    status_ = kTokenizerDone;
    return {};
  }
  const std::size_t start = cursor_;
  while (cursor_ < text_.size() && !IsDelimiter(text_[cursor_])) ++cursor_;
  const std::string_view token = std::string_view(text_).substr(start, cursor_ - start);
  if (cursor_ < text_.size()) ++cursor_;  // past the delimiter that ended the token
  return token;
}

}  // namespace zentrik

#include "framework/method_args.h"

#include <cstring>

#include "framework/wide_text.h"

namespace zentrik {

std::string_view MethodArgs::Text(int i) {
  if (IsNull(i)) return {};
  if (wide_) {
    converted_.push_back(NarrowFromWide(WideArg(values_[i]), code_page_));
    return converted_.back();
  }
  return std::string_view(reinterpret_cast<const char*>(static_cast<intptr_t>(values_[i])));
}

Bytes MethodArgs::ByteString(int i) {
  if (IsNull(i)) return {};
  if (wide_) return {Text(i)};
  const int length = lengths_ ? lengths_[i] : 0;
  if (length <= 0) return {};
  return {std::string_view(reinterpret_cast<const char*>(static_cast<intptr_t>(values_[i])),
                           static_cast<size_t>(length))};
}

std::string* MethodArgs::AnswerText(int i) {
  for (auto& a : text_answers_)
    if (a.index == i) return &a.text;
  text_answers_.push_back({i, {}});
  return &text_answers_.back().text;
}

std::string* MethodArgs::AnswerUtf8(int i) {
  std::string* text = AnswerText(i);
  for (auto& a : text_answers_)
    if (a.index == i) a.utf8 = true;
  return text;
}

int* MethodArgs::AnswerInt(int i) {
  for (auto& a : int_answers_)
    if (a.index == i) return &a.value;
  int_answers_.push_back({i, 0});
  return &int_answers_.back().value;
}

}  // namespace zentrik

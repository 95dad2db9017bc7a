#pragma once
// The arguments of one X_Do call as a method sees them: texts already in the object's code
// page, answers collected here and written back by the component object (converted to
// UTF-16 in the UTF-16 form, and only when the method succeeded).

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace zentrik {

// A byte-string argument: address and length, not NUL-terminated.
struct Bytes {
  std::string_view data;
};

class MethodArgs {
 public:
  MethodArgs(int count, int64_t* values, int* lengths, bool wide, unsigned code_page)
      : count_(count < 0 ? 0 : count),
        values_(values),
        lengths_(lengths),
        wide_(wide),
        code_page_(code_page) {}

  int count() const { return count_; }
  // For components whose methods read their arguments whatever count the caller gave: the
  // first n slots count as given (the caller must pass at least that many).
  void CoverArguments(int n) {
    if (count_ < n) count_ = n;
  }
  bool wide() const { return wide_; }
  bool Has(int i) const { return values_ && i >= 0 && i < count_; }
  bool IsNull(int i) const { return !Has(i) || values_[i] == 0; }

  int Int(int i) const { return Has(i) ? static_cast<int32_t>(values_[i]) : 0; }
  // A 64-bit number given by address; a null address reads as 0.
  int64_t Int64(int i) const {
    const int64_t* p = Int64Ref(i);
    return p ? *p : 0;
  }
  int64_t* Int64Ref(int i) const {
    return Has(i) ? reinterpret_cast<int64_t*>(static_cast<intptr_t>(values_[i])) : nullptr;
  }
  // A text in the object's code page; null reads as empty.
  std::string_view Text(int i);
  // A byte string with its length; in the UTF-16 form the text converted to the code page.
  Bytes ByteString(int i);

  // Answer slots: the method fills them, the component object writes their addresses back.
  std::string* AnswerText(int i);
  // An answer known to be UTF-8: read in the object's code page, or whole in UTF-16.
  std::string* AnswerUtf8(int i);
  int* AnswerInt(int i);
  // The byte count of an answer that may hold NUL bytes, written into the argument's length.
  void SetAnswerLength(int i, int length) {
    if (lengths_ && Has(i)) lengths_[i] = length;
  }

  struct TextAnswer {
    int index;
    std::string text;
    bool utf8 = false;
  };
  struct IntAnswer {
    int index;
    int value;
  };
  std::deque<TextAnswer>& text_answers() { return text_answers_; }
  std::deque<IntAnswer>& int_answers() { return int_answers_; }
  int64_t* values() const { return values_; }

 private:
  int count_;
  int64_t* values_;
  int* lengths_;
  bool wide_;
  unsigned code_page_;
  std::deque<std::string> converted_;  // texts converted from UTF-16 for this call
  std::deque<TextAnswer> text_answers_;
  std::deque<IntAnswer> int_answers_;
};

}  // namespace zentrik

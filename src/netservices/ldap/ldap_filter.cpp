#include "netservices/ldap/ldap_filter.h"

#include <cstdint>
#include <vector>

#include "netservices/ldap/ber_writer.h"
#include "netservices/ldap/ldap_paren_index.h"

namespace zentrik::ldap {
namespace {

enum class FrameKind { kFilter, kList };
enum class Step { kContinue, kDone, kFail };

std::uint8_t SetTag(char op) {
  switch (op) {
    case '&':
      return 0xA0;
    case '|':
      return 0xA1;
    case '!':
      return 0xA2;
    default:
      return 0;
  }
}

bool IsListBlank(char c) { return c == ' ' || (c >= 9 && c <= 13); }

// Encodes a filter text in one pass. Each level is a slice of the text: a filter scanned at
// its top level, or the list inside a set. Levels live on a heap stack, so nesting costs no
// native stack; matching parentheses come from an index built once. Items are appended to one
// body, and each set's header is placed when its content length is known, so no content moves.
class FilterEncoder {
 public:
  explicit FilterEncoder(std::string_view text) : text_(text), parens_(text) {}

  int Run(std::string& out);

 private:
  struct Frame {
    FrameKind kind;
    std::size_t end;  // the slice ends before this position
    std::size_t pos;
    int depth = 0;        // open parentheses, for a filter
    std::size_t set = 0;  // the set whose list this is
  };
  struct Set {
    std::uint8_t tag;
    std::size_t body_start;
    std::uint64_t inner_headers = 0;  // header bytes of the sets nested inside
    std::uint64_t content = 0;
  };

  Step StepFilter();
  Step StepParenthesised();
  Step StepList();
  bool FinishSet(std::size_t set);

  std::string_view text_;
  ParenIndex parens_;
  std::vector<Frame> stack_;
  std::vector<Set> sets_;  // in the order their headers go out
  std::string body_;
};

Step FilterEncoder::StepParenthesised() {
  Frame& f = stack_.back();
  ++f.pos;
  ++f.depth;
  if (f.pos == f.end) return Step::kFail;
  if (std::uint8_t tag = SetTag(text_[f.pos]); tag != 0) {
    std::size_t list = f.pos + 1;
    auto close = parens_.Find(list, f.end);
    if (!close) return Step::kFail;
    f.pos = *close + 1;
    --f.depth;
    sets_.push_back(Set{tag, body_.size()});
    stack_.push_back(Frame{FrameKind::kList, *close, list, 0, sets_.size() - 1});
    return Step::kContinue;
  }
  auto close = parens_.Find(f.pos, f.end);
  if (!close || EncodeFilterItem(body_, text_.substr(f.pos, *close - f.pos)) != 0) {
    return Step::kFail;
  }
  f.pos = *close + 1;
  --f.depth;
  return Step::kContinue;
}

Step FilterEncoder::StepFilter() {
  Frame& f = stack_.back();
  while (f.pos < f.end && text_[f.pos] == ' ') ++f.pos;
  if (f.pos == f.end) return f.depth == 0 ? Step::kDone : Step::kFail;
  switch (text_[f.pos]) {
    case '(':
      return StepParenthesised();
    case ')':
      ++f.pos;
      --f.depth;
      return Step::kContinue;
    default:
      // A bare item runs to the end of its slice.
      if (EncodeFilterItem(body_, text_.substr(f.pos, f.end - f.pos)) != 0) return Step::kFail;
      f.pos = f.end;
      return Step::kContinue;
  }
}

Step FilterEncoder::StepList() {
  Frame& f = stack_.back();
  while (f.pos < f.end && IsListBlank(text_[f.pos])) ++f.pos;
  if (f.pos == f.end) return FinishSet(f.set) ? Step::kDone : Step::kFail;
  // The byte here is taken as the element's opening parenthesis.
  std::size_t start = f.pos;
  auto close = parens_.Find(start + 1, f.end);
  if (!close) return Step::kFail;
  f.pos = *close + 1;
  stack_.push_back(Frame{FrameKind::kFilter, *close + 1, start});
  return Step::kContinue;
}

bool FilterEncoder::FinishSet(std::size_t set) {
  Set& s = sets_[set];
  s.content = body_.size() - s.body_start + s.inner_headers;
  std::string header;
  if (BerAppendConstructedHeader(header, s.tag, s.content) != kBerOk) return false;
  // The nearest list below this one belongs to the enclosing set.
  for (std::size_t i = stack_.size() - 1; i-- > 0;) {
    if (stack_[i].kind == FrameKind::kList) {
      sets_[stack_[i].set].inner_headers += header.size() + s.inner_headers;
      break;
    }
  }
  return true;
}

int FilterEncoder::Run(std::string& out) {
  stack_.push_back(Frame{FrameKind::kFilter, text_.size(), 0});
  while (!stack_.empty()) {
    Step step = stack_.back().kind == FrameKind::kFilter ? StepFilter() : StepList();
    if (step == Step::kFail) return kFilterSyntaxError;
    if (step == Step::kDone) stack_.pop_back();
  }
  std::size_t written = 0;
  for (const Set& s : sets_) {
    out.append(body_, written, s.body_start - written);
    BerAppendConstructedHeader(out, s.tag, s.content);
    written = s.body_start;
  }
  out.append(body_, written);
  return 0;
}

}  // namespace

std::optional<std::size_t> FindClosingParen(std::string_view text, std::size_t start) {
  int depth = 1;
  bool escaped = false;
  for (std::size_t i = start; i < text.size(); ++i) {
    char c = text[i];
    if (escaped) {
      escaped = false;
    } else if (c == '\\') {
      escaped = true;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && --depth == 0) {
      return i;
    }
  }
  return std::nullopt;
}

int EncodeFilter(std::string& out, std::string_view text) {
  std::string encoded;
  if (int code = FilterEncoder(text).Run(encoded); code != 0) return code;
  out += encoded;
  return 0;
}

}  // namespace zentrik::ldap

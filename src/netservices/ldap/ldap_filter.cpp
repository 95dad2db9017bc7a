#include "netservices/ldap/ldap_filter.h"

#include <cstdint>
#include <vector>

#include "netservices/ldap/ber_writer.h"

namespace zentrik::ldap {
namespace {

enum class FrameKind { kFilter, kList };
enum class Step { kContinue, kPush, kDone, kFail };

// One level of the filter being encoded: a filter text scanned at its top level, or the list
// inside a set. Nesting lives on a heap stack, so its depth costs no native stack.
struct Frame {
  Frame(FrameKind k, std::string_view t, std::uint8_t set_tag = 0)
      : kind(k), text(t), tag(set_tag) {}

  FrameKind kind;
  std::string_view text;
  std::uint8_t tag = 0;  // the set's tag, for a list
  std::size_t pos = 0;
  int depth = 0;  // open parentheses, for a filter
  std::string out;
};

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

Step StepParenthesised(Frame& f, std::optional<Frame>& child) {
  std::string_view text = f.text;
  ++f.pos;
  ++f.depth;
  if (f.pos == text.size()) return Step::kFail;
  if (std::uint8_t tag = SetTag(text[f.pos]); tag != 0) {
    auto close = FindClosingParen(text, f.pos + 1);
    if (!close) return Step::kFail;
    child = Frame{FrameKind::kList, text.substr(f.pos + 1, *close - f.pos - 1), tag};
    f.pos = *close + 1;
    --f.depth;
    return Step::kPush;
  }
  auto close = FindClosingParen(text, f.pos);
  if (!close || EncodeFilterItem(f.out, text.substr(f.pos, *close - f.pos)) != 0) {
    return Step::kFail;
  }
  f.pos = *close + 1;
  --f.depth;
  return Step::kContinue;
}

Step StepFilter(Frame& f, std::optional<Frame>& child) {
  std::string_view text = f.text;
  while (f.pos < text.size() && text[f.pos] == ' ') ++f.pos;
  if (f.pos == text.size()) return f.depth == 0 ? Step::kDone : Step::kFail;
  switch (text[f.pos]) {
    case '(':
      return StepParenthesised(f, child);
    case ')':
      ++f.pos;
      --f.depth;
      return Step::kContinue;
    default:
      // A bare item runs to the end of the text.
      if (EncodeFilterItem(f.out, text.substr(f.pos)) != 0) return Step::kFail;
      f.pos = text.size();
      return Step::kContinue;
  }
}

Step StepList(Frame& f, std::optional<Frame>& child) {
  std::string_view text = f.text;
  while (f.pos < text.size() && IsListBlank(text[f.pos])) ++f.pos;
  if (f.pos == text.size()) return Step::kDone;
  // The byte here is taken as the element's opening parenthesis.
  auto close = FindClosingParen(text, f.pos + 1);
  if (!close) return Step::kFail;
  child = Frame{FrameKind::kFilter, text.substr(f.pos, *close - f.pos + 1)};
  f.pos = *close + 1;
  return Step::kPush;
}

// Hands a finished level's elements to the level that contains it.
void Finish(Frame& done, Frame& parent) {
  if (done.kind == FrameKind::kList) BerWrap(done.out, done.tag);
  parent.out += done.out;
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
  std::vector<Frame> stack;
  stack.push_back(Frame{FrameKind::kFilter, text});
  while (true) {
    std::optional<Frame> child;
    Frame& top = stack.back();
    Step step = top.kind == FrameKind::kFilter ? StepFilter(top, child) : StepList(top, child);
    if (step == Step::kFail) return kFilterSyntaxError;
    if (step == Step::kPush) {
      stack.push_back(std::move(*child));
    } else if (step == Step::kDone) {
      if (stack.size() == 1) break;
      Frame done = std::move(stack.back());
      stack.pop_back();
      Finish(done, stack.back());
    }
  }
  out += stack.back().out;
  return 0;
}

}  // namespace zentrik::ldap

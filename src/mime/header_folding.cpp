#include "mime/header_folding.h"

namespace zentrik::mime {
namespace {

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Width 0: only a CR LF that folds (a blank or tab follows) stays a line break.
void CopyWithSafeBreaks(std::string& out, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' && i + 2 < text.size() && text[i + 1] == '\n' && IsBlank(text[i + 2])) {
      out.append("\r\n");
      ++i;
    } else {
      out.push_back(IsLineBreak(c) ? ' ' : c);
    }
  }
}

}  // namespace

int FoldText(std::string& out, std::string_view text, int width) {
  out.clear();
  if (width <= 0) {
    CopyWithSafeBreaks(out, text);
    return 0;
  }
  int countdown = width;
  for (size_t i = 0; i < text.size(); ++i) {
    char b = IsLineBreak(text[i]) ? ' ' : text[i];
    if (--countdown < 1 && (IsBlank(b) || b == ',')) {
      if (b == ',') out.push_back(',');
      if (i + 1 == text.size()) break;
      out.append("\r\n ");
      countdown = width;
    } else {
      out.push_back(b);
    }
  }
  return 0;
}

int FoldHeaderText(std::string& out, std::string_view text, int width) {
  return FoldText(out, text, width);
}

void DotStuffer::Append(std::string& out, std::string_view bytes) {
  out.reserve(out.size() + bytes.size());
  for (const char c : bytes) {
    if (line_start_ && c == '.') out.push_back('.');
    out.push_back(c);
    line_start_ = IsLineBreak(c);
  }
}

void DotStuffer::Continue(std::string_view sent) {
  if (!sent.empty()) line_start_ = IsLineBreak(sent.back());
}

int DotStuffText(std::string& out, std::string_view bytes) {
  out.clear();
  DotStuffer().Append(out, bytes);
  return 0;
}

std::string Unfold(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 2 < text.size() && text[i + 1] == '\n' && IsBlank(text[i + 2])) {
      ++i;
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace zentrik::mime

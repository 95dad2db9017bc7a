#include <algorithm>

#include "mime/header_folding.h"
#include "mime/jis_conversion.h"

namespace zentrik::mime {
namespace {

constexpr int kPieceMargin = 50;
constexpr size_t kNarrowPieceLimit = 10;

bool Is8Bit(char c) { return static_cast<unsigned char>(c) >= 128; }
bool Has8Bit(std::string_view text) { return std::any_of(text.begin(), text.end(), Is8Bit); }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLead(char c) { return IsShiftJisLeadByte(static_cast<unsigned char>(c)); }

// Cuts a free-text value into pieces and writes them, breaking lines between pieces.
class PieceWriter {
 public:
  PieceWriter(std::string& out, size_t limit) : out_(out), limit_(limit) {}

  void Run(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
      char b = text[i] == '\r' || text[i] == '\n' ? ' ' : text[i];
      if (IsLead(b)) {
        if (piece_.size() > limit_) FlushWithBreak();
        piece_.push_back(b);
        if (i + 1 < text.size()) piece_.push_back(text[++i]);
      } else if (IsBlank(b) || piece_.size() >= limit_) {
        Flush(b, false);
      } else if (b == ',') {
        piece_.push_back(b);
        Flush(b, true);
      } else {
        piece_.push_back(b);
      }
    }
    if (!piece_.empty()) WritePiece();
  }

 private:
  void WritePiece() {
    if (Has8Bit(piece_)) {
      AppendJisEncodedWord(out_, piece_);
    } else {
      out_.append(piece_);
    }
  }

  void FlushWithBreak() {
    WritePiece();
    out_.append("\r\n\t");
    piece_.clear();
  }

  void Flush(char breaker, bool breaker_in_piece) {
    bool full = piece_.size() >= limit_;
    WritePiece();
    piece_.clear();
    if (!full) {
      if (IsBlank(breaker)) out_.push_back(breaker);
      return;
    }
    out_.append("\r\n\t");
    if (IsBlank(breaker) || breaker_in_piece) return;
    // An 8-bit breaker (half-width katakana) must be encoded, so it opens the next piece.
    if (Is8Bit(breaker)) {
      piece_.push_back(breaker);
    } else {
      out_.push_back(breaker);
    }
  }

  std::string& out_;
  size_t limit_;
  std::string piece_;
};

}  // namespace

int JisEncodeHeaderValue(std::string& out, std::string_view text, int width, bool jis) {
  if (!jis || !Has8Bit(text)) return FoldHeaderText(out, text, width);
  std::string work;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '"') {
      size_t close = text.find('"', i + 1);
      std::string_view inner = text.substr(
          i + 1, close == std::string_view::npos ? std::string_view::npos : close - i - 1);
      if (close == std::string_view::npos || Has8Bit(inner)) {
        AppendJisEncodedWord(work, inner);
      } else {
        work.append(text.substr(i, close - i + 1));
      }
      i = close == std::string_view::npos ? text.size() : close + 1;
    } else if (IsLead(text[i])) {
      size_t end = i;
      while (end < text.size() && IsLead(text[end])) end = std::min(end + 2, text.size());
      AppendJisEncodedWord(work, text.substr(i, end - i));
      i = end;
    } else {
      work.push_back(text[i++]);
    }
  }
  return FoldText(out, work, width);
}

int JisEncodeHeaderText(std::string& out, std::string_view text, int width, bool jis) {
  if (!jis || text.empty() || !Has8Bit(text)) return FoldHeaderText(out, text, width);
  out.clear();
  size_t limit =
      width > kPieceMargin ? static_cast<size_t>(width - kPieceMargin) : kNarrowPieceLimit;
  PieceWriter(out, limit).Run(text);
  return 0;
}

}  // namespace zentrik::mime

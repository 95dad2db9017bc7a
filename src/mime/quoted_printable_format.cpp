#include "framework/text/encoders.h"
#include "mime/codec_format_run.h"
#include "mime/codec_formats.h"
#include "mime/hex_digits.h"

namespace zentrik::mime {
namespace {

constexpr int kSoftBreakColumn = 75;
constexpr int kEscapeColumn = 72;
constexpr uint64_t kSplitMargin = 76;
constexpr int kBadContinuedEscape = -1;

void AppendEscape(uint8_t byte, std::string& out) {
  out.push_back('=');
  out.push_back(kUpperHexDigits[byte >> 4]);
  out.push_back(kUpperHexDigits[byte & 15]);
}

// Encodes one read piece; the column carries on across pieces.
void EncodePiece(std::string_view text, int& column, std::string& out) {
  for (size_t i = 0; i < text.size(); ++i) {
    uint8_t b = static_cast<uint8_t>(text[i]);
    if (column >= kSoftBreakColumn) {
      out.append("=\r\n");
      column = 0;
    }
    if (b == '\n') {
      out.append("\r\n");
      column = 0;
    } else if (b == ' ' || b == '\t') {
      if (i + 1 == text.size() || text[i + 1] == '\n') {
        AppendEscape(b, out);
        column += 3;
      } else {
        out.push_back(static_cast<char>(b));
        ++column;
      }
    } else if (b >= 33 && b <= 126 && b != '=') {
      out.push_back(static_cast<char>(b));
      ++column;
    } else {
      if (column > kEscapeColumn) {
        out.append("=\r\n");
        column = 0;
      }
      AppendEscape(b, out);
      column += 3;
    }
  }
}

// Decodes quoted-printable lines. A piece that does not end its line keeps back a trailing
// "=" or "=X", so an escape cut by the read size decodes as in a whole line.
class QuotedPrintableDecoder {
 public:
  int Feed(std::string_view piece, bool line_complete, std::string& out) {
    text_.append(piece);
    std::string_view t = text_;
    size_t at = 0;
    if (awaiting_digits_) {
      if (t.size() < 2 && !line_complete) return 0;
      int v = t.size() < 2 ? -1 : HexPairToInt(t);
      if (v < 0) return kBadContinuedEscape;
      out.push_back(static_cast<char>(v));
      awaiting_digits_ = false;
      at = 2;
    }
    if (line_complete) {
      DecodeLineEnd(t.substr(at, t.size() - at - 1), true, out);
      text_.clear();
      return 0;
    }
    size_t held = t.size() >= 2 && t[t.size() - 2] == '=' ? 2 : !t.empty() && t.back() == '=';
    at = DecodeMiddle(t, at, t.size() - held, out);
    text_.erase(0, at);
    return 0;
  }

  int Finish(std::string& out) {
    if (awaiting_digits_) return kBadContinuedEscape;
    DecodeLineEnd(text_, false, out);
    return 0;
  }

 private:
  // Decodes t[at, end) where every "=" has two bytes behind it; returns where it stopped.
  static size_t DecodeMiddle(std::string_view t, size_t at, size_t end, std::string& out) {
    while (at < end) {
      if (t[at] != '=') {
        out.push_back(t[at++]);
        continue;
      }
      int v = HexPairToInt(std::string_view(t).substr(at + 1, 2));
      if (v >= 0) {
        out.push_back(static_cast<char>(v));
        at += 3;
      } else {
        out.append(t.substr(at, 2));
        at += 2;
      }
    }
    return at;
  }

  // Decodes the rest of a line whose LF was removed, with the soft line break rules.
  void DecodeLineEnd(std::string_view t, bool had_lf, std::string& out) {
    size_t at = 0;
    bool soft = false;
    while (at < t.size()) {
      if (t[at] != '=') {
        out.push_back(t[at++]);
      } else if (at + 1 == t.size()) {
        soft = true;
        break;
      } else if (at + 2 == t.size() && t[at + 1] == '=') {
        awaiting_digits_ = soft = true;
        break;
      } else if (at + 2 < t.size() && HexPairToInt(std::string_view(t).substr(at + 1, 2)) >= 0) {
        out.push_back(static_cast<char>(HexPairToInt(std::string_view(t).substr(at + 1, 2))));
        at += 3;
      } else {
        out.append(t.substr(at, 2));
        at += 2;
      }
    }
    if (!soft && had_lf) out.append("\r\n");
  }

  std::string text_;
  bool awaiting_digits_ = false;
};

}  // namespace

int QuotedPrintableEncode(CodecStream& input, CodecStream& output, uint64_t split_limit) {
  CodecFormatRun run(input, output);
  std::string piece, out;
  int column = 0;
  while (!run.OutputFailed()) {
    if (input.ReadLine(piece, 1022) == 0) break;
    if (split_limit > kSplitMargin && output.processed() > split_limit - kSplitMargin &&
        !run.StartNextFile()) {
      break;
    }
    out.clear();
    EncodePiece(piece, column, out);
    output.PutString(out);
  }
  return run.Finish();
}

int QuotedPrintableDecode(CodecStream& input, CodecStream& output) {
  QuotedPrintableDecoder decoder;
  return DecodeByLines(input, output, 1023, decoder);
}

}  // namespace zentrik::mime

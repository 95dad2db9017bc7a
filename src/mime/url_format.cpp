#include <array>

#include "framework/text/encoders.h"
#include "mime/codec_format_run.h"
#include "mime/codec_formats.h"
#include "mime/hex_digits.h"

namespace zentrik::mime {
namespace {

bool KeptByUrlEncoding(uint8_t b) {
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '*' ||
         b == '-' || b == '.' || b == '@' || b == '_';
}

// Decodes URL-encoded lines, dropping their line ends. A piece that does not end its line
// keeps back a trailing "%" or "%X" for the next piece.
class UrlDecoder {
 public:
  int Feed(std::string_view piece, bool line_complete, std::string& out) {
    text_.append(piece);
    std::string_view t = text_;
    if (line_complete) {
      Decode(t.substr(0, t.size() - 1), t.size() - 1, out);
      text_.clear();
      return 0;
    }
    size_t end = t.size();
    if (end >= 1 && t[end - 1] == '%') {
      end -= 1;
    } else if (end >= 2 && t[end - 2] == '%') {
      end -= 2;
    }
    text_.erase(0, Decode(t, end, out));
    return 0;
  }

  int Finish(std::string& out) {
    Decode(text_, text_.size(), out);
    return 0;
  }

 private:
  // Decodes t[0, end); an escape may read up to two bytes behind `end`.
  static size_t Decode(std::string_view t, size_t end, std::string& out) {
    size_t at = 0;
    while (at < end) {
      char c = t[at];
      int v =
          c == '%' && at + 2 < t.size() ? HexPairToInt(std::string_view(t).substr(at + 1, 2)) : -1;
      if (v >= 0) {
        out.push_back(static_cast<char>(v));
        at += 3;
      } else {
        out.push_back(c == '+' ? ' ' : c);
        ++at;
      }
    }
    return at;
  }

  std::string text_;
};

}  // namespace

int UrlEncode(CodecStream& input, CodecStream& output) {
  CodecFormatRun run(input, output);
  std::array<char, 1022> block;
  std::string out;
  while (!run.OutputFailed()) {
    size_t n = input.ReadBlock(block);
    if (n == 0) break;
    out.clear();
    for (size_t i = 0; i < n; ++i) {
      uint8_t b = static_cast<uint8_t>(block[i]);
      if (KeptByUrlEncoding(b)) {
        out.push_back(static_cast<char>(b));
      } else {
        out.push_back('%');
        out.push_back(kUpperHexDigits[b >> 4]);
        out.push_back(kUpperHexDigits[b & 15]);
      }
    }
    output.PutString(out);
  }
  return run.Finish();
}

int UrlDecode(CodecStream& input, CodecStream& output) {
  UrlDecoder decoder;
  return DecodeByLines(input, output, 1023, decoder);
}

}  // namespace zentrik::mime

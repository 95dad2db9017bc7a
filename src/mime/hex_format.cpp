#include "framework/text/encoders.h"
#include "mime/codec_format_run.h"
#include "mime/codec_formats.h"
#include "mime/hex_digits.h"

namespace zentrik::mime {
namespace {

// Takes hexadecimal digits in pairs and skips other bytes; a digit left at the end of a
// line is dropped, but one left at the end of a read piece pairs with the next piece.
class HexDecoder {
 public:
  int Feed(std::string_view piece, bool line_complete, std::string& out) {
    for (char c : piece) {
      int v = HexDigitValue(c);
      if (v < 0) continue;
      if (high_ < 0) {
        high_ = v;
      } else {
        out.push_back(static_cast<char>(high_ * 16 + v));
        high_ = -1;
      }
    }
    if (line_complete) high_ = -1;
    return 0;
  }
  int Finish(std::string&) { return 0; }

 private:
  int high_ = -1;
};

}  // namespace

int HexEncode(CodecStream& input, CodecStream& output) {
  return EncodeEachByte(input, output, 1022, [](uint8_t b, std::string& out) {
    out.push_back(kLowerHexDigits[b >> 4]);
    out.push_back(kLowerHexDigits[b & 15]);
  });
}

int HexDecode(CodecStream& input, CodecStream& output) {
  HexDecoder decoder;
  return DecodeByLines(input, output, 1022, decoder);
}

int HexDecodeAppend(std::string& out, std::string_view text) {
  // A lone last digit pairs with the end of the text and so gives 0xFF too.
  for (size_t i = 0; i < text.size(); i += 2) {
    out.push_back(static_cast<char>(HexPairToByte(text.substr(i, 2))));
  }
  return 0;
}

}  // namespace zentrik::mime

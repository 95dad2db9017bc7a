#include "framework/text/charsets.h"
#include "mime/codec_format_run.h"
#include "mime/codec_formats.h"
#include "mime/jis_conversion.h"

namespace zentrik::mime {
namespace {

constexpr size_t kReadSize = 1022;
constexpr unsigned kAnsiCodePage = 0;
constexpr unsigned kUtf8CodePage = 65001;

template <typename Convert>
int ConvertLines(CodecStream& input, CodecStream& output, Convert convert) {
  CodecFormatRun run(input, output);
  std::string line, out;
  while (!run.OutputFailed() && ReadWholeLine(input, line, kReadSize)) {
    out.clear();
    convert(line, out);
    output.PutString(out);
  }
  return run.Finish();
}

}  // namespace

int JisEncode(CodecStream& input, CodecStream& output) {
  return ConvertLines(input, output, [](std::string_view line, std::string& out) {
    ConvertShiftJisToJis(out, line);
  });
}

int JisDecode(CodecStream& input, CodecStream& output) {
  return ConvertLines(input, output, [](std::string_view line, std::string& out) {
    ConvertJisToShiftJis(out, line);
  });
}

int Utf8Encode(CodecStream& input, CodecStream& output) {
  return ConvertLines(input, output, [](std::string_view line, std::string& out) {
    out = RecodeCharset(line, kAnsiCodePage, kUtf8CodePage);
  });
}

int Utf8Decode(CodecStream& input, CodecStream& output) {
  return ConvertLines(input, output, [](std::string_view line, std::string& out) {
    out = RecodeCharset(line, kUtf8CodePage, kAnsiCodePage);
  });
}

}  // namespace zentrik::mime

#include "mime/codec_format_run.h"
#include "mime/codec_formats.h"
#include "mime/jis_conversion.h"
#include "platform/codepage.h"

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

// Converts through UTF-16; bytes the system cannot convert pass unchanged.
void Recode(std::string_view line, unsigned from, unsigned to, std::string& out) {
  bool ok = false;
  std::u16string wide = platform::ToUtf16(line, from, &ok);
  if (ok) out = platform::FromUtf16(wide, to, &ok);
  if (!ok) out.assign(line);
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
    Recode(line, kAnsiCodePage, kUtf8CodePage, out);
  });
}

int Utf8Decode(CodecStream& input, CodecStream& output) {
  return ConvertLines(input, output, [](std::string_view line, std::string& out) {
    Recode(line, kUtf8CodePage, kAnsiCodePage, out);
  });
}

}  // namespace zentrik::mime

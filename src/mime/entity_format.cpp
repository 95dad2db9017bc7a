#include <charconv>

#include "framework/text/string_helpers.h"
#include "mime/codec_format_run.h"
#include "mime/codec_formats.h"

namespace zentrik::mime {
namespace {

constexpr size_t kMaxByteValue = 255;

// Decodes entity references. A reference still open at the end of a line is written as
// its name; one cut by a read piece carries on into the next piece.
class EntityDecoder {
 public:
  int Feed(std::string_view piece, bool line_complete, std::string& out) {
    for (char c : piece) {
      if (!open_) {
        if (c == '&') {
          open_ = true;
        } else {
          out.push_back(c);
        }
      } else if (c == ';') {
        Resolve(out);
      } else {
        name_.push_back(c);
      }
    }
    if (line_complete) Close(out);
    return 0;
  }
  int Finish(std::string& out) {
    Close(out);
    return 0;
  }

 private:
  void Close(std::string& out) {
    if (!open_) return;
    out.append(name_);
    name_.clear();
    open_ = false;
  }

  void Resolve(std::string& out) {
    std::string_view n = name_;
    if (!n.empty() && n[0] == '#') {
      unsigned value = 0;
      auto digits = n.substr(1);
      auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
      if (!digits.empty() && ec == std::errc() && end == digits.data() + digits.size() &&
          value <= kMaxByteValue) {
        out.push_back(static_cast<char>(value));
      } else {
        // Hexadecimal and wide references name characters, not bytes: keep them unchanged.
        out.push_back('&');
        out.append(n);
        out.push_back(';');
      }
    } else if (EqualsNoCase(n, "lt")) {
      out.push_back('<');
    } else if (EqualsNoCase(n, "gt")) {
      out.push_back('>');
    } else if (EqualsNoCase(n, "apos")) {
      out.push_back('\'');
    } else if (EqualsNoCase(n, "quot")) {
      out.push_back('"');
    } else if (EqualsNoCase(n, "amp")) {
      out.push_back('&');
    }
    name_.clear();
    open_ = false;
  }

  std::string name_;
  bool open_ = false;
};

}  // namespace

int EntityEncode(CodecStream& input, CodecStream& output) {
  return EncodeEachByte(input, output, 1022, [](uint8_t b, std::string& out) {
    switch (b) {
      case '"':
        out.append("&quot;");
        break;
      case '&':
        out.append("&amp;");
        break;
      case '\'':
        out.append("&apos;");
        break;
      case '<':
        out.append("&lt;");
        break;
      case '>':
        out.append("&gt;");
        break;
      default:
        if (b > 127) {
          out.append("&#").append(std::to_string(b)).push_back(';');
        } else {
          out.push_back(static_cast<char>(b));
        }
    }
  });
}

int EntityDecode(CodecStream& input, CodecStream& output) {
  EntityDecoder decoder;
  return DecodeByLines(input, output, 1022, decoder);
}

}  // namespace zentrik::mime

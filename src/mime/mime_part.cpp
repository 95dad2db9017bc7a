#include "mime/mime_part.h"

#include <algorithm>

#include "mime/header_line_text.h"
#include "mime/jis_conversion.h"
#include "mime/mime_tables.h"

namespace zentrik::mime {
namespace {

constexpr size_t kFirstChunk = 35;
constexpr size_t kLaterChunk = 45;

bool Has8Bit(std::string_view t) {
  return std::any_of(t.begin(), t.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 128; });
}

// The value as a quoted string: a backslash before every double quote and backslash, so the
// value can never close the quotes early and reads back as it was.
std::string EscapeQuotes(std::string_view value) {
  std::string out;
  for (char c : value) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

void AppendJisParameter(std::string& out, std::string_view name, std::string_view value) {
  out.append("\r\n\t").append(name).append("=\"");
  std::string chunk;
  bool first = true;
  auto flush = [&] {
    if (!first) out.append("\r\n\t");
    AppendJisEncodedWord(out, chunk);
    chunk.clear();
    first = false;
  };
  for (size_t i = 0; i < value.size(); ++i) {
    chunk.push_back(value[i]);
    if (IsShiftJisLeadByte(static_cast<unsigned char>(value[i])) && i + 1 < value.size())
      chunk.push_back(value[++i]);
    if (chunk.size() > (first ? kFirstChunk : kLaterChunk)) flush();
  }
  if (!chunk.empty()) flush();
  out.push_back('"');
}

}  // namespace

int AppendParameter(std::string& out, std::string_view name, std::string_view value,
                    int charset_mode) {
  std::string safe = SafeHeaderLineText(value);
  if (charset_mode == 1 && Has8Bit(safe)) {
    AppendJisParameter(out, name, safe);
    return 0;
  }
  out.append(" ").append(name).append("=\"").append(EscapeQuotes(safe)).append("\"");
  return 0;
}

int MimePart::WriteHeaders(int charset_mode) {
  std::string h;
  if (!content_type.empty()) {
    h.append("Content-Type: ").append(SafeHeaderLineText(content_type));
    if (!name.empty()) AppendParameter(h.append(";"), "name", name, charset_mode);
    if (!content_type_attr.empty()) h.append("; ").append(SafeHeaderLineText(content_type_attr));
    h.append("\r\n");
  }
  if (!content_id.empty())
    h.append("Content-Id: ").append(SafeHeaderLineText(content_id)).append("\r\n");
  if (!content_disposition.empty()) {
    h.append("Content-Disposition: ").append(SafeHeaderLineText(content_disposition));
    if (!name.empty()) AppendParameter(h.append(";"), "name", name, charset_mode);
    if (!filename.empty()) AppendParameter(h.append(";"), "filename", filename, charset_mode);
    if (!content_disposition_attr.empty())
      h.append("; ").append(SafeHeaderLineText(content_disposition_attr));
    h.append("\r\n");
  }
  h.append("Content-Transfer-Encoding: ").append(TransferEncodingName(encoding)).append("\r\n");
  headers = std::move(h);
  return 0;
}

}  // namespace zentrik::mime

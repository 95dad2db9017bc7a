#include "mime/header_field_list.h"

#include <optional>

#include "mime/header_field.h"
#include "mime/header_line_text.h"

namespace zentrik::mime {
namespace {

std::optional<HeaderField> FieldAt(std::string_view headers, int index) {
  if (index < 0) return std::nullopt;
  size_t offset = 0;
  for (int i = 0;; ++i) {
    auto field = NextHeaderField(headers, offset);
    if (!field || i == index) return field;
    offset = field->next;
  }
}

std::string_view WithoutFinalCr(std::string_view text) {
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  return text;
}

void AppendLine(std::string& out, std::string_view name, std::string_view value,
                std::string_view parameters, bool after_semicolon) {
  out.append(name).append(": ").append(value);
  if (!parameters.empty())
    out.append(after_semicolon ? "; " : " ").append(WithoutFinalCr(parameters));
  out.append("\r\n");
}

enum class Replace { kName, kValue };

int Rewrite(std::string& headers, int index, Replace what, std::string_view text) {
  if (index < 0 || index >= HeaderFieldCount(headers)) return kInvalidHeaderIndex;
  std::string safe = SafeHeaderLineText(text);
  std::string out;
  size_t offset = 0;
  for (int i = 0; i <= index; ++i) {
    auto f = NextHeaderField(headers, offset);
    offset = f->next;
    if (i < index) {
      AppendLine(out, f->name, f->value, f->parameters, f->after_semicolon);
    } else if (what == Replace::kName) {
      AppendLine(out, safe, f->value, f->parameters, f->after_semicolon);
    } else {
      // Text that only continued the value is part of it, so the new value replaces it.
      AppendLine(out, f->name, safe, f->after_semicolon ? f->parameters : std::string_view(), true);
    }
  }
  out.append(std::string_view(headers).substr(offset));
  headers = std::move(out);
  return 0;
}

}  // namespace

int HeaderFieldCount(std::string_view headers) {
  int count = 0;
  for (auto f = NextHeaderField(headers); f; f = NextHeaderField(headers, f->next)) ++count;
  return count;
}

std::string HeaderFieldName(std::string_view headers, int index) {
  auto f = FieldAt(headers, index);
  return f ? std::string(f->name) : std::string();
}

std::string HeaderFieldValue(std::string_view headers, int index) {
  auto f = FieldAt(headers, index);
  return f ? f->JoinedValue() : std::string();
}

int SetHeaderFieldCount(std::string& headers, int count) {
  if (count < 0) return 0;
  std::string out;
  int written = 0;
  for (auto f = NextHeaderField(headers); f && written < count;
       f = NextHeaderField(headers, f->next), ++written) {
    AppendLine(out, f->name, f->value, f->parameters, f->after_semicolon);
  }
  for (; written < count; ++written) out.append(":\r\n");
  headers = std::move(out);
  return 0;
}

int SetHeaderFieldName(std::string& headers, int index, std::string_view name) {
  return Rewrite(headers, index, Replace::kName, name);
}

int SetHeaderFieldValue(std::string& headers, int index, std::string_view value) {
  return Rewrite(headers, index, Replace::kValue, value);
}

}  // namespace zentrik::mime

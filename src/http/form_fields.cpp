// The Content-Disposition line of a multipart form part.
#include "http/form_fields.h"

namespace zentrik::http {

void AppendDispositionParam(std::string& out, std::string_view name, std::string_view value) {
  out.append("; ").append(name).append("=\"");
  for (const char c : value) {
    switch (c) {
      case '"':
        out.append("%22");
        break;
      case '\r':
        out.append("%0D");
        break;
      case '\n':
        out.append("%0A");
        break;
      default:
        out.push_back(c);
    }
  }
  out.push_back('"');
}

std::string FormDataDisposition(std::string_view name) {
  std::string line = "Content-Disposition: form-data";
  AppendDispositionParam(line, "name", name);
  return line;
}

}  // namespace zentrik::http

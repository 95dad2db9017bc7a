#include "transfer/rcp/remote_file_quote.h"

#include <algorithm>

namespace zentrik::rcp {
namespace {

bool IsPlain(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u > 127) return true;
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("._-/\\+,:@%=~*?").find(c) != std::string_view::npos;
}

}  // namespace

std::string QuoteRemoteFile(std::string_view name) {
  std::string out;
  if (name.starts_with("~/")) {
    out = "~/";
    name.remove_prefix(2);
  } else if (name.starts_with('-')) {
    out = "./";
  }
  if (std::all_of(name.begin(), name.end(), IsPlain)) return out.append(name);
  out.push_back('\'');
  for (const char c : name) {
    if (c == '\'')
      out += "'\\''";
    else
      out.push_back(c);
  }
  out.push_back('\'');
  return out;
}

}  // namespace zentrik::rcp

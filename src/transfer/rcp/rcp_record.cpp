#include "transfer/rcp/rcp_record.h"

#include <algorithm>

namespace zentrik::rcp {
namespace {
// Sizes up to 10^18 - 1: far beyond any file, and no overflow on the way.
constexpr size_t kMaxSizeDigits = 18;

bool IsDigits(std::string_view text, char highest) {
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [highest](char c) { return c >= '0' && c <= highest; });
}
}  // namespace

bool ParseFileRecord(std::string_view record, int64_t* size) {
  if (!record.starts_with('C')) return false;
  record.remove_prefix(1);
  const size_t blank = record.find(' ');
  if (blank == std::string_view::npos || !IsDigits(record.substr(0, blank), '7')) return false;
  record.remove_prefix(blank + 1);
  const size_t end = record.find(' ');
  if (end == std::string_view::npos) return false;
  const std::string_view digits = record.substr(0, end);
  if (!IsDigits(digits, '9') || digits.size() > kMaxSizeDigits) return false;
  int64_t value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  *size = value;
  return true;
}

}  // namespace zentrik::rcp

#pragma once

#include <optional>
#include <string_view>

namespace zentrik::mime {

enum TransferEncoding : int {
  kEncoding7Bit = 0,
  kEncodingQuotedPrintable = 1,
  kEncodingBase64 = 2,
  kEncoding8Bit = 3,
  kEncodingBinary = 4,
  kEncodingUnknown = 5,
  kEncodingUnmatched = 6,  // a parsed name that no entry starts with
};

// The Content-Transfer-Encoding text of an encoding index; "unknown" outside the table.
std::string_view TransferEncodingName(int encoding);
// The first encoding whose name (with its CR LF) starts with the value, ignoring case; 6 for
// none.
int EncodingFromName(std::string_view value);

struct ExtensionType {
  std::string_view extension;
  int encoding;
  std::string_view media_type;
};
// The row for a file extension, compared ignoring case.
std::optional<ExtensionType> FindExtensionType(std::string_view extension);

}  // namespace zentrik::mime

#include "mime/mime_tables.h"

#include "framework/text/string_helpers.h"

namespace zentrik::mime {
namespace {

// Each entry keeps the line end it is written with.
constexpr std::string_view kTransferEncodings[] = {
    "7bit\r\n", "quoted-printable\r\n", "base64\r\n", "8bit\r\n", "binary\r\n", "unknown\r\n",
};

constexpr ExtensionType kExtensionTypes[] = {
    {"txt", 1, "text/plain"},
    {"htm", 1, "text/html"},
    {"html", 1, "text/html"},
    {"gif", 2, "image/gif"},
    {"jpg", 2, "image/jpeg"},
    {"jpeg", 2, "image/jpeg"},
    {"png", 2, "image/png"},
    {"bmp", 2, "image/bmp"},
    {"pdf", 2, "application/pdf"},
    {"exe", 2, "application/octet-stream"},
    {"css", 1, "text/css"},
    {"tiff", 2, "image/tiff"},
    {"tif", 2, "image/tiff"},
    {"doc", 2, "application/msword"},
    {"avi", 2, "video/avi"},
    {"com", 2, "application/octet-stream"},
    {"mid", 2, "audio/midi"},
    {"midi", 2, "audio/midi"},
    {"mjpg", 2, "video/x-motion-jpeg"},
    {"mov", 2, "video/quicktime"},
    {"mp2", 2, "audio/mpeg"},
    {"mp3", 2, "audio/mpeg"},
    {"mpeg", 2, "video/mpeg"},
    {"mpg", 2, "video/mpeg"},
    {"ppt", 2, "application/mspowerpoint"},
    {"sgm", 1, "text/sgml"},
    {"sgml", 1, "text/sgml"},
    {"swf", 2, "application/x-shockwave-flash"},
    {"tar", 2, "application/x-tar"},
    {"wav", 2, "audio/wav"},
    {"zip", 2, "application/x-compressed"},
    {"wma", 2, "audio/x-ms-wma"},
    {"wmv", 2, "video/x-ms-wmv"},
    {"xml", 1, "text/xml"},
};

}  // namespace

std::string_view TransferEncodingName(int encoding) {
  std::string_view entry = encoding >= 0 && encoding <= kEncodingUnknown
                               ? kTransferEncodings[encoding]
                               : kTransferEncodings[kEncodingUnknown];
  return entry.substr(0, entry.size() - 2);
}

int EncodingFromName(std::string_view value) {
  for (int i = 0; i <= kEncodingUnknown; ++i) {
    std::string_view entry = kTransferEncodings[i];
    if (value.size() <= entry.size() && EqualsNoCase(entry.substr(0, value.size()), value))
      return i;
  }
  return kEncodingUnmatched;
}

std::optional<ExtensionType> FindExtensionType(std::string_view extension) {
  for (const auto& row : kExtensionTypes) {
    if (EqualsNoCase(row.extension, extension)) return row;
  }
  return std::nullopt;
}

}  // namespace zentrik::mime

// Parsing a file and reading and writing DOM files.
#include <cstdio>
#include <memory>

#include "xml/xml_codes.h"
#include "xml/xml_dom_file.h"
#include "xml/xml_parser.h"

namespace zentrik::xml {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

constexpr size_t kReadPiece = 4096;

}  // namespace

int XmlParser::ParseFile(const std::string& file_name) {
  core_.Settings().charset_mode = charset_mode_;
  core_.Reset();
  File file(std::fopen(file_name.c_str(), "rb"));
  if (!file) return Fail(kXmlCantOpenFile, "Can't open file for reading.");
  unsigned char piece[kReadPiece];
  for (;;) {
    size_t got = std::fread(piece, 1, kReadPiece, file.get());
    for (size_t i = 0; i < got; ++i) {
      if (piece[i] == 0 && core_.Settings().skip_nul_bytes) continue;
      if (int rc = core_.PutByte(piece[i])) return FromCore(rc);
    }
    if (got < kReadPiece) break;
  }
  if (std::ferror(file.get())) return Fail(kXmlReadFailed, "Can't read from file.");
  file.reset();
  return Flush(true);
}

int XmlParser::SaveDOM(const std::string& file_name) {
  File file(std::fopen(file_name.c_str(), "wb"));
  if (!file) return Fail(kXmlOpenForWriteFailed, "Can't open DOM file.");
  std::string bytes = EncodeDomFile(core_.Dom());
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
      std::fclose(file.release()) != 0) {
    return Fail(kXmlWriteFailed, "Error writing to DOM file.");
  }
  return kXmlOk;
}

int XmlParser::LoadDOM(const std::string& file_name) {
  core_.Settings().charset_mode = charset_mode_;
  core_.Reset();
  File file(std::fopen(file_name.c_str(), "rb"));
  if (!file) return Fail(kXmlOpenForReadFailed, "Can't open DOM file.");
  std::string bytes;
  char piece[kReadPiece];
  size_t got;
  while ((got = std::fread(piece, 1, kReadPiece, file.get())) > 0) bytes.append(piece, got);
  if (std::ferror(file.get())) return Fail(kXmlReadFailed, "Can't read from DOM file.");
  if (int rc = DecodeDomFile(bytes, core_.Dom())) return Fail(rc, "Can't read from DOM file.");
  return kXmlOk;
}

}  // namespace zentrik::xml

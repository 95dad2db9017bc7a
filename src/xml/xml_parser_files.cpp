// Parsing a file and reading and writing DOM files.
#include <string>

#include "framework/file_handle.h"
#include "platform/file.h"
#include "xml/xml_codes.h"
#include "xml/xml_dom_file.h"
#include "xml/xml_parser.h"

namespace zentrik::xml {

namespace {

// Sizes the stack buffers of both ReadAll and ParseFile, so raising it costs stack in each.
constexpr uint32_t kReadPiece = 4096;

// Reads the whole file; false on a failed read.
bool ReadAll(platform::File& file, std::string& bytes) {
  char piece[kReadPiece];
  uint32_t got = 0;
  do {
    // A short read is not the end; only a read of zero bytes is. After a failed read, `bytes`
    // still holds the pieces that came before it.
    if (!file.Read(piece, kReadPiece, &got)) return false;
    bytes.append(piece, got);
  } while (got > 0);
  return true;
}

}  // namespace

int XmlParser::ParseFile(const std::string& file_name) {
  // The core's settings outlive Reset, so the mode is copied afresh for each document, before the
  // first byte is fed.
  core_.Settings().charset_mode = charset_mode();
  core_.Reset();
  AttachSink();
  platform::File file;
  if (!file.Open(file_name, platform::FileOpen::kReadExisting)) {
    return Fail(kXmlCantOpenFile, "Can't open file for reading.");
  }
  uint64_t size = 0;
  if (!file.Size(&size)) return Fail(kFileReadFailed, "Can't read from file.");
  char piece[kReadPiece];
  // The size is taken once, so bytes added to the file later are not read. A file of 10000 bytes
  // takes reads of 4096, 4096 and 1808.
  while (size > 0) {
    uint32_t want = size < kReadPiece ? static_cast<uint32_t>(size) : kReadPiece;
    uint32_t got = 0;
    if (!file.Read(piece, want, &got)) return Fail(kFileReadFailed, "Can't read from file.");
    if (got == 0) break;  // the file shrank while it was read
    size -= got;
    std::string_view bytes(piece, got);
    while (!bytes.empty()) {
      // PutBytes would keep NULs, so they are cut out here: "a\0b" goes in as "a", then "b". The
      // setting is read again for each piece, so a change made during parsing applies to the next
      // one.
      size_t nul = core_.Settings().skip_nul_bytes ? bytes.find('\0') : std::string_view::npos;
      if (int rc = core_.PutBytes(bytes.substr(0, nul))) return FromCore(rc);
      bytes.remove_prefix(nul == std::string_view::npos ? bytes.size() : nul + 1);
    }
  }
  file.Close();
  return Flush(true);
}

int XmlParser::SaveDOM(const std::string& file_name) {
  platform::File file;
  if (!file.Open(file_name, platform::FileOpen::kCreateTruncate)) {
    return Fail(kFileCannotWrite, "Can't open DOM file.");
  }
  std::string bytes = EncodeDomFile(core_.Dom());
  if (!file.Write(bytes.data(), static_cast<uint32_t>(bytes.size()))) {
    return Fail(kFileWriteFailed, "Error writing to DOM file.");
  }
  return kXmlOk;
}

int XmlParser::LoadDOM(const std::string& file_name) {
  core_.Settings().charset_mode = charset_mode();
  // Comes before the open, so the earlier document is gone even when the file can't be opened.
  core_.Reset();
  platform::File file;
  if (!file.Open(file_name, platform::FileOpen::kReadExisting)) {
    return Fail(kFileCannotRead, "Can't open DOM file.");
  }
  std::string bytes;
  if (!ReadAll(file, bytes)) return Fail(kFileReadFailed, "Can't read from DOM file.");
  // A damaged file leaves an empty DOM rather than records that walks could not trust.
  if (int rc = DecodeDomFile(bytes, core_.Dom())) return Fail(rc, "Can't read from DOM file.");
  return kXmlOk;
}

}  // namespace zentrik::xml

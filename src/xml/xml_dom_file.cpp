/*
 * Converts a DOM buffer to and from its file form, a six-byte header followed by the raw records,
 * and leaves checking the records to Adopt.
 */
#include "xml/xml_dom_file.h"

#include <cstring>

#include "xml/xml_codes.h"

namespace zentrik::xml {

namespace {

constexpr char kMagic[2] = {0x07, 0x01};
constexpr size_t kHeaderSize = 6;

}  // namespace

std::string EncodeDomFile(const XmlDomBuffer& dom) {
  std::string bytes(kMagic, 2);
  uint32_t root = dom.Root();
  char root_bytes[4];
  std::memcpy(root_bytes, &root, 4);
  bytes.append(root_bytes, 4);
  bytes += dom.Records();
  return bytes;
}

// Resetting first leaves `dom` empty on the early returns too.
int DecodeDomFile(std::string_view bytes, XmlDomBuffer& dom) {
  dom.Reset();
  if (bytes.size() < kHeaderSize) return kDomFileTooShort;
  if (bytes[0] != kMagic[0] || bytes[1] != kMagic[1]) return kDomFileDamaged;
  uint32_t root;
  // Copied bytewise because offset 2 is not aligned for a uint32_t.
  std::memcpy(&root, bytes.data() + 2, 4);
  if (!dom.Adopt(std::string(bytes.substr(kHeaderSize)), root)) return kDomFileDamaged;
  return kXmlOk;
}

}  // namespace zentrik::xml

#pragma once

#include <string>
#include <string_view>

#include "xml/xml_dom_buffer.h"

namespace zentrik::xml {

// The DOM file: the bytes 0x07 0x01, the root offset as 32-bit little-endian, then the records.
std::string EncodeDomFile(const XmlDomBuffer& dom);

// 0 with the file's DOM adopted, -1 for a file shorter than its header, -2 for a wrong magic or
// records that do not hold together; on failure `dom` is empty.
int DecodeDomFile(std::string_view bytes, XmlDomBuffer& dom);

}  // namespace zentrik::xml

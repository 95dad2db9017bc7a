// DOM files are read back from disk: a damaged one must be refused or walk safely.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "xml/xml_dom_file.h"
#include "xml/xml_push_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zentrik::xml::XmlPushParser parser;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (zentrik::xml::DecodeDomFile(bytes, parser.Dom()) != 0) return 0;
  auto& dom = parser.Dom();
  dom.RootCount();
  for (const char* path : {"/", "[1]", "[last()]", "..", "a[2]", "x[@k='v']", "*16"}) {
    parser.SelectPath(path);
    dom.GetQualifiedName();
    dom.GetExpandedName();
    dom.GetChildText(0);
    dom.GetChildPrefix(1);
    parser.GetAttrPrefix(0);
    parser.GetNamespaceUri(0);
    parser.GetNamespacePrefix(1);
  }
  return 0;
}

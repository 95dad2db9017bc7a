// XML documents come from peers and files: any bytes, in any encoding and with the DOM built,
// must parse without fault, and the walks over the resulting DOM must hold.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "xml/xml_push_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  zentrik::xml::XmlPushParser parser;
  static constexpr const char* kEncodings[] = {"ASCII", "UTF-8", "UTF-16LE", "UTF-16BE"};
  parser.SetEncoding(kEncodings[data[0] & 3]);
  parser.Settings().build_dom = (data[0] & 4) != 0;
  parser.Settings().flags = data[0] >> 4;
  for (size_t i = 1; i < size; ++i) {
    if (parser.PutByte(data[i]) != 0) break;
  }
  parser.Finish();
  parser.SelectPath("/");
  parser.SelectPath("[last()]");
  std::string_view span;
  parser.GetSubTree(span);
  parser.GetContents(span);
  for (uint32_t i = 0; i < 4; ++i) {
    parser.GetAttrNamespace(i);
    parser.GetNamespaceUri(i);
  }
  return 0;
}

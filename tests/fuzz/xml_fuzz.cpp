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
  // Input after an error has no fixed result but must stay memory-safe, so feeding goes on.
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 8) {
    parser.PutBytes(rest);
  } else {
    for (char c : rest) parser.PutByte(static_cast<unsigned char>(c));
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

// HTML mode as the mail composer runs it: no validation, HTML comments, auto-closed tags.
#include <cstddef>
#include <cstdint>

#include "xml/xml_push_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zentrik::xml::XmlPushParser parser;
  parser.Settings().validate = false;
  parser.Settings().html_comments = true;
  parser.Settings().charset_mode = size > 0 && (data[0] & 1);
  for (const char* tag : {"HTML", "BODY", "DIV", "P", "TABLE", "TR", "TD"}) parser.AddSgmlTag(tag);
  for (size_t i = 0; i < size; ++i) {
    if (parser.PutByte(data[i]) != 0) break;
  }
  parser.Finish();
  return 0;
}

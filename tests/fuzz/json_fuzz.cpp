// JSON bodies come from servers; paths from applications. The first line is a path that is
// tried on the tree built from the rest.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "xml/json_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t cut = input.find('\n');
  std::string_view path = cut == input.npos ? std::string_view() : input.substr(0, cut);
  std::string_view body = cut == input.npos ? input : input.substr(cut + 1);
  zentrik::xml::JsonParser parser;
  parser.build_tree = true;
  parser.keep_text = true;
  parser.Input(body);
  bool found = false;
  parser.SelectPath(path, found);
  parser.GetSubTree();
  if (found) parser.BuildPath(parser.Selected());
  parser.Reset();
  return 0;
}

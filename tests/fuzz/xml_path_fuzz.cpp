// Paths come from applications: any text must select or fail cleanly on a fixed document.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "xml/xml_push_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static constexpr std::string_view kDocument =
      "<r xmlns:p='u'><a k='v'>1</a><p:a/><b><c/><c x='y'>2</c></b><d/></r>";
  zentrik::xml::XmlPushParser parser;
  parser.Settings().build_dom = true;
  parser.Input(kDocument);
  parser.Finish();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  while (!text.empty()) {
    size_t cut = text.find('\n');
    parser.SelectPath(text.substr(0, cut));
    text.remove_prefix(cut == text.npos ? text.size() : cut + 1);
  }
  parser.Dom().GetChildText(0);
  return 0;
}

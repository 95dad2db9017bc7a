// XML documents come from peers and files: any bytes, in any encoding and with the DOM built,
// must parse without fault, and the walks over the resulting DOM must hold. A handler may feed
// input of its own: here one event, picked by the input's length, feeds the document's first
// bytes again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "xml/xml_push_parser.h"

namespace {

class FeedingSink : public zentrik::xml::XmlEventSink {
 public:
  FeedingSink(zentrik::xml::XmlPushParser& parser, std::string_view fed, size_t at)
      : parser_(parser), fed_(fed), at_(at) {}
  int Characters(std::string_view) override { return Event(); }
  int Comment(std::string_view) override { return Event(); }
  int EndElement(std::string_view, std::string_view, std::string_view, int) override {
    return Event();
  }
  int EndPrefixMapping(std::string_view) override { return Event(); }
  int Error(int, std::string_view) override { return Event(); }
  int EvaluateEntity(std::string_view, std::string&) override { return Event(); }
  int IgnorableWhitespace(std::string_view) override { return Event(); }
  int Meta(std::string_view) override { return Event(); }
  int ProcessingInstruction(std::string_view) override { return Event(); }
  int SpecialSection(std::string_view, std::string_view) override { return Event(); }
  int StartElement(std::string_view, std::string_view, std::string_view, int) override {
    return Event();
  }
  int StartPrefixMapping(std::string_view, std::string_view) override { return Event(); }
  int CharacterHook(unsigned char) override { return 0; }
  bool WantsCharacterHook() const override { return false; }

 private:
  int Event() {
    if (count_++ == at_) parser_.PutBytes(fed_);
    return 0;
  }
  zentrik::xml::XmlPushParser& parser_;
  std::string_view fed_;
  size_t at_;
  size_t count_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  zentrik::xml::XmlPushParser parser;
  static constexpr const char* kEncodings[] = {"ASCII", "UTF-8", "UTF-16LE", "UTF-16BE"};
  parser.SetEncoding(kEncodings[data[0] & 3]);
  parser.Settings().build_dom = (data[0] & 4) != 0;
  parser.Settings().flags = data[0] >> 4;
  // Input after an error has no fixed result but must stay memory-safe, so feeding goes on.
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  FeedingSink sink(parser, rest.substr(0, 48), size % 29);
  parser.SetSink(&sink);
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

#pragma once

#include <string>
#include <string_view>

namespace zentrik::xml {

// What the XML core reports while it parses. A nonzero result stops the byte being handled and is
// returned to the feeder. Texts are valid for the duration of the call only.
class XmlEventSink {
 public:
  virtual ~XmlEventSink() = default;
  virtual int Characters(std::string_view text) = 0;
  virtual int Comment(std::string_view text) = 0;
  virtual int EndElement(std::string_view uri, std::string_view local_name,
                         std::string_view qualified_name, int empty) = 0;
  virtual int EndPrefixMapping(std::string_view prefix) = 0;
  virtual int Error(int code, std::string_view text) = 0;
  // The sink may replace `value`; whatever it holds afterwards is the entity's replacement text.
  virtual int EvaluateEntity(std::string_view name, std::string& value) = 0;
  virtual int IgnorableWhitespace(std::string_view text) = 0;
  virtual int Meta(std::string_view text) = 0;
  virtual int ProcessingInstruction(std::string_view text) = 0;
  virtual int SpecialSection(std::string_view keyword, std::string_view content) = 0;
  virtual int StartElement(std::string_view uri, std::string_view local_name,
                           std::string_view qualified_name, int empty) = 0;
  virtual int StartPrefixMapping(std::string_view prefix, std::string_view uri) = 0;
  // Every decoded byte before it is tokenized.
  virtual int CharacterHook(unsigned char byte) = 0;
  // False means CharacterHook is never called, which lets the parser take runs of bytes in bulk.
  // The parser asks when the sink is set and at each feeding call.
  virtual bool WantsCharacterHook() const { return true; }
};

}  // namespace zentrik::xml

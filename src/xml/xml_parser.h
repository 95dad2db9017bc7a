#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/engine_base.h"
#include "xml/xml_event_sink.h"
#include "xml/xml_push_parser.h"

namespace zentrik::xml {

// Meanings of the events that the wrapper raises, in the order of the sink's slots.
enum XmlEventMeaning : int {
  kXmlEventCharacters = 1,
  kXmlEventComment = 2,
  kXmlEventEndElement = 3,
  kXmlEventEndPrefixMapping = 4,
  kXmlEventError = 5,
  kXmlEventEvaluateEntity = 6,
  kXmlEventIgnorableWhitespace = 7,
  kXmlEventMeta = 8,
  kXmlEventProcessingInstruction = 9,
  kXmlEventSpecialSection = 10,
  kXmlEventStartElement = 11,
  kXmlEventStartPrefixMapping = 12,
};

// The wrapper that engines and the XML component hold: it owns a core, raises the core's events
// as the engine's own, parses files, reads and writes DOM files, checks accessor indexes and
// keeps the last error's code and text.
class XmlParser : public EngineBase, public XmlEventSink {
 public:
  XmlParser();
  ~XmlParser() override = default;

  XmlPushParser& Core() { return core_; }
  const XmlPushParser& Core() const { return core_; }
  // Points the core at this wrapper's sink operations, or at none when WantsEvents says that
  // nobody takes them, and copies the charset mode into it.
  void AttachCore();
  // Whether the core's events must reach the sink operations. A wrapper that only forwards
  // them answers whether an application listens, so that a parse for nobody builds no event
  // arguments; one that acts on them itself keeps the default.
  virtual bool WantsEvents() const { return true; }

  int Config(ConfigRequest& request, ConfigAnswer& answer) override;

  int Input(std::string_view text);
  int ParseFile(const std::string& file_name);
  int Flush(bool final = true);
  // Starts a new document: the core takes the engine's charset mode and is reset.
  int ResetCore();
  int SetXPath(std::string_view path);
  // 1 when the path selects an element; the selection and the error text are left as they were.
  int TryXPath(std::string_view path);

  int CheckAttrIndex(int i);
  int CheckNamespaceIndex(int i);
  int CheckChildIndex(int i);
  std::optional<std::string> GetNamespacePrefix(int i);
  std::optional<std::string> FindAttrValue(std::string_view name) const;
  int Attr(std::string_view name, std::string& value);
  std::optional<std::string> GetChildName(int i);
  // The current element's markup or contents; null when unavailable.
  const std::string* GetSubTree();
  const std::string* GetContents();
  int SaveDOM(const std::string& file_name);
  int LoadDOM(const std::string& file_name);

  // Forwarding sink.
  int Characters(std::string_view text) override;
  int Comment(std::string_view text) override;
  int EndElement(std::string_view uri, std::string_view local_name, std::string_view qualified_name,
                 int empty) override;
  int EndPrefixMapping(std::string_view prefix) override;
  int Error(int code, std::string_view text) override;
  int EvaluateEntity(std::string_view name, std::string& value) override;
  int IgnorableWhitespace(std::string_view text) override;
  int Meta(std::string_view text) override;
  int ProcessingInstruction(std::string_view text) override;
  int SpecialSection(std::string_view keyword, std::string_view content) override;
  int StartElement(std::string_view uri, std::string_view local_name,
                   std::string_view qualified_name, int empty) override;
  int StartPrefixMapping(std::string_view prefix, std::string_view uri) override;
  int CharacterHook(unsigned char byte) override;
  bool WantsCharacterHook() const override { return false; }

 private:
  void AttachSink();
  // Copies the core's error text when `code` is a failure.
  int FromCore(int code);
  int CheckCount(int i, int count, int none_code, const char* none_text, int bad_code,
                 const char* bad_text);

  std::string sub_tree_result_;
  std::string contents_result_;
  XmlPushParser core_;
};

}  // namespace zentrik::xml

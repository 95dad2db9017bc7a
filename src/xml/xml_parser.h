#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "xml/xml_event_sink.h"
#include "xml/xml_push_parser.h"

namespace zentrik::xml {

// The wrapper that engines and the XML component hold: it owns a core, forwards the core's
// events to an owner, parses files, reads and writes DOM files, checks accessor indexes and keeps
// the last error's code and text.
class XmlParser : public XmlEventSink {
 public:
  XmlParser();
  ~XmlParser() override = default;

  XmlPushParser& Core() { return core_; }
  const XmlPushParser& Core() const { return core_; }
  // Receiver of the forwarded events; null means none. Its results never stop a parse.
  void SetOwner(XmlEventSink* owner) { owner_ = owner; }
  void SetCharsetMode(int mode) { charset_mode_ = mode; }
  int CharsetMode() const { return charset_mode_; }
  // Points the core at this wrapper's forwarding sink and copies the charset mode into it.
  void AttachCore();

  int LastErrorCode() const { return error_code_; }
  const std::string& LastErrorText() const { return error_text_; }

  int Input(std::string_view text);
  int ParseFile(const std::string& file_name);
  int Flush(bool final = true);
  int Reset();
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

  // The parser's Config settings. nullopt when the name is not one of them, so the caller can
  // pass the request on to its base.
  std::optional<int> ConfigSetting(std::string_view name, std::string_view value, bool query,
                                   std::string& answer);

  // Forwarding sink.
  int Characters(std::string_view text) override;
  int Comment(std::string_view text) override;
  int EndElement(std::string_view uri, std::string_view local_name,
                 std::string_view qualified_name, int empty) override;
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

 private:
  int Fail(int code, std::string_view text);
  // Copies the core's error text when `code` is a failure.
  int FromCore(int code);
  int CheckCount(int i, int count, int none_code, const char* none_text, int bad_code,
                 const char* bad_text);

  XmlEventSink* owner_ = nullptr;
  int charset_mode_ = 0;
  int error_code_ = 0;
  std::string error_text_;
  std::string sub_tree_result_;
  std::string contents_result_;
  XmlPushParser core_;
};

}  // namespace zentrik::xml

#pragma once

#include <string>
#include <string_view>

#include "xml/xml_parser.h"

namespace zentrik::xml {

// The engine behind the XML component: the parser wrapper with the component's property
// getters and setters. Indexed getters check their index first; a failed check reads as an
// empty text with the error code 432 and the check's text.
class XmlpEngine : public XmlParser {
 public:
  XmlpEngine();

  // The events only go on to the application.
  bool WantsEvents() const override { return listened(); }

  bool BuildDom() const { return Core().Settings().build_dom; }
  void SetBuildDom(bool on);
  bool Validate() const { return Core().Settings().validate; }
  void SetValidate(bool on);
  bool FlushTextAtLineEnd() const { return Core().Settings().flush_text_at_line_end; }
  void SetFlushTextAtLineEnd(bool on) { Core().Settings().flush_text_at_line_end = on; }
  const std::string& ExtraNameChars() const { return Core().ExtraNameChars(); }
  void SetExtraNameChars(std::string_view chars) { Core().SetExtraNameChars(chars); }
  const std::string& ExtraWhitespaceChars() const { return Core().ExtraWhitespaceChars(); }
  void SetExtraWhitespaceChars(std::string_view chars) { Core().SetExtraWhitespaceChars(chars); }
  int ParsePosition() const { return static_cast<int>(Core().Position()); }

  int NamespaceCount() const { return static_cast<int>(Core().NamespaceCount()); }
  std::string NamespacePrefix(int i);
  std::string NamespaceUri(int i);
  int AttrCount() const { return static_cast<int>(Core().AttrCount()); }
  std::string AttrName(int i);
  std::string AttrNamespace(int i);
  std::string AttrPrefix(int i);
  std::string AttrValue(int i);
  int ChildCount() const;
  std::string ChildName(int i);
  std::string ChildNamespace(int i);
  std::string ChildPrefix(int i);
  std::string ChildText(int i);

  std::string ElementName() const { return Core().Dom().GetQualifiedName(); }
  std::string ElementNamespace() const;
  std::string ElementPrefix() const;
  std::string ParentName() const;
  std::string ElementText() const;
  const std::string& XPath() const { return Core().CurrentPath(); }
  int SetXPathText(std::string_view path) { return SetXPath(path); }
  std::string SubTree();

  // Methods.
  int AttrMethod(std::string_view name, std::string* value);
  int FlushMethod() { return Flush(true); }
  int InputMethod(std::string_view text) { return Input(text); }
  int LoadDomMethod(std::string_view file) { return LoadDOM(std::string(file)); }
  int ParseFileMethod(std::string_view file) { return ParseFile(std::string(file)); }
  int ResetMethod() { return ResetCore(); }
  int SaveDomMethod(std::string_view file) { return SaveDOM(std::string(file)); }

 private:
  // An empty text and 432 after a failed index check, keeping the check's text.
  std::string IndexFailed();
};

}  // namespace zentrik::xml

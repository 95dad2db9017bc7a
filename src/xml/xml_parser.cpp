/*
 * Wraps the push parser for its owner: input goes down into core_, and the core's events come back
 * through the sink methods, which raise them as the engine's own. Core calls that can fail pass
 * through FromCore, which records the error on the wrapper. Index checks run before the accessors
 * that need them, and their failures are recorded the same way. Markup is handed out from strings
 * the wrapper holds, so it does not depend on the core's views.
 */
#include "xml/xml_parser.h"

#include "framework/text/string_helpers.h"
#include "xml/xml_codes.h"

namespace zentrik::xml {

// During construction the virtual WantsEvents resolves to this class's version, which answers
// true, so the sink starts attached even if a derived class would refuse it. Input asks again.
XmlParser::XmlParser() { AttachCore(); }

void XmlParser::AttachCore() {
  AttachSink();
  core_.Settings().charset_mode = charset_mode();
}

// The owner is set after the wrapper is built, so the choice is made again at each feeding.
void XmlParser::AttachSink() {
  XmlEventSink* sink = WantsEvents() ? this : nullptr;
  if (core_.Sink() != sink) core_.SetSink(sink);
}

// A code of 0 touches nothing, so an error recorded by an earlier call is not cleared here.
int XmlParser::FromCore(int code) {
  if (code != 0) return Fail(code, core_.ErrorText());
  return code;
}

int XmlParser::Input(std::string_view text) {
  AttachSink();
  return FromCore(core_.Input(text));
}

// A flush that is not final does nothing and succeeds; only the final one finishes the document in
// the core.
int XmlParser::Flush(bool final) { return final ? FromCore(core_.Finish(true)) : kXmlOk; }

int XmlParser::ResetCore() {
  // Set before the reset, so that the new mode is already in place when Reset runs.
  core_.Settings().charset_mode = charset_mode();
  core_.Reset();
  return kXmlOk;
}

int XmlParser::SetXPath(std::string_view path) { return FromCore(core_.SelectPath(path, true)); }

// Calls the core directly, since going through SetXPath would record a failed probe as the
// wrapper's error. An empty path, or one that starts with a NUL, answers 0 before the core is
// touched.
int XmlParser::TryXPath(std::string_view path) {
  path = path.substr(0, path.find('\0'));
  if (path.empty()) return 0;
  uint32_t current = core_.Dom().Current();
  std::string current_path = core_.CurrentPath();
  std::string error_text = core_.ErrorText();
  int rc = core_.SelectPath(path, true);
  // The position, the path and the error text are put back before the result is looked at, so a
  // hit and a miss both leave them restored.
  core_.Dom().SetCurrent(current);
  core_.SetCurrentPath(current_path);
  core_.SetErrorText(error_text);
  return rc == 0 ? 1 : 0;
}

// Emptiness is tested first, so index 0 of an empty list reports that there is nothing rather than
// a bad index. With a count of 3, indexes 0 to 2 pass, and -1 and 3 fail.
int XmlParser::CheckCount(int i, int count, int none_code, const char* none_text, int bad_code,
                          const char* bad_text) {
  if (count <= 0) return Fail(none_code, none_text);
  if (i < 0 || i >= count) return Fail(bad_code, bad_text);
  return kXmlOk;
}

int XmlParser::CheckAttrIndex(int i) {
  return CheckCount(i, static_cast<int>(core_.AttrCount()), kXmlNoAttributes,
                    "No attributes available.", kXmlBadAttrIndex, "Invalid attribute index.");
}

int XmlParser::CheckNamespaceIndex(int i) {
  return CheckCount(i, static_cast<int>(core_.NamespaceCount()), kXmlNoNamespaces,
                    "No namespaces available.", kXmlBadNamespaceIndex, "Invalid namespace index.");
}

int XmlParser::CheckChildIndex(int i) {
  const XmlDomBuffer& dom = core_.Dom();
  return CheckCount(i, dom.ChildCountOrZero(dom.Current()), kXmlNoElements,
                    "No elements available.", kXmlBadElementIndex, "Invalid element index.");
}

std::optional<std::string> XmlParser::GetNamespacePrefix(int i) {
  // The check must come before the cast, which would turn a negative index into a huge one.
  if (CheckNamespaceIndex(i) != 0) return std::nullopt;
  return core_.GetNamespacePrefix(static_cast<uint32_t>(i));
}

// Ignores case and returns the first match. During a start element the names compared are local
// parts, so id also finds x:id. A miss records no error; Attr adds that.
std::optional<std::string> XmlParser::FindAttrValue(std::string_view name) const {
  uint32_t count = core_.AttrCount();
  for (uint32_t i = 0; i < count; ++i) {
    if (EqualsNoCase(core_.GetAttrName(i), name)) return core_.GetAttrValue(i);
  }
  return std::nullopt;
}

int XmlParser::Attr(std::string_view name, std::string& value) {
  std::optional<std::string> found = FindAttrValue(name);
  if (!found) {
    // Cleared so that a caller who ignores the code does not read an old value.
    value.clear();
    return Fail(kXmlNoSuchAttribute, "Attribute does not exist.");
  }
  value = std::move(*found);
  return kXmlOk;
}

std::optional<std::string> XmlParser::GetChildName(int i) {
  if (CheckChildIndex(i) != 0) return std::nullopt;
  const XmlDomBuffer& dom = core_.Dom();
  // The index checked above starts at 0, while the DOM is asked for i + 1, so index 0 asks for
  // child 1.
  uint32_t child = dom.ChildElement(dom.Current(), i + 1);
  if (child == 0) return std::nullopt;
  return dom.QualifiedName(child);
}

// Null covers both a failure and an empty span, but only the failure records an error. The pointer
// leads to a member that the next call overwrites; GetContents has its own, so the two results can
// be held together.
const std::string* XmlParser::GetSubTree() {
  std::string_view span;
  if (FromCore(core_.GetSubTree(span)) != 0 || span.empty()) return nullptr;
  sub_tree_result_.assign(span);
  return &sub_tree_result_;
}

const std::string* XmlParser::GetContents() {
  std::string_view span;
  if (FromCore(core_.GetContents(span)) != 0 || span.empty()) return nullptr;
  contents_result_.assign(span);
  return &contents_result_;
}

// The forwarding sink: the application's answers are ignored, so an event cannot stop a parse.
// Events of one text go out through the one-text delivery, which packs no argument list.
int XmlParser::Characters(std::string_view text) {
  Raise(kXmlEventCharacters, {EventArg::Text(text), EventArg::Int(static_cast<int>(text.size()))});
  return 0;
}

int XmlParser::Comment(std::string_view text) {
  RaiseText(kXmlEventComment, text);
  return 0;
}

int XmlParser::EndElement(std::string_view uri, std::string_view local_name,
                          std::string_view qualified_name, int empty) {
  Raise(kXmlEventEndElement, {EventArg::Text(uri), EventArg::Text(local_name),
                              EventArg::Text(qualified_name), EventArg::Int(empty)});
  return 0;
}

int XmlParser::EndPrefixMapping(std::string_view prefix) {
  RaiseText(kXmlEventEndPrefixMapping, prefix);
  return 0;
}

int XmlParser::Error(int code, std::string_view text) {
  Raise(kXmlEventError, {EventArg::Int(code), EventArg::Text(text)});
  return 0;
}

// The value goes out by reference, so what a handler writes reaches the core; if none writes, it
// keeps what the core put in.
int XmlParser::EvaluateEntity(std::string_view name, std::string& value) {
  Raise(kXmlEventEvaluateEntity, {EventArg::Text(name), EventArg::TextRef(&value)});
  return 0;
}

int XmlParser::IgnorableWhitespace(std::string_view text) {
  RaiseText(kXmlEventIgnorableWhitespace, text);
  return 0;
}

int XmlParser::Meta(std::string_view text) {
  RaiseText(kXmlEventMeta, text);
  return 0;
}

int XmlParser::ProcessingInstruction(std::string_view text) {
  RaiseText(kXmlEventProcessingInstruction, text);
  return 0;
}

int XmlParser::SpecialSection(std::string_view keyword, std::string_view content) {
  Raise(kXmlEventSpecialSection, {EventArg::Text(keyword), EventArg::Text(content)});
  return 0;
}

int XmlParser::StartElement(std::string_view uri, std::string_view local_name,
                            std::string_view qualified_name, int empty) {
  Raise(kXmlEventStartElement, {EventArg::Text(uri), EventArg::Text(local_name),
                                EventArg::Text(qualified_name), EventArg::Int(empty)});
  return 0;
}

int XmlParser::StartPrefixMapping(std::string_view prefix, std::string_view uri) {
  Raise(kXmlEventStartPrefixMapping, {EventArg::Text(prefix), EventArg::Text(uri)});
  return 0;
}

// Not asked for while WantsCharacterHook answers false; a derived class that wants the bytes must
// override both.
int XmlParser::CharacterHook(unsigned char) { return 0; }

}  // namespace zentrik::xml

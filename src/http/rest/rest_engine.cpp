// The REST engine: requests whose replies are parsed, the error path, Reset and Config.
#include "http/rest/rest_engine.h"

#include "framework/error_codes.h"

namespace zentrik {
namespace {

constexpr char kBusyText[] = "Busy performing current action.";

// Marks a parse for its duration, so that methods called from its events are refused.
class ParseScope {
 public:
  explicit ParseScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~ParseScope() { flag_ = false; }
  ParseScope(const ParseScope&) = delete;
  ParseScope& operator=(const ParseScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace

RestEngine::RestEngine() {
  ReadRepliesAsDocuments();
  xml_.AttachCore();
  json_.Reset();
  json_.build_tree = false;
  json_.keep_text = true;
  ResetRest();
  // The component's defaults.
  SetBuildDom(true);
  ApplyComponentDefaults(0);
  SetValidate(true);
}

int RestEngine::FailBusy() { return Fail(kHttpBusy, kBusyText); }

void RestEngine::ResetParsers() {
  xml_.ResetCore();
  json_.Reset();
}

int RestEngine::ResetRest() {
  if (parsing_) return FailBusy();
  max_transferred_data = 0;
  error_path.clear();
  RunAction(kActionReset);
  content_type = "text/xml";
  format_ = ReplyFormat::kXml;
  ResetParsers();
  return 0;
}

int RestEngine::DeleteResource(std::string_view url) {
  if (parsing_) return FailBusy();
  return Request(url, kActionDelete);
}

int RestEngine::ParsedRequest(std::string_view url, int action) {
  if (parsing_) return FailBusy();
  if (current_action != 0) return Fail(kHttpBusy, kBusyText);
  ResetParsers();
  if (const int rc = Request(url, action); rc != 0) return rc;
  // Without blocking the reply arrives later, through events; there is nothing to parse yet.
  if (GetTimeout() < 0) return 0;
  return ParseReply();
}

int RestEngine::ParseReply() {
  const std::string& type = reply_head().content_type;
  // The body is parsed from a copy: nothing an event handler does can touch these bytes.
  const std::string body = transferred_data;
  const std::string_view text = std::string_view(body).substr(0, body.find('\0'));
  if (type.find("xml") != std::string::npos) {
    format_ = ReplyFormat::kXml;
    {
      ParseScope scope(parsing_);
      if (const int rc = xml_.Input(text); rc != 0) return Fail(rc, xml_.last_error_text());
    }
    return ApplyXmlErrorPath();
  }
  if (type.find("json") != std::string::npos) {
    format_ = ReplyFormat::kJson;
    const bool cut_short =
        max_transferred_data > 0 && static_cast<int64_t>(body.size()) >= max_transferred_data;
    {
      ParseScope scope(parsing_);
      if (const int rc = json_.ParseBody(text, cut_short); rc != 0) return rc;
    }
    return json_.ApplyErrorPath(error_path);
  }
  ParseScope scope(parsing_);
  FireCharacters(body);
  return 0;
}

int RestEngine::ApplyXmlErrorPath() {
  if (error_path.empty() || xml_.TryXPath(error_path) == 0) return 0;
  if (const int rc = xml_.SetXPath(error_path); rc != 0) return Fail(rc, xml_.last_error_text());
  return Fail(kJsonErrorPathFound, xml_.ElementText());
}

int RestEngine::Config(ConfigRequest& request, ConfigAnswer& answer) {
  if (request.Is("From")) {
    if (request.is_query) return AnswerText(answer, from);
    from = request.value;
    return 0;
  }
  if (request.Is("CacheContent")) {
    if (request.is_query) {
      const bool kept = IsXml() ? xml_.Core().Settings().keep_original_text : json_.keep_text;
      return AnswerInt(answer, kept ? 1 : 0);
    }
    const bool on = request.ValueIsTrue();
    xml_.Core().Settings().keep_original_text = on;
    json_.keep_text = on;
    json_.ClearKeptText();
    return 0;
  }
  return HttpEngine::Config(request, answer);
}

int RestEngine::AttrMethod(std::string_view name, std::string* value) {
  value->clear();
  // The parser keeps its own text for a missing attribute; the component reports the code.
  return IsXml() ? xml_.Attr(name, *value) : 0;
}

bool RestEngine::BuildDom() const { return IsXml() ? xml_.BuildDom() : json_.build_tree; }

void RestEngine::SetBuildDom(bool on) {
  xml_.SetBuildDom(on);
  json_.build_tree = on;
}

int RestEngine::SetXPath(std::string_view path) {
  if (!IsXml()) return json_.Select(path);
  if (const int rc = xml_.SetXPath(path); rc != 0) return Fail(rc, xml_.last_error_text());
  return 0;
}

const std::string& RestEngine::CurrentPath() const {
  return IsXml() ? xml_.XPath() : json_.PathText();
}

std::string RestEngine::FromXml(std::string value) {
  if (xml_.last_error_code() == kIndexOutOfRange) {
    xml_.set_last_error_code(0);
    set_last_error_code(kIndexOutOfRange);
  }
  return value;
}

std::string RestEngine::JsonHasNoAttributes() {
  json_.Fail(xml::kJsonNoElements, "No elements available.");
  set_last_error_code(kIndexOutOfRange);
  return {};
}

std::string RestEngine::ElementName() const {
  return IsXml() ? xml_.ElementName() : json_.ElementName();
}
std::string RestEngine::ElementNamespace() const {
  return IsXml() ? xml_.ElementNamespace() : std::string();
}
std::string RestEngine::ElementPrefix() const {
  return IsXml() ? xml_.ElementPrefix() : std::string();
}
std::string RestEngine::ElementText() const {
  return IsXml() ? xml_.ElementText() : json_.ElementText();
}
std::string RestEngine::ParentName() const {
  return IsXml() ? xml_.ParentName() : json_.ParentName();
}
std::string RestEngine::SubTree() { return IsXml() ? xml_.SubTree() : json_.GetSubTree(); }

int RestEngine::ChildCount() const { return IsXml() ? xml_.ChildCount() : json_.ChildCount(); }
std::string RestEngine::ChildName(int i) {
  return IsXml() ? FromXml(xml_.ChildName(i)) : json_.ChildName(i);
}
std::string RestEngine::ChildNamespace(int i) {
  if (IsXml()) return FromXml(xml_.ChildNamespace(i));
  if (json_.CheckChildIndex(i) != 0) set_last_error_code(kIndexOutOfRange);
  return {};
}
std::string RestEngine::ChildPrefix(int i) {
  if (IsXml()) return FromXml(xml_.ChildPrefix(i));
  if (json_.CheckChildIndex(i) != 0) set_last_error_code(kIndexOutOfRange);
  return {};
}
std::string RestEngine::ChildText(int i) {
  return IsXml() ? FromXml(xml_.ChildText(i)) : json_.ChildText(i);
}

int RestEngine::AttrCount() const { return IsXml() ? xml_.AttrCount() : 0; }
std::string RestEngine::AttrName(int i) {
  return IsXml() ? FromXml(xml_.AttrName(i)) : JsonHasNoAttributes();
}
std::string RestEngine::AttrNamespace(int i) {
  return IsXml() ? FromXml(xml_.AttrNamespace(i)) : JsonHasNoAttributes();
}
std::string RestEngine::AttrPrefix(int i) {
  return IsXml() ? FromXml(xml_.AttrPrefix(i)) : JsonHasNoAttributes();
}
std::string RestEngine::AttrValue(int i) {
  return IsXml() ? FromXml(xml_.AttrValue(i)) : JsonHasNoAttributes();
}
int RestEngine::NamespaceCount() const { return IsXml() ? xml_.NamespaceCount() : 0; }
std::string RestEngine::NamespacePrefix(int i) {
  return IsXml() ? FromXml(xml_.NamespacePrefix(i)) : JsonHasNoAttributes();
}
std::string RestEngine::NamespaceUri(int i) {
  return IsXml() ? FromXml(xml_.NamespaceUri(i)) : JsonHasNoAttributes();
}

int RestEngine::CheckChildIndex(int i) {
  return IsXml() ? xml_.CheckChildIndex(i) : json_.CheckChildIndex(i);
}
int RestEngine::CheckAttrIndex(int i) {
  if (IsXml()) return xml_.CheckAttrIndex(i);
  return json_.Fail(xml::kJsonNoElements, "No elements available.");
}
int RestEngine::CheckNamespaceIndex(int i) {
  if (IsXml()) return xml_.CheckNamespaceIndex(i);
  return json_.Fail(xml::kJsonNoElements, "No elements available.");
}

int RestEngine::FireCharacters(std::string_view text) {
  return Raise(kCharacters, {EventArg::Bytes(text)});
}
int RestEngine::FireComment(std::string_view text) {
  return Raise(kComment, {EventArg::Text(text)});
}
int RestEngine::FireEndElement(std::string_view uri, std::string_view local_name,
                               std::string_view qualified_name, int empty) {
  return Raise(kEndElement, {EventArg::Text(uri), EventArg::Text(local_name),
                             EventArg::Text(qualified_name), EventArg::Int(empty)});
}
int RestEngine::FireEndPrefixMapping(std::string_view prefix) {
  return Raise(kEndPrefixMapping, {EventArg::Text(prefix)});
}
int RestEngine::FireEvalEntity(std::string_view name, std::string& value) {
  return Raise(kEvalEntity, {EventArg::Text(name), EventArg::TextRef(&value)});
}
int RestEngine::FireIgnorableWhitespace(std::string_view text) {
  return Raise(kIgnorableWhitespace, {EventArg::Text(text)});
}
int RestEngine::FireMeta(std::string_view text) { return Raise(kMeta, {EventArg::Text(text)}); }
int RestEngine::FirePI(std::string_view text) { return Raise(kPI, {EventArg::Text(text)}); }
int RestEngine::FireSpecialSection(std::string_view section, std::string_view text) {
  return Raise(kSpecialSection, {EventArg::Text(section), EventArg::Text(text)});
}
int RestEngine::FireStartElement(std::string_view uri, std::string_view local_name,
                                 std::string_view qualified_name, int empty) {
  return Raise(kStartElement, {EventArg::Text(uri), EventArg::Text(local_name),
                               EventArg::Text(qualified_name), EventArg::Int(empty)});
}
int RestEngine::FireStartPrefixMapping(std::string_view prefix, std::string_view uri) {
  return Raise(kStartPrefixMapping, {EventArg::Text(prefix), EventArg::Text(uri)});
}

}  // namespace zentrik

// The SOAP engine's reply side: parsing a packet into output parameters or a fault, the reply
// document's reads and the engine's Config settings.
#include "framework/error_codes.h"
#include "framework/text/string_helpers.h"
#include "http/soap/soap_engine.h"
#include "xml/xml_codes.h"

namespace zentrik {
namespace {
// Parses a reply packet into the parameter lists or reports its fault, then serves reads from the
// parsed document. ParseResponse fills reply_, whose current element is the state the other reads
// share: SetXPath and FaultText move it, and the attribute and element getters read from it.
// Errors arise in reply_ and are carried over to this engine, since callers look for them here.
// Config handles the SOAP and XML settings first and passes other names to HttpEngine.
constexpr char kFaultText[] = "SOAP Fault. See the FaultCode or FaultString property for details.";
// Selects the first child of Body whatever its name, so the response element need not be known
// beforehand.
constexpr char kResponsePath[] = "/Envelope/Body/[1]";
}  // namespace

int SoapEngine::FailFromReply(int code) { return Fail(code, reply_.last_error_text()); }

// The argument is evaluated first, so the getter has already left its error code in reply_ when
// this runs. That code is set back to 0 once seen; otherwise the next good read would report the
// same bad index again.
std::string SoapEngine::FromReply(std::string value) {
  if (reply_.last_error_code() == kIndexOutOfRange) {
    reply_.set_last_error_code(0);
    Fail(kIndexOutOfRange, reply_.last_error_text());
  }
  return value;
}

// Reads the attributes of the current element, so the caller must make the right one current
// first. Attributes a and b with values 1 and 2 come out as a="1" b="2".
void SoapEngine::AppendParamAttrs(std::string& out) const {
  const xml::XmlPushParser& core = reply_.Core();
  const uint32_t count = core.AttrCount();
  for (uint32_t i = 0; i < count; ++i) {
    if (i > 0) out.push_back(' ');
    out.append(core.GetAttrName(i)).append("=\"").append(core.GetAttrValue(i)).append("\"");
  }
}

// Reads the packet up to its first NUL and looks for a fault before the response. Only on success
// are the lists replaced, so after a fault or a parse error they still hold the request's
// parameters. After success they hold the outputs, and a new request has to set its inputs again.
int SoapEngine::ParseResponse(std::string_view packet) {
  ClearError();
  reply_.ResetCore();
  int rc = reply_.Input(packet.substr(0, packet.find('\0')));
  if (rc == 0) rc = reply_.Flush(true);
  if (rc == 0) {
    rc = reply_.SetXPath("/Envelope/Body/Fault");
    if (rc == 0) {
      // The Fault element was found, so its selection succeeding is the failure case. Only
      // kXmlNoSuchChild leads on to the response; other errors end the parse.
      rc = Fail(kSoapFault, kFaultText);
    } else if (rc == xml::kXmlNoSuchChild) {
      rc = reply_.SetXPath(kResponsePath);
    }
  }
  if (rc == 0) {
    param_names.clear();
    param_values.clear();
    param_attrs.clear();
    // Each child in turn becomes current, so the last parameter stays current afterwards.
    // Walking the children of one element keeps the walk linear, where selecting each by its
    // path from the root would start over every time.
    xml::XmlDomBuffer& dom = reply_.Core().Dom();
    // Remembered before the loop, because SetCurrent moves the current element away from the
    // response.
    const uint32_t response = dom.Current();
    const int n = reply_.ChildCount();
    for (int k = 1; k <= n; ++k) {
      const uint32_t child = dom.ChildElement(response, k);
      if (child == 0) {
        rc = reply_.Fail(xml::kXmlInvalidPath, xml::XmlCodeText(xml::kXmlInvalidPath));
        break;
      }
      // ElementName, ElementText and AppendParamAttrs all read the current element, so this has to
      // come before them.
      dom.SetCurrent(child);
      param_names.push_back(reply_.ElementName());
      param_values.push_back(reply_.ElementText());
      param_attrs.emplace_back();
      AppendParamAttrs(param_attrs.back());
    }
  }
  // ClearError emptied the text at the start, so a text found here was set on the way, such as the
  // fault's, and is kept.
  if (rc != 0 && last_error_text().empty()) mutable_error_text() = reply_.last_error_text();
  return rc;
}

// Without a parsed document the answer is empty and no error is recorded; other failures are
// recorded. A successful read leaves the fault element current, which changes what the element and
// attribute getters return next.
std::string SoapEngine::FaultText(std::string_view path) {
  ClearError();
  const int rc = reply_.SetXPath(path);
  if (rc == 0) return reply_.ElementText();
  if (rc != xml::kXmlNoDom) FailFromReply(rc);
  return {};
}

// The list is shared with the request, so before a reply has been parsed this gives the first
// input parameter's value. Only the error text is touched here, not the code.
std::string SoapEngine::ReturnValue() {
  mutable_error_text().clear();
  if (param_values.empty()) {
    mutable_error_text() = "Invalid param index (out of range).";
    return {};
  }
  return param_values[0];
}

// The first match in list order wins, ignoring case: with "Sum" and "SUM" both present, "sum"
// finds whichever comes first. value must not be null and is left empty when nothing matches.
int SoapEngine::FindParamValue(std::string_view name, std::string* value) {
  value->clear();
  for (size_t i = 0; i < param_names.size(); ++i) {
    if (EqualsNoCase(param_names[i], name)) {
      *value = i < param_values.size() ? param_values[i] : std::string();
      return 0;
    }
  }
  return Fail(kSoapNoParam, "Parameter does not exist.");
}

int SoapEngine::FindAttrValue(std::string_view name, std::string* value) {
  value->clear();
  std::optional<std::string> found = reply_.FindAttrValue(name);
  if (!found) return Fail(xml::kXmlNoSuchAttribute, "Attribute does not exist.");
  *value = std::move(*found);
  return 0;
}

int SoapEngine::SetXPath(std::string_view path) {
  // Stored before the selection, so the property reads back the requested path even if selecting
  // it fails.
  xpath.assign(path);
  if (const int rc = reply_.SetXPath(path); rc != 0) return FailFromReply(rc);
  return 0;
}

int SoapEngine::CheckAttrIndex(int i) {
  if (const int rc = reply_.CheckAttrIndex(i); rc != 0) return FailFromReply(rc);
  return 0;
}

int SoapEngine::Config(ConfigRequest& request, ConfigAnswer& answer) {
  xml::XmlParserSettings& settings = reply_.Core().Settings();
  if (request.Is("MethodNamespacePrefix")) {
    if (request.is_query) return AnswerText(answer, method_namespace_prefix);
    method_namespace_prefix = request.value;
    return 0;
  }
  if (request.Is("EncodingStyleNamespacePrefix")) {
    if (request.is_query) return AnswerText(answer, encoding_style_prefix);
    encoding_style_prefix = request.value;
    return 0;
  }
  if (request.Is("XSubTree")) {
    const std::string* text = reply_.GetSubTree();
    // A null result answers as empty text. The copy lives in a member, so it outlasts this call.
    sub_tree_answer_ = text != nullptr ? *text : std::string();
    return AnswerText(answer, sub_tree_answer_);
  }
  if (request.Is("XContents")) {
    const std::string* text = reply_.GetContents();
    contents_answer_ = text != nullptr ? *text : std::string();
    return AnswerText(answer, contents_answer_);
  }
  if (request.Is("CacheContent")) {
    if (request.is_query) return AnswerBool(answer, settings.keep_original_text);
    settings.keep_original_text = request.ValueIsTrue();
    return 0;
  }
  for (const auto& [name, flag] :
       {std::pair{"IgnoreBadAttributePrefixes", xml::kIgnoreBadAttributePrefixes},
        std::pair{"IgnoreBadElementPrefixes", xml::kIgnoreBadElementPrefixes}}) {
    if (!request.Is(name)) continue;
    if (request.is_query) return AnswerBool(answer, (settings.flags & flag) != 0);
    // Sets or clears this one flag and leaves the others in settings.flags alone.
    if (request.ValueIsTrue())
      settings.flags |= flag;
    else
      settings.flags &= ~static_cast<uint32_t>(flag);
    return 0;
  }
  return HttpEngine::Config(request, answer);
}

}  // namespace zentrik

// The SOAP engine's request side: defaults, the model's setters, the envelope, the SOAPAction
// header and the actions.
#include "http/soap/soap_engine.h"

#include "framework/error_codes.h"
#include "transport/line_break.h"
#include "transport/socket_engine.h"

namespace zentrik {
namespace {

// Turns the request model into a SOAP envelope, posts it and hands the reply to ParseResponse. The
// actions go through RunSoapAction, which turns away work that would rewrite post_data during a
// running request. post_data is the shared packet: the built envelope goes into it before sending,
// and the reply replaces it afterwards. The parameter lists, like the namespace lists, are
// parallel vectors matched by index, so they have to grow, shrink and clear together.
constexpr char kBusyText[] = "Busy performing current action.";
constexpr char kNeedsBlockingText[] =
    "This operation cannot be performed in a non-blocking manner.";
constexpr char kLineBreakText[] = "HTTP protocol error. Line break in request header.";
constexpr char kSoapContentType[] = "text/xml;charset=UTF-8";
constexpr char kDefaultPrefix[] = "SOAP-ENV";

void AppendQuoted(std::string& out, std::string_view text) {
  out.append(1, '"').append(text).append(1, '"');
}

}  // namespace

void SoapEscapeAppend(std::string& out, std::string_view text, bool quote_mode) {
  for (const char c : text) {
    switch (c) {
      case '&':
        out.append("&amp;");
        break;
      case '<':
        out.append("&lt;");
        break;
      case '>':
        out.append("&gt;");
        break;
      case '"':
        if (quote_mode) {
          out.append("&quot;");
          break;
        }
        // Outside quote mode a double quote is ordinary text, so it drops through and is copied
        // unchanged.
        [[fallthrough]];
      default:
        out.push_back(c);
    }
  }
}

SoapEngine::SoapEngine() {
  reply_.Core().Settings().keep_original_text = true;
  SetDefaults();
  // The SOAP values are assigned after SetDefaults, so they hold over whatever it puts in the same
  // fields.
  value_format = 0;
  content_type = kSoapContentType;
  // Entry 0 of both lists is the envelope's own namespace. BuildEnvelope takes its prefix and URI
  // from there and declares the later entries as extra namespaces.
  ns_uris.assign(1, kSoapEnvelopeUri);
  ns_prefixes.assign(1, kDefaultPrefix);
  soap_encoding = kSoapEncodingUri;
  encoding_style_prefix = "encodingStyle";
  method_namespace_prefix = "m";
  // The component's defaults: the HTTP family's, then the SOAP texts in this order, which
  // leaves ActionURI as "#".
  ApplyComponentDefaults(65536);
  SetActionURI({});
  SetMethod({});
  SetMethodURI({});
  xpath.clear();
}

// Rebuilds action_uri from the current method_uri, so a caller's own ActionURI has to be set after
// Method and MethodURI. With a method URI of "urn:calc", setting "Add" gives "urn:calc#Add".
void SoapEngine::SetMethod(std::string_view text) {
  action_uri = method_uri + "#" + std::string(text);
  method.assign(text);
}

void SoapEngine::SetMethodURI(std::string_view text) {
  action_uri = std::string(text) + "#" + method;
  method_uri.assign(text);
}

// A negative count is ignored and still returns 0. Shrinking drops entries from the end, and
// growing adds empty ones for the caller to fill.
int SoapEngine::SetNamespaceCount(int count) {
  if (count < 0) return 0;
  ns_uris.resize(static_cast<size_t>(count));
  ns_prefixes.resize(static_cast<size_t>(count));
  return 0;
}

int SoapEngine::AddNamespace(std::string_view prefix, std::string_view uri) {
  ns_prefixes.emplace_back(prefix);
  ns_uris.emplace_back(uri);
  return 0;
}

int SoapEngine::SetParamCount(int count) {
  if (count < 0) return 0;
  param_names.resize(static_cast<size_t>(count));
  param_values.resize(static_cast<size_t>(count));
  param_attrs.resize(static_cast<size_t>(count));
  return 0;
}

int SoapEngine::AddParam(std::string_view name, std::string_view value) {
  param_names.emplace_back(name);
  // The empty attribute text keeps param_attrs in step with the names, so index i means the same
  // parameter in all three lists.
  param_attrs.emplace_back();
  param_values.emplace_back(value);
  return 0;
}

int SoapEngine::CheckParamIndex(int i) {
  ClearError();
  if (i < 0 || i >= ParamCount()) {
    return Fail(kSoapParamIndex, "Invalid param index (out of range).");
  }
  return 0;
}

int SoapEngine::CheckNamespaceIndex(int i) {
  ClearError();
  if (i < 0 || i >= NamespaceCount()) {
    return Fail(kSoapNamespaceIndex, "Invalid namespace index (out of range).");
  }
  return 0;
}

// The envelope grows in a local string and is moved to out only at the end, so a missing method or
// method URI leaves the caller's text as it was.
int SoapEngine::BuildEnvelope(std::string& out) {
  if (method.empty()) return Fail(kSoapNoMethod, "No method name. Please specify a valid Method.");
  if (method_uri.empty()) {
    return Fail(kSoapNoMethodUri, "No method URI. Please specify a valid MethodURI.");
  }
  const std::string p =
      ns_prefixes.empty() || ns_prefixes[0].empty() ? kDefaultPrefix : ns_prefixes[0];
  const std::string& mp = method_namespace_prefix;
  std::string env = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
  env.append("<").append(p).append(":Envelope xmlns:").append(p).append("=");
  AppendQuoted(env, ns_uris.empty() ? std::string_view() : std::string_view(ns_uris[0]));
  if (!soap_encoding.empty()) {
    env.append(" ").append(p).append(":").append(encoding_style_prefix).append("=");
    AppendQuoted(env, soap_encoding);
  }
  // Starts at 1 because entry 0 was already written as the envelope's namespace.
  for (size_t i = 1; i < ns_uris.size(); ++i) {
    env.append(" xmlns:").append(i < ns_prefixes.size() ? ns_prefixes[i] : "").append("=");
    AppendQuoted(env, ns_uris[i]);
  }
  env.append(">");
  if (!soap_header.empty()) {
    env.append("<").append(p).append(":Header>").append(soap_header);
    env.append("</").append(p).append(":Header>");
  }
  env.append("<").append(p).append(":Body>");
  // With prefix "m" and method "Add" the tag is m:Add and the namespace is declared as xmlns:m.
  // With an empty prefix the tag is plain Add with a default xmlns, which unprefixed parameter
  // elements inside it then inherit.
  const std::string method_tag = mp.empty() ? method : mp + ":" + method;
  env.append("<").append(method_tag).append(" xmlns");
  if (!mp.empty()) env.append(":").append(mp);
  env.append("=");
  AppendQuoted(env, method_uri);
  env.append(">");
  for (size_t i = 0; i < param_names.size(); ++i) {
    const std::string& name = param_names[i];
    // SetParamCount can leave entries without a name; an element cannot be written without one, so
    // they are left out.
    if (name.empty()) continue;
    const std::string& attrs = i < param_attrs.size() ? param_attrs[i] : std::string();
    const std::string& value = i < param_values.size() ? param_values[i] : std::string();
    env.append("<").append(name);
    if (!attrs.empty()) {
      env.append(" ");
      if (value_format == 1)
        SoapEscapeAppend(env, attrs, true);
      else
        env.append(attrs);
    }
    env.append(">");
    // Format 0 escapes the value, so a<b is sent as a&lt;b. Any other format writes it raw, and
    // the caller must then supply well-formed XML.
    if (value_format == 0)
      SoapEscapeAppend(env, value, false);
    else
      env.append(value);
    env.append("</").append(name).append(">");
  }
  env.append("</").append(method_tag).append(">");
  env.append("</").append(p).append(":Body></").append(p).append(":Envelope>");
  out = std::move(env);
  return 0;
}

// Returns a view into action_uri, valid only until that string changes. Trailing CR LF pairs are
// cut one by one, so "urn:calc#Add" followed by two pairs becomes "urn:calc#Add".
std::string_view SoapEngine::ActionHeaderValue() const {
  std::string_view value = action_uri;
  while (value.ends_with("\r\n")) value.remove_suffix(2);
  return value;
}

int SoapEngine::OnRequestHead(std::string& head) {
  head.append("SOAPAction: ").append(ActionHeaderValue()).append("\r\n");
  return 0;
}

int SoapEngine::FireTransfer(int direction, int64_t bytes, int percent, std::string_view) {
  return Raise(kTransfer,
               {EventArg::Int(direction), EventArg::Int64(bytes), EventArg::Int(percent)});
}

int SoapEngine::RunSoapAction(SoapAction action) {
  // A running request is sending PostData: nothing may rewrite or empty it meanwhile.
  const bool busy = current_action != 0;
  switch (action) {
    case SoapAction::kInterrupt:
      // Interrupt is accepted while busy, since a running request is what it acts on. The result
      // of RunAction is dropped and 0 returned.
      RunAction(kActionInterrupt);
      return 0;
    case SoapAction::kSendRequest:
      if (busy) return Fail(kHttpBusy, kBusyText);
      return Send(true);
    case SoapAction::kReset:
      if (busy) return Fail(kHttpBusy, kBusyText);
      return ResetAll();
    case SoapAction::kBuildPacket:
      if (busy) return Fail(kHttpBusy, kBusyText);
      return BuildEnvelope(post_data);
    case SoapAction::kSendPacket:
      if (busy) return Fail(kHttpBusy, kBusyText);
      return Send(false);
    case SoapAction::kEvalPacket:
      // Needs no busy check to protect the packet: parsing reads post_data and writes the reply
      // document and the parameter lists.
      return ParseResponse(post_data);
  }
  return 0;
}

int SoapEngine::Send(bool build) {
  // Without blocking the reply would arrive after the call, with nothing left to read it.
  if (GetTimeout() < 0) return Fail(kNeedsTimeout, kNeedsBlockingText);
  // A line break inside the value would start a header of the value's choosing.
  if (HasLineBreak(ActionHeaderValue())) return Fail(kHttpProtocolError, kLineBreakText);
  if (build) {
    // An incomplete model ends the call here, before anything is posted and with post_data
    // unchanged.
    if (const int rc = BuildEnvelope(post_data); rc != 0) return rc;
  }
  if (const int rc = PrepareRepeatRequest(); rc != 0) return rc;
  // The reply is the packet: an envelope, read now or by a later evaluation.
  DocumentRequest document(*this, DocumentRead::kWholeReply);
  const int rc = RunAction(kActionPost);
  if (rc == 0) {
    post_data = WholeReply();
    // SendPacket stops with the reply unparsed in post_data; a later EvalPacket reads it from
    // there.
    return build ? ParseResponse(post_data) : 0;
  }
  // SOAP 1.1 sends faults with HTTP status 500, so an error reply of type text/xml is parsed as
  // well. A fault in it returns kSoapFault (173), while a body that parses as an ordinary reply
  // still returns the HTTP error.
  if (rc == kHttpProtocolError && reply_head().content_type.starts_with("text/xml")) {
    post_data = WholeReply();
    const int parsed = ParseResponse(post_data);
    return parsed != 0 ? parsed : kHttpProtocolError;
  }
  return rc;
}

int SoapEngine::ResetAll() {
  post_data.clear();
  other_headers.clear();
  reply_.ResetCore();
  param_names.clear();
  param_values.clear();
  param_attrs.clear();
  const int rc = RunAction(kActionReset);
  // Set after the reset action so that the SOAP type stands whatever that action leaves, and set
  // even when it fails.
  content_type = kSoapContentType;
  return rc;
}

}  // namespace zentrik

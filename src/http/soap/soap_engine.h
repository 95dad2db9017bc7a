#pragma once
// The HTTP client engine with a SOAP 1.1 request model: a method and its namespace, ordered
// parameters, namespace declarations, an optional header block and an encoding style. It
// writes the model as an envelope, posts it with a SOAPAction header, and reads the reply's
// output parameters, or its fault, back into the same lists.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "http/http_engine.h"
#include "xml/xmlp_engine.h"

namespace zentrik {

enum SoapCode : int {
  kSoapParamIndex = 169,
  kSoapNamespaceIndex = 170,
  kSoapNoMethod = 171,
  kSoapNoMethodUri = 172,
  kSoapFault = 173,
  kSoapNoParam = 174,
};

// The actions of RunSoapAction, as the component's methods use them.
enum class SoapAction : int {
  kInterrupt = 0,
  kSendRequest = 1,
  kReset = 2,
  kBuildPacket = 3,
  kSendPacket = 4,
  kEvalPacket = 5,
};

inline constexpr char kSoapEnvelopeUri[] = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr char kSoapEncodingUri[] = "http://schemas.xmlsoap.org/soap/encoding/";

// Appends `text` with &, < and > as entities, and the double quote too in quote mode. Other
// bytes pass unchanged.
void SoapEscapeAppend(std::string& out, std::string_view text, bool quote_mode);

class SoapEngine : public HttpEngine {
 public:
  SoapEngine();

  int Config(ConfigRequest& request, ConfigAnswer& answer) override;
  int OnRequestHead(std::string& head) override;
  int FireTransfer(int direction, int64_t bytes, int percent, std::string_view data) override;

  int RunSoapAction(SoapAction action);
  int Interrupt() { return RunSoapAction(SoapAction::kInterrupt); }
  int SendRequest() { return RunSoapAction(SoapAction::kSendRequest); }
  int ResetSoap() { return RunSoapAction(SoapAction::kReset); }
  int BuildPacket() { return RunSoapAction(SoapAction::kBuildPacket); }
  int SendPacket() { return RunSoapAction(SoapAction::kSendPacket); }
  int EvalPacket() { return RunSoapAction(SoapAction::kEvalPacket); }

  // The request model.
  void SetActionURI(std::string_view text) { action_uri.assign(text); }
  void SetMethod(std::string_view text);
  void SetMethodURI(std::string_view text);
  int BuildEnvelope(std::string& out);
  // SOAPPacket: the envelope before sending, the reply after; a NUL-terminated text.
  std::string Packet() const { return post_data.substr(0, post_data.find('\0')); }
  int SetPacket(std::string_view text) { return SetPostData(text); }

  int NamespaceCount() const { return static_cast<int>(ns_uris.size()); }
  int SetNamespaceCount(int count);
  int AddNamespace(std::string_view prefix, std::string_view uri);
  int ParamCount() const { return static_cast<int>(param_names.size()); }
  int SetParamCount(int count);
  int AddParam(std::string_view name, std::string_view value);
  int CheckParamIndex(int i);
  int CheckNamespaceIndex(int i);
  int CheckAttrIndex(int i);

  // The reply.
  int ParseResponse(std::string_view packet);
  std::string FaultCode() { return FaultText("/Envelope/Body/Fault/faultcode"); }
  std::string FaultString() { return FaultText("/Envelope/Body/Fault/faultstring"); }
  std::string FaultActor() { return FaultText("/Envelope/Body/Fault/faultactor"); }
  std::string ReturnValue();
  int FindParamValue(std::string_view name, std::string* value);
  int FindAttrValue(std::string_view name, std::string* value);
  int SetXPath(std::string_view path);

  // The reply document's current element.
  int AttrCount() const { return reply_.AttrCount(); }
  std::string AttrName(int i) { return FromReply(reply_.AttrName(i)); }
  std::string AttrNamespace(int i) { return FromReply(reply_.AttrNamespace(i)); }
  std::string AttrPrefix(int i) { return FromReply(reply_.AttrPrefix(i)); }
  std::string AttrValue(int i) { return FromReply(reply_.AttrValue(i)); }
  int ChildCount() const { return reply_.ChildCount(); }
  std::string ElementName() const { return reply_.ElementName(); }
  std::string ElementNamespace() const { return reply_.ElementNamespace(); }
  std::string ElementPrefix() const { return reply_.ElementPrefix(); }
  std::string ParentName() const { return reply_.ParentName(); }
  std::string ElementText() const { return reply_.ElementText(); }

  uint8_t value_format = 0;
  std::string method_namespace_prefix = "m";
  std::string action_uri;
  std::string method;
  std::string method_uri;
  std::string soap_encoding;
  std::string soap_header;
  std::string encoding_style_prefix = "encodingStyle";
  std::vector<std::string> ns_uris;
  std::vector<std::string> ns_prefixes;
  std::string xpath;
  std::vector<std::string> param_names;
  std::vector<std::string> param_values;
  std::vector<std::string> param_attrs;

 private:
  int Send(bool build);
  // ActionURI without its trailing line ends.
  std::string_view ActionHeaderValue() const;
  int ResetAll();
  // Digest, NTLM and Negotiate values are spent by one exchange: each call starts anew.
  std::string FaultText(std::string_view path);
  int FailFromReply(int code);
  std::string FromReply(std::string value);
  void AppendParamAttrs(std::string& out) const;

  xml::XmlpEngine reply_;
  std::string sub_tree_answer_;
  std::string contents_answer_;
};

}  // namespace zentrik

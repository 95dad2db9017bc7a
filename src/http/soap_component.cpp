// SOAP: the table that binds the component's ids to the SOAP engine.
#include <vector>

#include "framework/component_object.h"
#include "http/http_rows.h"
#include "http/soap/soap_engine.h"
#include "zentrik/soap.h"

namespace zentrik {
namespace {

using E = SoapEngine;
using StringList = std::vector<std::string> E::*;

// An entry of one of the engine's lists. A bad index reads empty with 432; a write with a bad
// index returns 432 with the check's text and leaves the last error code as it was.
template <StringList Entries, int (E::*Check)(int)>
struct Entry {
  // The check records its own code, 169 for parameters or 170 for namespaces, and the getter then
  // puts 432 in its place. With two parameters, index 2 fails the check and reads as empty text.
  static std::string Get(E& e, int i) {
    if ((e.*Check)(i) != 0) {
      e.set_last_error_code(kIndexOutOfRange);
      return {};
    }
    // The check has ruled out negative indexes, so the cast keeps the value. It measures only one
    // list of the group, such as param_names for parameters, and therefore relies on the lists
    // having equal length.
    return (e.*Entries)[static_cast<size_t>(i)];
  }
  static int Set(E& e, int i, std::string_view text) {
    // Has to be read before the check, which clears the last error on entry and sets a new one on
    // failure. A successful write does not restore it, so the error stays cleared.
    const int previous = e.last_error_code();
    if ((e.*Check)(i) != 0) {
      e.set_last_error_code(previous);
      return e.ReturnWithoutEpilogue(kIndexOutOfRange);
    }
    (e.*Entries)[static_cast<size_t>(i)].assign(text);
    return 0;
  }
  // Answers by running the full check, so asking has an effect: a good index clears the last error
  // and a bad one records 169 or 170.
  static bool Valid(E& e, int i) { return (e.*Check)(i) == 0; }
};

// Builds the row for one list, with the list and its check fixed at compile time. The check must
// belong to the list's own group: pairing a parameter list with the namespace check would measure
// the wrong length and let an index run past the end.
template <StringList Entries, int (E::*Check)(int)>
constexpr Property<E> EntryRow(int id) {
  using R = Entry<Entries, Check>;
  return CheckedList<E, &R::Valid>(TextProp<E, &R::Get, &R::Set>(id));
}

// Gives CheckAttrIndex the yes-or-no form CheckedList takes. The range is that of the reply
// document's current element, so the same index can be good or bad depending on which element was
// selected last.
bool ValidAttr(E& e, int i) { return e.CheckAttrIndex(i) == 0; }

template <auto Getter>
constexpr Property<E> AttrRow(int id) {
  // No setter is passed, as the attributes come from the parsed reply and are only read. The
  // getters go through FromReply, which carries an index error of the document over to the engine.
  return CheckedList<E, &ValidAttr>(TextProp<E, Getter>(id));
}

// Binds each public property id to a getter and, where it can be written, a setter. Method,
// MethodURI and XPath go through setter methods because writing them does more than store text:
// the first two rebuild ActionURI, and the last moves the reply's current element. SOAPEncoding,
// SOAPHeader and ValueFormat are bound straight to their fields. The size factors of the two SOAP
// count rows match the lists each count resizes, two for namespaces and three for parameters, so a
// new parallel list has to raise its factor too.
const Property<E> kProperties[] = {
    HttpAcceptProp<E>(ZK_SOAP_PROP_ACCEPT),
    TextProp<E, &E::action_uri, &E::SetActionURI>(ZK_SOAP_PROP_ACTION_URI),
    HttpAuthSchemeProp<E>(ZK_SOAP_PROP_AUTH_SCHEME),
    HttpConnectedProp<E>(ZK_SOAP_PROP_CONNECTED),
    HttpContentTypeProp<E>(ZK_SOAP_PROP_CONTENT_TYPE),
    HttpCookieCountProp<E>(ZK_SOAP_PROP_COOKIE_COUNT),
    HttpCookieDomainProp<E>(ZK_SOAP_PROP_COOKIE_DOMAIN),
    HttpCookieExpirationProp<E>(ZK_SOAP_PROP_COOKIE_EXPIRATION),
    HttpCookieNameProp<E>(ZK_SOAP_PROP_COOKIE_NAME),
    HttpCookiePathProp<E>(ZK_SOAP_PROP_COOKIE_PATH),
    HttpCookieSecureProp<E>(ZK_SOAP_PROP_COOKIE_SECURE),
    HttpCookieValueProp<E>(ZK_SOAP_PROP_COOKIE_VALUE),
    TextProp<E, &E::FaultActor>(ZK_SOAP_PROP_FAULT_ACTOR),
    TextProp<E, &E::FaultCode>(ZK_SOAP_PROP_FAULT_CODE),
    TextProp<E, &E::FaultString>(ZK_SOAP_PROP_FAULT_STRING),
    FirewallAutoDetectProp<E>(ZK_SOAP_PROP_FIREWALL_AUTO_DETECT),
    FirewallTypeProp<E>(ZK_SOAP_PROP_FIREWALL_TYPE),
    FirewallHostProp<E>(ZK_SOAP_PROP_FIREWALL_HOST),
    FirewallPasswordProp<E>(ZK_SOAP_PROP_FIREWALL_PASSWORD),
    FirewallPortProp<E>(ZK_SOAP_PROP_FIREWALL_PORT),
    FirewallUserProp<E>(ZK_SOAP_PROP_FIREWALL_USER),
    HttpFollowRedirectsProp<E>(ZK_SOAP_PROP_FOLLOW_REDIRECTS),
    HttpIdleProp<E>(ZK_SOAP_PROP_IDLE),
    HttpIfModifiedSinceProp<E>(ZK_SOAP_PROP_IF_MODIFIED_SINCE),
    HttpLocalFileProp<E>(ZK_SOAP_PROP_LOCAL_FILE),
    LocalHostProp<E>(ZK_SOAP_PROP_LOCAL_HOST),
    TextProp<E, &E::method, &E::SetMethod>(ZK_SOAP_PROP_METHOD),
    TextProp<E, &E::method_uri, &E::SetMethodURI>(ZK_SOAP_PROP_METHOD_URI),
    CountProp<E, &E::NamespaceCount, &E::SetNamespaceCount, 2 * kListEntryBytes>(
        ZK_SOAP_PROP_NAMESPACE_COUNT),
    EntryRow<&E::ns_prefixes, &E::CheckNamespaceIndex>(ZK_SOAP_PROP_NAMESPACE_PREFIX),
    EntryRow<&E::ns_uris, &E::CheckNamespaceIndex>(ZK_SOAP_PROP_NAMESPACE_URI),
    HttpOtherHeadersProp<E>(ZK_SOAP_PROP_OTHER_HEADERS),
    CountProp<E, &E::ParamCount, &E::SetParamCount, 3 * kListEntryBytes>(ZK_SOAP_PROP_PARAM_COUNT),
    EntryRow<&E::param_attrs, &E::CheckParamIndex>(ZK_SOAP_PROP_PARAM_ATTRS),
    EntryRow<&E::param_names, &E::CheckParamIndex>(ZK_SOAP_PROP_PARAM_NAME),
    EntryRow<&E::param_values, &E::CheckParamIndex>(ZK_SOAP_PROP_PARAM_VALUE),
    HttpParsedHeaderCountProp<E>(ZK_SOAP_PROP_PARSED_HEADER_COUNT),
    HttpParsedHeaderFieldProp<E>(ZK_SOAP_PROP_PARSED_HEADER_FIELD),
    HttpParsedHeaderValueProp<E>(ZK_SOAP_PROP_PARSED_HEADER_VALUE),
    HttpPasswordProp<E>(ZK_SOAP_PROP_PASSWORD),
    HttpPragmaProp<E>(ZK_SOAP_PROP_PRAGMA),
    HttpProxyAuthSchemeProp<E>(ZK_SOAP_PROP_PROXY_AUTH_SCHEME),
    HttpProxyAutoDetectProp<E>(ZK_SOAP_PROP_PROXY_AUTO_DETECT),
    HttpProxyPasswordProp<E>(ZK_SOAP_PROP_PROXY_PASSWORD),
    HttpProxyPortProp<E>(ZK_SOAP_PROP_PROXY_PORT),
    HttpProxyServerProp<E>(ZK_SOAP_PROP_PROXY_SERVER),
    HttpProxyUserProp<E>(ZK_SOAP_PROP_PROXY_USER),
    HttpRefererProp<E>(ZK_SOAP_PROP_REFERER),
    TextProp<E, &E::ReturnValue>(ZK_SOAP_PROP_RETURN_VALUE),
    TextProp<E, &E::soap_encoding, &E::soap_encoding>(ZK_SOAP_PROP_SOAP_ENCODING),
    TextProp<E, &E::soap_header, &E::soap_header>(ZK_SOAP_PROP_SOAP_HEADER),
    TextProp<E, &E::Packet, &E::SetPacket>(ZK_SOAP_PROP_SOAP_PACKET),
    HttpStatusLineProp<E>(ZK_SOAP_PROP_STATUS_LINE),
    TimeoutProp<E>(ZK_SOAP_PROP_TIMEOUT),
    HttpTransferredDataProp<E>(ZK_SOAP_PROP_TRANSFERRED_DATA),
    HttpTransferredDataLimitProp<E>(ZK_SOAP_PROP_TRANSFERRED_DATA_LIMIT),
    HttpTransferredHeadersProp<E>(ZK_SOAP_PROP_TRANSFERRED_HEADERS),
    HttpUrlProp<E>(ZK_SOAP_PROP_URL),
    HttpUserProp<E>(ZK_SOAP_PROP_USER),
    IntProp<E, &E::value_format, &E::value_format>(ZK_SOAP_PROP_VALUE_FORMAT),
    IntProp<E, &E::AttrCount>(ZK_SOAP_PROP_X_ATTR_COUNT),
    AttrRow<&E::AttrName>(ZK_SOAP_PROP_X_ATTR_NAME),
    AttrRow<&E::AttrNamespace>(ZK_SOAP_PROP_X_ATTR_NAMESPACE),
    AttrRow<&E::AttrPrefix>(ZK_SOAP_PROP_X_ATTR_PREFIX),
    AttrRow<&E::AttrValue>(ZK_SOAP_PROP_X_ATTR_VALUE),
    IntProp<E, &E::ChildCount>(ZK_SOAP_PROP_X_CHILD_COUNT),
    TextProp<E, &E::ElementName>(ZK_SOAP_PROP_X_ELEMENT),
    TextProp<E, &E::ElementNamespace>(ZK_SOAP_PROP_X_NAMESPACE),
    TextProp<E, &E::ParentName>(ZK_SOAP_PROP_X_PARENT),
    TextProp<E, &E::xpath, &E::SetXPath>(ZK_SOAP_PROP_X_PATH),
    TextProp<E, &E::ElementPrefix>(ZK_SOAP_PROP_X_PREFIX),
    TextProp<E, &E::ElementText>(ZK_SOAP_PROP_X_TEXT),
};

// BuildPacket, SendPacket and EvalPacket do in three calls what SendRequest does in one when the
// exchange succeeds, which lets the caller change the packet in between. These, Reset and
// Interrupt go through RunSoapAction and its busy rule, while AddNamespace and AddParam change the
// model directly. The two lookups bound here, FindAttrValue and FindParamValue, hand their text
// back through a pointer and use the return value for the error.
const Method<E> kMethods[] = {
    HttpAddCookieMethod<E>(ZK_SOAP_METHOD_ADD_COOKIE),
    Call<E, &E::AddNamespace>(ZK_SOAP_METHOD_ADD_NAMESPACE),
    Call<E, &E::AddParam>(ZK_SOAP_METHOD_ADD_PARAM),
    Call<E, &E::FindAttrValue>(ZK_SOAP_METHOD_ATTR),
    Call<E, &E::BuildPacket>(ZK_SOAP_METHOD_BUILD_PACKET),
    ConfigMethod<E>(ZK_SOAP_METHOD_CONFIG),
    HttpDoEventsMethod<E>(ZK_SOAP_METHOD_DO_EVENTS),
    Call<E, &E::EvalPacket>(ZK_SOAP_METHOD_EVAL_PACKET),
    Call<E, &E::Interrupt>(ZK_SOAP_METHOD_INTERRUPT),
    Call<E, &E::ResetSoap>(ZK_SOAP_METHOD_RESET),
    Call<E, &E::SendPacket>(ZK_SOAP_METHOD_SEND_PACKET),
    Call<E, &E::SendRequest>(ZK_SOAP_METHOD_SEND_REQUEST),
    Call<E, &E::FindParamValue>(ZK_SOAP_METHOD_VALUE),
};

// Pairs each event number the engine raises with the component's public id. The transfer row
// carries the three values FireTransfer passes on: direction, byte count and percent, without the
// data itself.
const EventBinding kEvents[] = {
    {E::kConnected, ZK_SOAP_EVENT_CONNECTED},
    {E::kConnectionStatus, ZK_SOAP_EVENT_CONNECTION_STATUS},
    {E::kDisconnected, ZK_SOAP_EVENT_DISCONNECTED},
    {E::kEndTransfer, ZK_SOAP_EVENT_END_TRANSFER},
    {E::kError, ZK_SOAP_EVENT_ERROR},
    {E::kHeader, ZK_SOAP_EVENT_HEADER},
    {E::kRedirect, ZK_SOAP_EVENT_REDIRECT},
    {E::kSetCookie, ZK_SOAP_EVENT_SET_COOKIE},
    {E::kStartTransfer, ZK_SOAP_EVENT_START_TRANSFER},
    {E::kStatus, ZK_SOAP_EVENT_STATUS},
    {E::kTransfer, ZK_SOAP_EVENT_TRANSFER},
};

}  // namespace
}  // namespace zentrik

// Ties the engine type to the three tables. They sit in an unnamed namespace and are visible only
// within this source, so the export has to stay here, below their definitions.
ZENTRIK_EXPORT_COMPONENT(SOAP, zentrik::SoapEngine, zentrik::kProperties, zentrik::kMethods,
                         zentrik::kEvents, zentrik::StaticKind::kSockets)

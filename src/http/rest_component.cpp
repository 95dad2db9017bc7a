// REST: the table that binds the component's ids to the REST engine.
#include "framework/component_object.h"
#include "http/http_rows.h"
#include "http/rest/rest_engine.h"
#include "zentrik/rest.h"

namespace zentrik {
namespace {

using E = RestEngine;

bool ValidChild(E& e, int index) { return e.CheckChildIndex(index) == 0; }
bool ValidAttr(E& e, int index) { return e.CheckAttrIndex(index) == 0; }
bool ValidNamespace(E& e, int index) { return e.CheckNamespaceIndex(index) == 0; }

template <auto Getter>
constexpr Property<E> ChildRow(int id) {
  return CheckedList<E, &ValidChild>(TextProp<E, Getter>(id));
}
template <auto Getter>
constexpr Property<E> AttrRow(int id) {
  return CheckedList<E, &ValidAttr>(TextProp<E, Getter>(id));
}
template <auto Getter>
constexpr Property<E> NamespaceRow(int id) {
  return CheckedList<E, &ValidNamespace>(TextProp<E, Getter>(id));
}

const Property<E> kProperties[] = {
    HttpAcceptProp<E>(ZK_REST_PROP_ACCEPT),
    HttpAuthSchemeProp<E>(ZK_REST_PROP_AUTH_SCHEME),
    BoolProp<E, &E::BuildDom, &E::SetBuildDom>(ZK_REST_PROP_BUILD_DOM),
    HttpConnectedProp<E>(ZK_REST_PROP_CONNECTED),
    HttpContentTypeProp<E>(ZK_REST_PROP_CONTENT_TYPE),
    HttpCookieCountProp<E>(ZK_REST_PROP_COOKIE_COUNT),
    HttpCookieDomainProp<E>(ZK_REST_PROP_COOKIE_DOMAIN),
    HttpCookieExpirationProp<E>(ZK_REST_PROP_COOKIE_EXPIRATION),
    HttpCookieNameProp<E>(ZK_REST_PROP_COOKIE_NAME),
    HttpCookiePathProp<E>(ZK_REST_PROP_COOKIE_PATH),
    HttpCookieSecureProp<E>(ZK_REST_PROP_COOKIE_SECURE),
    HttpCookieValueProp<E>(ZK_REST_PROP_COOKIE_VALUE),
    FirewallAutoDetectProp<E>(ZK_REST_PROP_FIREWALL_AUTO_DETECT),
    FirewallTypeProp<E>(ZK_REST_PROP_FIREWALL_TYPE),
    FirewallHostProp<E>(ZK_REST_PROP_FIREWALL_HOST),
    FirewallPasswordProp<E>(ZK_REST_PROP_FIREWALL_PASSWORD),
    FirewallPortProp<E>(ZK_REST_PROP_FIREWALL_PORT),
    FirewallUserProp<E>(ZK_REST_PROP_FIREWALL_USER),
    HttpFollowRedirectsProp<E>(ZK_REST_PROP_FOLLOW_REDIRECTS),
    HttpFromProp<E>(ZK_REST_PROP_FROM),
    HttpMethodProp<E>(ZK_REST_PROP_HTTP_METHOD),
    HttpIdleProp<E>(ZK_REST_PROP_IDLE),
    HttpIfModifiedSinceProp<E>(ZK_REST_PROP_IF_MODIFIED_SINCE),
    HttpLocalFileProp<E>(ZK_REST_PROP_LOCAL_FILE),
    LocalHostProp<E>(ZK_REST_PROP_LOCAL_HOST),
    IntProp<E, &E::NamespaceCount>(ZK_REST_PROP_NAMESPACE_COUNT),
    NamespaceRow<&E::NamespacePrefix>(ZK_REST_PROP_NAMESPACE_PREFIX),
    NamespaceRow<&E::NamespaceUri>(ZK_REST_PROP_NAMESPACE_URI),
    HttpOtherHeadersProp<E>(ZK_REST_PROP_OTHER_HEADERS),
    HttpParsedHeaderCountProp<E>(ZK_REST_PROP_PARSED_HEADER_COUNT),
    HttpParsedHeaderFieldProp<E>(ZK_REST_PROP_PARSED_HEADER_FIELD),
    HttpParsedHeaderValueProp<E>(ZK_REST_PROP_PARSED_HEADER_VALUE),
    HttpPasswordProp<E>(ZK_REST_PROP_PASSWORD),
    HttpPostDataProp<E>(ZK_REST_PROP_POST_DATA),
    HttpProxyAuthSchemeProp<E>(ZK_REST_PROP_PROXY_AUTH_SCHEME),
    HttpProxyAutoDetectProp<E>(ZK_REST_PROP_PROXY_AUTO_DETECT),
    HttpProxyPasswordProp<E>(ZK_REST_PROP_PROXY_PASSWORD),
    HttpProxyPortProp<E>(ZK_REST_PROP_PROXY_PORT),
    HttpProxyServerProp<E>(ZK_REST_PROP_PROXY_SERVER),
    HttpProxyUserProp<E>(ZK_REST_PROP_PROXY_USER),
    HttpRefererProp<E>(ZK_REST_PROP_REFERER),
    HttpStatusLineProp<E>(ZK_REST_PROP_STATUS_LINE),
    TimeoutProp<E>(ZK_REST_PROP_TIMEOUT),
    HttpTransferredDataProp<E>(ZK_REST_PROP_TRANSFERRED_DATA),
    HttpTransferredDataLimitProp<E>(ZK_REST_PROP_TRANSFERRED_DATA_LIMIT),
    HttpTransferredHeadersProp<E>(ZK_REST_PROP_TRANSFERRED_HEADERS),
    HttpUrlProp<E>(ZK_REST_PROP_URL),
    HttpUserProp<E>(ZK_REST_PROP_USER),
    BoolProp<E, &E::Validate, &E::SetValidate>(ZK_REST_PROP_VALIDATE),
    IntProp<E, &E::AttrCount>(ZK_REST_PROP_X_ATTR_COUNT),
    AttrRow<&E::AttrName>(ZK_REST_PROP_X_ATTR_NAME),
    AttrRow<&E::AttrNamespace>(ZK_REST_PROP_X_ATTR_NAMESPACE),
    AttrRow<&E::AttrPrefix>(ZK_REST_PROP_X_ATTR_PREFIX),
    AttrRow<&E::AttrValue>(ZK_REST_PROP_X_ATTR_VALUE),
    IntProp<E, &E::ChildCount>(ZK_REST_PROP_X_CHILD_COUNT),
    ChildRow<&E::ChildName>(ZK_REST_PROP_X_CHILD_NAME),
    ChildRow<&E::ChildNamespace>(ZK_REST_PROP_X_CHILD_NAMESPACE),
    ChildRow<&E::ChildPrefix>(ZK_REST_PROP_X_CHILD_PREFIX),
    ChildRow<&E::ChildText>(ZK_REST_PROP_X_CHILD_TEXT),
    TextProp<E, &E::ElementName>(ZK_REST_PROP_X_ELEMENT),
    TextProp<E, &E::error_path, &E::error_path>(ZK_REST_PROP_X_ERROR_PATH),
    TextProp<E, &E::ElementNamespace>(ZK_REST_PROP_X_NAMESPACE),
    TextProp<E, &E::ParentName>(ZK_REST_PROP_X_PARENT),
    TextProp<E, &E::CurrentPath, &E::SetXPath>(ZK_REST_PROP_X_PATH),
    TextProp<E, &E::ElementPrefix>(ZK_REST_PROP_X_PREFIX),
    TextProp<E, &E::SubTree>(ZK_REST_PROP_X_SUB_TREE),
    TextProp<E, &E::ElementText>(ZK_REST_PROP_X_TEXT),
};

const Method<E> kMethods[] = {
    HttpAddCookieMethod<E>(ZK_REST_METHOD_ADD_COOKIE),
    Call<E, &E::AttrMethod>(ZK_REST_METHOD_ATTR),
    ConfigMethod<E>(ZK_REST_METHOD_CONFIG),
    Call<E, &E::DeleteResource>(ZK_REST_METHOD_DELETE),
    HttpDoEventsMethod<E>(ZK_REST_METHOD_DO_EVENTS),
    Call<E, &E::GetDocument>(ZK_REST_METHOD_GET),
    HttpInterruptMethod<E>(ZK_REST_METHOD_INTERRUPT),
    Call<E, &E::PostDocument>(ZK_REST_METHOD_POST),
    Call<E, &E::PutDocument>(ZK_REST_METHOD_PUT),
    Call<E, &E::ResetRest>(ZK_REST_METHOD_RESET),
};

const EventBinding kEvents[] = {
    {E::kCharacters, ZK_REST_EVENT_CHARACTERS},
    {E::kComment, ZK_REST_EVENT_COMMENT},
    {E::kConnected, ZK_REST_EVENT_CONNECTED},
    {E::kConnectionStatus, ZK_REST_EVENT_CONNECTION_STATUS},
    {E::kDisconnected, ZK_REST_EVENT_DISCONNECTED},
    {E::kEndElement, ZK_REST_EVENT_END_ELEMENT},
    {E::kEndPrefixMapping, ZK_REST_EVENT_END_PREFIX_MAPPING},
    {E::kError, ZK_REST_EVENT_ERROR},
    {E::kEvalEntity, ZK_REST_EVENT_EVAL_ENTITY},
    {E::kHeader, ZK_REST_EVENT_HEADER},
    {E::kIgnorableWhitespace, ZK_REST_EVENT_IGNORABLE_WHITESPACE},
    {E::kMeta, ZK_REST_EVENT_META},
    {E::kPI, ZK_REST_EVENT_PI},
    {E::kRedirect, ZK_REST_EVENT_REDIRECT},
    {E::kSetCookie, ZK_REST_EVENT_SET_COOKIE},
    {E::kSpecialSection, ZK_REST_EVENT_SPECIAL_SECTION},
    {E::kStartElement, ZK_REST_EVENT_START_ELEMENT},
    {E::kStartPrefixMapping, ZK_REST_EVENT_START_PREFIX_MAPPING},
    {E::kStatus, ZK_REST_EVENT_STATUS},
};

}  // namespace
}  // namespace zentrik

ZENTRIK_EXPORT_COMPONENT(REST, zentrik::RestEngine, zentrik::kProperties, zentrik::kMethods,
                         zentrik::kEvents, zentrik::StaticKind::kSockets)

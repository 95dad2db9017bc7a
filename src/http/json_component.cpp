// JSON: the table that binds the component's ids to the JSON engine.
#include "framework/component_object.h"
#include "http/http_rows.h"
#include "http/json/json_engine.h"
#include "zentrik/json.h"

namespace zentrik {
namespace {

using E = JsonEngine;

bool ValidChildIndex(E& e, int index) { return e.CheckChildIndex(index) == 0; }

const Property<E> kProperties[] = {
    HttpAcceptProp<E>(ZK_JSON_PROP_ACCEPT),
    HttpAuthSchemeProp<E>(ZK_JSON_PROP_AUTH_SCHEME),
    BoolProp<E, &E::BuildDom, &E::SetBuildDom>(ZK_JSON_PROP_BUILD_DOM),
    HttpConnectedProp<E>(ZK_JSON_PROP_CONNECTED),
    HttpContentTypeProp<E>(ZK_JSON_PROP_CONTENT_TYPE),
    HttpCookieCountProp<E>(ZK_JSON_PROP_COOKIE_COUNT),
    HttpCookieDomainProp<E>(ZK_JSON_PROP_COOKIE_DOMAIN),
    HttpCookieExpirationProp<E>(ZK_JSON_PROP_COOKIE_EXPIRATION),
    HttpCookieNameProp<E>(ZK_JSON_PROP_COOKIE_NAME),
    HttpCookiePathProp<E>(ZK_JSON_PROP_COOKIE_PATH),
    HttpCookieSecureProp<E>(ZK_JSON_PROP_COOKIE_SECURE),
    HttpCookieValueProp<E>(ZK_JSON_PROP_COOKIE_VALUE),
    FirewallAutoDetectProp<E>(ZK_JSON_PROP_FIREWALL_AUTO_DETECT),
    FirewallTypeProp<E>(ZK_JSON_PROP_FIREWALL_TYPE),
    FirewallHostProp<E>(ZK_JSON_PROP_FIREWALL_HOST),
    FirewallPasswordProp<E>(ZK_JSON_PROP_FIREWALL_PASSWORD),
    FirewallPortProp<E>(ZK_JSON_PROP_FIREWALL_PORT),
    FirewallUserProp<E>(ZK_JSON_PROP_FIREWALL_USER),
    HttpFollowRedirectsProp<E>(ZK_JSON_PROP_FOLLOW_REDIRECTS),
    HttpFromProp<E>(ZK_JSON_PROP_FROM),
    HttpMethodProp<E>(ZK_JSON_PROP_HTTP_METHOD),
    HttpIdleProp<E>(ZK_JSON_PROP_IDLE),
    HttpIfModifiedSinceProp<E>(ZK_JSON_PROP_IF_MODIFIED_SINCE),
    HttpLocalFileProp<E>(ZK_JSON_PROP_LOCAL_FILE),
    LocalHostProp<E>(ZK_JSON_PROP_LOCAL_HOST),
    HttpOtherHeadersProp<E>(ZK_JSON_PROP_OTHER_HEADERS),
    HttpParsedHeaderCountProp<E>(ZK_JSON_PROP_PARSED_HEADER_COUNT),
    HttpParsedHeaderFieldProp<E>(ZK_JSON_PROP_PARSED_HEADER_FIELD),
    HttpParsedHeaderValueProp<E>(ZK_JSON_PROP_PARSED_HEADER_VALUE),
    HttpPasswordProp<E>(ZK_JSON_PROP_PASSWORD),
    HttpPostDataProp<E>(ZK_JSON_PROP_POST_DATA),
    HttpProxyAuthSchemeProp<E>(ZK_JSON_PROP_PROXY_AUTH_SCHEME),
    HttpProxyAutoDetectProp<E>(ZK_JSON_PROP_PROXY_AUTO_DETECT),
    HttpProxyPasswordProp<E>(ZK_JSON_PROP_PROXY_PASSWORD),
    HttpProxyPortProp<E>(ZK_JSON_PROP_PROXY_PORT),
    HttpProxyServerProp<E>(ZK_JSON_PROP_PROXY_SERVER),
    HttpProxyUserProp<E>(ZK_JSON_PROP_PROXY_USER),
    HttpRefererProp<E>(ZK_JSON_PROP_REFERER),
    HttpStatusLineProp<E>(ZK_JSON_PROP_STATUS_LINE),
    TimeoutProp<E>(ZK_JSON_PROP_TIMEOUT),
    BytesProp<E, &E::transferred_data, &E::SetTransferredData>(ZK_JSON_PROP_TRANSFERRED_DATA),
    HttpTransferredDataLimitProp<E>(ZK_JSON_PROP_TRANSFERRED_DATA_LIMIT),
    HttpTransferredHeadersProp<E>(ZK_JSON_PROP_TRANSFERRED_HEADERS),
    HttpUrlProp<E>(ZK_JSON_PROP_URL),
    HttpUserProp<E>(ZK_JSON_PROP_USER),
    IntProp<E, &E::ChildCount>(ZK_JSON_PROP_X_CHILD_COUNT),
    CheckedList<E, &ValidChildIndex>(TextProp<E, &E::ChildName>(ZK_JSON_PROP_X_CHILD_NAME)),
    CheckedList<E, &ValidChildIndex>(TextProp<E, &E::ChildText>(ZK_JSON_PROP_X_CHILD_TEXT)),
    TextProp<E, &E::ElementName>(ZK_JSON_PROP_X_ELEMENT),
    TextProp<E, &E::error_path, &E::error_path>(ZK_JSON_PROP_X_ERROR_PATH),
    TextProp<E, &E::ParentName>(ZK_JSON_PROP_X_PARENT),
    TextProp<E, &E::XPath, &E::SetXPath>(ZK_JSON_PROP_X_PATH),
    TextProp<E, &E::SubTree>(ZK_JSON_PROP_X_SUB_TREE),
    TextProp<E, &E::ElementText>(ZK_JSON_PROP_X_TEXT),
};

const Method<E> kMethods[] = {
    HttpAddCookieMethod<E>(ZK_JSON_METHOD_ADD_COOKIE),
    ConfigMethod<E>(ZK_JSON_METHOD_CONFIG),
    Call<E, &E::DeleteRequest>(ZK_JSON_METHOD_DELETE),
    HttpDoEventsMethod<E>(ZK_JSON_METHOD_DO_EVENTS),
    Call<E, &E::GetJson>(ZK_JSON_METHOD_GET),
    Call<E, &E::ParseText>(ZK_JSON_METHOD_INPUT),
    HttpInterruptMethod<E>(ZK_JSON_METHOD_INTERRUPT),
    Call<E, &E::ParseFile>(ZK_JSON_METHOD_PARSE_FILE),
    Call<E, &E::PostRequest>(ZK_JSON_METHOD_POST),
    Call<E, &E::PutRequest>(ZK_JSON_METHOD_PUT),
    Call<E, &E::ResetJson>(ZK_JSON_METHOD_RESET),
};

const EventBinding kEvents[] = {
    {E::kCharacters, ZK_JSON_EVENT_CHARACTERS},
    {E::kConnected, ZK_JSON_EVENT_CONNECTED},
    {E::kConnectionStatus, ZK_JSON_EVENT_CONNECTION_STATUS},
    {E::kDisconnected, ZK_JSON_EVENT_DISCONNECTED},
    {E::kEndElement, ZK_JSON_EVENT_END_ELEMENT},
    {E::kError, ZK_JSON_EVENT_ERROR},
    {E::kHeader, ZK_JSON_EVENT_HEADER},
    {E::kIgnorableWhitespace, ZK_JSON_EVENT_IGNORABLE_WHITESPACE},
    {E::kRedirect, ZK_JSON_EVENT_REDIRECT},
    {E::kSetCookie, ZK_JSON_EVENT_SET_COOKIE},
    {E::kStartElement, ZK_JSON_EVENT_START_ELEMENT},
    {E::kStatus, ZK_JSON_EVENT_STATUS},
};

}  // namespace
}  // namespace zentrik

ZENTRIK_EXPORT_COMPONENT(JSON, zentrik::JsonEngine, zentrik::kProperties, zentrik::kMethods,
                         zentrik::kEvents, zentrik::StaticKind::kSockets)

// WebForm: the table that binds the component's ids to the WebForm engine.
#include "framework/component_object.h"
#include "http/http_rows.h"
#include "http/webform/webform_engine.h"
#include "zentrik/webform.h"

namespace zentrik {
namespace {

using E = WebFormEngine;

const Property<E> kProperties[] = {
    HttpAcceptProp<E>(ZK_WEBFORM_PROP_ACCEPT),
    HttpAuthSchemeProp<E>(ZK_WEBFORM_PROP_AUTH_SCHEME),
    HttpConnectedProp<E>(ZK_WEBFORM_PROP_CONNECTED),
    HttpContentTypeProp<E>(ZK_WEBFORM_PROP_CONTENT_TYPE),
    HttpCookieCountProp<E>(ZK_WEBFORM_PROP_COOKIE_COUNT),
    HttpCookieDomainProp<E>(ZK_WEBFORM_PROP_COOKIE_DOMAIN),
    HttpCookieExpirationProp<E>(ZK_WEBFORM_PROP_COOKIE_EXPIRATION),
    HttpCookieNameProp<E>(ZK_WEBFORM_PROP_COOKIE_NAME),
    HttpCookiePathProp<E>(ZK_WEBFORM_PROP_COOKIE_PATH),
    HttpCookieSecureProp<E>(ZK_WEBFORM_PROP_COOKIE_SECURE),
    HttpCookieValueProp<E>(ZK_WEBFORM_PROP_COOKIE_VALUE),
    IntProp<E, &E::encoding, &E::SetEncoding>(ZK_WEBFORM_PROP_ENCODING),
    FirewallAutoDetectProp<E>(ZK_WEBFORM_PROP_FIREWALL_AUTO_DETECT),
    FirewallTypeProp<E>(ZK_WEBFORM_PROP_FIREWALL_TYPE),
    FirewallHostProp<E>(ZK_WEBFORM_PROP_FIREWALL_HOST),
    FirewallPasswordProp<E>(ZK_WEBFORM_PROP_FIREWALL_PASSWORD),
    FirewallPortProp<E>(ZK_WEBFORM_PROP_FIREWALL_PORT),
    FirewallUserProp<E>(ZK_WEBFORM_PROP_FIREWALL_USER),
    HttpFollowRedirectsProp<E>(ZK_WEBFORM_PROP_FOLLOW_REDIRECTS),
    PairCountProp<E, &E::vars>(ZK_WEBFORM_PROP_FORM_VAR_COUNT),
    PairTextProp<E, &E::vars, &http::PairLists::names, &E::CheckFormVarIndex>(
        ZK_WEBFORM_PROP_FORM_VAR_NAME),
    PairTextProp<E, &E::vars, &http::PairLists::values, &E::CheckFormVarIndex>(
        ZK_WEBFORM_PROP_FORM_VAR_VALUE),
    HttpFromProp<E>(ZK_WEBFORM_PROP_FROM),
    HttpIdleProp<E>(ZK_WEBFORM_PROP_IDLE),
    HttpLocalFileProp<E>(ZK_WEBFORM_PROP_LOCAL_FILE),
    LocalHostProp<E>(ZK_WEBFORM_PROP_LOCAL_HOST),
    HttpOtherHeadersProp<E>(ZK_WEBFORM_PROP_OTHER_HEADERS),
    HttpParsedHeaderCountProp<E>(ZK_WEBFORM_PROP_PARSED_HEADER_COUNT),
    HttpParsedHeaderFieldProp<E>(ZK_WEBFORM_PROP_PARSED_HEADER_FIELD),
    HttpParsedHeaderValueProp<E>(ZK_WEBFORM_PROP_PARSED_HEADER_VALUE),
    HttpPasswordProp<E>(ZK_WEBFORM_PROP_PASSWORD),
    HttpProxyAuthSchemeProp<E>(ZK_WEBFORM_PROP_PROXY_AUTH_SCHEME),
    HttpProxyAutoDetectProp<E>(ZK_WEBFORM_PROP_PROXY_AUTO_DETECT),
    HttpProxyPasswordProp<E>(ZK_WEBFORM_PROP_PROXY_PASSWORD),
    HttpProxyPortProp<E>(ZK_WEBFORM_PROP_PROXY_PORT),
    HttpProxyServerProp<E>(ZK_WEBFORM_PROP_PROXY_SERVER),
    HttpProxyUserProp<E>(ZK_WEBFORM_PROP_PROXY_USER),
    HttpRefererProp<E>(ZK_WEBFORM_PROP_REFERER),
    HttpStatusLineProp<E>(ZK_WEBFORM_PROP_STATUS_LINE),
    TimeoutProp<E>(ZK_WEBFORM_PROP_TIMEOUT),
    HttpTransferredDataProp<E>(ZK_WEBFORM_PROP_TRANSFERRED_DATA),
    HttpTransferredDataLimitProp<E>(ZK_WEBFORM_PROP_TRANSFERRED_DATA_LIMIT),
    HttpTransferredHeadersProp<E>(ZK_WEBFORM_PROP_TRANSFERRED_HEADERS),
    TextProp<E, &E::url, &E::SetFormURL>(ZK_WEBFORM_PROP_URL),
    HttpUserProp<E>(ZK_WEBFORM_PROP_USER),
};

const Method<E> kMethods[] = {
    HttpAddCookieMethod<E>(ZK_WEBFORM_METHOD_ADD_COOKIE),
    Call<E, &E::AddFormVar>(ZK_WEBFORM_METHOD_ADD_FORM_VAR),
    ConfigMethod<E>(ZK_WEBFORM_METHOD_CONFIG),
    HttpDoEventsMethod<E>(ZK_WEBFORM_METHOD_DO_EVENTS),
    Call<E, &E::InterruptForm>(ZK_WEBFORM_METHOD_INTERRUPT),
    Call<E, &E::ResetForm>(ZK_WEBFORM_METHOD_RESET),
    Call<E, &E::Submit>(ZK_WEBFORM_METHOD_SUBMIT),
    Call<E, &E::SubmitTo>(ZK_WEBFORM_METHOD_SUBMIT_TO),
};

const EventBinding kEvents[] = {
    {E::kConnected, ZK_WEBFORM_EVENT_CONNECTED},
    {E::kConnectionStatus, ZK_WEBFORM_EVENT_CONNECTION_STATUS},
    {E::kDisconnected, ZK_WEBFORM_EVENT_DISCONNECTED},
    {E::kEndTransfer, ZK_WEBFORM_EVENT_END_TRANSFER},
    {E::kError, ZK_WEBFORM_EVENT_ERROR},
    {E::kHeader, ZK_WEBFORM_EVENT_HEADER},
    {E::kRedirect, ZK_WEBFORM_EVENT_REDIRECT},
    {E::kSetCookie, ZK_WEBFORM_EVENT_SET_COOKIE},
    {E::kStartTransfer, ZK_WEBFORM_EVENT_START_TRANSFER},
    {E::kStatus, ZK_WEBFORM_EVENT_STATUS},
    {E::kTransfer, ZK_WEBFORM_EVENT_TRANSFER},
};

}  // namespace
}  // namespace zentrik

ZENTRIK_EXPORT_COMPONENT(WebForm, zentrik::WebFormEngine, zentrik::kProperties, zentrik::kMethods,
                         zentrik::kEvents, zentrik::StaticKind::kSockets)

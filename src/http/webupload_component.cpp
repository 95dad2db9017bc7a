// WebUpload: the table that binds the component's ids to the WebUpload engine.
#include "framework/component_object.h"
#include "http/http_rows.h"
#include "http/webupload/webupload_engine.h"
#include "zentrik/webupload.h"

namespace zentrik {
namespace {

using E = WebUploadEngine;
using http::PairLists;

const Property<E> kProperties[] = {
    HttpAcceptProp<E>(ZK_WEBUPLOAD_PROP_ACCEPT),
    HttpAuthSchemeProp<E>(ZK_WEBUPLOAD_PROP_AUTH_SCHEME),
    HttpConnectedProp<E>(ZK_WEBUPLOAD_PROP_CONNECTED),
    HttpContentTypeProp<E>(ZK_WEBUPLOAD_PROP_CONTENT_TYPE),
    HttpCookieCountProp<E>(ZK_WEBUPLOAD_PROP_COOKIE_COUNT),
    HttpCookieDomainProp<E>(ZK_WEBUPLOAD_PROP_COOKIE_DOMAIN),
    HttpCookieExpirationProp<E>(ZK_WEBUPLOAD_PROP_COOKIE_EXPIRATION),
    HttpCookieNameProp<E>(ZK_WEBUPLOAD_PROP_COOKIE_NAME),
    HttpCookiePathProp<E>(ZK_WEBUPLOAD_PROP_COOKIE_PATH),
    HttpCookieSecureProp<E>(ZK_WEBUPLOAD_PROP_COOKIE_SECURE),
    HttpCookieValueProp<E>(ZK_WEBUPLOAD_PROP_COOKIE_VALUE),
    PairCountProp<E, &E::files>(ZK_WEBUPLOAD_PROP_FILE_COUNT),
    PairTextProp<E, &E::files, &PairLists::values, &E::CheckFileIndex>(ZK_WEBUPLOAD_PROP_FILE_NAME),
    PairTextProp<E, &E::files, &PairLists::names, &E::CheckFileIndex>(
        ZK_WEBUPLOAD_PROP_FILE_VAR_NAME),
    FirewallAutoDetectProp<E>(ZK_WEBUPLOAD_PROP_FIREWALL_AUTO_DETECT),
    FirewallTypeProp<E>(ZK_WEBUPLOAD_PROP_FIREWALL_TYPE),
    FirewallHostProp<E>(ZK_WEBUPLOAD_PROP_FIREWALL_HOST),
    FirewallPasswordProp<E>(ZK_WEBUPLOAD_PROP_FIREWALL_PASSWORD),
    FirewallPortProp<E>(ZK_WEBUPLOAD_PROP_FIREWALL_PORT),
    FirewallUserProp<E>(ZK_WEBUPLOAD_PROP_FIREWALL_USER),
    HttpFollowRedirectsProp<E>(ZK_WEBUPLOAD_PROP_FOLLOW_REDIRECTS),
    PairCountProp<E, &E::vars>(ZK_WEBUPLOAD_PROP_FORM_VAR_COUNT),
    PairTextProp<E, &E::vars, &PairLists::names, &E::CheckFormVarIndex>(
        ZK_WEBUPLOAD_PROP_FORM_VAR_NAME),
    PairTextProp<E, &E::vars, &PairLists::values, &E::CheckFormVarIndex>(
        ZK_WEBUPLOAD_PROP_FORM_VAR_VALUE),
    HttpFromProp<E>(ZK_WEBUPLOAD_PROP_FROM),
    HttpIdleProp<E>(ZK_WEBUPLOAD_PROP_IDLE),
    HttpLocalFileProp<E>(ZK_WEBUPLOAD_PROP_LOCAL_FILE),
    LocalHostProp<E>(ZK_WEBUPLOAD_PROP_LOCAL_HOST),
    HttpOtherHeadersProp<E>(ZK_WEBUPLOAD_PROP_OTHER_HEADERS),
    HttpParsedHeaderCountProp<E>(ZK_WEBUPLOAD_PROP_PARSED_HEADER_COUNT),
    HttpParsedHeaderFieldProp<E>(ZK_WEBUPLOAD_PROP_PARSED_HEADER_FIELD),
    HttpParsedHeaderValueProp<E>(ZK_WEBUPLOAD_PROP_PARSED_HEADER_VALUE),
    HttpPasswordProp<E>(ZK_WEBUPLOAD_PROP_PASSWORD),
    HttpProxyAuthSchemeProp<E>(ZK_WEBUPLOAD_PROP_PROXY_AUTH_SCHEME),
    HttpProxyAutoDetectProp<E>(ZK_WEBUPLOAD_PROP_PROXY_AUTO_DETECT),
    HttpProxyPasswordProp<E>(ZK_WEBUPLOAD_PROP_PROXY_PASSWORD),
    HttpProxyPortProp<E>(ZK_WEBUPLOAD_PROP_PROXY_PORT),
    HttpProxyServerProp<E>(ZK_WEBUPLOAD_PROP_PROXY_SERVER),
    HttpProxyUserProp<E>(ZK_WEBUPLOAD_PROP_PROXY_USER),
    HttpRefererProp<E>(ZK_WEBUPLOAD_PROP_REFERER),
    HttpStatusLineProp<E>(ZK_WEBUPLOAD_PROP_STATUS_LINE),
    TimeoutProp<E>(ZK_WEBUPLOAD_PROP_TIMEOUT),
    HttpTransferredDataProp<E>(ZK_WEBUPLOAD_PROP_TRANSFERRED_DATA),
    HttpTransferredDataLimitProp<E>(ZK_WEBUPLOAD_PROP_TRANSFERRED_DATA_LIMIT),
    HttpTransferredHeadersProp<E>(ZK_WEBUPLOAD_PROP_TRANSFERRED_HEADERS),
    HttpUrlProp<E>(ZK_WEBUPLOAD_PROP_URL),
    HttpUserProp<E>(ZK_WEBUPLOAD_PROP_USER),
};

const Method<E> kMethods[] = {
    HttpAddCookieMethod<E>(ZK_WEBUPLOAD_METHOD_ADD_COOKIE),
    Call<E, &E::AddFileVar>(ZK_WEBUPLOAD_METHOD_ADD_FILE_VAR),
    Call<E, &E::AddFormVar>(ZK_WEBUPLOAD_METHOD_ADD_FORM_VAR),
    ConfigMethod<E>(ZK_WEBUPLOAD_METHOD_CONFIG),
    HttpDoEventsMethod<E>(ZK_WEBUPLOAD_METHOD_DO_EVENTS),
    Call<E, &E::InterruptUpload>(ZK_WEBUPLOAD_METHOD_INTERRUPT),
    Call<E, &E::ResetUpload>(ZK_WEBUPLOAD_METHOD_RESET),
    Call<E, &E::Upload>(ZK_WEBUPLOAD_METHOD_UPLOAD),
    Call<E, &E::UploadTo>(ZK_WEBUPLOAD_METHOD_UPLOAD_TO),
};

const EventBinding kEvents[] = {
    {E::kConnected, ZK_WEBUPLOAD_EVENT_CONNECTED},
    {E::kConnectionStatus, ZK_WEBUPLOAD_EVENT_CONNECTION_STATUS},
    {E::kDisconnected, ZK_WEBUPLOAD_EVENT_DISCONNECTED},
    {E::kEndTransfer, ZK_WEBUPLOAD_EVENT_END_TRANSFER},
    {E::kError, ZK_WEBUPLOAD_EVENT_ERROR},
    {E::kHeader, ZK_WEBUPLOAD_EVENT_HEADER},
    {E::kRedirect, ZK_WEBUPLOAD_EVENT_REDIRECT},
    {E::kSetCookie, ZK_WEBUPLOAD_EVENT_SET_COOKIE},
    {E::kStartTransfer, ZK_WEBUPLOAD_EVENT_START_TRANSFER},
    {E::kStatus, ZK_WEBUPLOAD_EVENT_STATUS},
    {E::kTransfer, ZK_WEBUPLOAD_EVENT_TRANSFER},
    {E::kUploadProgress, ZK_WEBUPLOAD_EVENT_UPLOAD_PROGRESS},
};

}  // namespace
}  // namespace zentrik

ZENTRIK_EXPORT_COMPONENT(WebUpload, zentrik::WebUploadEngine, zentrik::kProperties,
                         zentrik::kMethods, zentrik::kEvents, zentrik::StaticKind::kSockets)

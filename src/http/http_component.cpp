// HTTP: the table that binds the component's ids to the engine.
#include "framework/component_object.h"
#include "http/http_rows.h"
#include "zentrik/http.h"

namespace zentrik {
namespace {

class HttpComponentEngine : public HttpEngine {
 public:
  static constexpr int64_t kTransferredDataLimit = 65536;
  HttpComponentEngine() { ApplyComponentDefaults(kTransferredDataLimit); }
};

using E = HttpComponentEngine;

const Property<E> kProperties[] = {
    HttpAcceptProp<E>(ZK_HTTP_PROP_ACCEPT),
    HttpAllowCompressionProp<E>(ZK_HTTP_PROP_ALLOW_HTTP_COMPRESSION),
    HttpAttachedFileProp<E>(ZK_HTTP_PROP_ATTACHED_FILE),
    HttpAuthSchemeProp<E>(ZK_HTTP_PROP_AUTH_SCHEME),
    HttpConnectedProp<E>(ZK_HTTP_PROP_CONNECTED),
    HttpContentTypeProp<E>(ZK_HTTP_PROP_CONTENT_TYPE),
    HttpCookieCountProp<E>(ZK_HTTP_PROP_COOKIE_COUNT),
    HttpCookieDomainProp<E>(ZK_HTTP_PROP_COOKIE_DOMAIN),
    HttpCookieExpirationProp<E>(ZK_HTTP_PROP_COOKIE_EXPIRATION),
    HttpCookieNameProp<E>(ZK_HTTP_PROP_COOKIE_NAME),
    HttpCookiePathProp<E>(ZK_HTTP_PROP_COOKIE_PATH),
    HttpCookieSecureProp<E>(ZK_HTTP_PROP_COOKIE_SECURE),
    HttpCookieValueProp<E>(ZK_HTTP_PROP_COOKIE_VALUE),
    FirewallAutoDetectProp<E>(ZK_HTTP_PROP_FIREWALL_AUTO_DETECT),
    FirewallTypeProp<E>(ZK_HTTP_PROP_FIREWALL_TYPE),
    FirewallHostProp<E>(ZK_HTTP_PROP_FIREWALL_HOST),
    FirewallPasswordProp<E>(ZK_HTTP_PROP_FIREWALL_PASSWORD),
    FirewallPortProp<E>(ZK_HTTP_PROP_FIREWALL_PORT),
    FirewallUserProp<E>(ZK_HTTP_PROP_FIREWALL_USER),
    HttpFollowRedirectsProp<E>(ZK_HTTP_PROP_FOLLOW_REDIRECTS),
    HttpFromProp<E>(ZK_HTTP_PROP_FROM),
    HttpMethodProp<E>(ZK_HTTP_PROP_HTTP_METHOD),
    HttpIdleProp<E>(ZK_HTTP_PROP_IDLE),
    HttpIfModifiedSinceProp<E>(ZK_HTTP_PROP_IF_MODIFIED_SINCE),
    HttpLocalFileProp<E>(ZK_HTTP_PROP_LOCAL_FILE),
    LocalHostProp<E>(ZK_HTTP_PROP_LOCAL_HOST),
    HttpOtherHeadersProp<E>(ZK_HTTP_PROP_OTHER_HEADERS),
    HttpParsedHeaderCountProp<E>(ZK_HTTP_PROP_PARSED_HEADER_COUNT),
    HttpParsedHeaderFieldProp<E>(ZK_HTTP_PROP_PARSED_HEADER_FIELD),
    HttpParsedHeaderValueProp<E>(ZK_HTTP_PROP_PARSED_HEADER_VALUE),
    HttpPasswordProp<E>(ZK_HTTP_PROP_PASSWORD),
    HttpPostDataProp<E>(ZK_HTTP_PROP_POST_DATA),
    HttpPragmaProp<E>(ZK_HTTP_PROP_PRAGMA),
    HttpProxyAuthSchemeProp<E>(ZK_HTTP_PROP_PROXY_AUTH_SCHEME),
    HttpProxyAutoDetectProp<E>(ZK_HTTP_PROP_PROXY_AUTO_DETECT),
    HttpProxyPasswordProp<E>(ZK_HTTP_PROP_PROXY_PASSWORD),
    HttpProxyPortProp<E>(ZK_HTTP_PROP_PROXY_PORT),
    HttpProxyServerProp<E>(ZK_HTTP_PROP_PROXY_SERVER),
    HttpProxyUserProp<E>(ZK_HTTP_PROP_PROXY_USER),
    HttpRangeProp<E>(ZK_HTTP_PROP_RANGE),
    HttpRefererProp<E>(ZK_HTTP_PROP_REFERER),
    HttpStatusLineProp<E>(ZK_HTTP_PROP_STATUS_LINE),
    TimeoutProp<E>(ZK_HTTP_PROP_TIMEOUT),
    HttpTransferredDataProp<E>(ZK_HTTP_PROP_TRANSFERRED_DATA),
    HttpTransferredDataLimitProp<E>(ZK_HTTP_PROP_TRANSFERRED_DATA_LIMIT),
    HttpTransferredHeadersProp<E>(ZK_HTTP_PROP_TRANSFERRED_HEADERS),
    HttpUrlProp<E>(ZK_HTTP_PROP_URL),
    HttpUrlPathProp<E>(ZK_HTTP_PROP_URL_PATH),
    HttpUrlPortProp<E>(ZK_HTTP_PROP_URL_PORT),
    HttpUrlSchemeProp<E>(ZK_HTTP_PROP_URL_SCHEME),
    HttpUrlServerProp<E>(ZK_HTTP_PROP_URL_SERVER),
    HttpUserProp<E>(ZK_HTTP_PROP_USER),
};

const Method<E> kMethods[] = {
    HttpAddCookieMethod<E>(ZK_HTTP_METHOD_ADD_COOKIE),
    ConfigMethod<E>(ZK_HTTP_METHOD_CONFIG),
    HttpDeleteMethod<E>(ZK_HTTP_METHOD_DELETE),
    HttpDoEventsMethod<E>(ZK_HTTP_METHOD_DO_EVENTS),
    HttpGetMethod<E>(ZK_HTTP_METHOD_GET),
    HttpHeadMethod<E>(ZK_HTTP_METHOD_HEAD),
    HttpInterruptMethod<E>(ZK_HTTP_METHOD_INTERRUPT),
    HttpPostMethod<E>(ZK_HTTP_METHOD_POST),
    HttpPutMethod<E>(ZK_HTTP_METHOD_PUT),
    HttpResetMethod<E>(ZK_HTTP_METHOD_RESET),
};

const EventBinding kEvents[] = {
    {E::kConnected, ZK_HTTP_EVENT_CONNECTED},
    {E::kConnectionStatus, ZK_HTTP_EVENT_CONNECTION_STATUS},
    {E::kDisconnected, ZK_HTTP_EVENT_DISCONNECTED},
    {E::kEndTransfer, ZK_HTTP_EVENT_END_TRANSFER},
    {E::kError, ZK_HTTP_EVENT_ERROR},
    {E::kHeader, ZK_HTTP_EVENT_HEADER},
    {E::kRedirect, ZK_HTTP_EVENT_REDIRECT},
    {E::kSetCookie, ZK_HTTP_EVENT_SET_COOKIE},
    {E::kStartTransfer, ZK_HTTP_EVENT_START_TRANSFER},
    {E::kStatus, ZK_HTTP_EVENT_STATUS},
    {E::kTransfer, ZK_HTTP_EVENT_TRANSFER},
};

}  // namespace
}  // namespace zentrik

ZENTRIK_EXPORT_COMPONENT(HTTP, zentrik::HttpComponentEngine, zentrik::kProperties,
                         zentrik::kMethods, zentrik::kEvents, zentrik::StaticKind::kSockets)

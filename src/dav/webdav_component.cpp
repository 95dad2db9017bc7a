// WebDAV: the table that binds the component's ids to the WebDAV engine.
#include "dav/webdav/webdav_engine.h"
#include "framework/component_object.h"
#include "http/http_rows.h"
#include "zentrik/webdav.h"

namespace zentrik {
namespace {

using E = WebDavEngine;

// Every method reads the arguments of its row whatever count the caller passes.
constexpr int kMaxArguments = 2;

template <auto F>
constexpr Method<E> DavCall(int id) {
  return {id, [](E& e, MethodArgs& a) {
            constexpr auto kInner = Call<E, F>(0).call;
            a.CoverArguments(kMaxArguments);
            return kInner(e, a);
          }};
}

int GetDepth(E& e) { return static_cast<int>(e.depth); }
void SetDepth(E& e, int value) { e.depth = static_cast<DavDepth>(value); }

PropValue LocalFile(E& e) { return e.dav_local_file.Get(); }
int SetLocalFile(E& e, const SetArg& arg) {
  e.dav_local_file.Set(arg);
  return 0;
}

// One entry of a list that the engine checks: a bad index answers the empty text with 432
// as the last error code, and a write with a bad index returns 432 alone.
template <PackedStringList E::*List, int (E::*Check)(int)>
struct Entry {
  static std::string Get(E& e, int index) {
    if ((e.*Check)(index) != 0) {
      e.set_last_error_code(kIndexOutOfRange);
      return {};
    }
    return std::string((e.*List).Get(index));
  }
  static int Set(E& e, int index, std::string_view text) {
    if ((e.*Check)(index) != 0) return e.ReturnWithoutEpilogue(kIndexOutOfRange);
    return (e.*List).Set(index, text);
  }
  static bool Valid(E& e, int index) { return (e.*Check)(index) == 0; }
};
template <int (E::*Check)(int)>
bool ValidIndex(E& e, int index) {
  return (e.*Check)(index) == 0;
}

template <PackedStringList E::*List, int (E::*Check)(int)>
constexpr Property<E> ReadWriteEntry(int id) {
  using R = Entry<List, Check>;
  return CheckedList<E, &R::Valid>(TextProp<E, &R::Get, &R::Set>(id));
}
template <PackedStringList E::*List, int (E::*Check)(int)>
constexpr Property<E> ReadEntry(int id) {
  using R = Entry<List, Check>;
  return CheckedList<E, &R::Valid>(TextProp<E, &R::Get>(id));
}

int SetNamespacePrefix(E& e, int index, std::string_view text) {
  if (e.CheckNamespaceIndex(index) != 0) return e.ReturnWithoutEpilogue(kIndexOutOfRange);
  return e.SetNamespacePrefix(index, text);
}
int SetNamespaceURI(E& e, int index, std::string_view text) {
  if (e.CheckNamespaceIndex(index) != 0) return e.ReturnWithoutEpilogue(kIndexOutOfRange);
  return e.SetNamespaceURI(index, text);
}
int SetPropertyOperation(E& e, int index, int op) {
  if (e.CheckPropertyIndex(index) != 0) return e.ReturnWithoutEpilogue(kIndexOutOfRange);
  return e.SetPropertyOperation(index, op);
}

// A resource field: the list holds six entries a resource.
template <ResourceField Field>
PropValue ResourceText(E& e, int index) {
  if (e.CheckResourceIndex(index) != 0) {
    e.set_last_error_code(kIndexOutOfRange);
    return PropValue::Own({});
  }
  std::string text(e.ResourceText(index, Field));
  if (Field == kResourceDisplayName && e.ResourceNameIsUtf8(index))
    return PropValue::Utf8(std::move(text));
  return PropValue::Own(std::move(text));
}
template <ResourceField Field>
constexpr Property<E> ResourceProp(int id) {
  return CheckedList<E, &ValidIndex<&E::CheckResourceIndex>>(TextProp<E, &ResourceText<Field>>(id));
}

// GetProperty writes its answer only when the property exists.
int GetProperty(E& e, MethodArgs& a) {
  a.CoverArguments(kMaxArguments);
  std::string value;
  const int rc = e.GetPropertyValue(a.Text(0), &value);
  if (rc == 0) *a.AnswerText(1) = std::move(value);
  return rc;
}

int PostToResource(E& e, std::string_view url, Bytes data) { return e.Post(url, data.data); }

const Property<E> kProperties[] = {
    HttpAcceptProp<E>(ZK_WEBDAV_PROP_ACCEPT),
    HttpAuthSchemeProp<E>(ZK_WEBDAV_PROP_AUTH_SCHEME),
    HttpConnectedProp<E>(ZK_WEBDAV_PROP_CONNECTED),
    HttpCookieCountProp<E>(ZK_WEBDAV_PROP_COOKIE_COUNT),
    HttpCookieDomainProp<E>(ZK_WEBDAV_PROP_COOKIE_DOMAIN),
    HttpCookieExpirationProp<E>(ZK_WEBDAV_PROP_COOKIE_EXPIRATION),
    HttpCookieNameProp<E>(ZK_WEBDAV_PROP_COOKIE_NAME),
    HttpCookiePathProp<E>(ZK_WEBDAV_PROP_COOKIE_PATH),
    HttpCookieSecureProp<E>(ZK_WEBDAV_PROP_COOKIE_SECURE),
    HttpCookieValueProp<E>(ZK_WEBDAV_PROP_COOKIE_VALUE),
    IntProp<E, &GetDepth, &SetDepth>(ZK_WEBDAV_PROP_DEPTH),
    FirewallAutoDetectProp<E>(ZK_WEBDAV_PROP_FIREWALL_AUTO_DETECT),
    FirewallTypeProp<E>(ZK_WEBDAV_PROP_FIREWALL_TYPE),
    FirewallHostProp<E>(ZK_WEBDAV_PROP_FIREWALL_HOST),
    FirewallPasswordProp<E>(ZK_WEBDAV_PROP_FIREWALL_PASSWORD),
    FirewallPortProp<E>(ZK_WEBDAV_PROP_FIREWALL_PORT),
    FirewallUserProp<E>(ZK_WEBDAV_PROP_FIREWALL_USER),
    HttpFollowRedirectsProp<E>(ZK_WEBDAV_PROP_FOLLOW_REDIRECTS),
    HttpIdleProp<E>(ZK_WEBDAV_PROP_IDLE),
    SplitFileNameProp<E, &LocalFile, &SetLocalFile>(ZK_WEBDAV_PROP_LOCAL_FILE),
    LocalHostProp<E>(ZK_WEBDAV_PROP_LOCAL_HOST),
    TextProp<E, &E::lock_owner, &E::SetLockOwner>(ZK_WEBDAV_PROP_LOCK_OWNER),
    TextProp<E, &E::lock_scope, &E::SetLockScope>(ZK_WEBDAV_PROP_LOCK_SCOPE),
    IntProp<E, &E::GetLockTimeout, &E::SetLockTimeout>(ZK_WEBDAV_PROP_LOCK_TIMEOUT),
    TextProp<E, &E::lock_token, &E::SetLockToken>(ZK_WEBDAV_PROP_LOCK_TOKEN),
    TextProp<E, &E::lock_type, &E::SetLockType>(ZK_WEBDAV_PROP_LOCK_TYPE),
    CountProp<E, &E::NamespaceCount, &E::SetNamespaceCount, 2 * kListEntryBytes>(
        ZK_WEBDAV_PROP_NAMESPACE_COUNT),
    CheckedList<E, &ValidIndex<&E::CheckNamespaceIndex>>(
        TextProp<E, &Entry<&E::namespace_prefixes, &E::CheckNamespaceIndex>::Get,
                 &SetNamespacePrefix>(ZK_WEBDAV_PROP_NAMESPACE_PREFIX)),
    CheckedList<E, &ValidIndex<&E::CheckNamespaceIndex>>(
        TextProp<E, &Entry<&E::namespace_uris, &E::CheckNamespaceIndex>::Get, &SetNamespaceURI>(
            ZK_WEBDAV_PROP_NAMESPACE_URI)),
    TextProp<E, &E::dav_other_headers, &E::dav_other_headers>(ZK_WEBDAV_PROP_OTHER_HEADERS),
    HttpParsedHeaderCountProp<E>(ZK_WEBDAV_PROP_PARSED_HEADER_COUNT),
    HttpParsedHeaderFieldProp<E>(ZK_WEBDAV_PROP_PARSED_HEADER_FIELD),
    HttpParsedHeaderValueProp<E>(ZK_WEBDAV_PROP_PARSED_HEADER_VALUE),
    HttpPasswordProp<E>(ZK_WEBDAV_PROP_PASSWORD),
    CountProp<E, &E::PropertyCount, &E::SetPropertyCount, 7 * kListEntryBytes>(
        ZK_WEBDAV_PROP_PROPERTY_COUNT),
    ReadWriteEntry<&E::property_attributes, &E::CheckPropertyIndex>(
        ZK_WEBDAV_PROP_PROPERTY_ATTRIBUTES),
    ReadWriteEntry<&E::property_names, &E::CheckPropertyIndex>(ZK_WEBDAV_PROP_PROPERTY_NAME),
    ReadWriteEntry<&E::property_namespaces, &E::CheckPropertyIndex>(
        ZK_WEBDAV_PROP_PROPERTY_NAMESPACE_URI),
    CheckedList<E, &ValidIndex<&E::CheckPropertyIndex>>(
        IntProp<E, &E::GetPropertyOperation, &SetPropertyOperation>(
            ZK_WEBDAV_PROP_PROPERTY_OPERATION)),
    ReadEntry<&E::property_statuses, &E::CheckPropertyIndex>(ZK_WEBDAV_PROP_PROPERTY_STATUS),
    ReadWriteEntry<&E::property_values, &E::CheckPropertyIndex>(ZK_WEBDAV_PROP_PROPERTY_VALUE),
    HttpProxyAuthSchemeProp<E>(ZK_WEBDAV_PROP_PROXY_AUTH_SCHEME),
    HttpProxyAutoDetectProp<E>(ZK_WEBDAV_PROP_PROXY_AUTO_DETECT),
    HttpProxyPasswordProp<E>(ZK_WEBDAV_PROP_PROXY_PASSWORD),
    HttpProxyPortProp<E>(ZK_WEBDAV_PROP_PROXY_PORT),
    HttpProxyServerProp<E>(ZK_WEBDAV_PROP_PROXY_SERVER),
    HttpProxyUserProp<E>(ZK_WEBDAV_PROP_PROXY_USER),
    HttpRefererProp<E>(ZK_WEBDAV_PROP_REFERER),
    IntProp<E, &E::ResourceCount>(ZK_WEBDAV_PROP_RESOURCE_COUNT),
    ResourceProp<kResourceLanguage>(ZK_WEBDAV_PROP_RESOURCE_CONTENT_LANGUAGE),
    ResourceProp<kResourceLength>(ZK_WEBDAV_PROP_RESOURCE_CONTENT_LENGTH),
    ResourceProp<kResourceType>(ZK_WEBDAV_PROP_RESOURCE_CONTENT_TYPE),
    ResourceProp<kResourceDisplayName>(ZK_WEBDAV_PROP_RESOURCE_DISPLAY_NAME),
    ResourceProp<kResourceLastModified>(ZK_WEBDAV_PROP_RESOURCE_LAST_MODIFIED),
    ResourceProp<kResourceHref>(ZK_WEBDAV_PROP_RESOURCE_URI),
    HttpStatusLineProp<E>(ZK_WEBDAV_PROP_STATUS_LINE),
    IntProp<E, &E::ApplicationTimeout, &E::SetApplicationTimeout>(ZK_WEBDAV_PROP_TIMEOUT),
    HttpTransferredDataProp<E>(ZK_WEBDAV_PROP_TRANSFERRED_DATA),
    HttpTransferredDataLimitProp<E>(ZK_WEBDAV_PROP_TRANSFERRED_DATA_LIMIT),
    HttpTransferredHeadersProp<E>(ZK_WEBDAV_PROP_TRANSFERRED_HEADERS),
    HttpUserProp<E>(ZK_WEBDAV_PROP_USER),
};

const Method<E> kMethods[] = {
    DavCall<&E::AddCookie>(ZK_WEBDAV_METHOD_ADD_COOKIE),
    DavCall<&E::AddNamespace>(ZK_WEBDAV_METHOD_ADD_NAMESPACE),
    {ZK_WEBDAV_METHOD_CONFIG,
     [](E& e, MethodArgs& a) {
       a.CoverArguments(kMaxArguments);
       return ConfigMethod<E>(0).call(e, a);
     }},
    DavCall<&E::CopyResource>(ZK_WEBDAV_METHOD_COPY_RESOURCE),
    DavCall<&E::Delete>(ZK_WEBDAV_METHOD_DELETE_RESOURCE),
    HttpDoEventsMethod<E>(ZK_WEBDAV_METHOD_DO_EVENTS),
    DavCall<&E::FindProperties>(ZK_WEBDAV_METHOD_FIND_PROPERTIES),
    DavCall<&E::FindPropertyNames>(ZK_WEBDAV_METHOD_FIND_PROPERTY_NAMES),
    {ZK_WEBDAV_METHOD_GET_PROPERTY, &GetProperty},
    DavCall<&E::Get>(ZK_WEBDAV_METHOD_GET_RESOURCE),
    HttpInterruptMethod<E>(ZK_WEBDAV_METHOD_INTERRUPT),
    DavCall<&E::ListResources>(ZK_WEBDAV_METHOD_LIST_DIRECTORY),
    DavCall<&E::Lock>(ZK_WEBDAV_METHOD_LOCK_RESOURCE),
    DavCall<&E::MakeCollection>(ZK_WEBDAV_METHOD_MAKE_DIRECTORY),
    DavCall<&E::MoveResource>(ZK_WEBDAV_METHOD_MOVE_RESOURCE),
    DavCall<&E::PatchProperties>(ZK_WEBDAV_METHOD_PATCH_PROPERTIES),
    {ZK_WEBDAV_METHOD_POST_TO_RESOURCE,
     [](E& e, MethodArgs& a) {
       a.CoverArguments(kMaxArguments);
       return PostToResource(e, a.Text(0), a.ByteString(1));
     }},
    DavCall<&E::Put>(ZK_WEBDAV_METHOD_PUT_RESOURCE),
    DavCall<&E::ResetAll>(ZK_WEBDAV_METHOD_RESET),
    DavCall<&E::SetPropertyValue>(ZK_WEBDAV_METHOD_SET_PROPERTY),
    DavCall<&E::Unlock>(ZK_WEBDAV_METHOD_UNLOCK_RESOURCE),
};

const EventBinding kEvents[] = {
    {E::kConnected, ZK_WEBDAV_EVENT_CONNECTED},
    {E::kConnectionStatus, ZK_WEBDAV_EVENT_CONNECTION_STATUS},
    {E::kDirList, ZK_WEBDAV_EVENT_DIR_LIST},
    {E::kDisconnected, ZK_WEBDAV_EVENT_DISCONNECTED},
    {E::kEndTransfer, ZK_WEBDAV_EVENT_END_TRANSFER},
    {E::kError, ZK_WEBDAV_EVENT_ERROR},
    {E::kHeader, ZK_WEBDAV_EVENT_HEADER},
    {E::kRedirect, ZK_WEBDAV_EVENT_REDIRECT},
    {E::kResourceProperties, ZK_WEBDAV_EVENT_RESOURCE_PROPERTIES},
    {E::kSetCookie, ZK_WEBDAV_EVENT_SET_COOKIE},
    {E::kStartTransfer, ZK_WEBDAV_EVENT_START_TRANSFER},
    {E::kStatus, ZK_WEBDAV_EVENT_STATUS},
    {E::kTransfer, ZK_WEBDAV_EVENT_TRANSFER},
};

}  // namespace
}  // namespace zentrik

ZENTRIK_EXPORT_COMPONENT(WebDAV, zentrik::WebDavEngine, zentrik::kProperties, zentrik::kMethods,
                         zentrik::kEvents, zentrik::StaticKind::kSockets)

// Atom: the table that binds the component's ids to the Atom engine.
#include "feeds/atom/atom_engine.h"
#include "feeds/common/feed_rows.h"
#include "framework/component_object.h"
#include "http/http_rows.h"
#include "zentrik/atom.h"

namespace zentrik {
namespace {

using E = AtomEngine;
using F = AtomEntryFields;
using H = AtomHead;

// The accessors below are templates over a pointer to member, so one body serves a whole group of
// fields and each table row still gets its own function. A field of the wrong type does not
// compile. This one returns a reference into the head, so reading a property copies nothing here.
template <FeedText H::*Field>
const std::string& HeadText(E& e) {
  return (e.head.*Field).text;
}
// Changes one feed-level text and marks the engine dirty, because AtomData keeps handing out the
// stored document as long as that document exists and the dirty flag is clear.
template <FeedText H::*Field>
int SetHeadText(E& e, std::string_view v) {
  e.MarkDirty();
  (e.head.*Field).Set(v);
  return 0;
}
template <int H::*Field>
int HeadType(E& e) {
  return e.head.*Field;
}
// Stores the number without a range check. WriteTextConstruct handles 0, 1 and 2 specially and
// writes any other value as an element without a type attribute.
template <int H::*Field>
int SetHeadType(E& e, int v) {
  e.MarkDirty();
  e.head.*Field = v;
  return 0;
}

// Turns the engine's zero-means-valid index check into the bool predicate that the CheckedList
// rows of the table take.
bool ValidEntry(E& e, int i) { return e.CheckEntryIndex(i) == 0; }

// Returns by value, unlike HeadText, because the failing path has no stored string to refer to. A
// bad index records kFeedIndex and yields an empty string, so only the error code separates it
// from an entry whose field is empty.
template <FeedText F::*Field>
std::string EntryText(E& e, int i) {
  if (e.CheckEntryIndex(i) != 0) {
    e.set_last_error_code(feeds::kFeedIndex);
    return {};
  }
  return (e.entries[static_cast<size_t>(i)].*Field).text;
}
// Checks the index before touching the list, since entries is then subscripted without any check
// of its own. A bad index leaves the model unchanged and hands back kFeedIndex.
template <FeedText F::*Field>
int SetEntryText(E& e, int i, std::string_view v) {
  if (e.CheckEntryIndex(i) != 0) return e.ReturnWithoutEpilogue(feeds::kFeedIndex);
  // Flags the entry for rebuilding. BuildEntryXml returns early for an entry that is not flagged,
  // so without this call the new text would be stored but the old xml would still go into the
  // feed.
  e.SetEntryChanged(i, true);
  (e.entries[static_cast<size_t>(i)].*Field).Set(v);
  return 0;
}
// Does its own range test and answers 0 for an index outside the list, without recording an error
// code. For i = 3 with three entries the valid indexes are 0 to 2, so the result is 0.
template <int F::*Field>
int EntryType(E& e, int i) {
  return i >= 0 && i < e.EntryCount() ? e.entries[static_cast<size_t>(i)].*Field : 0;
}
// Follows the same order as SetEntryText: check the index, flag the entry, then store. The type
// number affects the markup as much as the text does, so it needs the rebuild flag too.
template <int F::*Field>
int SetEntryType(E& e, int i, int v) {
  if (e.CheckEntryIndex(i) != 0) return e.ReturnWithoutEpilogue(feeds::kFeedIndex);
  e.SetEntryChanged(i, true);
  e.entries[static_cast<size_t>(i)].*Field = v;
  return 0;
}
// Reading the xml of an entry can trigger work: GetEntryXml rebuilds the markup first if the entry
// was edited since the last build.
std::string EntryXml(E& e, int i) { return e.GetEntryXml(i); }
// The index is checked here, so a bad one returns through the same route as in the other entry
// setters and never reaches the engine's SetEntryXml.
int SetEntryXml(E& e, int i, std::string_view v) {
  if (e.CheckEntryIndex(i) != 0) return e.ReturnWithoutEpilogue(feeds::kFeedIndex);
  return e.SetEntryXml(i, v);
}

// The resource entry is a single object of the same field type as the feed entries, so these
// accessors need no index and have no failing path.
template <FeedText F::*Field>
const std::string& ResourceText(E& e) {
  return (e.resource.*Field).text;
}
// Sets no dirty or changed flag, in contrast to the head and entry setters. None is needed:
// BuildAtomData does not include the resource entry, and GetResourceXml rebuilds its markup on
// each call.
template <FeedText F::*Field>
int SetResourceText(E& e, std::string_view v) {
  (e.resource.*Field).Set(v);
  return 0;
}
template <int F::*Field>
int ResourceType(E& e) {
  return e.resource.*Field;
}
// Like SetResourceText, a plain store; the next GetResourceXml picks up the new number.
template <int F::*Field>
int SetResourceType(E& e, int v) {
  e.resource.*Field = v;
  return 0;
}
std::string ResourceXml(E& e) { return e.GetResourceXml(); }
int SetResourceXml(E& e, std::string_view v) { return e.SetResourceXml(v); }

// These two free functions give the engine's methods the shape the table rows expect, a function
// taking the engine first. The getter may build the document, so a plain property read can fail
// with a build error.
PropValue AtomData(E& e) { return e.AtomData(); }
int SetAtomData(E& e, std::string_view v) { return e.SetAtomData(v); }

// Each macro names the field once and uses it for both getter and setter, so the two halves of a
// row cannot drift apart. ZK_FEED(ZK_ATOM_PROP_FEED_TITLE, title) becomes a TextProp with
// HeadText<&H::title> and SetHeadText<&H::title>. The _TYPE variants are for the int fields and
// the others for the FeedText fields.
#define ZK_FEED(id, f) TextProp<E, &HeadText<&H::f>, &SetHeadText<&H::f>>(id)
#define ZK_FEED_TYPE(id, f) IntProp<E, &HeadType<&H::f>, &SetHeadType<&H::f>>(id)
// Entry rows are indexed, so they are wrapped in CheckedList with ValidEntry. The accessors still
// check the index themselves and do not depend on the wrapper.
#define ZK_ENTRY(id, f) \
  CheckedList<E, &ValidEntry>(TextProp<E, &EntryText<&F::f>, &SetEntryText<&F::f>>(id))
#define ZK_ENTRY_TYPE(id, f) \
  CheckedList<E, &ValidEntry>(IntProp<E, &EntryType<&F::f>, &SetEntryType<&F::f>>(id))
// H and F differ in their fields, so the resource rows go through F like the entry rows, but
// without the CheckedList wrapper because there is only one resource entry.
#define ZK_RES(id, f) TextProp<E, &ResourceText<&F::f>, &SetResourceText<&F::f>>(id)
#define ZK_RES_TYPE(id, f) IntProp<E, &ResourceType<&F::f>, &SetResourceType<&F::f>>(id)

// Joins each public property id to the code that serves it. Feed, entry and resource rows with
// similar names reach different objects: the title ids, for example, go to head.title,
// entries[i].title and resource.title. A new field needs its own id and a row here, and the macro
// must match both the owning object and the field's type. Rows for HTTP, cookies, firewall, proxy
// and namespaces come from shared templates instantiated for this engine.
const Property<E> kProperties[] = {
    HttpAcceptProp<E>(ZK_ATOM_PROP_ACCEPT),
    BytesProp<E, &AtomData, &SetAtomData>(ZK_ATOM_PROP_ATOM_DATA),
    HttpAuthSchemeProp<E>(ZK_ATOM_PROP_AUTH_SCHEME),
    ZK_FEED(ZK_ATOM_PROP_FEED_AUTHOR_EMAIL, author_email),
    ZK_FEED(ZK_ATOM_PROP_FEED_AUTHOR_NAME, author_name),
    ZK_FEED(ZK_ATOM_PROP_FEED_AUTHOR_URI, author_uri),
    ZK_FEED(ZK_ATOM_PROP_FEED_CATEGORY_LABEL, category_label),
    ZK_FEED(ZK_ATOM_PROP_FEED_CATEGORY_SCHEME, category_scheme),
    ZK_FEED(ZK_ATOM_PROP_FEED_CATEGORY_TERM, category_term),
    ZK_FEED(ZK_ATOM_PROP_FEED_CONTRIBUTOR_EMAIL, contributor_email),
    ZK_FEED(ZK_ATOM_PROP_FEED_CONTRIBUTOR_NAME, contributor_name),
    ZK_FEED(ZK_ATOM_PROP_FEED_CONTRIBUTOR_URI, contributor_uri),
    ZK_FEED(ZK_ATOM_PROP_FEED_GENERATOR, generator),
    ZK_FEED(ZK_ATOM_PROP_FEED_ICON, icon),
    ZK_FEED(ZK_ATOM_PROP_FEED_ID, id),
    ZK_FEED(ZK_ATOM_PROP_FEED_LINK_HREF, link_href),
    ZK_FEED(ZK_ATOM_PROP_FEED_LINK_HREFLANG, link_hreflang),
    ZK_FEED(ZK_ATOM_PROP_FEED_LINK_LENGTH, link_length),
    ZK_FEED(ZK_ATOM_PROP_FEED_LINK_REL, link_rel),
    ZK_FEED(ZK_ATOM_PROP_FEED_LINK_TITLE, link_title),
    ZK_FEED(ZK_ATOM_PROP_FEED_LINK_TYPE, link_type),
    ZK_FEED(ZK_ATOM_PROP_FEED_LOGO, logo),
    ZK_FEED(ZK_ATOM_PROP_FEED_RIGHTS, rights),
    ZK_FEED_TYPE(ZK_ATOM_PROP_FEED_RIGHTS_TYPE, rights_type),
    ZK_FEED(ZK_ATOM_PROP_FEED_SUBTITLE, subtitle),
    ZK_FEED_TYPE(ZK_ATOM_PROP_FEED_SUBTITLE_TYPE, subtitle_type),
    ZK_FEED(ZK_ATOM_PROP_FEED_TITLE, title),
    ZK_FEED_TYPE(ZK_ATOM_PROP_FEED_TITLE_TYPE, title_type),
    ZK_FEED(ZK_ATOM_PROP_FEED_UPDATED, updated),
    HttpConnectedProp<E>(ZK_ATOM_PROP_CONNECTED),
    TextProp<E, &E::atom_content_type, &E::atom_content_type>(ZK_ATOM_PROP_CONTENT_TYPE),
    HttpCookieCountProp<E>(ZK_ATOM_PROP_COOKIE_COUNT),
    HttpCookieDomainProp<E>(ZK_ATOM_PROP_COOKIE_DOMAIN),
    HttpCookieExpirationProp<E>(ZK_ATOM_PROP_COOKIE_EXPIRATION),
    HttpCookieNameProp<E>(ZK_ATOM_PROP_COOKIE_NAME),
    HttpCookiePathProp<E>(ZK_ATOM_PROP_COOKIE_PATH),
    HttpCookieSecureProp<E>(ZK_ATOM_PROP_COOKIE_SECURE),
    HttpCookieValueProp<E>(ZK_ATOM_PROP_COOKIE_VALUE),
    CountProp<E, &E::EntryCount, &E::SetEntryCount, sizeof(AtomEntry)>(ZK_ATOM_PROP_ENTRY_COUNT),
    ZK_ENTRY(ZK_ATOM_PROP_ENTRY_AUTHOR_EMAIL, author_email),
    ZK_ENTRY(ZK_ATOM_PROP_ENTRY_AUTHOR_NAME, author_name),
    ZK_ENTRY(ZK_ATOM_PROP_ENTRY_AUTHOR_URI, author_uri),
    ZK_ENTRY(ZK_ATOM_PROP_ENTRY_CATEGORY_LABEL, category_label),
    ZK_ENTRY(ZK_ATOM_PROP_ENTRY_CATEGORY_SCHEME, category_scheme),
    ZK_ENTRY(ZK_ATOM_PROP_ENTRY_CATEGORY_TERM, category_term),
    ZK_ENTRY(ZK_ATOM_PROP_ENTRY_CONTENT, content),
    ZK_ENTRY_TYPE(ZK_ATOM_PROP_ENTRY_CONTENT_TYPE, content_type),
    ZK_ENTRY(ZK_ATOM_PROP_ENTRY_CONTRIBUTOR_EMAIL, contributor_email),
    ZK_ENTRY(ZK_ATOM_PROP_ENTRY_CONTRIBUTOR_NAME, contributor_name),
    ZK_ENTRY(ZK_ATOM_PROP_ENTRY_CONTRIBUTOR_URI, contributor_uri),
    ZK_ENTRY(ZK_ATOM_PROP_ENTRY_COPYRIGHT, copyright),
    ZK_ENTRY(ZK_ATOM_PROP_ENTRY_CREATED, created),
    CheckedList<E, &ValidEntry>(TextProp<E, &EntryXml, &SetEntryXml>(ZK_ATOM_PROP_ENTRY_XML)),
    ZK_ENTRY(ZK_ATOM_PROP_ENTRY_ID, id),
    ZK_ENTRY(ZK_ATOM_PROP_ENTRY_ISSUED, issued),
    ZK_ENTRY(ZK_ATOM_PROP_ENTRY_LINK_HREF, link_href),
    ZK_ENTRY(ZK_ATOM_PROP_ENTRY_LINK_HREFLANG, link_hreflang),
    ZK_ENTRY(ZK_ATOM_PROP_ENTRY_LINK_LENGTH, link_length),
    ZK_ENTRY(ZK_ATOM_PROP_ENTRY_LINK_REL, link_rel),
    ZK_ENTRY(ZK_ATOM_PROP_ENTRY_LINK_TITLE, link_title),
    ZK_ENTRY(ZK_ATOM_PROP_ENTRY_LINK_TYPE, link_type),
    ZK_ENTRY(ZK_ATOM_PROP_ENTRY_MODIFIED, modified),
    ZK_ENTRY(ZK_ATOM_PROP_ENTRY_PUBLISHED, published),
    ZK_ENTRY(ZK_ATOM_PROP_ENTRY_RIGHTS, rights),
    ZK_ENTRY_TYPE(ZK_ATOM_PROP_ENTRY_RIGHTS_TYPE, rights_type),
    ZK_ENTRY(ZK_ATOM_PROP_ENTRY_SOURCE, source),
    ZK_ENTRY(ZK_ATOM_PROP_ENTRY_SUMMARY, summary),
    ZK_ENTRY_TYPE(ZK_ATOM_PROP_ENTRY_SUMMARY_TYPE, summary_type),
    ZK_ENTRY(ZK_ATOM_PROP_ENTRY_TITLE, title),
    ZK_ENTRY_TYPE(ZK_ATOM_PROP_ENTRY_TITLE_TYPE, title_type),
    ZK_ENTRY(ZK_ATOM_PROP_ENTRY_UPDATED, updated),
    FirewallAutoDetectProp<E>(ZK_ATOM_PROP_FIREWALL_AUTO_DETECT),
    FirewallTypeProp<E>(ZK_ATOM_PROP_FIREWALL_TYPE),
    FirewallHostProp<E>(ZK_ATOM_PROP_FIREWALL_HOST),
    FirewallPasswordProp<E>(ZK_ATOM_PROP_FIREWALL_PASSWORD),
    FirewallPortProp<E>(ZK_ATOM_PROP_FIREWALL_PORT),
    FirewallUserProp<E>(ZK_ATOM_PROP_FIREWALL_USER),
    HttpFollowRedirectsProp<E>(ZK_ATOM_PROP_FOLLOW_REDIRECTS),
    HttpIdleProp<E>(ZK_ATOM_PROP_IDLE),
    HttpIfModifiedSinceProp<E>(ZK_ATOM_PROP_IF_MODIFIED_SINCE),
    HttpLocalFileProp<E>(ZK_ATOM_PROP_LOCAL_FILE),
    LocalHostProp<E>(ZK_ATOM_PROP_LOCAL_HOST),
    feeds::NamespaceCountProp<E>(ZK_ATOM_PROP_NAMESPACE_COUNT),
    feeds::NamespacePrefixProp<E>(ZK_ATOM_PROP_NAMESPACE_PREFIX),
    feeds::NamespaceUriProp<E>(ZK_ATOM_PROP_NAMESPACE_URI),
    TextProp<E, &E::atom_other_headers, &E::atom_other_headers>(ZK_ATOM_PROP_OTHER_HEADERS),
    HttpParsedHeaderCountProp<E>(ZK_ATOM_PROP_PARSED_HEADER_COUNT),
    HttpParsedHeaderFieldProp<E>(ZK_ATOM_PROP_PARSED_HEADER_FIELD),
    HttpParsedHeaderValueProp<E>(ZK_ATOM_PROP_PARSED_HEADER_VALUE),
    HttpPasswordProp<E>(ZK_ATOM_PROP_PASSWORD),
    HttpProxyAuthSchemeProp<E>(ZK_ATOM_PROP_PROXY_AUTH_SCHEME),
    HttpProxyAutoDetectProp<E>(ZK_ATOM_PROP_PROXY_AUTO_DETECT),
    HttpProxyPasswordProp<E>(ZK_ATOM_PROP_PROXY_PASSWORD),
    HttpProxyPortProp<E>(ZK_ATOM_PROP_PROXY_PORT),
    HttpProxyServerProp<E>(ZK_ATOM_PROP_PROXY_SERVER),
    HttpProxyUserProp<E>(ZK_ATOM_PROP_PROXY_USER),
    HttpRefererProp<E>(ZK_ATOM_PROP_REFERER),
    TextProp<E, &E::slug, &E::slug>(ZK_ATOM_PROP_SLUG),
    TimeoutProp<E>(ZK_ATOM_PROP_TIMEOUT),
    HttpTransferredDataProp<E>(ZK_ATOM_PROP_TRANSFERRED_DATA),
    HttpTransferredDataLimitProp<E>(ZK_ATOM_PROP_TRANSFERRED_DATA_LIMIT),
    HttpTransferredHeadersProp<E>(ZK_ATOM_PROP_TRANSFERRED_HEADERS),
    ZK_RES(ZK_ATOM_PROP_RESOURCE_AUTHOR_EMAIL, author_email),
    ZK_RES(ZK_ATOM_PROP_RESOURCE_AUTHOR_NAME, author_name),
    ZK_RES(ZK_ATOM_PROP_RESOURCE_AUTHOR_URI, author_uri),
    ZK_RES(ZK_ATOM_PROP_RESOURCE_CATEGORY_LABEL, category_label),
    ZK_RES(ZK_ATOM_PROP_RESOURCE_CATEGORY_SCHEME, category_scheme),
    ZK_RES(ZK_ATOM_PROP_RESOURCE_CATEGORY_TERM, category_term),
    ZK_RES(ZK_ATOM_PROP_RESOURCE_CONTENT, content),
    ZK_RES_TYPE(ZK_ATOM_PROP_RESOURCE_CONTENT_TYPE, content_type),
    ZK_RES(ZK_ATOM_PROP_RESOURCE_CONTRIBUTOR_EMAIL, contributor_email),
    ZK_RES(ZK_ATOM_PROP_RESOURCE_CONTRIBUTOR_NAME, contributor_name),
    ZK_RES(ZK_ATOM_PROP_RESOURCE_CONTRIBUTOR_URI, contributor_uri),
    ZK_RES(ZK_ATOM_PROP_RESOURCE_COPYRIGHT, copyright),
    ZK_RES(ZK_ATOM_PROP_RESOURCE_CREATED, created),
    TextProp<E, &ResourceXml, &SetResourceXml>(ZK_ATOM_PROP_RESOURCE_XML),
    ZK_RES(ZK_ATOM_PROP_RESOURCE_ID, id),
    ZK_RES(ZK_ATOM_PROP_RESOURCE_ISSUED, issued),
    ZK_RES(ZK_ATOM_PROP_RESOURCE_LINK_HREF, link_href),
    ZK_RES(ZK_ATOM_PROP_RESOURCE_LINK_HREFLANG, link_hreflang),
    ZK_RES(ZK_ATOM_PROP_RESOURCE_LINK_LENGTH, link_length),
    ZK_RES(ZK_ATOM_PROP_RESOURCE_LINK_REL, link_rel),
    ZK_RES(ZK_ATOM_PROP_RESOURCE_LINK_TITLE, link_title),
    ZK_RES(ZK_ATOM_PROP_RESOURCE_LINK_TYPE, link_type),
    ZK_RES(ZK_ATOM_PROP_RESOURCE_MODIFIED, modified),
    ZK_RES(ZK_ATOM_PROP_RESOURCE_PUBLISHED, published),
    ZK_RES(ZK_ATOM_PROP_RESOURCE_RIGHTS, rights),
    ZK_RES_TYPE(ZK_ATOM_PROP_RESOURCE_RIGHTS_TYPE, rights_type),
    ZK_RES(ZK_ATOM_PROP_RESOURCE_SOURCE, source),
    ZK_RES(ZK_ATOM_PROP_RESOURCE_SUMMARY, summary),
    ZK_RES_TYPE(ZK_ATOM_PROP_RESOURCE_SUMMARY_TYPE, summary_type),
    ZK_RES(ZK_ATOM_PROP_RESOURCE_TITLE, title),
    ZK_RES_TYPE(ZK_ATOM_PROP_RESOURCE_TITLE_TYPE, title_type),
    ZK_RES(ZK_ATOM_PROP_RESOURCE_UPDATED, updated),
    TextProp<E, &E::resource_file, &E::resource_file>(ZK_ATOM_PROP_RESOURCE_FILE),
    HttpUserProp<E>(ZK_ATOM_PROP_USER),
};

#undef ZK_FEED
#undef ZK_FEED_TYPE
#undef ZK_ENTRY
#undef ZK_ENTRY_TYPE
#undef ZK_RES
#undef ZK_RES_TYPE

// Joins each method id to its implementation. The Call rows bind members of the engine directly,
// so renaming such a member or changing its signature has to be followed up here; the remaining
// rows are shared templates. WriteFeedFile, for instance, is reached through
// ZK_ATOM_METHOD_WRITE_FILE.
const Method<E> kMethods[] = {
    HttpAddCookieMethod<E>(ZK_ATOM_METHOD_ADD_COOKIE),
    Call<E, &E::AddNamespace>(ZK_ATOM_METHOD_ADD_NAMESPACE),
    ConfigMethod<E>(ZK_ATOM_METHOD_CONFIG),
    Call<E, &E::DeleteResource>(ZK_ATOM_METHOD_DELETE_RESOURCE),
    HttpDoEventsMethod<E>(ZK_ATOM_METHOD_DO_EVENTS),
    Call<E, &E::GetFeed>(ZK_ATOM_METHOD_GET_FEED),
    Call<E, &E::GetPropertyByPath>(ZK_ATOM_METHOD_GET_PROPERTY),
    Call<E, &E::GetResource>(ZK_ATOM_METHOD_GET_RESOURCE),
    HttpInterruptMethod<E>(ZK_ATOM_METHOD_INTERRUPT),
    Call<E, &E::PostResource>(ZK_ATOM_METHOD_POST_RESOURCE),
    Call<E, &E::PutBody>(ZK_ATOM_METHOD_PUT),
    Call<E, &E::PutResourceMethod>(ZK_ATOM_METHOD_PUT_RESOURCE),
    Call<E, &E::ReadFeedFile>(ZK_ATOM_METHOD_READ_FILE),
    Call<E, &E::ResetFeed>(ZK_ATOM_METHOD_RESET),
    Call<E, &E::SetPropertyByPath>(ZK_ATOM_METHOD_SET_PROPERTY),
    Call<E, &E::WriteFeedFile>(ZK_ATOM_METHOD_WRITE_FILE),
};

// Pairs the engine's own event constants with the component's public event ids. Each pair names
// both sides explicitly, so the order of the rows does not have to follow the numbering of either
// side.
const EventBinding kEvents[] = {
    {E::kConnected, ZK_ATOM_EVENT_CONNECTED},
    {E::kConnectionStatus, ZK_ATOM_EVENT_CONNECTION_STATUS},
    {E::kDisconnected, ZK_ATOM_EVENT_DISCONNECTED},
    {E::kEndTransfer, ZK_ATOM_EVENT_END_TRANSFER},
    {E::kError, ZK_ATOM_EVENT_ERROR},
    {E::kHeader, ZK_ATOM_EVENT_HEADER},
    {E::kRedirect, ZK_ATOM_EVENT_REDIRECT},
    {E::kSetCookie, ZK_ATOM_EVENT_SET_COOKIE},
    {E::kStartTransfer, ZK_ATOM_EVENT_START_TRANSFER},
    {E::kStatus, ZK_ATOM_EVENT_STATUS},
    {E::kTransfer, ZK_ATOM_EVENT_TRANSFER},
};

}  // namespace
}  // namespace zentrik

// Stands outside the namespace, which is why the names are qualified. The three tables sit in an
// unnamed namespace and are visible only within this source file, so the export has to stay in it,
// after the tables.
ZENTRIK_EXPORT_COMPONENT(Atom, zentrik::AtomEngine, zentrik::kProperties, zentrik::kMethods,
                         zentrik::kEvents, zentrik::StaticKind::kSockets)

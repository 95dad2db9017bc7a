// NNTP: the table that binds the component's ids to its engine.
#include "framework/component_object.h"
#include "mail/nntp/nntp_engine.h"
#include "transport/tcp_rows.h"
#include "zentrik/nntp.h"

namespace zentrik {
namespace {

using E = mail::NntpEngine;

struct NntpRows {
  // A bad index of a number answers 0 and leaves the explanation in the error text.
  template <int K>
  static int OverviewNumber(E& e, int i) {
    return e.CheckGroupOverviewIndex(i) == 0 ? e.overview_list().GetInt(9 * i + K) : 0;
  }
  template <int K>
  static int GroupNumber(E& e, int i) {
    return e.CheckGroupListIndex(i) == 0 ? e.group_list().GetInt(4 * i + K) : 0;
  }
  static PropValue BadIndex(E& e) {
    e.set_last_error_code(kIndexOutOfRange);
    return PropValue::Own(std::string());
  }
  template <int K>
  static PropValue OverviewText(E& e, int i) {
    if (e.CheckGroupOverviewIndex(i) != 0) return BadIndex(e);
    return PropValue::Own(std::string(e.overview_list().Get(9 * i + K)));
  }
  static PropValue GroupName(E& e, int i) {
    if (e.CheckGroupListIndex(i) != 0) return BadIndex(e);
    return PropValue::Own(std::string(e.group_list().Get(4 * i + 2)));
  }
  static int HeaderCount(E& e) { return e.parsed_headers().Count() / 2; }
  template <int K>
  static PropValue HeaderEntry(E& e, int i) {
    if (i < 0 || i >= HeaderCount(e)) return BadIndex(e);
    return PropValue::Own(std::string(e.parsed_headers().Get(2 * i + K)));
  }
  static bool ValidOverview(E& e, int i) { return e.CheckGroupOverviewIndex(i) == 0; }
  static bool ValidGroup(E& e, int i) { return e.CheckGroupListIndex(i) == 0; }
  static bool ValidHeader(E& e, int i) { return i >= 0 && i < HeaderCount(e); }
  static const std::string& LastReply(E& e) { return e.reply(); }
  static PropValue LocalFile(E& e) { return e.local_file_name().Get(); }
  static void SetLocalFile(E& e, const SetArg& a) { e.local_file_name().Set(a); }
  static int GroupCount(E& e) { return e.GroupCount(); }
  static int OverviewCount(E& e) { return e.OverviewCount(); }
};

using R = NntpRows;

const Property<E> kProperties[] = {
    IntProp<E, &E::article_count>(ZK_NNTP_PROP_ARTICLE_COUNT),
    TextProp<E, &E::article_date>(ZK_NNTP_PROP_ARTICLE_DATE),
    TextProp<E, &E::from, &E::SetFrom>(ZK_NNTP_PROP_FROM),
    TextProp<E, &E::GetArticleHeaders>(ZK_NNTP_PROP_ARTICLE_HEADERS),
    TextProp<E, &E::article_message_id>(ZK_NNTP_PROP_ARTICLE_MESSAGE_ID),
    IntProp<E, &R::OverviewCount>(ZK_NNTP_PROP_GROUP_OVERVIEW_COUNT),
    CheckedList<E, &R::ValidOverview>(
        IntProp<E, &R::OverviewNumber<0>>(ZK_NNTP_PROP_GROUP_OVERVIEW_ARTICLE_LINES)),
    CheckedList<E, &R::ValidOverview>(
        IntProp<E, &R::OverviewNumber<1>>(ZK_NNTP_PROP_GROUP_OVERVIEW_ARTICLE_NUMBER)),
    CheckedList<E, &R::ValidOverview>(
        IntProp<E, &R::OverviewNumber<2>>(ZK_NNTP_PROP_GROUP_OVERVIEW_ARTICLE_SIZE)),
    CheckedList<E, &R::ValidOverview>(
        TextProp<E, &R::OverviewText<3>>(ZK_NNTP_PROP_GROUP_OVERVIEW_DATE)),
    CheckedList<E, &R::ValidOverview>(
        TextProp<E, &R::OverviewText<4>>(ZK_NNTP_PROP_GROUP_OVERVIEW_FROM)),
    CheckedList<E, &R::ValidOverview>(
        TextProp<E, &R::OverviewText<5>>(ZK_NNTP_PROP_GROUP_OVERVIEW_MESSAGE_ID)),
    CheckedList<E, &R::ValidOverview>(
        TextProp<E, &R::OverviewText<6>>(ZK_NNTP_PROP_GROUP_OVERVIEW_OTHER_HEADERS)),
    CheckedList<E, &R::ValidOverview>(
        TextProp<E, &R::OverviewText<7>>(ZK_NNTP_PROP_GROUP_OVERVIEW_REFERENCES)),
    CheckedList<E, &R::ValidOverview>(
        TextProp<E, &R::OverviewText<8>>(ZK_NNTP_PROP_GROUP_OVERVIEW_SUBJECT)),
    TextProp<E, &E::references, &E::SetReferences>(ZK_NNTP_PROP_REFERENCES),
    TextProp<E, &E::reply_to, &E::SetReplyTo>(ZK_NNTP_PROP_REPLY_TO),
    TextProp<E, &E::subject, &E::SetSubject>(ZK_NNTP_PROP_SUBJECT),
    TextProp<E, &E::GetArticleText, &E::SetArticleText>(ZK_NNTP_PROP_ARTICLE_TEXT),
    TextProp<E, &E::attached_file, &E::attached_file>(ZK_NNTP_PROP_ATTACHED_FILE),
    TextProp<E, &E::new_groups_since, &E::new_groups_since>(ZK_NNTP_PROP_NEW_GROUPS_SINCE),
    TextProp<E, kNoSetter, &E::SetCommand>(ZK_NNTP_PROP_COMMAND),
    BoolProp<E, &E::IsConnected, &E::SetConnectedProperty>(ZK_NNTP_PROP_CONNECTED),
    TextProp<E, &E::article_id, &E::SetArticleId>(ZK_NNTP_PROP_ARTICLE_ID),
    TextProp<E, &E::current_group, &E::SetCurrentGroup>(ZK_NNTP_PROP_CURRENT_GROUP),
    FirewallAutoDetectProp<E>(ZK_NNTP_PROP_FIREWALL_AUTO_DETECT),
    FirewallTypeProp<E>(ZK_NNTP_PROP_FIREWALL_TYPE),
    FirewallHostProp<E>(ZK_NNTP_PROP_FIREWALL_HOST),
    FirewallPasswordProp<E>(ZK_NNTP_PROP_FIREWALL_PASSWORD),
    FirewallPortProp<E>(ZK_NNTP_PROP_FIREWALL_PORT),
    FirewallUserProp<E>(ZK_NNTP_PROP_FIREWALL_USER),
    IntProp<E, &E::first_article>(ZK_NNTP_PROP_FIRST_ARTICLE),
    IntProp<E, &R::GroupCount>(ZK_NNTP_PROP_GROUP_LIST_COUNT),
    CheckedList<E, &R::ValidGroup>(
        IntProp<E, &R::GroupNumber<0>>(ZK_NNTP_PROP_GROUP_LIST_CAN_POST)),
    CheckedList<E, &R::ValidGroup>(
        IntProp<E, &R::GroupNumber<1>>(ZK_NNTP_PROP_GROUP_LIST_FIRST_ARTICLE)),
    CheckedList<E, &R::ValidGroup>(TextProp<E, &R::GroupName>(ZK_NNTP_PROP_GROUP_LIST_GROUP)),
    CheckedList<E, &R::ValidGroup>(
        IntProp<E, &R::GroupNumber<3>>(ZK_NNTP_PROP_GROUP_LIST_LAST_ARTICLE)),
    BoolProp<E, &E::Idle>(ZK_NNTP_PROP_IDLE),
    IntProp<E, &E::last_article>(ZK_NNTP_PROP_LAST_ARTICLE),
    TextProp<E, &R::LastReply>(ZK_NNTP_PROP_LAST_REPLY),
    SplitFileNameProp<E, &R::LocalFile, &R::SetLocalFile>(ZK_NNTP_PROP_LOCAL_FILE),
    LocalHostProp<E>(ZK_NNTP_PROP_LOCAL_HOST),
    IntProp<E, &E::max_lines, &E::max_lines>(ZK_NNTP_PROP_MAX_LINES),
    TextProp<E, &E::newsgroups, &E::SetNewsgroups>(ZK_NNTP_PROP_NEWSGROUPS),
    RemotePortProp<E>(ZK_NNTP_PROP_NEWS_PORT),
    RemoteHostProp<E>(ZK_NNTP_PROP_NEWS_SERVER),
    TextProp<E, &E::organization, &E::SetOrganization>(ZK_NNTP_PROP_ORGANIZATION),
    TextProp<E, &E::other_headers, &E::other_headers>(ZK_NNTP_PROP_OTHER_HEADERS),
    TextProp<E, &E::overview_range, &E::overview_range>(ZK_NNTP_PROP_OVERVIEW_RANGE),
    IntProp<E, &R::HeaderCount>(ZK_NNTP_PROP_PARSED_HEADER_COUNT),
    CheckedList<E, &R::ValidHeader>(
        TextProp<E, &R::HeaderEntry<0>>(ZK_NNTP_PROP_PARSED_HEADER_FIELD)),
    CheckedList<E, &R::ValidHeader>(
        TextProp<E, &R::HeaderEntry<1>>(ZK_NNTP_PROP_PARSED_HEADER_VALUE)),
    TextProp<E, &E::password, &E::password>(ZK_NNTP_PROP_PASSWORD),
    TextProp<E, &E::search_header, &E::search_header>(ZK_NNTP_PROP_SEARCH_HEADER),
    TextProp<E, &E::search_pattern, &E::search_pattern>(ZK_NNTP_PROP_SEARCH_PATTERN),
    TextProp<E, &E::search_range, &E::search_range>(ZK_NNTP_PROP_SEARCH_RANGE),
    TimeoutProp<E>(ZK_NNTP_PROP_TIMEOUT),
    TextProp<E, &E::user, &E::user>(ZK_NNTP_PROP_USER),
};

const Method<E> kMethods[] = {
    ConfigMethod<E>(ZK_NNTP_METHOD_CONFIG),
    {ZK_NNTP_METHOD_CONNECT, [](E& e, MethodArgs&) { return e.RunAction(E::Action::kConnect); }},
    {ZK_NNTP_METHOD_DISCONNECT, [](E& e, MethodArgs&) { return e.RunAction(E::Action::kQuit); }},
    Call<E, &E::DoEvents>(ZK_NNTP_METHOD_DO_EVENTS),
    {ZK_NNTP_METHOD_FETCH_ARTICLE,
     [](E& e, MethodArgs&) { return e.RunAction(E::Action::kArticle); }},
    {ZK_NNTP_METHOD_FETCH_ARTICLE_BODY,
     [](E& e, MethodArgs&) { return e.RunAction(E::Action::kBody); }},
    {ZK_NNTP_METHOD_FETCH_ARTICLE_HEADERS,
     [](E& e, MethodArgs&) { return e.RunAction(E::Action::kHead); }},
    {ZK_NNTP_METHOD_FETCH_GROUP_OVERVIEW,
     [](E& e, MethodArgs&) { return e.RunAction(E::Action::kOverview); }},
    {ZK_NNTP_METHOD_SEARCH_GROUP,
     [](E& e, MethodArgs&) { return e.RunAction(E::Action::kSearch); }},
    {ZK_NNTP_METHOD_INTERRUPT,
     [](E& e, MethodArgs&) { return e.RunAction(E::Action::kInterrupt); }},
    {ZK_NNTP_METHOD_LIST_GROUPS,
     [](E& e, MethodArgs&) { return e.RunAction(E::Action::kListGroups); }},
    {ZK_NNTP_METHOD_LIST_NEW_GROUPS,
     [](E& e, MethodArgs&) { return e.RunAction(E::Action::kListNewGroups); }},
    Call<E, &E::LocalizeDateMethod>(ZK_NNTP_METHOD_LOCALIZE_DATE),
    {ZK_NNTP_METHOD_POST_ARTICLE, [](E& e, MethodArgs&) { return e.RunAction(E::Action::kPost); }},
    {ZK_NNTP_METHOD_RESET_HEADERS,
     [](E& e, MethodArgs&) { return e.RunAction(E::Action::kResetArticle); }},
};

const EventBinding kEvents[] = {
    {E::kConnectionStatus, ZK_NNTP_EVENT_CONNECTION_STATUS},
    {E::kEndTransfer, ZK_NNTP_EVENT_END_TRANSFER},
    {E::kError, ZK_NNTP_EVENT_ERROR},
    {E::kGroupList, ZK_NNTP_EVENT_GROUP_LIST},
    {E::kGroupOverview, ZK_NNTP_EVENT_GROUP_OVERVIEW},
    {E::kGroupSearch, ZK_NNTP_EVENT_GROUP_SEARCH},
    {E::kHeader, ZK_NNTP_EVENT_HEADER},
    {E::kProtocolTrace, ZK_NNTP_EVENT_PROTOCOL_TRACE},
    {E::kStartTransfer, ZK_NNTP_EVENT_START_TRANSFER},
    {E::kTransfer, ZK_NNTP_EVENT_TRANSFER},
};

}  // namespace
}  // namespace zentrik

ZENTRIK_EXPORT_COMPONENT(NNTP, zentrik::mail::NntpEngine, zentrik::kProperties, zentrik::kMethods,
                         zentrik::kEvents, zentrik::StaticKind::kSockets)

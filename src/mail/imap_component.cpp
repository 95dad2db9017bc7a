// IMAP: the table that binds the component's ids to its engine.
#include "framework/component_object.h"
#include "mail/imap/imap_engine.h"
#include "transport/tcp_rows.h"
#include "zentrik/imap.h"

namespace zentrik {
namespace {

using E = mail::ImapEngine;

struct ImapRows {
  static constexpr int kInfoSubject = 5;   // a listed message's sixth entry
  static constexpr int kPartFileName = 2;  // a listed part's third entry
  static PropValue BadIndex(E& e) {
    e.set_last_error_code(kIndexOutOfRange);
    return PropValue::Own(std::string());
  }
  // Entries of the three result lists: a bad index explains itself in the error text; a text
  // then also reports 432, a number reads as 0.
  template <int K>
  static PropValue Mailbox(E& e, int i) {
    if (e.CheckMailboxListIndex(i) != 0) return BadIndex(e);
    return PropValue::Own(std::string(e.mailbox_list.Get(3 * i + K)));
  }
  template <int K>
  static PropValue Info(E& e, int i) {
    if (e.CheckMessageInfoIndex(i) != 0) return BadIndex(e);
    std::string text(e.message_info_list.Get(6 * i + K));
    if (K == kInfoSubject && e.info_subjects_utf8[static_cast<size_t>(i)])
      return PropValue::Utf8(std::move(text));
    return PropValue::Own(std::move(text));
  }
  static PropValue Subject(E& e) {
    return e.message_subject_is_utf8 ? PropValue::BorrowUtf8(e.message_subject)
                                     : PropValue::Borrow(e.message_subject);
  }
  static PropValue Text(E& e) {
    return e.message_text_is_utf8 ? PropValue::BorrowUtf8(e.message_text)
                                  : PropValue::Borrow(e.message_text);
  }
  static void SetText(E& e, std::string_view text) {
    e.message_text.assign(text);
    e.message_text_is_utf8 = false;
  }
  static int InfoSize(E& e, int i) {
    return e.CheckMessageInfoIndex(i) == 0 ? e.message_info_list.GetInt(6 * i + 4) : 0;
  }
  template <int K>
  static PropValue Part(E& e, int i) {
    if (e.CheckMessagePartIndex(i) != 0) return BadIndex(e);
    std::string text(e.message_part_list.Get(7 * i + K));
    if (K == kPartFileName && e.part_files_utf8[static_cast<size_t>(i)])
      return PropValue::Utf8(std::move(text));
    return PropValue::Own(std::move(text));
  }
  static int PartSize(E& e, int i) {
    return e.CheckMessagePartIndex(i) == 0 ? e.message_part_list.GetInt(7 * i + 6) : 0;
  }
  static bool ValidMailbox(E& e, int i) { return e.CheckMailboxListIndex(i) == 0; }
  static bool ValidInfo(E& e, int i) { return e.CheckMessageInfoIndex(i) == 0; }
  static bool ValidPart(E& e, int i) { return e.CheckMessagePartIndex(i) == 0; }
  static int MailboxCount(E& e) { return e.mailbox_list.Count() / 3; }
  static int InfoCount(E& e) { return e.message_info_list.Count() / 6; }
  static int PartCount(E& e) { return e.message_part_list.Count() / 7; }

  static int HeaderCount(E& e) { return e.message_headers.Count() / 2; }
  template <int K>
  static PropValue Header(E& e, int i) {
    if (i < 0 || i >= HeaderCount(e)) return BadIndex(e);
    return PropValue::Own(std::string(e.message_headers.Get(2 * i + K)));
  }
  template <int K>
  static int SetHeader(E& e, int i, std::string_view text) {
    if (i < 0 || i >= HeaderCount(e)) return e.ReturnWithoutEpilogue(kIndexOutOfRange);
    return e.message_headers.SetText(2 * i + K, text);
  }
  static int RecipientCount(E& e) { return static_cast<int>(e.recipients.size()); }
  template <std::string mime::AddressList::Entry::*Field>
  static PropValue Recipient(E& e, int i) {
    if (i < 0 || i >= RecipientCount(e)) return BadIndex(e);
    return PropValue::Borrow(e.recipients[static_cast<size_t>(i)].*Field);
  }
  static int RecipientType(E& e, int i) {
    if (i < 0 || i >= RecipientCount(e)) return 0;
    return e.recipients[static_cast<size_t>(i)].type;
  }
  static const std::string& LastReply(E& e) { return e.reply(); }
  static PropValue LocalFile(E& e) { return e.local_file_name().Get(); }
  static void SetLocalFile(E& e, const SetArg& a) { e.local_file_name().Set(a); }
  static bool Connected(E& e) { return e.IsConnected(); }
  static int SetSortCriteria(E& e, std::string_view text) {
    e.sort_criteria.assign(text);
    return 0;
  }
  static int SetUser(E& e, std::string_view text) {
    e.user.assign(text);
    return 0;
  }
};

using R = ImapRows;

const Property<E> kProperties[] = {
    IntProp<E, &E::auth_mechanism, &E::auth_mechanism>(ZK_IMAP_PROP_AUTH_MECHANISM),
    BoolProp<E, &E::auto_decode_parts, &E::auto_decode_parts>(ZK_IMAP_PROP_AUTO_DECODE_PARTS),
    TextProp<E, kNoSetter, &E::SendCustomCommand>(ZK_IMAP_PROP_COMMAND),
    BoolProp<E, &R::Connected, &E::SetConnectedProperty>(ZK_IMAP_PROP_CONNECTED),
    IntProp<E, &E::end_byte, &E::SetEndByte>(ZK_IMAP_PROP_END_BYTE),
    FirewallAutoDetectProp<E>(ZK_IMAP_PROP_FIREWALL_AUTO_DETECT),
    FirewallTypeProp<E>(ZK_IMAP_PROP_FIREWALL_TYPE),
    FirewallHostProp<E>(ZK_IMAP_PROP_FIREWALL_HOST),
    FirewallPasswordProp<E>(ZK_IMAP_PROP_FIREWALL_PASSWORD),
    FirewallPortProp<E>(ZK_IMAP_PROP_FIREWALL_PORT),
    FirewallUserProp<E>(ZK_IMAP_PROP_FIREWALL_USER),
    BoolProp<E, &E::Idle>(ZK_IMAP_PROP_IDLE),
    TextProp<E, &R::LastReply>(ZK_IMAP_PROP_LAST_REPLY),
    SplitFileNameProp<E, &R::LocalFile, &R::SetLocalFile>(ZK_IMAP_PROP_LOCAL_FILE),
    LocalHostProp<E>(ZK_IMAP_PROP_LOCAL_HOST),
    TextProp<E, &E::mailbox, &E::mailbox>(ZK_IMAP_PROP_MAILBOX),
    TextProp<E, &E::mailbox_flags>(ZK_IMAP_PROP_MAILBOX_FLAGS),
    IntProp<E, &R::MailboxCount>(ZK_IMAP_PROP_MAILBOX_LIST_COUNT),
    CheckedList<E, &R::ValidMailbox>(TextProp<E, &R::Mailbox<0>>(ZK_IMAP_PROP_MAILBOX_LIST_FLAGS)),
    CheckedList<E, &R::ValidMailbox>(TextProp<E, &R::Mailbox<1>>(ZK_IMAP_PROP_MAILBOX_LIST_NAME)),
    CheckedList<E, &R::ValidMailbox>(
        TextProp<E, &R::Mailbox<2>>(ZK_IMAP_PROP_MAILBOX_LIST_SEPARATOR)),
    RemotePortProp<E>(ZK_IMAP_PROP_MAIL_PORT),
    RemoteHostProp<E>(ZK_IMAP_PROP_MAIL_SERVER),
    TextProp<E, &E::message_content_encoding>(ZK_IMAP_PROP_MESSAGE_CONTENT_ENCODING),
    TextProp<E, &E::message_content_type>(ZK_IMAP_PROP_MESSAGE_CONTENT_TYPE),
    IntProp<E, &E::message_count>(ZK_IMAP_PROP_MESSAGE_COUNT),
    TextProp<E, &E::message_date>(ZK_IMAP_PROP_MESSAGE_DATE),
    TextProp<E, &E::message_internal_date>(ZK_IMAP_PROP_MESSAGE_INTERNAL_DATE),
    TextProp<E, &E::message_flags, &E::message_flags>(ZK_IMAP_PROP_MESSAGE_FLAGS),
    TextProp<E, &E::message_from>(ZK_IMAP_PROP_MESSAGE_FROM),
    CountProp<E, &R::HeaderCount, &E::SetHeaderCount, 2 * kListEntryBytes>(
        ZK_IMAP_PROP_MESSAGE_HEADER_COUNT),
    List<E, &R::HeaderCount>(
        TextProp<E, &R::Header<0>, &R::SetHeader<0>>(ZK_IMAP_PROP_MESSAGE_HEADER_FIELD)),
    List<E, &R::HeaderCount>(
        TextProp<E, &R::Header<1>, &R::SetHeader<1>>(ZK_IMAP_PROP_MESSAGE_HEADER_VALUE)),
    TextProp<E, &E::BuildHeadersText, &E::SetHeadersFromText>(ZK_IMAP_PROP_MESSAGE_HEADERS_TEXT),
    TextProp<E, &E::message_id>(ZK_IMAP_PROP_MESSAGE_ID),
    IntProp<E, &R::InfoCount>(ZK_IMAP_PROP_MESSAGE_INFO_COUNT),
    CheckedList<E, &R::ValidInfo>(TextProp<E, &R::Info<0>>(ZK_IMAP_PROP_MESSAGE_INFO_DATE)),
    CheckedList<E, &R::ValidInfo>(TextProp<E, &R::Info<1>>(ZK_IMAP_PROP_MESSAGE_INFO_FLAGS)),
    CheckedList<E, &R::ValidInfo>(TextProp<E, &R::Info<2>>(ZK_IMAP_PROP_MESSAGE_INFO_FROM)),
    CheckedList<E, &R::ValidInfo>(TextProp<E, &R::Info<3>>(ZK_IMAP_PROP_MESSAGE_INFO_MESSAGE_ID)),
    CheckedList<E, &R::ValidInfo>(IntProp<E, &R::InfoSize>(ZK_IMAP_PROP_MESSAGE_INFO_SIZE)),
    CheckedList<E, &R::ValidInfo>(
        TextProp<E, &R::Info<R::kInfoSubject>>(ZK_IMAP_PROP_MESSAGE_INFO_SUBJECT)),
    TextProp<E, &E::message_in_reply_to>(ZK_IMAP_PROP_MESSAGE_IN_REPLY_TO),
    TextProp<E, &E::message_net_id>(ZK_IMAP_PROP_MESSAGE_NET_ID),
    IntProp<E, &R::PartCount>(ZK_IMAP_PROP_MESSAGE_PART_COUNT),
    CheckedList<E, &R::ValidPart>(
        TextProp<E, &R::Part<0>>(ZK_IMAP_PROP_MESSAGE_PART_CONTENT_ENCODING)),
    CheckedList<E, &R::ValidPart>(TextProp<E, &R::Part<1>>(ZK_IMAP_PROP_MESSAGE_PART_CONTENT_TYPE)),
    CheckedList<E, &R::ValidPart>(
        TextProp<E, &R::Part<R::kPartFileName>>(ZK_IMAP_PROP_MESSAGE_PART_FILENAME)),
    CheckedList<E, &R::ValidPart>(TextProp<E, &R::Part<3>>(ZK_IMAP_PROP_MESSAGE_PART_ID)),
    CheckedList<E, &R::ValidPart>(
        TextProp<E, &R::Part<4>>(ZK_IMAP_PROP_MESSAGE_PART_MULTIPART_MODE)),
    CheckedList<E, &R::ValidPart>(TextProp<E, &R::Part<5>>(ZK_IMAP_PROP_MESSAGE_PART_PARAMETERS)),
    CheckedList<E, &R::ValidPart>(IntProp<E, &R::PartSize>(ZK_IMAP_PROP_MESSAGE_PART_SIZE)),
    IntProp<E, &R::RecipientCount>(ZK_IMAP_PROP_MESSAGE_RECIPIENT_COUNT),
    List<E, &R::RecipientCount>(TextProp<E, &R::Recipient<&mime::AddressList::Entry::address>>(
        ZK_IMAP_PROP_MESSAGE_RECIPIENT_ADDRESS)),
    List<E, &R::RecipientCount>(TextProp<E, &R::Recipient<&mime::AddressList::Entry::name>>(
        ZK_IMAP_PROP_MESSAGE_RECIPIENT_NAME)),
    List<E, &R::RecipientCount>(TextProp<E, &R::Recipient<&mime::AddressList::Entry::extra>>(
        ZK_IMAP_PROP_MESSAGE_RECIPIENT_EXTRA)),
    List<E, &R::RecipientCount>(IntProp<E, &R::RecipientType>(ZK_IMAP_PROP_MESSAGE_RECIPIENT_TYPE)),
    TextProp<E, &E::message_reply_to>(ZK_IMAP_PROP_MESSAGE_REPLY_TO),
    TextProp<E, &E::message_sender>(ZK_IMAP_PROP_MESSAGE_SENDER),
    TextProp<E, &E::message_set, &E::SetMessageSet>(ZK_IMAP_PROP_MESSAGE_SET),
    IntProp<E, &E::message_size>(ZK_IMAP_PROP_MESSAGE_SIZE),
    TextProp<E, &R::Subject>(ZK_IMAP_PROP_MESSAGE_SUBJECT),
    TextProp<E, &R::Text, &R::SetText>(ZK_IMAP_PROP_MESSAGE_TEXT),
    TextProp<E, &E::password, &E::password>(ZK_IMAP_PROP_PASSWORD),
    BoolProp<E, &E::peek_mode, &E::peek_mode>(ZK_IMAP_PROP_PEEK_MODE),
    IntProp<E, &E::recent_message_count>(ZK_IMAP_PROP_RECENT_MESSAGE_COUNT),
    TextProp<E, &E::sort_criteria, &R::SetSortCriteria>(ZK_IMAP_PROP_SORT_CRITERIA),
    IntProp<E, &E::start_byte, &E::start_byte>(ZK_IMAP_PROP_START_BYTE),
    TimeoutProp<E>(ZK_IMAP_PROP_TIMEOUT),
    BoolProp<E, &E::uid_mode, &E::SetUidMode>(ZK_IMAP_PROP_UID_MODE),
    TextProp<E, &E::uid_validity>(ZK_IMAP_PROP_UID_VALIDITY),
    TextProp<E, &E::user, &R::SetUser>(ZK_IMAP_PROP_USER),
};

const Method<E> kMethods[] = {
    Call<E, &E::AddMessageFlags>(ZK_IMAP_METHOD_ADD_MESSAGE_FLAGS),
    Call<E, &E::Run<E::kAppend>>(ZK_IMAP_METHOD_APPEND_TO_MAILBOX),
    Call<E, &E::Run<E::kCheck>>(ZK_IMAP_METHOD_CHECK_MAILBOX),
    Call<E, &E::Run<E::kClose>>(ZK_IMAP_METHOD_CLOSE_MAILBOX),
    ConfigMethod<E>(ZK_IMAP_METHOD_CONFIG),
    Call<E, &E::Run<E::kConnect>>(ZK_IMAP_METHOD_CONNECT),
    Call<E, &E::Run<E::kCopy>>(ZK_IMAP_METHOD_COPY_TO_MAILBOX),
    Call<E, &E::Run<E::kCreate>>(ZK_IMAP_METHOD_CREATE_MAILBOX),
    Call<E, &E::Run<E::kDeleteMessages>>(ZK_IMAP_METHOD_DELETE_FROM_MAILBOX),
    Call<E, &E::Run<E::kDelete>>(ZK_IMAP_METHOD_DELETE_MAILBOX),
    Call<E, &E::DeleteMailboxAcl>(ZK_IMAP_METHOD_DELETE_MAILBOX_ACL),
    Call<E, &E::Run<E::kDisconnect>>(ZK_IMAP_METHOD_DISCONNECT),
    Call<E, &E::DoEvents>(ZK_IMAP_METHOD_DO_EVENTS),
    Call<E, &E::Run<E::kExamine>>(ZK_IMAP_METHOD_EXAMINE_MAILBOX),
    Call<E, &E::Run<E::kExpunge>>(ZK_IMAP_METHOD_EXPUNGE_MAILBOX),
    Call<E, &E::Run<E::kFetchHeaders>>(ZK_IMAP_METHOD_FETCH_MESSAGE_HEADERS),
    Call<E, &E::FetchMessageInfo>(ZK_IMAP_METHOD_FETCH_MESSAGE_INFO),
    Call<E, &E::FetchMessagePart>(ZK_IMAP_METHOD_FETCH_MESSAGE_PART),
    Call<E, &E::Run<E::kFetchText>>(ZK_IMAP_METHOD_FETCH_MESSAGE_TEXT),
    Call<E, &E::Run<E::kGetAcl>>(ZK_IMAP_METHOD_GET_MAILBOX_ACL),
    Call<E, &E::Run<E::kInterrupt>>(ZK_IMAP_METHOD_INTERRUPT),
    Call<E, &E::Run<E::kList>>(ZK_IMAP_METHOD_LIST_MAILBOXES),
    Call<E, &E::Run<E::kLsub>>(ZK_IMAP_METHOD_LIST_SUBSCRIBED_MAILBOXES),
    Call<E, &E::LocalizeDateMethod>(ZK_IMAP_METHOD_LOCALIZE_DATE),
    Call<E, &E::Run<E::kMove>>(ZK_IMAP_METHOD_MOVE_TO_MAILBOX),
    Call<E, &E::Run<E::kNoop>>(ZK_IMAP_METHOD_NOOP),
    Call<E, &E::RenameMailbox>(ZK_IMAP_METHOD_RENAME_MAILBOX),
    Call<E, &E::Run<E::kSetFlags>>(ZK_IMAP_METHOD_SET_MESSAGE_FLAGS),
    Call<E, &E::SearchMailbox>(ZK_IMAP_METHOD_SEARCH_MAILBOX),
    Call<E, &E::Run<E::kSelect>>(ZK_IMAP_METHOD_SELECT_MAILBOX),
    Call<E, &E::SetMailboxAcl>(ZK_IMAP_METHOD_SET_MAILBOX_ACL),
    Call<E, &E::Run<E::kSubscribe>>(ZK_IMAP_METHOD_SUBSCRIBE_MAILBOX),
    Call<E, &E::Run<E::kDeleteFlags>>(ZK_IMAP_METHOD_DELETE_MESSAGE_FLAGS),
    Call<E, &E::Run<E::kUnsubscribe>>(ZK_IMAP_METHOD_UNSUBSCRIBE_MAILBOX),
};

const EventBinding kEvents[] = {
    {E::kConnectionStatus, ZK_IMAP_EVENT_CONNECTION_STATUS},
    {E::kEndTransfer, ZK_IMAP_EVENT_END_TRANSFER},
    {E::kError, ZK_IMAP_EVENT_ERROR},
    {E::kHeader, ZK_IMAP_EVENT_HEADER},
    {E::kMailboxAcl, ZK_IMAP_EVENT_MAILBOX_ACL},
    {E::kMailboxList, ZK_IMAP_EVENT_MAILBOX_LIST},
    {E::kMessageInfo, ZK_IMAP_EVENT_MESSAGE_INFO},
    {E::kMessagePart, ZK_IMAP_EVENT_MESSAGE_PART},
    {E::kProtocolTrace, ZK_IMAP_EVENT_PROTOCOL_TRACE},
    {E::kStartTransfer, ZK_IMAP_EVENT_START_TRANSFER},
    {E::kTransfer, ZK_IMAP_EVENT_TRANSFER},
};

}  // namespace
}  // namespace zentrik

ZENTRIK_EXPORT_COMPONENT(IMAP, zentrik::mail::ImapEngine, zentrik::kProperties, zentrik::kMethods,
                         zentrik::kEvents, zentrik::StaticKind::kSockets)

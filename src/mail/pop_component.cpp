// POP: the table that binds the component's ids to its engine.
#include "framework/component_object.h"
#include "mail/pop/pop_engine.h"
#include "transport/tcp_rows.h"
#include "zentrik/pop.h"

namespace zentrik {
namespace {

using E = mail::PopEngine;

struct PopRows {
  static int HeaderCount(E& e) { return e.headers().Count() / 2; }
  static int RecipientCount(E& e) { return static_cast<int>(e.recipients().size()); }
  static PropValue BadIndex(E& e) {
    e.set_last_error_code(kIndexOutOfRange);
    return PropValue::Own(std::string());
  }
  static PropValue HeaderEntry(E& e, int index, int k) {
    if (index < 0 || index >= HeaderCount(e)) return BadIndex(e);
    return PropValue::Own(std::string(e.headers().Get(2 * index + k)));
  }
  static PropValue HeaderField(E& e, int i) { return HeaderEntry(e, i, 0); }
  static PropValue HeaderValue(E& e, int i) { return HeaderEntry(e, i, 1); }
  template <std::string mime::AddressList::Entry::*Field>
  static PropValue Recipient(E& e, int index) {
    if (index < 0 || index >= RecipientCount(e)) return BadIndex(e);
    return PropValue::Borrow(e.recipients()[static_cast<size_t>(index)].*Field);
  }
  static int RecipientType(E& e, int index) {
    if (index < 0 || index >= RecipientCount(e)) {
      e.set_last_error_code(kIndexOutOfRange);
      return 0;
    }
    return e.recipients()[static_cast<size_t>(index)].type;
  }
  static const std::string& LastReply(E& e) { return e.reply(); }
  static PropValue MessageText(E& e) {
    return e.message_text_is_utf8() ? PropValue::BorrowUtf8(e.message_text())
                                    : PropValue::Borrow(e.message_text());
  }
  static bool IncludeHeaders(E& e) { return e.include_headers(); }
  static void SetIncludeHeaders(E& e, bool on) { e.set_include_headers(on); }
  static PropValue LocalFile(E& e) { return e.local_file_name().Get(); }
  static void SetLocalFile(E& e, const SetArg& a) { e.local_file_name().Set(a); }
  static int MailPort(E& e) { return e.remote_port(); }
};

using R = PopRows;

const Property<E> kProperties[] = {
    IntProp<E, &E::auth_mechanism, &E::auth_mechanism>(ZK_POP_PROP_AUTH_MECHANISM),
    TextProp<E, kNoSetter, &E::SetCommand>(ZK_POP_PROP_COMMAND),
    BoolProp<E, &E::ConnectedProperty, &E::SetConnectedProperty>(ZK_POP_PROP_CONNECTED),
    FirewallAutoDetectProp<E>(ZK_POP_PROP_FIREWALL_AUTO_DETECT),
    FirewallTypeProp<E>(ZK_POP_PROP_FIREWALL_TYPE),
    FirewallHostProp<E>(ZK_POP_PROP_FIREWALL_HOST),
    FirewallPasswordProp<E>(ZK_POP_PROP_FIREWALL_PASSWORD),
    FirewallPortProp<E>(ZK_POP_PROP_FIREWALL_PORT),
    FirewallUserProp<E>(ZK_POP_PROP_FIREWALL_USER),
    BoolProp<E, &E::Idle>(ZK_POP_PROP_IDLE),
    BoolProp<E, &R::IncludeHeaders, &R::SetIncludeHeaders>(ZK_POP_PROP_INCLUDE_HEADERS),
    TextProp<E, &R::LastReply>(ZK_POP_PROP_LAST_REPLY),
    SplitFileNameProp<E, &R::LocalFile, &R::SetLocalFile>(ZK_POP_PROP_LOCAL_FILE),
    LocalHostProp<E>(ZK_POP_PROP_LOCAL_HOST),
    RemotePortProp<E>(ZK_POP_PROP_MAIL_PORT),
    RemoteHostProp<E>(ZK_POP_PROP_MAIL_SERVER),
    IntProp<E, &E::max_lines, &E::max_lines>(ZK_POP_PROP_MAX_LINES),
    TextProp<E, &E::message_cc>(ZK_POP_PROP_MESSAGE_CC),
    IntProp<E, &E::GetMessageCount>(ZK_POP_PROP_MESSAGE_COUNT),
    TextProp<E, &E::message_date>(ZK_POP_PROP_MESSAGE_DATE),
    TextProp<E, &E::message_from>(ZK_POP_PROP_MESSAGE_FROM),
    IntProp<E, &R::HeaderCount>(ZK_POP_PROP_MESSAGE_HEADER_COUNT),
    List<E, &R::HeaderCount>(TextProp<E, &R::HeaderField>(ZK_POP_PROP_MESSAGE_HEADER_FIELD)),
    List<E, &R::HeaderCount>(TextProp<E, &R::HeaderValue>(ZK_POP_PROP_MESSAGE_HEADER_VALUE)),
    TextProp<E, &E::GetHeadersText>(ZK_POP_PROP_MESSAGE_HEADERS),
    IntProp<E, &E::message_number, &E::SetMessageNumber>(ZK_POP_PROP_MESSAGE_NUMBER),
    IntProp<E, &R::RecipientCount>(ZK_POP_PROP_MESSAGE_RECIPIENT_COUNT),
    List<E, &R::RecipientCount>(TextProp<E, &R::Recipient<&mime::AddressList::Entry::address>>(
        ZK_POP_PROP_MESSAGE_RECIPIENT_ADDRESS)),
    List<E, &R::RecipientCount>(TextProp<E, &R::Recipient<&mime::AddressList::Entry::name>>(
        ZK_POP_PROP_MESSAGE_RECIPIENT_NAME)),
    List<E, &R::RecipientCount>(TextProp<E, &R::Recipient<&mime::AddressList::Entry::extra>>(
        ZK_POP_PROP_MESSAGE_RECIPIENT_EXTRA)),
    List<E, &R::RecipientCount>(IntProp<E, &R::RecipientType>(ZK_POP_PROP_MESSAGE_RECIPIENT_TYPE)),
    TextProp<E, &E::message_reply_to>(ZK_POP_PROP_MESSAGE_REPLY_TO),
    IntProp<E, &E::GetMessageSize>(ZK_POP_PROP_MESSAGE_SIZE),
    TextProp<E, &E::message_subject>(ZK_POP_PROP_MESSAGE_SUBJECT),
    TextProp<E, &R::MessageText>(ZK_POP_PROP_MESSAGE_TEXT),
    TextProp<E, &E::message_to>(ZK_POP_PROP_MESSAGE_TO),
    TextProp<E, &E::GetMessageUid>(ZK_POP_PROP_MESSAGE_UID),
    TextProp<E, &E::password, &E::password>(ZK_POP_PROP_PASSWORD),
    TimeoutProp<E>(ZK_POP_PROP_TIMEOUT),
    Int64Prop<E, &E::GetTotalSize>(ZK_POP_PROP_TOTAL_SIZE),
    TextProp<E, &E::user, &E::user>(ZK_POP_PROP_USER),
};

const Method<E> kMethods[] = {
    ConfigMethod<E>(ZK_POP_METHOD_CONFIG),
    Call<E, &E::Connect>(ZK_POP_METHOD_CONNECT),
    Call<E, &E::Delete>(ZK_POP_METHOD_DELETE),
    Call<E, &E::Disconnect>(ZK_POP_METHOD_DISCONNECT),
    Call<E, &E::DoEvents>(ZK_POP_METHOD_DO_EVENTS),
    Call<E, &E::InterruptMethod>(ZK_POP_METHOD_INTERRUPT),
    Call<E, &E::ListMessageSizes>(ZK_POP_METHOD_LIST_MESSAGE_SIZES),
    Call<E, &E::ListMessageUids>(ZK_POP_METHOD_LIST_MESSAGE_UIDS),
    Call<E, &E::LocalizeDateMethod>(ZK_POP_METHOD_LOCALIZE_DATE),
    Call<E, &E::ResetMethod>(ZK_POP_METHOD_RESET),
    Call<E, &E::Retrieve>(ZK_POP_METHOD_RETRIEVE),
    Call<E, &E::RetrieveHeaders>(ZK_POP_METHOD_RETRIEVE_HEADERS),
};

const EventBinding kEvents[] = {
    {E::kConnectionStatus, ZK_POP_EVENT_CONNECTION_STATUS},
    {E::kEndTransfer, ZK_POP_EVENT_END_TRANSFER},
    {E::kError, ZK_POP_EVENT_ERROR},
    {E::kHeader, ZK_POP_EVENT_HEADER},
    {E::kMessageList, ZK_POP_EVENT_MESSAGE_LIST},
    {E::kProtocolTrace, ZK_POP_EVENT_PROTOCOL_TRACE},
    {E::kStartTransfer, ZK_POP_EVENT_START_TRANSFER},
    {E::kTransfer, ZK_POP_EVENT_TRANSFER},
};

}  // namespace
}  // namespace zentrik

ZENTRIK_EXPORT_COMPONENT(POP, zentrik::mail::PopEngine, zentrik::kProperties, zentrik::kMethods,
                         zentrik::kEvents, zentrik::StaticKind::kSockets)

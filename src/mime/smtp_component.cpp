// SMTP: the table that binds the component's ids to its engine.
#include "framework/component_object.h"
#include "mime/smtp/mail_rows.h"
#include "zentrik/smtp.h"

namespace zentrik {
namespace {

using E = smtp::SmtpEngine;
using R = smtp::MailRows<E>;
using smtp::rows::RecipientField;

struct SmtpRows {
  static int HeaderCount(E& e) { return static_cast<int>(e.header_list().size() / 2); }
  static std::string HeaderEntry(E& e, int i, int offset) {
    if (i < 0 || i >= HeaderCount(e)) {
      e.set_last_error_code(smtp::rows::kBadIndex);
      return {};
    }
    return e.header_list()[static_cast<size_t>(i) * 2 + offset];
  }
  static std::string HeaderName(E& e, int i) { return HeaderEntry(e, i, 0); }
  static std::string HeaderValue(E& e, int i) { return HeaderEntry(e, i, 1); }
  static const std::string& HeaderText(E& e) {
    e.set_last_error_code(e.BuildHeaders());
    return e.header_block();
  }
  static const std::string& MessageText(E& e) { return e.message_text(); }
  static int SetMessageText(E& e, std::string_view text) { return e.SetMessageText(text); }
  static int Expand(E& e, std::string_view text) { return Ask(e, text, smtp::Action::kExpand); }
  static int Verify(E& e, std::string_view text) { return Ask(e, text, smtp::Action::kVerify); }
  static int Ask(E& e, std::string_view text, smtp::Action action) {
    if (!e.idle()) return e.Fail(smtp::kActionBusy, smtp::kBusyText);
    if (const int code = e.recipients().SetAddressesOfType(text, 0); code != 0) return code;
    return e.DoAction(static_cast<int>(action));
  }
  static int Queue(E& e, std::string_view folder, std::string* name) {
    return e.QueueMessage(folder, name);
  }
  static int Run(E& e, smtp::Action action) { return e.DoAction(static_cast<int>(action)); }
  template <smtp::Action A>
  static int Do(E& e) {
    return Run(e, A);
  }
  static int DoEvents(E& e) {
    e.WaitStep();
    return 0;
  }
};

const Property<E> kProperties[] = {
    IntProp<E, &E::use_ehlo, &E::use_ehlo>(ZK_SMTP_PROP_USE_EHLO),
    R::AuthMechanism(ZK_SMTP_PROP_AUTH_MECHANISM),
    R::RecipientList<2>(ZK_SMTP_PROP_BCC),
    R::RecipientList<1>(ZK_SMTP_PROP_CC),
    R::Command(ZK_SMTP_PROP_COMMAND),
    R::Connected(ZK_SMTP_PROP_CONNECTED),
    R::ReturnReceiptTo(ZK_SMTP_PROP_RETURN_RECEIPT_TO),
    FirewallAutoDetectProp<E>(ZK_SMTP_PROP_FIREWALL_AUTO_DETECT),
    FirewallTypeProp<E>(ZK_SMTP_PROP_FIREWALL_TYPE),
    FirewallHostProp<E>(ZK_SMTP_PROP_FIREWALL_HOST),
    FirewallPasswordProp<E>(ZK_SMTP_PROP_FIREWALL_PASSWORD),
    FirewallPortProp<E>(ZK_SMTP_PROP_FIREWALL_PORT),
    FirewallUserProp<E>(ZK_SMTP_PROP_FIREWALL_USER),
    R::From(ZK_SMTP_PROP_FROM),
    R::Idle(ZK_SMTP_PROP_IDLE),
    R::Importance(ZK_SMTP_PROP_IMPORTANCE),
    R::LastReply(ZK_SMTP_PROP_LAST_REPLY),
    LocalHostProp<E>(ZK_SMTP_PROP_LOCAL_HOST),
    RemotePortProp<E>(ZK_SMTP_PROP_MAIL_PORT),
    RemoteHostProp<E>(ZK_SMTP_PROP_MAIL_SERVER),
    R::Date(ZK_SMTP_PROP_DATE),
    IntProp<E, &SmtpRows::HeaderCount>(ZK_SMTP_PROP_HEADER_COUNT),
    List<E, &SmtpRows::HeaderCount>(TextProp<E, &SmtpRows::HeaderName>(ZK_SMTP_PROP_HEADER_NAME)),
    List<E, &SmtpRows::HeaderCount>(TextProp<E, &SmtpRows::HeaderValue>(ZK_SMTP_PROP_HEADER_VALUE)),
    TextProp<E, &SmtpRows::HeaderText>(ZK_SMTP_PROP_HEADER_TEXT),
    R::MessageId(ZK_SMTP_PROP_MESSAGE_ID),
    R::RecipientCount(ZK_SMTP_PROP_RECIPIENT_COUNT),
    R::RecipientText<RecipientField::kAddress>(ZK_SMTP_PROP_RECIPIENT_ADDRESS),
    R::RecipientText<RecipientField::kName>(ZK_SMTP_PROP_RECIPIENT_NAME),
    R::RecipientText<RecipientField::kOptions>(ZK_SMTP_PROP_RECIPIENT_OPTIONS),
    R::RecipientType(ZK_SMTP_PROP_RECIPIENT_TYPE),
    TextProp<E, &SmtpRows::MessageText, &SmtpRows::SetMessageText>(ZK_SMTP_PROP_MESSAGE_TEXT),
    TextProp<E, &smtp::rows::OtherHeaders, &smtp::rows::SetOtherHeaders>(
        ZK_SMTP_PROP_OTHER_HEADERS),
    R::Password(ZK_SMTP_PROP_PASSWORD),
    R::Priority(ZK_SMTP_PROP_PRIORITY),
    R::DispositionNotificationTo(ZK_SMTP_PROP_DISPOSITION_NOTIFICATION_TO),
    R::ReplyTo(ZK_SMTP_PROP_REPLY_TO),
    TextProp<E, &smtp::rows::ReturnPath, &smtp::rows::SetReturnPath>(ZK_SMTP_PROP_RETURN_PATH),
    R::RecipientList<0>(ZK_SMTP_PROP_TO),
    R::Sensitivity(ZK_SMTP_PROP_SENSITIVITY),
    R::Subject(ZK_SMTP_PROP_SUBJECT),
    TimeoutProp<E>(ZK_SMTP_PROP_TIMEOUT),
    R::User(ZK_SMTP_PROP_USER),
};

template <int (*F)(E&)>
constexpr Method<E> Plain(int id) {
  return {id, [](E& e, MethodArgs&) { return F(e); }};
}
template <int (*F)(E&, std::string_view)>
constexpr Method<E> WithText(int id) {
  return {id, [](E& e, MethodArgs& a) { return F(e, a.Text(0)); }};
}

const Method<E> kMethods[] = {
    ConfigMethod<E>(ZK_SMTP_METHOD_CONFIG),
    Plain<&SmtpRows::Do<smtp::Action::kConnect>>(ZK_SMTP_METHOD_CONNECT),
    Plain<&SmtpRows::Do<smtp::Action::kDisconnect>>(ZK_SMTP_METHOD_DISCONNECT),
    Plain<&SmtpRows::DoEvents>(ZK_SMTP_METHOD_DO_EVENTS),
    WithText<&SmtpRows::Expand>(ZK_SMTP_METHOD_EXPAND),
    Plain<&SmtpRows::Do<smtp::Action::kIdle>>(ZK_SMTP_METHOD_INTERRUPT),
    {ZK_SMTP_METHOD_PROCESS_QUEUE, [](E& e, MethodArgs& a) { return e.ProcessQueue(a.Text(0)); }},
    {ZK_SMTP_METHOD_QUEUE,
     [](E& e, MethodArgs& a) { return e.QueueMessage(a.Text(0), a.AnswerText(1)); }},
    Plain<&SmtpRows::Do<smtp::Action::kReset>>(ZK_SMTP_METHOD_RESET_HEADERS),
    Plain<&SmtpRows::Do<smtp::Action::kSend>>(ZK_SMTP_METHOD_SEND),
    Plain<&SmtpRows::Do<smtp::Action::kSendAndMail>>(ZK_SMTP_METHOD_SEND_AND_MAIL),
    Plain<&SmtpRows::Do<smtp::Action::kSendToTerminal>>(ZK_SMTP_METHOD_SEND_TO_TERMINAL),
    Plain<&SmtpRows::Do<smtp::Action::kSendOrMail>>(ZK_SMTP_METHOD_SEND_OR_MAIL),
    WithText<&SmtpRows::Verify>(ZK_SMTP_METHOD_VERIFY),
};

const EventBinding kEvents[] = {
    {smtp::kEventConnectionStatus, ZK_SMTP_EVENT_CONNECTION_STATUS},
    {smtp::kEventEndTransfer, ZK_SMTP_EVENT_END_TRANSFER},
    {smtp::kEventError, ZK_SMTP_EVENT_ERROR},
    {smtp::kEventExpand, ZK_SMTP_EVENT_EXPAND},
    {smtp::kEventProtocolTrail, ZK_SMTP_EVENT_PROTOCOL_TRAIL},
    {smtp::kEventStartTransfer, ZK_SMTP_EVENT_START_TRANSFER},
    {smtp::kEventTransfer, ZK_SMTP_EVENT_TRANSFER},
};

}  // namespace
}  // namespace zentrik

ZENTRIK_EXPORT_COMPONENT(SMTP, zentrik::smtp::SmtpEngine, zentrik::kProperties, zentrik::kMethods,
                         zentrik::kEvents, zentrik::StaticKind::kSockets)

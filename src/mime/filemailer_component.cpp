// FileMailer: the table that binds the component's ids to its engine.
#include "framework/component_object.h"
#include "mime/smtp/mailer_rows.h"
#include "zentrik/filemailer.h"

namespace zentrik {
namespace {

using E = smtp::FileMailerEngine;
using R = smtp::MailRows<E>;
using A = smtp::MailerRows<E>;
using M = smtp::MailerMethods<E>;
using smtp::rows::RecipientField;

struct FileMailerRows {
  static const std::string& Text(E& e) { return e.mailer_text(); }
  static int SetText(E& e, std::string_view t) { return e.SetMailerText(t); }
  static int ResetHeaders(E& e, MethodArgs&) {
    if (const int code = e.SetAttachmentCount(0); code != 0) return code;
    return e.DoAction(static_cast<int>(smtp::Action::kReset));
  }
};

const Property<E> kProperties[] = {
    A::AttachmentCount(ZK_FILEMAILER_PROP_ATTACHMENT_COUNT),
    A::AttachmentFile(ZK_FILEMAILER_PROP_ATTACHMENT_FILE),
    A::AttachmentName(ZK_FILEMAILER_PROP_ATTACHMENT_NAME),
    R::AuthMechanism(ZK_FILEMAILER_PROP_AUTH_MECHANISM),
    R::RecipientList<2>(ZK_FILEMAILER_PROP_BCC),
    R::RecipientList<1>(ZK_FILEMAILER_PROP_CC),
    R::Command(ZK_FILEMAILER_PROP_COMMAND),
    R::Connected(ZK_FILEMAILER_PROP_CONNECTED),
    R::ReturnReceiptTo(ZK_FILEMAILER_PROP_RETURN_RECEIPT_TO),
    FirewallAutoDetectProp<E>(ZK_FILEMAILER_PROP_FIREWALL_AUTO_DETECT),
    FirewallTypeProp<E>(ZK_FILEMAILER_PROP_FIREWALL_TYPE),
    FirewallHostProp<E>(ZK_FILEMAILER_PROP_FIREWALL_HOST),
    FirewallPasswordProp<E>(ZK_FILEMAILER_PROP_FIREWALL_PASSWORD),
    FirewallPortProp<E>(ZK_FILEMAILER_PROP_FIREWALL_PORT),
    FirewallUserProp<E>(ZK_FILEMAILER_PROP_FIREWALL_USER),
    R::From(ZK_FILEMAILER_PROP_FROM),
    R::Idle(ZK_FILEMAILER_PROP_IDLE),
    R::Importance(ZK_FILEMAILER_PROP_IMPORTANCE),
    R::LastReply(ZK_FILEMAILER_PROP_LAST_REPLY),
    LocalHostProp<E>(ZK_FILEMAILER_PROP_LOCAL_HOST),
    RemotePortProp<E>(ZK_FILEMAILER_PROP_MAIL_PORT),
    RemoteHostProp<E>(ZK_FILEMAILER_PROP_MAIL_SERVER),
    R::Date(ZK_FILEMAILER_PROP_DATE),
    R::MessageId(ZK_FILEMAILER_PROP_MESSAGE_ID),
    R::RecipientCount(ZK_FILEMAILER_PROP_RECIPIENT_COUNT),
    R::RecipientText<RecipientField::kAddress>(ZK_FILEMAILER_PROP_RECIPIENT_ADDRESS),
    R::RecipientText<RecipientField::kName>(ZK_FILEMAILER_PROP_RECIPIENT_NAME),
    R::RecipientText<RecipientField::kOptions>(ZK_FILEMAILER_PROP_RECIPIENT_OPTIONS),
    R::RecipientType(ZK_FILEMAILER_PROP_RECIPIENT_TYPE),
    TextProp<E, &FileMailerRows::Text, &FileMailerRows::SetText>(ZK_FILEMAILER_PROP_MESSAGE_TEXT),
    A::OtherHeaders(ZK_FILEMAILER_PROP_OTHER_HEADERS),
    R::Password(ZK_FILEMAILER_PROP_PASSWORD),
    R::Priority(ZK_FILEMAILER_PROP_PRIORITY),
    R::DispositionNotificationTo(ZK_FILEMAILER_PROP_DISPOSITION_NOTIFICATION_TO),
    R::ReplyTo(ZK_FILEMAILER_PROP_REPLY_TO),
    R::RecipientList<0>(ZK_FILEMAILER_PROP_TO),
    R::Sensitivity(ZK_FILEMAILER_PROP_SENSITIVITY),
    R::Subject(ZK_FILEMAILER_PROP_SUBJECT),
    TimeoutProp<E>(ZK_FILEMAILER_PROP_TIMEOUT),
    R::User(ZK_FILEMAILER_PROP_USER),
};

const Method<E> kMethods[] = {
    {ZK_FILEMAILER_METHOD_ADD_ATTACHMENT, &M::AddAttachment},
    ConfigMethod<E>(ZK_FILEMAILER_METHOD_CONFIG),
    {ZK_FILEMAILER_METHOD_CONNECT, &M::Connect},
    {ZK_FILEMAILER_METHOD_DISCONNECT, &M::Disconnect},
    {ZK_FILEMAILER_METHOD_DO_EVENTS, &M::DoEvents},
    {ZK_FILEMAILER_METHOD_INTERRUPT, &M::Interrupt},
    {ZK_FILEMAILER_METHOD_PROCESS_QUEUE, &M::ProcessQueue},
    {ZK_FILEMAILER_METHOD_QUEUE, &M::Queue},
    {ZK_FILEMAILER_METHOD_RESET_HEADERS, &FileMailerRows::ResetHeaders},
    {ZK_FILEMAILER_METHOD_SEND, &M::Send},
};

const EventBinding kEvents[] = {
    {smtp::kEventConnectionStatus, ZK_FILEMAILER_EVENT_CONNECTION_STATUS},
    {smtp::kEventEndTransfer, ZK_FILEMAILER_EVENT_END_TRANSFER},
    {smtp::kEventError, ZK_FILEMAILER_EVENT_ERROR},
    {smtp::kEventProtocolTrail, ZK_FILEMAILER_EVENT_PROTOCOL_TRAIL},
    {smtp::kEventStartTransfer, ZK_FILEMAILER_EVENT_START_TRANSFER},
    {smtp::kEventTransfer, ZK_FILEMAILER_EVENT_TRANSFER},
};

}  // namespace
}  // namespace zentrik

ZENTRIK_EXPORT_COMPONENT(FileMailer, zentrik::smtp::FileMailerEngine, zentrik::kProperties,
                         zentrik::kMethods, zentrik::kEvents, zentrik::StaticKind::kSockets)

// HTMLMailer: the table that binds the component's ids to its engine.
#include "framework/component_object.h"
#include "mime/smtp/html_mailer_engine.h"
#include "mime/smtp/mailer_rows.h"
#include "zentrik/htmlmailer.h"

namespace zentrik {
namespace {

using E = smtp::HtmlMailerEngine;
using R = smtp::MailRows<E>;
using A = smtp::MailerRows<E>;
using M = smtp::MailerMethods<E>;
using smtp::rows::RecipientField;

struct HtmlRows {
  enum class ImageField { kFile, kId, kType };
  template <ImageField F>
  static std::string& FieldOf(E& e, int i) {
    if constexpr (F == ImageField::kFile) return e.image(i).name;
    if constexpr (F == ImageField::kId) return e.image(i).id;
    return e.image_type(i);
  }
  template <ImageField F>
  static std::string Image(E& e, int i) {
    if (e.CheckImageIndex(i) != 0) {
      e.set_last_error_code(smtp::rows::kBadIndex);
      return {};
    }
    return FieldOf<F>(e, i);
  }
  template <ImageField F>
  static int SetImage(E& e, int i, std::string_view text) {
    if (e.CheckImageIndex(i) != 0) return e.ReturnWithoutEpilogue(smtp::rows::kBadIndex);
    FieldOf<F>(e, i).assign(text);
    return 0;
  }
  static bool ValidImage(E& e, int i) { return e.CheckImageIndex(i) == 0; }
  static int ImageCount(E& e) { return e.image_count(); }
  static int SetImageCount(E& e, int n) { return e.SetImageCount(n); }
  static const std::string& Html(E& e) { return e.html_body(); }
  static int SetHtml(E& e, std::string_view t) { return e.SetHtmlText(t); }
  static const std::string& HtmlFile(E& e) { return e.html_file(); }
  static int SetHtmlFile(E& e, std::string_view t) { return e.SetHtmlFile(t); }
  static const std::string& Plain(E& e) { return e.plain_text(); }
  static void SetPlain(E& e, std::string_view t) { e.SetPlainText(t); }
  static bool ParseHtml(E& e) { return e.parse_html; }
  static void SetParseHtml(E& e, bool on) { e.parse_html = on; }
  static int ResetHeaders(E& e, MethodArgs&) { return e.ResetHeaders(); }
  template <ImageField F>
  static constexpr Property<E> ImageRow(int id) {
    return CheckedList<E, &ValidImage>(TextProp<E, &Image<F>, &SetImage<F>>(id));
  }
};

const Property<E> kProperties[] = {
    A::AttachmentCount(ZK_HTMLMAILER_PROP_ATTACHMENT_COUNT),
    A::AttachmentFile(ZK_HTMLMAILER_PROP_ATTACHMENT_FILE),
    A::AttachmentName(ZK_HTMLMAILER_PROP_ATTACHMENT_NAME),
    R::AuthMechanism(ZK_HTMLMAILER_PROP_AUTH_MECHANISM),
    R::RecipientList<2>(ZK_HTMLMAILER_PROP_BCC),
    R::RecipientList<1>(ZK_HTMLMAILER_PROP_CC),
    R::Command(ZK_HTMLMAILER_PROP_COMMAND),
    R::Connected(ZK_HTMLMAILER_PROP_CONNECTED),
    R::ReturnReceiptTo(ZK_HTMLMAILER_PROP_RETURN_RECEIPT_TO),
    FirewallAutoDetectProp<E>(ZK_HTMLMAILER_PROP_FIREWALL_AUTO_DETECT),
    FirewallTypeProp<E>(ZK_HTMLMAILER_PROP_FIREWALL_TYPE),
    FirewallHostProp<E>(ZK_HTMLMAILER_PROP_FIREWALL_HOST),
    FirewallPasswordProp<E>(ZK_HTMLMAILER_PROP_FIREWALL_PASSWORD),
    FirewallPortProp<E>(ZK_HTMLMAILER_PROP_FIREWALL_PORT),
    FirewallUserProp<E>(ZK_HTMLMAILER_PROP_FIREWALL_USER),
    R::From(ZK_HTMLMAILER_PROP_FROM),
    TextProp<E, &HtmlRows::HtmlFile, &HtmlRows::SetHtmlFile>(ZK_HTMLMAILER_PROP_HTML_FILE),
    R::Idle(ZK_HTMLMAILER_PROP_IDLE),
    CountProp<E, &HtmlRows::ImageCount, &HtmlRows::SetImageCount, 2 * kListEntryBytes>(
        ZK_HTMLMAILER_PROP_IMAGE_COUNT),
    HtmlRows::ImageRow<HtmlRows::ImageField::kFile>(ZK_HTMLMAILER_PROP_IMAGE_FILE),
    HtmlRows::ImageRow<HtmlRows::ImageField::kId>(ZK_HTMLMAILER_PROP_IMAGE_ID),
    HtmlRows::ImageRow<HtmlRows::ImageField::kType>(ZK_HTMLMAILER_PROP_IMAGE_TYPE),
    R::Importance(ZK_HTMLMAILER_PROP_IMPORTANCE),
    R::LastReply(ZK_HTMLMAILER_PROP_LAST_REPLY),
    LocalHostProp<E>(ZK_HTMLMAILER_PROP_LOCAL_HOST),
    RemotePortProp<E>(ZK_HTMLMAILER_PROP_MAIL_PORT),
    RemoteHostProp<E>(ZK_HTMLMAILER_PROP_MAIL_SERVER),
    R::Date(ZK_HTMLMAILER_PROP_DATE),
    TextProp<E, &HtmlRows::Html, &HtmlRows::SetHtml>(ZK_HTMLMAILER_PROP_HTML),
    R::MessageId(ZK_HTMLMAILER_PROP_MESSAGE_ID),
    R::RecipientCount(ZK_HTMLMAILER_PROP_RECIPIENT_COUNT),
    R::RecipientText<RecipientField::kAddress>(ZK_HTMLMAILER_PROP_RECIPIENT_ADDRESS),
    R::RecipientText<RecipientField::kName>(ZK_HTMLMAILER_PROP_RECIPIENT_NAME),
    R::RecipientText<RecipientField::kOptions>(ZK_HTMLMAILER_PROP_RECIPIENT_OPTIONS),
    R::RecipientType(ZK_HTMLMAILER_PROP_RECIPIENT_TYPE),
    TextProp<E, &HtmlRows::Plain, &HtmlRows::SetPlain>(ZK_HTMLMAILER_PROP_MESSAGE_TEXT),
    A::OtherHeaders(ZK_HTMLMAILER_PROP_OTHER_HEADERS),
    BoolProp<E, &HtmlRows::ParseHtml, &HtmlRows::SetParseHtml>(ZK_HTMLMAILER_PROP_PARSE_HTML),
    R::Password(ZK_HTMLMAILER_PROP_PASSWORD),
    R::Priority(ZK_HTMLMAILER_PROP_PRIORITY),
    R::DispositionNotificationTo(ZK_HTMLMAILER_PROP_DISPOSITION_NOTIFICATION_TO),
    R::ReplyTo(ZK_HTMLMAILER_PROP_REPLY_TO),
    R::RecipientList<0>(ZK_HTMLMAILER_PROP_TO),
    R::Sensitivity(ZK_HTMLMAILER_PROP_SENSITIVITY),
    R::Subject(ZK_HTMLMAILER_PROP_SUBJECT),
    TimeoutProp<E>(ZK_HTMLMAILER_PROP_TIMEOUT),
    R::User(ZK_HTMLMAILER_PROP_USER),
};

const Method<E> kMethods[] = {
    {ZK_HTMLMAILER_METHOD_ADD_ATTACHMENT, &M::AddAttachment},
    ConfigMethod<E>(ZK_HTMLMAILER_METHOD_CONFIG),
    {ZK_HTMLMAILER_METHOD_CONNECT, &M::Connect},
    {ZK_HTMLMAILER_METHOD_DISCONNECT, &M::Disconnect},
    {ZK_HTMLMAILER_METHOD_DO_EVENTS, &M::DoEvents},
    {ZK_HTMLMAILER_METHOD_INTERRUPT, &M::Interrupt},
    {ZK_HTMLMAILER_METHOD_PROCESS_QUEUE, &M::ProcessQueue},
    {ZK_HTMLMAILER_METHOD_QUEUE, &M::Queue},
    {ZK_HTMLMAILER_METHOD_RESET_HEADERS, &HtmlRows::ResetHeaders},
    {ZK_HTMLMAILER_METHOD_SEND, &M::Send},
};

const EventBinding kEvents[] = {
    {smtp::kEventConnectionStatus, ZK_HTMLMAILER_EVENT_CONNECTION_STATUS},
    {smtp::kEventEndTransfer, ZK_HTMLMAILER_EVENT_END_TRANSFER},
    {smtp::kEventError, ZK_HTMLMAILER_EVENT_ERROR},
    {smtp::kEventProtocolTrail, ZK_HTMLMAILER_EVENT_PROTOCOL_TRAIL},
    {smtp::kEventStartTransfer, ZK_HTMLMAILER_EVENT_START_TRANSFER},
    {smtp::kEventTransfer, ZK_HTMLMAILER_EVENT_TRANSFER},
};

}  // namespace
}  // namespace zentrik

ZENTRIK_EXPORT_COMPONENT(HTMLMailer, zentrik::smtp::HtmlMailerEngine, zentrik::kProperties,
                         zentrik::kMethods, zentrik::kEvents, zentrik::StaticKind::kSockets)

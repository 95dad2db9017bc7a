#pragma once
// Property rows that SMTP, FileMailer and HTMLMailer share under their own ids. Each row
// works on the SmtpEngine part of the component's engine.

#include <string>
#include <string_view>

#include "framework/component_rows.h"
#include "mime/header_folding.h"
#include "mime/smtp/smtp_engine.h"
#include "transport/tcp_rows.h"

namespace zentrik::smtp::rows {

inline constexpr int kBadIndex = 432;

// Recipients.
inline int SetRecipients(SmtpEngine& e, int type, std::string_view text) {
  return e.recipients().SetAddressesOfType(text, type);
}
inline const std::string& RecipientsText(SmtpEngine& e, int type) {
  std::string& out = e.recipient_text(type);
  out.clear();
  e.recipients().FormatAddressesOfType(type, out);
  return out;
}
template <int Type>
const std::string& Recipients(SmtpEngine& e) {
  return RecipientsText(e, Type);
}
template <int Type>
int SetRecipientsOf(SmtpEngine& e, std::string_view text) {
  return SetRecipients(e, Type, text);
}
inline bool ValidRecipient(SmtpEngine& e, int i) {
  return i >= 0 && static_cast<size_t>(i) < e.recipients().size();
}
inline int RecipientCount(SmtpEngine& e) { return static_cast<int>(e.recipients().size()); }
inline int SetRecipientCount(SmtpEngine& e, int n) {
  if (n >= 0) e.recipients().Resize(static_cast<size_t>(n));
  return 0;
}
enum class RecipientField { kAddress, kName, kOptions };
template <RecipientField F>
std::string& FieldOf(mime::AddressList::Entry& entry) {
  if constexpr (F == RecipientField::kAddress) return entry.address;
  if constexpr (F == RecipientField::kName) return entry.name;
  return entry.extra;
}
template <RecipientField F>
std::string RecipientText(SmtpEngine& e, int i) {
  if (!ValidRecipient(e, i)) {
    e.set_last_error_code(kBadIndex);
    return {};
  }
  return FieldOf<F>(e.recipients().at(static_cast<size_t>(i)));
}
template <RecipientField F>
int SetRecipientText(SmtpEngine& e, int i, std::string_view text) {
  if (!ValidRecipient(e, i)) return e.ReturnWithoutEpilogue(kBadIndex);
  FieldOf<F>(e.recipients().at(static_cast<size_t>(i))).assign(text);
  return 0;
}
inline int RecipientType(SmtpEngine& e, int i) {
  return ValidRecipient(e, i) ? e.recipients()[static_cast<size_t>(i)].type : 0;
}
inline int SetRecipientType(SmtpEngine& e, int i, int type) {
  if (!ValidRecipient(e, i)) return e.ReturnWithoutEpilogue(kBadIndex);
  e.recipients().at(static_cast<size_t>(i)).type = type;
  return 0;
}

// Header values, stored folded (and ISO-2022-JP encoded in CharsetMode 1).
inline int SetFrom(SmtpEngine& e, std::string_view text) {
  return mime::JisEncodeHeaderValue(e.from(), text, e.max_header_length(), e.charset_mode() == 1);
}
inline int SetReplyTo(SmtpEngine& e, std::string_view text) {
  return mime::JisEncodeHeaderValue(e.reply_to(), text, e.max_header_length(),
                                    e.charset_mode() == 1);
}
inline int SetSubject(SmtpEngine& e, std::string_view text) {
  return mime::JisEncodeHeaderText(e.subject(), text, e.max_header_length(), e.charset_mode() == 1);
}
inline int SetDate(SmtpEngine& e, std::string_view text) {
  return mime::FoldHeaderText(e.date(), text, e.max_header_length());
}
// "*" and "*value" read without the marker, except "*" itself.
inline std::string WithoutStar(const std::string& v) {
  return v.size() > 1 && v[0] == '*' ? v.substr(1) : v;
}
inline std::string Date(SmtpEngine& e) { return WithoutStar(e.date()); }
inline std::string MessageId(SmtpEngine& e) { return WithoutStar(e.message_id()); }
inline void SetMessageId(SmtpEngine& e, std::string_view text) { e.message_id().assign(text); }

// The session.
inline bool Connected(SmtpEngine& e) { return e.IsConnected(); }
inline int SetConnected(SmtpEngine& e, bool on) {
  if (on) return e.DoAction(static_cast<int>(Action::kConnect));
  // Closes at once, also from inside an action, and sends no QUIT.
  return e.TcpConnection::SetConnected(false);
}
inline int SetCommand(SmtpEngine& e, std::string_view text) {
  e.command().assign(text);
  return e.DoAction(static_cast<int>(Action::kCommand));
}
inline bool Idle(SmtpEngine& e) { return e.idle(); }
inline const std::string& LastReply(SmtpEngine& e) { return e.reply(); }

#define ZK_SMTP_TEXT_FIELD(Name, accessor)                               \
  inline const std::string& Name(SmtpEngine& e) { return e.accessor(); } \
  inline void Set##Name(SmtpEngine& e, std::string_view t) { e.accessor().assign(t); }
ZK_SMTP_TEXT_FIELD(ReturnReceiptTo, return_receipt_to)
ZK_SMTP_TEXT_FIELD(DispositionNotificationTo, disposition_notification_to)
ZK_SMTP_TEXT_FIELD(ReturnPath, return_path)
ZK_SMTP_TEXT_FIELD(User, user)
ZK_SMTP_TEXT_FIELD(Password, password)
ZK_SMTP_TEXT_FIELD(OtherHeaders, other_headers)
#undef ZK_SMTP_TEXT_FIELD
inline const std::string& From(SmtpEngine& e) { return e.from(); }
inline const std::string& ReplyTo(SmtpEngine& e) { return e.reply_to(); }
inline const std::string& Subject(SmtpEngine& e) { return e.subject(); }

}  // namespace zentrik::smtp::rows

namespace zentrik::smtp {

// The rows by meaning; a component lists them with its own ids.
template <class E>
struct MailRows {
  template <int T>
  static constexpr Property<E> RecipientList(int id) {
    return TextProp<E, &rows::Recipients<T>, &rows::SetRecipientsOf<T>>(id);
  }
  static constexpr Property<E> AuthMechanism(int id) {
    return IntProp<E, &E::auth_mechanism, &E::auth_mechanism>(id);
  }
  static constexpr Property<E> Command(int id) {
    return TextProp<E, kNoSetter, &rows::SetCommand>(id);
  }
  static constexpr Property<E> Connected(int id) {
    return BoolProp<E, &rows::Connected, &rows::SetConnected>(id);
  }
  static constexpr Property<E> ReturnReceiptTo(int id) {
    return TextProp<E, &rows::ReturnReceiptTo, &rows::SetReturnReceiptTo>(id);
  }
  static constexpr Property<E> From(int id) { return TextProp<E, &rows::From, &rows::SetFrom>(id); }
  static constexpr Property<E> Idle(int id) { return BoolProp<E, &rows::Idle>(id); }
  static constexpr Property<E> Importance(int id) {
    return IntProp<E, &E::importance, &E::importance>(id);
  }
  static constexpr Property<E> LastReply(int id) { return TextProp<E, &rows::LastReply>(id); }
  static constexpr Property<E> Date(int id) { return TextProp<E, &rows::Date, &rows::SetDate>(id); }
  static constexpr Property<E> MessageId(int id) {
    return TextProp<E, &rows::MessageId, &rows::SetMessageId>(id);
  }
  static constexpr Property<E> RecipientCount(int id) {
    return CountProp<E, &rows::RecipientCount, &rows::SetRecipientCount,
                     sizeof(mime::AddressList::Entry)>(id);
  }
  template <rows::RecipientField F>
  static constexpr Property<E> RecipientText(int id) {
    return List<E, &rows::RecipientCount>(
        TextProp<E, &rows::RecipientText<F>, &rows::SetRecipientText<F>>(id));
  }
  static constexpr Property<E> RecipientType(int id) {
    return List<E, &rows::RecipientCount>(
        IntProp<E, &rows::RecipientType, &rows::SetRecipientType>(id));
  }
  static constexpr Property<E> Password(int id) {
    return TextProp<E, &rows::Password, &rows::SetPassword>(id);
  }
  static constexpr Property<E> Priority(int id) {
    return IntProp<E, &E::priority, &E::priority>(id);
  }
  static constexpr Property<E> DispositionNotificationTo(int id) {
    return TextProp<E, &rows::DispositionNotificationTo, &rows::SetDispositionNotificationTo>(id);
  }
  static constexpr Property<E> ReplyTo(int id) {
    return TextProp<E, &rows::ReplyTo, &rows::SetReplyTo>(id);
  }
  static constexpr Property<E> Sensitivity(int id) {
    return IntProp<E, &E::sensitivity, &E::sensitivity>(id);
  }
  static constexpr Property<E> Subject(int id) {
    return TextProp<E, &rows::Subject, &rows::SetSubject>(id);
  }
  static constexpr Property<E> User(int id) { return TextProp<E, &rows::User, &rows::SetUser>(id); }
};

}  // namespace zentrik::smtp

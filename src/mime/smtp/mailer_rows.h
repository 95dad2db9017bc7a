#pragma once
// Rows that FileMailer and HTMLMailer share: the attachment list and the mailer's own texts.

#include <string>
#include <string_view>

#include "mime/smtp/file_mailer_engine.h"
#include "mime/smtp/mail_rows.h"

namespace zentrik::smtp::rows {

inline std::string AttachmentText(FileMailerEngine& e, int i, bool name) {
  if (e.CheckAttachmentIndex(i) != 0) {
    e.set_last_error_code(kBadIndex);
    return {};
  }
  return name ? e.AttachmentName(i) : e.AttachmentFile(i);
}
inline std::string AttachmentFile(FileMailerEngine& e, int i) {
  return AttachmentText(e, i, false);
}
inline std::string AttachmentName(FileMailerEngine& e, int i) { return AttachmentText(e, i, true); }
inline int SetAttachmentFile(FileMailerEngine& e, int i, std::string_view t) {
  const int code = e.SetAttachmentFile(i, t);
  return code == kBadAttachmentIndex ? e.ReturnWithoutEpilogue(kBadIndex) : code;
}
inline int SetAttachmentName(FileMailerEngine& e, int i, std::string_view t) {
  const int code = e.SetAttachmentName(i, t);
  return code == kBadAttachmentIndex ? e.ReturnWithoutEpilogue(kBadIndex) : code;
}
inline bool ValidAttachment(FileMailerEngine& e, int i) { return e.CheckAttachmentIndex(i) == 0; }
inline int AttachmentCount(FileMailerEngine& e) { return e.attachment_count(); }
inline int SetAttachmentCount(FileMailerEngine& e, int n) { return e.SetAttachmentCount(n); }
inline const std::string& ExtraHeaders(FileMailerEngine& e) { return e.extra_headers(); }
inline int SetExtraHeaders(FileMailerEngine& e, std::string_view t) { return e.SetExtraHeaders(t); }

}  // namespace zentrik::smtp::rows

namespace zentrik::smtp {

template <class E>
struct MailerRows {
  static constexpr Property<E> AttachmentCount(int id) {
    return CountProp<E, &rows::AttachmentCount, &rows::SetAttachmentCount, 3 * kListEntryBytes>(id);
  }
  static constexpr Property<E> AttachmentFile(int id) {
    return CheckedList<E, &rows::ValidAttachment>(
        TextProp<E, &rows::AttachmentFile, &rows::SetAttachmentFile>(id));
  }
  static constexpr Property<E> AttachmentName(int id) {
    return CheckedList<E, &rows::ValidAttachment>(
        TextProp<E, &rows::AttachmentName, &rows::SetAttachmentName>(id));
  }
  static constexpr Property<E> OtherHeaders(int id) {
    return TextProp<E, &rows::ExtraHeaders, &rows::SetExtraHeaders>(id);
  }
};

// Methods that both mailers have.
template <class E>
struct MailerMethods {
  static int AddAttachment(E& e, MethodArgs& a) { return e.AddAttachment(a.Text(0)); }
  static int Connect(E& e, MethodArgs&) { return e.DoAction(static_cast<int>(Action::kConnect)); }
  static int Disconnect(E& e, MethodArgs&) {
    return e.DoAction(static_cast<int>(Action::kDisconnect));
  }
  static int DoEvents(E& e, MethodArgs&) {
    e.WaitStep();
    return 0;
  }
  static int Interrupt(E& e, MethodArgs&) { return e.Send(0); }
  static int ProcessQueue(E& e, MethodArgs& a) { return e.ProcessQueue(a.Text(0)); }
  static int Queue(E& e, MethodArgs& a) { return e.Queue(a.Text(0), a.AnswerText(1)); }
  static int Send(E& e, MethodArgs&) { return e.Send(1); }
};

}  // namespace zentrik::smtp

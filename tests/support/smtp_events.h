#pragma once
// Which event arguments of the mail components are texts, for the component harness.

namespace zentrik::test {

// SMTP: 1 ConnectionStatus (text, int, text), 3 Error (int, text), 4 Expand (text),
// 5 ProtocolTrail (int, text).
inline bool SmtpTextArg(int id, int index) {
  id %= 10000;
  return (id == 1 && index != 1) || (id == 3 && index == 1) || id == 4 || (id == 5 && index == 1);
}

// FileMailer and HTMLMailer: 1 ConnectionStatus, 3 Error, 4 ProtocolTrail.
inline bool MailerTextArg(int id, int index) {
  id %= 10000;
  return (id == 1 && index != 1) || ((id == 3 || id == 4) && index == 1);
}

}  // namespace zentrik::test

// The second half of connecting: AUTH with the mechanism that AuthMechanism names, whatever
// the server announced.
#include "framework/auth/digest_md5_session.h"
#include "framework/text/encoders.h"
#include "mime/smtp/smtp_engine.h"

namespace zentrik::smtp {
namespace {

enum Mechanism : int { kLogin = 0, kCramMd5 = 1, kNtlm = 2, kKerberos = 6 };

std::string Base64(std::string_view bytes) {
  std::string out;
  Base64EncodeAppend(out, bytes);
  return out;
}

}  // namespace

std::string SmtpEngine::ReplyAfterBlank(bool whole_when_none) const {
  const std::string& line = const_cast<SmtpEngine*>(this)->reply();
  const size_t blank = line.find(' ');
  if (blank == std::string::npos) return whole_when_none ? line : std::string();
  return line.substr(blank + 1);
}

int SmtpEngine::Authenticate() {
  const bool credentials = !user_.empty() && !password_.empty();
  // The answer to a challenge is traced as a mask: the password can be guessed from it.
  const CommandOptions secret_last_step{.secret = true, .need_completion = true};
  switch (auth_mechanism) {
    case kLogin: {
      if (!credentials) return 0;
      if (const int code = ExecuteCommand("AUTH LOGIN"); code != 0) return code;
      if (const int code = ExecuteCommand(Base64(user_)); code != 0) return code;
      return ExecuteCommand(Base64(password_), {.secret = true, .need_completion = true});
    }
    case kCramMd5: {
      if (!credentials) return 0;
      if (const int code = ExecuteCommand("AUTH CRAM-MD5"); code != 0) return code;
      return ExecuteCommand(auth::CramMd5Response(ReplyAfterBlank(false), user_, password_),
                            secret_last_step);
    }
    case kNtlm:
      return AuthenticateSsp("NTLM", "AUTH NTLM ", GetRemoteHost());
    case kKerberos: {
      const std::string target =
          kerberos_spn().empty() ? "SMTP/" + remote_host_text() : kerberos_spn();
      return AuthenticateSsp("Kerberos", "AUTH GSSAPI ", target);
    }
    default:
      return 0;
  }
}

int SmtpEngine::AuthenticateSsp(std::string_view package, std::string_view command,
                                std::string_view target) {
  if (const int code = BeginAuth(package, user_, password_); code != 0) return code;
  std::string text(command);
  if (const int code = auth().AppendAuthToken(text, package, target, {}, mutable_error_text());
      code != 0)
    return code;
  if (const int code = ExecuteCommand(text); code != 0) return code;
  const std::string challenge = ReplyAfterBlank(true);
  std::string answer;
  const int code = package == "NTLM" ? MakeAuthToken(answer, package, target, challenge)
                                     : auth().GssapiSecurityLayerReply(answer, challenge, user_,
                                                                       mutable_error_text());
  if (code != 0) return code;
  return ExecuteCommand(answer, {.secret = true, .need_completion = true});
}

}  // namespace zentrik::smtp

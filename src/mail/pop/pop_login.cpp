// Connecting and logging in to a POP3 server, by each mechanism.
#include <cstdio>

#include "framework/auth/digest_md5_session.h"
#include "framework/crypto/md5.h"
#include "framework/text/encoders.h"
#include "mail/common/mail_connection.h"
#include "mail/pop/pop_engine.h"
#include "transport/command_trace.h"
#include "transport/line_break.h"

namespace zentrik::mail {

namespace {

// The reply after its first blank; `whole` when it holds none.
std::string AfterFirstBlank(const std::string& reply, bool whole) {
  const size_t blank = reply.find(' ');
  if (blank == std::string::npos) return whole ? reply : std::string();
  return reply.substr(blank + 1);
}

}  // namespace

int PopEngine::Login() {
  if (!IsConnected()) {
    Trace(2, "Connecting to mail server.");
    if (const int code = ConnectAndGreet(); code != 0) return code;
  }
  stat_known_ = false;
  listed_number_ = 0;
  switch (static_cast<Mechanism>(auth_mechanism)) {
    case Mechanism::kUserPass:
      if (const int code = Command("USER", user); code != 0) return code;
      return Command("PASS", password, "PASS ********");
    case Mechanism::kCramMd5:
      return LoginCramMd5();
    case Mechanism::kNtlm:
      return LoginNtlm();
    case Mechanism::kApop:
      return LoginApop();
    case Mechanism::kPlain:
      return LoginPlain();
    case Mechanism::kDigestMd5:
      return LoginDigestMd5();
    case Mechanism::kGssapi:
      return LoginGssapi();
  }
  return 0;  // an unknown mechanism connects without logging in
}

int PopEngine::LoginCramMd5() {
  if (const int code = Command("AUTH CRAM-MD5"); code != 0) return code;
  const std::string challenge = AfterFirstBlank(reply(), false);
  return Command(auth::CramMd5Response(challenge, user, password), {}, kTraceSecretMask);
}

int PopEngine::LoginNtlm() {
  if (const int code = BeginAuth("NTLM", user, password); code != 0) return code;
  if (const int code = Command("AUTH NTLM"); code != 0) return code;
  std::string token;
  const std::string target = GetRemoteHost();
  if (const int code = MakeAuthToken(token, "NTLM", target, ""); code != 0) return code;
  if (const int code = Command(token); code != 0) return code;
  const std::string challenge = AfterFirstBlank(reply(), true);
  token.clear();
  if (const int code = MakeAuthToken(token, "NTLM", target, challenge); code != 0) return code;
  return Command(token, {}, kTraceSecretMask);
}

int PopEngine::LoginApop() {
  if (apop_timestamp_.empty()) return Fail(kPopNoApopTimestamp, "APOP timestamp not found.");
  if (HasLineBreak(user)) return Fail(kPopProtocolError, kArgumentLineBreakText);
  const crypto::Md5Bytes digest = crypto::Md5(apop_timestamp_ + password);
  std::string argument = user + " ";
  HexEncodeLowerAppend(
      argument, std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
  return Command("APOP", argument);
}

int PopEngine::LoginPlain() {
  std::string answer;
  if (const int code = auth::SaslPlainResponse(user, password, authorization_identity_, answer);
      code != 0)
    return code;
  if (const int code = Command("AUTH PLAIN"); code != 0) return code;
  return Command(answer, {}, kTraceSecretMask);
}

int PopEngine::LoginDigestMd5() {
  auth::DigestMd5Session session;
  session.SetDigestUri("pop/" + GetRemoteHost());
  session.SetErrorTarget(&mutable_error_text());
  if (const int code = Command("AUTH DIGEST-MD5"); code != 0) return code;
  const auto challenge = [this] { return reply().size() > 2 ? reply().substr(2) : std::string(); };
  if (session.ParseChallenge(challenge()) != 0) return kPopProtocolError;
  std::string answer;
  if (session.BuildResponse(user, password, authorization_identity_, answer) != 0)
    return kPopProtocolError;
  if (const int code = Command(answer, {}, kTraceSecretMask); code != 0) return code;
  // The server proves that it knows the password too; a wrong proof ends the session.
  if (session.ParseChallenge(challenge()) != 0) {
    const std::string line = reply();
    DropConnection(*this);
    return Fail(kPopProtocolError, line);
  }
  return Command(" ");
}

int PopEngine::LoginGssapi() {
  const std::string target = kerberos_spn().empty() ? "POP3/" + remote_host_text() : kerberos_spn();
  if (const int code = BeginAuth("Kerberos", user, password); code != 0) return code;
  if (const int code = Command("AUTH GSSAPI"); code != 0) return code;
  std::string token;
  if (const int code = MakeAuthToken(token, "Kerberos", target, ""); code != 0) return code;
  if (const int code = Command(token, {}, kTraceSecretMask); code != 0) return code;
  const std::string server_token = AfterFirstBlank(reply(), false);
  std::string answer;
  if (const int code =
          auth().GssapiSecurityLayerReply(answer, server_token, user, mutable_error_text());
      code != 0)
    return code;
  return Command(answer, {}, kTraceSecretMask);
}

}  // namespace zentrik::mail

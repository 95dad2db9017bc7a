// The login mechanisms: six SASL mechanisms and the legacy iq login with its digest.
#include "framework/auth/digest_md5_session.h"
#include "framework/crypto/sha1.h"
#include "framework/text/encoders.h"
#include "framework/text/string_helpers.h"
#include "messaging/xmpp/xmpp_engine.h"

namespace zentrik::xmpp {
namespace {

constexpr char kSaslFailed[] = "SASL authentication failed.";

std::string AuthStart(std::string_view mechanism) {
  return std::string("<auth xmlns='") + kSaslNs + "' mechanism='" + std::string(mechanism) + "'";
}

std::string Response(std::string_view content) {
  return std::string("<response xmlns='") + kSaslNs + "'>" + std::string(content) + "</response>";
}

}  // namespace

int XmppEngine::SaslAuthenticate(int slot) {
  static constexpr std::string_view kNames[] = {
      "PLAIN", "DIGEST-MD5", "NTLM", "GSSAPI", "X-FACEBOOK-PLATFORM", "X-MESSENGER-OAUTH2"};
  if (slot < kSaslPlain || slot > kSaslMessengerOAuth2) {
    return Fail(kXmppAuthFailed, "Internal error: Invalid authMethod in doSASL.");
  }
  TraceLine(Trace::kInformation,
            "Authenticating using SASL/" + std::string(kNames[slot - kSaslPlain]) + ".");
  sasl_refused_ = false;
  set_interrupted(false);
  switch (slot) {
    case kSaslPlain:
      SaslPlain();
      break;
    case kSaslDigestMd5:
      SaslDigestMd5();
      break;
    case kSaslNtlm:
      SaslNtlm();
      break;
    case kSaslGssapi:
      SaslGssapi();
      break;
    case kSaslFacebook:
      SaslFacebookPlatform();
      break;
    default:
      SaslMessengerOAuth2();
      break;
  }
  // An interrupt from an event of the exchange ends the login, whatever answer came with it.
  if (interrupted()) return kInterrupted;
  if (!sasl_refused_ && LastIs("success", kSaslNs)) {
    TraceLine(Trace::kInformation, "SASL negotiation succeeded. Reopening XML streams.");
    ResetStreams();
    if (const int code = OpenStream(); code != 0) return code;
    return WaitForStreamReady();
  }
  const bool refused = sasl_refused_ || LastIs("failure", kSaslNs);
  Disconnect();
  if (refused) return Fail(kXmppAuthFailed, kSaslFailed);
  return Fail(kXmppSaslResponse, "Invalid server response during SASL negotiation.");
}

void XmppEngine::SaslPlain() {
  std::string message = authorization_identity_;
  message.push_back('\0');
  PlainAuthenticationId(message);
  message.push_back('\0');
  message += password_;
  std::string text = AuthStart("PLAIN") + ">";
  const std::size_t start = text.size();
  Base64EncodeAppend(text, message, true, 64);
  const Secret secret{start, text.size() - start};
  text += "</auth>";
  SendAndWaitForAny(text, {"success", "failure"}, kSaslNs, secret);
}

void XmppEngine::SaslDigestMd5() {
  if (SendAndWaitForAny(AuthStart("DIGEST-MD5") + "/>", {"challenge", "failure"}, kSaslNs) != 0)
    return;
  if (!LastIs("challenge", kSaslNs)) return;
  auth::DigestMd5Session session;
  session.SetErrorTarget(&mutable_error_text());
  session.SetDigestUri("xmpp/" + ServerDomainValue());
  if (session.ParseChallenge(CurrentText()) != 0) return;
  std::string response;
  UnescapeNode(own_.node, false);
  if (session.BuildResponse(own_.node, password_, authorization_identity_, response) != 0) return;
  if (SendAndWaitForAny(Response(response), {"success", "challenge", "failure"}, kSaslNs) != 0)
    return;
  if (LastIs("challenge", kSaslNs)) {
    // The server proves that it knows the password as well; a wrong proof refuses the login.
    if (session.ParseChallenge(CurrentText()) != 0) {
      sasl_refused_ = true;
      return;
    }
    digest_server_response_ = session.rspauth();
    if (SendAndWaitForAny(std::string("<response xmlns='") + kSaslNs + "'/>",
                          {"success", "challenge", "failure"}, kSaslNs) != 0)
      return;
  } else if (LastIs("success", kSaslNs) && !CurrentText().empty() && session.step() == 2) {
    if (session.ParseChallenge(CurrentText()) != 0) {
      sasl_refused_ = true;
      return;
    }
    digest_server_response_ = session.rspauth();
  }
}

void XmppEngine::SaslNtlm() {
  if (SendAndWaitForAny(AuthStart("NTLM") + "/>", {"challenge", "failure"}, kSaslNs) != 0) return;
  UnescapeNode(own_.node, false);
  if (BeginAuth("NTLM", own_.node, password_) != 0) return;
  while (LastIs("challenge", kSaslNs)) {
    std::string token;
    if (MakeAuthToken(token, "NTLM", ServerDomainValue(), CurrentText()) != 0) return;
    if (SendAndWaitForAny(Response(token), {"success", "challenge", "failure"}, kSaslNs) != 0)
      return;
  }
}

void XmppEngine::SaslGssapi() {
  std::string service = kerberos_spn();
  if (service.empty()) service = "XMPP/" + GetRemoteHost();
  UnescapeNode(own_.node, false);
  if (const int code = BeginAuth("Kerberos", own_.node, password_); code != 0) {
    FireErrorEvent(kError, code, last_error_text());
    return;
  }
  std::string token;
  if (const int code = MakeAuthToken(token, "Kerberos", service, {}); code != 0) {
    FireErrorEvent(kError, code, last_error_text());
    return;
  }
  if (SendAndWaitForAny(AuthStart("GSSAPI") + ">" + token + "</auth>", {"challenge", "failure"},
                        kSaslNs) != 0)
    return;
  if (!LastIs("challenge", kSaslNs)) return;
  if (SendAndWaitForAny(Response("="), {"success", "challenge", "failure"}, kSaslNs) != 0) return;
  if (!LastIs("challenge", kSaslNs)) return;
  std::string reply;
  if (const int code =
          auth().GssapiSecurityLayerReply(reply, CurrentText(), own_.node, mutable_error_text());
      code != 0) {
    FireErrorEvent(kError, code, last_error_text());
    return;
  }
  SendAndWaitForAny(Response(reply), {"success", "challenge", "failure"}, kSaslNs);
}

void XmppEngine::SaslFacebookPlatform() {
  if (SendAndWaitForAny(AuthStart("X-FACEBOOK-PLATFORM") + "/>", {"challenge", "failure"},
                        kSaslNs) != 0)
    return;
  if (!LastIs("challenge", kSaslNs)) return;
  std::string text = CurrentText();
  Base64DecodeInPlace(text);
  const std::size_t first = text.find_first_not_of('&');
  text = first == std::string::npos ? std::string() : text.substr(first);
  while (!text.empty() && text.back() == '&') text.pop_back();
  text += "&access_token=";
  UrlEncodeAppend(text, access_token_);
  text += "&api_key=";
  UrlEncodeAppend(text, client_id_);
  std::string content;
  Base64EncodeAppend(content, text);
  std::string stanza = std::string("<response xmlns='") + kSaslNs + "'>";
  const Secret secret{stanza.size(), content.size()};
  stanza += content + "</response>";
  SendAndWaitForAny(stanza, {"success", "failure"}, kSaslNs, secret);
}

void XmppEngine::SaslMessengerOAuth2() {
  std::string text = AuthStart("X-MESSENGER-OAUTH2") + ">";
  const std::string token = EscapeMarkup(access_token_);
  const Secret secret{text.size(), token.size()};
  text += token + "</auth>";
  SendAndWaitForAny(text, {"success", "failure"}, kSaslNs, secret);
}

int XmppEngine::IqAuthDigest(std::string& out) {
  std::string digest;
  if (crypto::Sha1Digest(digest, stream_id_ + password_) != 0) {
    return Fail(kXmppDigestFailed, "Cannot encrypt password.");
  }
  HexEncodeLowerAppend(out, digest);
  return 0;
}

int XmppEngine::IqAuthenticate() {
  EscapeNode(own_.node);
  const std::string node = EscapeMarkup(own_.node);
  std::string id = NextStanzaId();
  std::string query = "<iq type='get' id='" + id + "'><query xmlns='" + kIqAuthNs + "'>";
  AppendElement(query, "username", node);
  query += "</query></iq>";
  if (const int code = SendAndWait(query, "iq", {}, id); code != 0) return code;
  if (Select("/iq/query") != 0) return InvalidXml();
  const int children = CurrentChildCount();
  const bool has_password = stanza_.TryXPath("password") != 0;
  const bool has_digest = stanza_.TryXPath("digest") != 0;
  const bool want_plain = wanted_methods_[kIqPlain];
  const bool want_digest = wanted_methods_[kIqDigest];
  if (!want_plain && !want_digest) {
    return Fail(kXmppAuthFailed,
                "User did not want plaintext or digest authentication, but that is all this "
                "server supports.");
  }
  if (!want_plain && !has_digest) {
    return Fail(kXmppAuthFailed,
                "User requested Digest authentication, but server does not support it.");
  }
  if (!want_digest && !has_password) {
    return Fail(kXmppAuthFailed,
                "User requested Plaintext authentication, but server does not support it.");
  }
  id = NextStanzaId();
  std::string text = "<iq type='set' id='" + id + "'><query xmlns='" + kIqAuthNs + "'>";
  Secret secret;
  for (int i = 1; i <= children; ++i) {
    if (SelectChild(i) != 0) return InvalidXml();
    const std::string name = CurrentName();
    if (name == "resource" && !own_.resource.empty()) {
      AppendElement(text, "resource", EscapeMarkup(own_.resource));
    } else if (name == "username") {
      AppendElement(text, "username", node);
    } else if (name == "digest" && want_digest) {
      std::string digest;
      if (const int code = IqAuthDigest(digest); code != 0) return code;
      AppendElement(text, "digest", digest);
    } else if (name == "password" && want_plain && !(want_digest && has_digest)) {
      const std::string password = EscapeMarkup(password_);
      text += "<password>";
      secret = {text.size(), password.size()};
      text += password + "</password>";
    } else if (const std::string value = CurrentText(); !value.empty()) {
      // The server's own children go back as they came, but can add no markup.
      AppendElement(text, name, EscapeMarkup(value));
    }
    if (Select("..") != 0) return InvalidXml();
  }
  text += "</query></iq>";
  return SendAndWait(text, "iq", {}, id, secret);
}

}  // namespace zentrik::xmpp

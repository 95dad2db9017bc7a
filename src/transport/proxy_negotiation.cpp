#include "transport/proxy_negotiation.h"

#include "framework/text/text_limits.h"
#include "transport/proxy_requests.h"

namespace zentrik {

void ProxyNegotiation::Start() {
  if (TokenTunnel() && http_step() == HttpStep::kReconnecting) return ResumeOnNewConnection();
  s_ = State{};
  link_.SetProxyNegotiating(true);
  switch (type_) {
    case FirewallType::kHttpConnect:
      return StartHttpBasic();
    case FirewallType::kSocks4:
      return StartSocks4();
    case FirewallType::kSocks5:
      return StartSocks5();
    case FirewallType::kHttpConnectNtlm:
    case FirewallType::kHttpConnectNegotiate:
      return StartHttpToken();
    default:
      return Fail("Unknown firewall type.");
  }
}

void ProxyNegotiation::OnData(std::string_view bytes, bool line_complete) {
  if (!link_.ProxyNegotiating()) return;
  const std::size_t before = pending().size();
  pending().append(bytes);
  if (line_complete) pending() += link_.ProxyEol();
  // A proxy answers in a few short lines; an answer that never ends is no proxy's, whether
  // it is kept whole or read line by line.
  s_.answered += pending().size() - before;
  if (s_.answered > kMaxPeerReplyBytes) return FailLongAnswer();
  switch (type_) {
    case FirewallType::kHttpConnect:
      return OnHttpBasicData();
    case FirewallType::kSocks4:
      return OnSocks4Data();
    case FirewallType::kSocks5:
      return OnSocks5Data();
    case FirewallType::kHttpConnectNtlm:
    case FirewallType::kHttpConnectNegotiate:
      return OnHttpTokenData();
    default:
      return;  // an unknown type has already failed
  }
}

void ProxyNegotiation::OnClosed() {
  link_.SetProxyNegotiating(false);
  Finish();
}

// Ends the negotiation's use of the connection: its end of line back, the state emptied.
void ProxyNegotiation::Finish() {
  RestoreEol();
  s_.line.clear();
  s_.reply.clear();
  s_.scanned = 0;
}

void ProxyNegotiation::Fail(std::string_view text, int code) {
  const std::string kept(text);  // the text may live in the state that is emptied below
  link_.ProxyError(code, kept);
  link_.SetProxyNegotiating(false);
  Finish();
  if (!kept.empty()) link_.SetProxyErrorText(kept);
  link_.ProxyConnected(code);
  link_.DropProxyConnection();
}

void ProxyNegotiation::FailLongAnswer() { Fail("Firewall error: the proxy's answer is too long."); }

void ProxyNegotiation::Refuse(const std::string& reported, const std::string& text) {
  link_.SetProxyNegotiating(false);
  Finish();
  link_.ProxyError(kFailed, reported);
  link_.SetProxyErrorText(text);
  link_.ProxyConnected(kFailed);
  // A refusing proxy must not stay connected, or later logins would go to it.
  link_.DropProxyConnection();
}

void ProxyNegotiation::Succeed(std::size_t consumed) {
  const std::string& bytes = pending();
  const std::string rest = consumed < bytes.size() ? bytes.substr(consumed) : std::string();
  link_.SetProxyNegotiating(false);
  Finish();
  // What came behind the answer (a server's greeting) is the protocol's first data.
  if (!rest.empty()) link_.ReturnToReceiveBuffer(rest);
  link_.ProxyConnected(0);
}

void ProxyNegotiation::RestoreEol() {
  if (!s_.eol_saved) return;
  s_.eol_saved = false;
  link_.SetProxyEol(s_.saved_eol);
}

std::string_view ProxyNegotiation::Package() const {
  return type_ == FirewallType::kHttpConnectNtlm ? "NTLM" : "Negotiate";
}

bool ProxyNegotiation::RefuseUnsafeHost() {
  if (IsSafeConnectHost(link_.ProxyTargetHost())) return false;
  constexpr int kInvalidArgument = 10022;
  Fail("The RemoteHost must not contain blanks or control characters.", kInvalidArgument);
  return true;
}

bool ProxyNegotiation::ResolveRemote(uint32_t* address) {
  if (link_.ResolveProxyTarget(address)) return true;
  Fail({});
  return false;
}

}  // namespace zentrik

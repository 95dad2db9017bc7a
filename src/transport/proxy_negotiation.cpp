#include "transport/proxy_negotiation.h"

#include "transport/proxy_requests.h"

namespace zentrik::transport {

void ProxyNegotiation::Start(ProxyLink& link, uint8_t type, std::string_view user,
                             std::string_view password) {
  link_ = &link;
  type_ = type;
  step_ = 0;
  negotiating_ = true;
  content_length_ = 0;
  body_count_ = 0;
  scanned_ = 0;
  user_ = user;
  password_ = password;
  reply_.clear();
  challenge_.clear();
  switch (static_cast<ProxyType>(type)) {
    case ProxyType::kHttpConnect:
      return StartHttpBasic();
    case ProxyType::kSocks4:
      return StartSocks4();
    case ProxyType::kSocks5:
      return StartSocks5();
    case ProxyType::kHttpNtlm:
    case ProxyType::kHttpNegotiate:
      return StartHttpToken();
    default:
      return Fail("Unknown firewall type.");
  }
}

void ProxyNegotiation::OnData(std::string_view bytes, bool line_complete) {
  if (!negotiating_ || !link_) return;
  reply_.append(bytes);
  // The connection cut its end-of-line sequence off; it belongs to the proxy's stream.
  if (line_complete) reply_ += link_->ProxyEol();
  switch (static_cast<ProxyType>(type_)) {
    case ProxyType::kHttpConnect:
      return OnHttpBasicData();
    case ProxyType::kSocks4:
      return OnSocks4Data();
    case ProxyType::kSocks5:
      return OnSocks5Data();
    case ProxyType::kHttpNtlm:
    case ProxyType::kHttpNegotiate:
      return OnHttpTokenData();
    default:
      return;  // an unknown type has already failed
  }
}

void ProxyNegotiation::OnClosed() {
  negotiating_ = false;
  RestoreEol();
  ResetReply();
}

void ProxyNegotiation::ResetReply() {
  reply_.clear();
  scanned_ = 0;
}

void ProxyNegotiation::Fail(std::string_view text, int code) {
  ProxyLink& link = *link_;
  link.ProxyError(code, text);
  negotiating_ = false;
  RestoreEol();
  ResetReply();
  if (!text.empty()) link.SetProxyErrorText(text);
  link.ProxyConnected(code);
  link.DropProxyConnection();
}

void ProxyNegotiation::Refuse(const std::string& reported, const std::string& text) {
  ProxyLink& link = *link_;
  negotiating_ = false;
  RestoreEol();
  ResetReply();
  link.ProxyError(kFirewallFailed, reported);
  link.SetProxyErrorText(text);
  link.ProxyConnected(kFirewallFailed);
  // A refusing proxy must not stay connected, or later logins would go to it.
  link.DropProxyConnection();
}

void ProxyNegotiation::Succeed(std::size_t consumed) {
  negotiating_ = false;
  RestoreEol();
  const std::string rest = consumed < reply_.size() ? reply_.substr(consumed) : std::string();
  ResetReply();
  // What came behind the answer (a server's greeting) is the protocol's first data.
  if (!rest.empty()) link_->ReturnToReceiveBuffer(rest);
  link_->ProxyConnected(0);
}

void ProxyNegotiation::RestoreEol() {
  if (!eol_saved_) return;
  eol_saved_ = false;
  link_->SetProxyEol(saved_eol_);
}

std::string_view ProxyNegotiation::Package() const {
  return static_cast<ProxyType>(type_) == ProxyType::kHttpNtlm ? "NTLM" : "Negotiate";
}

bool ProxyNegotiation::RefuseUnsafeHost() {
  if (IsSafeConnectHost(link_->ProxyTargetHost())) return false;
  constexpr int kInvalidArgument = 10022;
  Fail("The RemoteHost must not contain blanks or control characters.", kInvalidArgument);
  return true;
}

}  // namespace zentrik::transport

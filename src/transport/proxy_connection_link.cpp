// The negotiation's side of FirewallSettings: each call runs the dialogue over the
// connection that owns the settings.
#include "platform/socket.h"
#include "transport/firewall_settings.h"
#include "transport/proxy_auth_token.h"
#include "transport/proxy_negotiation.h"
#include "transport/tcp_connection.h"

namespace zentrik {
namespace {

class ConnectionLink final : public ProxyLink {
 public:
  explicit ConnectionLink(FirewallSettings& f) : f_(f), c_(f.owner()) {}

  bool ProxyNegotiating() const override { return f_.negotiating(); }
  void SetProxyNegotiating(bool on) override { f_.set_negotiating(on); }
  std::string_view ProxyTargetHost() const override { return c_.remote_host_text(); }
  int ProxyTargetPort() const override { return c_.remote_port(); }
  int SendToProxy(std::string_view bytes) override { return c_.SendRaw(bytes, 0, false); }
  void ProxyError(int code, std::string_view text) override { c_.OnError(code, text); }
  void ProxyConnected(int code) override { c_.OnConnected(code); }
  void DropProxyConnection() override { c_.SetConnected(false); }
  int ReconnectToProxy() override { return c_.ReconnectToFirewall(); }
  void ReturnToReceiveBuffer(std::string_view bytes) override {
    c_.receive_buffer().PushBack(bytes);
    c_.PostReadNotification();
  }
  void SetProxyErrorText(std::string_view text) override { c_.SetErrorText(text); }
  std::string ProxyErrorText() const override { return c_.last_error_text(); }
  std::string ProxyEol() const override { return c_.receive_buffer().eol(); }
  void SetProxyEol(std::string_view eol) override { c_.SetEol(eol); }
  bool ResolveProxyTarget(uint32_t* address) override {
    platform::CancelBlockingCall();
    const std::string host(c_.remote_host_text());
    return platform::ParseIPv4(host, address) || platform::ResolveIPv4(host, address) == 0;
  }
  int ProxyAuthToken(std::string_view package, std::string_view user, std::string_view password,
                     std::string_view challenge, std::string* token) override {
    return MakeProxyAuthToken(c_, package, c_.remote_host_text(), user, password, challenge, token);
  }

 private:
  FirewallSettings& f_;
  TcpConnection& c_;
};

ProxyNegotiation Dialogue(FirewallSettings& f, ConnectionLink& link) {
  return ProxyNegotiation(link, f.negotiation(), f.type(), f.user(), f.password());
}

}  // namespace

void FirewallSettings::BeginNegotiation() {
  ConnectionLink link(*this);
  Dialogue(*this, link).Start();
}

int FirewallSettings::NegotiationData(std::string_view bytes, bool line_complete) {
  ConnectionLink link(*this);
  Dialogue(*this, link).OnData(bytes, line_complete);
  return 0;
}

void FirewallSettings::EndNegotiation() {
  ConnectionLink link(*this);
  Dialogue(*this, link).OnClosed();
}

int FirewallSettings::Fail(std::string_view text) {
  ConnectionLink link(*this);
  Dialogue(*this, link).Fail(text);
  return 0;
}

bool FirewallSettings::ResolveRemote(uint32_t* address) {
  ConnectionLink link(*this);
  return Dialogue(*this, link).ResolveRemote(address);
}

int FirewallSettings::SendSocks5Connect() {
  ConnectionLink link(*this);
  Dialogue(*this, link).SendSocks5Connect();
  return 0;
}

}  // namespace zentrik

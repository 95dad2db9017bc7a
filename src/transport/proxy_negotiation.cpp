// The proxy kinds (HTTP CONNECT, SOCKS4, SOCKS5) replace this file with one file a kind.
// Until then a connection through a firewall reports the negotiation as failed.
#include "transport/firewall_settings.h"
#include "transport/tcp_connection.h"

namespace zentrik {

void FirewallSettings::BeginNegotiation() { Fail("Firewall negotiation failed."); }

int FirewallSettings::NegotiationData(std::string_view, bool) { return 0; }

void FirewallSettings::EndNegotiation() {}

int FirewallSettings::Fail(std::string_view text) {
  negotiating_ = false;
  owner_.OnConnected(118);
  if (!text.empty()) owner_.OnError(118, text);
  owner_.SetConnected(false);
  return 0;
}

bool FirewallSettings::ResolveRemote(uint32_t*) {
  Fail({});
  return false;
}

int FirewallSettings::SendSocks5Connect() { return 0; }

}  // namespace zentrik

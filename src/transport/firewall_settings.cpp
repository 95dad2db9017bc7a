#include "transport/firewall_settings.h"

#include "framework/text/string_helpers.h"
#include "platform/registry.h"
#include "platform/socket.h"
#include "transport/tcp_connection.h"

namespace zentrik {
namespace {
constexpr size_t kMaxCredentialLength = 255;
constexpr char kInternetSettingsKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
}  // namespace

int FirewallSettings::DefaultPort(int type) {
  switch (type) {
    case 1:
    case 4:
    case 5:
      return 80;
    case 2:
    case 3:
      return 1080;
    default:
      return 0;
  }
}

void FirewallSettings::SetType(int type) {
  type_ = type & 0xFF;
  port_ = DefaultPort(type_);
}

int FirewallSettings::SetHost(std::string_view text) {
  address_ = 0;
  if (text.empty()) return 0;
  platform::CancelBlockingCall();
  const int code = ResolveHostIPv4(text, &address_);
  // The text of an earlier failure must not stand for this one.
  if (code != 0) owner_.SetErrorFromTable(code);
  return code;
}

std::string FirewallSettings::GetHostText() const {
  return address_ ? platform::FormatIPv4(address_) : std::string();
}

void FirewallSettings::SetUser(std::string_view text) {
  user_.assign(text.substr(0, kMaxCredentialLength));
}

void FirewallSettings::SetPassword(std::string_view text) {
  password_.assign(text.substr(0, kMaxCredentialLength));
}

int FirewallSettings::SetAutoDetect(bool on) {
  auto_detect_ = on;
  address_ = 0;
  port_ = 0;
  if (!on) return 0;
  const platform::RegistryCalls& registry = platform::Registry();
  uint32_t enabled = 0;
  std::string servers;
  if (!registry.read_user_dword(kInternetSettingsKey, "ProxyEnable", &enabled) || !enabled ||
      !registry.read_user_string(kInternetSettingsKey, "ProxyServer", 399, &servers))
    return 0;
  const size_t at = servers.find("socks=");
  if (at == std::string::npos) return 0;
  const std::string_view rest = std::string_view(servers).substr(at + 6);
  const size_t colon = rest.find(':');
  if (colon == std::string_view::npos || colon + 1 >= rest.size()) return 0;
  type_ = static_cast<int>(FirewallType::kSocks5);
  SetHost(rest.substr(0, colon));
  const std::string_view port_text = rest.substr(colon + 1);
  const int port = ParseInt(port_text.substr(0, port_text.find(';')));
  if (port) port_ = port;
  return 0;
}

void FirewallSettings::ForgetNegotiation() {
  if (negotiation_.eol_saved) owner_.receive_buffer().SetEol(negotiation_.saved_eol);
  negotiation_ = Negotiation{};
}

bool FirewallSettings::IsConnected() const { return !negotiating_ && owner_.connected_flag(); }

void FirewallSettings::OnConnect(int error) {
  negotiation_.reply.clear();
  negotiation_.scanned = 0;
  if (error) {
    negotiating_ = false;
    if (type_) owner_.OnStatus("Firewall connection failed.", error);
    owner_.OnConnected(error);
    return;
  }
  negotiating_ = true;
  if (type_ == 0) {
    negotiating_ = false;
    owner_.OnConnected(0);
    return;
  }
  const uint32_t generation = owner_.socket_generation();
  owner_.OnStatus("Firewall connection complete.", 0);
  // A connection the application opened from that event negotiates for itself once it is up.
  if (generation != owner_.socket_generation()) return;
  // Closed by the application from that event: there is nothing left to negotiate over.
  if (!owner_.socket_open() || !owner_.connected_flag() || owner_.close_pending()) {
    negotiating_ = false;
    return;
  }
  BeginNegotiation();
}

int FirewallSettings::OnData(std::string_view bytes, bool line_complete) {
  if (type_ == 0 || !negotiating_) return owner_.OnData(bytes, line_complete);
  return NegotiationData(bytes, line_complete);
}

void FirewallSettings::OnClosed(int code) {
  const bool was_negotiating = negotiating_;
  negotiating_ = false;
  if (was_negotiating) EndNegotiation();
  negotiation_.reply.clear();
  negotiation_.scanned = 0;
  if (type_) owner_.OnStatus("Firewall host disconnected.", code);
  owner_.OnDisconnected(code);
}

}  // namespace zentrik

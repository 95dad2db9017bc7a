// The proxy of the user's Internet Settings, read once when ProxyAutoDetect is switched on.
#include "http/system_proxy.h"

#include "framework/text/string_helpers.h"
#include "http/http_engine.h"
#include "platform/registry.h"

namespace zentrik {
namespace {
// Reads the user's Internet Settings from the registry and turns them into the engine's proxy host
// and port. SetUseSystemProxy clears the old choice, reads the settings and lets PickSystemProxy
// choose the entry for the URL's scheme. The scheme then decides between tunnelling and a plain
// proxy.
constexpr char kInternetSettingsKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
constexpr size_t kMaxProxyServerText = 399;
constexpr uint8_t kTunnelMode = 3;
}  // namespace

bool PickSystemProxy(std::string_view servers, std::string_view scheme, std::string* host,
                     int* port) {
  std::string key;
  for (char c : scheme) key.push_back(AsciiLower(c));
  // The "=" is part of the key so that "http" does not match an "https=" entry. From
  // "http=a:80;https=b:443", scheme "https" takes "b:443".
  key.push_back('=');
  std::string_view taken;
  bool found = false;
  while (!servers.empty() && !found) {
    const size_t semicolon = servers.find(';');
    const std::string_view piece = servers.substr(0, semicolon);
    // Without the npos test the last entry would never be consumed: npos + 1 wraps to 0 and substr
    // would return the same text again.
    servers =
        semicolon == std::string_view::npos ? std::string_view() : servers.substr(semicolon + 1);
    if (piece.empty()) continue;
    const size_t equals = piece.find('=');
    if (equals == std::string_view::npos || equals == 0) {
      taken = piece;
      found = true;
    } else if (piece.starts_with(key)) {
      taken = piece.substr(equals + 1);
      found = true;
    }
  }
  if (!found) return false;
  const size_t colon = taken.find(':');
  if (colon != std::string_view::npos && colon != 0) {
    host->assign(taken.substr(0, colon));
    const int value = ParseDecimal(taken.substr(colon + 1));
    // For "proxy:0" the host is taken and the caller's port stays.
    if (value != 0) *port = value;
  } else {
    host->assign(taken);
  }
  return true;
}

int HttpEngine::SetUseSystemProxy(bool on) {
  proxy_auto_detect = on;
  // Cleared before anything is read, so switching off or finding no usable entry leaves no proxy
  // host and the default port.
  proxy_server.clear();
  proxy_port = default_port;
  if (!on) return 0;
  const platform::RegistryCalls& registry = platform::Registry();
  uint32_t enabled = 0;
  std::string servers;
  if (!registry.read_user_dword(kInternetSettingsKey, "ProxyEnable", &enabled) || enabled == 0 ||
      !registry.read_user_string(kInternetSettingsKey, "ProxyServer", kMaxProxyServerText,
                                 &servers))
    return 0;
  if (url_scheme.empty()) url_scheme = default_scheme;
  if (!PickSystemProxy(servers, url_scheme, &proxy_server, &proxy_port)) return 0;
  // A secure scheme cannot go through the proxy in the clear: it is tunnelled instead.
  if (EqualsNoCase(url_scheme, "https")) {
    proxy_tunnel_mode = kTunnelMode;
    firewall().SetType(1);
    firewall().set_port(http::kHttpPort);
  } else {
    proxy_tunnel_mode = 0;
    firewall().SetType(0);
    firewall().set_port(0);
  }
  return 0;
}

}  // namespace zentrik

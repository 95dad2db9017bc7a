#include "transport/proxy_requests.h"

#include "framework/text/encoders.h"

namespace zentrik {
namespace {

void AppendPort(std::string& out, int port) {
  out += static_cast<char>((port >> 8) & 0xFF);
  out += static_cast<char>(port & 0xFF);
}

void AppendAddress(std::string& out, uint32_t address_network_order) {
  // The address is kept in network order: its first byte in memory goes first on the wire.
  const auto* bytes = reinterpret_cast<const unsigned char*>(&address_network_order);
  out.append(reinterpret_cast<const char*>(bytes), 4);
}

void AppendShortString(std::string& out, std::string_view text) {
  out += static_cast<char>(text.size() & 0xFF);
  out.append(text);
}

std::string ConnectLine(std::string_view host, int port) {
  std::string out = "CONNECT ";
  out.append(host);
  out += ':';
  out += std::to_string(port);
  out += " HTTP/1.0\r\n";
  return out;
}

}  // namespace

bool IsSafeConnectHost(std::string_view host) {
  for (const char c : host) {
    const auto b = static_cast<unsigned char>(c);
    if (b <= 0x20 || b == 0x7F) return false;
  }
  return true;
}

std::string HttpConnectBasicRequest(std::string_view host, int port, std::string_view user,
                                    std::string_view password) {
  std::string out = ConnectLine(host, port);
  if (!user.empty() || !password.empty()) {
    std::string pair(user);
    pair += ':';
    pair.append(password);
    out += "Proxy-Authorization: Basic ";
    Base64EncodeAppend(out, pair);
    out += "\r\n";
  }
  out += "\r\n";
  return out;
}

std::string HttpConnectTokenRequest(std::string_view host, int port, std::string_view package,
                                    std::string_view token) {
  std::string out = ConnectLine(host, port);
  out += "Proxy-Authorization: ";
  out.append(package);
  out += ' ';
  out.append(token);
  out += "\r\nProxy-Connection: Keep-Alive\r\n\r\n";
  return out;
}

std::string Socks4Request(int port, uint32_t address_network_order, std::string_view user) {
  std::string out = {4, 1};
  AppendPort(out, port);
  AppendAddress(out, address_network_order);
  out.append(user);
  out += '\0';
  return out;
}

std::string Socks5Greeting(std::string_view user, std::string_view password) {
  if (!user.empty() && !password.empty()) return std::string{5, 2, 0, 2};
  return std::string{5, 1, 0};
}

std::string Socks5Login(std::string_view user, std::string_view password) {
  std::string out = {1};
  AppendShortString(out, user);
  AppendShortString(out, password);
  return out;
}

std::string Socks5ConnectAddress(uint32_t address_network_order, int port) {
  std::string out = {5, 1, 0, 1};
  AppendAddress(out, address_network_order);
  AppendPort(out, port);
  return out;
}

std::string Socks5ConnectName(std::string_view name, int port) {
  std::string out = {5, 1, 0, 3};
  AppendShortString(out, name);
  AppendPort(out, port);
  return out;
}

std::size_t Socks5AnswerLength(std::string_view reply) {
  // Version, answer, reserved, address type, address, port.
  if (reply.size() < 4) return 0;
  switch (static_cast<unsigned char>(reply[3])) {
    case 4:
      return 4 + 16 + 2;
    case 3:
      return reply.size() < 5 ? 0 : 4 + 1 + static_cast<unsigned char>(reply[4]) + 2;
    default:
      return 4 + 4 + 2;
  }
}

}  // namespace zentrik

#pragma once
// The bytes a connection sends to a proxy to open a tunnel, and the checks on what goes in
// them. Pure functions: no socket, no state.

#include <cstdint>
#include <string>
#include <string_view>

namespace zentrik {

// True when the host text may stand in an HTTP request line: no blank and no control byte,
// so that it cannot add headers or a second request.
bool IsSafeConnectHost(std::string_view host);

// "CONNECT host:port HTTP/1.0", with Basic credentials when a user or a password is set.
std::string HttpConnectBasicRequest(std::string_view host, int port, std::string_view user,
                                    std::string_view password);
// The CONNECT request of the NTLM and Negotiate tunnels, carrying one token.
std::string HttpConnectTokenRequest(std::string_view host, int port, std::string_view package,
                                    std::string_view token);

// SOCKS4 connect: version 4, command 1, port, IPv4 address (both in network order), user, NUL.
std::string Socks4Request(int port, uint32_t address_network_order, std::string_view user);
// SOCKS5 greeting: offers user and password only when both are set.
std::string Socks5Greeting(std::string_view user, std::string_view password);
// SOCKS5 user and password sub-negotiation (each at most 255 bytes, which the settings keep).
std::string Socks5Login(std::string_view user, std::string_view password);
// SOCKS5 connect to an IPv4 address, or to a name the proxy resolves (at most 255 bytes).
std::string Socks5ConnectAddress(uint32_t address_network_order, int port);
std::string Socks5ConnectName(std::string_view name, int port);

// Length of a whole SOCKS5 connect answer, judged from its first bytes; 0 while too few
// bytes have arrived to tell.
std::size_t Socks5AnswerLength(std::string_view reply);

}  // namespace zentrik

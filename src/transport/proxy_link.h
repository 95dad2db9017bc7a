#pragma once
// What a tunnel negotiation needs of the connection that runs it. The TCP connection
// implements it; tests put a recorder in its place.

#include <cstdint>
#include <string>
#include <string_view>

namespace zentrik {

class ProxyLink {
 public:
  virtual ~ProxyLink() = default;

  // Whether the negotiation runs; the connection reads it to route received data.
  virtual bool ProxyNegotiating() const = 0;
  virtual void SetProxyNegotiating(bool on) = 0;

  // The tunnel's far end as the application set it.
  virtual std::string_view ProxyTargetHost() const = 0;
  virtual int ProxyTargetPort() const = 0;

  // Sends on the connection to the proxy while the negotiation runs; 0 or a socket code.
  virtual int SendToProxy(std::string_view bytes) = 0;
  // The connection's error report and its connect result (0 when the tunnel is open).
  virtual void ProxyError(int code, std::string_view text) = 0;
  virtual void ProxyConnected(int code) = 0;
  // Closes the connection to the proxy.
  virtual void DropProxyConnection() = 0;
  // Closes the connection to the proxy and opens a new one, over which the negotiation starts
  // again once it is up; 0 or the connect's code.
  virtual int ReconnectToProxy() = 0;
  // Gives bytes that followed the proxy's answer back to the connection's receive buffer and
  // has them delivered by the next pump of the message queue.
  virtual void ReturnToReceiveBuffer(std::string_view bytes) = 0;
  virtual void SetProxyErrorText(std::string_view text) = 0;
  virtual std::string ProxyErrorText() const = 0;

  // The connection's end-of-line sequence, which the HTTP token tunnels set to CR LF.
  virtual std::string ProxyEol() const = 0;
  virtual void SetProxyEol(std::string_view eol) = 0;

  // IPv4 address of the target, resolved here (network order); false when not found.
  virtual bool ResolveProxyTarget(uint32_t* address) = 0;

  // Token exchange for the NTLM and Negotiate tunnels: the first call (empty challenge) starts
  // the exchange. The token is base64 text; a nonzero result fails the negotiation, with the
  // error text set.
  virtual int ProxyAuthToken(std::string_view package, std::string_view user,
                             std::string_view password, std::string_view challenge,
                             std::string* token) = 0;
};

}  // namespace zentrik

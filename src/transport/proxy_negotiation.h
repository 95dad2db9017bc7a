#pragma once
// The tunnel through a firewall: HTTP CONNECT (plain or Basic, NTLM, Negotiate), SOCKS4 and
// SOCKS5. It runs from the connection's FD_CONNECT until the proxy has agreed or refused;
// meanwhile every received byte comes here instead of to the protocol. The state lives in
// the connection's FirewallSettings; this class is the dialogue over it.

#include <cstdint>
#include <string>
#include <string_view>

#include "transport/firewall_settings.h"
#include "transport/proxy_link.h"

namespace zentrik {

class ProxyNegotiation {
 public:
  using State = FirewallSettings::Negotiation;

  ProxyNegotiation(ProxyLink& link, State& state, int type, std::string_view user,
                   std::string_view password)
      : link_(link),
        s_(state),
        type_(static_cast<FirewallType>(type)),
        user_(user),
        password_(password) {}

  // Sends the first request. The caller has switched negotiating on and reported
  // "Firewall connection complete.".
  void Start();
  // Bytes from the proxy; `line_complete` means the connection cut its end-of-line sequence
  // off them, which belongs to the proxy's stream.
  void OnData(std::string_view bytes, bool line_complete);
  // The connection closed while negotiating.
  void OnClosed();
  // Every failure: reported as 118 (or the given code) with the text, the connection closed.
  void Fail(std::string_view text, int code = kFailed);
  // The target's IPv4 address; false after failing the negotiation.
  bool ResolveRemote(uint32_t* address);
  void SendSocks5Connect();

  static constexpr int kFailed = 118;

 private:
  enum class HttpStep : uint8_t {
    kFirstStatus = 1,
    kHeaders,
    kBody,  // counted by Content-Length
    kSecondStatus,
    kSuccessHeaders,
    kChunkSize,
    kChunkData,
    kChunkEnd,      // the line break after a chunk's data
    kTrailer,       // after the last chunk, up to its blank line
    kReconnecting,  // the next leg waits for a new connection to the proxy
  };
  enum class SocksStep : uint8_t { kGreeting = 1, kLogin, kConnect };

  bool TokenTunnel() const {
    return type_ == FirewallType::kHttpConnectNtlm || type_ == FirewallType::kHttpConnectNegotiate;
  }
  // The proxy's bytes not yet consumed; the token tunnels keep their challenge in the reply.
  std::string& pending() { return TokenTunnel() ? s_.line : s_.reply; }
  std::string& challenge() { return s_.reply; }
  HttpStep http_step() const { return static_cast<HttpStep>(s_.step); }
  SocksStep socks_step() const { return static_cast<SocksStep>(s_.step); }
  void set_step(HttpStep step) { s_.step = static_cast<int>(step); }
  void set_step(SocksStep step) { s_.step = static_cast<int>(step); }

  // An HTTP proxy's refusal: the same reports as a failure, with the proxy's own text.
  void Refuse(const std::string& reported, const std::string& text);
  // An answer past the bounds of a head, in bytes or in lines.
  void FailLongAnswer();
  void Succeed(std::size_t consumed);
  void Finish();
  void RestoreEol();
  bool RefuseUnsafeHost();
  std::string_view Package() const;

  void StartHttpBasic();
  void StartHttpToken();
  void StartSocks4();
  void StartSocks5();

  void OnHttpBasicData();
  void OnHttpTokenData();
  bool OnHttpTokenLine(std::string_view line, std::size_t line_end);
  bool OnChallengeHeader(std::string_view line);
  bool OnChallengeBodyLine(std::string_view line);
  // The challenge's head has ended: its body is skipped by its framing, or, when it has none,
  // ends with a close, so the next leg goes over a new connection.
  void EndOfChallengeHead();
  void SendSecondTokenRequest();
  void ResumeOnNewConnection();
  // A token the exchange could not make ends the negotiation with the exchange's text.
  void FailToken();
  void RefuseHttp(std::string_view status_line);
  void OnSocks4Data();
  void OnSocks5Data();

  ProxyLink& link_;
  State& s_;
  FirewallType type_;
  std::string_view user_;
  std::string_view password_;
};

}  // namespace zentrik

#pragma once
// The tunnel through a firewall: HTTP CONNECT (plain or Basic, NTLM, Negotiate), SOCKS4 and
// SOCKS5. It runs from the connection's FD_CONNECT until the proxy has agreed or refused;
// meanwhile every received byte comes here instead of to the protocol.

#include <cstdint>
#include <string>
#include <string_view>

#include "transport/proxy_link.h"

namespace zentrik::transport {

enum class ProxyType : uint8_t {
  kNone = 0,
  kHttpConnect = 1,
  kSocks4 = 2,
  kSocks5 = 3,
  kHttpNtlm = 4,
  kHttpNegotiate = 5,
};

inline constexpr int kFirewallFailed = 118;

class ProxyNegotiation {
 public:
  // Sends the first request. The caller has switched negotiating on and reported
  // "Firewall connection complete.".
  void Start(ProxyLink& link, uint8_t type, std::string_view user, std::string_view password);
  // Bytes from the proxy; `line_complete` means the connection cut an end-of-line sequence
  // off them, which belongs to the stream.
  void OnData(std::string_view bytes, bool line_complete);
  // The connection closed while negotiating or after.
  void OnClosed();

  bool negotiating() const { return negotiating_; }
  void set_negotiating(bool on) { negotiating_ = on; }
  // Empties the reply and the kept end of line (FD_CONNECT and close).
  void ResetReply();

 private:
  enum class HttpStep : uint8_t {
    kFirstStatus = 1,
    kHeaders,
    kBody,
    kSecondStatus,
    kSuccessHeaders
  };
  enum class SocksStep : uint8_t { kGreeting = 1, kLogin, kConnect };

  // Every failure: reported as 118 (or the given code), the connection closed.
  void Fail(std::string_view text, int code = kFirewallFailed);
  // An HTTP proxy's refusal: the same reports as a failure, with the proxy's own text.
  void Refuse(const std::string& reported, const std::string& text);
  void Succeed(std::size_t consumed);
  void RestoreEol();

  void StartHttpBasic();
  void StartHttpToken();
  void StartSocks4();
  void StartSocks5();
  void SendSocks5Connect();

  void OnHttpBasicData();
  void OnHttpTokenData();
  bool OnHttpTokenLine(std::string_view line, std::size_t line_end);
  void SendSecondTokenRequest();
  void RefuseHttp(std::string_view status_line);
  void OnSocks4Data();
  void OnSocks5Data();

  std::string_view Package() const;
  bool RefuseUnsafeHost();

  ProxyLink* link_ = nullptr;
  uint8_t type_ = 0;
  uint8_t step_ = 0;
  bool negotiating_ = false;
  bool eol_saved_ = false;
  int64_t content_length_ = 0;
  int64_t body_count_ = 0;
  std::size_t scanned_ = 0;  // how far the reply has been searched for its end
  std::string user_;
  std::string password_;
  std::string reply_;      // the proxy's bytes not yet consumed
  std::string challenge_;  // HTTP token tunnels: from the last Proxy-Authenticate header
  std::string saved_eol_;
};

}  // namespace zentrik::transport

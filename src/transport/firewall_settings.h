#pragma once
// The firewall (proxy) through which a TCP connection may connect, and the state of the
// negotiation with it. While no type is set, or no negotiation runs, everything passes
// straight through to the connection. A connection starts with none: no type, no host, no
// credentials, port 0 and auto-detection off.

#include <cstdint>
#include <string>
#include <string_view>

namespace zentrik {

class TcpConnection;

enum class FirewallType : uint8_t {
  kNone = 0,
  kHttpConnect = 1,  // CONNECT tunnel, Basic credentials when a user or password is set
  kSocks4 = 2,
  kSocks5 = 3,
  kHttpConnectNtlm = 4,
  kHttpConnectNegotiate = 5,
};

class FirewallSettings {
 public:
  explicit FirewallSettings(TcpConnection& owner) : owner_(owner) {}

  // Settings.
  int SetHost(std::string_view text);
  std::string GetHostText() const;
  void SetUser(std::string_view text);
  void SetPassword(std::string_view text);
  int SetAutoDetect(bool on);
  bool auto_detect() const { return auto_detect_; }
  // Stores the type and sets the port to the type's default.
  void SetType(int type);
  int type() const { return type_; }
  bool has_type() const { return type_ != 0; }
  int port() const { return port_; }
  void set_port(int port) { port_ = port; }
  uint32_t address() const { return address_; }
  const std::string& user() const { return user_; }
  const std::string& password() const { return password_; }
  static int DefaultPort(int type);

  // "Connected" as the components report it: connected and not negotiating.
  bool IsConnected() const;
  bool negotiating() const { return negotiating_; }
  // Every proxy's answers are read raw, never through the line buffer: the token tunnels
  // count the bodies of their answers in bytes.
  bool NegotiatingRaw() const { return negotiating_ && type_ >= 1 && type_ <= 5; }

  // From the connection: FD_CONNECT, every delivery of received data, and the close.
  void OnConnect(int error);
  int OnData(std::string_view bytes, bool line_complete);
  void OnClosed(int code);

  // The negotiation (one file a proxy kind): the first request after the TCP connect, the
  // proxy's replies, and the clean-up when the connection closes or the negotiation ends.
  void BeginNegotiation();
  int NegotiationData(std::string_view bytes, bool line_complete);
  void EndNegotiation();
  // A new connect starts a negotiation of its own: one that a close cut short while it waited
  // for its next connection is not taken up again, and gives back the end of line it changed.
  void ForgetNegotiation();
  // Ends a failed negotiation: reports 118 with the text and closes. Returns 0.
  int Fail(std::string_view text);
  // The IPv4 address of the RemoteHost text, resolved here; false after ending the
  // negotiation.
  bool ResolveRemote(uint32_t* address);
  int SendSocks5Connect();

  // Negotiation state, shared by the proxy kinds.
  struct Negotiation {
    int step = 0;
    int64_t content_length = -1;  // of the proxy's answer; -1 while it gives none
    int64_t body_count = 0;       // of that body, or of the current chunk when it is chunked
    bool chunked = false;
    std::string next_challenge;  // kept while the next leg waits for a new connection
    std::string line;
    std::string saved_eol;
    bool eol_saved = false;
    std::string reply;
    size_t scanned = 0;   // how far the reply has been searched for its end
    size_t answered = 0;  // bytes of the proxy's answers so far
    size_t answer_lines = 0;
  };
  Negotiation& negotiation() { return negotiation_; }
  void set_negotiating(bool on) { negotiating_ = on; }
  TcpConnection& owner() { return owner_; }

 private:
  TcpConnection& owner_;
  int port_ = 0;
  int type_ = 0;
  bool negotiating_ = false;
  bool auto_detect_ = false;
  uint32_t address_ = 0;
  std::string user_;
  std::string password_;
  Negotiation negotiation_;
};

}  // namespace zentrik

// The MX engine: finds the machine's DNS server, asks it one MX question at a time over UDP
// and reports every mail exchanger of the reply. The DNS engine builds on it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "transport/udp_socket.h"

namespace zentrik::dns {

/// Result codes of the DNS and MX engines beyond the codec's.
enum DnsEngineCode : int {
  kDnsBadSource = 222,
  kDnsNoServer = 290,
};

inline constexpr std::string_view kTextNoServer =
    "Could not determine DNS Server address. Please supply in DNSServer property.";

/// The events of both engines, by meaning.
enum DnsEvent : int { kDnsEventError = 1, kDnsEventResponse = 2 };

class MxEngine : public UdpSocket {
 public:
  MxEngine();

  /// The datagram defaults, port 53, the query id seed and the DNS server discovery; 1, or 0
  /// when the datagram buffer cannot be had.
  int Init();

  /// Takes a new DNS server; an empty text, or the current one, changes nothing. A host name
  /// reads back as its resolved address.
  int SetDnsServer(std::string_view text);
  const std::string& dns_server() const { return dns_server_; }
  int query_id() const { return static_cast<int>(query_id_); }
  /// Only the low 15 bits are kept.
  void set_query_id(int id) { query_id_ = static_cast<uint32_t>(id) & 0x7FFF; }

  /// Sends the MX question for the domain of an e-mail address and, with a time-out, waits for
  /// the reply. An empty text closes the socket.
  int Resolve(std::string_view text);
  const std::string& mail_server() const { return mail_server_; }
  const std::string& mx_status() const { return mx_status_; }
  /// No socket, or the last reply has been handled.
  bool IsIdle() const { return !IsActive() || !mx_status_.empty(); }

  int DoEvents() { return DatagramEngine::DoEvents(); }
  int InterruptMethod() {
    Interrupt();
    return 0;
  }

  int FireDataIn(std::string_view data, std::string_view source, int port) override;
  void FireError(int code, std::string_view text) override;
  int FireReadyToSend() override { return 0; }

 protected:
  /// Handles a datagram that is the awaited reply.
  virtual int OnReply(std::string_view datagram);
  /// Steps 4 to 7 of a query: the server, the socket, the message sent and the id advanced.
  int SendQuery(std::string_view message);
  /// Marks a new query as outstanding: its reply may set the status, an older one no longer.
  void StartQuery();
  /// True while the reply of the query started in generation `g` may still report.
  bool IsCurrent(uint64_t g) const { return g == generation_; }
  uint64_t generation() const { return generation_; }
  /// The awaited reply arrived but could not be kept: the wait for it ends with 200.
  void LoseReply() { reply_lost_ = true; }
  /// Waits for `done`; while `watch_socket`, a closed socket also ends the wait. 0, 200 or 301.
  template <class Done>
  int WaitForReply(bool watch_socket, Done&& done) {
    ArmDeadline();
    while (!watch_socket || IsActive()) {
      if (!SocketEngine::WaitStep(kReplyWaitMs, window())) return Fail(kInterrupted, "Timeout.");
      if (done()) return 0;
      // No other reply will come for this question.
      if (reply_lost_) return Fail(kOutOfMemory, "Out of memory.");
    }
    return Fail(kInterrupted, "Timeout.");
  }

 private:
  static constexpr unsigned kReplyWaitMs = 50;
  bool IsAwaitedReply(std::string_view data, std::string_view source, int port) const;

  std::string query_text_;
  std::string mail_server_;
  uint32_t query_id_ = 0;
  uint16_t sent_id_ = 0;
  uint64_t generation_ = 0;
  bool reply_lost_ = false;
  std::string dns_server_;
  std::string mx_status_;
};

}  // namespace zentrik::dns

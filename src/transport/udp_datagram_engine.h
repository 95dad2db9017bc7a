#pragma once
// What the datagram, multicast and ICMP engines share: one socket that delivers whole
// messages through a receive loop, the remote address, the socket options that apply at once
// to an open socket, and the rule that a deactivation asked for from inside a delivery waits
// until the loop has finished with the socket.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/text/string_helpers.h"
#include "platform/socket.h"
#include "transport/socket_engine.h"

namespace zentrik {

// Codes of the datagram engines beyond the shared socket-layer ones.
enum DatagramCode : int {
  kNotActive = 109,
  kRemoteHostFixed = 114,
  kRemotePortFixed = 115,
  kUseConnectionFixed = 117,
  kQosInitFailed = 307,
  kQosFlowFailed = 308,
};

class DatagramEngine : public SocketEngine {
 public:
  explicit DatagramEngine(unsigned socket_message) : socket_message_(socket_message) {}
  ~DatagramEngine() override;

  virtual bool IsActive() const { return socket_ != platform::kNoSocket; }

  int SetAcceptData(bool on);
  bool GetAcceptData() const { return accept_data_; }
  int SetDontRoute(bool on);
  bool GetDontRoute() const { return dont_route_; }
  // Unicast time-to-live (hop limit with UseIPv6); 0 leaves the system's value.
  int SetTimeToLive(int value);
  int time_to_live() const { return time_to_live_; }
  int SetQosFlags(int value);
  int GetQosFlags();

  std::string GetRemoteHost();
  // One wait step: the component's DoEvents.
  int DoEvents() {
    SocketEngine::WaitStep();
    return 0;
  }
  uint32_t remote_ipv4() const { return remote_ipv4_; }
  const platform::SocketAddress& remote_ipv6() const { return remote_ipv6_; }
  // The buffer's capacity: the largest message read.
  size_t capacity() const { return capacity_; }

 protected:
  // The buffer for one message; false when it cannot be had.
  bool SetCapacity(size_t capacity);
  // Clears both remote addresses, then resolves the text. With `broadcast_first` the text
  // "255.255.255.255" is taken before the IPv6 resolver, as the datagram engine does.
  int ResolveRemote(std::string_view text, bool broadcast_first, platform::SocketType type);
  void ClearRemote();
  // The socket address of the remote host with this port, in the engine's family.
  platform::SocketAddress RemoteAddress(uint16_t port) const;
  // "%d.%d.%d.%d" or the numeric IPv6 text of a source address.
  static std::string SourceText(const platform::SocketAddress& from);

  // Deactivation: deferred while a delivery runs; otherwise drains the waiting messages
  // (when AcceptData is on) and closes.
  int Close();
  // Closes the socket once, AcceptData on again; the system's code of the close.
  virtual int CloseSocket();
  // Reads and delivers messages; mode 0 from the window procedure, 1 draining before a close.
  virtual int Receive(int mode) = 0;
  virtual int FireReadyToSend() = 0;
  // Whether a receive loop should stop: the socket is gone, AcceptData is off or the object
  // is being destroyed.
  bool StopReceiving() const {
    return socket_ == platform::kNoSocket || !accept_data_ || destroying();
  }
  // Runs the loop under the receiving flag, then carries out a close asked for meanwhile.
  void ReceiveNotified();
  bool WindowProc(unsigned message, uintptr_t wparam, intptr_t lparam) override;
  // Options applied again at each activation; results ignored.
  void ApplySocketOptions();

  unsigned socket_message_;
  std::vector<char> buffer_;
  size_t capacity_ = 0;
  uint32_t remote_ipv4_ = 0;
  platform::SocketAddress remote_ipv6_ = platform::SocketAddress::AnyIPv6();
  int time_to_live_ = 0;
  int qos_flags_ = 0;
  bool accept_data_ = true;
  bool receiving_ = false;
  bool draining_ = false;
  bool close_pending_ = false;
  bool dont_route_ = false;
};

// Config rows that every datagram engine answers alike.
template <class E>
struct DatagramSettings {
  static int QosFlags(E& e, ConfigRequest& r, ConfigAnswer& a) {
    return r.is_query ? e.AnswerInt(a, e.GetQosFlags()) : e.SetQosFlags(ParseInt(r.value));
  }
  static int InBufferSize(E& e, ConfigRequest& r, ConfigAnswer& a) {
    return r.is_query ? e.AnswerInt(a, e.in_buffer_size()) : e.SetInBufferSize(ParseInt(r.value));
  }
  static int OutBufferSize(E& e, ConfigRequest& r, ConfigAnswer& a) {
    return r.is_query ? e.AnswerInt(a, e.out_buffer_size()) : e.SetOutBufferSize(ParseInt(r.value));
  }
  // SocketHandle is only answered: a set goes on down the chain, where nothing knows it.
  static bool AnswerSocketHandle(E& e, ConfigRequest& r, ConfigAnswer& a, int* code) {
    if (!r.is_query || !r.Is("SocketHandle")) return false;
    *code = e.AnswerInt(a, e.IsActive() ? static_cast<int64_t>(e.socket()) : -1);
    return true;
  }
};

}  // namespace zentrik

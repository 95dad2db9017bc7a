#pragma once
// A TCP connection: resolves RemoteHost, opens a non-blocking socket whose notifications
// arrive on the engine's window, connects directly or through a firewall, sends, reads into
// its receive buffer and delivers the data line by line, and closes, deferring a close that
// is asked for from inside its own receive loop. Abstract: the line client and the server's
// connections supply the six event operations.

#include <cstdint>
#include <string>
#include <string_view>

#include "transport/firewall_settings.h"
#include "transport/receive_buffer.h"
#include "transport/socket_engine.h"

namespace zentrik {

class TcpConnection : public SocketEngine {
 public:
  // What the receive loop is run for.
  enum class ReceiveMode {
    kReadNotification = 0,  // FD_READ, a periodic read, FD_CLOSE while connecting
    kDrainBeforeClose = 1,  // the application closes: deliver what is there and read once
    kDrainOnClose = 2,      // the peer closed: read to the end
    kAcceptDataIdle = 3,    // AcceptData changed with a socket but no connection
    kBufferedOnly = 4,      // deliver only what is buffered
  };

  TcpConnection();
  ~TcpConnection() override;

  // Defaults; fails (200) only when the receive buffer cannot be allocated.
  int Init();

  // Remote and local end.
  int SetRemoteHost(std::string_view text);
  std::string GetRemoteHost();
  const std::string& remote_host_text() const { return remote_host_; }
  int SetRemotePort(int port);
  int remote_port() const { return remote_port_; }
  int SetLocalPort(int port);
  int GetLocalPort();
  std::string GetLocalHost() override;

  // True connects (asynchronously); false closes.
  int SetConnected(bool on);
  // "Connected" as the components report it (not while a firewall negotiation runs).
  bool IsConnected() const { return firewall_.IsConnected(); }
  bool connected_flag() const { return connected_; }
  bool connecting() const { return connecting_; }
  bool socket_open() const { return socket_ != platform::kNoSocket; }
  // Counts the sockets this connection has opened: a handler that closes and connects anew
  // leaves a different count behind.
  uint32_t socket_generation() const { return socket_generation_; }
  // Open, and not merely reporting its close: a handler of the close's events may change the
  // settings and connect anew.
  bool socket_in_use() const { return socket_open() && !reporting_close_; }
  // The code of the bind that refused the local address of the last connect, 0 when the
  // bind succeeded (or none was needed).
  int bind_error() const { return bind_error_; }

  // One send. Strict sends are refused while a firewall negotiation runs. 0, 10035 for a
  // partial send (sent() tells how much was taken), or the socket's code.
  int SendRaw(std::string_view bytes, int flags, bool strict);
  int sent() const { return sent_; }

  // Whether a connection that sat idle can carry more: nothing arrived on it meanwhile (bytes
  // no request asked for) and the peer has not closed it. The one rule for every connection
  // that is kept between requests.
  bool IdleConnectionUsable();

  int Close(int code);
  // A firewall negotiation goes on over a new connection to the firewall: the old one closes
  // without a close being reported, since the connect has not ended. 0 or the connect's code.
  int ReconnectToFirewall();
  // Closes the socket exactly once and resets the connection state; 0 or closesocket's code.
  int CloseSocket();
  int Receive(ReceiveMode mode);
  bool in_receive() const { return in_receive_; }
  bool close_pending() const { return close_pending_; }
  // Whether the last close was the peer's.
  bool closed_by_peer() const { return closed_by_peer_; }
  // The code of a read that failed on this connection (a reset, say), 0 when none; the close
  // notification that follows may carry none.
  int receive_error() const { return receive_error_; }
  // After a send that the peer's reset refused: takes the peer's close now, so that what it
  // sent before the reset is delivered before the failure is reported. A reset may have made
  // the system drop the rest of it, so the caller must still treat the send as failed.
  void TakeCloseAfterFailedSend(int code);

  // Settings.
  int SetAcceptData(bool on) {
    ClearError();
    ChangeAcceptData(on);
    return 0;
  }
  // The same without touching the error, for the helpers that switch it inside an action.
  void ChangeAcceptData(bool on);
  bool accept_data() const { return accept_data_; }
  int SetEol(std::string_view eol);
  int SetMaxLineLength(int length);
  int max_line_length() const { return static_cast<int>(buffer_.capacity()); }
  int SetLinger(bool on);
  bool linger() const { return linger_; }
  int SetKeepAlive(bool on);
  bool keep_alive() const { return keep_alive_; }
  int SetTcpNoDelay(bool on);
  bool tcp_no_delay() const { return no_delay_; }
  int SetOobInline(bool on);
  void SetSplitAnyCrLf(bool on);
  int SetFirewallType(int type) {
    firewall_.SetType(type);
    return 0;
  }

  FirewallSettings& firewall() { return firewall_; }
  ReceiveBuffer& receive_buffer() { return buffer_; }
  // Posts the read notification to the engine's own window, so that buffered data is
  // delivered by the next pump of the queue (at most one is queued at a time).
  void PostReadNotification();

  int Config(ConfigRequest& request, ConfigAnswer& answer) override;

  // The six operations of the class above.
  virtual void OnConnected(int code) = 0;
  virtual void OnDisconnected(int code) = 0;
  // line_complete: a line without its end of line, or everything when no sequence is set;
  // otherwise a piece with no end of line in it. A nonzero result for the contents of a full
  // buffer is returned by the receive loop.
  virtual int OnData(std::string_view bytes, bool line_complete) = 0;
  virtual void OnError(int code, std::string_view text) = 0;
  virtual void OnReadyToSend() = 0;
  virtual void OnStatus(std::string_view text, int code) = 0;

 protected:
  bool WindowProc(unsigned message, uintptr_t wparam, intptr_t lparam) override;
  // Whether received data may be delivered now.
  // The proxy's replies are read whatever AcceptData says.
  bool MayDeliver() const { return accept_data_ || firewall_.negotiating(); }
  // Runs the receive loop as the read handler, then carries out a close that was asked for
  // inside it, however the loop ended.
  void RunReceive(ReceiveMode mode);
  bool peer_close_deferred() const { return peer_close_deferred_; }
  // Takes over a socket that was opened elsewhere (an accepted connection).
  int AdoptSocket(platform::SocketHandle socket, bool owned_elsewhere);
  void set_owned_elsewhere(bool on) { owned_elsewhere_ = on; }

 private:
  struct Settings;
  void OnSocketMessage(unsigned event, int error, intptr_t lparam);
  void OnConnectDone(int error);
  void OnPeerClose(intptr_t lparam);
  int Deliver(std::string_view bytes, bool line_complete);
  // Delivers every complete line and then the rest. False when the sweep stopped because
  // data may not be delivered and the peer's close waits for it.
  bool Sweep(bool more_may_follow, bool orderly_peer_close);
  void NotePendingClose(intptr_t code, bool by_peer);
  // Closes after the peer's close, unless the application still has data to read.
  void FinishPeerClose(intptr_t code);
  bool HasUndelivered();
  int OpenAndConnect();
  int ApplyLinger(bool on);

  uint32_t remote_ipv4_ = 0;
  std::string remote_host_;
  bool remote_unresolved_ = false;
  platform::SocketAddress remote_ipv6_ = platform::SocketAddress::AnyIPv6();
  int remote_port_ = 0;
  int local_port_ = 0;
  intptr_t close_code_ = 0;
  int sent_ = 0;
  FirewallSettings firewall_{*this};
  bool connected_ = false;
  bool connecting_ = false;
  bool accept_data_ = true;
  bool in_receive_ = false;
  bool linger_ = true;
  int linger_time_ = 0;
  bool keep_alive_ = false;
  int keep_alive_time_ = 0;
  int keep_alive_interval_ = 0;
  bool close_pending_ = false;
  bool close_by_peer_ = false;
  bool closed_by_peer_ = false;
  bool closing_ = false;
  // The events that report a close are running: a connect from them may replace the socket.
  bool reporting_close_ = false;
  bool no_delay_ = false;
  bool owned_elsewhere_ = false;
  bool peer_close_deferred_ = false;
  bool read_posted_ = false;
  bool read_missed_ = false;  // a read notification came while the receive loop ran
  // A read notification was handled and no read followed it: until one does, the system
  // announces nothing more, so the queue no longer tells whether bytes are waiting.
  bool read_unanswered_ = false;
  int receive_error_ = 0;
  uint32_t socket_generation_ = 0;
  int bind_error_ = 0;
  ReceiveBuffer buffer_;
};

}  // namespace zentrik

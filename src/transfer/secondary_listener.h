#pragma once
// The connection that a server opens back to the client (an active data connection, a
// command's standard error): listens on one port or the first free port of a range, accepts
// exactly one connection, stops listening and then carries it like any TCP connection.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/socket.h"
#include "transport/tcp_connection.h"

namespace zentrik {

class ListenSocket : public TcpConnection {
 public:
  enum AcceptCode : int { kAcceptFailed = 311, kSelectFailed = 312 };

  ListenSocket() = default;
  ~ListenSocket() override;
  ListenSocket(const ListenSocket&) = delete;
  ListenSocket& operator=(const ListenSocket&) = delete;

  // Listens on `port`, or on the first free port of "first-last" when `range` is not empty.
  // 0 or a Windows Sockets code; nothing stays open on failure.
  int Listen(uint16_t port, std::string_view range = {});
  // The port the listening socket reports; 0 when there is none.
  uint16_t GetListenPort() const;
  uint16_t listen_port() const { return listen_port_; }
  bool listening() const { return listener_ != platform::kNoSocket; }
  // Only a connection from this address is taken; none accepts any peer.
  void SetExpectedPeer(std::optional<platform::SocketAddress> peer) { expected_peer_ = peer; }
  int CloseListener();
  // Accepts a connection that is already waiting, if any, and stops listening either way.
  void TakeWaitingConnection();

  // The slots that owners override; they do nothing here.
  virtual int ListenerConnected(int, std::string_view) { return 0; }
  virtual int ListenerData(std::string_view, bool) { return 0; }
  virtual int ListenerDisconnected(int, std::string_view) { return 0; }
  virtual int ListenerError(int, std::string_view) { return 0; }

 protected:
  bool WindowProc(unsigned message, uintptr_t wparam, intptr_t lparam) override;

  void OnConnected(int code) override;
  void OnDisconnected(int code) override;
  int OnData(std::string_view bytes, bool line_complete) override {
    return ListenerData(bytes, line_complete);
  }
  void OnError(int code, std::string_view text) override { ListenerError(code, text); }
  void OnReadyToSend() override {}
  void OnStatus(std::string_view, int) override {}

 private:
  int BindInRange(uint16_t first, uint16_t last);
  void Accept(bool report_failure);
  bool FromExpectedPeer(const platform::SocketAddress& peer) const;

  platform::SocketHandle listener_ = platform::kNoSocket;
  uint16_t listen_port_ = 0;
  std::optional<platform::SocketAddress> expected_peer_;
};

}  // namespace zentrik

#pragma once
// The secondary connection that a server opens towards the client (the FTP data connection
// in active mode, the standard-error connection of the remote shells): listens on one port or
// the first free one of a range, accepts exactly one connection, optionally only from the
// expected peer, and from then on is an ordinary TCP connection.

#include <optional>
#include <string_view>

#include "transport/tcp_connection.h"

namespace zentrik {

enum ListenCode : int {
  kAcceptFailed = 311,
  kAcceptSelectFailed = 312,
};

class ListenSocket : public TcpConnection {
 public:
  ListenSocket() = default;
  ~ListenSocket() override;

  // Listens on `port`, or on the first free port of `range` ("first-last") when it is not
  // empty. 0 or a Windows Sockets code; nothing stays open on failure.
  int Listen(uint16_t port, std::string_view range);
  // The port the listening socket reports; 0 when there is none.
  uint16_t GetListenPort() const;
  // Only a connection from this address is accepted; none accepts any peer.
  void SetExpectedPeer(std::optional<platform::SocketAddress> peer) { expected_peer_ = peer; }
  int CloseListener();
  // Accepts the expected peer's connection when one is already waiting, then stops listening.
  void TakeWaitingConnection();
  bool listening() const { return listener_ != platform::kNoSocket; }

  // What the owner overrides; nothing happens by default.
  void OnConnected(int) override {}
  void OnDisconnected(int) override {}
  int OnData(std::string_view, bool) override { return 0; }
  void OnError(int, std::string_view) override {}
  void OnReadyToSend() override {}
  void OnStatus(std::string_view, int) override {}

 protected:
  bool WindowProc(unsigned message, uintptr_t wparam, intptr_t lparam) override;

 private:
  void AcceptOne();
  // Takes over an accepted socket and reports the connection.
  void Take(platform::SocketHandle s);
  bool FromExpectedPeer(const platform::SocketAddress& peer) const;

  platform::SocketHandle listener_ = platform::kNoSocket;
  uint16_t listen_port_ = 0;
  std::optional<platform::SocketAddress> expected_peer_;
};

}  // namespace zentrik

#pragma once
// One accepted client of a TcpServer. It reports everything to the server under its slot id.
// Its socket is owned by the server: closing the connection only stops it, and the socket is
// closed when the server destroys the connection.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/file_handle.h"
#include "platform/file.h"
#include "platform/socket.h"
#include "transport/tcp_connection.h"

namespace zentrik {

class TcpServer;

class TcpServerConnection : public TcpConnection {
 public:
  static constexpr size_t kFileBlock = 4096;

  explicit TcpServerConnection(TcpServer& server);
  ~TcpServerConnection() override;

  // Takes over an accepted socket: connected, notifications asked for on the server's window.
  int Attach(int id, uint32_t uid, platform::SocketHandle socket,
             const platform::SocketAddress& peer);

  int id() const { return id_; }
  // The accepted socket, which stays this connection's to close until it is destroyed.
  platform::SocketHandle accepted_socket() const { return accepted_; }
  uint32_t uid() const { return uid_; }
  const platform::SocketAddress& peer() const { return peer_; }

  // Calls running inside this connection; it is destroyed only at 0.
  int in_use() const { return in_use_; }
  void Hold() { ++in_use_; }
  void Release() { --in_use_; }
  // Removed from the server, waiting for the calls inside it to return.
  bool closing() const { return closing_; }
  void set_closing() { closing_ = true; }
  // Connected has been raised for it, so its close is reported too.
  bool reported() const { return reported_; }
  void set_reported() { reported_ = true; }

  // A message of this connection's socket, from the server's window.
  void HandleMessage(unsigned message, uintptr_t wparam, intptr_t lparam);

  // Sends everything, pumping messages while the socket is full. 0, 301 when a wait step
  // ended the wait, or the socket's code.
  int SendBlocking(std::string_view bytes);
  int blocking_sent() const { return blocking_sent_; }
  void reset_blocking_sent() { blocking_sent_ = 0; }

  // Non-blocking file send: opened by the component, advanced on ready-to-send.
  bool sending_file() const { return file_.IsOpen(); }
  int StartFile(const std::string& name);
  int SendFileChunk();
  void EndFileTransfer(int code, std::string_view text);

  void OnConnected(int) override {}
  void OnDisconnected(int code) override;
  int OnData(std::string_view bytes, bool line_complete) override;
  void OnError(int code, std::string_view text) override;
  void OnReadyToSend() override;
  void OnStatus(std::string_view, int) override {}

 private:
  TcpServer& server_;
  int id_ = 0;
  uint32_t uid_ = 0;
  int in_use_ = 0;
  bool closing_ = false;
  bool reported_ = false;
  platform::SocketAddress peer_;
  platform::SocketHandle accepted_ = platform::kNoSocket;
  std::array<char, kFileBlock> block_{};
  size_t block_offset_ = 0;
  size_t block_size_ = 0;
  uint64_t file_sent_ = 0;
  uint64_t file_size_ = 0;
  platform::File file_;
  int blocking_sent_ = 0;
};

// Holds a connection's in-use count for the length of a call that may pump messages or
// raise events.
class InUse {
 public:
  explicit InUse(TcpServerConnection& c) : c_(c) { c_.Hold(); }
  ~InUse() { c_.Release(); }
  InUse(const InUse&) = delete;
  InUse& operator=(const InUse&) = delete;

 private:
  TcpServerConnection& c_;
};

}  // namespace zentrik

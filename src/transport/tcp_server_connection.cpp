/*
 * Carries one client's traffic, passing its events to the server under its id and sending data
 * either in one waiting call or as a file advanced block by block. File blocks go back through the
 * server's SendTo, which picks the waiting or single-attempt send. Methods that may pump messages
 * hold the in-use count, since a handler can ask the server to remove this very object.
 */
#include "transport/tcp_server_connection.h"

#include <algorithm>

#include "transport/tcp_server.h"

namespace zentrik {

TcpServerConnection::TcpServerConnection(TcpServer& server) : server_(server) {}

TcpServerConnection::~TcpServerConnection() {
  file_.Close();
  // A close only stops a socket that the server owns; it is closed here, exactly once. One
  // still attached is closed by the connection's own destructor.
  if (accepted_ != platform::kNoSocket && socket() != accepted_) platform::CloseSocket(accepted_);
}

// The id is stored before AdoptSocket, because whatever the connection reports from then on goes
// to the server under it.
int TcpServerConnection::Attach(int id, uint32_t uid, platform::SocketHandle socket,
                                const platform::SocketAddress& peer) {
  id_ = id;
  uid_ = uid;
  peer_ = peer;
  accepted_ = socket;
  // The server owns the socket: this connection's close stops it, its destruction closes it.
  return AdoptSocket(socket, true);
}

void TcpServerConnection::HandleMessage(unsigned message, uintptr_t wparam, intptr_t lparam) {
  InUse hold(*this);
  WindowProc(message, wparam, lparam);
}

// Each round offers all that remains and drops what the socket took. Of 10000 bytes with 4096
// taken, 5904 are offered after the next WaitStep. When a wait ends early the rest is not sent,
// and blocking_sent_ tells how much was.
int TcpServerConnection::SendBlocking(std::string_view bytes) {
  InUse hold(*this);
  ClearInterrupt();
  ArmDeadline();
  while (!bytes.empty()) {
    const int code = SendRaw(bytes, 0, true);
    if (code != platform::kSockWouldBlock) {
      if (code == 0) blocking_sent_ += static_cast<int>(bytes.size());
      return code;
    }
    blocking_sent_ += sent();
    bytes.remove_prefix(static_cast<size_t>(sent()));
    if (bytes.empty()) return code;
    if (!WaitStep()) return kInterrupted;
  }
  return 0;
}

int TcpServerConnection::StartFile(const std::string& name) {
  file_.Close();
  if (!file_.Open(name, platform::FileOpen::kReadExisting)) return kFileCannotRead;
  if (!file_.Size(&file_size_)) {
    file_.Close();
    return kFileReadFailed;
  }
  // Equal offsets mean that no block is waiting, so the first SendFileChunk reads from the file.
  block_offset_ = block_size_ = 0;
  file_sent_ = 0;
  return SendFileChunk();
}

// Moves at most one block. A 10000-byte file is read as 4096, 4096 and 1808 bytes, and the call
// after the last byte closes it. If the socket takes 1000 of a block, the next call sends the
// remaining 3096 without reading again. It returns 0 when the block went or nothing is left, which
// is what keeps the loop in SendFiles going.
int TcpServerConnection::SendFileChunk() {
  if (!file_.IsOpen()) return 0;
  InUse hold(*this);
  if (block_offset_ >= block_size_) {
    if (file_sent_ >= file_size_) {
      EndFileTransfer(0, "OK.");
      return 0;
    }
    const auto n = static_cast<uint32_t>(std::min<uint64_t>(kFileBlock, file_size_ - file_sent_));
    uint32_t got = 0;
    if (!file_.Read(block_.data(), n, &got) || got != n) {
      const int code = got != n ? kFileShortRead : kFileReadFailed;
      EndFileTransfer(code, "Error reading/sending file data.");
      return code;
    }
    block_offset_ = 0;
    block_size_ = n;
  }
  const int code = server_.SendTo(
      id_, std::string_view(block_.data() + block_offset_, block_size_ - block_offset_));
  const size_t taken = code == 0                           ? block_size_ - block_offset_
                       : code == platform::kSockWouldBlock ? static_cast<size_t>(sent())
                                                           : 0;
  block_offset_ += taken;
  file_sent_ += taken;
  if (code != 0 && code != platform::kSockWouldBlock)
    EndFileTransfer(code, "Error reading/sending file data.");
  return code;
}

// The file must be closed first: OnReadyToSend stays silent while one is open. An error of client
// 5 is reported with the prefix "[5] ", since the error event has no id of its own.
void TcpServerConnection::EndFileTransfer(int code, std::string_view text) {
  file_.Close();
  if (code != 0) {
    std::string message = "[" + std::to_string(id_) + "] ";
    message += text;
    server_.RaiseError(code, message);
  }
  OnReadyToSend();
}

// When no call holds this connection, the server destroys it inside this call, so no member may be
// touched afterwards.
void TcpServerConnection::OnDisconnected(int code) { server_.OnConnectionDisconnected(id_, code); }

int TcpServerConnection::OnData(std::string_view bytes, bool line_complete) {
  return server_.OnConnectionData(id_, bytes, line_complete);
}

void TcpServerConnection::OnError(int code, std::string_view text) {
  server_.RaiseError(code, text);
}

void TcpServerConnection::OnReadyToSend() {
  if (!sending_file()) server_.OnConnectionReadyToSend(id_);
}

}  // namespace zentrik

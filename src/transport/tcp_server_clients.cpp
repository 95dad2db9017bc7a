// What the application reads, sets and sends per connection id.
#include <string>

#include "transport/tcp_server.h"
#include "transport/tcp_server_connection.h"

namespace zentrik {
bool TcpServer::AcceptDataOf(int id) {
  TcpServerConnection* c = Lookup(id);
  return c && c->accept_data();
}

// The hold keeps the connection alive if a handler disconnects it during SetAcceptData, so its
// error text can still be read afterwards.
int TcpServer::SetAcceptDataOf(int id, bool on) {
  TcpServerConnection* c = Find(id);
  if (!c) return ReturnWithoutEpilogue(kIndexOutOfRange);
  InUse hold(*c);
  const int code = c->SetAcceptData(on);
  SetErrorText(c->last_error_text());
  return code;
}

// With a Timeout one send may go out in several parts, so the running total is returned; without
// one it is the connection's own sent().
int TcpServer::BytesSentOf(int id) {
  TcpServerConnection* c = Lookup(id);
  if (!c) return 0;
  return c->GetTimeout() != 0 ? c->blocking_sent() : c->sent();
}

bool TcpServer::ConnectedOf(int id) {
  TcpServerConnection* c = Lookup(id);
  return c && c->IsConnected();
}

// False removes the connection, as DisconnectClient does; true passes on to its SetConnected and
// leaves it in its slot.
int TcpServer::SetConnectedOf(int id, bool on) {
  if (!Find(id)) return ReturnWithoutEpilogue(kIndexOutOfRange);
  return Disconnect(id, on);
}

std::string TcpServer::ConnectionIdOf(int id) {
  TcpServerConnection* c = Find(id);
  if (!c) {
    set_last_error_code(kIndexOutOfRange);
    return {};
  }
  // A connection that has dropped keeps its id while a call is inside it, so event handlers can
  // still read it. ConnectionList applies the same test.
  if (!c->IsConnected() && c->in_use() == 0) return {};
  return std::to_string(id);
}

std::string TcpServer::EolOf(int id) {
  TcpServerConnection* c = Find(id);
  if (!c) {
    set_last_error_code(kIndexOutOfRange);
    return {};
  }
  return c->receive_buffer().eol();
}

// The connection keeps its own error text. It is copied to the server, with an empty or old text
// replaced too, because the application reads errors there.
int TcpServer::SetEolOf(int id, std::string_view eol) {
  TcpServerConnection* c = Find(id);
  if (!c) return ReturnWithoutEpilogue(kIndexOutOfRange);
  const int code = c->SetEol(eol);
  SetErrorText(c->last_error_text());
  return code;
}

std::string TcpServer::LocalAddressOf(int id) {
  TcpServerConnection* c = Find(id);
  if (!c) {
    set_last_error_code(kIndexOutOfRange);
    return {};
  }
  return c->GetLocalHost();
}

int TcpServer::MaxLineLengthOf(int id) {
  TcpServerConnection* c = Lookup(id);
  return c ? c->max_line_length() : 0;
}

int TcpServer::SetMaxLineLengthOf(int id, int length) {
  TcpServerConnection* c = Find(id);
  if (!c) return ReturnWithoutEpilogue(kIndexOutOfRange);
  const int code = c->SetMaxLineLength(length);
  SetErrorText(c->last_error_text());
  return code;
}

// Formats the peer address stored by Attach, so it needs no live socket and still answers during
// the disconnect event.
std::string TcpServer::RemoteHostOf(int id) {
  TcpServerConnection* c = Find(id);
  if (!c) {
    set_last_error_code(kIndexOutOfRange);
    return {};
  }
  const platform::SocketAddress& peer = c->peer();
  if (peer.family == platform::AddressFamily::kIPv6) return platform::FormatNumeric(peer);
  return platform::FormatIPv4(peer.ipv4());
}

int TcpServer::RemotePortOf(int id) {
  TcpServerConnection* c = Lookup(id);
  return c ? c->peer().port : 0;
}

bool TcpServer::LineModeOf(int id) {
  TcpServerConnection* c = Lookup(id);
  return c && c->receive_buffer().split_any();
}

int TcpServer::SetLineModeOf(int id, bool on) {
  TcpServerConnection* c = Find(id);
  if (!c) return ReturnWithoutEpilogue(kIndexOutOfRange);
  c->SetSplitAnyCrLf(on);
  return 0;
}

int TcpServer::TimeoutOf(int id) {
  TcpServerConnection* c = Lookup(id);
  return c ? c->GetTimeout() : 0;
}

int TcpServer::SetTimeoutOf(int id, int seconds) {
  TcpServerConnection* c = Find(id);
  if (!c) return ReturnWithoutEpilogue(kIndexOutOfRange);
  return c->SetTimeout(seconds);
}

// The hold makes RemoveConnection only unmap and mark the connection, so SetConnected still has a
// live object to close. The inner block ends the hold before Reap runs; otherwise the count would
// be at least 1 and Reap would pass it over. Called from a handler of this same connection, the
// count falls from 2 to 1, and the Reap after the outer call destroys it.
int TcpServer::Disconnect(int id, bool stay_connected) {
  ClearError();
  TcpServerConnection* c = Find(id);
  if (!c) return Fail(kBadConnectionId, "Invalid ConnectionId");
  int code;
  {
    InUse hold(*c);
    if (!stay_connected) RemoveConnection(id);
    code = c->SetConnected(stay_connected);
    SetErrorText(c->last_error_text());
  }
  Reap();  // unless a call is still running inside it, the connection goes now
  return code;
}

int TcpServer::InterruptClient(int id) {
  TcpServerConnection* c = Find(id);
  if (!c) return Fail(kBadConnectionId, "Invalid ConnectionId");
  c->Interrupt();
  return 0;
}

// A nonzero Timeout takes the waiting path. With 0 there is a single attempt that may return
// would-block with part of the bytes taken; the caller must then read the connection's sent() and
// offer the rest again, as SendFileChunk does.
int TcpServer::SendTo(int id, std::string_view bytes) {
  TcpServerConnection* c = Find(id);
  if (!c) return Fail(kBadConnectionId, "Invalid ConnectionId");
  if (c->GetTimeout() != 0) return c->SendBlocking(bytes);
  return c->SendRaw(bytes, 0, true);
}

int TcpServer::SendOutgoingData(int id, std::string_view bytes) {
  ClearError();
  TcpServerConnection* c = Find(id);
  if (!c) return Fail(kBadConnectionId, "Invalid ConnectionId");
  // Refused while a file is under way, since these bytes would land between two of its blocks.
  if (c->sending_file()) return Fail(kBusy, "Component is busy.");
  InUse hold(*c);
  // SendBlocking only adds to this count, so each new send by the application starts it again at
  // 0. SendTo leaves it alone, which lets a file sent in many blocks add up to one total.
  c->reset_blocking_sent();
  const int code = SendTo(id, bytes);
  SetErrorText(c->last_error_text());
  return code;
}

int TcpServer::SendLine(int id, std::string_view text) {
  ClearError();
  TcpServerConnection* c = Find(id);
  if (!c) return Fail(kBadConnectionId, "Invalid ConnectionId");
  if (c->sending_file()) return Fail(kBusy, "Component is busy.");
  std::string line(text);
  // The ending is fixed and does not follow the connection's EOL setting: "abc" goes out as 5
  // bytes.
  line += "\r\n";
  c->reset_blocking_sent();
  // A line is always sent whole, whatever the Timeout.
  const int code = c->SendBlocking(line);
  SetErrorText(c->last_error_text());
  return code;
}

}  // namespace zentrik

// Taking a new client: a slot, the application's consent, the defaults for new connections.
#include <memory>
#include <new>

#include "transport/tcp_server.h"
#include "transport/tcp_server_connection.h"

namespace zentrik {
namespace {

// Takes the pending client off the listening socket and closes it at once.
void RefusePending(platform::SocketHandle listener) {
  platform::SocketAddress peer;
  const platform::SocketHandle s = platform::Accept(listener, &peer);
  if (s != platform::kNoSocket) platform::CloseSocket(s);
}

}  // namespace

void TcpServer::Accept() {
  const int id = FindFreeSlot();
  if (id == 0) {
    RaiseError(kOutOfMemory, "Out of connection slots.");
    return RefusePending(socket_);
  }
  auto& slot = slots_[static_cast<size_t>(id - 1)];
  try {
    slot = std::make_unique<TcpServerConnection>(*this);
  } catch (const std::bad_alloc&) {
    // The listener goes on: only this client is turned away, and the slot stays free.
    RaiseError(kOutOfMemory, "Can't allocate new connection.");
    return RefusePending(socket_);
  }
  TcpServerConnection& c = *slot;
  c.ShareWindowOf(*this);
  // The component's state reaches the connection: its waits and deliveries end when the
  // object is being destroyed. The connection raises no event of its own.
  c.set_sink(sink());
  if (c.Init() != 0) {
    RemoveConnection(id);
    RaiseError(kOutOfMemory, "Can't initialize new connection.");
    return RefusePending(socket_);
  }
  platform::SocketAddress peer;
  const platform::SocketHandle s = platform::Accept(socket_, &peer);
  if (s == platform::kNoSocket) {
    const int code = platform::LastSocketError();
    SetErrorFromTable(code);
    std::string text = "ACCEPT: " + last_error_text();
    SetErrorText(text);
    RemoveConnection(id);
    return RaiseError(code, text);
  }
  if (const int code = c.SetMaxLineLength(default_line_length_); code != 0) {
    // Without a line buffer the connection could deliver nothing.
    RaiseError(code, "Can't allocate LineBuffer.");
    platform::CloseSocket(s);
    return RemoveConnection(id);
  }
  c.set_use_ipv6(use_ipv6());
  if (++uid_counter_ == 0) uid_counter_ = 1;
  const int attached = c.Attach(id, uid_counter_, s, peer);
  if (const int code = map_.Insert(s, id); code != 0) {
    RemoveConnection(id);  // closes the socket with the connection
    return RaiseError(code, "Can't map new socket. Connection killed.");
  }
  if (const int code = attached; code != 0)
    RaiseError(code, "Error attaching new connection (WSAAsyncSelect).");
  InUse hold(c);
  try {
    if (!ConfigureAccepted(c, id)) return;
  } catch (const std::bad_alloc&) {
    // Out of memory while asking the application or applying the settings: the client is
    // turned away, where it would stay accepted, half set up and never reported.
    RemoveConnection(id);
    throw;
  }
  ++connection_count_;
  c.set_reported();
  Raise(kEventConnected, {EventArg::Int(id), EventArg::Int(0), EventArg::Text("OK")});
}

// Asks the application, then applies the settings for new connections. False when the
// connection is gone: refused, or closed from inside the request event.
bool TcpServer::ConfigureAccepted(TcpServerConnection& c, int id) {
  const bool accept_data = c.accept_data();
  c.SetAcceptData(false);
  int32_t accept = 1;
  const std::string address = RemoteHostOf(id);
  Raise(kEventConnectionRequest,
        {EventArg::Text(address), EventArg::Int(RemotePortOf(id)), EventArg::IntRef(&accept)});
  if (accept == 0 || destroying() || c.closing() || !c.IsConnected()) {
    RemoveConnection(id);
    return false;
  }
  c.SetAcceptData(accept_data);
  c.SetInBufferSize(connection_in_buffer_);
  c.SetOutBufferSize(connection_out_buffer_);
  if (const int code = c.SetLinger(linger_); code != 0)
    RaiseError(code, "Error setting Linger option for new connection.");
  if (const int code = c.SetKeepAlive(keep_alive_); code != 0)
    RaiseError(code, "Error setting KeepAlive option for new connection.");
  c.SetOobInline(true);
  if (!default_eol_.empty()) {
    if (const int code = c.SetEol(default_eol_); code != 0)
      RaiseError(code, "Error setting default EOL for new connection.");
  }
  c.SetTimeout(default_timeout_);
  c.ClearDeadline();
  if (default_line_mode_) c.SetSplitAnyCrLf(true);
  if (no_delay_) {
    if (const int code = c.SetTcpNoDelay(true); code != 0)
      RaiseError(code, "Error setting TCP_NODELAY option for new connection.");
  }
  return !c.closing() && c.IsConnected();
}

}  // namespace zentrik

/*
 * Runs the listener and the table of client slots, and routes socket messages arriving at the
 * shared window. A socket handle leads through map_ to an id, and the id leads to a slot that owns
 * the connection. Slots and map must change together, so both are replaced, filled and emptied in
 * step. Removal has two stages: a connection with a call inside it is only marked, and a later
 * Reap destroys it. The slot table is sized before listening is first requested and keeps that
 * size from then on.
 */
#include "transport/tcp_server.h"

#include "framework/config_table.h"
#include "transport/tcp_server_connection.h"

namespace zentrik {

using platform::SocketAddress;

namespace {
constexpr int kMaxConnectionsFixed = 108;
}  // namespace

TcpServer::TcpServer() {
  SocketEngine::Init();
  SetMaxConnections(1000);
}

// Clearing the slots in the body, not leaving them to member destruction, means the connections go
// while the members of the server they refer to still exist.
TcpServer::~TcpServer() {
  platform::CancelBlockingCall();
  CloseListener();
  // The connections share this engine's window; they are destroyed first, the window last.
  for (int id = 1; id <= highest_slot_; ++id) {
    if (TcpServerConnection* c = Find(id)) map_.Remove(c->accepted_socket());
  }
  slots_.clear();
}

// The new map is built aside, so a failed Resize leaves the current slots and map untouched. The
// slot count is taken from map.size(), not from count, which keeps the two tables the same size.
int TcpServer::SetMaxConnections(int count) {
  if (listening_set_)
    return Fail(kMaxConnectionsFixed,
                "Can't change MaxConnections after setting Listening to True.");
  ConnectionMap map;
  if (const int code = map.Resize(count); code != 0) return Fail(code, "Out of memory.");
  // A refused size keeps the old table; a new one starts empty.
  slots_.clear();
  slots_.resize(static_cast<size_t>(map.size()));
  highest_slot_ = 0;
  map_ = std::move(map);
  return 0;
}

int TcpServer::SetListening(bool on) {
  if (!on) {
    Reap();
    CloseListener();
    return 0;
  }
  ClearError();
  // Set before any step that can fail, so even an unsuccessful start fixes the size of the slot
  // table.
  listening_set_ = true;
  if (listening()) return Fail(kAlreadyConnected, "RUDadere is already listening.");
  const bool v6 = use_ipv6();
  platform::SocketHandle s =
      platform::OpenSocket(v6 ? platform::AddressFamily::kIPv6 : platform::AddressFamily::kIPv4,
                           platform::SocketType::kStream, v6 ? 0 : 6 /* IPPROTO_TCP */);
  if (s == platform::kNoSocket) return platform::LastSocketError();
  SocketAddress local = v6 ? local_ipv6() : SocketAddress::IPv4(local_ipv4(), 0);
  local.port = static_cast<uint16_t>(local_port_);
  // From here each step runs only if the one before gave 0, and the first failure closes the new
  // socket. socket_ is assigned last, so listening() is true only for a socket that is bound,
  // listening and reporting to the window.
  int code = platform::SetIntOption(s,
                                    bind_exclusively_ ? platform::SocketOption::kExclusiveAddress
                                                      : platform::SocketOption::kReuseAddress,
                                    1);
  if (code == 0) code = platform::Bind(s, local);
  if (code == 0) code = platform::Listen(s, backlog_);
  if (code == 0)
    code = platform::AsyncSelect(s, window(), platform::kMsgListenSocket, platform::kFdAccept);
  if (code != 0) {
    platform::CloseSocket(s);
    return code;
  }
  socket_ = s;
  return 0;
}

// Notifications are switched off first, then the socket is closed and its queued messages are
// dropped. A message left in the queue could otherwise match a later listener that was given the
// same handle value.
void TcpServer::CloseListener() {
  if (socket_ == platform::kNoSocket) return;
  platform::AsyncSelect(socket_, window(), platform::kMsgListenSocket, 0);
  platform::CloseSocket(socket_);
  platform::RemoveQueuedMessages(window(), platform::kMsgListenSocket, socket_);
  socket_ = platform::kNoSocket;
}

int TcpServer::SetLocalPort(int port) {
  ClearError();
  if (listening())
    return Fail(kLocalPortBusy, "Cannot change LocalPort when RUDadere is Listening.");
  // Only the low 16 bits are kept: 8080 stays 8080, and 65536 becomes 0, which lets the system
  // choose a port.
  local_port_ = port & 0xFFFF;
  return 0;
}

// With port 0 configured, the real port is known only once the socket is bound, so it is read from
// the socket. The answer is 0 when not listening or when that read fails.
int TcpServer::GetLocalPort() {
  if (local_port_ != 0 || !listening()) return local_port_;
  SocketAddress bound;
  return platform::LocalAddress(socket_, &bound) == 0 ? bound.port : 0;
}

int TcpServer::SetLocalHost(std::string_view text) {
  if (listening())
    return Fail(kLocalHostBusy, "Cannot change LocalHost when RUDadere is Listening.");
  return SocketEngine::SetLocalHost(text);
}

int TcpServer::SetDefaultLineLength(int length) {
  // A buffer without room could never deliver anything.
  if (length <= 0) return Fail(kInvalidArgument, "MaxLineLength must be at least 1.");
  default_line_length_ = length;
  return 0;
}

int TcpServer::Shutdown() {
  if (const int code = SetListening(false); code != 0) return code;
  for (int id = 1; id <= highest_slot_; ++id)
    if (Find(id)) Disconnect(id, false);
  return 0;
}

int TcpServer::DoEvents() {
  WaitStep();
  SendFiles();
  return 0;
}

TcpServerConnection* TcpServer::Find(int id) const {
  if (id < 1 || id > static_cast<int>(slots_.size())) return nullptr;
  return slots_[static_cast<size_t>(id - 1)].get();
}

TcpServerConnection* TcpServer::Lookup(int id) {
  TcpServerConnection* c = Find(id);
  if (!c) SetErrorText("Invalid ConnectionId");
  return c;
}

// Returns the lowest free id, or 0 when the table is full. With ids 1 and 3 taken it gives 2 and
// highest_slot_ stays 3; the next call, once 2 is filled, gives 4 and raises it.
int TcpServer::FindFreeSlot() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i]) continue;
    const int id = static_cast<int>(i) + 1;
    if (id > highest_slot_) highest_slot_ = id;
    return id;
  }
  return 0;
}

// May be called repeatedly for one connection. While it is in use, only the call that really
// unmaps the socket adds to reap_count_; a repeat gets kNotFound and is not counted again.
void TcpServer::RemoveConnection(int id) {
  TcpServerConnection* c = Find(id);
  if (!c) return;
  const int code = map_.Remove(c->accepted_socket());
  if (c->in_use() > 0) {
    // Destroyed by Reap once the call running inside it has returned.
    if (code == 0)
      ++reap_count_;
    else if (code != ConnectionMap::kNotFound)
      RaiseError(code, "warning: error unmapping the socket.");
    c->set_closing();
    return;
  }
  slots_[static_cast<size_t>(id - 1)].reset();
  // highest_slot_ is an upper bound, not the exact top id. With 1 to 3 filled, removing 2 and then
  // 3 leaves it at 2 although slot 2 is empty, so loops up to it must accept a null Find.
  if (id == highest_slot_) --highest_slot_;
}

void TcpServer::Reap() {
  if (reap_count_ <= 0) return;
  for (int id = 1; id <= highest_slot_ && reap_count_ > 0; ++id) {
    TcpServerConnection* c = Find(id);
    if (c && c->closing() && c->in_use() == 0) {
      --reap_count_;
      RemoveConnection(id);
    }
  }
}

// wparam carries the socket handle. A message for a socket no longer in the map is swallowed, so a
// removed connection receives nothing more. The Reap after each dispatch destroys connections that
// were closed by a handler during it.
bool TcpServer::WindowProc(unsigned message, uintptr_t wparam, intptr_t lparam) {
  if (message == platform::kMsgTcpSocket) {
    Reap();
    int id = 0;
    if (map_.Find(wparam, &id) == 0) {
      if (TcpServerConnection* c = Find(id)) c->HandleMessage(message, wparam, lparam);
      Reap();
    }
    return true;
  }
  if (message == platform::kMsgListenSocket && wparam == socket_) {
    Reap();
    if ((static_cast<unsigned>(lparam) & 0xFFFF) == platform::kFdAccept) {
      Accept();
      Reap();
    }
    return true;
  }
  return SocketEngine::WindowProc(message, wparam, lparam);
}

void TcpServer::RaiseError(int code, std::string_view text) {
  Raise(kEventError, {EventArg::Int(code), EventArg::Text(text)});
}

}  // namespace zentrik

#include "transport/tcp_connection.h"

#include <algorithm>
#include <new>
#include <utility>

#include "framework/config_table.h"

namespace zentrik {

using platform::SocketAddress;

namespace {
constexpr unsigned kConnectingEvents =
    platform::kFdRead | platform::kFdWrite | platform::kFdConnect | platform::kFdClose;
constexpr unsigned kAcceptedEvents = platform::kFdRead | platform::kFdWrite | platform::kFdClose;
constexpr size_t kMaxLineLimit = 65536;
constexpr size_t kDefaultLineLength = 2048;

int HighWord(intptr_t lparam) {
  return static_cast<int>((static_cast<uintptr_t>(lparam) >> 16) & 0xFFFF);
}

// Receive errors that end the loop silently: the close that follows is reported by FD_CLOSE.
bool IsQuietReceiveError(int code) {
  return code == platform::kSockWouldBlock || code == platform::kSockNotSocket ||
         code == platform::kSockConnectionAborted || code == platform::kSockConnectionReset;
}
}  // namespace

TcpConnection::TcpConnection() = default;

TcpConnection::~TcpConnection() {
  // The destructor closes even a socket that belongs to the server.
  owned_elsewhere_ = false;
  ClearError();
  platform::CancelBlockingCall();
  CloseSocket();
}

int TcpConnection::Init() {
  SocketEngine::Init();
  remote_ipv4_ = 0;
  remote_ipv6_ = SocketAddress::AnyIPv6();
  remote_port_ = local_port_ = 0;
  close_code_ = 0;
  sent_ = 0;
  connected_ = connecting_ = in_receive_ = close_pending_ = closing_ = false;
  accept_data_ = true;
  linger_ = true;
  linger_time_ = 0;
  keep_alive_ = false;
  keep_alive_time_ = keep_alive_interval_ = 0;
  no_delay_ = owned_elsewhere_ = peer_close_deferred_ = read_posted_ = read_missed_ = false;
  read_unanswered_ = false;
  return buffer_.SetCapacity(kDefaultLineLength) ? 0 : kOutOfMemory;
}

// --- Remote and local end -------------------------------------------------------------

int TcpConnection::SetRemoteHost(std::string_view text) {
  ClearError();
  remote_host_.assign(text);
  if (firewall_.has_type()) {
    // Given to the firewall as text; resolved only if a direct connect follows.
    remote_unresolved_ = true;
    return 0;
  }
  if (socket_in_use())
    return Fail(kRemoteHostBusy,
                "You cannot change the RemoteHost at this time. A connection is in progress.");
  remote_unresolved_ = false;
  remote_ipv6_ = SocketAddress::AnyIPv6();
  remote_ipv4_ = 0;
  if (text.empty()) return 0;
  if (use_ipv6()) return ResolveIPv6(text, &remote_ipv6_, 0, platform::SocketType::kStream);
  platform::CancelBlockingCall();
  return ResolveHostIPv4(remote_host_, &remote_ipv4_);
}

std::string TcpConnection::GetRemoteHost() {
  if (firewall_.has_type()) return remote_host_;
  if (use_ipv6()) return platform::FormatNumeric(remote_ipv6_);
  return remote_ipv4_ ? platform::FormatIPv4(remote_ipv4_) : std::string();
}

int TcpConnection::SetRemotePort(int port) {
  ClearError();
  if (socket_in_use())
    return Fail(kRemotePortBusy,
                "You cannot change the RemotePort at this time. A connection is in progress.");
  remote_port_ = port;
  return 0;
}

int TcpConnection::SetLocalPort(int port) {
  ClearError();
  if (socket_in_use())
    return Fail(kLocalPortBusy,
                "You cannot change the LocalPort at this time. A connection is in progress.");
  local_port_ = port;
  return 0;
}

int TcpConnection::GetLocalPort() {
  ClearError();
  if (!socket_open()) return local_port_;
  SocketAddress a;
  return platform::LocalAddress(socket_, &a) == 0 ? a.port : 0;
}

std::string TcpConnection::GetLocalHost() {
  ClearError();
  SocketAddress a;
  if (connected_ && platform::LocalAddress(socket_, &a) == 0) {
    if (a.family == platform::AddressFamily::kIPv6) return platform::FormatNumeric(a);
    return platform::FormatIPv4(a.ipv4());
  }
  return SocketEngine::GetLocalHost();
}

// --- Connect ----------------------------------------------------------------------------

int TcpConnection::SetConnected(bool on) {
  ClearError();
  close_code_ = 0;
  if (!on) return Close(0);
  if (socket_open()) {
    if (socket_in_use())
      return Fail(kAlreadyConnected,
                  "Already connected. If you want to reconnect, close the current connection "
                  "first.");
    // Connecting anew from an event that reports the close: the closed socket goes now, and
    // the close that raised the event leaves the new one alone.
    CloseSocket();
    closing_ = false;
  }
  close_pending_ = false;
  peer_close_deferred_ = false;
  closed_by_peer_ = false;
  buffer_.Clear();
  buffer_.ClearPendingPartner();
  firewall_.ForgetNegotiation();
  return OpenAndConnect();
}

int TcpConnection::ReconnectToFirewall() {
  const bool accept = accept_data_;
  transcript().Close();
  CloseSocket();
  accept_data_ = accept;
  close_pending_ = peer_close_deferred_ = closed_by_peer_ = false;
  buffer_.Clear();
  return OpenAndConnect();
}

int TcpConnection::OpenAndConnect() {
  const bool via_firewall = firewall_.has_type();
  if (!via_firewall && remote_unresolved_) {
    // A text stored while a firewall type was set was never resolved.
    const std::string host = remote_host_;
    if (const int code = SetRemoteHost(host); code != 0) return code;
  }
  // The firewall has an IPv4 address only, so it is reached over IPv4 even with UseIPv6.
  const bool ipv6 = use_ipv6() && !via_firewall;
  const uint32_t address = via_firewall ? firewall_.address() : remote_ipv4_;
  const int port = via_firewall ? firewall_.port() : remote_port_;
  if (!ipv6 && address == 0)
    return Fail(kInvalidAddress, via_firewall ? "The FirewallHost address is invalid (0.0.0.0)."
                                              : "The RemoteHost address is invalid (0.0.0.0).");
  if (port == 0)
    return Fail(kPortZero,
                via_firewall
                    ? "The FirewallPort is invalid (0)."
                    : "RemotePort can't be zero. Please specify a valid service port number.");
  connected_ = false;
  bind_error_ = 0;
  const platform::SocketHandle s =
      platform::OpenSocket(ipv6 ? platform::AddressFamily::kIPv6 : platform::AddressFamily::kIPv4,
                           platform::SocketType::kStream, 0);
  if (s == platform::kNoSocket) return platform::LastSocketError();
  socket_ = s;
  ++socket_generation_;
  if (!ipv6) {
    const int code =
        platform::Bind(s, SocketAddress::IPv4(local_ipv4(), static_cast<uint16_t>(local_port_)));
    if (code != 0) {
      // The code is taken before the clean-up can overwrite it.
      bind_error_ = code;
      CloseSocket();
      return code;
    }
  }
  SetKeepAlive(keep_alive_);
  ApplyLinger(linger_);
  SetInBufferSize(in_buffer_size());
  SetOutBufferSize(out_buffer_size());
  SetOobInline(true);
  if (no_delay_) SetTcpNoDelay(true);
  ClearError();
  if (const int code =
          platform::AsyncSelect(s, window(), platform::kMsgTcpSocket, kConnectingEvents);
      code != 0) {
    CloseSocket();
    return code;
  }
  connecting_ = true;
  SocketAddress target = ipv6 ? remote_ipv6_ : SocketAddress::IPv4(address, 0);
  target.port = static_cast<uint16_t>(port);
  const int code = platform::Connect(s, target);
  if (code == 0 || code == platform::kSockWouldBlock) return 0;
  connecting_ = false;
  CloseSocket();
  return code;
}

int TcpConnection::AdoptSocket(platform::SocketHandle socket, bool owned_elsewhere) {
  socket_ = socket;
  ++socket_generation_;
  owned_elsewhere_ = owned_elsewhere;
  connected_ = true;
  connecting_ = false;
  close_pending_ = peer_close_deferred_ = false;
  buffer_.Clear();
  return platform::AsyncSelect(socket, window(), platform::kMsgTcpSocket, kAcceptedEvents);
}

// --- Window messages -------------------------------------------------------------------

bool TcpConnection::WindowProc(unsigned message, uintptr_t wparam, intptr_t lparam) {
  if (message != platform::kMsgTcpSocket || !socket_open() || wparam != socket_)
    return SocketEngine::WindowProc(message, wparam, lparam);
  OnSocketMessage(static_cast<unsigned>(lparam & 0xFFFF), HighWord(lparam), lparam);
  return true;
}

void TcpConnection::OnSocketMessage(unsigned event, int error, intptr_t lparam) {
  switch (event) {
    case platform::kFdRead:
      read_posted_ = false;
      read_unanswered_ = true;
      if (in_receive_)
        read_missed_ = true;
      else if (MayDeliver())
        RunReceive(ReceiveMode::kReadNotification);
      break;
    case platform::kFdWrite:
      OnReadyToSend();
      break;
    case platform::kFdConnect:
      OnConnectDone(error);
      break;
    case platform::kFdClose:
      OnPeerClose(lparam);
      break;
    default:
      break;
  }
}

void TcpConnection::OnConnectDone(int error) {
  connected_ = true;
  connecting_ = false;
  SetOobInline(true);
  if (error) {
    connected_ = false;
    firewall_.OnConnect(error);
    CloseSocket();
    return;
  }
  transcript().Open();
  firewall_.OnConnect(0);
}

void TcpConnection::OnPeerClose(intptr_t lparam) {
  if (connecting_) {
    if (!in_receive_) RunReceive(ReceiveMode::kReadNotification);
    return;
  }
  if (in_receive_) {
    // The running loop finishes first; the close follows when it has ended.
    NotePendingClose(lparam, true);
    return;
  }
  close_code_ = lparam;
  RunReceive(ReceiveMode::kDrainOnClose);
  if (socket_open() && !close_pending_) FinishPeerClose(lparam);
}

void TcpConnection::NotePendingClose(intptr_t code, bool by_peer) {
  close_pending_ = true;
  close_by_peer_ = by_peer;
  close_code_ = code;
}

void TcpConnection::TakeCloseAfterFailedSend(int code) {
  if (code != platform::kSockConnectionReset && code != platform::kSockConnectionAborted) return;
  // Inside the receive loop or a close, the notification that follows is taken as usual.
  if (!socket_open() || !connected_ || in_receive_ || closing_) return;
  OnPeerClose(static_cast<intptr_t>((static_cast<unsigned>(code) << 16) | platform::kFdClose));
}

bool TcpConnection::HasUndelivered() {
  if (!buffer_.empty()) return true;
  char probe;
  return socket_open() && platform::Receive(socket_, &probe, 1, platform::kMsgPeek) > 0;
}

bool TcpConnection::IdleConnectionUsable() {
  if (!IsConnected() || close_pending_ || !buffer_.empty()) return false;
  // Bytes or a close that came while the connection sat idle are announced by a notification
  // that stays queued until someone pumps. With none queued, and none handled without a read
  // after it, nothing came: the look at the queue is one call where the look at the socket
  // is a read (under Wine, one round trip to its server against two).
  if (!read_unanswered_ && !platform::HasQueuedMessage(window(), platform::kMsgTcpSocket))
    return true;
  read_unanswered_ = false;
  char probe;
  // Nothing to read and no end of the stream: the only answer of a connection still usable.
  return platform::Receive(socket_, &probe, 1, platform::kMsgPeek) < 0 &&
         platform::LastSocketError() == platform::kSockWouldBlock;
}

void TcpConnection::FinishPeerClose(intptr_t code) {
  // An orderly close waits while lines the peer sent before it are still to be read: the
  // engines read a reply line by line with AcceptData off in between, and applications may
  // read so too.
  if (HighWord(code) == 0 && !MayDeliver() && !destroying() && HasUndelivered()) {
    peer_close_deferred_ = true;
    NotePendingClose(code, true);
    return;
  }
  closed_by_peer_ = true;
  Close(static_cast<int>(code));
}

void TcpConnection::PostReadNotification() {
  if (read_posted_ || !socket_open()) return;
  // A queue with no room ends the call as out of memory; unmarked, a later call posts anew.
  if (!PostToSelf(platform::kMsgTcpSocket, socket_, platform::kFdRead)) throw std::bad_alloc();
  read_posted_ = true;
}

// --- Receive -----------------------------------------------------------------------------

int TcpConnection::Deliver(std::string_view bytes, bool line_complete) {
  RearmDeadlineAfterActivity();
  return firewall_.OnData(bytes, line_complete);
}

void TcpConnection::RunReceive(ReceiveMode mode) {
  in_receive_ = true;
  peer_close_deferred_ = false;
  const bool interrupt_was_pending = interrupt_pending();
  Receive(mode);
  in_receive_ = false;
  // An interrupt raised by a handler stops the delivery; once a wait step has taken it, the
  // lines still buffered must not wait for data that may never come.
  if (!interrupt_was_pending && interrupt_pending() && !buffer_.empty()) PostReadNotification();
  // A notification that a handler's own wait dispatched during the loop may announce data
  // that the loop did not read; the system sends no other until that data is read.
  if (read_missed_) {
    read_missed_ = false;
    if (MayDeliver()) PostReadNotification();
  }
  if (!close_pending_ || !socket_open()) return;
  close_pending_ = false;
  if (close_by_peer_) {
    FinishPeerClose(close_code_);
  } else {
    Close(static_cast<int>(close_code_));
  }
}

bool TcpConnection::Sweep(bool more_may_follow, bool orderly_peer_close) {
  std::string_view line;
  auto may_go_on = [&] {
    if (MayDeliver() && !destroying()) return true;
    // Kept for the reader when the peer's orderly close waits for it; otherwise nobody
    // will take it.
    if (!orderly_peer_close || destroying()) buffer_.Clear();
    return false;
  };
  while (buffer_.NextLine(&line)) {
    Deliver(line, true);
    if (!may_go_on()) return false;
  }
  const std::string_view rest = buffer_.TakePiece(more_may_follow);
  if (!rest.empty()) {
    Deliver(rest, false);
    if (!may_go_on()) return false;
  }
  return true;
}

int TcpConnection::Receive(ReceiveMode mode) {
  if (!socket_open() && mode != ReceiveMode::kBufferedOnly) return 0;
  if (!MayDeliver() || interrupt_pending() || destroying()) return 0;
  auto stopped = [&] { return !MayDeliver() || interrupt_pending() || destroying(); };
  // A read notification takes one read. The system announces anew every read that leaves
  // data behind, so reading on would leave one stale notification a read in the queue, each
  // costing a message and a failing read later.
  bool read_once = false;
  for (;;) {
    std::string_view line;
    while (buffer_.NextLine(&line)) {
      Deliver(line, true);
      if (stopped()) return 0;
    }
    if (mode == ReceiveMode::kBufferedOnly) return 0;
    const std::span<char> space = buffer_.FreeSpace();
    if (space.empty()) {
      const std::string_view piece = buffer_.TakePiece(true);
      if (!piece.empty()) {
        if (const int r = Deliver(piece, false); r != 0) return r;
      }
      if (stopped()) return 0;
      continue;
    }
    if (read_once) return 0;
    // A close the application asked for happens now; after the peer's close the stream
    // is still read to its end.
    if (close_pending_ && !close_by_peer_ && mode == ReceiveMode::kReadNotification) return 0;
    if (!socket_open()) return 0;
    const int n = platform::Receive(socket_, space.data(), space.size(), 0);
    read_unanswered_ = false;
    if (n > 0) {
      transcript().Record(TranscriptDirection::kReceived, {space.data(), static_cast<size_t>(n)});
      // The proxies of types 1 to 3 read their answers raw, never through the buffer.
      if (firewall_.NegotiatingRaw()) return Deliver({space.data(), static_cast<size_t>(n)}, false);
      buffer_.Commit(static_cast<size_t>(n));
    } else if (n < 0) {
      const int code = platform::LastSocketError();
      if (code != platform::kSockWouldBlock) receive_error_ = code;
      if (!IsQuietReceiveError(code))
        OnError(code, "socket error in recv: " + std::to_string(code));
      return code;
    }
    if (mode == ReceiveMode::kReadNotification && n > 0) {
      read_once = true;
      continue;
    }
    const bool peer_closed = n == 0;
    const bool orderly =
        peer_closed && (mode == ReceiveMode::kReadNotification || HighWord(close_code_) == 0);
    if (!Sweep(!peer_closed, orderly)) return 0;
    if (mode == ReceiveMode::kDrainBeforeClose) return 0;
    if (!peer_closed) {
      if (stopped()) return 0;
      continue;
    }
    // Carried out by RunReceive when the loop has ended.
    if (mode == ReceiveMode::kReadNotification) NotePendingClose(0, true);
    return 0;
  }
}

// --- Close -------------------------------------------------------------------------------

int TcpConnection::Close(int code) {
  if (!socket_open()) {
    CloseSocket();
    return 0;
  }
  platform::AsyncSelect(socket_, window(), 0, 0);
  if (in_receive_) {
    NotePendingClose(code, false);
    return 0;
  }
  // A handler that closes during the drain below adds nothing: this close goes on.
  if (closing_) return 0;
  closing_ = true;
  peer_close_deferred_ = false;
  close_by_peer_ = false;
  if (accept_data_) {
    in_receive_ = true;
    // After the peer's orderly close everything it sent is still read.
    Receive(closed_by_peer_ && HighWord(code) == 0 ? ReceiveMode::kDrainOnClose
                                                   : ReceiveMode::kDrainBeforeClose);
    in_receive_ = false;
  }
  close_pending_ = false;
  if (connected_) {
    connected_ = false;
    transcript().Close();
    const uint32_t generation = socket_generation_;
    const bool reporting = std::exchange(reporting_close_, true);
    firewall_.OnClosed(HighWord(code));
    reporting_close_ = reporting;
    if (generation != socket_generation_) return 0;
  }
  const int result = socket_open() ? CloseSocket() : 0;
  closing_ = false;
  return result;
}

int TcpConnection::CloseSocket() {
  int result = 0;
  if (socket_open()) {
    // Notifications still queued for this handle must not reach a socket that reuses it.
    platform::RemoveQueuedMessages(window(), platform::kMsgTcpSocket, socket_);
    if (!owned_elsewhere_) result = platform::CloseSocket(socket_);
    socket_ = platform::kNoSocket;
  }
  sent_ = 0;
  receive_error_ = 0;
  connected_ = connecting_ = false;
  accept_data_ = true;
  in_receive_ = false;
  read_posted_ = read_missed_ = read_unanswered_ = false;
  peer_close_deferred_ = false;
  return result;
}

// --- Send --------------------------------------------------------------------------------

int TcpConnection::SendRaw(std::string_view bytes, int flags, bool strict) {
  ClearError();
  if ((strict && firewall_.negotiating()) || !connected_ || !socket_open()) {
    platform::SetLastSocketError(platform::kSockNotConnected);
    return platform::kSockNotConnected;
  }
  sent_ = 0;
  if (bytes.empty()) return 0;
  // The system announces room again only after it has refused a send, never after taking
  // part of one; so the rest goes on until it refuses or everything is taken.
  size_t taken = 0;
  while (taken < bytes.size()) {
    const std::string_view rest = bytes.substr(taken);
    const int n = platform::Send(socket_, rest.data(), rest.size(), flags);
    if (n < 0) {
      const int code = platform::LastSocketError();
      if (taken == 0 || code != platform::kSockWouldBlock) return code;
      break;
    }
    if (n == 0) break;
    RearmDeadlineAfterActivity();
    taken += static_cast<size_t>(n);
    sent_ = static_cast<int>(taken);
    transcript().Record(TranscriptDirection::kSent, rest.substr(0, static_cast<size_t>(n)));
  }
  if (taken == bytes.size()) return 0;
  platform::SetLastSocketError(platform::kSockWouldBlock);
  return platform::kSockWouldBlock;
}

// --- Settings ----------------------------------------------------------------------------

void TcpConnection::ChangeAcceptData(bool on) {
  accept_data_ = on;
  if (connected_) {
    if (on) PostReadNotification();
  } else if (socket_open() && GetTimeout() >= 0 && !in_receive_) {
    RunReceive(ReceiveMode::kAcceptDataIdle);
  }
}

int TcpConnection::SetEol(std::string_view eol) {
  ClearError();
  buffer_.SetEol(eol);
  if (connected_) PostReadNotification();
  return 0;
}

void TcpConnection::SetSplitAnyCrLf(bool on) {
  buffer_.set_split_any(on);
  buffer_.SetEol(on ? "\r\n" : "");
  buffer_.ClearPendingPartner();
}

int TcpConnection::SetMaxLineLength(int length) {
  ClearError();
  if (socket_in_use())
    return Fail(kMaxLineLengthBusy,
                "You cannot change MaxLineLength at this time. A connection is in progress.");
  // A buffer without room could hold no line at all.
  if (length <= 0) return kInvalidArgument;
  const size_t capacity = std::min(static_cast<size_t>(length), kMaxLineLimit);
  return buffer_.SetCapacity(capacity) ? 0 : kOutOfMemory;
}

int TcpConnection::ApplyLinger(bool on) {
  if (!socket_open()) return 0;
  // Off resets the connection at close; on with a time lingers that long; on without one
  // leaves the system's graceful close.
  if (!on) return platform::SetLinger(socket_, true, 0);
  if (linger_time_) return platform::SetLinger(socket_, true, static_cast<uint16_t>(linger_time_));
  return platform::SetLinger(socket_, false, 0);
}

int TcpConnection::SetLinger(bool on) {
  ClearError();
  if (const int code = ApplyLinger(on); code != 0) return code;
  linger_ = on;
  return 0;
}

int TcpConnection::SetKeepAlive(bool on) {
  ClearError();
  keep_alive_ = on;
  if (!socket_open()) return 0;
  if (const int code = platform::SetIntOption(socket_, platform::SocketOption::kKeepAlive, on);
      code != 0) {
    int actual = 0;
    platform::GetIntOption(socket_, platform::SocketOption::kKeepAlive, &actual);
    keep_alive_ = actual != 0;
    return code;
  }
  if (on && (keep_alive_time_ || keep_alive_interval_))
    return platform::SetKeepAliveValues(
        socket_, true, keep_alive_time_ ? static_cast<uint32_t>(keep_alive_time_) : 7200000u,
        keep_alive_interval_ ? static_cast<uint32_t>(keep_alive_interval_) : 1000u);
  return 0;
}

int TcpConnection::SetTcpNoDelay(bool on) {
  ClearError();
  if (socket_open()) {
    if (const int code = platform::SetIntOption(socket_, platform::SocketOption::kNoDelay, on);
        code != 0)
      return code;
  }
  no_delay_ = on;
  return 0;
}

int TcpConnection::SetOobInline(bool on) {
  ClearError();
  if (!socket_open()) return 0;
  return platform::SetIntOption(socket_, platform::SocketOption::kOobInline, on);
}

// --- Config ------------------------------------------------------------------------------

struct TcpConnection::Settings {
  using E = TcpConnection;
  static int AutoDetect(E& e, ConfigRequest& r, ConfigAnswer& a) {
    if (r.is_query) return EngineBase::AnswerBool(a, e.firewall_.auto_detect());
    return e.firewall_.SetAutoDetect(r.ValueIsTrue());
  }
  static int Host(E& e, ConfigRequest& r, ConfigAnswer& a) {
    if (r.is_query) return e.AnswerText(a, e.firewall_.GetHostText());
    return e.firewall_.SetHost(r.value);
  }
  static int Port(E& e, ConfigRequest& r, ConfigAnswer& a) {
    if (r.is_query) return e.AnswerInt(a, e.firewall_.port());
    e.firewall_.set_port(ParseDecimal(r.value));
    return 0;
  }
  static int Type(E& e, ConfigRequest& r, ConfigAnswer& a) {
    if (r.is_query) return e.AnswerInt(a, e.firewall_.type());
    e.firewall_.SetType(ParseDecimal(r.value));
    return 0;
  }
  static int User(E& e, ConfigRequest& r, ConfigAnswer& a) {
    if (r.is_query) return e.AnswerText(a, e.firewall_.user());
    e.firewall_.SetUser(r.value);
    return 0;
  }
  static int Password(E& e, ConfigRequest& r, ConfigAnswer& a) {
    if (r.is_query) return e.AnswerText(a, e.firewall_.password());
    e.firewall_.SetPassword(r.value);
    return 0;
  }
  static int Data(E&, ConfigRequest&, ConfigAnswer& a) {
    a.text = "";
    return 0;
  }
  static int MaxLineLength(E& e, ConfigRequest& r, ConfigAnswer& a) {
    if (r.is_query) return e.AnswerInt(a, e.max_line_length());
    return e.SetMaxLineLength(ParseDecimal(r.value));
  }
  static int SocketHandle(E& e, ConfigRequest& r, ConfigAnswer& a) {
    if (!r.is_query) return e.SocketEngine::Config(r, a);
    return e.AnswerInt(a, e.socket_open() ? static_cast<int32_t>(e.socket_) : -1);
  }
  static int InBufferSize(E& e, ConfigRequest& r, ConfigAnswer& a) {
    if (r.is_query) return e.AnswerInt(a, e.in_buffer_size());
    return e.SetInBufferSize(ParseDecimal(r.value));
  }
  static int OutBufferSize(E& e, ConfigRequest& r, ConfigAnswer& a) {
    if (r.is_query) return e.AnswerInt(a, e.out_buffer_size());
    return e.SetOutBufferSize(ParseDecimal(r.value));
  }
  static int NoDelay(E& e, ConfigRequest& r, ConfigAnswer& a) {
    if (r.is_query) return EngineBase::AnswerBool(a, e.no_delay_);
    return e.SetTcpNoDelay(r.ValueIsTrue());
  }
  static int SplitCrLf(E& e, ConfigRequest& r, ConfigAnswer& a) {
    if (r.is_query) return EngineBase::AnswerBool(a, e.buffer_.split_any());
    e.SetSplitAnyCrLf(r.ValueIsTrue());
    return 0;
  }
  static int KeepAlive(E& e, ConfigRequest& r, ConfigAnswer& a) {
    if (r.is_query) return e.AnswerInt(a, e.keep_alive_ ? 1 : 0);
    return e.SetKeepAlive(r.ValueIsTrue());
  }
  static int KeepAliveTime(E& e, ConfigRequest& r, ConfigAnswer& a) {
    if (r.is_query) return e.AnswerInt(a, e.keep_alive_time_);
    e.keep_alive_time_ = ParseDecimal(r.value);
    return e.SetKeepAlive(e.keep_alive_time_ > 0 || e.keep_alive_interval_ > 0 || e.keep_alive_);
  }
  static int KeepAliveInterval(E& e, ConfigRequest& r, ConfigAnswer& a) {
    if (r.is_query) return e.AnswerInt(a, e.keep_alive_interval_);
    e.keep_alive_interval_ = ParseDecimal(r.value);
    return e.SetKeepAlive(e.keep_alive_interval_ > 0 || e.keep_alive_time_ > 0 || e.keep_alive_);
  }
  static int LingerTime(E& e, ConfigRequest& r, ConfigAnswer& a) {
    if (r.is_query) return e.AnswerInt(a, e.linger_time_);
    e.linger_time_ = ParseDecimal(r.value);
    return e.SetLinger(e.linger_);
  }

  static inline const Setting<E> kTable[] = {
      {"FirewallAutoDetect", &AutoDetect},
      {"FirewallHost", &Host},
      {"FirewallPort", &Port},
      {"FirewallType", &Type},
      {"FirewallUser", &User},
      {"FirewallPassword", &Password},
      {"FirewallData", &Data},
      {"MaxLineLength", &MaxLineLength},
      {"SocketHandle", &SocketHandle},
      {"InBufferSize", &InBufferSize},
      {"OutBufferSize", &OutBufferSize},
      {"TcpNoDelay", &NoDelay},
      {"SplitCRLF", &SplitCrLf},
      {"TCPKeepAlive", &KeepAlive},
      {"KeepAliveTime", &KeepAliveTime},
      {"KeepAliveInterval", &KeepAliveInterval},
      {"LingerTime", &LingerTime},
  };
};

int TcpConnection::Config(ConfigRequest& request, ConfigAnswer& answer) {
  return RunSettings(*this, Settings::kTable, request, answer,
                     [&] { return SocketEngine::Config(request, answer); });
}

}  // namespace zentrik

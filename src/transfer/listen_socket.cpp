#include "transfer/listen_socket.h"

#include <algorithm>
#include <string>

#include "framework/text/string_helpers.h"
#include "platform/message_loop.h"

namespace zentrik {
namespace {

struct PortRange {
  int first;
  int last;
};

// "first-last"; a single number, a trailing hyphen or a smaller second number all mean the
// first port alone.
PortRange ParseRange(std::string_view text) {
  const size_t hyphen = text.find('-');
  const std::string first_text(text.substr(0, hyphen));
  const std::string last_text(hyphen == std::string_view::npos ? "" : text.substr(hyphen + 1));
  const int first = std::clamp(ParseDecimal(first_text), 0, 65535);
  const int last = std::clamp(ParseDecimal(last_text), first, 65535);
  return {first, last};
}

}  // namespace

ListenSocket::~ListenSocket() { CloseListener(); }

int ListenSocket::CloseListener() {
  if (listener_ != platform::kNoSocket) platform::CloseSocket(listener_);
  listener_ = platform::kNoSocket;
  return 0;
}

int ListenSocket::Listen(uint16_t port, std::string_view range) {
  const PortRange ports = range.empty() ? PortRange{port, port} : ParseRange(range);
  CloseListener();
  const bool ipv6 = use_ipv6();
  const platform::SocketHandle s =
      platform::OpenSocket(ipv6 ? platform::AddressFamily::kIPv6 : platform::AddressFamily::kIPv4,
                           platform::SocketType::kStream, 0);
  if (s == platform::kNoSocket) return platform::LastSocketError();
  // No SO_REUSEADDR: with it two listeners could share a port and busy ports would not be
  // skipped.
  // A range is searched from the port after the one this socket listened on last, round to
  // its start: a server that connects late to the port announced for an earlier transfer or
  // command must find nobody there, not the listener of the next one.
  const int count = ports.last - ports.first + 1;
  const int after_last = listen_port_ >= ports.first && listen_port_ < ports.last
                             ? listen_port_ + 1 - ports.first
                             : 0;
  int code = 0;
  for (int i = 0; i < count; ++i) {
    platform::SocketAddress local =
        ipv6 ? platform::SocketAddress::AnyIPv6() : platform::SocketAddress::IPv4(0, 0);
    local.port = static_cast<uint16_t>(ports.first + (after_last + i) % count);
    code = platform::Bind(s, local);
    const bool busy = code == 10048 || code == 10013;
    if (code == 0 || !busy) break;
  }
  if (code == 0) code = platform::Listen(s, 1) == 0 ? 0 : platform::LastSocketError();
  if (code == 0)
    code = platform::AsyncSelect(s, window(), platform::kMsgListenSocket, platform::kFdAccept);
  if (code != 0) {
    platform::CloseSocket(s);
    return code;
  }
  listener_ = s;
  listen_port_ = GetListenPort();
  return 0;
}

uint16_t ListenSocket::GetListenPort() const {
  platform::SocketAddress local;
  if (listener_ == platform::kNoSocket || platform::LocalAddress(listener_, &local) != 0) return 0;
  return local.port;
}

bool ListenSocket::WindowProc(unsigned message, uintptr_t wparam, intptr_t lparam) {
  if (message == platform::kMsgListenSocket && listener_ != platform::kNoSocket &&
      wparam == static_cast<uintptr_t>(listener_)) {
    if ((lparam & 0xFFFF) == platform::kFdAccept) AcceptOne();
    return true;
  }
  return TcpConnection::WindowProc(message, wparam, lparam);
}

bool ListenSocket::FromExpectedPeer(const platform::SocketAddress& peer) const {
  if (!expected_peer_) return true;
  const platform::SocketAddress& want = *expected_peer_;
  if (want.family == platform::AddressFamily::kIPv4 && peer.family == want.family)
    return peer.ipv4() == want.ipv4();
  return peer.family == want.family && peer.bytes == want.bytes;
}

void ListenSocket::AcceptOne() {
  if (socket_open()) CloseSocket();
  platform::SocketAddress peer;
  platform::SocketHandle s = platform::Accept(listener_, &peer);
  // Someone else came first: the listener goes on waiting for the server, whose connection
  // may already be queued behind.
  while (s != platform::kNoSocket && !FromExpectedPeer(peer)) {
    platform::CloseSocket(s);
    s = platform::Accept(listener_, &peer);
    if (s == platform::kNoSocket && platform::LastSocketError() == platform::kSockWouldBlock) {
      // Asked for anew, so that the next connection is reported on every system.
      platform::AsyncSelect(listener_, window(), platform::kMsgListenSocket, platform::kFdAccept);
      return;
    }
  }
  CloseListener();
  if (s == platform::kNoSocket) {
    OnError(kAcceptFailed, "Failed to accept new socket.");
    return;
  }
  Take(s);
}

void ListenSocket::Take(platform::SocketHandle s) {
  // The connection stays open without its notifications: the owner hears of the failure and
  // decides what to do with it.
  const int select_failed = AdoptSocket(s, false);
  SetInBufferSize(in_buffer_size());
  SetOutBufferSize(out_buffer_size());
  if (select_failed != 0)
    OnError(kAcceptSelectFailed, "Error calling WSAAsyncSelect on new socket.");
  OnConnected(0);
}

void ListenSocket::TakeWaitingConnection() {
  if (listener_ == platform::kNoSocket) return;
  platform::SocketHandle s = platform::kNoSocket;
  if (!socket_open()) {
    platform::SocketAddress peer;
    s = platform::Accept(listener_, &peer);
    while (s != platform::kNoSocket && !FromExpectedPeer(peer)) {
      platform::CloseSocket(s);
      s = platform::Accept(listener_, &peer);
    }
  }
  CloseListener();
  // Nothing waiting is no failure: the server simply did not connect.
  if (s != platform::kNoSocket) Take(s);
}

}  // namespace zentrik

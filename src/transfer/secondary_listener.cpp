#include "transfer/secondary_listener.h"

#include <algorithm>
#include <string>

#include "framework/text/string_helpers.h"
#include "platform/message_loop.h"

namespace zentrik {
namespace {
using platform::SocketAddress;

constexpr int kPortMax = 65535;
constexpr int kAccessDenied = 10013;

int ClampPort(int32_t value) { return std::clamp<int32_t>(value, 0, kPortMax); }

std::string Describe(EngineBase& engine, int code) {
  if (code == 0) return "OK";
  if (engine.last_error_text().empty()) engine.SetErrorFromTable(code);
  return engine.last_error_text();
}
}  // namespace

ListenSocket::~ListenSocket() { CloseListener(); }

int ListenSocket::CloseListener() {
  if (listener_ != platform::kNoSocket) {
    platform::RemoveQueuedMessages(window(), platform::kMsgTcpSocket, listener_);
    platform::CloseSocket(listener_);
  }
  listener_ = platform::kNoSocket;
  return 0;
}

int ListenSocket::Listen(uint16_t port, std::string_view range) {
  int first = port;
  int last = port;
  if (!range.empty()) {
    const size_t dash = range.find('-');
    const std::string_view low = range.substr(0, dash);
    const std::string_view high = dash == std::string_view::npos ? "" : range.substr(dash + 1);
    first = ClampPort(ParseDecimal(low));
    last = std::max(ClampPort(ParseDecimal(high)), first);
  }
  CloseListener();
  const auto family = use_ipv6() ? platform::AddressFamily::kIPv6 : platform::AddressFamily::kIPv4;
  listener_ = platform::OpenSocket(family, platform::SocketType::kStream, 0);
  if (listener_ == platform::kNoSocket) return platform::LastSocketError();
  // No SO_REUSEADDR: with it two objects could share a port and take each other's
  // connections, and a busy port would not be skipped.
  int code = BindInRange(static_cast<uint16_t>(first), static_cast<uint16_t>(last));
  if (code == 0 && platform::Listen(listener_, 1) != 0) code = platform::LastSocketError();
  if (code == 0 &&
      platform::AsyncSelect(listener_, window(), platform::kMsgTcpSocket, platform::kFdAccept) != 0)
    code = platform::LastSocketError();
  if (code != 0) {
    CloseListener();
    return code;
  }
  listen_port_ = GetListenPort();
  return 0;
}

int ListenSocket::BindInRange(uint16_t first, uint16_t last) {
  SocketAddress local = use_ipv6() ? SocketAddress::AnyIPv6() : SocketAddress::IPv4(0, 0);
  for (int p = first; p <= last; ++p) {
    local.port = static_cast<uint16_t>(p);
    if (platform::Bind(listener_, local) == 0) return 0;
    const int code = platform::LastSocketError();
    const bool busy = code == platform::kSockAddressInUse || code == kAccessDenied;
    if (!busy || p == last) return code != 0 ? code : platform::kSockAddressInUse;
  }
  return platform::kSockAddressInUse;
}

uint16_t ListenSocket::GetListenPort() const {
  SocketAddress local;
  if (listener_ == platform::kNoSocket || platform::LocalAddress(listener_, &local) != 0) return 0;
  return local.port;
}

bool ListenSocket::WindowProc(unsigned message, uintptr_t wparam, intptr_t lparam) {
  const unsigned event = static_cast<unsigned>(lparam) & 0xFFFF;
  if (message == platform::kMsgTcpSocket && listener_ != platform::kNoSocket &&
      wparam == listener_) {
    if (event == platform::kFdAccept) Accept(true);
    return true;
  }
  return TcpConnection::WindowProc(message, wparam, lparam);
}

bool ListenSocket::FromExpectedPeer(const SocketAddress& peer) const {
  if (!expected_peer_) return true;
  const SocketAddress& want = *expected_peer_;
  if (want.family != peer.family) {
    // An IPv4 peer seen through an IPv6 socket arrives as a mapped address.
    const bool mapped = peer.family == platform::AddressFamily::kIPv6 &&
                        want.family == platform::AddressFamily::kIPv4 &&
                        std::all_of(peer.bytes.begin(), peer.bytes.begin() + 10,
                                    [](uint8_t b) { return b == 0; }) &&
                        peer.bytes[10] == 0xFF && peer.bytes[11] == 0xFF &&
                        std::equal(peer.bytes.begin() + 12, peer.bytes.end(), want.bytes.begin());
    return mapped;
  }
  const size_t n = want.family == platform::AddressFamily::kIPv4 ? 4 : 16;
  return std::equal(want.bytes.begin(), want.bytes.begin() + static_cast<long>(n),
                    peer.bytes.begin());
}

void ListenSocket::TakeWaitingConnection() {
  if (listener_ != platform::kNoSocket && !socket_open()) Accept(false);
  CloseListener();
}

void ListenSocket::Accept(bool report_failure) {
  if (socket_open()) CloseSocket();
  SocketAddress peer;
  const platform::SocketHandle accepted = platform::Accept(listener_, &peer);
  if (accepted != platform::kNoSocket && !FromExpectedPeer(peer)) {
    // Someone else's connection: refuse it and go on waiting for the expected peer.
    platform::CloseSocket(accepted);
    if (!report_failure) CloseListener();
    return;
  }
  CloseListener();
  if (accepted == platform::kNoSocket) {
    if (report_failure) ListenerError(kAcceptFailed, "Failed to accept new socket.");
    return;
  }
  AdoptSocket(accepted, false);
  SetInBufferSize(in_buffer_size());
  SetOutBufferSize(out_buffer_size());
  ListenerConnected(0, "OK");
}

void ListenSocket::OnConnected(int code) { ListenerConnected(code, Describe(*this, code)); }

void ListenSocket::OnDisconnected(int code) { ListenerDisconnected(code, Describe(*this, code)); }

}  // namespace zentrik

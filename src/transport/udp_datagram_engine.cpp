/*
 * Owns the one socket that the datagram engines share, along with the guards of its receive loop
 * and the options kept for it. Socket notifications arrive in WindowProc, which runs Receive
 * through ReceiveNotified or calls FireReadyToSend. Option setters store their value while the
 * socket is closed, and ApplySocketOptions sends the stored values to a new one. Handlers can call
 * Close in the middle of a delivery, so receiving_, draining_ and close_pending_ delay the real
 * close until the loop has returned.
 */
#include "transport/udp_datagram_engine.h"

#include <new>

#include "platform/datagram_options.h"

namespace zentrik {

using platform::AddressFamily;
using platform::DatagramOption;
using platform::SocketAddress;
using platform::SocketOption;

namespace {
constexpr uint32_t kBroadcast = 0xFFFFFFFF;
}  // namespace

DatagramEngine::~DatagramEngine() {
  platform::CancelBlockingCall();
  if (socket_ != platform::kNoSocket) {
    platform::CloseSocket(socket_);
    socket_ = platform::kNoSocket;
  }
}

bool DatagramEngine::SetCapacity(size_t capacity) {
  try {
    // One spare byte, so that the data can be NUL-terminated.
    std::vector<char> fresh(capacity + 1);
    // Swapped only after the allocation succeeded, so a failure leaves the old buffer and
    // capacity_ in step.
    buffer_.swap(fresh);
  } catch (const std::bad_alloc&) {
    return false;
  }
  capacity_ = capacity;
  return true;
}

int DatagramEngine::SetAcceptData(bool on) {
  ClearError();
  accept_data_ = on;
  // ReceiveNotified reads nothing while AcceptData is off, and Winsock sends no further read
  // notice until a receive is tried; the posted message starts the loop on what has waited.
  if (on && socket_ != platform::kNoSocket) PostToSelf(socket_message_, socket_, platform::kFdRead);
  return 0;
}

int DatagramEngine::SetDontRoute(bool on) {
  ClearError();
  dont_route_ = on;
  if (socket_ == platform::kNoSocket) return 0;
  return platform::SetDatagramOption(socket_, DatagramOption::kDontRoute, on ? 1 : 0);
}

int DatagramEngine::SetTimeToLive(int value) {
  time_to_live_ = value;
  if (value == 0 || socket_ == platform::kNoSocket) return 0;
  int code;
  int actual = 0;
  if (use_ipv6()) {
    code = platform::SetDatagramOption(socket_, DatagramOption::kUnicastHops, value);
    if (code) platform::GetDatagramOption(socket_, DatagramOption::kUnicastHops, &actual);
  } else {
    code = platform::SetIntOption(socket_, SocketOption::kTimeToLive, value);
    if (code) platform::GetIntOption(socket_, SocketOption::kTimeToLive, &actual);
  }
  // On failure the member takes the value read back from the system, not the one that was refused.
  if (code) time_to_live_ = actual;
  return code;
}

int DatagramEngine::SetQosFlags(int value) {
  // Zero is sent to the system only to undo an earlier nonzero value.
  if (value == 0 && qos_flags_ == 0) return 0;
  if (socket_ == platform::kNoSocket) {
    qos_flags_ = value;
    return 0;
  }
  const int code = platform::SetIntOption(socket_, SocketOption::kTypeOfService, value);
  if (code == 0) qos_flags_ = value;
  return code;
}

int DatagramEngine::GetQosFlags() {
  ClearError();
  if (socket_ != platform::kNoSocket) {
    int value = 0;
    if (platform::GetIntOption(socket_, SocketOption::kTypeOfService, &value) == 0)
      qos_flags_ = value;
  }
  return qos_flags_;
}

void DatagramEngine::ClearRemote() {
  remote_ipv4_ = 0;
  remote_ipv6_ = SocketAddress::AnyIPv6();
}

int DatagramEngine::ResolveRemote(std::string_view text, bool broadcast_first,
                                  platform::SocketType type) {
  ClearRemote();
  if (text.empty()) return 0;
  const bool broadcast = text == "255.255.255.255";
  if (broadcast && broadcast_first) {
    remote_ipv4_ = kBroadcast;
    return 0;
  }
  platform::CancelBlockingCall();
  if (use_ipv6()) return ResolveIPv6(text, &remote_ipv6_, 0, type);
  if (broadcast) {
    remote_ipv4_ = kBroadcast;
    return 0;
  }
  const std::string host(text);
  uint32_t address = 0;
  if (platform::ParseIPv4(host, &address)) {
    remote_ipv4_ = address;
    return 0;
  }
  const int code = platform::ResolveIPv4(host, &address);
  if (code == 0) remote_ipv4_ = address;
  return code == platform::kSockNotInitialised ? 0 : code;
}

std::string DatagramEngine::GetRemoteHost() {
  ClearError();
  if (use_ipv6()) return platform::FormatNumeric(remote_ipv6_);
  return remote_ipv4_ ? platform::FormatIPv4(remote_ipv4_) : std::string();
}

SocketAddress DatagramEngine::RemoteAddress(uint16_t port) const {
  if (use_ipv6()) {
    SocketAddress a = remote_ipv6_;
    a.family = AddressFamily::kIPv6;
    a.port = port;
    return a;
  }
  return SocketAddress::IPv4(remote_ipv4_, port);
}

std::string DatagramEngine::SourceText(const SocketAddress& from) {
  return from.family == AddressFamily::kIPv6 ? platform::FormatNumeric(from)
                                             : platform::FormatIPv4(from.ipv4());
}

int DatagramEngine::CloseSocket() {
  int code = 0;
  if (socket_ != platform::kNoSocket) {
    const platform::SocketHandle old = socket_;
    socket_ = platform::kNoSocket;
    code = platform::CloseSocket(old);
    // A handle may be reused at once: no stale notification may reach its next owner.
    platform::RemoveQueuedMessages(window(), socket_message_, old);
  }
  accept_data_ = true;
  receiving_ = false;
  return code;
}

int DatagramEngine::Close() {
  if (socket_ == platform::kNoSocket) {
    // There is no socket to close, but the call still resets AcceptData and the receiving flag.
    CloseSocket();
    return 0;
  }
  // A handler inside a delivery or a drain: the running loop closes when it regains control,
  // so a peer that keeps sending cannot drive drains inside drains.
  if (receiving_ || draining_) {
    close_pending_ = true;
    return 0;
  }
  if (accept_data_) {
    // A handler that calls Close during this drain only sets close_pending_, which is cleared
    // below because the close follows anyway.
    draining_ = true;
    Receive(1);
    draining_ = false;
  }
  close_pending_ = false;
  return CloseSocket();
}

void DatagramEngine::ReceiveNotified() {
  // The receiving flag stops a nested loop when a handler pumps messages and another read notice
  // arrives.
  if (!accept_data_ || receiving_) return;
  receiving_ = true;
  Receive(0);
  receiving_ = false;
  // receiving_ is off again by now, so Close goes through: it drains what is waiting, then closes.
  if (close_pending_ && !destroying()) Close();
}

bool DatagramEngine::WindowProc(unsigned message, uintptr_t wparam, intptr_t lparam) {
  // Notices carry the handle in wparam; one for a handle no longer held goes to the base class.
  if (message != socket_message_ || wparam != socket_ || socket_ == platform::kNoSocket)
    return SocketEngine::WindowProc(message, wparam, lparam);
  const unsigned event = static_cast<unsigned>(lparam) & 0xFFFF;
  if (event == platform::kFdRead) {
    ReceiveNotified();
  } else if (event == platform::kFdWrite) {
    FireReadyToSend();
  }
  return true;
}

// Must run with the socket open, since SetDontRoute, SetQosFlags and SetTimeToLive otherwise only
// store the value. A stored time-to-live or QoS value of 0 is not sent, so the system's default
// stays.
void DatagramEngine::ApplySocketOptions() {
  SetInBufferSize(in_buffer_size());
  SetOutBufferSize(out_buffer_size());
  SetDontRoute(dont_route_);
  SetQosFlags(qos_flags_);
  SetTimeToLive(time_to_live_);
}

}  // namespace zentrik

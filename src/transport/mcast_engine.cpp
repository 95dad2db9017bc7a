#include "transport/mcast_engine.h"

#include "framework/config_table.h"
#include "framework/text/string_helpers.h"
#include "platform/datagram_options.h"

namespace zentrik {

using platform::DatagramOption;
using platform::SocketAddress;
using platform::SocketOption;

namespace {
constexpr size_t kDefaultPacketSize = 2048;
constexpr size_t kLargestPacket = 65536;
constexpr int kNumericHost = 4;  // AI_NUMERICHOST: interfaces and groups are never looked up

// inet_addr's reading of a numeric address; 0 for anything else.
uint32_t NumericIPv4(std::string_view text) {
  uint32_t address = 0;
  return platform::ParseIPv4(std::string(text), &address) ? address : 0;
}
}  // namespace

int McastEngine::Init() {
  if (!UdpSocket::Init()) return 0;
  reset_means_unreachable_ = false;
  rearm_on_delivery_ = false;
  share_local_port_ = true;
  loopback_ = true;
  multicast_ttl_ = 7;
  send_interface_ = receive_interface_ = group_ = 0;
  send_interface_v6_ = receive_interface_v6_ = group_v6_ = SocketAddress::AnyIPv6();
  return SetCapacity(kDefaultPacketSize) ? 1 : 0;
}

int McastEngine::SetActive(bool on) {
  ClearError();
  if (!on) return Close();
  if (IsActive()) return Fail(kAlreadyConnected, "MCast is already Active.");
  close_pending_ = false;
  return Open();
}

int McastEngine::Open() {
  if (const int code = OpenBoundSocket(); code != 0) return code;
  SetInBufferSize(in_buffer_size());
  SetOutBufferSize(out_buffer_size());
  SetQosFlags(qos_flags_);
  if (!use_ipv6()) platform::SetIntOption(socket_, SocketOption::kBroadcast, 1);
  // The stored settings apply again; one that fails does not fail the activation.
  SetSendInterface(GetSendInterface());
  SetMulticastGroup(GetMulticastGroup());
  SetTimeToLive(multicast_ttl_);
  SetLoopback(loopback_);
  ClearError();
  return SelectNotifications();
}

int McastEngine::Send(std::string_view bytes) {
  ClearError();
  if (!IsActive()) return Fail(kNotActive, "MCast must be Active for this operation.");
  if (bytes.empty()) return 0;
  const int sent = platform::SendTo(socket_, bytes.data(), bytes.size(), 0,
                                    RemoteAddress(static_cast<uint16_t>(remote_port_)));
  if (sent < 0) return platform::LastSocketError();
  RearmDeadlineAfterActivity();
  return 0;
}

int McastEngine::SetLocalPort(int port) {
  ClearError();
  if (IsActive()) return Fail(kLocalPortBusy, "Cannot change the LocalPort while MCast is Active.");
  local_port_ = port;
  return 0;
}

int McastEngine::SetLocalHost(std::string_view text) {
  ClearError();
  if (IsActive()) return Fail(kLocalHostBusy, "Cannot change the LocalHost while MCast is Active.");
  // The datagram engine's rule would answer with its own text.
  return SocketEngine::SetLocalHost(text);  // NOLINT(bugprone-parent-virtual-call)
}

int McastEngine::SetMaxPacketSize(int size) {
  ClearError();
  if (IsActive())
    return Fail(kMaxLineLengthBusy, "Cannot change MaxPacketSize while MCast is Active.");
  const size_t wanted =
      static_cast<uint32_t>(size) < kLargestPacket ? static_cast<uint32_t>(size) : kLargestPacket;
  return SetCapacity(wanted) ? 0 : kOutOfMemory;
}

int McastEngine::SetLoopback(bool on) {
  loopback_ = on;
  if (!IsActive()) return 0;
  const DatagramOption option =
      use_ipv6() ? DatagramOption::kMulticastLoopV6 : DatagramOption::kMulticastLoop;
  const int code = platform::SetDatagramOption(socket_, option, on ? 1 : 0);
  if (code) {
    int actual = 0;
    platform::GetDatagramOption(socket_, option, &actual);
    loopback_ = actual != 0;
  }
  return code;
}

int McastEngine::SetTimeToLive(int value) {
  multicast_ttl_ = value;
  if (!IsActive()) return 0;
  const DatagramOption option =
      use_ipv6() ? DatagramOption::kMulticastHops : DatagramOption::kMulticastTtl;
  const int code = platform::SetDatagramOption(socket_, option, value);
  if (code) platform::GetDatagramOption(socket_, option, &multicast_ttl_);
  return code;
}

int McastEngine::SetSendInterface(std::string_view text) {
  ClearError();
  send_interface_ = 0;
  if (text.empty()) return 0;
  if (use_ipv6())
    return ResolveIPv6(text, &send_interface_v6_, kNumericHost, platform::SocketType::kRaw);
  send_interface_ = NumericIPv4(text);
  if (send_interface_ == 0 || !IsActive()) return 0;
  return platform::SetDatagramOption(socket_, DatagramOption::kMulticastIf,
                                     static_cast<int>(send_interface_));
}

int McastEngine::SetReceiveInterface(std::string_view text) {
  ClearError();
  receive_interface_ = 0;
  if (text.empty()) return 0;
  if (use_ipv6())
    return ResolveIPv6(text, &receive_interface_v6_, kNumericHost, platform::SocketType::kRaw);
  receive_interface_ = NumericIPv4(text);
  return 0;
}

std::string McastEngine::FormatInterface(uint32_t ipv4, const SocketAddress& ipv6) {
  ClearError();
  if (use_ipv6()) return platform::FormatNumeric(ipv6);
  return ipv4 ? platform::FormatIPv4(ipv4) : std::string();
}

std::string McastEngine::GetSendInterface() {
  return FormatInterface(send_interface_, send_interface_v6_);
}
std::string McastEngine::GetReceiveInterface() {
  return FormatInterface(receive_interface_, receive_interface_v6_);
}
std::string McastEngine::GetMulticastGroup() { return FormatInterface(group_, group_v6_); }

int McastEngine::SetMulticastGroup(std::string_view text) {
  ClearError();
  group_ = 0;
  if (text.empty()) return 0;
  const bool signed_group = text[0] == '+' || text[0] == '-';
  if (!IsActive() && signed_group)
    return Fail(kNotActive,
                "The control must be Active before any join/leave operations may be performed.");
  const bool join = text[0] != '-';
  if (signed_group) text.remove_prefix(1);
  if (use_ipv6()) {
    if (const int code = ResolveIPv6(text, &group_v6_, kNumericHost, platform::SocketType::kRaw))
      return code;
    int code = 0;
    if (IsActive()) code = platform::ChangeMembershipV6(socket_, join, group_v6_.bytes, 0);
    if (signed_group) group_v6_ = SocketAddress::AnyIPv6();
    return code;
  }
  group_ = NumericIPv4(text);
  if (group_ == 0 || !IsActive()) return 0;
  const uint32_t group = group_;
  if (signed_group) group_ = 0;
  return platform::ChangeMembership(socket_, join, group, receive_interface_);
}

struct McastSettings {
  using E = McastEngine;
  static int MaxPacketSize(E& e, ConfigRequest& r, ConfigAnswer& a) {
    return r.is_query ? e.AnswerInt(a, static_cast<int64_t>(e.capacity()))
                      : e.SetMaxPacketSize(ParseInt(r.value));
  }
  static inline const Setting<E> kTable[] = {
      BoolSetting<E, &E::share_local_port_>("ShareLocalPort"),
      {"MaxPacketSize", &MaxPacketSize},
      {"QOSFlags", &DatagramSettings<E>::QosFlags},
      {"InBufferSize", &DatagramSettings<E>::InBufferSize},
      {"OutBufferSize", &DatagramSettings<E>::OutBufferSize},
  };
};

int McastEngine::Config(ConfigRequest& request, ConfigAnswer& answer) {
  if (int code = 0;
      DatagramSettings<McastEngine>::AnswerSocketHandle(*this, request, answer, &code))
    return code;
  // UseConnection and TimeToLive are no settings of MCast: the datagram table is skipped.
  return RunSettings(*this, McastSettings::kTable, request, answer, [&] {
    return SocketEngine::Config(request, answer);  // NOLINT(bugprone-parent-virtual-call)
  });
}

}  // namespace zentrik

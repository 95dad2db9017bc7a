#include "transport/udp_socket.h"

#include "framework/config_table.h"
#include "framework/text/string_helpers.h"

namespace zentrik {

using platform::AddressFamily;
using platform::SocketAddress;
using platform::SocketOption;

namespace {
constexpr size_t kDefaultPacketSize = 8192;
constexpr size_t kLargestPacket = 65536;
}  // namespace

UdpSocket::UdpSocket() : DatagramEngine(platform::kMsgDatagramSocket) {}

UdpSocket::~UdpSocket() {
  CloseSocket();
  if (has_qos_handle_ && platform::QosFunctions().close_handle)
    platform::QosFunctions().close_handle(qos_handle_);
}

int UdpSocket::Init() {
  SocketEngine::Init();
  SetInBufferSize(65536);
  SetOutBufferSize(65536);
  ClearRemote();
  remote_port_ = local_port_ = 0;
  qos_flags_ = time_to_live_ = 0;
  receiving_ = draining_ = close_pending_ = false;
  dont_route_ = use_connection_ = share_local_port_ = false;
  accept_data_ = true;
  return SetCapacity(kDefaultPacketSize) ? 1 : 0;
}

int UdpSocket::SetActive(bool on) {
  ClearError();
  if (!on) return Close();
  if (IsActive()) return Fail(kAlreadyConnected, "UDPPort is already Active.");
  close_pending_ = false;
  if (use_connection_ && remote_port_ == 0)
    return Fail(kPortZero,
                "RemotePort can't be zero when UseConnection is set. Please specify a valid "
                "service port number.");
  return Open();
}

int UdpSocket::OpenBoundSocket() {
  const AddressFamily family = use_ipv6() ? AddressFamily::kIPv6 : AddressFamily::kIPv4;
  socket_ = platform::OpenSocket(family, platform::SocketType::kDatagram, 0);
  if (socket_ == platform::kNoSocket) return platform::LastSocketError();
  if (share_local_port_) platform::SetIntOption(socket_, SocketOption::kReuseAddress, 1);
  SocketAddress local = use_ipv6() ? local_ipv6() : SocketAddress::IPv4(local_ipv4(), 0);
  local.family = family;
  local.port = static_cast<uint16_t>(local_port_);
  const int code = platform::Bind(socket_, local);
  if (code != 0) CloseSocket();
  return code;
}

int UdpSocket::SelectNotifications() {
  const int code = platform::AsyncSelect(socket_, window(), socket_message_,
                                         platform::kFdRead | platform::kFdWrite);
  if (code != 0) CloseSocket();
  return code;
}

int UdpSocket::Open() {
  if (const int code = OpenBoundSocket(); code != 0) return code;
  ApplySocketOptions();
  if (!use_ipv6()) platform::SetIntOption(socket_, SocketOption::kBroadcast, 1);
  if (use_connection_) {
    const SocketAddress to = RemoteAddress(static_cast<uint16_t>(remote_port_));
    const int code = platform::Connect(socket_, to);
    if (code != 0 && code != platform::kSockWouldBlock) {
      CloseSocket();
      return code;
    }
    if (const int qos = ApplyQosFlow(platform::kNoSocket, socket_, &to); qos != 0) {
      CloseSocket();
      return qos;
    }
  }
  return SelectNotifications();
}

int UdpSocket::CloseSocket() {
  const platform::SocketHandle old = socket_;
  const int code = DatagramEngine::CloseSocket();
  if (old != platform::kNoSocket) ApplyQosFlow(old, platform::kNoSocket, nullptr);
  return code;
}

int UdpSocket::ApplyQosFlow(platform::SocketHandle old_socket, platform::SocketHandle new_socket,
                            const SocketAddress* destination) {
  if (qos_traffic_type() == 0) return 0;
  const platform::QosLibrary& qos = platform::QosFunctions();
  if (!has_qos_handle_) {
    unsigned error = 0;
    if (!qos.create_handle || !qos.create_handle(&qos_handle_, &error)) {
      SetErrorHexText("Could not initialize the QOS/QWave subsystem (error ", error, ").");
      return kQosInitFailed;
    }
    has_qos_handle_ = true;
  }
  if (old_socket != platform::kNoSocket && qos_flow_id_ != 0) {
    if (qos.remove_socket_from_flow)
      qos.remove_socket_from_flow(qos_handle_, old_socket, qos_flow_id_);
    qos_flow_id_ = 0;
  }
  if (new_socket == platform::kNoSocket) return 0;
  unsigned error = 0;
  if (qos.add_socket_to_flow && qos.add_socket_to_flow(qos_handle_, new_socket, *destination,
                                                       qos_traffic_type(), &qos_flow_id_, &error))
    return 0;
  qos_flow_id_ = 0;
  SetErrorHexText("Could not set QOS parameters on socket (error ", error, ").");
  return kQosFlowFailed;
}

int UdpSocket::Send(std::string_view bytes) {
  ClearError();
  if (!IsActive()) return Fail(kNotActive, "The control must be Active for this operation.");
  if (bytes.empty()) return 0;
  if (remote_port_ == 0)
    return Fail(kPortZero, "RemotePort can't be zero. Please specify a valid service port number.");
  const int sent = use_connection_
                       ? platform::Send(socket_, bytes.data(), bytes.size(), 0)
                       : platform::SendTo(socket_, bytes.data(), bytes.size(), 0,
                                          RemoteAddress(static_cast<uint16_t>(remote_port_)));
  if (sent < 0) return platform::LastSocketError();
  RearmDeadlineAfterActivity();
  return 0;
}

int UdpSocket::ReadOne(SocketAddress* from, int* error) {
  const int n = use_connection_
                    ? platform::Receive(socket_, buffer_.data(), capacity_, 0)
                    : platform::ReceiveFrom(socket_, buffer_.data(), capacity_, 0, from);
  if (n < 0) *error = platform::LastSocketError();
  if (use_connection_) *from = RemoteAddress(static_cast<uint16_t>(remote_port_));
  return n;
}

int UdpSocket::Receive(int mode) {
  while (!StopReceiving()) {
    if (close_pending_ && mode == 0) {
      receiving_ = false;
      return Close();
    }
    SocketAddress from;
    int error = 0;
    const int n = ReadOne(&from, &error);
    if (n == 0) return 0;
    if (n < 0) {
      if (error == platform::kSockWouldBlock || error == platform::kSockNotSocket) return error;
      if (error == platform::kSockConnectionReset && reset_means_unreachable_)
        FireError(error, "Destination unreachable (service unavailable?).");
      else
        FireError(error, "Winsock error in recv()");
      return error;
    }
    const size_t count = static_cast<size_t>(n) <= capacity_ ? static_cast<size_t>(n) : 0;
    if (count == 0) return 0;
    // The source is kept in its own text, so that a handler reading RemoteHost or LocalHost
    // cannot change what its event reports.
    const std::string source = SourceText(from);
    if (rearm_on_delivery_) RearmDeadlineAfterActivity();
    if (const int r = FireDataIn(std::string_view(buffer_.data(), count), source, from.port); r)
      return r;
  }
  return 0;
}

int UdpSocket::FireDataIn(std::string_view data, std::string_view source, int port) {
  Raise(kDatagramDataIn, {EventArg::Bytes(data), EventArg::Text(source), EventArg::Int(port)});
  return 0;
}

void UdpSocket::FireError(int code, std::string_view text) {
  Raise(kDatagramError, {EventArg::Int(code), EventArg::Text(text)});
}

int UdpSocket::FireReadyToSend() {
  Raise(kDatagramReadyToSend);
  return 0;
}

int UdpSocket::SetRemoteHost(std::string_view text) {
  ClearError();
  if (use_connection_ && IsActive())
    return Fail(kRemoteHostFixed,
                "Cannot change RemoteHost when UseConnection is set and the control is Active.");
  return ResolveRemote(text, true, platform::SocketType::kDatagram);
}

int UdpSocket::SetRemotePort(int port) {
  ClearError();
  if (use_connection_ && IsActive())
    return Fail(kRemotePortFixed,
                "Cannot change RemotePort when UseConnection is set and the control is Active.");
  remote_port_ = port;
  return 0;
}

int UdpSocket::SetLocalPort(int port) {
  ClearError();
  if (IsActive())
    return Fail(kLocalPortBusy, "You cannot change the LocalPort while the control is Active.");
  local_port_ = port;
  return 0;
}

int UdpSocket::GetLocalPort() {
  ClearError();
  if (!IsActive()) return local_port_;
  SocketAddress bound;
  // A bound address that cannot be read answers 0, never an error code as a port.
  return platform::LocalAddress(socket_, &bound) == 0 ? bound.port : 0;
}

std::string UdpSocket::GetLocalHost() {
  ClearError();
  SocketAddress bound;
  if (IsActive() && platform::LocalAddress(socket_, &bound) == 0) return SourceText(bound);
  return SocketEngine::GetLocalHost();
}

int UdpSocket::SetLocalHost(std::string_view text) {
  if (IsActive()) {
    ClearError();
    return Fail(kLocalHostBusy, "Cannot change LocalHost while the control is Active.");
  }
  return SocketEngine::SetLocalHost(text);
}

int UdpSocket::SetUseConnection(bool on) {
  if (IsActive())
    return Fail(kUseConnectionFixed,
                "Cannot change UseConnection option while the control is Active.");
  use_connection_ = on;
  return 0;
}

int UdpSocket::SetMaxPacketSize(int size) {
  ClearError();
  if (IsActive())
    return Fail(kMaxLineLengthBusy, "Cannot change the MaxPacketSize while control is Active.");
  const size_t wanted =
      static_cast<uint32_t>(size) < kLargestPacket ? static_cast<uint32_t>(size) : kLargestPacket;
  return SetCapacity(wanted) ? 0 : kOutOfMemory;
}

struct UdpSocketSettings {
  using E = UdpSocket;
  static int UseConnection(E& e, ConfigRequest& r, ConfigAnswer& a) {
    return r.is_query ? EngineBase::AnswerBool(a, e.use_connection_)
                      : e.SetUseConnection(r.ValueIsTrue());
  }
  static int MaxPacketSize(E& e, ConfigRequest& r, ConfigAnswer& a) {
    return r.is_query ? e.AnswerInt(a, static_cast<int64_t>(e.capacity()))
                      : e.SetMaxPacketSize(ParseInt(r.value));
  }
  static int TimeToLive(E& e, ConfigRequest& r, ConfigAnswer& a) {
    return r.is_query ? e.AnswerInt(a, e.time_to_live()) : e.SetTimeToLive(ParseInt(r.value));
  }
  static inline const Setting<E> kTable[] = {
      {"UseConnection", &UseConnection},
      BoolSetting<E, &E::share_local_port_>("ShareLocalPort"),
      {"MaxPacketSize", &MaxPacketSize},
      {"QOSFlags", &DatagramSettings<E>::QosFlags},
      {"InBufferSize", &DatagramSettings<E>::InBufferSize},
      {"OutBufferSize", &DatagramSettings<E>::OutBufferSize},
      {"TimeToLive", &TimeToLive},
      {"TTL", &TimeToLive},
  };
};

int UdpSocket::Config(ConfigRequest& request, ConfigAnswer& answer) {
  if (int code = 0; DatagramSettings<UdpSocket>::AnswerSocketHandle(*this, request, answer, &code))
    return code;
  return RunSettings(*this, UdpSocketSettings::kTable, request, answer,
                     [&] { return SocketEngine::Config(request, answer); });
}

}  // namespace zentrik

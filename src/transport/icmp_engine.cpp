#include "transport/icmp_engine.h"

#include <vector>

#include "framework/config_table.h"
#include "platform/datagram_options.h"
#include "transport/icmp_message.h"

namespace zentrik {

using platform::AddressFamily;
using platform::DatagramOption;
using platform::SocketAddress;

namespace {

constexpr size_t kHeaderSize = 4;
constexpr size_t kDefaultMessageSize = 2048;
constexpr size_t kLargestMessage = 65536;
constexpr int kProtocolIcmp = 1;
constexpr int kProtocolIcmpv6 = 58;
constexpr uint8_t kDefaultLibraryTtl = 255;
constexpr int kLibraryDefaultTimeout = 10;

// The system library's reply statuses.
enum LibraryStatus : uint32_t {
  kStatusSuccess = 0,
  kStatusNetUnreachable = 11002,
  kStatusPortUnreachable = 11005,
  kStatusTimedOut = 11010,
  kStatusTtlExpiredTransit = 11013,
  kStatusTtlExpiredReassembly = 11014,
};

}  // namespace

IcmpEngine::IcmpEngine() : DatagramEngine(platform::kMsgIcmpSocket) {}

IcmpEngine::~IcmpEngine() {
  if (library_handle_ != platform::kNoLibraryHandle && platform::IcmpFunctions().close_handle)
    platform::IcmpFunctions().close_handle(library_handle_);
}

int IcmpEngine::Init() {
  SocketEngine::Init();
  SetInBufferSize(2048);
  SetOutBufferSize(2048);
  ClearRemote();
  message_type_ = message_code_ = 0;
  accept_data_ = true;
  receiving_ = draining_ = close_pending_ = false;
  dont_route_ = use_connection_ = use_icmp_dll_ = dont_fragment_ = false;
  time_to_live_ = qos_flags_ = 0;
  return SetCapacity(kDefaultMessageSize + kHeaderSize) ? 1 : 0;
}

bool IcmpEngine::IsActive() const {
  return use_icmp_dll_ ? library_handle_ != platform::kNoLibraryHandle
                       : socket_ != platform::kNoSocket;
}

int IcmpEngine::SetActive(bool on) {
  ClearError();
  if (use_icmp_dll_) return SetLibraryActive(on);
  if (!on) return Close();
  if (socket_ != platform::kNoSocket) return Fail(kAlreadyConnected, "ICMPPort is already Active.");
  close_pending_ = false;
  return OpenRawSocket();
}

int IcmpEngine::SetLibraryActive(bool on) {
  if (use_ipv6()) return Fail(kIcmpLibraryFailed, "IPv6 is not supported when UseICMPDLL is True.");
  const platform::IcmpLibrary& icmp = platform::IcmpFunctions();
  if (!on) {
    if (library_handle_ != platform::kNoLibraryHandle && icmp.close_handle)
      icmp.close_handle(library_handle_);
    library_handle_ = platform::kNoLibraryHandle;
    return 0;
  }
  if (library_handle_ != platform::kNoLibraryHandle) return 0;
  library_handle_ = icmp.create_file ? icmp.create_file() : platform::kNoLibraryHandle;
  if (library_handle_ == platform::kNoLibraryHandle)
    return Fail(kIcmpLibraryFailed, "Can't create ICMP handle.");
  return 0;
}

int IcmpEngine::OpenRawSocket() {
  const AddressFamily family = use_ipv6() ? AddressFamily::kIPv6 : AddressFamily::kIPv4;
  const int protocol = capture_mode_ ? 0 : use_ipv6() ? kProtocolIcmpv6 : kProtocolIcmp;
  socket_ = platform::OpenSocket(family, platform::SocketType::kRaw, protocol);
  if (socket_ == platform::kNoSocket) return platform::LastSocketError();
  SocketAddress local = use_ipv6() ? local_ipv6() : SocketAddress::IPv4(local_ipv4(), 0);
  local.family = family;
  // A raw socket need not be bound; only the capture of whole packets depends on it.
  if (const int code = platform::Bind(socket_, local); code != 0 && capture_mode_) {
    CloseSocket();
    return code;
  }
  ApplySocketOptions();
  if (!use_ipv6()) platform::SetIntOption(socket_, platform::SocketOption::kBroadcast, 1);
  if (dont_fragment_) platform::SetDatagramOption(socket_, DatagramOption::kDontFragment, 1);
  if (use_connection_) {
    const int code = platform::Connect(socket_, RemoteAddress(0));
    if (code != 0 && code != platform::kSockWouldBlock) {
      CloseSocket();
      return code;
    }
  }
  const int code = platform::AsyncSelect(socket_, window(), socket_message_,
                                         platform::kFdRead | platform::kFdWrite);
  if (code != 0) CloseSocket();
  return code;
}

int IcmpEngine::Send(std::string_view data) {
  ClearError();
  if (GetRemoteHost().empty()) return Fail(kInvalidAddress, "The RemoteHost address is invalid.");
  if (!IsActive()) return Fail(kNotActive, "ICMPPort must be Active for this operation.");
  if (data.size() > capacity() - kHeaderSize)
    return Fail(kMessageTooLong, "Message can't be longer than MaxMessageSize.");
  return use_icmp_dll_ ? SendThroughLibrary(data) : SendRaw(data);
}

int IcmpEngine::SendRaw(std::string_view data) {
  // The message is built apart from the receive buffer, so that a handler that sends cannot
  // overwrite the message its own event reports.
  std::string message;
  if (use_ipv6()) {
    const auto pseudo = MakeIcmpv6PseudoHeader(local_ipv6().bytes, remote_ipv6().bytes,
                                               static_cast<uint32_t>(data.size() + kHeaderSize));
    message = BuildIcmpMessage(message_type_, message_code_, AsBytes(data), &pseudo);
  } else {
    message = BuildIcmpMessage(message_type_, message_code_, AsBytes(data), nullptr);
  }
  int sent;
  if (use_connection_) {
    sent = platform::Send(socket_, message.data(), message.size(), 0);
    const int error = sent < 0 ? platform::LastSocketError() : 0;
    RearmDeadlineAfterActivity();
    return error;
  }
  sent = platform::SendTo(socket_, message.data(), message.size(), 0, RemoteAddress(0));
  return sent < 0 ? platform::LastSocketError() : 0;
}

int IcmpEngine::SendThroughLibrary(std::string_view data) {
  platform::IcmpRequestOptions options;
  options.ttl = time_to_live_ ? static_cast<uint8_t>(time_to_live_) : kDefaultLibraryTtl;
  options.type_of_service = message_type_;
  RearmDeadlineAfterActivity();
  const platform::IcmpLibrary& icmp = platform::IcmpFunctions();
  // The replies are walked from this copy: a handler that sends again or reads the remote
  // host cannot change those still to come.
  std::vector<platform::IcmpEchoReply> replies;
  unsigned error = 0;
  const int count = icmp.send_echo
                        ? icmp.send_echo(library_handle_, remote_ipv4(), AsBytes(data), options,
                                         static_cast<uint32_t>(capacity()),
                                         static_cast<uint32_t>(timeout_ms()), &replies, &error)
                        : 0;
  if (!icmp.send_echo) error = kIcmpLibraryFailed;
  if (count == 0) return error == kStatusTimedOut ? 0 : static_cast<int>(error);
  for (const auto& reply : replies) {
    int type;
    if (reply.status == kStatusSuccess) {
      type = kIcmpEchoReply;
    } else if (reply.status >= kStatusNetUnreachable && reply.status <= kStatusPortUnreachable) {
      type = kIcmpUnreachable;
    } else if (reply.status == kStatusTtlExpiredTransit ||
               reply.status == kStatusTtlExpiredReassembly) {
      type = kIcmpTimeExceeded;
    } else if (reply.status == kStatusTimedOut) {
      return 0;
    } else {
      // Any other status is a failure, never an arrival.
      return static_cast<int>(reply.status);
    }
    const SocketAddress from = SocketAddress::IPv4(reply.address, 0);
    RearmDeadlineAfterActivity();
    const std::string_view bytes(reinterpret_cast<const char*>(reply.data.data()),
                                 reply.data.size());
    FireDataIn(type, 0, bytes, false, SourceOf(from));
    if (destroying()) return 0;
  }
  return 0;
}

std::string IcmpEngine::SourceOf(const SocketAddress& from) const {
  if (!raw_source_mode_) return SourceText(from);
  const size_t n = from.family == AddressFamily::kIPv6 ? 16 : 4;
  return std::string(reinterpret_cast<const char*>(from.bytes.data()), n);
}

int IcmpEngine::Receive(int mode) {
  while (!StopReceiving()) {
    if (close_pending_ && mode == 0) {
      receiving_ = false;
      return Close();
    }
    SocketAddress from;
    const int n = use_connection_
                      ? platform::Receive(socket_, buffer_.data(), capacity(), 0)
                      : platform::ReceiveFrom(socket_, buffer_.data(), capacity(), 0, &from);
    if (n == 0) return 0;
    if (n < 0) {
      const int error = platform::LastSocketError();
      if (error == platform::kSockWouldBlock || error == platform::kSockNotSocket) return error;
      FireError(error, "Winsock error in recv()");
      return error;
    }
    if (use_connection_) from = RemoteAddress(0);
    const size_t count = static_cast<size_t>(n) <= capacity() ? static_cast<size_t>(n) : 0;
    if (const int r = Deliver(std::string_view(buffer_.data(), count), from)) return r;
  }
  return 0;
}

int IcmpEngine::Deliver(std::string_view packet, const SocketAddress& from) {
  if (capture_mode_) {
    RearmDeadlineAfterActivity();
    return FireDataIn(0, 0, packet, false, {});
  }
  // Raw IPv4 sockets deliver the IP header, options included, in front of the message.
  if (!use_ipv6()) packet.remove_prefix(Ipv4HeaderLength(AsBytes(packet)));
  std::optional<IcmpMessage> message;
  if (use_ipv6()) {
    // The checksum validates only when LocalHost is the address the message was sent to.
    const auto pseudo = MakeIcmpv6PseudoHeader(from.bytes, local_ipv6().bytes,
                                               static_cast<uint32_t>(packet.size()));
    message = ParseIcmpMessage(AsBytes(packet), &pseudo);
  } else {
    message = ParseIcmpMessage(AsBytes(packet), nullptr);
  }
  if (!message) {
    FireError(kMessageTooShort, "Message too short.");
    return kMessageTooShort;
  }
  const std::string source = SourceOf(from);
  RearmDeadlineAfterActivity();
  const std::string_view data(reinterpret_cast<const char*>(message->data.data()),
                              message->data.size());
  return FireDataIn(message->type, message->code, data, message->checksum_valid, source);
}

int IcmpEngine::FireDataIn(int type, int code, std::string_view data, bool checksum_valid,
                           std::string_view source) {
  Raise(kIcmpDataIn, {EventArg::Int(type), EventArg::Int(code), EventArg::Bytes(data),
                      EventArg::Bool(checksum_valid), EventArg::Text(source)});
  return 0;
}

void IcmpEngine::FireError(int code, std::string_view text) {
  Raise(kIcmpError, {EventArg::Int(code), EventArg::Text(text)});
}

int IcmpEngine::FireReadyToSend() {
  Raise(kIcmpReadyToSend);
  return 0;
}

int IcmpEngine::SetRemoteHost(std::string_view text) {
  ClearError();
  if (use_connection_ && IsActive())
    return Fail(kRemoteHostFixed,
                "Cannot change RemoteHost when UseConnection is set and ICMPPort is Active.");
  return ResolveRemote(text, false, platform::SocketType::kRaw);
}

std::string IcmpEngine::GetLocalHost() {
  ClearError();
  return SocketEngine::GetLocalHost();
}

int IcmpEngine::SetLocalHost(std::string_view text) {
  if (socket_ != platform::kNoSocket) {
    ClearError();
    return Fail(kLocalHostBusy, "Cannot change LocalHost when ICMPPort is Active.");
  }
  return SocketEngine::SetLocalHost(text);
}

int IcmpEngine::SetUseConnection(bool on) {
  if (IsActive())
    return Fail(kUseConnectionFixed,
                "Cannot change UseConnection option while ICMPPort is Active.");
  use_connection_ = on;
  return 0;
}

int IcmpEngine::SetMaxPacketSize(int size) {
  ClearError();
  if (socket_ != platform::kNoSocket)
    return Fail(kMaxLineLengthBusy, "Cannot change MaxPacketSize while ICMPPort is Active.");
  const size_t wanted =
      static_cast<uint32_t>(size) < kLargestMessage ? static_cast<uint32_t>(size) : kLargestMessage;
  return SetCapacity(wanted + kHeaderSize) ? 0 : kOutOfMemory;
}

int IcmpEngine::GetTimeToLive() {
  if (socket_ == platform::kNoSocket) return time_to_live_;
  int value = 0;
  const int code =
      use_ipv6() ? platform::GetDatagramOption(socket_, DatagramOption::kUnicastHops, &value)
                 : platform::GetIntOption(socket_, platform::SocketOption::kTimeToLive, &value);
  return code == 0 ? value : 0;
}

struct IcmpSettings {
  using E = IcmpEngine;
  static int UseIcmpDll(E& e, ConfigRequest& r, ConfigAnswer& a) {
    if (r.is_query) return EngineBase::AnswerBool(a, e.use_icmp_dll_);
    e.use_icmp_dll_ = r.ValueIsTrue();
    if (e.use_icmp_dll_) e.SetTimeout(kLibraryDefaultTimeout);
    return 0;
  }
  static int Timeout(E& e, ConfigRequest& r, ConfigAnswer& a) {
    return r.is_query ? e.AnswerInt(a, e.GetTimeout()) : e.SetTimeout(ParseInt(r.value));
  }
  static int UseConnection(E& e, ConfigRequest& r, ConfigAnswer& a) {
    return r.is_query ? EngineBase::AnswerBool(a, e.use_connection_)
                      : e.SetUseConnection(r.ValueIsTrue());
  }
  static int MaxMessageSize(E& e, ConfigRequest& r, ConfigAnswer& a) {
    return r.is_query ? e.AnswerInt(a, e.GetMaxMessageSize())
                      : e.SetMaxPacketSize(ParseInt(r.value));
  }
  static inline const Setting<E> kTable[] = {
      {"UseICMPDLL", &UseIcmpDll},
      {"IcmpDllTimeout", &Timeout},
      {"UseConnection", &UseConnection},
      {"MaxMessageSize", &MaxMessageSize},
      {"QOSFlags", &DatagramSettings<E>::QosFlags},
      {"InBufferSize", &DatagramSettings<E>::InBufferSize},
      {"OutBufferSize", &DatagramSettings<E>::OutBufferSize},
      {"Timeout", &Timeout},
      BoolSetting<E, &E::dont_fragment_>("DontFragment"),
  };
};

int IcmpEngine::Config(ConfigRequest& request, ConfigAnswer& answer) {
  if (int code = 0; DatagramSettings<IcmpEngine>::AnswerSocketHandle(*this, request, answer, &code))
    return code;
  return RunSettings(*this, IcmpSettings::kTable, request, answer,
                     [&] { return SocketEngine::Config(request, answer); });
}

}  // namespace zentrik

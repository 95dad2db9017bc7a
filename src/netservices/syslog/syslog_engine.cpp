#include "netservices/syslog/syslog_engine.h"

#include "framework/config_table.h"
#include "netservices/syslog/syslog_message.h"
#include "platform/socket.h"
#include "platform/system_time.h"

namespace zentrik::syslog {
namespace {
constexpr int kSyslogPort = 514;
constexpr char kBroadcast[] = "255.255.255.255";
}  // namespace

SysLogEngine::SysLogEngine() = default;

int SysLogEngine::Init() {
  if (!UdpSocket::Init()) return 0;
  host_name_ = GetLocalHost();
  SetLocalPort(kSyslogPort);
  SetRemotePort(kSyslogPort);
  SetRemoteHost(kBroadcast);
  use_local_time_ = false;
  use_hostname_ = true;
  return 1;
}

int SysLogEngine::SendPacket(int facility, int severity, std::string_view message) {
  platform::CalendarTime now;
  if (use_local_time_)
    platform::SystemTime().get_local(&now);
  else
    platform::SystemTime().get_utc(&now);
  if (now.month < 1 || now.month > 12)
    return Fail(kNoValidTime, "Unable to acquire valid system time.");
  const std::string host = use_hostname_ ? host_name_ : GetLocalAddressText();
  return Send(ComposeSyslogMessage(facility, severity, now, host, message));
}

std::string SysLogEngine::GetLocalAddressText() {
  if (use_ipv6()) return platform::FormatNumeric(local_ipv6());
  // The setting or the machine's name, never the bound socket's address: a socket bound to
  // any address would name 0.0.0.0.
  std::string host = SocketEngine::GetLocalHost();  // NOLINT(bugprone-parent-virtual-call)
  uint32_t address = 0;
  if (platform::ResolveIPv4(host, &address) != 0) return host;
  return platform::FormatIPv4(address);
}

int SysLogEngine::FireDataIn(std::string_view data, std::string_view source, int port) {
  const SyslogPacket p = ParseSyslogMessage(data);
  return Raise(kSysLogEventPacketIn,
               {EventArg::Int(p.facility), EventArg::Text(FacilityName(p.facility)),
                EventArg::Int(p.severity), EventArg::Text(SeverityName(p.severity)),
                EventArg::Text(p.timestamp), EventArg::Text(p.host), EventArg::Text(p.message),
                EventArg::Bool(p.conforming), EventArg::Bytes(data), EventArg::Text(source),
                EventArg::Int(port)});
}

void SysLogEngine::FireError(int code, std::string_view text) {
  Raise(kSysLogEventError, {EventArg::Int(code), EventArg::Text(text)});
}

struct SysLogSettings {
  using E = SysLogEngine;
  static inline const Setting<E> kTable[] = {
      BoolSetting<E, &E::use_local_time_>("UseLocalTime"),
      BoolSetting<E, &E::use_hostname_>("UseHostname"),
  };
};

int SysLogEngine::Config(ConfigRequest& request, ConfigAnswer& answer) {
  return RunSettings(*this, SysLogSettings::kTable, request, answer,
                     [&] { return UdpSocket::Config(request, answer); });
}

}  // namespace zentrik::syslog

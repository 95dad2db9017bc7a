/*
 * Runs one UDP request and reply as a blocking call. GetTime and SetClientTime go through Ask to
 * Exchange, which opens the socket, sends the request and waits. The reply comes in through
 * FireDataIn, which stores the parsed values and closes the socket, and that ends the wait.
 * WriteTimes then makes the texts and, if asked, sets the system clock. A seconds_ of 0 stands for
 * no time received, so it is cleared before each send.
 */
#include "netservices/netclock/netclock_engine.h"

#include "framework/config_table.h"

namespace zentrik::netclock {
namespace {
constexpr int kTimePort = 37;
constexpr int kSntpPort = 123;
}  // namespace

NetClockEngine::NetClockEngine() = default;

int NetClockEngine::Init() {
  if (!UdpSocket::Init()) return 0;
  seconds_ = 0;
  fraction_ = 0;
  return_fraction_ = false;
  mode_ = Mode::kIdle;
  SetRemotePort(kTimePort);
  protocol_ = TimeProtocol::kTime;
  server_time_.clear();
  local_time_.clear();
  return 1;
}

int NetClockEngine::SetProtocol(int protocol) {
  if (protocol != 0 && protocol != 1) return Fail(kInvalidProtocol, "Invalid protocol.");
  // The port is changed first, so a failure there leaves protocol_ as it was. Any port chosen
  // earlier is replaced.
  if (const int code = SetRemotePort(protocol == 0 ? kTimePort : kSntpPort); code != 0) return code;
  protocol_ = static_cast<TimeProtocol>(protocol);
  return 0;
}

int NetClockEngine::SetTimeServer(std::string_view text) {
  if (IsActive())
    return Fail(kTimeServerFixed, "Cannot change TimeServer when the control is Active.");
  time_server_.assign(text);
  return 0;
}

int NetClockEngine::GetTime() { return Ask(Mode::kGetTime); }
int NetClockEngine::SetClientTime() { return Ask(Mode::kSetClock); }

int NetClockEngine::Ask(Mode mode) {
  if (const int code = SetRemoteHost(time_server_); code != 0) return code;
  return Exchange(mode);
}

int NetClockEngine::OpenAndSend() {
  // Closes a socket left open by an earlier exchange before the connection setting is changed and
  // the socket is opened anew.
  SetActive(false);
  if (const int code = SetUseConnection(true); code != 0) return code;
  seconds_ = 0;
  fraction_ = 0;
  refused_.clear();
  if (const int code = SetActive(true); code != 0) return code;
  ArmDeadline();
  return Send(BuildTimeRequest(protocol_));
}

int NetClockEngine::Exchange(Mode mode) {
  if (mode == Mode::kIdle) {
    SetActive(false);
    return 0;
  }
  ClearInterrupt();
  mode_ = mode;
  server_time_.clear();
  local_time_.clear();
  int code = OpenAndSend();
  if (code == 0) {
    // A refused reply leaves seconds_ at 0, so the wait also ends on the closed socket; WriteTimes
    // then tells the cases apart.
    code = WaitUntil([this] { return seconds_ != 0 || !IsActive(); });
    if (code == 0) code = WriteTimes(mode);
  }
  mode_ = Mode::kIdle;
  // The reason the exchange ended outlives the close.
  const std::string text = last_error_text();
  SetActive(false);
  mutable_error_text() = text;
  return code;
}

int NetClockEngine::WriteTimes(Mode mode) {
  // A reply that holds no usable time gives no time at all, and says why.
  if (!refused_.empty()) return Fail(kInvalidProtocol, refused_);
  // Reached when the socket closed without a reply, or when a TIME reply held 0, which the parser
  // does not refuse.
  if (seconds_ == 0) return Fail(kInvalidProtocol, "Invalid protocol.");
  platform::CalendarTime utc = SecondsToCalendar(seconds_);
  server_time_ = FormatServerTime(utc, return_fraction_, fraction_);
  platform::CalendarTime local;
  // A failed conversion is no error: local_time_ just stays empty beside a valid server_time_.
  if (platform::SystemTime().utc_to_local(utc, &local)) local_time_ = FormatLocalTime(local);
  if (mode != Mode::kSetClock) return 0;
  unsigned error = 0;
  // The clock is set to the whole second; the reply's fraction goes only into the text.
  utc.milliseconds = 0;
  if (platform::SystemTime().set_utc(utc, &error)) return 0;
  SetErrorHexText("Error setting system time [", error, "].");
  return kInvalidProtocol;
}

int NetClockEngine::FireDataIn(std::string_view data, std::string_view, int) {
  TimeReply reply = ParseTimeReply(protocol_, data);
  seconds_ = reply.seconds;
  fraction_ = reply.fraction;
  refused_ = std::move(reply.refused);
  SetActive(false);
  return 0;
}

void NetClockEngine::FireError(int code, std::string_view text) {
  Raise(kNetClockEventError, {EventArg::Int(code), EventArg::Text(text)});
}

struct NetClockSettings {
  using E = NetClockEngine;
  static inline const Setting<E> kTable[] = {
      UpperBoolSetting<E, &E::return_fraction_>("ReturnSecondsFraction"),
  };
};

int NetClockEngine::Config(ConfigRequest& request, ConfigAnswer& answer) {
  return RunSettings(*this, NetClockSettings::kTable, request, answer,
                     [&] { return UdpSocket::Config(request, answer); });
}

}  // namespace zentrik::netclock

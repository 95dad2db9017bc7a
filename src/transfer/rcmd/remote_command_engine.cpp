#include "transfer/rcmd/remote_command_engine.h"

#include <optional>

#include "framework/config_table.h"
#include "platform/clock.h"

namespace zentrik {
namespace {
constexpr char kStderrPorts[] = "515-999";  // up to the last reserved port
constexpr int kReservedLastPort = 999;
constexpr int kReservedFirstPort = 525;
constexpr int kReservedSpread = 450;
constexpr char kFallbackText[] = "Could not connect through secure port. Trying alternate...";
}  // namespace

struct RemoteCommandSettings {
  using E = RemoteCommandEngine;
  // Every setting answers as a number, the boolean too.
  static int EnableStderr(E& e, ConfigRequest& r, ConfigAnswer& a) {
    if (r.is_query) return e.AnswerInt(a, e.enable_stderr_ ? 1 : 0);
    e.enable_stderr_ = r.ValueIsTrue();
    return 0;
  }
  static constexpr Setting<E> kTable[] = {
      IntSetting<E, &E::max_stdout_>("MaxStdout"),
      IntSetting<E, &E::max_stderr_>("MaxStderr"),
      {"EnableStderr", &EnableStderr},
      IntSetting<E, &E::stderr_port_>("StderrPort"),
  };
};

int StderrConnection::OnData(std::string_view bytes, bool line_complete) {
  return owner_.StderrData(bytes, line_complete);
}

void StderrConnection::OnDisconnected(int) { owner_.StderrEnded(); }

RemoteCommandEngine::RemoteCommandEngine() {
  Init();
  SetEol("\n");
  stderr_.Init();
  stderr_.SetEol("\n");
}

// The sockets close with their owners; closing them here would raise events into a subclass
// that is already gone.
RemoteCommandEngine::~RemoteCommandEngine() { stderr_.CloseListener(); }

int RemoteCommandEngine::Config(ConfigRequest& request, ConfigAnswer& answer) {
  return RunSettings(*this, RemoteCommandSettings::kTable, request, answer,
                     [&] { return TcpClient::Config(request, answer); });
}

void RemoteCommandEngine::CloseAll() {
  SetConnected(false);
  stderr_.SetConnected(false);
  stderr_.CloseListener();
}

int RemoteCommandEngine::Execute(std::string_view command) {
  // A second command while one runs changes nothing: its output and a pending interrupt stay.
  if (!command.empty() && IsConnected())
    return Fail(kCommandBusy, "Busy executing current command.");
  ClearInterrupt();
  stdout_text_.clear();
  stderr_text_.clear();
  if (command.empty()) {
    if (IsConnected() || executing_) Interrupt();
    command_.clear();
    CloseAll();
    return 0;
  }
  ArmDeadline();
  status_seen_ = false;
  status_byte_ = -1;
  server_error_text_.clear();
  SetLinger(true);
  command_.assign(command);
  executing_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{executing_};
  if (enable_stderr_) {
    if (const int code = OpenStderrListener(); code != 0) return FailExecute(code);
  }
  if (const int code = ConnectWithFallback(); code != 0) return FailExecute(code);
  const int code = SendAll(BuildRequest(), true, false);
  if (code != 0) return FailExecute(code);
  return 0;
}

int RemoteCommandEngine::OpenStderrListener() {
  std::optional<platform::SocketAddress> peer;
  uint32_t address = 0;
  if (!firewall().has_type() && ResolveHostIPv4(remote_host_text(), &address) == 0 &&
      address != 0 && !use_ipv6())
    peer = platform::SocketAddress::IPv4(address, 0);
  stderr_.SetExpectedPeer(peer);
  stderr_.set_use_ipv6(use_ipv6());
  if (stderr_port_ != 0) return stderr_.Listen(static_cast<uint16_t>(stderr_port_), {});
  // The first reserved port that is free: the range goes on past ports in use or refused.
  return stderr_.Listen(0, kStderrPorts);
}

bool RemoteCommandEngine::PortUnusableNow(const PortAttempt& attempt) {
  switch (attempt.code) {
    case platform::kSockAddressInUse:
      return true;  // bound elsewhere, or (at the connect) this pair still in TIME_WAIT
    case platform::kSockAddressNotAvailable:
      // At the bind, or at the connect where the bind let a port through whose pair is still
      // in TIME_WAIT (Wine does so); the remote address was checked before any connect.
      return true;
    case platform::kSockAccessDenied:
      return attempt.at_bind;
    default:
      return false;
  }
}

RemoteCommandEngine::PortAttempt RemoteCommandEngine::ConnectFromPort(int port) {
  if (const int code = SetLocalPort(port); code != 0) return {code, false};
  const int code = ConnectAndWait();
  return {code, code != 0 && bind_error() == code};
}

int RemoteCommandEngine::ConnectWithFallback() {
  int local_port = GetLocalPort();
  PortAttempt attempt = local_port != 0 ? ConnectFromPort(local_port) : PortAttempt{};
  int code = local_port != 0 ? attempt.code : SearchReservedPort(0);
  // The port an earlier search chose is still held by that command's closed connection for
  // a while: another is searched for, as the first time. A port the application chose is
  // kept as it is.
  if (local_port != 0 && local_port == searched_port_ && !interrupted() &&
      PortUnusableNow(attempt)) {
    code = SearchReservedPort(local_port);
    local_port = 0;
  }
  // A cancel during the connect is an interrupt, not a reason to try another port.
  if (code == 0 || local_port != 0 || interrupted()) return code;
  FireError(code, kFallbackText);
  SetLocalPort(0);
  return ConnectAndWait();
}

int RemoteCommandEngine::SearchReservedPort(int skip) {
  searched_port_ = 0;
  const int start =
      static_cast<int>(platform::TickCount64() % kReservedSpread) + kReservedFirstPort;
  int code = platform::kSockAddressInUse;
  for (int port = start; port <= kReservedLastPort; ++port) {
    if (port == skip) continue;
    const PortAttempt attempt = ConnectFromPort(port);
    code = attempt.code;
    if (code == 0) searched_port_ = port;
    // Only a port that cannot be used now sends the search on; an interrupt, a refusal or a
    // time-out would be the same from every port.
    if (interrupted() || !PortUnusableNow(attempt)) return code;
  }
  return code;
}

int RemoteCommandEngine::FailExecute(int code) {
  const std::string kept = last_error_text();
  CloseAll();
  SetErrorText(kept);
  stderr_port_ = 0;
  return code;
}

std::string RemoteCommandEngine::BuildRequest() const {
  std::string request = std::to_string(stderr_.listening() ? stderr_.GetListenPort() : 0);
  for (const std::string* field : {&first_user_, &second_user_, &command_}) {
    request.push_back('\0');
    request += *field;
  }
  request.push_back('\0');
  return request;
}

void RemoteCommandEngine::Accumulate(std::string& text, int limit, std::string_view bytes,
                                     bool line_complete, std::string_view eol,
                                     std::string_view failure) {
  if (limit == 0) return;
  if (limit > 0 && text.size() >= static_cast<size_t>(limit)) return;
  try {
    text += bytes;
    if (line_complete) text += eol;
  } catch (const std::bad_alloc&) {
    FireError(kOutOfMemory, failure);
  }
}

void RemoteCommandEngine::OnDisconnectedResult(int code) {
  // A server that connected for standard error just before it ended the command is still
  // served; nobody else is waited for.
  stderr_.TakeWaitingConnection();
  TcpClient::OnDisconnectedResult(code);
}

int RemoteCommandEngine::DispatchDataIn(std::string_view bytes, bool line_complete) {
  if (!status_seen_) {
    status_seen_ = true;
    if (!bytes.empty()) {
      status_byte_ = static_cast<uint8_t>(bytes.front());
      if (bytes.front() != '\0') server_error_text_.assign(bytes.substr(1));
      bytes.remove_prefix(1);
    }
  }
  if (collect_stdout_)
    Accumulate(stdout_text_, max_stdout_, bytes, line_complete, receive_buffer().eol(),
               "Error accumulating stdout data.");
  return OnStdout(bytes, line_complete);
}

int RemoteCommandEngine::StderrData(std::string_view bytes, bool line_complete) {
  Accumulate(stderr_text_, max_stderr_, bytes, line_complete, stderr_.receive_buffer().eol(),
             "Error accumulating stderr data.");
  return OnStderr(bytes, line_complete);
}

int RemoteCommandEngine::StderrEnded() {
  static constexpr char kEnd[1] = {'\0'};
  return OnStderr(std::string_view(kEnd, 1), true);
}

}  // namespace zentrik

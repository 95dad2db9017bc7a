// The session half of the SMTP engine: the action dispatcher, the command-and-reply exchange,
// the greeting and the disconnect.
#include <cstdio>
#include <utility>

#include "mime/smtp/smtp_engine.h"
#include "platform/socket.h"
#include "transport/command_trace.h"
#include "transport/line_break.h"

namespace zentrik::smtp {
namespace {

constexpr char kCrLf[] = "\r\n";

}  // namespace

SmtpEngine::SmtpEngine() {
  Init();
  SetEol(kCrLf);
  BoundReplyLines(kProtocolError);
  SetRemotePort(25);
  SetTimeout(60);
}

SmtpEngine::~SmtpEngine() = default;

// --- Events ---------------------------------------------------------------------------------

int SmtpEngine::FireError(int code, std::string_view text) {
  return FireErrorEvent(kEventError, code, text);
}

int SmtpEngine::FireStatus(std::string_view text, int code, std::string_view description) {
  Raise(kEventConnectionStatus,
        {EventArg::Text(text), EventArg::Int(code), EventArg::Text(description)});
  return 0;
}

int SmtpEngine::FireConnected(int code, std::string_view text) {
  if (code == 0) return FireProtocolTrail(Trail::kInformation, "Connected.");
  return FireError(kConnectFailed, "Failed to connect: " + std::string(text));
}

int SmtpEngine::FireDisconnected(int code, std::string_view text) {
  if (code == 0) return FireProtocolTrail(Trail::kInformation, "Disconnected.");
  return FireError(kConnectFailed, "Disconnected " + std::string(text));
}

int SmtpEngine::FireExpand(std::string_view text) {
  Raise(kEventExpand, {EventArg::Text(text)});
  return 0;
}

int SmtpEngine::FireProtocolTrail(Trail direction, std::string_view text) {
  Raise(kEventProtocolTrail, {EventArg::Int(static_cast<int>(direction)), EventArg::Text(text)});
  return 0;
}

int SmtpEngine::FireStartTransfer(int direction) {
  Raise(kEventStartTransfer, {EventArg::Int(direction)});
  return 0;
}

int SmtpEngine::FireTransfer(int direction, int64_t bytes, int percent) {
  Raise(kEventTransfer, {EventArg::Int(direction), EventArg::Int64(bytes), EventArg::Int(percent)});
  return 0;
}

int SmtpEngine::FireEndTransfer(int direction) {
  Raise(kEventEndTransfer, {EventArg::Int(direction)});
  return 0;
}

// --- Actions --------------------------------------------------------------------------------

int SmtpEngine::DoAction(int action) {
  ClearError();
  const auto which = static_cast<Action>(action);
  if (which == Action::kIdle) {
    action_ = Action::kIdle;
    Interrupt();
    return 0;
  }
  if (action_ != Action::kIdle) return Fail(kActionBusy, kBusyText);
  ActionScope scope(*this);
  ArmDeadline();
  int result = 0;
  switch (which) {
    case Action::kConnect:
      result = Connect();
      break;
    case Action::kDisconnect:
      result = Disconnect();
      break;
    case Action::kSend:
      result = SendAction(which, "MAIL");
      break;
    case Action::kSendAndMail:
      result = SendAction(which, "SAML");
      break;
    case Action::kSendOrMail:
      result = SendAction(which, "SOML");
      break;
    case Action::kSendToTerminal:
      result = SendAction(which, "SEND");
      break;
    case Action::kReset:
      action_ = which;
      result = ResetHeaders();
      break;
    case Action::kExpand:
    case Action::kVerify:
      result = ExpandOrVerify(which);
      break;
    case Action::kCommand:
      result = RawCommand();
      break;
    default:
      break;
  }
  action_ = Action::kIdle;
  if (result == kInterrupted) SetErrorText("Interrupted.");
  return result;
}

int SmtpEngine::Connect() {
  action_ = Action::kConnect;
  if (!IsConnected()) {
    FireProtocolTrail(Trail::kInformation, "Connecting to mail server.");
    if (const int code = ConnectAndGreet(); code != 0) {
      if (firewall().negotiating()) SetConnected(false);
      return code;
    }
  }
  return Authenticate();
}

int SmtpEngine::Disconnect() {
  action_ = Action::kDisconnect;
  int result = 0;
  if (firewall().negotiating()) {
    SetConnected(false);
  } else if (IsConnected()) {
    result = ExecuteCommand("QUIT");
    if (result == kInterrupted) {
      result = 0;
    } else if (result != 0) {
      FireProtocolTrail(Trail::kInformation, "Forcing disconnection from mail server.");
    }
    const std::string text = last_error_text();
    SetConnected(false);
    mutable_error_text() = text;
  }
  // Drain the socket messages the close left behind.
  for (int i = 0; i < 100; ++i) WaitStep(0, window());
  return result;
}

int SmtpEngine::SendAction(Action action, std::string_view verb) {
  bool connected_here = false;
  if (!IsConnected()) {
    if (const int code = Connect(); code != 0) return code;
    connected_here = true;
  }
  action_ = action;
  const int code = SendMessage(verb, nullptr);
  if (code != 0 || !connected_here) return code;
  action_ = Action::kIdle;
  ClearError();
  // The disconnect is an action of its own: the send's time must not count against its QUIT.
  ArmDeadline();
  return Disconnect();
}

int SmtpEngine::ExpandOrVerify(Action action) {
  // A name without an address is asked about as the bare name, not as an empty address.
  mime::AddressList asked = recipients_;
  for (size_t i = 0; i < asked.size(); ++i) {
    auto& entry = asked.at(i);
    if (entry.address.empty()) std::swap(entry.address, entry.name);
    // Checked before formatting, which would turn a line break into a blank.
    if (const int code = CheckCommandText(entry.address); code != 0) return code;
    if (const int code = CheckCommandText(entry.name); code != 0) return code;
  }
  std::string argument;
  if (const int code = FormatRecipientHeader(asked, 0, argument); code != 0) return code;
  argument = Unfold(argument);
  // Refused before anything is sent, the greeting included.
  if (const int code = CheckCommandText(argument); code != 0) return code;
  if (!IsConnected()) {
    if (const int code = Connect(); code != 0) return code;
  }
  action_ = action;
  const bool verify = action == Action::kVerify;
  const int code = ExecuteCommand(verify ? "VRFY" : "EXPN", argument);
  if (code != 0 || !verify) return code;
  const std::string& line = reply();
  return recipients_.Add({}, line.size() > 4 ? std::string_view(line).substr(4) : "", {}, 0);
}

int SmtpEngine::RawCommand() {
  if (!IsConnected()) {
    if (const int code = Connect(); code != 0) return code;
    action_ = Action::kIdle;
  }
  // The application may answer a login challenge with it.
  return ExecuteCommand(command_, {}, {.secret = IsLoginChallenge(reply())});
}

// --- The exchange ---------------------------------------------------------------------------

int SmtpEngine::CheckCommandText(std::string_view text) {
  if (HasLineBreak(text)) return Fail(kProtocolError, kArgumentLineBreakText);
  // A TAB or NUL would let the server read the rest as parameters or cut the line.
  if (HasControlByte(text)) return Fail(kProtocolError, kArgumentControlText);
  return 0;
}

int SmtpEngine::ExecuteCommand(std::string_view command, std::string_view argument,
                               CommandOptions options) {
  if (interrupt_pending()) return kInterrupted;
  ClearError();
  if (!command.empty()) {
    command_line_.assign(command);
    if (!argument.empty()) command_line_.append(" ").append(argument);
    // The same line goes to the server or into a queue file, so it is checked here for both.
    if (const int code = CheckCommandText(command_line_); code != 0) return code;
    // The trail shows a mask in place of a secret; the bytes sent are unchanged.
    FireProtocolTrail(Trail::kSent,
                      options.secret ? kTraceSecretMask : TracedCommand(command_line_));
  }
  if (options.queue != nullptr) return Output(command_line_ + kCrLf, options.queue);
  int code = SendCommand(command, argument, kCrLf, kProtocolError);
  for (;;) {
    // A cut wait leaves the server's reply outstanding: later commands would get it.
    if (code == kInterrupted) return CloseAfterFailure(code);
    if (code != 0) return code;
    const std::string line = reply();
    ChangeAcceptData(false);
    FireProtocolTrail(Trail::kReceived, line);
    const bool continued = line.size() > 3 && line[3] == '-';
    if (!continued && (line.empty() || line[0] != '1')) break;
    if (continued && action_ == Action::kExpand) FireExpand(line.size() > 4 ? line.substr(4) : "");
    code = WaitForReplyContinuation();
  }
  const std::string& line = reply();
  const char first = line.empty() ? 0 : line[0];
  if (first == '2' || (first == '3' && !options.need_completion)) {
    if (action_ == Action::kExpand) FireExpand(line.size() > 4 ? line.substr(4) : "");
    return 0;
  }
  return Fail(kProtocolError, "SMTP protocol error. " + line + ".");
}

int SmtpEngine::CloseAfterFailure(int code) {
  const std::string text = last_error_text();
  SetConnected(false);
  mutable_error_text() = text;
  return code;
}

int SmtpEngine::Output(std::string_view bytes, FileHandle* queue) {
  if (queue == nullptr) return SendAll(bytes, true, true);
  if (!queue->IsOpen()) return kQueueNotOpen;
  if (queue->WriteText(bytes) == kFileOk) return 0;
  queue->Close();
  return kQueueWriteFailed;
}

int SmtpEngine::ConnectAndGreet() {
  if (hello_.empty()) {
    std::string name;
    if (platform::HostName(&name) != 0 || name.empty()) name = "localhost";
    hello_ = name.substr(0, 98);
  }
  // A line break in the greeting's argument would send a command of its own.
  if (const int code = CheckCommandText(hello_); code != 0) return code;
  if (const int code = ConnectAndWait(); code != 0) return code;
  if (const int code = ExecuteCommand({}); code != 0) return code;
  return SayHello();
}

int SmtpEngine::SayHello() {
  if (use_ehlo != 0) {
    const int code = ExecuteCommand("EHLO", hello_);
    // Only a server that refused EHLO is asked with HELO; a closed connection ends here, and
    // so does a 421, with which the server says it is closing the connection.
    if (code == 0 || !IsConnected() || reply().starts_with("421")) return code;
  }
  return ExecuteCommand("HELO", hello_);
}

}  // namespace zentrik::smtp

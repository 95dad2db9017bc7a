#include "messaging/snpp/snpp_engine.h"

#include <utility>

#include "framework/config_table.h"
#include "transport/command_trace.h"
#include "transport/line_break.h"

namespace zentrik::snpp {
namespace {

constexpr int kSnppPort = 444;
constexpr int kQuitSteps = 100;
constexpr std::size_t kMaxEventText = 127;
constexpr char kCrLf[] = "\r\n";

enum TraceDirection { kSent = 0, kReceived = 1, kInformation = 2 };

bool IsPositive(char c) { return c == '2' || c == '3' || c == '8' || c == '9'; }

// 1xx and 214 (help text) lines come before the final reply.
bool IsFinal(std::string_view line) {
  return !line.empty() && line[0] != '1' && !line.starts_with("214");
}

}  // namespace

std::string SnppMessageBlock(std::string_view message) {
  // A line holding only "." would end the block and let the rest run as commands.
  std::string block;
  bool line_start = true;
  for (const char c : message) {
    if (line_start && c == '.') block.push_back('.');
    block.push_back(c);
    line_start = c == '\r' || c == '\n';
  }
  return block.append("\r\n.");
}

SnppEngine::SnppEngine() {
  Init();
  Reset();
  SetEol(kCrLf);
  SetSplitAnyCrLf(true);
  BoundReplyLines(kSnppProtocolError);
  SetRemotePort(kSnppPort);
}

void SnppEngine::Reset() {
  action_ = SnppAction::kNone;
  command_.clear();
  caller_id_.clear();
  login_id_.clear();
  message_.clear();
  pager_id_.clear();
}

int SnppEngine::RunAction(SnppAction action) {
  ClearError();
  if (action_ != SnppAction::kNone && action != SnppAction::kNone)
    return Fail(kSnppBusy, "Busy performing current action.");
  ActionScope scope(*this);
  ArmDeadline();
  struct Done {
    SnppAction& action;
    ~Done() { action = SnppAction::kNone; }
  } done{action_};
  switch (action) {
    case SnppAction::kConnect:
      return LogIn();
    case SnppAction::kQuit:
      return Quit();
    case SnppAction::kSendPage:
      if (!IsConnected()) {
        if (const int code = LogIn(); code != 0) return code;
      }
      action_ = SnppAction::kSendPage;
      return SendPage();
    case SnppAction::kReset:
      Reset();
      return 0;
    case SnppAction::kCommand:
      action_ = SnppAction::kCommand;
      return Transact(command_);
    case SnppAction::kNone:
      return 0;
  }
  return 0;
}

int SnppEngine::SetCommand(std::string_view text) {
  // While an action runs the command is refused before it is stored.
  if (action_ != SnppAction::kNone) return RunAction(SnppAction::kCommand);
  command_.assign(text);
  return RunAction(SnppAction::kCommand);
}

int SnppEngine::SetConnectedState(bool on) {
  if (on) return RunAction(SnppAction::kConnect);
  return SetConnected(false);
}

int SnppEngine::LogIn() {
  action_ = SnppAction::kConnect;
  if (firewall().negotiating() || !connected_flag()) {
    Trace(kInformation, "Connecting to SNPP server.");
    if (const int code = ConnectAndWait(); code != 0) return code;
    if (const int code = Transact({}); code != 0) return code;
  }
  if (!login_id_.empty()) {
    if (const int code = Transact("LOGI", login_id_); code != 0) return code;
  }
  if (!caller_id_.empty()) return Transact("CALL", caller_id_);
  return 0;
}

int SnppEngine::Quit() {
  action_ = SnppAction::kQuit;
  set_interrupted(false);
  int code = 0;
  std::string text;
  if (IsConnected()) {
    code = Transact("QUIT");
    if (code == kInterrupted) {
      // A server that does not answer QUIT is closed all the same; an Interrupt still cuts
      // the action short.
      if (!interrupted()) code = 0;
    } else if (code != 0) {
      Trace(kInformation, "Forcing disconnection from SNPP server.");
    }
    text = last_error_text();
    SetConnected(false);
  }
  for (int i = 0; i < kQuitSteps; ++i) WaitStep(0, window());
  // Closing clears the error text; the refusal's own line stays the reason.
  return code != 0 ? Fail(code, text) : 0;
}

int SnppEngine::SendPage() {
  if (pager_id_.empty()) return Fail(kSnppNoPagerId, "Please specify a PagerId.");
  if (const int code = Transact("PAGE", pager_id_); code != 0) return code;
  if (const int code = Transact("DATA"); code != 0) return code;
  // The block is not traced, and neither is its reply; a refusal still ends the page.
  if (const int code = SendAndWait(SnppMessageBlock(message_) + kCrLf); code != 0) return code;
  if (const int code = ReadFinalReply(false); code != 0) return code;
  return Transact("SEND");
}

int SnppEngine::Transact(std::string_view command, std::string_view argument) {
  ClearError();
  if (!command.empty()) {
    if (HasLineBreak(command) || HasLineBreak(argument))
      return Fail(kSnppProtocolError, kArgumentLineBreakText);
    std::string line(command);
    if (!argument.empty()) line.append(" ").append(argument);
    Trace(kSent, TracedCommand(line));
  }
  if (const int code = SendCommand(command, argument, kCrLf, kSnppProtocolError); code != 0)
    return code;
  return ReadFinalReply(true);
}

int SnppEngine::ReadFinalReply(bool trace) {
  for (;;) {
    const std::string line = LastReply();
    ChangeAcceptData(false);
    if (trace && !line.empty()) Trace(kReceived, line);
    if (IsFinal(line)) return IsPositive(line[0]) ? 0 : Fail(kSnppProtocolError, line);
    if (const int code = WaitForReplyContinuation(); code != 0) return code;
  }
}

std::string SnppEngine::LastReply() {
  const std::string& text = reply();
  return !text.empty() && text[0] == '\0' ? text.substr(1) : text;
}

void SnppEngine::Trace(int direction, std::string_view text) {
  Raise(kProtocolTrace, {EventArg::Int(direction), EventArg::Text(text)});
}

int SnppEngine::FireConnected(int code, std::string_view text) {
  if (code == 0) {
    Trace(kInformation, "Connected.");
    return 0;
  }
  const std::string message = ("Failed to connect: " + std::string(text)).substr(0, kMaxEventText);
  return FireError(kSnppConnectionError, message);
}

int SnppEngine::FireDisconnected(int code, std::string_view text) {
  if (code == 0) {
    Trace(kInformation, "Disconnected.");
    return 0;
  }
  const std::string message = ("Disconnected: " + std::string(text)).substr(0, kMaxEventText);
  return FireError(kSnppConnectionError, message);
}

int SnppEngine::FireError(int code, std::string_view text) {
  return Raise(kError, {EventArg::Int(code), EventArg::Text(text)});
}

int SnppEngine::FireStatus(std::string_view text, int code, std::string_view description) {
  return Raise(kConnectionStatus,
               {EventArg::Text(text), EventArg::Int(code), EventArg::Text(description)});
}

namespace {
const Setting<SnppEngine> kSettings[] = {
    TextSetting<SnppEngine, &SnppEngine::login_id_>("LoginId"),
};
}  // namespace

int SnppEngine::Config(ConfigRequest& request, ConfigAnswer& answer) {
  return RunSettings(*this, kSettings, request, answer,
                     [&] { return TcpClient::Config(request, answer); });
}

}  // namespace zentrik::snpp

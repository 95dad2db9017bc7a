#include "transfer/ftp/ftp_engine.h"

#include <utility>

#include "framework/text/string_helpers.h"
#include "transfer/ftp/ftp_reply_parser.h"
#include "transport/line_break.h"

namespace zentrik {
namespace {

constexpr char kBusyText[] = "Busy performing current action.";

bool StartsWithWord(std::string_view line, std::string_view word) {
  if (line.size() < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if ((line[i] & ~0x20) != word[i]) return false;
  return true;
}

// The password, and the account that some servers ask for as a second password, are traced
// as the command word alone.
std::string_view TracedLine(std::string_view line) {
  for (std::string_view secret : {"PASS", "ACCT"})
    if (StartsWithWord(line, secret)) return secret;
  return line;
}

}  // namespace

FtpEngine::FtpEngine() {
  Init();
  data_.Init();
  data_.SetInBufferSize(65536);
  data_.SetDataBufferSize(65536);
  SetEol("\r\n");
  SetRemotePort(21);
  BoundReplyLines(kFtpProtocolError);
  passive = true;
  SetTimeout(60);
}

FtpEngine::~FtpEngine() { data_.CloseAll(); }

int FtpEngine::RaiseError(int code, std::string_view text) {
  Raise(kError, {EventArg::Int(code), EventArg::Text(text)});
  return 0;
}

void FtpEngine::RaiseTrace(Trace direction, std::string_view text) {
  Raise(kProtocolTrace, {EventArg::Int(static_cast<int>(direction)), EventArg::Text(text)});
}

int FtpEngine::FireStatus(std::string_view text, int code, std::string_view description) {
  Raise(kConnectionStatus,
        {EventArg::Text(text), EventArg::Int(code), EventArg::Text(description)});
  return 0;
}

int FtpEngine::FireConnected(int code, std::string_view text) {
  if (code == 0) {
    RaiseTrace(Trace::kInformation, "Connected.");
  } else {
    RaiseError(kFtpConnectFailed, std::string("Failed to connect: ").append(text));
  }
  return 0;
}

int FtpEngine::FireDisconnected(int code, std::string_view text) {
  if (code == 0) {
    RaiseTrace(Trace::kInformation, "Disconnected.");
  } else {
    RaiseError(kFtpConnectFailed, std::string("Disconnected: ").append(text));
  }
  return 0;
}

int64_t FtpEngine::start_byte() const { return ParseInt64(start_byte_text); }

// --- Commands and replies -------------------------------------------------------------------

int FtpEngine::IssueCommand(std::string_view command, std::string_view argument,
                            bool preliminary_ends) {
  const bool is_abort = command == "ABOR";
  // An abort from an event handler ends the running action: no later command of it goes out,
  // and none is sent whose reply the abort's exchange could take.
  auto cut_short = [&] { return aborted_ && !is_abort; };
  if (cut_short()) return Fail(kInterrupted, "Interrupted.");
  if (!command.empty()) {
    // The raw command of Command is a whole line too.
    if (HasLineBreak(command) || HasLineBreak(argument))
      return Fail(kFtpProtocolError, kArgumentLineBreakText);
    std::string line(command);
    if (!argument.empty()) line.append(" ").append(argument);
    // No secret reaches the trace, whatever the case of the command word.
    RaiseTrace(Trace::kSent, TracedLine(line));
    if (cut_short()) return Fail(kInterrupted, "Interrupted.");
  }
  ++replies_due_;
  if (const int code = SendCommand(command, argument, "\r\n", kFtpProtocolError); code != 0) {
    if (code == kFtpProtocolError || !IsConnected()) replies_due_ = 0;
    return DropIfReplyLost(code);
  }
  std::string open_code;
  for (;;) {
    // An abort from an event handler has read the replies; the aborted command failed.
    if (cut_short()) return Fail(kInterrupted, "Interrupted.");
    const std::string line = reply();
    ChangeAcceptData(false);
    RaiseTrace(Trace::kReceived, line);
    const ftp::ReplyLine kind = ftp::ClassifyReplyLine(line, open_code);
    if (kind == ftp::ReplyLine::kFinal && line[0] != '1' && replies_due_ > 0) --replies_due_;
    // An abort from this line's trace event has read the rest of the reply, and the reply
    // text is the abort's now: the command ends cut short, whatever this line said.
    if (cut_short()) return Fail(kInterrupted, "Interrupted.");
    switch (kind) {
      case ftp::ReplyLine::kEmpty:
      case ftp::ReplyLine::kMiddle:
        break;
      case ftp::ReplyLine::kOpensMultiLine:
        open_code = line.substr(0, 3);
        break;
      case ftp::ReplyLine::kFinal:
        open_code.clear();
        if (line[0] == '1') {
          if (std::exchange(upload_waits_for_start_, false)) upload_may_flow_ = true;
          data_.OnTransferAccepted();
          if (preliminary_ends) return 0;
          break;
        }
        if (line[0] == '2' || line[0] == '3') return 0;
        // The aborted transfer's 426 comes before the reply to ABOR itself.
        if (is_abort && !preliminary_ends && line.compare(0, 3, "426") == 0) break;
        return Fail(kFtpProtocolError, line);
    }
    if (const int code = WaitForReplyContinuation(); code != 0) return DropIfReplyLost(code);
  }
}

int FtpEngine::DropIfReplyLost(int code) {
  // A reply line that could not be kept: whether more of its reply is still to come is
  // unknown, so the replies can no longer be matched to the commands. Waiting for the rest
  // could wait for ever; the control connection goes instead.
  if (code != kOutOfMemory || !IsConnected()) return code;
  replies_due_ = 0;
  const std::string text = last_error_text();
  SetConnected(false);
  SetErrorText(text);
  return code;
}

int FtpEngine::Connect() {
  if (const int code = ConnectAndWait(); code != 0) return code;
  replies_due_ = 0;
  return IssueCommand({}, {}, false);
}

int FtpEngine::SetConnectedProperty(bool on) {
  if (!on) return SetConnected(false);
  ArmDeadline();
  return Connect();
}

// --- The action frame -----------------------------------------------------------------------

int FtpEngine::PerformAction(FtpAction action) {
  ClearError();
  data_.set_sink(sink());
  const bool control_action = action == FtpAction::kInterrupt || action == FtpAction::kAbort;
  if (current_ != FtpAction::kInterrupt && !control_action) return Fail(kFtpBusy, kBusyText);
  ActionScope scope(*this);
  ArmDeadline();
  if (frame_depth_ == 0) {
    data_.ClearInterrupt();
    aborted_ = false;
  }
  ++frame_depth_;
  // An abort from inside a running action leaves that action's code in place afterwards.
  const FtpAction outer = frame_depth_ > 1 ? current_ : FtpAction::kInterrupt;
  int result = 0;
  if (IsConnected()) {
    if (action != FtpAction::kInterrupt) current_ = action;
  } else if (action == FtpAction::kLogon || action == FtpAction::kLogoff) {
    current_ = action;
  } else if (action != FtpAction::kInterrupt) {
    result = PerformAction(FtpAction::kLogon);
    if (result == 0) current_ = action;
  }
  // An allocation failure leaves through the entry point with 200: the frame is still
  // undone, so that the object is not left busy, and what the action opened is closed.
  struct Unwind {
    FtpEngine& engine;
    FtpAction action;
    FtpAction outer;
    bool ended = false;
    ~Unwind() {
      if (action != FtpAction::kInterrupt) engine.current_ = outer;
      --engine.frame_depth_;
      if (!ended) engine.CloseAfterLostAction();
    }
  } unwind{*this, action, outer};
  if (result == 0) result = RunAction(action);
  EndAction(action, result);
  unwind.ended = true;
  return result;
}

void FtpEngine::EndAction(FtpAction action, int result) {
  if (action != FtpAction::kInterrupt) current_ = FtpAction::kInterrupt;
  if (result == 0) return;
  const std::string text = last_error_text();
  data_.CloseAll();
  data_.ClearFailure();
  if (result == kInterrupted && (text.empty() || text == "Interrupted." || text == "Timeout.")) {
    // An expired deadline stays "Timeout." even with the control connection up.
    mutable_error_text() = text == "Timeout." || !IsConnected() ? "Timeout." : "Interrupted.";
  }
  const std::string final_text = last_error_text();
  DrainDueReplies();
  if (action == FtpAction::kLogon && IsConnected()) SetConnected(false);
  mutable_error_text() = final_text;
}

void FtpEngine::CloseAfterLostAction() noexcept {
  upload_may_flow_ = upload_waits_for_start_ = false;
  try {
    data_.CloseAll();
    data_.ClearFailure();
    // A reply still due can no longer be matched to its command, as after a lost reply line.
    if (replies_due_ > 0 && IsConnected()) SetConnected(false);
  } catch (...) {
    // Out of memory again while closing: what could not be closed closes with the object.
  }
  replies_due_ = 0;
}

// A reply still due would otherwise answer the next command: read and trace each one now.
void FtpEngine::DrainDueReplies() {
  if (frame_depth_ > 1 || !IsConnected()) {
    if (!IsConnected()) replies_due_ = 0;
    return;
  }
  ArmDeadline();
  ClearInterrupt();
  while (replies_due_ > 0) {
    if (WaitForReplyContinuation() != 0) {
      SetConnected(false);
      replies_due_ = 0;
      return;
    }
    const std::string line = reply();
    ChangeAcceptData(false);
    RaiseTrace(Trace::kReceived, line);
    if (line.size() >= 4 && line[3] == ' ' && line[0] >= '2' && line[0] <= '5') --replies_due_;
  }
}

int FtpEngine::RunAction(FtpAction action) {
  switch (action) {
    case FtpAction::kInterrupt:
      Interrupt();
      upload_may_flow_ = upload_waits_for_start_ = false;
      data_.CloseAll();
      return 0;
    case FtpAction::kAbort:
      return Abort();
    case FtpAction::kLogon:
      return Logon();
    case FtpAction::kLogoff:
      return Logoff();
    case FtpAction::kDownload:
      return Download();
    case FtpAction::kUpload:
    case FtpAction::kAppend:
    case FtpAction::kStoreUnique:
      return Upload(action);
    case FtpAction::kDelete:
      return IssueCommand("DELE", remote_file, false);
    case FtpAction::kRename:
      // Both names go out only if both can: a refused RNTO would leave the server waiting.
      if (HasLineBreak(remote_file) || HasLineBreak(rename_target))
        return Fail(kFtpProtocolError, kArgumentLineBreakText);
      if (const int code = IssueCommand("RNFR", remote_file, false); code != 0) return code;
      return IssueCommand("RNTO", rename_target, false);
    case FtpAction::kNameList:
    case FtpAction::kLongList:
      return List(action);
    case FtpAction::kMakeDirectory:
      entries_.clear();
      return IssueCommand("MKD", remote_file, false);
    case FtpAction::kRemoveDirectory:
      entries_.clear();
      return IssueCommand("RMD", remote_file, false);
    case FtpAction::kTypeAscii:
    case FtpAction::kTypeBinary: {
      const bool ascii = action == FtpAction::kTypeAscii;
      const int code = IssueCommand(ascii ? "TYPE A" : "TYPE I", {}, false);
      if (code == 0) transfer_mode_ = ascii ? 1 : 2;
      return code;
    }
    case FtpAction::kChangeDirectory:
      return ChangeDirectory();
    case FtpAction::kCustom:
      return IssueCommand(command_, {}, single_line_command_response_);
    case FtpAction::kSize:
      return IssueCommand("SIZE", remote_file, false);
    case FtpAction::kModificationTime:
      return IssueCommand("MDTM", remote_file, false);
  }
  return 0;
}

// --- Logon ----------------------------------------------------------------------------------

int FtpEngine::Logon() {
  if (!IsConnected()) {
    RaiseTrace(Trace::kInformation, "Connecting to FTP server.");
    SetKeepAlive(true);
    if (!IsConnected()) {
      if (const int code = Connect(); code != 0) return code;
    }
  }
  const std::pair<const char*, const std::string*> steps[] = {
      {"USER", &user}, {"PASS", &password}, {"ACCT", &account}};
  for (const auto& [command, text] : steps) {
    if (text->empty()) continue;
    if (const int code = IssueCommand(command, *text, false); code != 0) return code;
  }
  current_ = FtpAction::kInterrupt;
  if (transfer_mode_ != 0) {
    if (const int code = SetTransferMode(transfer_mode_); code != 0) return code;
  }
  if (!remote_path_.empty()) return PerformAction(FtpAction::kChangeDirectory);
  return 0;
}

// --- Properties that run actions ------------------------------------------------------------

std::string FtpEngine::GetRemotePath() {
  if (current_ != FtpAction::kInterrupt) {
    Fail(kFtpBusy, kBusyText);
    return {};
  }
  if (!IsConnected()) return {};
  ArmDeadline();
  if (IssueCommand("PWD", {}, false) != 0) return {};
  const std::string& line = reply();
  const size_t open = line.find('"');
  if (open == std::string::npos) return {};
  const size_t close = line.find('"', open + 1);
  return line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
}

int FtpEngine::SetRemotePath(std::string_view path) {
  if (current_ != FtpAction::kInterrupt) return Fail(kFtpBusy, kBusyText);
  remote_path_.assign(path);
  return IsConnected() ? PerformAction(FtpAction::kChangeDirectory) : 0;
}

int FtpEngine::SetTransferMode(int mode) {
  if (current_ != FtpAction::kInterrupt) return Fail(kFtpBusy, kBusyText);
  if (IsConnected() && (mode == 1 || mode == 2))
    return PerformAction(mode == 1 ? FtpAction::kTypeAscii : FtpAction::kTypeBinary);
  transfer_mode_ = static_cast<uint8_t>(mode);
  return 0;
}

int FtpEngine::SetCommand(std::string_view text) {
  command_.assign(text);
  return PerformAction(FtpAction::kCustom);
}

}  // namespace zentrik

#include "transport/tcp_client.h"

#include <exception>

#include "framework/config_table.h"
#include "framework/text/text_limits.h"
#include "transport/line_break.h"

namespace zentrik {
namespace {

// The code and text of a connect that the application closed before it completed.
int EndConnectClosed(EngineBase& e) {
  e.SetErrorFromTable(platform::kSockConnectionAborted);
  const std::string text = e.last_error_text();
  return e.Fail(platform::kSockConnectionAborted, text);
}

}  // namespace

TcpClient::TcpClient() = default;

TcpClient::~TcpClient() {
  // A wait step that is still running on this object must end.
  Interrupt();
  local_file_.Close();
}

int TcpClient::Init() {
  use_extended_dst_ = 1;
  reply_.clear();
  connect_code_ = disconnect_code_ = 0;
  busy_ = false;
  pause_after_reply_ = true;
  const int code = TcpConnection::Init();
  include_headers_ = false;
  transfer_state_ = 0;
  return code;
}

int TcpClient::Config(ConfigRequest& request, ConfigAnswer& answer) {
  if (request.Is("UseExtendedDST")) {
    if (request.is_query) return AnswerInt(answer, use_extended_dst_);
    use_extended_dst_ = request.ValueIsTrue() ? 1 : 0;
    return 0;
  }
  return TcpConnection::Config(request, answer);
}

// --- The connection's operations ----------------------------------------------------------

void TcpClient::OnConnected(int code) {
  if (code == 0) {
    const uint32_t generation = socket_generation();
    OnStatus(kRemoteConnected, 0);
    // The application may close the connection from that event: then it never was
    // connected as far as the application can tell, and a waiting connect ends with the close.
    // A connection it opened there instead reports for itself, and a waiting connect gives
    // what that one gives.
    if (generation != socket_generation()) return;
    if (!socket_open() || !connected_flag() || close_pending()) {
      connect_code_ = EndConnectClosed(*this);
      connect_text_ = last_error_text();
      return;
    }
  }
  OnConnectedResult(code);
}

void TcpClient::OnDisconnected(int code) {
  OnStatus(kRemoteDisconnected, code);
  OnDisconnectedResult(code);
}

void TcpClient::OnStatus(std::string_view text, int code) {
  if (code == 0) {
    FireStatus(text, 0, "OK");
    return;
  }
  if (last_error_text().empty()) SetErrorFromTable(code);
  const std::string description = last_error_text();
  FireStatus(text, code, description);
}

std::string TcpClient::DescribeCode(int code, bool keep_own_text) {
  if (code == 0) return "OK";
  // For 118 the firewall layer has set its own text.
  if (last_error_text().empty() && !keep_own_text) SetErrorFromTable(code);
  return last_error_text();
}

void TcpClient::OnConnectedResult(int code) {
  connect_code_ = code;
  connect_text_ = last_error_text();
  NotifyConnected(code);
}

void TcpClient::NotifyConnected(int code) {
  FireConnected(code, DescribeCode(code, code == kFirewallFailed));
}

void TcpClient::OnDisconnectedResult(int code) {
  disconnect_code_ = code;
  CloseLocalFile();
  NotifyDisconnected(code);
}

void TcpClient::NotifyDisconnected(int code) {
  FireDisconnected(code, DescribeCode(code, code == kFirewallFailed));
}

int TcpClient::FireConnected(int code, std::string_view text) {
  if (!connection_events_) return 0;
  return Raise(connection_events_->connected, {EventArg::Int(code), EventArg::Text(text)});
}

int TcpClient::FireDisconnected(int code, std::string_view text) {
  if (!connection_events_) return 0;
  return Raise(connection_events_->disconnected, {EventArg::Int(code), EventArg::Text(text)});
}

int TcpClient::FireError(int code, std::string_view text) {
  if (!connection_events_) return 0;
  return Raise(connection_events_->error, {EventArg::Int(code), EventArg::Text(text)});
}

int TcpClient::FireStatus(std::string_view text, int code, std::string_view description) {
  if (!connection_events_) return 0;
  return Raise(connection_events_->status,
               {EventArg::Text(text), EventArg::Int(code), EventArg::Text(description)});
}

bool TcpClient::LineFits(size_t current, size_t added) {
  if (line_refused_) return false;
  if (line_bound_code_ == 0 || ReceivingLineData()) return true;
  if (current <= kMaxPeerLineLength && added <= kMaxPeerLineLength - current) return true;
  line_refused_ = true;
  DropUnreadableReply();
  return false;
}

void TcpClient::DropUnreadableReply() {
  busy_ = false;
  reply_.clear();
  // Nothing after the cut can be read in step, so the rest is dropped with the connection.
  ChangeAcceptData(false);
  receive_buffer().Clear();
  SetConnected(false);
}

int TcpClient::LineRefusedError() {
  return Fail(line_bound_code_, "Protocol error: the server sent a line longer than the limit.");
}

int TcpClient::OnDataIn(std::string_view bytes, bool line_complete) {
  if (!LineFits(reply_.size(), bytes.size())) return 0;
  try {
    reply_.append(bytes);
  } catch (const std::bad_alloc&) {
    reply_lost_ = true;
    FireError(kOutOfMemory, "Out of memory in DataIn.");
  }
  if (line_complete) {
    busy_ = false;
    if (pause_after_reply_) ChangeAcceptData(false);
  }
  return 0;
}

// --- Blocking helpers ---------------------------------------------------------------------

int TcpClient::ConnectAndWait() {
  ActionScope action(*this);
  if (IsConnected()) return 0;
  // An allocation failure that leaves the wait (as 200 at the entry point) leaves no socket
  // half connected behind, which the next connect would find "already connected".
  struct CloseOnUnwind {
    TcpClient& client;
    const int exceptions = std::uncaught_exceptions();
    ~CloseOnUnwind() {
      if (std::uncaught_exceptions() <= exceptions) return;
      try {
        client.SetConnected(false);
      } catch (...) {
        // Out of memory again: the socket closes with the object.
      }
    }
  } close_on_unwind{*this};
  reply_.clear();
  line_refused_ = false;
  connect_code_ = 0;
  ChangeAcceptData(false);
  if (const int code = SetConnected(true); code != 0) return code;
  while (!IsConnected() && connect_code_ == 0) {
    // A proxy that hangs up while negotiating, or a handler that closes, ends the wait.
    if (!socket_open()) {
      ChangeAcceptData(true);
      if (firewall().has_type() && closed_by_peer())
        return Fail(kFirewallFailed, "Firewall host disconnected.");
      return EndConnectClosed(*this);
    }
    if (!WaitStep()) {
      // The close clears the error; the reason the wait ended ("Timeout.") must stay.
      const std::string reason = last_error_text();
      SetConnected(false);
      SetErrorText(reason);
      return kInterrupted;
    }
  }
  ChangeAcceptData(true);
  if (connect_code_ == 0) return 0;
  mutable_error_text() = connect_text_;
  return connect_code_;
}

int TcpClient::DisconnectAndWait() {
  ActionScope action(*this);
  if (!IsConnected()) return 0;
  // Inside the receive loop the close can only happen once the loop ends: it stays pending.
  if (in_receive()) return SetConnected(false);
  const uint32_t generation = socket_generation();
  if (const int code = SetConnected(false); code != 0) return code;
  // A handler that connected anew from the close's events: the close is done.
  if (generation != socket_generation()) return 0;
  return WaitForDisconnect();
}

int TcpClient::WaitForDisconnect() {
  ActionScope action(*this);
  if (!IsConnected()) return 0;
  disconnect_code_ = 0;
  while (IsConnected() && disconnect_code_ == 0) {
    if (!WaitStep()) return kInterrupted;
  }
  return disconnect_code_;
}

int TcpClient::SendAll(std::string_view bytes, bool progress, bool hooks) {
  ActionScope action(*this);
  if (bytes.empty()) return 0;
  if (hooks) {
    if (const int r = BeforeSend(bytes, progress); r != 0) return r;
  }
  size_t done = 0;
  for (;;) {
    const std::string_view rest = bytes.substr(done);
    const int code = SendRaw(rest, 0, true);
    if (code == 0) return hooks ? AfterSend(rest) : 0;
    if (code != platform::kSockWouldBlock) {
      // A server that answered and reset the connection: its answer is read before the
      // failure is reported, so the engine can tell what it said.
      TakeCloseAfterFailedSend(code);
      return code;
    }
    done += static_cast<size_t>(sent());
    if (done >= bytes.size()) return code;
    if (!WaitStep()) return kInterrupted;
    if (progress) {
      if (const int r = OnProgress(static_cast<int64_t>(done)); r != 0) return r;
    }
  }
}

int TcpClient::WaitForReply() {
  ActionScope action(*this);
  reply_.clear();
  reply_lost_ = false;
  busy_ = true;
  ChangeAcceptData(true);
  // Data buffered without a notification is still read now and then.
  constexpr int kStepsBetweenReads = 1000;
  int steps = 0;
  for (;;) {
    if (!WaitStep(HasWorkPending() ? 0 : select_wait(), window())) return kInterrupted;
    if (++steps > kStepsBetweenReads) {
      if (!in_receive()) RunReceive(ReceiveMode::kReadNotification);
      steps = 0;
    }
    if (!busy_) {
      if (line_refused_) return LineRefusedError();
      return reply_lost_ ? Fail(kOutOfMemory, "Out of memory.") : 0;
    }
    if (const int r = CheckReply(); r != 0) return r;
    if (firewall().negotiating()) return kInterrupted;
    if (!connected_flag()) {
      // A server that closes while its reply is still owed fails the protocol; the call was
      // not interrupted.
      if (closed_by_peer() && line_bound_code_ != 0)
        return Fail(line_bound_code_,
                    "Protocol error: the server closed the connection before its reply.");
      return kInterrupted;
    }
  }
}

int TcpClient::CountReplyLine(size_t bytes) {
  ++reply_lines_;
  reply_bytes_ += bytes;
  if (line_bound_code_ == 0 ||
      (reply_lines_ < kMaxPeerReplyLines && reply_bytes_ <= kMaxPeerReplyBytes))
    return 0;
  DropUnreadableReply();
  return Fail(line_bound_code_, "Protocol error: the server sent a reply longer than the limit.");
}

int TcpClient::WaitForReplyContinuation() {
  if (const int code = CountReplyLine(reply_.size()); code != 0) return code;
  return WaitForReply();
}

int TcpClient::SendAndWait(std::string_view bytes) {
  ActionScope action(*this);
  StartReply();
  busy_ = true;
  reply_.clear();
  ChangeAcceptData(false);
  if (const int code = SendAll(bytes, true, false); code != 0) {
    busy_ = false;
    ChangeAcceptData(true);
    return code;
  }
  return WaitForReply();
}

int TcpClient::SendCommand(std::string_view command, std::string_view argument,
                           std::string_view terminator, int line_break_code) {
  ActionScope action(*this);
  if (command.empty()) {
    StartReply();
    busy_ = true;
    reply_.clear();
    ChangeAcceptData(false);
    return WaitForReply();
  }
  // A raw command is one line too: a break in it would run a second command whose reply
  // every later command would read in its place.
  if (HasLineBreak(command) || HasLineBreak(argument)) {
    // Handled as a failed send: nothing goes out.
    busy_ = false;
    ChangeAcceptData(true);
    return Fail(line_break_code, kArgumentLineBreakText);
  }
  std::string text(command);
  if (!argument.empty()) text.append(" ").append(argument);
  text.append(terminator);
  return SendAndWait(text);
}

// --- LocalFile ----------------------------------------------------------------------------

int TcpClient::OpenLocalFile() {
  if (local_file_name_.empty() || local_file_.IsOpen()) return 0;
  if (local_file_name_.OpenForWrite(local_file_) == kFileOk) return 0;
  constexpr char kText[] = "Can't open local file for writing.";
  SetErrorText(kText);
  FireError(kCannotOpenLocalFile, kText);
  return kCannotOpenLocalFile;
}

int TcpClient::WriteLocalFile(std::string_view bytes) {
  if (!local_file_.IsOpen()) return 0;
  if (local_file_.WriteText(bytes) == kFileOk) return 0;
  local_file_.Close();
  FireError(kErrorWritingLocalFile, "Error writing to LocalFile");
  return kErrorWritingLocalFile;
}

}  // namespace zentrik

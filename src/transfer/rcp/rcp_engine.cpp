#include "transfer/rcp/rcp_engine.h"

#include <algorithm>
#include <vector>

#include "transfer/rcp/rcp_record.h"
#include "transfer/rcp/remote_file_quote.h"
#include "transport/line_break.h"

namespace zentrik {
namespace {
constexpr int kDefaultTimeoutSeconds = 60;
constexpr size_t kRecordLimit = 100;  // a record this long is refused, not stored
constexpr size_t kFileBlock = 16384;
constexpr char kDropped[] = "Server dropped the connection.";
constexpr std::string_view kZero("\0", 1);
}  // namespace

RcpEngine::RcpEngine() {
  RaiseConnectionEvents({kConnected, kDisconnected, kError, kConnectionStatus});
  set_collect_stdout(false);
  SetRemoteHost({});
  SetRemotePort(512);
  SetTimeout(kDefaultTimeoutSeconds);
}

int RcpEngine::SetProtocol(int protocol) {
  protocol_ = protocol;
  if (protocol == kRexec) return SetRemotePort(512);
  if (protocol == kRsh) return SetRemotePort(514);
  return 0;
}

void RcpEngine::SetUser(std::string_view text) {
  first_user().assign(text);
  // rsh sends the local and the remote user name, both the same here.
  if (protocol_ == kRsh) second_user().assign(text);
}

int RcpEngine::DoEvents() {
  WaitStep();
  return 0;
}

int RcpEngine::Transfer(Action action) {
  if (action == Action::kIdle) {
    if (action_ != Action::kIdle) cancelled_ = true;
    action_ = Action::kIdle;
    return Execute({});
  }
  if (action_ != Action::kIdle) return Fail(kActionBusy, "Busy performing current action.");
  int result = 0;
  if (local_file_name().empty()) {
    result = Fail(kNoLocalFile, "A valid local file is required for this operation.");
  } else if (remote_file_.empty()) {
    result = Fail(kNoRemoteFile, "A valid remote file is required for this operation.");
  } else if (HasLineBreak(remote_file_) || HasLineBreak(file_mode_)) {
    result = Fail(kServerRefused, kArgumentLineBreakText);
  } else {
    action_ = action;
    cancelled_ = false;
    SetConnected(false);
    result = action == Action::kDownload ? RunDownload() : RunUpload();
    if (cancelled_) result = Fail(kInterrupted, "Interrupted.");
    cancelled_ = false;
  }
  const std::string kept = last_error_text();
  receiving_data_ = false;
  CloseLocalFile();
  SetConnected(false);
  stderr_connection().SetConnected(false);
  stderr_connection().CloseListener();
  action_ = Action::kIdle;
  if (result != 0) SetErrorText(kept);
  return result;
}

int RcpEngine::StartCommand(std::string_view program) {
  // Raw pieces: the protocol finds its own records and counts the file's bytes.
  SetEol({});
  set_pause_after_reply(false);
  input_.clear();
  remaining_ = -1;
  write_failed_ = false;
  std::string command(program);
  command += rcp::QuoteRemoteFile(remote_file_);
  return Execute(command);
}

int RcpEngine::RunDownload() {
  message_text_.clear();
  if (const int code = StartCommand("rcp -f "); code != 0) return code;
  if (const int code = ReadStatusByte(); code != 0) return code;
  std::string record;
  if (const int code = Acknowledge(); code != 0) return code;
  if (const int code = ReadRecord(&record); code != 0) return code;
  if (record.starts_with('D')) {
    if (const int code = Acknowledge(); code != 0) return code;
    if (const int code = ReadRecord(&record); code != 0) return code;
  }
  int64_t size = 0;
  if (!rcp::ParseFileRecord(record, &size)) {
    return Refused(record.empty() || record.front() == '\0' ? std::string_view(message_text_)
                                                            : std::string_view(record));
  }
  if (OpenLocalFile() != 0) return Fail(kCannotOpenLocalFile, "Can't open local file for writing.");
  total_ = remaining_ = size;
  FireProgress(0);
  if (const int code = Acknowledge(); code != 0) return code;
  if (const int code = ReceiveFile(); code != 0) return code;
  if (const int code = ReadAcknowledgement(); code != 0) return code;
  CloseLocalFile();
  if (const int code = SendAll(kZero, false, false); code != 0) return code;
  FireProgress(100);
  return 0;
}

int RcpEngine::ReceiveFile() {
  receiving_data_ = true;
  // Data that came with the record goes the same way as what follows.
  std::string early;
  early.swap(input_);
  if (!early.empty()) OnStdout(early, false);
  const int code = WaitUntil([&] { return remaining_ <= 0 || write_failed_ || !IsConnected(); });
  receiving_data_ = false;
  if (write_failed_) return Fail(kErrorWritingLocalFile, "Error writing to LocalFile");
  if (code != 0) return code;
  if (remaining_ > 0) return Fail(kInterrupted, interrupt_pending() ? "Interrupted." : kDropped);
  return 0;
}

int RcpEngine::RunUpload() {
  FileHandle file;
  uint64_t size = 0;
  if (local_file_name().OpenForRead(file) != 0 || !file.Size(&size))
    return Fail(kCannotOpenLocal, "Can't open local file.");
  file.Close();
  total_ = static_cast<int64_t>(size);
  if (const int code = StartCommand("rcp -t "); code != 0) return code;
  if (const int code = ReadStatusByte(); code != 0) return code;
  if (const int code = ReadAcknowledgement(); code != 0) return code;
  std::string record = "C" + file_mode_ + " " + std::to_string(total_) + " " + remote_file_ + "\n";
  if (const int code = SendAll(record, false, false); code != 0) return SendFailed(code);
  if (const int code = ReadAcknowledgement(); code != 0) return code;
  FireProgress(0);
  if (const int code = SendFileData(); code != 0) return code;
  if (const int code = ReadAcknowledgement(); code != 0) return code;
  FireProgress(100);
  return DisconnectAndWait();
}

int RcpEngine::SendFileData() {
  FileHandle file;
  if (local_file_name().OpenForRead(file) != 0)
    return Fail(kCannotOpenLocalFile, "Can't open file for reading.");
  std::vector<char> block(kFileBlock);
  int64_t left = total_;
  while (left > 0) {
    const size_t n = static_cast<size_t>(std::min<int64_t>(left, kFileBlock));
    if (file.Read({block.data(), n}) != 0)
      return Fail(kCannotOpenLocalFile, "Can't open file for reading.");
    if (const int code = SendAll({block.data(), n}, false, false); code != 0)
      return SendFailed(code);
    left -= static_cast<int64_t>(n);
  }
  const int code = SendAll(kZero, false, false);
  return code != 0 ? SendFailed(code) : 0;
}

int RcpEngine::Acknowledge() {
  const int code = SendAll(kZero, false, false);
  // The server may have answered and gone before the acknowledgement went out: what it sent
  // was read before its close, and the next step reads it as it would have anyway.
  return code != 0 && !IsConnected() ? 0 : code;
}

int RcpEngine::SendFailed(int code) {
  if (IsConnected()) return code;
  // A server that refused and closed while the upload went on: its refusal, read before
  // the close, says why. Anything else is a dropped connection.
  if (!input_.empty() && input_.front() != '\0') return ReadAcknowledgement();
  SetErrorText(kDropped);
  return code;
}

int RcpEngine::WaitForBytes(size_t count) {
  const int code = WaitUntil([&] { return input_.size() >= count || !IsConnected(); });
  if (code != 0) return code;
  if (input_.size() >= count) return 0;
  return Fail(kInterrupted, interrupt_pending() ? "Interrupted." : kDropped);
}

int RcpEngine::ReadStatusByte() {
  const int code = WaitUntil([&] { return status_byte() >= 0 || !IsConnected(); });
  if (code != 0) return code;
  if (status_byte() < 0) return Fail(kInterrupted, kDropped);
  if (status_byte() == 0) return 0;
  // The login was refused: the message runs to the end of its line.
  WaitUntil([&] { return input_.find('\n') != std::string::npos || !IsConnected(); });
  return Refused(std::string_view(input_).substr(0, input_.find('\n')));
}

int RcpEngine::ReadAcknowledgement() {
  if (const int code = WaitForBytes(1); code != 0) return code;
  if (input_.front() == '\0') {
    input_.erase(0, 1);
    return 0;
  }
  WaitUntil([&] { return input_.find('\n') != std::string::npos || !IsConnected(); });
  return Refused(std::string_view(input_).substr(1, input_.find('\n') - 1));
}

int RcpEngine::ReadRecord(std::string* record) {
  const int code = WaitUntil([&] {
    return input_.find('\n') != std::string::npos || input_.size() >= kRecordLimit ||
           !IsConnected();
  });
  if (code != 0) return code;
  const size_t lf = input_.find('\n');
  if (lf >= kRecordLimit) {  // also when no LF has come
    if (input_.size() >= kRecordLimit) return Refused(message_text_);
    return Fail(kInterrupted, interrupt_pending() ? "Interrupted." : kDropped);
  }
  record->assign(input_, 0, lf);
  input_.erase(0, lf + 1);
  return 0;
}

int RcpEngine::Refused(std::string_view message) {
  return Fail(kServerRefused, message.empty() ? std::string_view("Server refused.") : message);
}

int RcpEngine::Percent() const {
  if (total_ <= 0) return 0;
  return static_cast<int>(std::clamp<int64_t>((total_ - remaining_) * 100 / total_, 0, 100));
}

void RcpEngine::FireProgress(int percent) { Raise(kProgress, {EventArg::Int(percent)}); }

int RcpEngine::OnStdout(std::string_view bytes, bool) {
  RearmDeadlineAfterActivity();
  if (receiving_data_ && remaining_ > 0 && !write_failed_) {
    const size_t n = static_cast<size_t>(std::min<int64_t>(remaining_, bytes.size()));
    if (total_ > 0) FireProgress(Percent());
    if (WriteLocalFile(bytes.substr(0, n)) != 0) {
      write_failed_ = true;
      SetConnected(false);
      return 0;
    }
    remaining_ -= static_cast<int64_t>(n);
    bytes.remove_prefix(n);
  }
  input_ += bytes;
  return 0;
}

int RcpEngine::OnStderr(std::string_view bytes, bool) {
  message_text_ += bytes;
  return 0;
}

}  // namespace zentrik

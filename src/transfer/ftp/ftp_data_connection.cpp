#include "transfer/ftp/ftp_data_connection.h"

#include <algorithm>
#include <limits>

#include "transfer/ftp/ftp_engine.h"

namespace zentrik {
namespace {

constexpr char kReadError[] = "Error reading from local file.";
constexpr char kWriteError[] = "Error writing to local file.";
constexpr char kNoFileToResume[] = "Local file does not exist and StartByte > 0";
constexpr char kResumePastEnd[] = "StartByte is past the end of the local file.";

int Percent(int64_t part, int64_t whole) {
  const double value = static_cast<double>(part) / static_cast<double>(whole > 0 ? whole : 1) * 100;
  return static_cast<int>(
      std::clamp(value, 0.0, static_cast<double>(std::numeric_limits<int>::max())));
}

}  // namespace

int FtpDataConnection::SetMode(Mode mode) {
  mode_ = mode;
  switch (mode) {
    case Mode::kToApplication:
    case Mode::kUpload:
    case Mode::kToFile:
      return SetEol({});
    case Mode::kNameList:
    case Mode::kLongList:
      return SetEol("\r\n");
    case Mode::kNone:
      return 0;
  }
  return 0;
}

int FtpDataConnection::SetDataBufferSize(int size) {
  // An empty block would send nothing for ever.
  if (size >= 1) block_size_ = size;
  return SetOutBufferSize(size);
}

int FtpDataConnection::ReportFailure() { return owner_.Fail(failure_code_, failure_text_); }

void FtpDataConnection::CloseAll() {
  discarding_ = true;
  const bool connected = IsConnected();
  SetConnected(false);
  // Asked for from an event of this connection's own delivery, the close waits for that
  // delivery to end, and an abort's reply wait runs inside it: a server blocked on the full
  // socket would read no ABOR meanwhile. The socket goes now, so its sends fail at once.
  if (socket_open()) {
    platform::SetLinger(socket(), true, 0);
    CloseSocket();
    if (connected) OnDisconnected(0);
  }
  CloseListener();
  file_.Close();
  pending_.clear();
}

void FtpDataConnection::FailTransfer(int code, std::string_view text) {
  // The action fails with this code and text once its wait sees it.
  owner_.RaiseError(code, text);
  owner_.Fail(code, text);
  failure_code_ = code;
  failure_text_.assign(text);
  file_.Close();
  SetConnected(false);
}

void FtpDataConnection::NoteBroken(int code) {
  if (broken_code_ != 0) return;
  SetErrorFromTable(code);
  broken_code_ = code;
  broken_text_ = "The data connection failed: " + last_error_text();
}

void FtpDataConnection::Break(int code) {
  NoteBroken(code);
  SetConnected(false);
}

int FtpDataConnection::CheckResume() {
  const int64_t start = owner_.start_byte();
  if (start <= 0 || owner_.local_file_name().empty()) return 0;
  FileHandle probe;
  uint64_t size = 0;
  const char* refusal = nullptr;
  if (owner_.local_file_name().OpenForRead(probe) != kFileOk)
    refusal = kNoFileToResume;
  else if (!probe.Size(&size) || size < static_cast<uint64_t>(start))
    refusal = kResumePastEnd;
  if (refusal == nullptr) return 0;
  owner_.RaiseError(kFtpNoLocalFile, refusal);
  return owner_.Fail(kFtpNoLocalFile, refusal);
}

int FtpDataConnection::OpenLocalFile() {
  const int64_t start = owner_.start_byte();
  const DualText& name = owner_.local_file_name();
  if (mode_ == Mode::kUpload) {
    if (const int code = name.OpenForRead(file_, static_cast<uint64_t>(start)); code != kFileOk) {
      FailTransfer(code, "Error opening local file.");
      return code;
    }
  } else if (mode_ == Mode::kToFile) {
    file_opened_ = true;
    if (const int code = name.OpenForWrite(file_, static_cast<uint64_t>(start)); code != kFileOk) {
      if (start > 0) {
        FailTransfer(kFtpNoLocalFile, code == kFileSeekFailed ? kResumePastEnd : kNoFileToResume);
        return kFtpNoLocalFile;
      }
      FailTransfer(code, "Error opening local file.");
      return code;
    }
  }
  return 0;
}

void FtpDataConnection::OnConnected(int code) {
  // Failed while it was being taken (see OnError): there is no transfer to start.
  if (code == 0 && failure_code_ != 0) return;
  if (code != 0) {
    connect_code_ = code;
    NoteBroken(code);
    file_.Close();
    return;
  }
  transferred_ = owner_.start_byte();
  pending_.clear();
  came_up_ = true;
  discarding_ = cutting_line_ = false;
  if (owner_.tcp_no_delay()) SetTcpNoDelay(true);
  // A download's file is opened, and so emptied or cut at StartByte, only once the server
  // takes the transfer command: a refused one leaves the local file as it was.
  if (mode_ != Mode::kToFile || accepted_) {
    if (OpenLocalFile() != 0) return;
  }
  owner_.Raise(FtpEngine::kTransferStarted, {EventArg::Int(Direction())});
}

int FtpDataConnection::OpenDownloadFile() {
  if (mode_ != Mode::kToFile || file_opened_ || !came_up_ || failure_code_ != 0) return 0;
  return OpenLocalFile();
}

void FtpDataConnection::OnTransferAccepted() {
  accepted_ = true;
  OpenDownloadFile();
}

int FtpDataConnection::OpenUnopenedFile() {
  const int code = OpenDownloadFile();
  file_.Close();
  return code;
}

void FtpDataConnection::OnDisconnected(int code) {
  // A reset is no end of the data, whatever the server then replies.
  if (code == 0) code = receive_error();
  if (code != 0 && !discarding_) Break(code);
  file_.Close();
  owner_.Raise(FtpEngine::kTransferEnded, {EventArg::Int(Direction())});
}

void FtpDataConnection::OnError(int code, std::string_view text) {
  // A connection taken without its notifications can never announce its data or its end:
  // the transfer fails now rather than at its time-out.
  if (code == kAcceptSelectFailed) {
    FailTransfer(code, text);
    return;
  }
  owner_.RaiseError(code, text);
}

int FtpDataConnection::OnData(std::string_view bytes, bool line_complete) {
  // After an interrupt or abort the rest is no longer wanted, nor is it a write failure.
  if (discarding_) return 0;
  owner_.RearmDeadlineAfterActivity();
  transferred_ += static_cast<int64_t>(bytes.size());
  const bool download = mode_ == Mode::kToApplication || mode_ == Mode::kToFile;
  const int percent =
      download && owner_.calculate_percent() ? Percent(transferred_, owner_.remote_size()) : 0;
  auto progress = [&](std::string_view data) {
    return owner_.Raise(FtpEngine::kTransferProgress,
                        {EventArg::Int(1), EventArg::Int64(transferred_), EventArg::Int(percent),
                         EventArg::Bytes(data)});
  };
  switch (mode_) {
    case Mode::kToApplication:
      return progress(bytes);
    case Mode::kToFile:
      // Data before the preliminary reply has been read: the server has taken the command.
      if (OpenDownloadFile() != 0 || failure_code_ != 0) return 0;
      if (!file_.IsOpen()) {
        FailTransfer(kFileNotOpen, kWriteError);
        return 0;
      }
      if (file_.WriteText(bytes) != kFileOk) {
        FailTransfer(kFileWriteFailed, kWriteError);
        return 0;
      }
      return progress({});
    case Mode::kNameList:
    case Mode::kLongList:
      // A line longer than the buffer comes in pieces: the first stands for the whole line,
      // cut there, and the rest up to its end is skipped, so one line is one entry.
      if (cutting_line_) {
        if (line_complete) cutting_line_ = false;
        return 0;
      }
      if (!line_complete) {
        if (bytes.empty()) return 0;
        cutting_line_ = true;
      }
      return owner_.ParseListingLine(bytes, mode_ == Mode::kLongList);
    default:
      return 0;
  }
}

int FtpDataConnection::SendNextBlock() {
  if (mode_ != Mode::kUpload || !file_.IsOpen()) return 0;
  if (pending_.empty()) {
    uint64_t size = 0;
    // A size that cannot be read, or a file shorter than the count, cannot be uploaded.
    if (!file_.Size(&size) || static_cast<int64_t>(size) < transferred_)
      return owner_.Fail(kFtpLocalReadError, kReadError);
    if (static_cast<int64_t>(size) == transferred_) {
      upload_complete_ = true;
      file_.Close();
      SetConnected(false);  // tells the server that the upload is complete
      return -1;
    }
    const uint64_t left = size - static_cast<uint64_t>(transferred_);
    pending_.resize(
        static_cast<size_t>(std::min<uint64_t>(left, static_cast<uint64_t>(block_size_))));
    if (file_.Read(pending_) != kFileOk) {
      pending_.clear();
      return owner_.Fail(kFtpLocalReadError, kReadError);
    }
  }
  const int code = SendRaw(pending_, 0, true);
  if (code != 0 && code != platform::kSockWouldBlock) {
    // The server may have refused the transfer: its reply says why.
    file_.Close();
    pending_.clear();
    Break(code);
    return -1;
  }
  const size_t taken = code == 0 ? pending_.size() : static_cast<size_t>(sent());
  if (taken == 0) return platform::kSockWouldBlock;
  // Only bytes taken by the socket count as progress against the time-out.
  owner_.RearmDeadlineAfterActivity();
  transferred_ += static_cast<int64_t>(taken);
  pending_.erase(0, taken);
  uint64_t size = 0;
  file_.Size(&size);
  owner_.Raise(
      FtpEngine::kTransferProgress,
      {EventArg::Int(0), EventArg::Int64(transferred_),
       EventArg::Int(Percent(transferred_, static_cast<int64_t>(size))), EventArg::Bytes({})});
  return code;
}

}  // namespace zentrik

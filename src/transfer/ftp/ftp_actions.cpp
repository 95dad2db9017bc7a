// The bodies of the FTP actions: what each sends and waits for.
#include "framework/file_handle.h"
#include "framework/text/string_helpers.h"
#include "transfer/ftp/ftp_engine.h"

namespace zentrik {

using Mode = FtpDataConnection::Mode;

int FtpEngine::Abort() {
  SetOobInline(true);
  static constexpr char kInterruptProcess[] = {'\xFF', '\xF4', '\xFF', '\xF2'};
  SendRaw(std::string_view(kInterruptProcess, sizeof(kInterruptProcess)), 1, false);
  data_.CloseAll();
  upload_may_flow_ = upload_waits_for_start_ = false;
  // The command that was waiting has lost its reply to this exchange: it ends as cut short.
  if (frame_depth_ > 1) aborted_ = true;
  return IssueCommand("ABOR", {}, false);
}

int FtpEngine::Logoff() {
  if (!IsConnected()) return 0;
  const int code = IssueCommand("QUIT", {}, false);
  if (code == kInterrupted) {
    // Deliver the lines that already arrived, without reading the socket again.
    for (;;) {
      reply().clear();
      RunReceive(ReceiveMode::kBufferedOnly);
      if (reply().empty()) break;
      RaiseTrace(Trace::kReceived, reply());
    }
  } else if (code != 0) {
    RaiseTrace(Trace::kInformation, "Forcing disconnection from FTP server.");
  }
  replies_due_ = 0;
  SetConnected(false);
  return code == kInterrupted ? 0 : code;
}

int FtpEngine::Download() {
  if (!overwrite) {
    FileHandle probe;
    if (local_file_name().OpenForRead(probe) == kFileOk)
      return Fail(kFtpFileExists, "LocalFile already exists and Overwrite is False.");
  }
  // Refused before the server hears of it: the local file stays as it was.
  if (const int code = data_.CheckResume(); code != 0) return code;
  remote_size_ = 0;
  if (calculate_percent()) {
    if (const int code = IssueCommand("SIZE", remote_file, false); code != 0) return code;
    if (reply().size() > 4) remote_size_ = ParseInt64(std::string_view(reply()).substr(4));
  }
  data_.SetMode(local_file_name().empty() ? Mode::kToApplication : Mode::kToFile);
  if (const int code = OpenDataChannel(); code != 0) return code;
  if (!start_byte_text.empty()) {
    if (const int code = IssueCommand("REST", start_byte_text, false); code != 0) return code;
  }
  if (const int code = TransferCommand(IssueCommand("RETR", remote_file, false)); code != 0)
    return code;
  if (const int code = FinishTransfer(); code != 0) return code;
  if (const int code = CheckTransferEnd(); code != 0) return code;
  return data_.OpenUnopenedFile();
}

int FtpEngine::Upload(FtpAction action) {
  if (action != FtpAction::kStoreUnique && remote_file.empty())
    return Fail(kFtpNoRemoteFile, "Please specify a remote file for upload.");
  if (local_file_name().empty())
    return Fail(kFtpNoLocalFile, "Please specify a local file for upload.");
  {
    FileHandle probe;
    if (local_file_name().OpenForRead(probe) != kFileOk)
      return Fail(kFtpNoLocalFile, "Can't open LocalFile for reading.");
  }
  data_.SetMode(Mode::kUpload);
  if (const int code = OpenDataChannel(); code != 0) return code;
  if (!start_byte_text.empty()) {
    if (const int code = IssueCommand("REST", start_byte_text, false); code != 0) return code;
  }
  const char* command = action == FtpAction::kUpload   ? "STOR"
                        : action == FtpAction::kAppend ? "APPE"
                                                       : "STOU";
  upload_waits_for_start_ = true;
  const int code = TransferCommand(IssueCommand(command, remote_file, false));
  upload_waits_for_start_ = upload_may_flow_ = false;
  if (code != 0) return code;
  if (const int finish = FinishTransfer(); finish != 0) return finish;
  return CheckTransferEnd();
}

int FtpEngine::List(FtpAction action) {
  entries_.clear();
  const bool detailed = action == FtpAction::kLongList;
  data_.SetMode(detailed ? Mode::kLongList : Mode::kNameList);
  if (const int code = OpenDataChannel(); code != 0) return code;
  if (const int code =
          TransferCommand(IssueCommand(detailed ? "LIST" : "NLST", remote_file, false));
      code != 0)
    return code;
  if (const int code = FinishTransfer(); code != 0) return code;
  // A reset, interrupted or never connected listing lacks entries, whatever the server says.
  return CheckTransferEnd();
}

int FtpEngine::ChangeDirectory() {
  entries_.clear();
  if (remote_path_ == "..") return IssueCommand("CDUP", {}, false);
  return IssueCommand("CWD", remote_path_, false);
}

// After the final reply: the rest of the data, the close and its TransferEnded.
int FtpEngine::FinishTransfer() {
  constexpr int kClosingSteps = 100;
  for (;;) {
    while (data_.socket_open() || data_.firewall().negotiating()) {
      if (data_.failure_code() != 0) return data_.ReportFailure();
      if (!WaitStep(10, window())) return kInterrupted;
    }
    int step = 0;
    while (step < kClosingSteps && !data_.socket_open()) {
      WaitStep(0, window());
      ++step;
    }
    // A connection the server made whose notification has not come yet is taken now.
    if (!data_.socket_open() && data_.listening()) data_.TakeWaitingConnection();
    if (!data_.socket_open()) break;
  }
  return data_.failure_code() != 0 ? data_.ReportFailure() : 0;
}

// The server's 2xx alone does not make a transfer whole: the data must have come, or gone,
// in full.
int FtpEngine::CheckTransferEnd() {
  if (data_.cut_short()) return Fail(kInterrupted, "Interrupted.");
  if (data_.broken_code() != 0) return Fail(data_.broken_code(), data_.broken_text());
  if (!data_.came_up())
    return Fail(kFtpProtocolError,
                "The server reported the transfer done, but no data "
                "connection was made.");
  if (data_.mode() == Mode::kUpload) {
    if (!data_.upload_complete())
      return Fail(kFtpProtocolError, "The data connection closed before the whole file was sent.");
    return 0;
  }
  // Only a binary download has as many bytes as the file on the server.
  const bool download = data_.mode() == Mode::kToFile || data_.mode() == Mode::kToApplication;
  if (download && transfer_mode_ == 2 && remote_size_ > 0 && data_.transferred() < remote_size_)
    return Fail(kFtpProtocolError, "The data connection closed after " +
                                       std::to_string(data_.transferred()) + " of " +
                                       std::to_string(remote_size_) + " bytes.");
  return 0;
}

// A local-file failure on the data connection outweighs whatever the server answered.
int FtpEngine::TransferCommand(int code) {
  return data_.failure_code() != 0 ? data_.ReportFailure() : code;
}

// --- Directory entries and the reads that run actions ---------------------------------------

int FtpEngine::ParseListingLine(std::string_view line, bool detailed) {
  ftp::FtpListingEntry entry;
  if (!ftp::ParseListingLine(line, detailed, entry)) return 0;
  entries_.push_back(entry);
  const ftp::FtpListingEntry& e = entries_.back();
  return Raise(kDirectoryEntry, {EventArg::Text(e.line), EventArg::Text(e.name),
                                 EventArg::Int(e.is_directory ? 1 : 0), EventArg::Int64(e.size),
                                 EventArg::Text(e.time)});
}

const ftp::FtpListingEntry* FtpEngine::Entry(int index) {
  if (ValidEntry(index)) return &entries_[static_cast<size_t>(index)];
  Fail(kFtpBadIndex, "Invalid index (EntryIndex).");
  return nullptr;
}

std::string FtpEngine::EntryLine(int i) {
  const auto* e = Entry(i);
  return e ? e->line : std::string();
}
std::string FtpEngine::EntryName(int i) {
  const auto* e = Entry(i);
  return e ? e->name : std::string();
}
int64_t FtpEngine::EntrySize(int i) {
  return ValidEntry(i) ? entries_[static_cast<size_t>(i)].size : 0;
}
std::string FtpEngine::EntryTime(int i) {
  const auto* e = Entry(i);
  return e ? e->time : std::string();
}
bool FtpEngine::EntryIsDir(int i) {
  return ValidEntry(i) && entries_[static_cast<size_t>(i)].is_directory;
}

bool FtpEngine::FileExists() {
  if (!IsConnected() && PerformAction(FtpAction::kLogon) != 0) return false;
  if (remote_file.empty()) return false;
  return PerformAction(FtpAction::kNameList) == 0 && !entries_.empty();
}

int64_t FtpEngine::FileSize() {
  const int code = PerformAction(FtpAction::kSize);
  if (code != 0) {
    set_last_error_code(code);
    return code;
  }
  const size_t blank = reply().find(' ');
  if (blank == std::string::npos) return 0;
  const int64_t size = ParseInt64(std::string_view(reply()).substr(blank + 1));
  reply().resize(blank);
  return size;
}

std::string FtpEngine::FileTime() {
  const int code = PerformAction(FtpAction::kModificationTime);
  if (code != 0) {
    set_last_error_code(code);
    return {};
  }
  const size_t blank = reply().find(' ');
  if (blank == std::string::npos) return {};
  std::string time = reply().substr(blank + 1);
  reply().resize(blank);
  return time;
}

int FtpEngine::DeleteFile(std::string_view name) {
  remote_file.assign(name);
  return PerformAction(FtpAction::kDelete);
}
int FtpEngine::MakeDirectory(std::string_view name) {
  remote_file.assign(name);
  return PerformAction(FtpAction::kMakeDirectory);
}
int FtpEngine::RemoveDirectory(std::string_view name) {
  remote_file.assign(name);
  return PerformAction(FtpAction::kRemoveDirectory);
}
int FtpEngine::RenameFile(std::string_view name) {
  rename_target.assign(name);
  return PerformAction(FtpAction::kRename);
}

}  // namespace zentrik

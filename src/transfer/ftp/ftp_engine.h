#pragma once
// The FTP client: one command at a time on the line-mode control connection, replies read to
// their final line and judged by their code, every operation a numbered action run through
// one frame (busy rule, automatic logon, clean-up), and the embedded data connection.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/component_rows.h"
#include "transfer/ftp/ftp_data_connection.h"
#include "transfer/ftp/ftp_listing_parser.h"
#include "transport/tcp_client.h"

namespace zentrik {

enum FtpCode : int {
  kFtpProtocolError = 141,
  kFtpConnectFailed = 142,
  kFtpBusy = 143,
  kFtpLocalReadError = 144,
  kFtpNoLocalFile = 145,
  kFtpNoRemoteFile = 146,
  kFtpFileExists = 148,
  kFtpBadIndex = 432,
};

enum class FtpAction : uint8_t {
  kInterrupt = 0,
  kAbort = 1,
  kLogon = 2,
  kLogoff = 3,
  kDownload = 4,
  kUpload = 5,
  kDelete = 6,
  kRename = 7,
  kNameList = 8,
  kLongList = 9,
  kMakeDirectory = 10,
  kRemoveDirectory = 11,
  kAppend = 12,
  kStoreUnique = 13,
  kTypeAscii = 14,
  kTypeBinary = 15,
  kChangeDirectory = 16,
  kCustom = 17,
  kSize = 18,
  kModificationTime = 19,
};

class FtpEngine : public TcpClient {
 public:
  // Event meanings, numbered as the component's ids.
  enum Event {
    kConnectionStatus = 1,
    kDirectoryEntry,
    kTransferEnded,
    kError,
    kProtocolTrace,
    kTransferStarted,
    kTransferProgress,
  };
  enum class Trace { kSent = 0, kReceived = 1, kInformation = 2 };

  FtpEngine();
  ~FtpEngine() override;
  int Config(ConfigRequest& request, ConfigAnswer& answer) override;

  int PerformAction(FtpAction action);
  int IssueCommand(std::string_view command, std::string_view argument, bool preliminary_ends);
  int Connect();

  // Component properties and methods.
  template <FtpAction action>
  int Run() {
    return PerformAction(action);
  }
  int SetConnectedProperty(bool on);
  std::string GetRemotePath();
  int SetRemotePath(std::string_view path);
  int transfer_mode() const { return transfer_mode_; }
  int SetTransferMode(int mode);
  int SetCommand(std::string_view text);
  bool idle() const { return current_ == FtpAction::kInterrupt; }
  bool FileExists();
  int64_t FileSize();
  std::string FileTime();
  int DeleteFile(std::string_view name);
  int MakeDirectory(std::string_view name);
  int RemoveDirectory(std::string_view name);
  int RenameFile(std::string_view name);
  int DoEvents() {
    SocketEngine::WaitStep();
    return 0;
  }
  PropValue GetLocalFile() { return local_file_name().Get(); }
  void SetLocalFile(const SetArg& arg) { local_file_name().Set(arg); }

  // Directory entries.
  int entry_count() const { return static_cast<int>(entries_.size()); }
  const ftp::FtpListingEntry* Entry(int index);
  std::string EntryLine(int i);
  std::string EntryName(int i);
  int64_t EntrySize(int i);
  std::string EntryTime(int i);
  bool EntryIsDir(int i);
  bool ValidEntry(int i) const { return i >= 0 && i < entry_count(); }

  // What the data connection uses.
  FtpDataConnection& data() { return data_; }
  int64_t start_byte() const;
  int64_t remote_size() const { return remote_size_; }
  bool calculate_percent() const { return calculate_percent_ != 0; }
  int RaiseError(int code, std::string_view text);
  void RaiseTrace(Trace direction, std::string_view text);
  int ParseListingLine(std::string_view line, bool detailed);

  // Settings and texts the component reads and writes.
  std::string account, user, password, remote_file, rename_target, start_byte_text;
  bool overwrite = false;
  bool passive = false;

  // Slots of the line client.
  int FireConnected(int code, std::string_view text) override;
  int FireDisconnected(int code, std::string_view text) override;
  int FireError(int code, std::string_view text) override { return RaiseError(code, text); }
  int FireStatus(std::string_view text, int code, std::string_view description) override;
  int CheckReply() override { return PumpUpload(); }
  bool HasWorkPending() const override { return upload_pending_; }

 private:
  // Passes `code` on; for a reply line lost to an allocation failure, first closes the control
  // connection, whose replies are out of step.
  int DropIfReplyLost(int code);
  int RunAction(FtpAction action);
  void EndAction(FtpAction action, int result);
  // After an action that an allocation failure ended: closes the data connection, and the
  // control connection when replies are still due.
  void CloseAfterLostAction() noexcept;
  void DrainDueReplies();
  int Logon();
  int Logoff();
  int Abort();
  int Download();
  int Upload(FtpAction action);
  int List(FtpAction action);
  int ChangeDirectory();
  int FinishTransfer();
  int TransferCommand(int code);
  int OpenDataChannel();
  int OpenActive();
  int OpenPassive();
  int ConnectPassive();
  std::string DataHost(const std::string& named);
  int PumpUpload();
  // After a transfer or listing: 0 when its data came, or went, whole.
  int CheckTransferEnd();
  bool UsesEpsv() const { return use_epsv_ || use_ipv6(); }
  bool UsesEprt() const { return use_eprt_ || use_ipv6(); }

  FtpAction current_ = FtpAction::kInterrupt;
  int frame_depth_ = 0;
  bool upload_pending_ = false;          // the last upload pass filled its blocks without blocking
  bool upload_waits_for_start_ = false;  // the upload command is out, its 1xx not yet in
  bool upload_may_flow_ = false;         // the server has said it takes the file
  int replies_due_ = 0;
  bool aborted_ = false;
  uint8_t transfer_mode_ = 0;
  bool use_epsv_ = false;
  bool use_eprt_ = false;
  bool block_connect_on_pasv_ = false;
  bool use_remote_host_for_passive_ = false;
  bool use_prot_when_implicit_ = false;
  bool single_line_command_response_ = false;
  std::string remote_path_;
  std::string command_;
  std::string port_range_;
  std::string active_port_address_;
  int64_t remote_size_ = 0;
  int calculate_percent_ = 1;
  std::vector<ftp::FtpListingEntry> entries_;
  FtpDataConnection data_{*this};

  friend struct FtpSettings;
};

}  // namespace zentrik

#pragma once
// Remote copy of one file over rexec or rsh: runs the server's copy program as the remote
// command and speaks its record protocol, receiving into or sending from LocalFile.

#include <cstdint>
#include <string>
#include <string_view>

#include "transfer/rcmd/remote_command_engine.h"

namespace zentrik {

class RcpEngine : public RemoteCommandEngine {
 public:
  enum Event { kConnected = 1, kConnectionStatus, kDisconnected, kError, kProgress };
  enum class Action : uint8_t { kIdle = 0, kDownload = 1, kUpload = 2 };
  enum Code : int {
    kActionBusy = 305,
    kNoLocalFile = 306,
    kNoRemoteFile = 307,
    kCannotOpenLocal = 309,
    kServerRefused = 311,
  };
  enum Protocol : int { kRexec = 0, kRsh = 1 };

  RcpEngine();

  int Transfer(Action action);
  int Download() { return Transfer(Action::kDownload); }
  int Cancel() { return Transfer(Action::kIdle); }
  int Upload() { return Transfer(Action::kUpload); }
  int DoEvents();

  bool Idle() const { return action_ == Action::kIdle; }
  const std::string& file_mode() const { return file_mode_; }
  void SetFileMode(std::string_view text) { file_mode_.assign(text.substr(0, 4)); }
  int protocol() const { return protocol_; }
  int SetProtocol(int protocol);
  const std::string& remote_file() const { return remote_file_; }
  void SetRemoteFile(std::string_view text) { remote_file_.assign(text); }
  void SetUser(std::string_view text);
  void SetPassword(std::string_view text) { second_user().assign(text); }
  PropValue GetLocalFile() { return local_file_name().Get(); }
  void SetLocalFile(const SetArg& arg) { local_file_name().Set(arg); }

  int OnStdout(std::string_view bytes, bool line_complete) override;
  int OnStderr(std::string_view bytes, bool line_complete) override;

 private:
  int RunDownload();
  int RunUpload();
  int StartCommand(std::string_view program);
  int ReceiveFile();
  int SendFileData();
  void FireProgress(int percent);
  int Percent() const;

  // Waits for the reply pieces; each fails with 311 (the server's message) or 301.
  int WaitForBytes(size_t count);
  int ReadStatusByte();
  int ReadAcknowledgement();
  int ReadRecord(std::string* record);
  // Sends the one-byte acknowledgement that asks for the server's next record.
  int Acknowledge();
  // The result of an upload whose send failed with this code.
  int SendFailed(int code);
  int Refused(std::string_view message);

  Action action_ = Action::kIdle;
  int protocol_ = kRexec;
  std::string file_mode_ = "0600";
  std::string remote_file_;
  std::string message_text_;
  // Standard output not yet consumed by the protocol.
  std::string input_;
  bool receiving_data_ = false;
  bool write_failed_ = false;
  // An Interrupt arrived while a copy ran: whatever followed, the copy failed.
  bool cancelled_ = false;
  int64_t remaining_ = -1;
  int64_t total_ = 0;
};

}  // namespace zentrik

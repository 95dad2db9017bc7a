#pragma once
// The FTP data connection: connects to the server (passive) or takes the server's connection
// (active), opens the local file when it comes up, writes downloads and listing lines, sends
// uploads block by block from the reply wait, and reports start, progress and end.

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/file_handle.h"
#include "transfer/listen_socket.h"

namespace zentrik {

class FtpEngine;

class FtpDataConnection : public ListenSocket {
 public:
  enum class Mode : uint8_t {
    kNone = 0,
    kToApplication = 1,
    kUpload = 2,
    kToFile = 3,
    kNameList = 4,
    kLongList = 5,
  };

  explicit FtpDataConnection(FtpEngine& owner) : owner_(owner) {}

  int SetMode(Mode mode);
  Mode mode() const { return mode_; }
  // The upload block length and the send buffer size; a size below 1 keeps the block length.
  int SetDataBufferSize(int size);
  int block_size() const { return block_size_; }

  // One upload step: 0, -1 at the end of the file, 10035 when the socket takes no more, or
  // an error code.
  int SendNextBlock();
  // True while an upload has its file open, so more blocks may follow.
  bool uploading() const { return mode_ == Mode::kUpload && file_.IsOpen(); }
  // A local-file failure found by an event handler, which ends the running action.
  int failure_code() const { return failure_code_; }
  // Fails the owner's action with that failure's code and text.
  int ReportFailure();
  void ClearFailure() {
    failure_code_ = 0;
    connect_code_ = 0;
  }
  // The code of a failed connect to the server, 0 when none.
  int connect_code() const { return connect_code_; }
  // Closes the connection, the file and any listener.
  void CloseAll();

  void OnConnected(int code) override;
  void OnDisconnected(int code) override;
  int OnData(std::string_view bytes, bool line_complete) override;
  void OnError(int code, std::string_view text) override;

 private:
  int Direction() const { return mode_ == Mode::kUpload ? 0 : 1; }
  void FailTransfer(int code, std::string_view text);
  int OpenLocalFile();

  FtpEngine& owner_;
  Mode mode_ = Mode::kNone;
  int64_t transferred_ = 0;
  FileHandle file_;
  int block_size_ = 16000;
  std::string pending_;  // the unsent tail of the last block
  int failure_code_ = 0;
  std::string failure_text_;
  int connect_code_ = 0;
};

}  // namespace zentrik

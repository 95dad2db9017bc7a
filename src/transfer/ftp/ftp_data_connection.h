#pragma once
// The FTP data connection: connects to the server (passive) or takes the server's connection
// (active), opens the local file when the transfer starts, writes downloads and listing lines,
// sends uploads block by block from the reply wait, and reports start, progress and end.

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

  // One upload step: 0, -1 at the end of the file or when the connection failed (see
  // broken_code), 10035 when the socket takes no more, or a local-file error code.
  int SendNextBlock();
  // True while an upload has its file open, so more blocks may follow.
  bool uploading() const { return mode_ == Mode::kUpload && file_.IsOpen(); }
  // Whether the connection came up during this transfer, and whether an upload reached the
  // end of its file.
  bool came_up() const { return came_up_; }
  bool upload_complete() const { return upload_complete_; }
  // Closed by an interrupt or abort before its end.
  bool cut_short() const { return came_up_ && discarding_; }
  // Bytes of the file counted so far, StartByte included.
  int64_t transferred() const { return transferred_; }
  // The code and text of a connection that was reset or failed to send, 0 when none. Unlike
  // a local-file failure it does not end the running wait: the server's reply may still
  // tell why, and outweighs it.
  int broken_code() const { return broken_code_; }
  const std::string& broken_text() const { return broken_text_; }
  // A local-file failure found by an event handler, which ends the running action.
  int failure_code() const { return failure_code_; }
  // Before a download resumes LocalFile at StartByte: 0, or 145 (with its Error event) when
  // the file is missing or shorter than StartByte, which would leave a gap of zero bytes.
  int CheckResume();
  // Fails the owner's action with that failure's code and text.
  int ReportFailure();
  void ClearFailure() {
    failure_code_ = 0;
    connect_code_ = 0;
    broken_code_ = 0;
    came_up_ = upload_complete_ = false;
    accepted_ = file_opened_ = false;
  }
  // The server has answered the transfer command with its preliminary reply: a download
  // may now open its local file.
  void OnTransferAccepted();
  // After a download that the server ended without a preliminary reply or a byte: the local
  // file is made, empty, as any download makes it. 0 or a local-file error code.
  int OpenUnopenedFile();
  // The code of a failed connect to the server, 0 when none.
  int connect_code() const { return connect_code_; }
  // Closes the connection, the file and any listener; data still buffered is dropped.
  void CloseAll();

  void OnConnected(int code) override;
  void OnDisconnected(int code) override;
  int OnData(std::string_view bytes, bool line_complete) override;
  void OnError(int code, std::string_view text) override;

 private:
  int Direction() const { return mode_ == Mode::kUpload ? 0 : 1; }
  void FailTransfer(int code, std::string_view text);
  void NoteBroken(int code);
  void Break(int code);
  int OpenLocalFile();
  int OpenDownloadFile();

  FtpEngine& owner_;
  Mode mode_ = Mode::kNone;
  int64_t transferred_ = 0;
  FileHandle file_;
  int block_size_ = 16000;
  std::string pending_;  // the unsent tail of the last block
  int failure_code_ = 0;
  std::string failure_text_;
  int connect_code_ = 0;
  int broken_code_ = 0;
  std::string broken_text_;
  bool came_up_ = false;
  bool upload_complete_ = false;
  bool accepted_ = false;      // the transfer command has had its preliminary reply
  bool file_opened_ = false;   // a download opens its file once a transfer, never twice
  bool discarding_ = false;    // closed by the owner: what the socket still delivers is dropped
  bool cutting_line_ = false;  // the rest of an over-long listing line is skipped
};

}  // namespace zentrik

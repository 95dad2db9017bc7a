#pragma once
// The trivial file transfer client: one blocking get or put per call over its own datagram
// socket, each packet answered or retransmitted on its own timer, the server followed to the
// port from which it first answers.

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/component_rows.h"
#include "transfer/tftp/tftp_packet.h"
#include "transport/dual_text.h"
#include "transport/udp_socket.h"

namespace zentrik {

enum TftpCode : int {
  kTftpNotActive = 109,
  kTftpPacketTooLarge = 122,
  kTftpWrongResponse = 123,
  kTftpServerError = 124,
  kTftpInvalidResponse = 125,
  kTftpNoLocalFile = 126,
  kTftpCannotOpenFile = 127,
  kTftpCannotWriteFile = 128,
  kTftpBusy = 130,
};

class TftpEngine : public UdpSocket {
 public:
  // Event meanings; Error is the datagram engine's.
  enum Event { kTransferEnded = 11, kTransferStarted = 13, kTransferProgress = 14 };
  enum class Action : uint8_t { kStop = 0, kGet = 1, kPut = 2 };

  TftpEngine();
  int Config(ConfigRequest& request, ConfigAnswer& answer) override;
  int FireDataIn(std::string_view data, std::string_view source, int port) override;

  int Transfer(Action action);
  int GetFile() { return Transfer(Action::kGet); }
  int PutFile() { return Transfer(Action::kPut); }
  int InterruptTransfer() { return Transfer(Action::kStop); }

  bool idle() const { return current_ == Action::kStop; }
  int max_retransmits = 3;
  int retransmit_timeout = 5;
  std::string remote_file;
  int transfer_mode = 0;
  PropValue GetLocalFile() const { return local_file_name_.Get(); }
  void SetLocalFile(const SetArg& arg) { local_file_name_.Set(arg); }
  int remote_port_setting() const { return remote_port_setting_; }
  int SetRemotePortSetting(int port);

 private:
  // What ends the wait for an answer: true takes it, false waits on with the same timer.
  using Accept = bool (*)(TftpEngine&, const tftp::Packet&, uint64_t block);
  int Exchange(const std::string& packet, bool wait, Accept accept = nullptr, uint64_t block = 0);
  int SendRequest(tftp::Opcode opcode);
  int SendAck(uint64_t block, bool wait);
  int ServerError();
  int Get();
  int Put();
  int PutBlock(uint64_t block, std::string_view data);
  void RaiseProgress(int direction, int64_t count, int percent, std::string_view data);

  Action current_ = Action::kStop;
  int remote_port_setting_ = 69;
  int server_port_ = 0;
  bool replied_ = false;
  std::string reply_bytes_;
  tftp::Packet reply_;
  DualText local_file_name_;
  FileHandle file_;
};

}  // namespace zentrik

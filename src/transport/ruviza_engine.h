#pragma once
// The engine of RUViza: the line client with a file sender, line mode and the component's
// event raisers.

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/method_args.h"
#include "transport/tcp_client.h"

namespace zentrik {

class RUVizaEngine : public TcpClient {
 public:
  enum Event { kConnected = 1, kConnectionStatus, kDataIn, kDisconnected, kError, kReadyToSend };

  RUVizaEngine();

  int BytesSent() const;
  int SetConnectedProperty(bool on);
  int SetOutgoingData(std::string_view bytes);
  const std::string& Eol() { return receive_buffer().eol(); }
  int SetEolProperty(std::string_view eol);
  bool LineMode() const { return pause_after_reply(); }
  int SetLineMode(bool on);

  int Connect(std::string_view host, int port);
  int Disconnect();
  int DoEvents();
  int GetLine(std::string* line);
  int InterruptMethod();
  int Send(Bytes bytes);
  int SendBytes(std::string_view bytes);
  int SendFile(std::string_view name);
  int SendLine(std::string_view text);

  int DispatchDataIn(std::string_view bytes, bool line_complete) override;
  int FireReadyToSend() override;

 private:
  bool blocking() const { return GetTimeout() != 0; }
  void EnterLineMode();
  int SendFileBlocks(FileHandle& file, uint64_t size);

  int64_t transfer_counter_ = 0;
  bool get_line_waiting_ = false;
};

}  // namespace zentrik

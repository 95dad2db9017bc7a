#pragma once
// The Telnet client: a TCP client that reports the server's commands, option requests and
// sub-negotiations as events, and sends the application's answers as they are given.

#include <string_view>

#include "framework/method_args.h"
#include "transfer/telnet/telnet_filter.h"
#include "transport/tcp_client.h"

namespace zentrik {

class TelnetEngine : public TcpClient, private telnet::TelnetFilterSink {
 public:
  enum Event {
    kCommand = 1,
    kConnected,
    kConnectionStatus,
    kDataIn,
    kDisconnected,
    kDo,
    kDont,
    kError,
    kReadyToSend,
    kSubOption,
    kWill,
    kWont,
  };

  TelnetEngine();

  int BytesSent() const { return sent(); }
  int SendCommandByte(int code);
  int SetConnectedProperty(bool on);
  int SendData(std::string_view bytes);
  int SendDont(int option) { return SendOption(telnet::kDont, option); }
  int SendDo(int option) { return SendOption(telnet::kDo, option); }
  int SendWill(int option) { return SendOption(telnet::kWill, option); }
  int SendWont(int option) { return SendOption(telnet::kWont, option); }
  int SendSubOption(std::string_view value);
  int SendUrgent(std::string_view bytes);
  bool transparent() const { return transparent_; }
  void set_transparent(bool on) { transparent_ = on; }

  // Methods.
  int Connect(std::string_view host);
  int Disconnect();
  int DoEvents();
  int Send(Bytes bytes) { return SendData(bytes.data); }

  int DispatchDataIn(std::string_view bytes, bool line_complete) override;
  void OnConnectedResult(int code) override;
  int FireReadyToSend() override { return Raise(kReadyToSend); }

 private:
  int SendOption(telnet::Byte verb, int option);
  bool blocking() const { return GetTimeout() != 0; }

  int FilterData(std::string_view bytes) override;
  int FilterCommand(int code) override;
  int FilterOption(telnet::Byte verb, int option) override;
  int FilterSubOption(std::string_view option_and_data) override;
  void FilterOverflow() override;

  telnet::TelnetFilter filter_;
  bool transparent_ = false;
};

}  // namespace zentrik

// The SNPP client: connects, reads the greeting, logs in (LOGI) and gives a caller id (CALL),
// sends PAGE, DATA, the message block and SEND, and quits. Each numbered action blocks in the
// transport's wait steps; one action never runs inside another.
#pragma once

#include <string>
#include <string_view>

#include "transport/tcp_client.h"

namespace zentrik::snpp {

enum SnppCode : int {
  kSnppProtocolError = 321,
  kSnppConnectionError = 322,
  kSnppBusy = 323,
  kSnppNoPagerId = 324,
};

enum class SnppAction {
  kNone = 0,
  kConnect = 1,
  kQuit = 2,
  kSendPage = 3,
  kReset = 4,
  kCommand = 5,
};

class SnppEngine : public TcpClient {
 public:
  /// The events of the engine, by meaning.
  enum Event { kConnectionStatus = 1, kError, kProtocolTrace };

  SnppEngine();

  /// Empties the texts; the connection is not touched.
  void Reset();
  /// Runs one action; 323 while another runs.
  int RunAction(SnppAction action);
  int Connect() { return RunAction(SnppAction::kConnect); }
  int Disconnect() { return RunAction(SnppAction::kQuit); }
  int SendPageAction() { return RunAction(SnppAction::kSendPage); }
  int ResetAction() { return RunAction(SnppAction::kReset); }
  /// Sends the text as a command line and reads its reply.
  int SetCommand(std::string_view text);
  /// True connects and logs in; false closes at once, without QUIT.
  int SetConnectedState(bool on);
  int InterruptAction() {
    Interrupt();
    return 0;
  }
  int DoEvents() {
    WaitStep();
    return 0;
  }

  bool IsIdle() const { return action_ == SnppAction::kNone; }
  std::string LastReply();

  std::string caller_id_;
  std::string login_id_;
  std::string message_;
  std::string pager_id_;

  int Config(ConfigRequest& request, ConfigAnswer& answer) override;
  int FireConnected(int code, std::string_view text) override;
  int FireDisconnected(int code, std::string_view text) override;
  int FireError(int code, std::string_view text) override;
  int FireStatus(std::string_view text, int code, std::string_view description) override;

 private:
  int LogIn();
  int Quit();
  int SendPage();
  // Sends one command line (none: only reads) and reads its final reply.
  int Transact(std::string_view command, std::string_view argument = {});
  // Reads reply lines up to the final one; 0 for a positive one, else 321.
  int ReadFinalReply(bool trace);
  void Trace(int direction, std::string_view text);

  SnppAction action_ = SnppAction::kNone;
  std::string command_;
};

/// The message block: the text with a "." doubled at the start of each line, then CR LF ".".
std::string SnppMessageBlock(std::string_view message);

}  // namespace zentrik::snpp

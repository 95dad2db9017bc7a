#pragma once
// The engine of the remote-command protocols (rexec, rsh): connects, normally from a
// reserved local port, offers the server a connection for standard error, sends the one
// request record and splits what comes back into standard output and standard error for its
// subclass.

#include <cstdint>
#include <string>
#include <string_view>

#include "transfer/rcmd/stderr_connection.h"
#include "transport/tcp_client.h"

namespace zentrik {

class RemoteCommandEngine : public TcpClient {
 public:
  enum Code : int { kCommandBusy = 104 };

  RemoteCommandEngine();
  ~RemoteCommandEngine() override;

  // A non-empty command starts it and returns once the request is sent; an empty one cancels.
  int Execute(std::string_view command);
  int Config(ConfigRequest& request, ConfigAnswer& answer) override;

  std::string& first_user() { return first_user_; }
  std::string& second_user() { return second_user_; }
  const std::string& command() const { return command_; }
  const std::string& server_error_text() const { return server_error_text_; }
  const std::string& stdout_text() const { return stdout_text_; }
  const std::string& stderr_text() const { return stderr_text_; }
  StderrConnection& stderr_connection() { return stderr_; }
  // The server's status byte of the running command; -1 until it has arrived.
  int status_byte() const { return status_byte_; }
  // Off for engines that consume standard output themselves (a copied file is not kept).
  void set_collect_stdout(bool on) { collect_stdout_ = on; }

  int DispatchDataIn(std::string_view bytes, bool line_complete) override;
  void OnDisconnectedResult(int code) override;
  int OnProgress(int64_t count) override { return ForwardProgress(count); }
  virtual int OnStdout(std::string_view bytes, bool line_complete) = 0;
  virtual int OnStderr(std::string_view bytes, bool line_complete) = 0;

  // The stderr connection's lines and end.
  int StderrData(std::string_view bytes, bool line_complete);
  int StderrEnded();

 protected:
  // One connect from a chosen local port: its code, and whether the bind of the port gave it.
  struct PortAttempt {
    int code = 0;
    bool at_bind = false;
  };
  virtual PortAttempt ConnectFromPort(int port);
  // Whether an attempt failed only because that local port cannot be used now, so that
  // another port may succeed.
  static bool PortUnusableNow(const PortAttempt& attempt);
  // Connects from the reserved ports from a varying start up to 999, leaving out `skip`,
  // going on past each port that cannot be used now; the last attempt's code.
  int SearchReservedPort(int skip);

 private:
  int OpenStderrListener();
  int ConnectWithFallback();
  int FailExecute(int code);
  void CloseAll();
  std::string BuildRequest() const;
  void Accumulate(std::string& text, int limit, std::string_view bytes, bool line_complete,
                  std::string_view eol, std::string_view failure);

  bool status_seen_ = false;
  // Set while Execute connects and sends, so that a cancel from an event interrupts it.
  bool executing_ = false;
  int status_byte_ = -1;
  bool collect_stdout_ = true;
  bool enable_stderr_ = true;
  std::string first_user_;
  std::string second_user_;
  std::string command_;
  std::string server_error_text_;
  int32_t stderr_port_ = 0;
  int searched_port_ = 0;  // the LocalPort the last search chose, 0 after none
  StderrConnection stderr_{*this};
  std::string stdout_text_;
  std::string stderr_text_;
  int32_t max_stdout_ = -1;
  int32_t max_stderr_ = -1;

  friend struct RemoteCommandSettings;
};

}  // namespace zentrik

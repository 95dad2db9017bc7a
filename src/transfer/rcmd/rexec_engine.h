#pragma once
// The engine of the Rexec and Rshell components: a remote command whose output, standard
// error and connection become events. Rshell differs in its port and in the user fields.

#include <string>
#include <string_view>

#include "framework/method_args.h"
#include "transfer/rcmd/remote_command_engine.h"

namespace zentrik {

class RexecEngine : public RemoteCommandEngine {
 public:
  enum Event { kConnected = 1, kConnectionStatus, kDisconnected, kError, kStderr, kStdout };
  enum Port : int { kRexecPort = 512, kRshellPort = 514 };

  explicit RexecEngine(int port = kRexecPort);

  int BytesSent() const { return sent(); }
  int SetCommand(std::string_view command) { return Execute(command); }
  int SetConnectedProperty(bool on);
  bool Finished() const { return !IsConnected(); }
  const std::string& Eol() { return receive_buffer().eol(); }
  int SetEolProperty(std::string_view eol) { return SetEol(eol); }
  const std::string& StderrEol() { return stderr_connection().receive_buffer().eol(); }
  int SetStderrEol(std::string_view eol) { return stderr_connection().SetEol(eol); }
  int SendStdin(std::string_view bytes);

  // Methods.
  int Cancel() { return Execute({}); }
  int DoEvents();
  int ExecuteMethod(std::string_view command) { return Execute(command); }
  int Send(Bytes bytes) { return SendStdin(bytes.data); }

  int OnStdout(std::string_view bytes, bool line_complete) override;
  int OnStderr(std::string_view bytes, bool line_complete) override;
};

// Rshell: the rsh port, the local user first and the remote user second.
class RshellEngine : public RexecEngine {
 public:
  RshellEngine() : RexecEngine(kRshellPort) {}
  const std::string& LocalUser() { return first_user(); }
  void SetRemoteUser(std::string_view text);
};

}  // namespace zentrik

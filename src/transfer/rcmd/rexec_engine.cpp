#include "transfer/rcmd/rexec_engine.h"

namespace zentrik {
namespace {
constexpr int kDefaultTimeoutSeconds = 60;
}  // namespace

RexecEngine::RexecEngine(int port) {
  RaiseConnectionEvents({kConnected, kDisconnected, kError, kConnectionStatus});
  SetRemoteHost({});
  SetRemotePort(port);
  SetTimeout(kDefaultTimeoutSeconds);
}

int RexecEngine::SetConnectedProperty(bool on) { return on ? 0 : SetConnected(false); }

int RexecEngine::SendStdin(std::string_view bytes) {
  ArmDeadline();
  return SendAll(bytes, false, false);
}

int RexecEngine::DoEvents() {
  WaitStep();
  return 0;
}

int RexecEngine::OnStdout(std::string_view bytes, bool line_complete) {
  Raise(kStdout, {EventArg::Bytes(bytes), EventArg::Bool(line_complete)});
  return 0;
}

int RexecEngine::OnStderr(std::string_view bytes, bool line_complete) {
  Raise(kStderr, {EventArg::Bytes(bytes), EventArg::Bool(line_complete)});
  return 0;
}

void RshellEngine::SetRemoteUser(std::string_view text) {
  second_user().assign(text);
  if (first_user().empty()) first_user().assign(text);
}

}  // namespace zentrik

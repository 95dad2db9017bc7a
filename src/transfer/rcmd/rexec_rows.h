#pragma once
// The rows that the Rexec and Rshell components share; their ids differ only in the prefix.

#include <string>
#include <string_view>

#include "transfer/rcmd/rexec_engine.h"
#include "transport/tcp_rows.h"

namespace zentrik::rcmd_rows {

template <class E>
const std::string& FirstUser(E& e) {
  return e.first_user();
}
template <class E>
void SetFirstUser(E& e, std::string_view text) {
  e.first_user().assign(text);
}
template <class E>
const std::string& SecondUser(E& e) {
  return e.second_user();
}
template <class E>
void SetSecondUser(E& e, std::string_view text) {
  e.second_user().assign(text);
}
template <class E>
const std::string& Command(E& e) {
  return e.command();
}
template <class E>
const std::string& ServerErrorText(E& e) {
  return e.server_error_text();
}
template <class E>
const std::string& StdoutText(E& e) {
  return e.stdout_text();
}
template <class E>
const std::string& StderrText(E& e) {
  return e.stderr_text();
}

}  // namespace zentrik::rcmd_rows

// NOLINTBEGIN(cppcoreguidelines-macro-usage): one list of rows under two id prefixes
#define ZENTRIK_RCMD_COMMON_PROPERTIES(P)                                                     \
  IntProp<E, &E::BytesSent>(ZK_##P##_PROP_BYTES_SENT),                                        \
      TextProp<E, &rcmd_rows::Command<E>, &E::SetCommand>(ZK_##P##_PROP_COMMAND),             \
      BoolProp<E, &E::IsConnected, &E::SetConnectedProperty>(ZK_##P##_PROP_CONNECTED),        \
      BoolProp<E, &E::Finished>(ZK_##P##_PROP_FINISHED),                                      \
      BytesProp<E, &E::Eol, &E::SetEolProperty>(ZK_##P##_PROP_EOL),                           \
      BytesProp<E, &E::StderrEol, &E::SetStderrEol>(ZK_##P##_PROP_STDERR_EOL),                \
      TextProp<E, &rcmd_rows::ServerErrorText<E>>(ZK_##P##_PROP_SERVER_ERROR_TEXT),           \
      FirewallAutoDetectProp<E>(ZK_##P##_PROP_FIREWALL_AUTO_DETECT),                          \
      FirewallTypeProp<E>(ZK_##P##_PROP_FIREWALL_TYPE),                                       \
      FirewallHostProp<E>(ZK_##P##_PROP_FIREWALL_HOST),                                       \
      FirewallPasswordProp<E>(ZK_##P##_PROP_FIREWALL_PASSWORD),                               \
      FirewallPortProp<E>(ZK_##P##_PROP_FIREWALL_PORT),                                       \
      FirewallUserProp<E>(ZK_##P##_PROP_FIREWALL_USER),                                       \
      LocalHostProp<E>(ZK_##P##_PROP_LOCAL_HOST), LocalPortProp<E>(ZK_##P##_PROP_LOCAL_PORT), \
      RemotePortProp<E>(ZK_##P##_PROP_REMOTE_PORT),                                           \
      BytesProp<E, &rcmd_rows::StderrText<E>>(ZK_##P##_PROP_STDERR_TEXT),                     \
      BytesProp<E, kNoSetter, &E::SendStdin>(ZK_##P##_PROP_STDIN),                            \
      BytesProp<E, &rcmd_rows::StdoutText<E>>(ZK_##P##_PROP_STDOUT_TEXT),                     \
      TimeoutProp<E>(ZK_##P##_PROP_TIMEOUT)

#define ZENTRIK_RCMD_METHODS(P)                                                             \
  ConfigMethod<E>(ZK_##P##_METHOD_CONFIG), Call<E, &E::Cancel>(ZK_##P##_METHOD_DISCONNECT), \
      Call<E, &E::DoEvents>(ZK_##P##_METHOD_DO_EVENTS),                                     \
      Call<E, &E::ExecuteMethod>(ZK_##P##_METHOD_EXECUTE),                                  \
      Call<E, &E::Cancel>(ZK_##P##_METHOD_INTERRUPT), Call<E, &E::Send>(ZK_##P##_METHOD_SEND)

#define ZENTRIK_RCMD_EVENTS(P)                                                            \
  {E::kConnected, ZK_##P##_EVENT_CONNECTED},                                              \
      {E::kConnectionStatus, ZK_##P##_EVENT_CONNECTION_STATUS},                           \
      {E::kDisconnected, ZK_##P##_EVENT_DISCONNECTED}, {E::kError, ZK_##P##_EVENT_ERROR}, \
      {E::kStderr, ZK_##P##_EVENT_STDERR}, {                                              \
    E::kStdout, ZK_##P##_EVENT_STDOUT                                                     \
  }
// NOLINTEND(cppcoreguidelines-macro-usage)

#include "transfer/telnet/telnet_engine.h"

#include <algorithm>
#include <string>

namespace zentrik {
namespace {
constexpr int kTelnetPort = 23;

std::string Sequence(std::initializer_list<int> bytes) {
  std::string out;
  for (const int b : bytes) out.push_back(static_cast<char>(b & 0xFF));
  return out;
}
}  // namespace

TelnetEngine::TelnetEngine() {
  RaiseConnectionEvents({kConnected, kDisconnected, kError, kConnectionStatus});
  if (Init() == 0) {
    SetEol({});
    set_pause_after_reply(false);
  }
  SetKeepAlive(false);
  SetLinger(true);
  SetLocalPort(0);
  SetRemoteHost({});
  SetRemotePort(kTelnetPort);
  SetTimeout(0);
}

int TelnetEngine::SendCommandByte(int code) {
  return SendRaw(Sequence({telnet::kIac, code}), 0, true);
}

int TelnetEngine::SendOption(telnet::Byte verb, int option) {
  return SendRaw(Sequence({telnet::kIac, verb, option}), 0, true);
}

int TelnetEngine::SendSubOption(std::string_view value) {
  // Sent as given: the value begins with the option, and its IAC bytes are not doubled.
  std::string out = Sequence({telnet::kIac, telnet::kSb});
  out += value.substr(0, std::min(value.size(), telnet::kSubOptionLimit));
  out += Sequence({telnet::kIac, telnet::kSe});
  return SendRaw(out, 0, true);
}

int TelnetEngine::SendUrgent(std::string_view bytes) {
  SetOobInline(true);
  return SendRaw(bytes, 1, true);
}

int TelnetEngine::SendData(std::string_view bytes) {
  if (!blocking()) return SendRaw(bytes, 0, true);
  ArmDeadline();
  return SendAll(bytes, false, false);
}

int TelnetEngine::SetConnectedProperty(bool on) {
  if (!on) return SetConnected(false);
  if (!blocking()) return SetConnected(true);
  ArmDeadline();
  return ConnectAndWait();
}

int TelnetEngine::Connect(std::string_view host) {
  const int port = remote_port();
  if (const int code = SetRemoteHost(host); code != 0) return code;
  if (const int code = SetRemotePort(port); code != 0) return code;
  ArmDeadline();
  return ConnectAndWait();
}

int TelnetEngine::Disconnect() {
  if (!blocking()) return SetConnected(false);
  ArmDeadline();
  return DisconnectAndWait();
}

int TelnetEngine::DoEvents() {
  WaitStep();
  return 0;
}

void TelnetEngine::OnConnectedResult(int code) {
  // A sequence cut off by the last connection must not swallow the new one's first bytes.
  filter_.Reset();
  TcpClient::OnConnectedResult(code);
}

int TelnetEngine::DispatchDataIn(std::string_view bytes, bool) {
  RearmDeadlineAfterActivity();
  if (transparent_) {
    filter_.Reset();
    return FilterData(bytes);
  }
  return filter_.Feed(bytes, *this);
}

int TelnetEngine::FilterData(std::string_view bytes) {
  Raise(kDataIn, {EventArg::Bytes(bytes)});
  return 0;
}

int TelnetEngine::FilterCommand(int code) {
  Raise(kCommand, {EventArg::Int(code)});
  return 0;
}

int TelnetEngine::FilterOption(telnet::Byte verb, int option) {
  int event = kDo;
  switch (verb) {
    case telnet::kWill:
      event = kWill;
      break;
    case telnet::kWont:
      event = kWont;
      break;
    case telnet::kDont:
      event = kDont;
      break;
    default:
      break;
  }
  Raise(event, {EventArg::Int(option)});
  return 0;
}

int TelnetEngine::FilterSubOption(std::string_view option_and_data) {
  Raise(kSubOption, {EventArg::Bytes(option_and_data)});
  return 0;
}

void TelnetEngine::FilterOverflow() {
  FireError(telnet::kSubOptionTooLong, "SubOption string too long. Truncated.");
}

}  // namespace zentrik

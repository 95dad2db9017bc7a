#include "transfer/tftp/tftp_engine.h"

#include <algorithm>

#include "framework/config_table.h"
#include "platform/clock.h"

namespace zentrik {
namespace {

using tftp::Opcode;

constexpr char kTimeoutText[] = "Timeout.";
constexpr char kWrongResponse[] = "Wrong response type from server.";
constexpr char kInvalidResponse[] = "Invalid server response.";
constexpr int kGetDirection = 1;
constexpr int kPutDirection = 0;

bool Is(const tftp::Packet& p, Opcode opcode) { return p.opcode == static_cast<uint16_t>(opcode); }

// The block numbers on the wire run modulo 65536: 0 follows 65535.
bool SameBlock(uint16_t wire, uint64_t block) { return wire == static_cast<uint16_t>(block); }

// An acknowledgement of this block, or an error, ends the wait; anything else is reported and
// waited past, without a resend, so that a confused server cannot keep the put going for ever.
bool AcceptAck(TftpEngine& engine, const tftp::Packet& p, uint64_t block);

}  // namespace

TftpEngine::TftpEngine() {
  Init();
  SetRemotePort(remote_port_setting_);
  SetTimeout(60);
}

int TftpEngine::Config(ConfigRequest& request, ConfigAnswer& answer) {
  static constexpr Setting<TftpEngine> kSettings[] = {
      IntSetting<TftpEngine, &TftpEngine::transfer_mode>("TransferMode"),
  };
  return RunSettings(*this, kSettings, request, answer,
                     [&] { return UdpSocket::Config(request, answer); });
}

int TftpEngine::SetRemotePortSetting(int port) {
  remote_port_setting_ = port;
  return SetRemotePort(port);
}

int TftpEngine::FireDataIn(std::string_view data, std::string_view source, int port) {
  if (source != GetRemoteHost()) return 0;
  if (data.size() >= tftp::kMaxPacket) {
    FireError(kTftpPacketTooLarge, "Packet too large.");
    return 0;
  }
  tftp::Packet packet;
  // A datagram too short for its fields answers nothing and fixes no server port.
  if (!tftp::ParsePacket(data, &packet)) return 0;
  if (server_port_ == 0) {
    server_port_ = port;
    SetRemotePort(port);
  } else if (port != server_port_) {
    return 0;
  }
  replied_ = true;
  SetAcceptData(false);
  reply_bytes_.assign(data);
  tftp::ParsePacket(reply_bytes_, &reply_);
  return 0;
}

int TftpEngine::Exchange(const std::string& packet, bool wait, Accept accept, uint64_t block) {
  replied_ = false;
  if (const int code = Send(packet); code != 0) return code;
  if (const int code = SetAcceptData(true); code != 0) return code;
  if (!wait) return 0;
  const uint64_t period = static_cast<uint64_t>(std::max(retransmit_timeout, 0)) * 1000;
  uint64_t deadline = platform::TickCount64() + period;
  int left = max_retransmits;
  for (;;) {
    const bool stepped = SocketEngine::WaitStep();
    // An Interrupt closed the socket: whatever arrived is not processed any more.
    if (!IsActive()) return Fail(kTftpNotActive, "The control must be Active for this operation.");
    if (!stepped) return Fail(kInterrupted, kTimeoutText);
    if (replied_) {
      if (!accept || accept(*this, reply_, block)) {
        SetAcceptData(false);
        return 0;
      }
      replied_ = false;
      SetAcceptData(true);
      continue;
    }
    if (platform::TickCount64() <= deadline) continue;
    if (left <= 0) return Fail(kInterrupted, kTimeoutText);
    if (const int code = Send(packet); code != 0) return code;
    deadline = platform::TickCount64() + period;
    --left;
  }
}

int TftpEngine::ServerError() {
  std::string text = "Server error: [";
  text.append(std::to_string(reply_.number)).append("] ");
  text.append(reply_.payload).append(".");
  return Fail(kTftpServerError, text);
}

int TftpEngine::SendRequest(Opcode opcode) {
  std::string packet;
  const char* mode = transfer_mode == 1 ? "netascii" : "octet";
  if (!tftp::BuildRequest(opcode, remote_file, mode, &packet))
    return Fail(kTftpPacketTooLarge, "Packet too large.");
  if (const int code = Exchange(packet, true); code != 0) return code;
  return Is(reply_, Opcode::kError) ? ServerError() : 0;
}

int TftpEngine::SendAck(uint64_t block, bool wait) {
  if (const int code = Exchange(tftp::BuildAck(block), wait); code != 0) return code;
  return wait && Is(reply_, Opcode::kError) ? ServerError() : 0;
}

void TftpEngine::RaiseProgress(int direction, int64_t count, int percent, std::string_view data) {
  Raise(kTransferProgress, {EventArg::Int(direction), EventArg::Int64(count),
                            EventArg::Int(percent), EventArg::Bytes(data)});
}

int TftpEngine::Transfer(Action action) {
  ClearError();
  if (current_ != Action::kStop && action != Action::kStop)
    return Fail(kTftpBusy, "Busy performing current transfer.");
  ArmDeadline();
  ClearInterrupt();
  if (action == Action::kStop) return SetActive(false);
  current_ = action;
  int code = SetLocalPort(0);
  if (code == 0) code = SetRemotePort(remote_port_setting_);
  if (code == 0) code = SetActive(true);
  if (code == 0) code = action == Action::kGet ? Get() : Put();
  const std::string text = last_error_text();
  current_ = Action::kStop;
  SetActive(false);
  file_.Close();
  mutable_error_text() = text;
  return code;
}

int TftpEngine::Get() {
  server_port_ = 0;
  if (!local_file_name_.empty() && local_file_name_.OpenForWrite(file_, 0) != kFileOk)
    return Fail(kTftpCannotOpenFile, "Can't open local file.");
  if (const int code = SendRequest(Opcode::kReadRequest); code != 0) return code;
  if (!Is(reply_, Opcode::kData)) return Fail(kTftpWrongResponse, kWrongResponse);
  Raise(kTransferStarted, {EventArg::Int(kGetDirection)});
  uint64_t expected = 1;
  int64_t received = 0;
  for (;;) {
    if (!SameBlock(reply_.number, expected)) {
      // A repeated block: its acknowledgement was lost, so it is acknowledged again.
      if (const int code = SendAck(expected - 1, true); code != 0) return code;
      if (!Is(reply_, Opcode::kData)) return Fail(kTftpWrongResponse, kWrongResponse);
      continue;
    }
    const std::string_view data = reply_.payload;
    if (!local_file_name_.empty() && file_.WriteText(data) != kFileOk)
      return Fail(kTftpCannotWriteFile, "Can't write to local file.");
    received += static_cast<int64_t>(data.size());
    RaiseProgress(kGetDirection, received, 0, data);
    if (data.size() < tftp::kBlockSize) {
      const int code = SendAck(expected, false);
      if (code == 0) {
        file_.Close();
        Raise(kTransferEnded, {EventArg::Int(kGetDirection)});
      }
      return code;
    }
    if (const int code = SendAck(expected, true); code != 0) return code;
    if (!Is(reply_, Opcode::kData)) return Fail(kTftpWrongResponse, kWrongResponse);
    ++expected;
  }
}

namespace {

bool AcceptAck(TftpEngine& engine, const tftp::Packet& p, uint64_t block) {
  if (Is(p, Opcode::kError) || (Is(p, Opcode::kAck) && SameBlock(p.number, block))) return true;
  engine.FireError(kTftpInvalidResponse, kInvalidResponse);
  return false;
}

int Percent(uint64_t part, uint64_t whole) {
  return whole ? static_cast<int>(static_cast<unsigned __int128>(part) * 100 / whole) : 0;
}

}  // namespace

int TftpEngine::PutBlock(uint64_t block, std::string_view data) {
  if (const int code = Exchange(tftp::BuildData(block, data), true, &AcceptAck, block); code != 0)
    return code;
  return Is(reply_, Opcode::kError) ? ServerError() : 0;
}

int TftpEngine::Put() {
  server_port_ = 0;
  if (local_file_name_.empty())
    return Fail(kTftpNoLocalFile, "A valid LocalFile must be provided for PUT operations.");
  uint64_t size = 0;
  if (local_file_name_.OpenForRead(file_, 0) != kFileOk || !file_.Size(&size))
    return Fail(kTftpCannotOpenFile, "Can't open local file.");
  if (const int code = SendRequest(Opcode::kWriteRequest); code != 0) return code;
  if (!Is(reply_, Opcode::kAck) || reply_.number != 0)
    return Fail(kTftpInvalidResponse, kInvalidResponse);
  Raise(kTransferStarted, {EventArg::Int(kPutDirection)});
  uint64_t sent = 0;
  uint64_t block = 1;
  std::string buffer;
  while (sent < size) {
    buffer.resize(static_cast<size_t>(std::min<uint64_t>(tftp::kBlockSize, size - sent)));
    if (const int code = file_.Read(buffer); code != kFileOk) return code;
    if (const int code = PutBlock(block, buffer); code != 0) return code;
    sent += buffer.size();
    RaiseProgress(kPutDirection, static_cast<int64_t>(sent), Percent(sent, size), {});
    ++block;
  }
  // A last block of exactly 512 bytes (or none at all) needs an empty block to end on.
  if (sent % tftp::kBlockSize == 0) {
    if (const int code = PutBlock(block, {}); code != 0) return code;
  }
  Raise(kTransferEnded, {EventArg::Int(kPutDirection)});
  return 0;
}

}  // namespace zentrik

#include "transport/ruviza_engine.h"

#include <algorithm>
#include <vector>

namespace zentrik {
namespace {
constexpr size_t kFileBlock = 16384;
constexpr int kReplyLimitFactor = 20;

enum SendFileCode : int {
  kNoFileName = 3,
  kReadFailed = 6,
};

const char* FileErrorText(int code) {
  switch (code) {
    case 1:
    case 5:
    case 6:
    case 9:
    case 10:
      return "Error reading file.";
    case 3:
      return "Cannot open file for reading.";
    case 8:
      return "Error opening file for reading.";
    default:
      return nullptr;
  }
}
}  // namespace

RUVizaEngine::RUVizaEngine() {
  RaiseConnectionEvents({kConnected, kDisconnected, kError, kConnectionStatus});
  if (Init() == 0) {
    // Stream mode: no line splitting, no pause after a line.
    receive_buffer().set_split_any(false);
    receive_buffer().ClearPendingPartner();
    receive_buffer().SetEol({});
    set_pause_after_reply(false);
  }
  SetEol({});
  SetKeepAlive(false);
  SetLinger(true);
  SetLocalPort(0);
  SetRemoteHost({});
  SetRemotePort(0);
  SetTimeout(0);
}

int RUVizaEngine::BytesSent() const {
  return transfer_state() == 1 ? static_cast<int32_t>(transfer_counter_ & 0xFFFFFFFF) : sent();
}

int RUVizaEngine::SetConnectedProperty(bool on) {
  if (!blocking() || !on) return SetConnected(on);
  ArmDeadline();
  const int code = ConnectAndWait();
  if (code == 0) ChangeAcceptData(true);
  return code;
}

int RUVizaEngine::SetOutgoingData(std::string_view bytes) { return SendBytes(bytes); }

int RUVizaEngine::SetEolProperty(std::string_view eol) { return SetEol(eol); }

int RUVizaEngine::SetLineMode(bool on) {
  receive_buffer().ClearPendingPartner();
  receive_buffer().set_split_any(on);
  receive_buffer().SetEol(on ? "\r\n" : "");
  if (on) ChangeAcceptData(false);
  set_pause_after_reply(on);
  return 0;
}

void RUVizaEngine::EnterLineMode() {
  // A CR that ended the last line may still be waiting for its LF: the partner is forgotten
  // only when line mode starts, so that a later LF is not taken for an empty line.
  if (!receive_buffer().split_any()) receive_buffer().ClearPendingPartner();
  receive_buffer().set_split_any(true);
  receive_buffer().SetEol("\r\n");
  ChangeAcceptData(false);
  set_pause_after_reply(true);
}

int RUVizaEngine::Connect(std::string_view host, int port) {
  if (blocking()) ArmDeadline();
  if (const int code = SetRemoteHost(host); code != 0) return code;
  if (const int code = SetRemotePort(port); code != 0) return code;
  return blocking() ? ConnectAndWait() : SetConnected(true);
}

int RUVizaEngine::Disconnect() {
  if (!blocking()) return SetConnected(false);
  ArmDeadline();
  return DisconnectAndWait();
}

int RUVizaEngine::DoEvents() {
  WaitStep();
  return 0;
}

int RUVizaEngine::GetLine(std::string* line) {
  if (!blocking()) return Fail(kInterrupted, "GetLine requires a positive Timeout value.");
  ArmDeadline();
  EnterLineMode();
  reply().clear();
  if (!IsConnected()) return Fail(kInterrupted, "Disconnected.");
  // The reply must not be emptied under a waiting GetLine, or a long line loses its start.
  get_line_waiting_ = true;
  const int code = WaitForReply();
  get_line_waiting_ = false;
  if (code != 0) return code;
  *line = reply();
  return 0;
}

int RUVizaEngine::InterruptMethod() {
  Interrupt();
  return 0;
}

int RUVizaEngine::Send(Bytes bytes) { return SendBytes(bytes.data); }

int RUVizaEngine::SendBytes(std::string_view bytes) {
  set_transfer_state(0);
  if (!blocking()) return SendRaw(bytes, 0, true);
  ArmDeadline();
  const int code = SendAll(bytes, true, false);
  if (!LineMode()) ChangeAcceptData(true);
  return code;
}

int RUVizaEngine::SendLine(std::string_view text) {
  ArmDeadline();
  std::string line(text);
  line.append("\r\n");
  if (LineMode()) ChangeAcceptData(false);
  return SendBytes(line);
}

int RUVizaEngine::SendFile(std::string_view name) {
  if (name.empty()) return Fail(kNoFileName, "You must provide the name of a file to send.");
  if (!blocking())
    return Fail(kNeedsTimeout, "This operation cannot be performed in a non-blocking manner.");
  ArmDeadline();
  set_transfer_state(1);
  transfer_counter_ = 0;
  FileHandle file;
  int code = file.OpenForReadA(std::string(name), 0);
  uint64_t size = 0;
  // A file whose size cannot be read is not sent, and that is no success.
  if (code == kFileOk && !file.Size(&size)) code = kReadFailed;
  if (code == kFileOk) code = SendFileBlocks(file, size);
  file.Close();
  if (const char* text = FileErrorText(code)) SetErrorText(text);
  if (!LineMode()) ChangeAcceptData(true);
  return code;
}

int RUVizaEngine::SendFileBlocks(FileHandle& file, uint64_t size) {
  std::vector<char> block(kFileBlock);
  uint64_t remaining = size;
  while (remaining > 0) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(kFileBlock, remaining));
    if (const int code = file.Read({block.data(), n}); code != kFileOk) return code;
    const std::string_view piece(block.data(), n);
    // A handler may have set Timeout to 0 meanwhile: then one send, as without a wait.
    const int code = blocking() ? SendAll(piece, true, false) : SendRaw(piece, 0, true);
    if (code != 0) return code;
    transfer_counter_ += static_cast<int64_t>(n);
    remaining -= n;
  }
  return 0;
}

int RUVizaEngine::DispatchDataIn(std::string_view bytes, bool line_complete) {
  if (!get_line_waiting_ &&
      reply().size() > static_cast<size_t>(kReplyLimitFactor) * max_line_length())
    reply().clear();
  RearmDeadlineAfterActivity();
  if (blocking()) TcpClient::OnDataIn(bytes, line_complete);
  Raise(kDataIn, {EventArg::Bytes(bytes), EventArg::Int(line_complete ? 1 : 0)});
  return 0;
}

int RUVizaEngine::FireReadyToSend() { return Raise(kReadyToSend); }

}  // namespace zentrik

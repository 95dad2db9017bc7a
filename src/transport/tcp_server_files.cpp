// Sending a file to a client: waiting block by block with a Timeout, or advanced by DoEvents
// and ready-to-send without one.
#include <algorithm>
#include <array>
#include <string>

#include "framework/file_handle.h"
#include "platform/file.h"
#include "transport/tcp_server.h"
#include "transport/tcp_server_connection.h"

namespace zentrik {
namespace {

constexpr size_t kWaitingBlock = 2048;
constexpr int kNoFileName = 3;

// The texts of the file codes of a waiting send.
void SetFileErrorText(EngineBase& e, int code) {
  switch (code) {
    case 1:
    case kFileNotOpen:
    case kFileReadFailed:
    case 9:
    case kFileShortRead:
      e.SetErrorText("Error reading file.");
      break;
    case kFileCannotRead:
      e.SetErrorText("Cannot open file for reading.");
      break;
    case kFileSeekFailed:
      e.SetErrorText("Error opening file for reading.");
      break;
    default:
      break;
  }
}

}  // namespace

int TcpServer::SendFile(int id, std::string_view name) {
  ClearError();
  TcpServerConnection* c = Find(id);
  if (!c) return Fail(kBadConnectionId, "Invalid ConnectionId");
  if (c->sending_file()) return Fail(kBusy, "Component is busy.");
  if (name.empty()) return Fail(kNoFileName, "You must provide the name of a file to send.");
  InUse hold(*c);
  if (c->GetTimeout() == 0) {
    // The first block goes now; DoEvents sends the rest, and a full socket only waits.
    const int code = c->StartFile(std::string(name));
    if (code == kFileCannotRead || code == kFileReadFailed) SetFileErrorText(*this, code);
    return code == platform::kSockWouldBlock ? 0 : code;
  }
  c->reset_blocking_sent();
  platform::File file;
  uint64_t size = 0;
  int code = 0;
  if (!file.Open(std::string(name), platform::FileOpen::kReadExisting)) {
    code = kFileCannotRead;
  } else if (!file.Size(&size)) {
    code = kFileReadFailed;  // nothing to count against: refused, not sent as empty
  }
  std::array<char, kWaitingBlock> block;
  for (uint64_t sent = 0; code == 0 && sent < size;) {
    const auto n = static_cast<uint32_t>(std::min<uint64_t>(kWaitingBlock, size - sent));
    uint32_t got = 0;
    if (!file.Read(block.data(), n, &got) || got != n) {
      code = got != n ? kFileShortRead : kFileReadFailed;
      break;
    }
    code = SendTo(id, std::string_view(block.data(), n));
    sent += n;
    OnProgress(id, static_cast<int>(static_cast<double>(sent) * 100.0 / static_cast<double>(size)));
    if (destroying()) break;
  }
  file.Close();
  if (code != 0 && code != kInterrupted) SetFileErrorText(*this, code);
  if (code == kInterrupted || code >= 10000) SetErrorText(c->last_error_text());
  return code;
}

void TcpServer::SendFiles() {
  if (sending_files_) return;
  sending_files_ = true;
  for (int id = 1; id <= highest_slot_; ++id) {
    TcpServerConnection* c = Find(id);
    while (c && c->sending_file() && c->GetTimeout() <= 0 && !destroying()) {
      if (c->SendFileChunk() != 0) break;
      c = Find(id);  // a handler of ReadyToSend may have closed it
    }
  }
  sending_files_ = false;
  Reap();
}

}  // namespace zentrik

// Block-wise sending of files and buffers, and the protocol trail.
#include <algorithm>
#include <vector>

#include "transport/tcp_client.h"

namespace zentrik {
namespace {
constexpr uint64_t kFileBlockSize = 16384;
constexpr int kReadFailed = 6;
}  // namespace

int SendFileInBlocks(TcpClient& client, const DualText& name, bool hooks) {
  FileHandle file;
  if (name.OpenForRead(file) != kFileOk)
    return client.Fail(kLocalFileError, "Can't open file for reading.");
  client.set_transfer_state(1);
  uint64_t size = 0;
  if (!file.Size(&size)) {
    // Without a size there is nothing to count the blocks against: nothing is sent.
    client.set_transfer_state(0);
    return client.Fail(kReadFailed, "Error reading file.");
  }
  std::vector<char> block(kFileBlockSize);
  uint64_t sent = 0;
  int result = 0;
  do {
    const size_t n = static_cast<size_t>(std::min(kFileBlockSize, size - sent));
    if (n > 0) {
      if (const int code = file.Read({block.data(), n}); code != kFileOk) {
        result = code;
        break;
      }
    }
    if (const int code = client.SendAll({block.data(), n}, false, hooks); code != 0) {
      result = client.TransferProgress(static_cast<int64_t>(sent), code);
      break;
    }
    sent += n;
    result = client.TransferProgress(static_cast<int64_t>(sent), 0);
  } while (result == 0 && sent < size);
  file.Close();
  // An interrupted transfer leaves the state for the engine to see.
  if (result != kInterrupted) client.set_transfer_state(0);
  return result;
}

int SendBufferInBlocks(TcpClient& client, std::string_view bytes, int block_size, bool hooks) {
  if (bytes.empty()) return 0;
  const size_t block = block_size > 0 ? static_cast<size_t>(block_size) : bytes.size();
  size_t sent = 0;
  int code = 0;
  while (sent < bytes.size()) {
    const size_t n = std::min(block, bytes.size() - sent);
    if ((code = client.SendAll(bytes.substr(sent, n), false, hooks)) != 0) break;
    sent += n;
    if ((code = client.OnProgress(static_cast<int64_t>(sent))) != 0) break;
  }
  return code;
}

}  // namespace zentrik

// Queue files: a message written as the lines the transaction would send, and the replay of
// every queued file of a folder over one connection. A file's state is its extension.
#include <cstdio>

#include "mime/smtp/smtp_engine.h"
#include "platform/clock.h"
#include "platform/folder.h"

namespace zentrik::smtp {
namespace {

constexpr size_t kLineBuffer = 4096;
constexpr int kQueueNames = 26;
constexpr std::string_view kEndOfData = "\r\n.\r\n";

std::string FolderText(std::string_view folder) {
  while (!folder.empty() && folder.back() == '\\') folder.remove_suffix(1);
  return std::string(folder) + "\\";
}

// Reads a queue file line by line (CR LF), then in blocks from where the lines stopped.
class FileLineReader {
 public:
  int Open(const std::string& path) {
    return file_.Open(path, platform::FileOpen::kReadExisting) ? 0 : kFileCannotRead;
  }
  // 0 with *line set, 0 with *line null at the end of the file, or 6.
  int ReadLine(std::string* out, bool* complete, bool* end) {
    *complete = true;
    *end = false;
    for (;;) {
      const size_t crlf = buffer_.find("\r\n", start_);
      if (crlf != std::string::npos) {
        out->assign(buffer_, start_, crlf - start_);
        start_ = crlf + 2;
        return 0;
      }
      if (buffer_.size() - start_ >= kLineBuffer) {
        out->assign(buffer_, start_);
        start_ = buffer_.size();
        *complete = false;
        return 0;
      }
      size_t got = 0;
      if (const int code = Fill(&got); code != 0) return code;
      if (got == 0) {
        *end = true;
        return 0;
      }
    }
  }
  int ReadBlock(std::string* out, bool* end) {
    *end = false;
    if (start_ < buffer_.size()) {
      out->assign(buffer_, start_);
      buffer_.clear();
      start_ = 0;
      return 0;
    }
    buffer_.clear();
    start_ = 0;
    size_t got = 0;
    if (const int code = Fill(&got); code != 0) return code;
    *end = got == 0;
    out->swap(buffer_);
    buffer_.clear();
    return 0;
  }
  void Close() { file_.Close(); }

 private:
  int Fill(size_t* got) {
    buffer_.erase(0, start_);
    start_ = 0;
    const size_t used = buffer_.size();
    buffer_.resize(kLineBuffer);
    uint32_t n = 0;
    const bool ok =
        file_.Read(buffer_.data() + used, static_cast<uint32_t>(kLineBuffer - used), &n);
    buffer_.resize(used + (ok ? n : 0));
    *got = n;
    if (!ok) {
      file_.Close();
      return kQueueReadFailed;
    }
    return 0;
  }

  platform::File file_;
  std::string buffer_;
  size_t start_ = 0;
};

}  // namespace

int SmtpEngine::QueueMessage(std::string_view folder, std::string* name) {
  // A queue runs no action: an Interrupt given while idle must not fail it.
  if (action_ == Action::kIdle && !in_action()) ClearInterrupt();
  ClearError();
  char text[48];
  std::snprintf(text, sizeof text, "%ul_%ul0.queued",
                static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this)),
                static_cast<uint32_t>(platform::TickCount64()));
  queue_file_name_ = FolderText(folder) + text;
  FileHandle file;
  const size_t letter = queue_file_name_.size() - 8;
  for (int attempt = 0;; ++attempt) {
    if (file.CreateNewA(queue_file_name_) == kFileOk) break;
    if (attempt + 1 == kQueueNames) {
      SetErrorHexText("Can't open queue file [", platform::LastSystemError(), "].");
      return kCannotOpenFile;
    }
    queue_file_name_[letter] = static_cast<char>('a' + attempt);
  }
  const int code = SendMessage("MAIL", &file);
  file.Close();
  if (code != 0) {
    platform::DeleteFileNamed(queue_file_name_);
    return code;
  }
  if (name != nullptr) *name = queue_file_name_;
  return 0;
}

int SmtpEngine::ProcessQueue(std::string_view folder) {
  ClearError();
  // Refused before the folder is searched, as every action is while another runs.
  if (!idle()) return Fail(kActionBusy, kBusyText);
  const std::string dir = FolderText(folder);
  std::vector<std::string> names;
  if (const unsigned error = platform::FindFiles(dir + "*.queued", &names); error != 0) {
    if (error == platform::kSystemFileNotFound) return 0;
    if (error == platform::kSystemPathNotFound)
      return Fail(kCannotOpenFile, "Can't open queue folder");
    SetErrorHexText("Can't open queue file [", error, "].");
    return kCannotOpenFile;
  }
  // One action for the whole run, so that an Interrupt between two files is kept.
  ActionScope scope(*this);
  int result = DoAction(static_cast<int>(Action::kConnect));
  if (result == kActionBusy) return result;
  for (size_t i = 0; result == 0 && i < names.size(); ++i) {
    FireProtocolTrail(Trail::kInformation, "Processing queued message file: " + names[i]);
    result = SendQueueFile(dir + names[i]);
  }
  DoAction(static_cast<int>(Action::kDisconnect));
  if (result == kInterrupted) SetErrorText("Interrupted.");
  return result;
}

int SmtpEngine::SendQueueFile(const std::string& path) {
  const std::string base = path.substr(0, path.rfind('.') + 1);
  const std::string sending = base + "sending";
  int code = ExecuteCommand("RSET");
  if (code == 0) {
    if (const unsigned error = platform::RenameFile(path, sending); error != 0)
      code = static_cast<int>(error);
  }
  if (code == 0) code = ReplayQueueFile(sending);
  if (code == 0) {
    FireProtocolTrail(Trail::kInformation, "Queued message succesfully sent.");
    if (keep_queue_) {
      platform::RenameFile(sending, base + "sent");
      FireProtocolTrail(Trail::kInformation, "Queue file extension changed to .sent");
    } else {
      platform::DeleteFileNamed(sending);
      FireProtocolTrail(Trail::kInformation, "Queue file deleted.");
    }
    return 0;
  }
  const std::string text = last_error_text();
  platform::RenameFile(sending, base + "failed");
  FireProtocolTrail(Trail::kInformation, "Error while sending queued file.");
  mutable_error_text() = text;
  return code;
}

int SmtpEngine::ReplayQueueFile(const std::string& path) {
  FileLineReader reader;
  if (const int code = reader.Open(path); code != 0) return code;
  // The envelope: each line is a command whose reply is checked, up to DATA.
  for (;;) {
    std::string line;
    bool complete = true, end = false;
    if (const int code = reader.ReadLine(&line, &complete, &end); code != 0) return code;
    // A file that ends before DATA, or a line longer than the buffer, is not a queue file.
    if (end || !complete) return Fail(kQueueReadFailed, "The queue file is incomplete.");
    if (const int code = ExecuteCommand(line); code != 0) return code;
    if (line == "DATA") break;
  }
  std::string tail;
  for (;;) {
    std::string block;
    bool end = false;
    int code = reader.ReadBlock(&block, &end);
    if (code == 0 && end) break;
    if (code == 0) code = SendAll(block, true, true);
    if (code != 0) return CloseAfterFailure(code);
    tail.append(block);
    if (tail.size() > kEndOfData.size()) tail.erase(0, tail.size() - kEndOfData.size());
  }
  reader.Close();
  // Without its end-of-data line the server would wait for more data: nothing more may go.
  if (tail != kEndOfData) {
    Fail(kQueueReadFailed, "The queue file is incomplete.");
    return CloseAfterFailure(kQueueReadFailed);
  }
  return ExecuteCommand({}, {.need_completion = true});
}

}  // namespace zentrik::smtp

// Memory that a large attachment adds to a mail: FileMailer sends a 100 MiB file to a server
// on loopback that discards the data. Prints the peak resident size the send added (the limit
// is 32 MiB) and checks that the whole message arrived.
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/test_socket.h"
#include "zentrik/filemailer.h"

namespace {

using zentrik::test::TestSocket;
constexpr long kLimitKiB = 32 * 1024;
// The arrival check in main asks for more than 4/3 of this: 104,857,600 bytes need more than
// 139,810,133 data bytes at the server.
constexpr uint64_t kAttachment = uint64_t{100} << 20;

// Linux gives ru_maxrss in KiB. It is a high-water mark that never falls, so the difference of two
// calls shows only what went beyond the earlier peak.
long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Answers every command; counts the data bytes of the one message.
std::thread Serve(TestSocket& listener, uint64_t* data_bytes) {
  // The thread uses the caller's listener and counter directly, so both must outlive it. The
  // counter is a plain integer, and main reads it only after the join.
  return std::thread([&listener, data_bytes] {
    TestSocket c = listener.Accept();
    c.SendAll("220 bench\r\n");
    std::string pending;
    bool data = false;
    std::string buf(1 << 16, '\0');
    for (;;) {
      const long n = c.Receive(buf.data(), buf.size());
      if (n <= 0) return;
      pending.append(buf.data(), static_cast<size_t>(n));
      if (data) {
        const size_t end = pending.find("\r\n.\r\n");
        if (end == std::string::npos) {
          // The end mark has five bytes, so up to four of them may already be here with the rest
          // still to come. With "abc\r\n." pending, two bytes are counted and "c\r\n." waits for
          // the next read.
          const size_t keep = std::min<size_t>(pending.size(), 4);
          *data_bytes += pending.size() - keep;
          pending.erase(0, pending.size() - keep);
          continue;
        }
        *data_bytes += end;
        pending.erase(0, end + 5);
        data = false;
        c.SendAll("250 ok\r\n");
      }
      // One read may hold several commands or part of one; a partial line stays in pending. The
      // loop stops at DATA, because what follows is message content and not commands.
      for (size_t eol; !data && (eol = pending.find("\r\n")) != std::string::npos;) {
        const std::string line = pending.substr(0, eol);
        pending.erase(0, eol + 2);
        data = line == "DATA";
        c.SendAll(data ? "354 go\r\n" : line == "QUIT" ? "221 bye\r\n" : "250 ok\r\n");
        if (line == "QUIT") return;
      }
    }
  });
}

int SetText(zk_object* o, int id, const std::string& text) {
  return FileMailer_Set(o, id, 0, static_cast<int64_t>(reinterpret_cast<intptr_t>(text.c_str())),
                        0);
}

}  // namespace

int main() {
  const auto folder = std::filesystem::temp_directory_path() / "zk_mail_memory";
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "big.bin").string();
  {
    // Writing 1 MiB blocks keeps the file's 100 MiB out of this process's peak, which would
    // otherwise hide what the send adds. The stream closes at the end of this scope, before the
    // mailer needs the file.
    std::ofstream out(file, std::ios::binary);
    std::string block(1 << 20, '\0');
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 2654435761u >> 11);
    for (uint64_t done = 0; done < kAttachment; done += block.size())
      out.write(block.data(), block.size());
  }
  TestSocket listener = TestSocket::Listen();
  uint64_t data_bytes = 0;
  std::thread server = Serve(listener, &data_bytes);
  zk_object* o = FileMailer_Create(nullptr, nullptr);
  SetText(o, ZK_FILEMAILER_PROP_MAIL_SERVER, "127.0.0.1");
  FileMailer_Set(o, ZK_FILEMAILER_PROP_MAIL_PORT, 0, listener.port(), 0);
  SetText(o, ZK_FILEMAILER_PROP_FROM, "a@b.c");
  SetText(o, ZK_FILEMAILER_PROP_TO, "d@e.f");
  SetText(o, ZK_FILEMAILER_PROP_MESSAGE_TEXT, "The file.");
  int64_t path[1] = {static_cast<int64_t>(reinterpret_cast<intptr_t>(file.c_str()))};
  int lengths[2] = {0, 0};
  FileMailer_Do(o, ZK_FILEMAILER_METHOD_ADD_ATTACHMENT, 1, path, lengths);
  // Taken after all the setup, so only the send counts. The server thread shares the process, so
  // its buffers count too.
  const long before = PeakKiB();
  const int code = FileMailer_Do(o, ZK_FILEMAILER_METHOD_SEND, 0, nullptr, nullptr);
  const long added = PeakKiB() - before;
  FileMailer_Destroy(o);
  // The join makes the byte count final before it is compared below.
  server.join();
  std::filesystem::remove_all(folder);
  // Base64 makes the 100 MiB at least 4/3 as large on the wire.
  const bool arrived = code == 0 && data_bytes > kAttachment * 4 / 3;
  std::printf("100 MiB attachment sent: %ld KiB added (limit %ld KiB)%s\n", added, kLimitKiB,
              arrived ? "" : " FAILED: the message did not arrive");
  return arrived && added < kLimitKiB ? 0 : 1;
}

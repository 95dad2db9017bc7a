// FTP against bare loops between a socket and a file with the same block sizes: a 256 MiB
// download with the default MaxLineLength (pieces of 2048 bytes) and with 65536, and a 256 MiB
// upload (blocks of 65536, the default OutBufferSize), all from a small FTP server on loopback.
// Prints each ratio (FTP's rate / the bare loop's) and the growth of the peak memory; fails when a
// file comes back wrong.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "peak_memory.h"
#include "support/test_socket.h"
#include "zentrik/ftp.h"

namespace {

using zentrik::test::TestSocket;
using Clock = std::chrono::steady_clock;
using zentrik::bench::PeakMiB;

// A whole number of 64 KiB blocks, 4096 of them. The loops that write or send whole blocks until
// this count is reached therefore end exactly on it.
constexpr uint64_t kFileBytes = uint64_t{256} << 20;
constexpr size_t kReadSize = 65536;
constexpr size_t kUploadBlock = 65536;
constexpr size_t kDefaultPiece = 2048;  // the data connection's default MaxLineLength
constexpr int kRuns = 3;
constexpr char kDownloaded[] = "ftp-bench-downloaded.tmp";
constexpr char kSource[] = "ftp-bench-source.tmp";

// The byte at `offset` of the served and uploaded file.
char Pattern(uint64_t offset) { return static_cast<char>('a' + offset % 23); }
// The letters follow the offset in the file, not in the block. As 65536 leaves 9 when divided by
// 23, the first block starts with 'a' and the second with 'j', so a lost or repeated block shows
// at its edges.
void Fill(std::string& block, uint64_t offset) {
  for (size_t i = 0; i < block.size(); ++i) block[i] = Pattern(offset + i);
}

// An FTP server for one control connection: passive data connections, RETR streams the
// pattern, STOR checks and counts what arrives. *stored gets the bytes of a good upload.
std::thread Serve(TestSocket& listener, uint64_t* stored) {
  // The thread uses the caller's listener and counter by address. Both must live until the thread
  // is joined, which Bare and Ours do before they return.
  return std::thread([&listener, stored] {
    TestSocket c = listener.Accept();
    c.SetNoDelay();
    c.SendAll("220 bench\r\n");
    TestSocket data_listener;
    std::string pending, line;
    while (c.ReadLine(pending, &line)) {
      const std::string verb = line.substr(0, line.find(' '));
      if (verb == "USER") {
        c.SendAll("331 password\r\n");
      } else if (verb == "PASS") {
        c.SendAll("230 in\r\n");
      } else if (verb == "PASV") {
        // The new socket listens before the reply names its port, so the client can connect as
        // soon as it has read the line. The port is sent as two bytes: 50000 goes out as 195,80.
        data_listener = TestSocket::Listen();
        const uint16_t p = data_listener.port();
        c.SendAll("227 Entering Passive Mode (127,0,0,1," + std::to_string(p >> 8) + "," +
                  std::to_string(p & 0xFF) + ")\r\n");
      } else if (verb == "SIZE") {
        c.SendAll("213 " + std::to_string(kFileBytes) + "\r\n");
      } else if (verb == "RETR") {
        c.SendAll("150 sending\r\n");
        TestSocket d = data_listener.Accept();
        std::string block(kReadSize, '\0');
        for (uint64_t sent = 0; sent < kFileBytes; sent += block.size()) {
          Fill(block, sent);
          d.SendAll(block);
        }
        // In FTP's stream mode, closing the data connection marks the end of the file. The bare
        // client's receive loop ends on it and only then reads the 226 reply.
        d.Close();
        c.SendAll("226 done\r\n");
      } else if (verb == "STOR") {
        c.SendAll("150 receiving\r\n");
        TestSocket d = data_listener.Accept();
        std::string block(kReadSize, '\0');
        uint64_t got = 0;
        bool right = true;
        // Only the first and last byte of each received piece are compared, which keeps the check
        // cheap beside the transfer. `got` moves on after the body, so inside it is still the
        // offset at which the piece starts.
        for (long n; (n = d.Receive(block.data(), block.size())) > 0;
             got += static_cast<uint64_t>(n))
          right = right && block[0] == Pattern(got) &&
                  block[static_cast<size_t>(n) - 1] == Pattern(got + n - 1);
        *stored = right ? got : 0;
        // The counter is set before this reply goes out. The client still reads it only after
        // joining the thread, which is what makes the value visible to it.
        c.SendAll("226 stored\r\n");
      } else if (verb == "QUIT") {
        c.SendAll("221 bye\r\n");
        return;
      } else {
        // Answers commands without a branch of their own, among them the bare client's TYPE.
        c.SendAll("200 ok\r\n");
      }
    }
  });
}

// The bare client's control dialogue: one command, one reply line.
std::string Command(const TestSocket& c, std::string& pending, const std::string& line) {
  // An empty line sends nothing and just waits for a reply. This is how the greeting and the 226
  // after a transfer are read.
  if (!line.empty()) c.SendAll(line + "\r\n");
  std::string reply;
  // A closed connection gives an empty string, which later fails the test for 226.
  return c.ReadLine(pending, &reply) ? reply : std::string();
}

uint16_t PassivePort(const std::string& reply) {
  int h1, h2, h3, h4, p1 = 0, p2 = 0;
  // The four address numbers are read only to get past them, since the client connects to loopback
  // anyway. "(127,0,0,1,195,80)" gives 195 * 256 + 80 = 50000.
  std::sscanf(reply.c_str() + reply.find('('), "(%d,%d,%d,%d,%d,%d)", &h1, &h2, &h3, &h4, &p1, &p2);
  return static_cast<uint16_t>(p1 * 256 + p2);
}

bool FileIsPattern(const char* name) {
  FILE* f = std::fopen(name, "rb");
  if (!f) return false;
  std::string block(kReadSize, '\0');
  uint64_t at = 0;
  bool right = true;
  for (size_t n; right && (n = std::fread(block.data(), 1, block.size(), f)) > 0; at += n)
    right = block[0] == Pattern(at) && block[n - 1] == Pattern(at + n - 1);
  std::fclose(f);
  // The length has to match as well, since a file cut short could still pass the comparison of its
  // pieces.
  return right && at == kFileBytes;
}

// A bare blocking transfer: RETR into the file in reads of `piece` bytes, or STOR from it.
double Bare(bool download, size_t piece) {
  TestSocket listener = TestSocket::Listen();
  uint64_t stored = 0;
  std::thread server = Serve(listener, &stored);
  TestSocket c = TestSocket::Connect(listener.port());
  std::string pending;
  Command(c, pending, "");
  Command(c, pending, "USER bench");
  Command(c, pending, "PASS bench");
  Command(c, pending, "TYPE I");
  // The clock starts after the login and stops after the 226 reply, so setting up the data
  // connection counts. Ours times the same span around its download or upload call.
  const auto start = Clock::now();
  TestSocket d = TestSocket::Connect(PassivePort(Command(c, pending, "PASV")));
  Command(c, pending, download ? "RETR big" : "STOR big");
  std::string block(download ? piece : kUploadBlock, '\0');
  FILE* f = std::fopen(download ? kDownloaded : kSource, download ? "wb" : "rb");
  // Without buffering in the C library the file is read and written in the blocks chosen above.
  // The call has to come before the first read or write on the stream.
  std::setvbuf(f, nullptr, _IONBF, 0);
  if (download) {
    for (long n; (n = d.Receive(block.data(), block.size())) > 0;)
      std::fwrite(block.data(), 1, static_cast<size_t>(n), f);
  } else {
    for (size_t n; (n = std::fread(block.data(), 1, block.size(), f)) > 0;)
      d.SendAll(std::string_view(block.data(), n));
    // The server takes the close as the end of the upload. Without it, the server would go on
    // waiting for data and the 226 read below would never come.
    d.Close();
  }
  std::fclose(f);
  const std::string done = Command(c, pending, "");
  const double s = std::chrono::duration<double>(Clock::now() - start).count();
  Command(c, pending, "QUIT");
  // The join must come before `stored` is read, and QUIT before the join, because it lets the
  // server thread return.
  server.join();
  const bool right =
      done.rfind("226", 0) == 0 && (download ? FileIsPattern(kDownloaded) : stored == kFileBytes);
  // The result is a rate in bytes per second, so larger is better; -1 marks a bad transfer.
  return right ? kFileBytes / s : -1;
}

int64_t Arg(const char* text) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(text)); }

double Ours(bool download, size_t piece, double* grown) {
  TestSocket listener = TestSocket::Listen();
  uint64_t stored = 0;
  std::thread server = Serve(listener, &stored);
  zk_object* o = FTP_Create(nullptr, nullptr);
  FTP_Set(o, ZK_FTP_PROP_REMOTE_HOST, 0, Arg("127.0.0.1"), 0);
  FTP_Set(o, ZK_FTP_PROP_REMOTE_PORT, 0, listener.port(), 0);
  FTP_Set(o, ZK_FTP_PROP_USER, 0, Arg("bench"), 0);
  FTP_Set(o, ZK_FTP_PROP_PASSWORD, 0, Arg("bench"), 0);
  FTP_Set(o, ZK_FTP_PROP_TRANSFER_MODE, 0, 2, 0);
  FTP_Set(o, ZK_FTP_PROP_OVERWRITE, 0, 1, 0);
  FTP_Set(o, ZK_FTP_PROP_REMOTE_FILE, 0, Arg("big"), 0);
  FTP_Set(o, ZK_FTP_PROP_LOCAL_FILE, 0, Arg(download ? kDownloaded : kSource), 0);
  // The default size is left unset, so that run measures the object as it comes. The upload passes
  // 65536 and so gets this setting too.
  if (piece != kDefaultPiece) {
    const std::string setting = "MaxLineLength=" + std::to_string(piece);
    int64_t values[2] = {Arg(setting.c_str()), 0};
    int lengths[3] = {0, 0, 0};
    FTP_Do(o, ZK_FTP_METHOD_CONFIG, 1, values, lengths);
  }
  bool right = FTP_Do(o, ZK_FTP_METHOD_LOGON, 0, nullptr, nullptr) == 0;
  // The difference of two peaks counts only what the transfer adds above the highest use so far.
  // It is taken after the logon, which keeps the cost of connecting out of it.
  const double before = PeakMiB();
  const auto start = Clock::now();
  // A failed logon skips the transfer but not the logoff, destroy and join below.
  right = right && FTP_Do(o, download ? ZK_FTP_METHOD_DOWNLOAD : ZK_FTP_METHOD_UPLOAD, 0, nullptr,
                          nullptr) == 0;
  const double s = std::chrono::duration<double>(Clock::now() - start).count();
  *grown = PeakMiB() - before;
  FTP_Do(o, ZK_FTP_METHOD_LOGOFF, 0, nullptr, nullptr);
  FTP_Destroy(o);
  server.join();
  right = right && (download ? FileIsPattern(kDownloaded) : stored == kFileBytes);
  return right ? kFileBytes / s : -1;
}

bool Measure(bool download, size_t piece) {
  double best_bare = 0, best_ours = 0, most_grown = 0;
  for (int i = 0; i < kRuns; ++i) {
    double grown = 0;
    const double b = Bare(download, piece), o = Ours(download, piece, &grown);
    // One bad run ends the measurement, since a rate from a wrong file would mean nothing.
    if (b < 0 || o < 0) {
      std::printf("%-26s FAILED: the file came back wrong\n", download ? "download" : "upload");
      return false;
    }
    if (b > best_bare) best_bare = b;
    if (o > best_ours) best_ours = o;
    if (grown > most_grown) most_grown = grown;
  }
  const std::string what = download ? "download, pieces of " + std::to_string(piece) : "upload";
  std::printf("%-26s ratio %.2f  (bare loop %.1f MB/s, FTP %.1f MB/s); peak memory grew %.1f MiB\n",
              what.c_str(), best_ours / best_bare, best_bare / 1e6, best_ours / 1e6, most_grown);
  // The verdict rests on correct files and on memory growth; the speed ratio is only printed.
  return most_grown < 16;
}

}  // namespace

int main() {
  // The upload's source: the pattern, written before anything is measured.
  FILE* f = std::fopen(kSource, "wb");
  std::string block(kReadSize, '\0');
  for (uint64_t at = 0; f && at < kFileBytes; at += block.size()) {
    Fill(block, at);
    std::fwrite(block.data(), 1, block.size(), f);
  }
  if (f) std::fclose(f);
  // The single & evaluates all three calls, so a failure in one does not keep the others from
  // being measured and printed.
  const bool ok =
      Measure(true, kDefaultPiece) & Measure(true, kReadSize) & Measure(false, kUploadBlock);
  std::remove(kDownloaded);
  std::remove(kSource);
  return ok ? 0 : 1;
}

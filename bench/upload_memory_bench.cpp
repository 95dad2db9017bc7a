// Memory that a large upload adds: WebUpload sends a 256 MiB file to a server on loopback
// that counts the body and discards it, then once more to a server that refuses the upload
// halfway. Prints the peak resident size the uploads added (the limit is 32 MiB), and checks
// that the whole body arrived the first time, that the second upload failed, and that neither
// left its temporary file behind.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "peak_memory.h"
#include "support/test_socket.h"
#include "zentrik/webupload.h"

namespace {

namespace fs = std::filesystem;
using zentrik::bench::PeakMiB;
constexpr double kLimitMiB = 32;
using zentrik::test::TestSocket;
constexpr uint64_t kFileSize = uint64_t{256} << 20;

// Reads one request; counts its body bytes, or stops after `refuse_after` of them and refuses.
std::thread Serve(TestSocket& listener, uint64_t refuse_after, uint64_t* body, uint64_t* length) {
  return std::thread([&listener, refuse_after, body, length] {
    TestSocket c = listener.Accept();
    std::string head;
    std::string buf(1 << 16, '\0');
    while (head.find("\r\n\r\n") == std::string::npos) {
      const long n = c.Receive(buf.data(), buf.size());
      if (n <= 0) return;
      head.append(buf.data(), static_cast<size_t>(n));
    }
    const size_t at = head.find("Content-Length: ");
    *length = at == std::string::npos ? 0 : std::strtoull(head.c_str() + at + 16, nullptr, 10);
    *body = head.size() - head.find("\r\n\r\n") - 4;
    while (*body < *length && *body < refuse_after) {
      const long n = c.Receive(buf.data(), buf.size());
      if (n <= 0) return;
      *body += static_cast<uint64_t>(n);
    }
    c.SendAll(*body < *length ? "HTTP/1.1 500 Refused\r\nContent-Length: 0\r\n\r\n"
                              : "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
  });
}

int Upload(zk_object* o, uint16_t port) {
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/up";
  int64_t args[1] = {static_cast<int64_t>(reinterpret_cast<intptr_t>(url.c_str()))};
  int lengths[1] = {0};
  return WebUpload_Do(o, ZK_WEBUPLOAD_METHOD_UPLOAD_TO, 1, args, lengths);
}

bool Empty(const fs::path& folder) {
  return fs::directory_iterator(folder) == fs::directory_iterator();
}

}  // namespace

int main() {
  const fs::path folder = fs::temp_directory_path() / "zk_upload_memory";
  const fs::path temp = folder / "tmp";
  fs::create_directories(temp);
  const std::string file = (folder / "big.bin").string();
  {
    std::ofstream out(file, std::ios::binary);
    std::string block(1 << 20, '\0');
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 2654435761u >> 11);
    for (uint64_t done = 0; done < kFileSize; done += block.size())
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
  zk_object* o = WebUpload_Create(nullptr, nullptr);
  WebUpload_Set(o, ZK_WEBUPLOAD_PROP_TIMEOUT, 0, 60, 0);
  const std::string setting = "TempFilePath=" + temp.string();
  int64_t config[2] = {static_cast<int64_t>(reinterpret_cast<intptr_t>(setting.c_str())), 0};
  int lengths[2] = {0, 0};
  WebUpload_Do(o, ZK_WEBUPLOAD_METHOD_CONFIG, 2, config, lengths);
  int64_t add[2] = {static_cast<int64_t>(reinterpret_cast<intptr_t>("data")),
                    static_cast<int64_t>(reinterpret_cast<intptr_t>(file.c_str()))};
  WebUpload_Do(o, ZK_WEBUPLOAD_METHOD_ADD_FILE_VAR, 2, add, lengths);

  const double before = PeakMiB();
  TestSocket listener = TestSocket::Listen();
  uint64_t body = 0, length = 0;
  std::thread server = Serve(listener, UINT64_MAX, &body, &length);
  const int sent = Upload(o, listener.port());
  server.join();
  const bool arrived = sent == 0 && length > kFileSize && body == length;
  const bool clean_after_success = Empty(temp);

  uint64_t refused_body = 0, refused_length = 0;
  std::thread refuser = Serve(listener, kFileSize / 2, &refused_body, &refused_length);
  const int refused = Upload(o, listener.port());
  refuser.join();
  const bool clean_after_failure = Empty(temp);
  const double added = PeakMiB() - before;
  WebUpload_Destroy(o);
  fs::remove_all(folder);

  std::printf(
      "256 MiB upload: %.1f MiB added (limit %.0f MiB); body %s; refused upload gave %d; "
      "temporary files left: %s\n",
      added, kLimitMiB, arrived ? "arrived whole" : "FAILED to arrive", refused,
      clean_after_success && clean_after_failure ? "none" : "SOME");
  return arrived && refused != 0 && clean_after_success && clean_after_failure && added < kLimitMiB
             ? 0
             : 1;
}

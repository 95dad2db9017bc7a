// Memory that large files add: encoding a file to base64, and building, parsing and
// decoding a message with a large attachment, all on disk. Prints the peak resident size
// each step added (the limit is 32 MiB) and checks the decoded attachment.
// Usage: mime_memory_bench [folder] [MiB of the base64 input, default 1024]
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "mime/codec_engine.h"
#include "mime/mime_message.h"

namespace {

constexpr long kLimitKiB = 32 * 1024;

long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Writes whole 1 MiB blocks, so the size is rounded up to a multiple of that; the callers pass
// exact multiples. Small blocks also keep the inputs from raising the peak before the first step.
void WriteFile(const std::string& path, uint64_t bytes) {
  std::ofstream out(path, std::ios::binary);
  std::string block(1 << 20, '\0');
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 2654435761u >> 11);
  for (uint64_t done = 0; done < bytes; done += block.size()) out.write(block.data(), block.size());
}

bool SameFiles(const std::string& a, const std::string& b) {
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  std::string ba(1 << 20, '\0'), bb(1 << 20, '\0');
  while (fa && fb) {
    fa.read(ba.data(), ba.size());
    fb.read(bb.data(), bb.size());
    // The byte counts are compared first because the last read may be short. For a file of 256 MiB
    // the 257th read gets 0 bytes from both, compares equal and ends the loop.
    if (fa.gcount() != fb.gcount() || ba.compare(0, fa.gcount(), bb, 0, fb.gcount()) != 0)
      return false;
  }
  return !fa && !fb;
}

bool Report(const char* step, long before, int rc) {
  // The step runs while the caller's arguments are evaluated, so it has finished by the time this
  // reads the peak. The caller must take "before" ahead of the step.
  long added = PeakKiB() - before;
  std::printf("%-40s result %d, added %ld KiB of peak memory\n", step, rc, added);
  return rc == 0 && added < kLimitKiB;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "zk_mime_memory";
  uint64_t mib = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1024;
  fs::create_directories(dir);
  const std::string plain = (dir / "plain.bin").string(), attachment = (dir / "big.bin").string();
  WriteFile(plain, mib << 20);
  // A quarter of the base64 input: the default of 1024 gives 256 MiB.
  WriteFile(attachment, (mib / 4) << 20);
  bool ok = true;

  long before = PeakKiB();
  zentrik::mime::CodecEngine engine;
  engine.set_format(1);
  engine.set_overwrite(true);
  engine.set_decoded_file(plain);
  engine.set_encoded_file((dir / "plain.b64").string());
  // Unlike &&, the &= does not skip its right side, so later steps run and report even after a
  // failure.
  ok &= Report("base64 encode of the file", before, engine.Run(2));

  before = PeakKiB();
  zentrik::mime::MimeMessage build;
  build.ResizeParts(2);
  build.SetPartData(0, "text part\r\n");
  build.SetPartFile(1, attachment);
  build.message = (dir / "message.eml").string();
  ok &= Report("build of the message to a file", before, build.Process(3));

  before = PeakKiB();
  zentrik::mime::MimeMessage parse;
  parse.message = build.message;
  parse.temp_file_path = dir.string();
  int rc = parse.Process(1);
  ok &= Report("parse of the message file", before, rc);
  before = PeakKiB();
  // Part 1 is the attachment set in the build step. A null result means that decoding failed, and
  // the pending error is reported instead.
  const std::string* decoded = parse.GetPartDecodedFile(1);
  ok &= Report("decode of the attachment to a file", before, decoded ? 0 : parse.pending_error);
  // Compared after the last report, so the two 1 MiB buffers count towards no step.
  if (decoded && !SameFiles(*decoded, attachment)) {
    std::printf("the decoded attachment differs\n");
    ok = false;
  }
  fs::remove_all(dir);
  return ok ? 0 : 1;
}

// Base64 encoding in memory, with line breaks, against OpenSSL's line-wrapping encoder.
// Prints the ratio of the reference's time to ours (1.0 = as fast) and checks the output.
#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "mime/codec_engine.h"

namespace {

// The input size in bytes. It stays below the limit of an int, which Reference needs because
// EVP_EncodeUpdate takes its length as one.
constexpr size_t kInput = 32 * 1024 * 1024;
constexpr int kRounds = 5;

template <typename F>
double Best(F run) {
  double best = 1e30;
  for (int i = 0; i < kRounds; ++i) {
    auto start = std::chrono::steady_clock::now();
    run();
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

std::string Reference(const std::string& input) {
  // OpenSSL turns each 48 input bytes into 64 characters and a newline, 65 in all. Reserving 66
  // leaves a spare byte per line, and the 1024 cover a short last line and the closing NUL.
  std::string out(input.size() / 48 * 66 + 1024, '\0');
  EVP_ENCODE_CTX* ctx = EVP_ENCODE_CTX_new();
  EVP_EncodeInit(ctx);
  int written = 0, total = 0;
  EVP_EncodeUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &written,
                   reinterpret_cast<const unsigned char*>(input.data()),
                   static_cast<int>(input.size()));
  // The update keeps an unfinished line in the context, and the final call writes it out. The
  // first count is saved here because that call reuses `written` and must append behind it.
  total = written;
  EVP_EncodeFinal(ctx, reinterpret_cast<unsigned char*>(out.data()) + total, &written);
  EVP_ENCODE_CTX_free(ctx);
  out.resize(static_cast<size_t>(total + written));
  return out;
}

std::string WithoutLineBreaks(std::string text) {
  text.erase(
      std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }),
      text.end());
  return text;
}

}  // namespace

int main() {
  std::string input(kInput, '\0');
  // Takes bits 13 to 20 of the product as the byte, so i = 1 gives 324027, whose low byte is 187.
  for (size_t i = 0; i < input.size(); ++i) input[i] = static_cast<char>(i * 2654435761u >> 13);
  std::string reference, ours;
  double reference_time = Best([&] { reference = Reference(input); });
  zentrik::mime::CodecEngine engine;
  engine.set_format(1);
  engine.set_progress_step(0);
  engine.set_decoded_data(input);
  // Format and input are set once beforehand, so only Run is timed.
  double our_time = Best([&] { engine.Run(2); });
  ours = engine.encoded_data();
  if (WithoutLineBreaks(ours) != WithoutLineBreaks(reference)) {
    std::printf("base64 output differs from the reference\n");
    return 1;
  }
  std::printf("reference %.1f ms, ours %.1f ms\n", reference_time * 1e3, our_time * 1e3);
  std::printf("base64 encode, 32 MiB in memory: %.2f of the reference's speed\n",
              reference_time / our_time);
  return 0;
}

// Plays a hostile server to the reply parser and its content decoder: the first byte chooses
// the request's options and the piece size, the rest is the reply as it comes off the wire.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "http/response_parser.h"

namespace {

using namespace zentrik::http;

// Checks what the parser promises its engine while it listens.
class Listener : public ResponseListener {
 public:
  int OnStatus(const ResponseHead&) override { return Expect(!ended_); }
  int OnHeader(std::string_view, std::string_view) override { return Expect(!ended_); }
  int OnBodyStart() override { return Expect(!ended_ && !started_++); }
  int OnBody(std::string_view piece) override {
    volatile char sink = 0;
    for (const char c : piece) sink = static_cast<char>(sink ^ c);
    return Expect(!ended_);
  }
  void OnRedirectBody() override { Expect(!ended_); }
  void OnEnd() override { Expect(!ended_++); }

 private:
  static int Expect(bool condition) {
    if (!condition) __builtin_trap();
    return 0;
  }
  int started_ = 0;
  int ended_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  ResponseOptions options;
  options.no_body = mode & 1;
  options.follow_redirects = mode & 2;
  options.allow_compression = mode & 4;
  options.max_piece = (mode >> 3) == 0 ? kDefaultMaxPiece : (mode >> 3);
  const std::size_t split = 1 + (mode >> 3);
  std::string_view reply(reinterpret_cast<const char*>(data + 1), size - 1);

  Listener listener;
  ResponseParser parser(listener);
  parser.Reset(options);
  while (!reply.empty()) {
    const std::string_view piece = reply.substr(0, split);
    reply.remove_prefix(piece.size());
    if (parser.Feed(piece) != 0) break;
  }
  parser.OnClose();
  // Bytes beyond an announced length never count as body.
  const ResponseHead& head = parser.Head();
  if (!head.chunked && head.content_length >= 0 && parser.BytesTransferred() > head.content_length)
    __builtin_trap();
  return 0;
}

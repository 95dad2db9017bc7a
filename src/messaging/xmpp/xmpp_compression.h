// zlib compression of a whole stream, one zlib stream for each direction: every outgoing
// text is flushed completely so that the peer can read it at once.
#pragma once

#include <zlib.h>

#include <string>
#include <string_view>

namespace zentrik::xmpp {

enum CompressionCode : int {
  kCompressionOutOfMemory = 200,
  kCompressionInitFailed = 508,
  kDeflateFailed = 608,
  kInflateFailed = 609,
};

class StreamCompression {
 public:
  StreamCompression() = default;
  ~StreamCompression() { End(); }
  StreamCompression(const StreamCompression&) = delete;
  StreamCompression& operator=(const StreamCompression&) = delete;

  bool active() const { return active_; }
  void set_active(bool on) { active_ = on; }
  // The output stays valid until the next call in the same direction or End.
  int Deflate(std::string_view bytes, std::string_view& out);
  int Inflate(std::string_view bytes, std::string_view& out);
  void End();

 private:
  bool active_ = false;
  bool deflate_started_ = false;
  bool inflate_started_ = false;
  z_stream deflate_{};
  z_stream inflate_{};
  std::string deflate_out_;
  std::string inflate_out_;
};

}  // namespace zentrik::xmpp

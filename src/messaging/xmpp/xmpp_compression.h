// zlib compression of a whole stream, one zlib stream for each direction: every outgoing
// text is flushed completely so that the peer can read it at once.
#pragma once

#include <zlib.h>

#include <functional>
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
  // Deflate's output stays valid until its next call or End.
  int Deflate(std::string_view bytes, std::string_view& out);
  // Inflates in pieces of at most 64 KiB, each handed to `piece` before the next is made, so
  // that what a block inflates to is never held whole. A non-zero answer of `piece` stops and
  // is returned; so does End called from inside it, with 0.
  int InflateEach(std::string_view bytes, const std::function<int(std::string_view)>& piece);
  void End();

 private:
  int StartInflate();

  bool active_ = false;
  bool deflate_started_ = false;
  bool inflate_started_ = false;
  z_stream deflate_{};
  z_stream inflate_{};
  std::string deflate_out_;
};

}  // namespace zentrik::xmpp

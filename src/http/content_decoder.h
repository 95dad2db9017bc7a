#pragma once

// Decodes a gzip or raw deflate response body piece by piece as it arrives.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zentrik::http {

inline constexpr int kErrGzipHeader = 102;
inline constexpr int kErrHttpProtocol = 151;

// Takes one block of decoded bytes; a result other than 0 stops the decoding and is returned.
using DecodedSink = std::function<int(std::string_view)>;

enum class ContentCoding : uint8_t { kNone, kGzip, kDeflate };

class ContentDecoder {
 public:
  ContentDecoder();
  ~ContentDecoder();
  ContentDecoder(const ContentDecoder&) = delete;
  ContentDecoder& operator=(const ContentDecoder&) = delete;

  // Back to idle: no coding, no stream.
  void Reset();

  // A content-encoding value: "gzip" or "deflate" (whole, any case) starts a fresh stream;
  // other codings are delivered as received. 0, or 151 when the stream cannot start. Deflate
  // content is read as raw deflate data; with zlib_deflate, as zlib data, the form that
  // deflate takes as a transfer coding.
  int Start(std::string_view coding, bool zlib_deflate = false);

  bool Active() const { return coding_ != ContentCoding::kNone; }
  ContentCoding Coding() const { return coding_; }
  // The deflate data has ended; bytes after it (a gzip trailer) decode to nothing.
  bool Ended() const { return ended_; }
  // Input came but the stream has not ended: a body that stops here was cut short.
  bool Truncated() const { return Active() && received_ && !ended_; }

  // Hands the decoded bytes of piece (possibly none) to sink in blocks of at most
  // kDecodedBlock bytes, so a small piece that inflates to gigabytes never has to be held
  // whole. 0, 102 for an invalid gzip header (one cut across pieces is joined first), 151 when
  // the data cannot be inflated, or the first non-zero result of sink. After sink returns
  // non-zero the decoder is not touched again: sink may have reset it.
  int Decode(std::string_view piece, const DecodedSink& sink);
  // The same, with every block collected in out (emptied on failure).
  int Decode(std::string_view piece, std::string& out);

  // Error text for the last failure.
  std::string_view ErrorText() const { return error_text_; }

 private:
  struct Stream;
  int Fail(int code, std::string_view text);
  int Inflate(std::string_view input, const DecodedSink& sink);

  std::unique_ptr<Stream> stream_;
  ContentCoding coding_ = ContentCoding::kNone;
  bool gzip_header_read_ = false;
  bool ended_ = false;
  bool received_ = false;
  std::string header_;  // the start of a gzip header that a piece cut short
  std::string_view error_text_;
};

// The largest block of decoded bytes handed over at once.
inline constexpr std::size_t kDecodedBlock = 65536;

inline constexpr int kGzipHeaderInvalid = -1;
inline constexpr int kGzipHeaderIncomplete = -2;

// Length of the gzip member header at the start of data; kGzipHeaderInvalid when it is none,
// kGzipHeaderIncomplete when data ends inside it.
int GzipHeaderLength(std::string_view data);

}  // namespace zentrik::http

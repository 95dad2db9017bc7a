#pragma once

// Reads one HTTP/1.x reply from the bytes of a connection, in whatever pieces they arrive:
// status line, headers, a plain, length-delimited or chunked body (its transfer coding undone,
// and its content coding when compression is allowed), and the end of the reply. It knows no
// socket: the engine feeds it and listens.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "http/content_decoder.h"

namespace zentrik::http {

inline constexpr std::size_t kDefaultMaxPiece = 4000;

enum class ResponseState : uint8_t {
  kAwaitStatusLine,
  kInterimHeaders,  // inside the head of a 1xx reply
  kHeaders,
  kBody,  // plain body: by length, or up to the close
  kChunkSize,
  kChunkData,
  kChunkEnd,  // the line break after a chunk's data
  kTrailer,
  kDone,     // later bytes are dropped
  kDiscard,  // body of a redirect that will be followed: dropped
  kFailed,
};

struct ResponseOptions {
  bool no_body = false;                      // the request was HEAD
  bool follow_redirects = false;             // record Location
  bool allow_compression = false;            // decode gzip and deflate content
  std::size_t max_piece = kDefaultMaxPiece;  // largest body piece before decoding
};

// What the status line and the headers said.
struct ResponseHead {
  std::string status_line;  // without its line end
  std::string version;
  int status_code = 0;
  std::string description;
  std::string headers;  // every header line, each followed by CR LF
  // Name and value of each header; a continuation line extends the last value after a tab.
  std::vector<std::pair<std::string, std::string>> fields;
  std::string content_type;
  int64_t content_length = -1;  // -1: none given
  bool chunked = false;         // known once the head has ended
  std::string location;         // only recorded while redirects are followed

  bool IsRedirect() const { return status_code >= 300 && status_code <= 399 && !location.empty(); }
};

// Receives the parts of the reply. A non-zero result stops the reply with that code. The
// listener may reset the parser from any callback; the rest of that feed is then dropped.
class ResponseListener {
 public:
  virtual ~ResponseListener() = default;
  // The final status line (1xx replies raise nothing).
  virtual int OnStatus(const ResponseHead& head) = 0;
  // Each header line; a continuation line comes with an empty name.
  virtual int OnHeader(std::string_view name, std::string_view value) = 0;
  // The head has ended and a body follows (not for HEAD, 204, or a redirect being followed).
  virtual int OnBodyStart() = 0;
  // A decoded body piece, possibly empty when compressed input yielded nothing yet.
  virtual int OnBody(std::string_view piece) = 0;
  // The first body byte of a redirect that will be followed: the connection should close.
  virtual void OnRedirectBody() = 0;
  // The reply is complete (or the connection closed); raised once per reply.
  virtual void OnEnd() = 0;
};

class ResponseParser {
 public:
  explicit ResponseParser(ResponseListener& listener) : listener_(listener) {}

  // Prepares for the next reply.
  void Reset(const ResponseOptions& options);

  // Consumes bytes of the connection. 0, or the code that stopped the reply: 151 for an invalid
  // chunk, a line or head past its bound or a transfer coding that cannot be undone, 102 or 151
  // from decoding, or the listener's. Bytes after the end are dropped.
  int Feed(std::string_view bytes);

  // The connection has closed. 0 when that completes the reply (a body delimited by the
  // close, or a reply that had already ended); else 151, also for a compressed body cut short.
  int OnClose();

  ResponseState State() const { return state_; }
  bool Done() const { return state_ == ResponseState::kDone || state_ == ResponseState::kDiscard; }
  const ResponseHead& Head() const { return head_; }
  // Body bytes received so far, as they came on the wire (before decoding).
  int64_t BytesTransferred() const { return bytes_transferred_; }
  // Percent of Content-Length received (capped at 100), or -1 without one.
  int Percent() const;
  std::string_view ErrorText() const { return error_text_; }

 private:
  bool ReadLine(std::string_view& bytes, std::string_view& line);
  bool ReadHeadLine(std::string_view& bytes, std::string_view& line);
  std::string_view LongLineText() const;
  bool StepStatusLine(std::string_view& bytes);
  bool StepInterim(std::string_view& bytes);
  bool StepHeaders(std::string_view& bytes);
  bool StepBody(std::string_view& bytes);
  bool StepChunkSize(std::string_view& bytes);
  bool StepChunkData(std::string_view& bytes);
  bool StepChunkEnd(std::string_view& bytes);
  bool StepTrailer(std::string_view& bytes);

  void StartReply();
  bool TakeStatusLine(std::string_view line);
  bool TakeHeader(std::string_view line);
  bool InterpretHeader(std::string_view name, std::string_view value);
  bool EndOfHead();
  bool TakeTransferCodings();
  bool Deliver(std::string_view raw);
  void Finish();
  bool DropRedirectBody(std::string_view& bytes);
  bool Fail(int code, std::string_view text);
  // After a listener callback: false when it failed or reset the parser.
  bool Check(int result, uint64_t epoch);

  ResponseListener& listener_;
  ResponseOptions options_;
  ResponseState state_ = ResponseState::kAwaitStatusLine;
  ResponseHead head_;
  ContentDecoder decoder_;           // the content coding, when AllowHTTPCompression is on
  ContentDecoder transfer_decoder_;  // a transfer coding other than chunked
  std::string transfer_codings_;     // the Transfer-Encoding values, joined
  std::string line_;                 // a line not yet complete
  bool line_stale_ = false;          // line_ holds a finished line (or one of a reply since reset)
  std::size_t head_bytes_ = 0;       // of the reply's head so far, interim replies included
  std::size_t head_lines_ = 0;
  int64_t bytes_transferred_ = 0;
  int64_t chunk_remaining_ = 0;
  int error_code_ = 0;
  std::string_view error_text_;
  uint64_t epoch_ = 0;  // bumped by Reset, so a feed notices a reset made by its listener
};

}  // namespace zentrik::http

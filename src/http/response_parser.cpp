#include "http/response_parser.h"

#include <algorithm>

#include "framework/text/http_framing.h"
#include "framework/text/string_helpers.h"
#include "framework/text/text_limits.h"

namespace zentrik::http {
namespace {

constexpr std::size_t kNone = std::string_view::npos;
constexpr std::string_view kInvalidChunk = "HTTP protocol error. Invalid chunk size.";
constexpr std::string_view kClosedEarly =
    "HTTP protocol error. Connection closed before the reply was complete.";
constexpr std::string_view kCutStream = "Could not decompress content.";
constexpr std::string_view kBadLength = "HTTP protocol error. Invalid Content-Length.";
constexpr std::string_view kLongLine =
    "HTTP protocol error. A status or header line of the reply is too long.";
constexpr std::string_view kLongChunkLine =
    "HTTP protocol error. A chunk size line of the reply is too long.";
constexpr std::string_view kLongTrailerLine =
    "HTTP protocol error. A trailer line of the reply is too long.";
constexpr std::string_view kLongHead =
    "HTTP protocol error. The head of the reply is too long or has too many lines.";
constexpr std::string_view kLongTrailer =
    "HTTP protocol error. The trailer of the reply is too long or has too many lines.";
constexpr std::string_view kUnknownTransferCoding =
    "HTTP protocol error. The reply's transfer coding is not supported.";

constexpr int kNoContent = 204;
constexpr int kNotModified = 304;

bool IsInterim(int code) { return code >= 100 && code <= 199; }

struct Field {
  std::string_view name;
  std::string_view value;
};

// A line starting with a blank or control byte continues the previous value.
Field SplitField(std::string_view line) {
  if (static_cast<unsigned char>(line.front()) < 33) return {{}, line.substr(1)};
  const std::size_t colon = line.find(':');
  if (colon == kNone) return {line, {}};
  std::string_view value = line.substr(colon + 1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  return {line.substr(0, colon), value};
}

void AddField(std::vector<std::pair<std::string, std::string>>& fields, Field field) {
  if (!field.name.empty()) {
    fields.emplace_back(field.name, field.value);
  } else if (!fields.empty()) {
    std::string& last = fields.back().second;
    if (!last.empty()) last.push_back('\t');
    last.append(field.value);
  }
}

}  // namespace

void ResponseParser::Reset(const ResponseOptions& options) {
  options_ = options;
  options_.max_piece = std::max<std::size_t>(options_.max_piece, 1);
  state_ = ResponseState::kAwaitStatusLine;
  head_ = ResponseHead{};
  decoder_.Reset();
  transfer_decoder_.Reset();
  transfer_codings_.clear();
  head_bytes_ = 0;
  head_lines_ = 0;
  // line_ is not touched: a callback that resets may still hold a view into it.
  line_stale_ = true;
  bytes_transferred_ = 0;
  chunk_remaining_ = 0;
  error_code_ = 0;
  error_text_ = {};
  ++epoch_;
}

int ResponseParser::Percent() const {
  const int64_t length = head_.content_length;
  if (length <= 0) return -1;
  if (bytes_transferred_ >= length) return 100;
  return static_cast<int>(bytes_transferred_ * 100 / length);
}

int ResponseParser::Feed(std::string_view bytes) {
  const uint64_t epoch = epoch_;
  bool go = true;
  while (go && !bytes.empty() && epoch == epoch_) {
    switch (state_) {
      case ResponseState::kAwaitStatusLine:
        go = StepStatusLine(bytes);
        break;
      case ResponseState::kInterimHeaders:
        go = StepInterim(bytes);
        break;
      case ResponseState::kHeaders:
        go = StepHeaders(bytes);
        break;
      case ResponseState::kBody:
        go = StepBody(bytes);
        break;
      case ResponseState::kChunkSize:
        go = StepChunkSize(bytes);
        break;
      case ResponseState::kChunkData:
        go = StepChunkData(bytes);
        break;
      case ResponseState::kChunkEnd:
        go = StepChunkEnd(bytes);
        break;
      case ResponseState::kTrailer:
        go = StepTrailer(bytes);
        break;
      // The reply has ended: what follows is not part of it and must not reach the body.
      case ResponseState::kDone:
      case ResponseState::kDiscard:
      case ResponseState::kFailed:
        go = false;
        break;
    }
  }
  if (epoch != epoch_) return 0;
  return state_ == ResponseState::kFailed ? error_code_ : 0;
}

int ResponseParser::OnClose() {
  switch (state_) {
    case ResponseState::kDone:
    case ResponseState::kDiscard:
      return 0;
    case ResponseState::kFailed:
      return error_code_;
    case ResponseState::kBody:
      if (head_.content_length < 0 && !decoder_.Truncated() && !transfer_decoder_.Truncated()) {
        Finish();
        return 0;
      }
      break;
    default:
      break;
  }
  const bool cut_stream = state_ == ResponseState::kBody && head_.content_length < 0;
  error_text_ = cut_stream ? kCutStream : kClosedEarly;
  error_code_ = kErrHttpProtocol;
  Finish();
  return kErrHttpProtocol;
}

// Lines may arrive in any number of pieces; they are joined until the LF, however long.
bool ResponseParser::ReadLine(std::string_view& bytes, std::string_view& line) {
  if (line_stale_) {
    line_.clear();
    line_stale_ = false;
  }
  const std::size_t lf = bytes.find('\n');
  // A line that never ends would take memory without limit: past the bound the peer is broken.
  const std::size_t added = lf == kNone ? bytes.size() : lf;
  if (line_.size() + added > kMaxPeerLineLength) {
    bytes = {};
    return Fail(kErrHttpProtocol, LongLineText());
  }
  if (lf == kNone) {
    line_.append(bytes);
    bytes = {};
    return false;
  }
  if (line_.empty()) {
    line = bytes.substr(0, lf);
  } else {
    line_.append(bytes.substr(0, lf));
    line = line_;
    line_stale_ = true;
  }
  bytes.remove_prefix(lf + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return true;
}

std::string_view ResponseParser::LongLineText() const {
  switch (state_) {
    case ResponseState::kChunkSize:
      return kLongChunkLine;
    case ResponseState::kChunkEnd:
      return kInvalidChunk;  // chunk data longer than its size said
    case ResponseState::kTrailer:
      return kLongTrailerLine;
    default:
      return kLongLine;
  }
}

// Each line bounds itself; the head as a whole (interim replies included, since a server could
// send them without end) is bounded here, and so is the trailer after a chunked body.
bool ResponseParser::ReadHeadLine(std::string_view& bytes, std::string_view& line) {
  if (!ReadLine(bytes, line)) return false;
  head_bytes_ += line.size() + 2;
  if (++head_lines_ > kMaxPeerReplyLines || head_bytes_ > kMaxPeerReplyBytes) {
    bytes = {};
    return Fail(kErrHttpProtocol, state_ == ResponseState::kTrailer ? kLongTrailer : kLongHead);
  }
  return true;
}

bool ResponseParser::Fail(int code, std::string_view text) {
  state_ = ResponseState::kFailed;
  error_code_ = code;
  error_text_ = text;
  return false;
}

bool ResponseParser::Check(int result, uint64_t epoch) {
  if (epoch != epoch_) return false;
  if (result != 0) return Fail(result, {});
  return true;
}

void ResponseParser::Finish() {
  state_ = ResponseState::kDone;
  listener_.OnEnd();
}

void ResponseParser::StartReply() {
  head_ = ResponseHead{};
  bytes_transferred_ = 0;
}

bool ResponseParser::StepStatusLine(std::string_view& bytes) {
  const bool line_started = !line_stale_ && !line_.empty();
  if (!line_started && bytes.front() != 'H') {
    // Not a status line: the whole reply is body, delimited by the close.
    StartReply();
    state_ = ResponseState::kBody;
    return true;
  }
  std::string_view line;
  if (!ReadHeadLine(bytes, line)) return false;
  return TakeStatusLine(line);
}

bool ResponseParser::TakeStatusLine(std::string_view line) {
  StartReply();
  head_.status_line = line;
  const std::size_t blank = line.find(' ');
  head_.version = line.substr(0, blank);
  if (blank != kNone) {
    const std::string_view rest = line.substr(blank + 1);
    const std::size_t second = rest.find(' ');
    head_.status_code = ParseInt(rest.substr(0, second));
    if (second != kNone) head_.description = rest.substr(second + 1);
  }
  if (IsInterim(head_.status_code)) {
    state_ = ResponseState::kInterimHeaders;
    return true;
  }
  state_ = ResponseState::kHeaders;
  const uint64_t epoch = epoch_;
  return Check(listener_.OnStatus(head_), epoch);
}

bool ResponseParser::StepInterim(std::string_view& bytes) {
  std::string_view line;
  if (!ReadHeadLine(bytes, line)) return false;
  if (line.size() <= 1) {
    StartReply();
    state_ = ResponseState::kAwaitStatusLine;
    return true;
  }
  // A server that skips the blank line may start the final reply at once.
  if (line.front() == 'H') return TakeStatusLine(line);
  return true;
}

bool ResponseParser::StepHeaders(std::string_view& bytes) {
  std::string_view line;
  if (!ReadHeadLine(bytes, line)) return false;
  return line.empty() ? EndOfHead() : TakeHeader(line);
}

bool ResponseParser::TakeHeader(std::string_view line) {
  head_.headers.append(line).append("\r\n");
  const Field field = SplitField(line);
  if (options_.follow_redirects && EqualsNoCase(field.name, "Location")) {
    head_.location = field.value;
  }
  AddField(head_.fields, field);
  const uint64_t epoch = epoch_;
  if (!Check(listener_.OnHeader(field.name, field.value), epoch)) return false;
  return InterpretHeader(field.name, field.value);
}

bool ResponseParser::InterpretHeader(std::string_view name, std::string_view value) {
  if (EqualsNoCase(name, "Content-Type")) {
    head_.content_type = value;
  } else if (EqualsNoCase(name, "Content-Length")) {
    const int64_t length = ParseContentLength(value);
    if (length < 0 || (head_.content_length >= 0 && length != head_.content_length))
      return Fail(kErrHttpProtocol, kBadLength);
    head_.content_length = length;
  } else if (EqualsNoCase(name, "Transfer-Encoding")) {
    // Several headers make one list; it is read when the head ends.
    if (!transfer_codings_.empty()) transfer_codings_.push_back(',');
    transfer_codings_.append(value);
  } else if (EqualsNoCase(name, "Content-Encoding") && options_.allow_compression) {
    const int rc = decoder_.Start(value);
    if (rc != 0) return Fail(rc, decoder_.ErrorText());
  }
  return true;
}

bool ResponseParser::EndOfHead() {
  const int code = head_.status_code;
  if (options_.no_body || code == kNoContent) {
    Finish();
    return true;
  }
  if (code != kNotModified && !TakeTransferCodings()) return false;
  if (!head_.IsRedirect()) {
    const uint64_t epoch = epoch_;
    if (!Check(listener_.OnBodyStart(), epoch)) return false;
  }
  // A 304 never carries a body, whatever length or coding it repeats.
  if (code == kNotModified) {
    Finish();
    return true;
  }
  if (head_.chunked) {
    state_ = ResponseState::kChunkSize;
    return true;
  }
  state_ = ResponseState::kBody;
  if (head_.content_length == 0) Finish();
  return true;
}

// Chunked frames the body when it is the last coding. One compression applied before it (or
// alone, when the close ends the body) is undone here whatever AllowHTTPCompression says: the
// coded bytes are not the body. Any other coding, or more than one, fails the reply rather
// than hand the application bytes it cannot read as if they were the body.
bool ResponseParser::TakeTransferCodings() {
  std::vector<std::string_view> codings = TransferCodings(transfer_codings_);
  if (!codings.empty() && EqualsNoCase(codings.back(), "chunked")) {
    head_.chunked = true;
    codings.pop_back();
  }
  if (codings.empty()) return true;
  std::string_view coding = codings.front();
  if (EqualsNoCase(coding, "x-gzip")) coding = "gzip";
  if (codings.size() == 1) {
    if (const int rc = transfer_decoder_.Start(coding, true); rc != 0)
      return Fail(rc, transfer_decoder_.ErrorText());
  }
  if (!transfer_decoder_.Active()) return Fail(kErrHttpProtocol, kUnknownTransferCoding);
  // A coded body that is not chunked ends with the connection, whatever length was given.
  if (!head_.chunked) head_.content_length = -1;
  return true;
}

bool ResponseParser::DropRedirectBody(std::string_view& bytes) {
  if (!head_.IsRedirect()) return false;
  bytes = {};
  state_ = ResponseState::kDiscard;
  listener_.OnRedirectBody();
  return true;
}

bool ResponseParser::StepBody(std::string_view& bytes) {
  if (DropRedirectBody(bytes)) return false;
  std::size_t take = std::min(bytes.size(), options_.max_piece);
  const int64_t length = head_.content_length;
  if (length >= 0) take = std::min<std::size_t>(take, uint64_t(length - bytes_transferred_));
  const std::string_view piece = bytes.substr(0, take);
  bytes.remove_prefix(take);
  if (!Deliver(piece)) return false;
  if (length >= 0 && bytes_transferred_ >= length) Finish();
  return true;
}

bool ResponseParser::StepChunkSize(std::string_view& bytes) {
  std::string_view line;
  if (!ReadLine(bytes, line)) return false;
  int64_t size = 0;
  if (!ParseChunkSize(line, size)) return Fail(kErrHttpProtocol, kInvalidChunk);
  chunk_remaining_ = size;
  if (size > 0) {
    state_ = ResponseState::kChunkData;
  } else {
    state_ = ResponseState::kTrailer;
    head_bytes_ = head_lines_ = 0;  // the trailer has a bound of its own
  }
  return true;
}

bool ResponseParser::StepChunkData(std::string_view& bytes) {
  if (DropRedirectBody(bytes)) return false;
  std::size_t take = std::min(bytes.size(), options_.max_piece);
  take = std::min<std::size_t>(take, uint64_t(chunk_remaining_));
  // Pieces end after every line break inside the data, as they always have.
  const std::size_t crlf = bytes.substr(0, take).find("\r\n");
  if (crlf != kNone) take = crlf + 2;
  const std::string_view piece = bytes.substr(0, take);
  bytes.remove_prefix(take);
  chunk_remaining_ -= static_cast<int64_t>(take);
  if (chunk_remaining_ == 0) state_ = ResponseState::kChunkEnd;
  return Deliver(piece);
}

bool ResponseParser::StepChunkEnd(std::string_view& bytes) {
  std::string_view line;
  if (!ReadLine(bytes, line)) return false;
  // Data longer than its size line said breaks the framing just as a bad size does.
  if (!line.empty()) return Fail(kErrHttpProtocol, kInvalidChunk);
  state_ = ResponseState::kChunkSize;
  return true;
}

// The trailer's fields are read and dropped: the reply ends at its blank line, and a field
// left unread on a kept connection would be taken for the next reply's status line.
bool ResponseParser::StepTrailer(std::string_view& bytes) {
  std::string_view line;
  if (!ReadHeadLine(bytes, line)) return false;
  if (line.empty()) Finish();
  return true;
}

bool ResponseParser::Deliver(std::string_view raw) {
  bytes_transferred_ += static_cast<int64_t>(raw.size());
  const uint64_t epoch = epoch_;
  if (!transfer_decoder_.Active() && !decoder_.Active()) return Check(listener_.OnBody(raw), epoch);
  // Decoded bytes go to the listener block by block as they come out: held whole, a small
  // piece could take gigabytes. A block lives in its decoder's frame until its callback has
  // returned, even if the callback resets the parser and with it the decoders.
  bool stopped = false;  // the listener failed or reset the parser
  bool delivered = false;
  int listener_result = 0;
  const DecodedSink to_listener = [&](std::string_view piece) {
    delivered = true;
    listener_result = listener_.OnBody(piece);
    stopped = listener_result != 0 || epoch != epoch_;
    return stopped ? 1 : 0;
  };
  // The transfer coding is undone first, then the content coding.
  bool content_failed = false;
  const DecodedSink to_content = [&](std::string_view piece) {
    const int rc = decoder_.Decode(piece, to_listener);
    content_failed = rc != 0 && !stopped;
    return rc;
  };
  const bool both = transfer_decoder_.Active() && decoder_.Active();
  ContentDecoder& first = transfer_decoder_.Active() ? transfer_decoder_ : decoder_;
  const int rc = first.Decode(raw, both ? to_content : to_listener);
  if (stopped) return Check(listener_result, epoch);
  // A piece that decodes to nothing (a gzip header) is still progress the listener hears of.
  if (rc == 0) return delivered || Check(listener_.OnBody({}), epoch);
  return Fail(rc, (content_failed ? decoder_ : first).ErrorText());
}

}  // namespace zentrik::http

#include "http/content_decoder.h"

#include <zlib.h>

#include "framework/codec/byte_cursor.h"
#include "framework/text/string_helpers.h"

namespace zentrik::http {
namespace {

constexpr std::size_t kInflateBlock = 65536;
constexpr int kRawDeflateWindow = -15;

constexpr uint8_t kGzipId1 = 31;
constexpr uint8_t kGzipId2 = 139;
constexpr uint8_t kGzipDeflate = 8;
constexpr uint8_t kFlagHcrc = 0x02;
constexpr uint8_t kFlagExtra = 0x04;
constexpr uint8_t kFlagName = 0x08;
constexpr uint8_t kFlagComment = 0x10;
constexpr uint8_t kFlagReserved = 0xE0;
constexpr std::size_t kMtimeXflOs = 6;

// Skips a NUL-terminated field; one whose end is not in the data leaves the header incomplete.
bool SkipZeroTerminated(codec::ByteCursor& cursor) {
  const std::size_t nul = cursor.rest().find('\0');
  return nul != std::string_view::npos && cursor.Skip(nul + 1);
}

bool ReadFixedHeader(codec::ByteCursor& cursor, uint8_t& flags) {
  uint8_t id1 = 0, id2 = 0, method = 0;
  if (!cursor.ReadU8(id1) || !cursor.ReadU8(id2) || !cursor.ReadU8(method) ||
      !cursor.ReadU8(flags)) {
    return false;
  }
  if (id1 != kGzipId1 || id2 != kGzipId2 || method != kGzipDeflate) return false;
  return (flags & kFlagReserved) == 0 && cursor.Skip(kMtimeXflOs);
}

bool SkipExtraField(codec::ByteCursor& cursor) {
  uint8_t low = 0, high = 0;
  if (!cursor.ReadU8(low) || !cursor.ReadU8(high) || cursor.at_end()) return false;
  return cursor.Skip(std::size_t{low} | (std::size_t{high} << 8));
}

}  // namespace

int GzipHeaderLength(std::string_view data) {
  codec::ByteCursor cursor(data);
  uint8_t flags = 0;
  if (!ReadFixedHeader(cursor, flags)) return -1;
  if ((flags & kFlagExtra) && !SkipExtraField(cursor)) return -1;
  if ((flags & kFlagName) && !SkipZeroTerminated(cursor)) return -1;
  if ((flags & kFlagComment) && !SkipZeroTerminated(cursor)) return -1;
  if ((flags & kFlagHcrc) && !cursor.Skip(2)) return -1;
  return static_cast<int>(cursor.position());
}

struct ContentDecoder::Stream {
  z_stream z{};
  ~Stream() { inflateEnd(&z); }
};

ContentDecoder::ContentDecoder() = default;
ContentDecoder::~ContentDecoder() = default;

void ContentDecoder::Reset() {
  stream_.reset();
  coding_ = ContentCoding::kNone;
  gzip_header_read_ = ended_ = received_ = false;
}

int ContentDecoder::Fail(int code, std::string_view text) {
  error_text_ = text;
  return code;
}

int ContentDecoder::Start(std::string_view coding) {
  coding = UpToNul(coding);
  // Only a coding we decode starts a stream; others leave the current one as it is.
  if (EqualsNoCase(coding, "gzip")) {
    coding_ = ContentCoding::kGzip;
  } else if (EqualsNoCase(coding, "deflate")) {
    coding_ = ContentCoding::kDeflate;
  } else {
    return 0;
  }
  stream_.reset();
  gzip_header_read_ = ended_ = received_ = false;
  auto stream = std::make_unique<Stream>();
  // Both codings carry raw deflate data here: the gzip member header is read by hand.
  if (inflateInit2(&stream->z, kRawDeflateWindow) != Z_OK) {
    return Fail(kErrHttpProtocol, "Could not initialize decompressor.");
  }
  stream_ = std::move(stream);
  return 0;
}

int ContentDecoder::Decode(std::string_view piece, std::string& out) {
  out.clear();
  if (!Active() || !stream_) return 0;
  if (!piece.empty()) received_ = true;
  if (coding_ == ContentCoding::kGzip && !gzip_header_read_) {
    const int header = GzipHeaderLength(piece);
    if (header < 0) return Fail(kErrGzipHeader, "The GZIP header is invalid.");
    gzip_header_read_ = true;
    piece.remove_prefix(static_cast<std::size_t>(header));
  }
  return Inflate(piece, out);
}

int ContentDecoder::Inflate(std::string_view input, std::string& out) {
  z_stream& z = stream_->z;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  z.avail_in = static_cast<uInt>(input.size());
  for (;;) {
    const std::size_t offset = out.size();
    out.resize(offset + kInflateBlock);
    z.next_out = reinterpret_cast<Bytef*>(out.data() + offset);
    z.avail_out = static_cast<uInt>(kInflateBlock);
    const bool had_input = z.avail_in > 0;
    const int rc = inflate(&z, Z_SYNC_FLUSH);
    const bool filled = z.avail_out == 0;
    out.resize(offset + kInflateBlock - z.avail_out);
    // No input and no progress is not a fault: the stream simply waits for more.
    if (rc != Z_OK && rc != Z_STREAM_END && !(rc == Z_BUF_ERROR && !had_input)) {
      out.clear();
      return Fail(kErrHttpProtocol, "Could not decompress content.");
    }
    if (rc == Z_STREAM_END) ended_ = true;
    if (ended_) break;
    if (z.avail_in == 0 && !filled) break;
  }
  z.next_in = nullptr;
  z.avail_in = 0;
  return 0;
}

}  // namespace zentrik::http

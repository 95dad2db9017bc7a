#include "http/content_decoder.h"

#include <zlib.h>

#include "framework/codec/byte_cursor.h"
#include "framework/text/string_helpers.h"

namespace zentrik::http {
namespace {

constexpr int kRawDeflateWindow = -15;
constexpr int kZlibWindow = 15;

constexpr uint8_t kGzipId1 = 31;
constexpr uint8_t kGzipId2 = 139;
constexpr uint8_t kGzipDeflate = 8;
constexpr uint8_t kFlagHcrc = 0x02;
constexpr uint8_t kFlagExtra = 0x04;
constexpr uint8_t kFlagName = 0x08;
constexpr uint8_t kFlagComment = 0x10;
constexpr uint8_t kFlagReserved = 0xE0;
constexpr std::size_t kMtimeXflOs = 6;
// A header longer than this is no server's: its name or comment never ends.
constexpr std::size_t kMaxGzipHeader = std::size_t{1} << 20;

// Why a header could not be read: the data ended inside it, or it is not a gzip header.
struct HeaderReader {
  codec::ByteCursor cursor;
  bool short_data = false;
  bool Need(bool ok) {
    if (!ok) short_data = true;
    return ok;
  }
};

// Skips a NUL-terminated field.
bool SkipZeroTerminated(HeaderReader& r) {
  const std::size_t nul = r.cursor.rest().find('\0');
  return r.Need(nul != std::string_view::npos) && r.cursor.Skip(nul + 1);
}

bool ReadFixedHeader(HeaderReader& r, uint8_t& flags) {
  uint8_t id1 = 0, id2 = 0, method = 0;
  if (!r.Need(r.cursor.ReadU8(id1))) return false;
  if (id1 != kGzipId1) return false;
  if (!r.Need(r.cursor.ReadU8(id2))) return false;
  if (id2 != kGzipId2) return false;
  if (!r.Need(r.cursor.ReadU8(method))) return false;
  if (method != kGzipDeflate) return false;
  if (!r.Need(r.cursor.ReadU8(flags))) return false;
  return (flags & kFlagReserved) == 0 && r.Need(r.cursor.Skip(kMtimeXflOs));
}

bool SkipExtraField(HeaderReader& r) {
  uint8_t low = 0, high = 0;
  if (!r.Need(r.cursor.ReadU8(low) && r.cursor.ReadU8(high))) return false;
  return r.Need(r.cursor.Skip(std::size_t{low} | (std::size_t{high} << 8)));
}

}  // namespace

int GzipHeaderLength(std::string_view data) {
  HeaderReader r{codec::ByteCursor(data)};
  uint8_t flags = 0;
  const bool whole = ReadFixedHeader(r, flags) && (!(flags & kFlagExtra) || SkipExtraField(r)) &&
                     (!(flags & kFlagName) || SkipZeroTerminated(r)) &&
                     (!(flags & kFlagComment) || SkipZeroTerminated(r)) &&
                     (!(flags & kFlagHcrc) || r.Need(r.cursor.Skip(2)));
  if (whole) return static_cast<int>(r.cursor.position());
  return r.short_data ? kGzipHeaderIncomplete : kGzipHeaderInvalid;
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
  header_.clear();
}

int ContentDecoder::Fail(int code, std::string_view text) {
  error_text_ = text;
  return code;
}

int ContentDecoder::Start(std::string_view coding, bool zlib_deflate) {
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
  header_.clear();
  auto stream = std::make_unique<Stream>();
  // Both codings carry raw deflate data here (the gzip member header is read by hand), unless
  // zlib reads the wrapper of deflate data itself.
  const bool zlib = zlib_deflate && coding_ == ContentCoding::kDeflate;
  if (inflateInit2(&stream->z, zlib ? kZlibWindow : kRawDeflateWindow) != Z_OK) {
    return Fail(kErrHttpProtocol, "Could not initialize decompressor.");
  }
  stream_ = std::move(stream);
  return 0;
}

int ContentDecoder::Decode(std::string_view piece, std::string& out) {
  out.clear();
  const int rc = Decode(piece, [&out](std::string_view block) {
    out.append(block);
    return 0;
  });
  if (rc != 0) out.clear();
  return rc;
}

int ContentDecoder::Decode(std::string_view piece, const DecodedSink& sink) {
  if (!Active() || !stream_) return 0;
  if (!piece.empty()) received_ = true;
  if (coding_ != ContentCoding::kGzip || gzip_header_read_) return Inflate(piece, sink);
  // The member header may come in several reads: its bytes are kept until it is whole.
  const bool joined = !header_.empty();
  if (joined) header_.append(piece);
  const std::string_view data = joined ? std::string_view(header_) : piece;
  const int length = GzipHeaderLength(data);
  if (length == kGzipHeaderIncomplete && data.size() < kMaxGzipHeader) {
    if (!joined) header_.assign(piece);
    return 0;
  }
  if (length < 0) {
    header_.clear();
    return Fail(kErrGzipHeader, "The GZIP header is invalid.");
  }
  gzip_header_read_ = true;
  const std::string rest(data.substr(static_cast<std::size_t>(length)));
  header_.clear();
  header_.shrink_to_fit();
  return Inflate(rest, sink);
}

int ContentDecoder::Inflate(std::string_view input, const DecodedSink& sink) {
  z_stream& z = stream_->z;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  z.avail_in = static_cast<uInt>(input.size());
  // The block lives here, not in the decoder, so it outlasts a sink that resets the decoder.
  const auto block = std::make_unique_for_overwrite<char[]>(kDecodedBlock);
  for (;;) {
    z.next_out = reinterpret_cast<Bytef*>(block.get());
    z.avail_out = static_cast<uInt>(kDecodedBlock);
    const bool had_input = z.avail_in > 0;
    const int rc = inflate(&z, Z_SYNC_FLUSH);
    const std::size_t produced = kDecodedBlock - z.avail_out;
    // No input and no progress is not a fault: the stream simply waits for more.
    if (rc != Z_OK && rc != Z_STREAM_END && !(rc == Z_BUF_ERROR && !had_input)) {
      return Fail(kErrHttpProtocol, "Could not decompress content.");
    }
    if (rc == Z_STREAM_END) ended_ = true;
    const bool more = !ended_ && (z.avail_in > 0 || z.avail_out == 0);
    if (!more) {
      z.next_in = nullptr;
      z.avail_in = 0;
    }
    if (produced > 0) {
      if (const int result = sink(std::string_view(block.get(), produced)); result != 0)
        return result;
    }
    if (!more) return 0;
  }
}

}  // namespace zentrik::http

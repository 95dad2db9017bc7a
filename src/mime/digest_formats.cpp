#include <algorithm>

#include "framework/crypto/md5.h"
#include "framework/crypto/sha1.h"
#include "framework/text/encoders.h"
#include "mime/codec_format_run.h"
#include "mime/codec_formats.h"

namespace zentrik::mime {
namespace {

constexpr size_t kReadSize = 1022;
constexpr size_t kHmacBlock = 64;
constexpr uint8_t kInnerPad = 0x36;
constexpr uint8_t kOuterPad = 0x5C;

template <typename Visit>
void ReadAll(CodecFormatRun& run, CodecStream& input, Visit visit) {
  std::string piece;
  while (!run.OutputFailed() && input.ReadLine(piece, kReadSize) != 0) visit(piece);
}

struct Md5Hash {
  using Context = crypto::Md5Context;
  static void Init(Context& c) { crypto::Md5Init(c); }
  static void Update(Context& c, std::string_view b) { crypto::Md5Update(c, b); }
  static std::string Final(Context& c) {
    const auto& d = crypto::Md5Final(c);
    return std::string(d.begin(), d.end());
  }
};

struct Sha1Hash {
  using Context = crypto::Sha1Context;
  static void Init(Context& c) { crypto::Sha1Init(c); }
  static void Update(Context& c, std::string_view b) { crypto::Sha1Update(c, b); }
  static std::string Final(Context& c) {
    const auto* d = crypto::Sha1Final(c);
    return d ? std::string(d->begin(), d->end()) : std::string();
  }
};

template <typename Hash>
int HexDigest(CodecStream& input, CodecStream& output) {
  CodecFormatRun run(input, output);
  typename Hash::Context context;
  Hash::Init(context);
  ReadAll(run, input, [&](std::string_view piece) { Hash::Update(context, piece); });
  std::string hex;
  HexEncodeLowerAppend(hex, Hash::Final(context));
  output.PutString(hex);
  return run.Finish();
}

// HMAC over the input as it is read, so that a large input is never held whole.
template <typename Hash>
std::string StreamHmac(CodecFormatRun& run, CodecStream& input, std::string_view key) {
  std::string block(key.size() > kHmacBlock ? [&] {
    typename Hash::Context c;
    Hash::Init(c);
    Hash::Update(c, key);
    return Hash::Final(c);
  }() : std::string(key));
  block.resize(kHmacBlock, '\0');
  std::string inner_pad = block, outer_pad = block;
  for (size_t i = 0; i < kHmacBlock; ++i) {
    inner_pad[i] = static_cast<char>(inner_pad[i] ^ kInnerPad);
    outer_pad[i] = static_cast<char>(outer_pad[i] ^ kOuterPad);
  }
  typename Hash::Context inner;
  Hash::Init(inner);
  Hash::Update(inner, inner_pad);
  ReadAll(run, input, [&](std::string_view piece) { Hash::Update(inner, piece); });
  typename Hash::Context outer;
  Hash::Init(outer);
  Hash::Update(outer, outer_pad);
  Hash::Update(outer, Hash::Final(inner));
  return Hash::Final(outer);
}

}  // namespace

int Md5HexDigest(CodecStream& input, CodecStream& output) {
  return HexDigest<Md5Hash>(input, output);
}

int Sha1HexDigest(CodecStream& input, CodecStream& output) {
  return HexDigest<Sha1Hash>(input, output);
}

int HmacEncode(CodecStream& input, CodecStream& output, std::string_view key,
               HmacAlgorithm algorithm, int length) {
  CodecFormatRun run(input, output);
  std::string mac = algorithm == HmacAlgorithm::kSha1 ? StreamHmac<Sha1Hash>(run, input, key)
                                                      : StreamHmac<Md5Hash>(run, input, key);
  if (length >= 1) mac.resize(std::min(mac.size(), static_cast<size_t>(length)));
  output.PutString(mac);
  return run.Finish();
}

}  // namespace zentrik::mime

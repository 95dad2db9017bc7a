#include <algorithm>
#include <array>
#include <limits>

#include "mime/codec_error.h"
#include "mime/codec_file_stream.h"
#include "mime/codec_formats.h"
#include "mime/codec_memory_stream.h"
#include "mime/mime_message.h"
#include "mime/mime_tables.h"
#include "platform/codepage.h"
#include "platform/file.h"

namespace zentrik::mime {
namespace {

constexpr std::string_view kNoTempText = "Could not create a temporary file to decode the data";
constexpr std::string_view kCannotReadText = "Can't read from Message file";
constexpr size_t kCopyBlock = 16384;
constexpr uint64_t kUnlimited = std::numeric_limits<uint64_t>::max();
constexpr int kProgressStep = 1;

struct DecodingScope {
  bool& flag;
  explicit DecodingScope(bool& f) : flag(f) { flag = true; }
  ~DecodingScope() { flag = false; }
};

bool OpenWide(platform::File& file, std::string_view path, unsigned code_page,
              platform::FileOpen mode) {
  bool ok = false;
  std::u16string wide = platform::ToUtf16(path, code_page, &ok);
  return ok && file.Open(wide, mode);
}

void RemoveFile(const std::string& path) {
  if (!path.empty()) platform::DeleteFileNamed(path);
}

}  // namespace

int MimeMessage::OpenPartSource(MimePart& part, std::unique_ptr<CodecStream>& source,
                                std::string& temp1, std::string& temp2) {
  if (platform::CreateTempFileName(temp1, "mim1", temp_file_path) != 0 ||
      platform::CreateTempFileName(temp2, "mim2", temp_file_path) != 0) {
    RemoveFile(temp1);
    temp1.clear();
    Fail(kMimeNoTempFile, kNoTempText);
    return pending_error = kMimeNoTempFile;
  }
  auto in_range = [&](uint64_t size) {
    return part.body_offset <= size && part.body_length <= size - part.body_offset;
  };
  if (parse_source_ != 1) {
    // The message may have been replaced since the parse.
    if (!in_range(message.size()))
      return pending_error = Fail(kMimeCannotReadMessage, kCannotReadText);
    source = std::make_unique<CodecMemoryStream>(
        std::string_view(message).substr(part.body_offset, part.body_length), ProgressCallback(),
        kProgressStep);
    return 0;
  }
  platform::File in, out;
  uint64_t size = 0;
  if (!OpenWide(in, message, code_page(), platform::FileOpen::kReadExisting) || !in.Size(&size) ||
      !in_range(size) || !in.Seek(part.body_offset)) {
    return pending_error = Fail(kMimeCannotReadMessage, kCannotReadText);
  }
  if (!OpenWide(out, temp1, code_page(), platform::FileOpen::kCreateTruncate))
    return pending_error = Fail(kMimeNoTempFile, kNoTempText);
  std::array<char, kCopyBlock> block;
  for (uint64_t left = part.body_length; left > 0;) {
    uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(left, block.size())), got = 0;
    if (!in.Read(block.data(), want, &got) || got == 0)
      return pending_error = Fail(kMimeCannotReadMessage, kCannotReadText);
    if (!out.Write(block.data(), got)) return pending_error = Fail(kMimeNoTempFile, kNoTempText);
    left -= got;
  }
  out.Close();
  auto stream = std::make_unique<CodecFileStream>(nullptr, 0, false, code_page(),
                                                  ProgressCallback(), kProgressStep);
  pending_error = stream->Open(temp1, CodecAccess::kRead, false, 0);
  source = std::move(stream);
  return pending_error;
}

int MimeMessage::DecodePart(const MimePart& part, CodecStream& source, CodecStream& output) {
  output.SetBinary(true);
  if (part.encoding == kEncodingQuotedPrintable) {
    source.SetBinary(false);
    return QuotedPrintableDecode(source, output);
  }
  if (part.encoding == kEncodingBase64) return Base64Decode(source, output);
  // 7bit, 8bit, binary, and names that no decoder knows: the bytes as they are.
  source.SetBinary(true);
  return CodecStreamCopy(source, output);
}

const std::string* MimeMessage::GetPartDecodedFile(int index) {
  ClearError();
  if (!ValidPart(index)) {
    InvalidPart();
    return nullptr;
  }
  DecodingScope scope(decoding_);
  MimePart& part = parts_[static_cast<size_t>(index)];
  if (!part.decoded_file.empty()) return &part.decoded_file;
  std::string temp1, temp2;
  std::unique_ptr<CodecStream> source;
  int rc = 0;
  if (part.decoded_string.empty()) {
    rc = OpenPartSource(part, source, temp1, temp2);
  } else if (platform::CreateTempFileName(temp2, "mim2", temp_file_path) != 0) {
    rc = pending_error = Fail(kMimeNoTempFile, kNoTempText);
  } else {
    // Data the application filled in is the content itself.
    source =
        std::make_unique<CodecMemoryStream>(part.decoded_string, ProgressCallback(), kProgressStep);
  }
  uint64_t written = 0;
  if (rc == 0) {
    CodecFileStream output(nullptr, 0, true, code_page());
    rc = output.Open(temp2, CodecAccess::kWrite, true, part.size);
    if (rc == 0) {
      rc = part.decoded_string.empty() ? DecodePart(part, *source, output)
                                       : CodecStreamCopy(*source, output);
      if (int flushed = output.Flush(); rc == 0) rc = flushed;
    }
    written = output.total();
    if (rc != 0) {
      pending_error = rc;
      Fail(rc, CodecErrorText(rc));
    }
  }
  source.reset();
  RemoveFile(temp1);
  if (rc != 0) {
    RemoveFile(temp2);
    return nullptr;
  }
  part.decoded_file = temp2;
  part.size = written;
  return &part.decoded_file;
}

int MimeMessage::GetPartDecodedString(int index, std::string_view* out) {
  ClearError();
  if (!ValidPart(index)) return InvalidPart();
  DecodingScope scope(decoding_);
  MimePart& part = parts_[static_cast<size_t>(index)];
  if (part.decoded_string.empty() && !part.decoded_file.empty()) {
    // A file part's content is its file.
    std::string data;
    CodecFileStream input(nullptr, 0, false, code_page());
    CodecMemoryStream output(data, kUnlimited);
    int rc = input.Open(part.decoded_file, CodecAccess::kRead, true, 0);
    if (rc == 0) rc = CodecStreamCopy(input, output);
    if (rc != 0) return pending_error = Fail(rc, CodecErrorText(rc));
    part.decoded_string = std::move(data);
  } else if (part.decoded_string.empty()) {
    std::string temp1, temp2;
    std::unique_ptr<CodecStream> source;
    int rc = OpenPartSource(part, source, temp1, temp2);
    std::string data;
    if (rc == 0) {
      // The size estimate is only a first capacity: short quoted-printable lines exceed it.
      data.reserve(static_cast<size_t>(std::min<uint64_t>(part.size, message.size() + 1024)));
      CodecMemoryStream output(data, kUnlimited);
      rc = DecodePart(part, *source, output);
      if (rc != 0) Fail(rc, CodecErrorText(rc));
    }
    source.reset();
    RemoveFile(temp1);
    RemoveFile(temp2);
    if (rc != 0) return pending_error = rc;
    part.decoded_string = std::move(data);
    part.size = part.decoded_string.size();
  }
  *out = part.decoded_string;
  return 0;
}

}  // namespace zentrik::mime

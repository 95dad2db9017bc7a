#include <chrono>

#include "mime/codec_error.h"
#include "mime/codec_file_stream.h"
#include "mime/codec_formats.h"
#include "mime/codec_memory_stream.h"
#include "mime/mime_message.h"
#include "mime/mime_tables.h"

namespace zentrik::mime {
namespace {

uint64_t EncodedCapacity(const MimePart& p) {
  uint64_t h = p.headers.size(), s = static_cast<uint32_t>(p.size);
  if (p.encoding == kEncodingQuotedPrintable) return h + 3 * s + 5;
  if (p.encoding == kEncodingBase64) return h + 2 * ((4 * (s / 3) + 4) / 72) + 4 * (s / 3) + 6;
  return h + s + 2;
}

}  // namespace

void MimeMessage::GenerateBoundary() {
  using namespace std::chrono;
  auto now = system_clock::now();
  auto day = floor<days>(now);
  year_month_day date{day};
  hh_mm_ss time{floor<seconds>(now - day)};
  unsigned weekday = std::chrono::weekday{day}.c_encoding();
  auto ticks = static_cast<uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  auto address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this));
  std::string month = std::to_string(static_cast<unsigned>(date.month()));
  if (month.size() < 2) month.insert(0, "0");
  boundary_ = std::string(boundary_prefix) + ".zkr." +
              std::to_string(static_cast<int>(date.year())) + month + std::to_string(weekday) +
              std::to_string(static_cast<unsigned>(date.day())) +
              std::to_string(time.hours().count()) + std::to_string(time.minutes().count()) +
              std::to_string(time.seconds().count()) + "." +
              std::to_string(static_cast<uint32_t>(ticks * address)) + "." +
              std::to_string(boundary_counter_++);
}

uint64_t MimeMessage::BuildCapacity() const {
  uint64_t b = boundary_.size(), total = 0;
  for (const MimePart& p : parts_) total += p.headers.size() + b + 7 + EncodedCapacity(p);
  if (include_headers) total += message_headers.size() + 4;
  return total + b + 7;
}

int MimeMessage::WritePart(CodecStream& output, size_t index) {
  const MimePart& part = parts_[index];
  bool multipart = parts_.size() != 1 || force_multipart;
  if (multipart) {
    if (index > 0) output.PutString("\r\n");
    output.PutString("--" + boundary_ + "\r\n");
  }
  int step = static_cast<int>(100 / parts_.size());
  auto progress = ProgressCallback();
  std::unique_ptr<CodecStream> input;
  int rc = 0;
  if (!part.decoded_file.empty()) {
    auto file = std::make_unique<CodecFileStream>(nullptr, 0, false, code_page(), progress, step);
    rc = file->Open(part.decoded_file, CodecAccess::kRead, true, 0);
    input = std::move(file);
  } else {
    input = std::make_unique<CodecMemoryStream>(part.decoded_string, progress, step);
  }
  if (rc != 0) return rc;
  if (multipart) output.PutString(part.headers + "\r\n");
  if (part.encoding == kEncodingQuotedPrintable) {
    input->SetBinary(false);
    return QuotedPrintableEncode(*input, output, 0);
  }
  if (part.encoding == kEncodingBase64) return Base64Encode(*input, output, 0);
  // 7bit, 8bit, binary, and encodings without an encoder: the bytes as they are.
  input->SetSucceeded(true);
  rc = CodecStreamCopy(*input, output);
  return rc != 0 ? rc : output.error();
}

int MimeMessage::Build(int mode) {
  running_mode_ = mode;
  struct Idle {
    int& mode;
    ~Idle() { mode = 0; }
  } idle{running_mode_};
  if (parts_.empty()) return 0;
  if (boundary_.empty()) GenerateBoundary();
  bool multipart = parts_.size() != 1 || force_multipart;
  message_headers = "MIME-Version: 1.0\r\n";
  if (multipart) {
    if (content_type.empty()) content_type = "multipart/mixed";
    content_type_attr = "boundary=\"" + boundary_ + "\"";
    message_headers.append("Content-Type: " + content_type + "; " + content_type_attr);
  } else {
    content_type = parts_[0].content_type;
    content_type_attr = parts_[0].content_type_attr;
    std::string_view h = parts_[0].headers;
    if (h.ends_with("\r\n")) h.remove_suffix(2);
    message_headers.append(h);
  }
  std::string memory;
  std::unique_ptr<CodecStream> output;
  if (mode == static_cast<int>(MimeMode::kBuildFile)) {
    auto file = std::make_unique<CodecFileStream>(nullptr, 0, true, code_page());
    if (int rc = file->Open(message, CodecAccess::kWrite, true, BuildCapacity()); rc != 0)
      return Fail(rc, CodecErrorText(rc));
    output = std::move(file);
  } else {
    output = std::make_unique<CodecMemoryStream>(memory, BuildCapacity());
  }
  if (include_headers) output->PutString(message_headers + "\r\n\r\n");
  int rc = 0;
  // The first failing part ends the loop, so a damaged message never reports success.
  for (writing_part_ = 0; writing_part_ < parts_.size() && rc == 0; ++writing_part_) {
    rc = WritePart(*output, writing_part_);
    output->TakeError();
  }
  if (multipart) output->PutString("\r\n--" + boundary_ + "--\r\n");
  if (int flushed = output->Flush(); rc == 0) rc = flushed;
  if (mode == static_cast<int>(MimeMode::kBuildMemory)) message = std::move(memory);
  output.reset();
  if (rc != 0) Fail(rc, CodecErrorText(rc));
  return rc;
}

}  // namespace zentrik::mime

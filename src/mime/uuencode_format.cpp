#include "mime/uuencode_format.h"

#include <array>

#include "mime/codec_error.h"
#include "mime/codec_format_run.h"
#include "mime/safe_file_name.h"

namespace zentrik::mime {
namespace {

constexpr size_t kBytesPerLine = 45;
constexpr uint64_t kPartMargin = 235;
constexpr size_t kBeginLineRead = 1023;
constexpr size_t kDataLineRead = 1024;
constexpr size_t kMaxModeLength = 9;

std::string PartHeader(uint32_t part, uint32_t count) {
  return "------------ Part " + std::to_string(part) + " of " + std::to_string(count) +
         " ------------\r\n";
}

std::string PartEnd(uint32_t part, uint32_t count) {
  return "-------- End of part " + std::to_string(part) + " of " + std::to_string(count) +
         " --------\r\n";
}

char UuChar(uint32_t v) { return v == 0 ? '`' : static_cast<char>(v + 32); }

void EncodeLine(std::string_view bytes, std::string& out) {
  out.push_back(static_cast<char>((bytes.size() & 63) + 32));
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out.push_back(UuChar((v >> shift) & 63));
  }
  out.append("\r\n");
}

// Reads the begin line's mode and name; false when the input has no begin line.
bool ReadBeginLine(CodecStream& input, UuDecodeNames& names) {
  std::string line;
  while (ReadWholeLine(input, line, kBeginLineRead, kBeginLineRead)) {
    if (!line.starts_with("begin ")) continue;
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
    size_t at = std::min<size_t>(6, line.size());  // "begin " may lose its blank to the trim
    size_t digits_end = line.find_first_not_of("01234567", at);
    if (digits_end == std::string::npos) digits_end = line.size();
    names.mode = line.substr(at, std::min(digits_end - at, kMaxModeLength));
    at = line.find_first_not_of(' ', digits_end);
    names.file_name = at == std::string::npos ? std::string() : line.substr(at);
    return true;
  }
  return false;
}

// Opens the output on DecodedFile, or on the safe part of the found name inside the folder
// that DecodedFile names.
int OpenOutput(CodecStream& input, CodecStream& output, UuDecodeNames& names) {
  std::string_view safe = LastPathComponent(names.file_name);
  std::string path(names.decoded_file);
  if (path.empty()) {
    names.decoded_file_shown = std::string(safe);
  } else if (EndsInFolderSeparator(path)) {
    if (!IsCreatableFileName(safe)) return kCodecCannotCreate;
    path.append(safe);
    names.decoded_file_shown = path;
  }
  uint64_t hint = input.total() * 45 / 46 * 3 / 4 + 1;
  return output.Open(path, CodecAccess::kWrite, true, hint);
}

bool CharsInRange(std::string_view line) {
  for (char c : line) {
    auto b = static_cast<uint8_t>(c);
    if (b != '\n' && b != 0 && (b < 32 || b > 96)) return false;
  }
  return true;
}

void DecodeDataLine(std::string_view line, uint32_t count, std::string& out) {
  std::string bytes;
  size_t end = line.size();
  if (end > 0 && line[end - 1] == '\n') --end;
  for (size_t i = 1; i < end; i += 4) {
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) {
      char c = i + k < end ? line[i + k] : ' ';
      v = v << 6 | ((static_cast<uint8_t>(c) - 32) & 63);
    }
    bytes.push_back(static_cast<char>(v >> 16));
    bytes.push_back(static_cast<char>(v >> 8));
    bytes.push_back(static_cast<char>(v));
  }
  out.append(bytes, 0, std::min<size_t>(count, bytes.size()));
}

enum class DataEnd { kZeroLine, kEndLine, kInputEnded };

// Decodes data lines until a zero-count line, an "end" line or the end of the input.
DataEnd DecodeData(CodecFormatRun& run, CodecStream& input, CodecStream& output) {
  std::string line, out;
  int first_count = -1;
  bool smaller_seen = false;
  bool cut = false;
  while (!run.OutputFailed() && ReadWholeLine(input, line, kDataLineRead, kDataLineRead, &cut)) {
    auto c = static_cast<uint8_t>(line[0]);
    uint32_t count = (c - 32u) & 63;
    bool in_range = !cut && CharsInRange(line);
    bool is_data = in_range && c != ' ' && line.size() == ((c - 30u) & 63) / 3 * 4 + 2;
    if (!is_data && count == 0 && smaller_seen && in_range) is_data = true;
    if (!is_data) {
      if (line == "end\n" || line == "end") return DataEnd::kEndLine;
      continue;
    }
    if (count == 0) return DataEnd::kZeroLine;
    if (first_count < 0) first_count = static_cast<int>(count);
    if (static_cast<int>(count) < first_count) smaller_seen = true;
    out.clear();
    DecodeDataLine(line, count, out);
    output.PutString(out);
  }
  return DataEnd::kInputEnded;
}

}  // namespace

int UuEncode(CodecStream& input, CodecStream& output, std::string_view name, std::string_view mode,
             uint32_t part_count, uint64_t split_limit) {
  if (name.empty()) return kCodecNeedUuName;
  CodecFormatRun run(input, output);
  uint32_t part = 1;
  std::string out = part_count > 0 ? PartHeader(part, part_count) : std::string();
  out.append("begin ").append(mode).append(" ").append(name).append("\r\n");
  output.PutString(out);
  std::array<char, kBytesPerLine> block;
  while (!run.OutputFailed()) {
    size_t n = input.ReadBlock(block);
    if (n == 0) break;
    out.clear();
    EncodeLine(std::string_view(block.data(), n), out);
    output.PutString(out);
    if (part_count > 0 && output.processed() > split_limit - kPartMargin) {
      output.PutString(PartEnd(part, part_count));
      ++part;
      if (!run.StartNextFile()) break;
      output.PutString(PartHeader(part, part_count));
    }
  }
  if (input.error() == 0 && !run.OutputFailed()) {
    output.PutString("`\r\nend\r\n");
    if (part_count > 0) output.PutString(PartEnd(part, part_count));
  }
  return run.Finish();
}

int UuDecode(CodecStream& input, CodecStream& output, UuDecodeNames& names) {
  CodecFormatRun run(input, output, true);
  if (!ReadBeginLine(input, names)) return run.Finish(kCodecBeginNotFound);
  if (int rc = OpenOutput(input, output, names); rc != 0) return run.Finish(rc);
  switch (DecodeData(run, input, output)) {
    case DataEnd::kInputEnded:
      return run.Finish(run.OutputFailed() ? 0 : kCodecShortUuencoded);
    case DataEnd::kEndLine:
      return run.Finish();
    case DataEnd::kZeroLine:
      break;
  }
  std::string line;
  bool more = ReadWholeLine(input, line, kDataLineRead, kDataLineRead);
  // A last "end" without its line break still closes the data.
  bool closed = !more || line == "end\n" || line == "end";
  return run.Finish(closed ? 0 : kCodecEndNotFound);
}

}  // namespace zentrik::mime

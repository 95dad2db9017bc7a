#include "mime/yenc_format.h"

#include <array>
#include <charconv>

#include "mime/codec_error.h"
#include "mime/codec_format_run.h"
#include "mime/crc32.h"
#include "mime/safe_file_name.h"

namespace zentrik::mime {
namespace {

constexpr size_t kLineLength = 128;
constexpr size_t kReadSize = 1022;
constexpr uint8_t kOffset = 42;
constexpr uint8_t kEscapeOffset = 64;

std::string_view Trim(std::string_view t) {
  constexpr std::string_view kSpace = " \t\r\n";
  size_t b = t.find_first_not_of(kSpace);
  if (b == std::string_view::npos) return {};
  return t.substr(b, t.find_last_not_of(kSpace) - b + 1);
}

std::string HeaderLine(uint64_t size, std::string_view encoded_file) {
  std::string line =
      "=ybegin line=" + std::to_string(kLineLength) + " size=" + std::to_string(size);
  if (!encoded_file.empty()) {
    size_t cut = encoded_file.rfind('\\');
    if (cut == std::string_view::npos) cut = encoded_file.rfind('/');
    line.append(" name=").append(
        Trim(encoded_file.substr(cut == std::string_view::npos ? 0 : cut + 1)));
  }
  return line + "\r\n";
}

std::string Hex(uint32_t v) {
  std::array<char, 8> digits;
  auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), v, 16);
  return std::string(digits.data(), end);
}

// True when the line's value for `key` is the CRC; compared as a number, so leading zeros
// and capitals do not matter.
bool CrcMatches(std::string_view line, std::string_view key, uint32_t crc) {
  size_t at = line.find(key);
  if (at == std::string_view::npos) return false;
  std::string_view value = line.substr(at + key.size());
  value = value.substr(0, value.find_first_of(" \t"));
  uint64_t parsed = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), parsed, 16);
  return !value.empty() && ec == std::errc() && end == value.data() + value.size() && parsed == crc;
}

class YencDecoder {
 public:
  YencDecoder(CodecStream& output, std::string& name_found) : output_(output), name_(name_found) {}

  // 0 to go on, or the code that ends the run.
  int Line(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    switch (state_) {
      case State::kHeader:
        return Header(line);
      case State::kPartHeader:
        if (line.find("=ypart ") != std::string_view::npos) state_ = State::kData;
        return 0;
      case State::kData:
        return line.starts_with("=yend ") ? Trailer(line) : Data(line);
    }
    return 0;
  }
  int Finish() const { return state_ == State::kHeader ? 0 : kCodecYencNoEnd; }

 private:
  enum class State { kHeader, kPartHeader, kData };

  int Header(std::string_view line) {
    if (line.find("=ybegin ") == std::string_view::npos) return 0;
    if (size_t at = line.find(" name="); at != std::string_view::npos) {
      name_ = std::string(Trim(LastPathComponent(line.substr(at + 6))));
    }
    state_ = line.find(" part=") != std::string_view::npos ? State::kPartHeader : State::kData;
    return 0;
  }

  int Trailer(std::string_view line) {
    bool part = line.find(" part=") != std::string_view::npos;
    if (!CrcMatches(line,
                    part ? " pcrc32=" : " crc32=", part ? part_crc_.value() : whole_crc_.value()))
      return kCodecCrcFailed;
    part_crc_.Reset();
    state_ = State::kHeader;
    return 0;
  }

  int Data(std::string_view line) {
    bytes_.clear();
    for (size_t i = 0; i < line.size(); ++i) {
      auto c = static_cast<uint8_t>(line[i]);
      if (c == '\r' || c == '\n') continue;
      if (c == '=') {
        if (i + 1 == line.size()) return kCodecEscapeAtEnd;
        c = static_cast<uint8_t>(static_cast<uint8_t>(line[++i]) - kEscapeOffset);
      }
      bytes_.push_back(static_cast<char>(static_cast<uint8_t>(c - kOffset)));
    }
    part_crc_.Update(bytes_);
    whole_crc_.Update(bytes_);
    output_.PutString(bytes_);
    return 0;
  }

  CodecStream& output_;
  std::string& name_;
  State state_ = State::kHeader;
  Crc32 part_crc_, whole_crc_;
  std::string bytes_;
};

}  // namespace

int YencEncode(CodecStream& input, CodecStream& output, std::string_view encoded_file) {
  CodecFormatRun run(input, output);
  output.PutString(HeaderLine(input.total(), encoded_file));
  Crc32 crc;
  uint64_t size = 0;
  size_t column = 0;
  std::string piece, out;
  while (!run.OutputFailed() && input.ReadLine(piece, kReadSize) != 0) {
    crc.Update(piece);
    size += piece.size();
    out.clear();
    for (char b : piece) {
      auto c = static_cast<uint8_t>(static_cast<uint8_t>(b) + kOffset);
      if (c == 0 || c == '\n' || c == '\r' || c == '=' || c == '.') {
        out.push_back('=');
        out.push_back(static_cast<char>(static_cast<uint8_t>(c + kEscapeOffset)));
        column += 2;
      } else {
        out.push_back(static_cast<char>(c));
        ++column;
      }
      if (column >= kLineLength) {
        out.append("\r\n");
        column = 0;
      }
    }
    output.PutString(out);
  }
  if (column > 0) output.PutString("\r\n");
  output.PutString("=yend size=" + std::to_string(size) + " crc32=" + Hex(crc.value()));
  return run.Finish();
}

int YencDecode(CodecStream& input, CodecStream& output, std::string& name_found) {
  CodecFormatRun run(input, output, true);
  YencDecoder decoder(output, name_found);
  std::string line;
  while (!run.OutputFailed() && ReadWholeLine(input, line, kReadSize)) {
    if (int rc = decoder.Line(line); rc != 0) return run.Finish(rc);
  }
  return run.Finish(run.OutputFailed() ? 0 : decoder.Finish());
}

}  // namespace zentrik::mime

#include "mime/codec_engine.h"

#include <algorithm>
#include <optional>

#include "framework/text/string_helpers.h"
#include "mime/codec_error.h"
#include "mime/codec_file_stream.h"
#include "mime/codec_formats.h"
#include "mime/codec_memory_stream.h"
#include "mime/safe_file_name.h"
#include "mime/uuencode_format.h"
#include "mime/yenc_format.h"

namespace zentrik::mime {
namespace {

constexpr size_t kMaxModeLength = 9;
constexpr uint32_t kUuPartOverhead = 244;
constexpr uint64_t kMemoryGranule = 1024;
constexpr std::string_view kInvalidHmacText = "Invalid HMACAlgorithm.";

std::optional<uint64_t> DecodeEstimate(int format, uint64_t t) {
  switch (static_cast<CodecFormat>(format)) {
    case CodecFormat::kUuencode:
      return t * 45 / 46 * 3 / 4 + 1;
    case CodecFormat::kBase64:
      return t * 3 / 4 + 10;
    case CodecFormat::kQuotedPrintable:
    case CodecFormat::kUrl:
      return std::max<uint64_t>(t * 16 / 15, 1023);
    case CodecFormat::kJis:
    case CodecFormat::kYenc:
    case CodecFormat::kUtf8:
      return t * 2 + 2;
    case CodecFormat::kHex:
      return t / 2 + 2;
    case CodecFormat::kEntities:
      return t;
    case CodecFormat::kMd5:
    case CodecFormat::kSha1:
    case CodecFormat::kHmac:
      return 0;
  }
  return std::nullopt;
}

std::optional<uint64_t> EncodeEstimate(int format, uint64_t t, std::string_view hmac_algorithm) {
  uint64_t q = t / 3;
  switch (static_cast<CodecFormat>(format)) {
    case CodecFormat::kUuencode:
      return t * 63 / 45 + 1181;
    case CodecFormat::kBase64:
      return ((q * 4 + 4) / 72 + q * 2 + 2) * 2;
    case CodecFormat::kQuotedPrintable:
    case CodecFormat::kUrl:
      return t * 3 + 3;
    case CodecFormat::kJis:
    case CodecFormat::kYenc:
    case CodecFormat::kHex:
    case CodecFormat::kUtf8:
      return t * 2 + 2;
    case CodecFormat::kMd5:
    case CodecFormat::kSha1:
      return 30;
    case CodecFormat::kEntities:
      return t * 6 + 2;
    case CodecFormat::kHmac:
      return hmac_algorithm.starts_with("MD5") ? 16 : 20;
  }
  return std::nullopt;
}

uint64_t MemoryCapacity(uint64_t estimate) {
  return (estimate / kMemoryGranule + 1) * kMemoryGranule;
}

struct HmacChoice {
  HmacAlgorithm algorithm;
  int length;  // bytes, or -1 for the whole digest
};

// SHA1 or MD5, optionally followed by a separator and a length in bits (SHA1-96).
std::optional<HmacChoice> ParseHmacAlgorithm(std::string_view text) {
  HmacChoice choice{HmacAlgorithm::kSha1, -1};
  size_t name_length = 4;
  if (text.starts_with("SHA1")) {
  } else if (text.starts_with("MD5")) {
    choice.algorithm = HmacAlgorithm::kMd5;
    name_length = 3;
  } else {
    return std::nullopt;
  }
  if (text.size() > name_length) choice.length = ParseInt(text.substr(name_length + 1)) / 8;
  return choice;
}

}  // namespace

CodecEngine::CodecEngine() = default;

void CodecEngine::set_mode(std::string_view mode) { mode_ = mode.substr(0, kMaxModeLength); }

void CodecEngine::set_decoded_file(std::string_view path) {
  decoded_file_ = path;
  decoded_file_shown_ = path;
}

const std::string& CodecEngine::Data(bool encoded) const {
  if (running_input_ && running_input_encoded_ == encoded) return *running_input_;
  return encoded ? encoded_data_ : decoded_data_;
}

void CodecEngine::SetData(bool encoded, std::string_view data) {
  if (running_input_ && running_input_encoded_ == encoded) running_input_ = nullptr;
  (encoded ? encoded_data_ : decoded_data_) = data;
}

int CodecEngine::Reset() {
  running_input_ = nullptr;
  progress_step_ = kDefaultProgressStep;
  overwrite_ = false;
  format_ = 0;
  max_file_size_ = 0;
  mode_ = "755";
  split_counter_ = 0;
  hmac_algorithm_ = "MD5";
  set_decoded_file({});
  encoded_file_.clear();
  encoded_data_.clear();
  decoded_data_.clear();
  hmac_key_.clear();
  return 0;
}

int CodecEngine::Config(ConfigRequest& request, ConfigAnswer& answer) {
  if (request.Is("MaxFileSize")) {
    if (request.is_query) return AnswerInt(answer, static_cast<int32_t>(max_file_size_));
    max_file_size_ = static_cast<uint32_t>(ParseInt(request.value));
    return 0;
  }
  std::string* text = request.Is("HMACKey")         ? &hmac_key_
                      : request.Is("HMACAlgorithm") ? &hmac_algorithm_
                                                    : nullptr;
  if (!text) return EngineBase::Config(request, answer);
  if (request.is_query) return AnswerText(answer, *text);
  *text = request.value;
  return 0;
}

int CodecEngine::Run(int action) {
  int rc = 0;
  if (action == static_cast<int>(CodecAction::kDecode)) {
    rc = Decode();
  } else if (action == static_cast<int>(CodecAction::kEncode)) {
    rc = Encode();
  } else {
    mutable_error_text().clear();
    return 0;
  }
  SetResultText(rc);
  return rc;
}

void CodecEngine::RestoreInput(std::string& memory) {
  if (running_input_ != &memory) return;
  (running_input_encoded_ ? encoded_data_ : decoded_data_) = std::move(memory);
  running_input_ = nullptr;
}

void CodecEngine::SetResultText(int code) {
  if (code == kCodecInvalidHmac) {
    mutable_error_text() = kInvalidHmacText;
  } else if (code >= 0) {
    mutable_error_text() = CodecErrorText(code);
  }
}

int CodecEngine::OpenInput(bool decoding, uint32_t* counter, std::unique_ptr<CodecStream>& input,
                           std::string& memory) {
  const std::string& path = decoding ? encoded_file_ : decoded_file_;
  if (path.empty()) {
    // The run owns its input, so a handler that replaces the data cannot pull it away.
    if (running_input_) {
      memory = Data(decoding);  // a run started from a handler of another run
    } else {
      memory = std::move(decoding ? encoded_data_ : decoded_data_);
      running_input_ = &memory;
      running_input_encoded_ = decoding;
    }
    input = std::make_unique<CodecMemoryStream>(memory, progress_, progress_step_);
    input->SetBinary(false);
    return 0;
  }
  auto file = std::make_unique<CodecFileStream>(decoding ? counter : nullptr, format_, overwrite_,
                                                code_page(), progress_, progress_step_);
  int rc = file->Open(path, CodecAccess::kRead, !decoding, 0);
  input = std::move(file);
  return rc;
}

int CodecEngine::Decode() {
  uint32_t counter = 0;
  split_counter_ = 0;
  std::string source, result;
  InputGuard guard{*this, source};  // outlives the streams that read `source`
  std::unique_ptr<CodecStream> input, output;
  int rc = OpenInput(true, &counter, input, source);
  if (rc != 0) return rc;
  auto estimate = DecodeEstimate(format_, input->total());
  if (!estimate) return kCodecNoOutputLength;
  bool to_memory = decoded_file_.empty();
  if (to_memory) {
    output = std::make_unique<CodecMemoryStream>(result, MemoryCapacity(*estimate));
  } else {
    auto file = std::make_unique<CodecFileStream>(nullptr, format_, overwrite_, code_page());
    // UUencode opens its output once it knows the name in the data.
    if (format_ != static_cast<int>(CodecFormat::kUuencode)) {
      rc = file->Open(decoded_file_, CodecAccess::kWrite, true,
                      max_file_size_ != 0 ? max_file_size_ : *estimate);
    }
    output = std::move(file);
    if (rc != 0) return rc;
  }
  input->SetBinary(format_ == static_cast<int>(CodecFormat::kJis));
  output->SetBinary(true);
  rc = RunDecoder(*input, *output);
  output.reset();
  input.reset();
  if (to_memory) decoded_data_ = std::move(result);
  split_counter_ = counter;
  return rc;
}

int CodecEngine::RunDecoder(CodecStream& input, CodecStream& output) {
  switch (static_cast<CodecFormat>(format_)) {
    case CodecFormat::kUuencode: {
      UuDecodeNames names{decoded_file_, file_name_, mode_, decoded_file_shown_};
      int rc = UuDecode(input, output, names);
      if (rc != kCodecBeginNotFound) {
        file_name_ = std::move(names.file_name);
        mode_ = std::move(names.mode);
        decoded_file_shown_ = std::move(names.decoded_file_shown);
      }
      return rc;
    }
    case CodecFormat::kBase64:
      return Base64Decode(input, output);
    case CodecFormat::kQuotedPrintable:
      return QuotedPrintableDecode(input, output);
    case CodecFormat::kUrl:
      return UrlDecode(input, output);
    case CodecFormat::kJis:
      return JisDecode(input, output);
    case CodecFormat::kYenc: {
      std::string name;
      int rc = YencDecode(input, output, name);
      if (!name.empty()) decoded_file_shown_ = std::move(name);
      return rc;
    }
    case CodecFormat::kHex:
      return HexDecode(input, output);
    case CodecFormat::kEntities:
      return EntityDecode(input, output);
    case CodecFormat::kUtf8:
      return Utf8Decode(input, output);
    case CodecFormat::kMd5:
    case CodecFormat::kSha1:
    case CodecFormat::kHmac:
      break;
  }
  return kCodecNoDecoding;
}

int CodecEngine::Encode() {
  uint32_t counter = 0;
  split_counter_ = 0;
  std::string source, result;
  InputGuard guard{*this, source};  // outlives the streams that read `source`
  std::unique_ptr<CodecStream> input, output;
  int rc = OpenInput(false, nullptr, input, source);
  if (rc != 0) return rc;
  auto estimate = EncodeEstimate(format_, input->total(), hmac_algorithm_);
  if (!estimate) return kCodecNoOutputLength;
  bool to_memory = encoded_file_.empty();
  uint64_t split_limit = 0;
  if (to_memory) {
    output = std::make_unique<CodecMemoryStream>(result, MemoryCapacity(*estimate));
  } else {
    auto file = std::make_unique<CodecFileStream>(&counter, format_, overwrite_, code_page());
    rc = file->Open(encoded_file_, CodecAccess::kWrite, true,
                    max_file_size_ != 0 ? max_file_size_ : *estimate);
    output = std::move(file);
    split_limit = max_file_size_;
    if (rc != 0) return rc;
  }
  auto format = static_cast<CodecFormat>(format_);
  if (format == CodecFormat::kQuotedPrintable) input->SetBinary(false);
  if (format != CodecFormat::kUuencode && format != CodecFormat::kBase64 &&
      format != CodecFormat::kQuotedPrintable) {
    input->SetBinary(true);
  }
  output->SetBinary(format != CodecFormat::kEntities && format != CodecFormat::kUtf8);
  rc = RunEncoder(*input, *output, split_limit);
  output.reset();
  input.reset();
  if (to_memory) encoded_data_ = std::move(result);
  split_counter_ = counter;
  return rc;
}

int CodecEngine::RunEncoder(CodecStream& input, CodecStream& output, uint64_t split_limit) {
  switch (static_cast<CodecFormat>(format_)) {
    case CodecFormat::kUuencode: {
      if (file_name_.empty()) file_name_ = LastPathComponent(decoded_file_);
      uint32_t parts = 0;
      if (!encoded_file_.empty() && max_file_size_ > kUuPartOverhead) {
        parts = static_cast<uint32_t>(1 + (input.total() * 63 / 45 + file_name_.size() + 22) /
                                              (max_file_size_ - kUuPartOverhead));
      }
      return UuEncode(input, output, file_name_, mode_, parts, split_limit);
    }
    case CodecFormat::kBase64:
      return Base64Encode(input, output, split_limit);
    case CodecFormat::kQuotedPrintable:
      return QuotedPrintableEncode(input, output, split_limit);
    case CodecFormat::kUrl:
      return UrlEncode(input, output);
    case CodecFormat::kJis:
      return JisEncode(input, output);
    case CodecFormat::kYenc:
      return YencEncode(input, output, encoded_file_);
    case CodecFormat::kMd5:
      return Md5HexDigest(input, output);
    case CodecFormat::kSha1:
      return Sha1HexDigest(input, output);
    case CodecFormat::kHex:
      return HexEncode(input, output);
    case CodecFormat::kEntities:
      return EntityEncode(input, output);
    case CodecFormat::kUtf8:
      return Utf8Encode(input, output);
    case CodecFormat::kHmac: {
      auto choice = ParseHmacAlgorithm(hmac_algorithm_);
      if (!choice) return kCodecInvalidHmac;
      std::string key;
      if (hmac_key_.starts_with("0x")) {
        HexDecodeAppend(key, std::string_view(hmac_key_).substr(2));
      } else {
        key = hmac_key_;
      }
      return HmacEncode(input, output, key, choice->algorithm, choice->length);
    }
  }
  return kCodecNoOutputLength;
}

}  // namespace zentrik::mime

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/engine_base.h"
#include "mime/codec_stream.h"

namespace zentrik::mime {

enum class CodecFormat : int {
  kUuencode = 0,
  kBase64 = 1,
  kQuotedPrintable = 2,
  kUrl = 3,
  kJis = 4,
  kYenc = 5,
  kMd5 = 6,
  kSha1 = 7,
  kHex = 8,
  kEntities = 9,
  kHmac = 10,
  kUtf8 = 11,
};

enum class CodecAction : int { kDecode = 1, kEncode = 2 };

// Converts data between its plain form (DecodedData or DecodedFile) and an encoded form
// (EncodedData or EncodedFile) in one of twelve formats, reporting progress in percent.
class CodecEngine : public EngineBase {
 public:
  static constexpr int kDefaultProgressStep = 1;

  CodecEngine();

  // Decodes (1) or encodes (2); returns 0 or a codec code and sets the error text.
  int Run(int action);
  // Restores the defaults; FileName keeps its value.
  int Reset();
  // MaxFileSize, HMACKey and HMACAlgorithm; other names go to the base.
  int Config(ConfigRequest& request, ConfigAnswer& answer) override;

  void SetProgressHandler(CodecProgress handler) { progress_ = std::move(handler); }

  int progress_step() const { return progress_step_; }
  void set_progress_step(int step) { progress_step_ = step; }
  bool overwrite() const { return overwrite_; }
  void set_overwrite(bool on) { overwrite_ = on; }
  int format() const { return format_; }
  void set_format(int format) { format_ = format; }
  uint32_t max_file_size() const { return max_file_size_; }
  void set_max_file_size(uint32_t size) { max_file_size_ = size; }
  const std::string& file_name() const { return file_name_; }
  void set_file_name(std::string_view name) { file_name_ = name; }
  const std::string& mode() const { return mode_; }
  void set_mode(std::string_view mode);
  const std::string& encoded_data() const { return Data(true); }
  void set_encoded_data(std::string_view data) { SetData(true, data); }
  const std::string& decoded_data() const { return Data(false); }
  void set_decoded_data(std::string_view data) { SetData(false, data); }
  // The name found in the data by the last decode, or the value last set.
  const std::string& decoded_file() const { return decoded_file_shown_; }
  void set_decoded_file(std::string_view path);
  const std::string& encoded_file() const { return encoded_file_; }
  void set_encoded_file(std::string_view path) { encoded_file_ = path; }
  const std::string& hmac_algorithm() const { return hmac_algorithm_; }
  // The number of split files the last run wrote or read.
  uint32_t file_count() const { return split_counter_ + 1; }

 private:
  struct Streams;
  int Decode();
  int Encode();
  int RunDecoder(CodecStream& input, CodecStream& output);
  int RunEncoder(CodecStream& input, CodecStream& output, uint64_t split_limit);
  int OpenInput(bool decoding, uint32_t* counter, std::unique_ptr<CodecStream>& input,
                std::string& memory);
  void SetResultText(int code);
  const std::string& Data(bool encoded) const;
  void RestoreInput(std::string& memory);
  struct InputGuard {
    CodecEngine& engine;
    std::string& memory;
    ~InputGuard() { engine.RestoreInput(memory); }
  };
  void SetData(bool encoded, std::string_view data);

  int progress_step_ = kDefaultProgressStep;
  bool overwrite_ = false;
  int format_ = 0;
  uint32_t max_file_size_ = 0;
  std::string file_name_;
  std::string mode_ = "755";
  std::string encoded_data_;
  std::string decoded_data_;
  uint32_t split_counter_ = 0;
  std::string hmac_key_;
  std::string hmac_algorithm_ = "MD5";
  // Runs use the path the application set; a name found in decoded data is only shown.
  std::string decoded_file_;
  std::string decoded_file_shown_;
  std::string encoded_file_;
  CodecProgress progress_;
  // The memory input of the run under way, moved out of its property for the run and
  // moved back afterwards unless a handler replaced the property meanwhile.
  std::string* running_input_ = nullptr;
  bool running_input_encoded_ = false;
};

}  // namespace zentrik::mime

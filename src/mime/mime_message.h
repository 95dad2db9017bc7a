#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/engine_base.h"
#include "mime/codec_stream.h"
#include "mime/mime_part.h"

namespace zentrik::mime {

class CodecStream;

enum class MimeMode : int {
  kParseIfIdle = 0,
  kParseFile = 1,
  kParseMemory = 2,
  kBuildFile = 3,
  kBuildMemory = 4,
  kReset = 5,
};

// Event meanings; the owner's table gives them their numbers.
enum class MimeEvent : int { kHeader = 2, kProgress = 3 };

inline constexpr int kMimeInvalidPart = 280;
inline constexpr int kMimeUnknownVersion = 281;
inline constexpr int kMimeNoBoundary = 282;
inline constexpr int kMimeFileNotFound = 283;
inline constexpr int kMimeBusy = 284;
inline constexpr int kMimeNoTempFile = 285;
inline constexpr int kMimeCannotReadMessage = 286;

// One MIME message: header fields, media type and a flat list of parts, parsed from text
// or built into text by Process.
class MimeMessage : public EngineBase {
 public:
  static constexpr size_t kMaxBoundary = 80;

  MimeMessage();

  int Process(int mode);
  int Config(ConfigRequest& request, ConfigAnswer& answer) override;
  // True while a parse, a build or a decoding read runs.
  bool busy() const { return running_mode_ != 0 || decoding_; }

  int SetBoundary(std::string_view boundary);
  const std::string& boundary() const { return boundary_; }

  // Part list.
  int part_count() const { return static_cast<int>(parts_.size()); }
  int ResizeParts(int count);
  bool ValidPart(int index) const { return index >= 0 && index < part_count(); }
  // Null, with "Invalid PartIdx" as error text, for an invalid index.
  const MimePart* Part(int index);

  enum class PartText {
    kContentType,
    kContentTypeAttr,
    kContentId,
    kContentDisposition,
    kContentDispositionAttr,
    kFilename,
    kName,
    kHeaders
  };
  int SetPartText(int index, PartText field, std::string_view text);
  int SetPartEncoding(int index, int encoding);
  int SetPartFile(int index, std::string_view path);
  int SetPartData(int index, std::string_view bytes);
  // Decoding reads: the part's content as a file, or in memory.
  const std::string* GetPartDecodedFile(int index);
  int GetPartDecodedString(int index, std::string_view* out);

  // The fields of MessageHeaders by index; the setters fail with 432 outside the list.
  int GetHeaderCount() const;
  std::string GetHeaderField(int index) const;
  std::string GetHeaderValue(int index) const;
  int SetHeaderCount(int count);
  int SetHeaderField(int index, std::string_view name);
  int SetHeaderValue(int index, std::string_view value);

  // Plain fields.
  std::string message;  // the message bytes, or the message file's path
  std::string message_headers;
  std::string content_type;
  std::string content_type_attr;
  std::string temp_file_path;
  int pending_error = 0;
  bool force_multipart = false;
  bool include_headers = false;
  bool space_around_boundary = false;
  bool require_version_header = false;
  std::string_view boundary_prefix = "--boundary";
  uint32_t boundary_counter() const { return boundary_counter_; }

 private:
  int InvalidPart();
  int Parse(int mode);
  int ReadMessageHeaders(CodecStream& source);
  int ApplyMessageField(std::string_view name, std::string_view value, std::string_view params);
  int WalkMultipart(CodecStream& source);
  void ApplyPartField(MimePart& part, std::string_view name, std::string_view value,
                      std::string_view params);
  void FireHeader(std::string_view name, std::string_view value);
  void ReportProgress(int percent);
  CodecProgress ProgressCallback();
  int Build(int mode);
  void GenerateBoundary();
  uint64_t BuildCapacity() const;
  int WritePart(CodecStream& output, size_t index);
  int OpenPartSource(MimePart& part, std::unique_ptr<CodecStream>& source, std::string& temp1,
                     std::string& temp2);
  int DecodePart(const MimePart& part, CodecStream& source, CodecStream& output);

  std::vector<MimePart> parts_;
  std::string boundary_;
  uint32_t boundary_counter_ = 0;
  int parse_source_ = 0;
  int running_mode_ = 0;
  bool decoding_ = false;
  size_t writing_part_ = 0;
};

}  // namespace zentrik::mime

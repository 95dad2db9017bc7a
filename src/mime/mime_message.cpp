/*
 * Holds a message as header text, a media type and a vector of parts, and sends each requested
 * mode to parsing, building or clearing. The part setters clear the old error, check the index,
 * store the value and, except for raw header text, finish with WriteHeaders. Content given as a
 * file replaces content given as bytes and the reverse, and an encoding and media type are guessed
 * only when neither is set. Header access by index works directly on the text in message_headers.
 */
#include "mime/mime_message.h"

#include "mime/header_field_list.h"
#include "mime/jis_conversion.h"
#include "mime/mime_tables.h"
#include "platform/codepage.h"
#include "platform/file.h"

namespace zentrik::mime {
namespace {

constexpr std::string_view kInvalidPartText = "Invalid PartIdx";
constexpr std::string_view kOctetStream = "application/octet-stream";
constexpr char kDel = 127;

// The last component of a path. In charset mode 1 only a backslash that is not the second
// byte of a double-byte character separates folders.
std::string_view BaseName(std::string_view path, int charset_mode) {
  // The Shift-JIS character with bytes 83 5C ends in the code of a backslash; the lead byte check
  // keeps such a character whole. A forward slash does not separate folders in this mode.
  if (charset_mode == 1) {
    for (size_t i = path.size(); i-- > 1;) {
      if (path[i] == '\\' && !IsShiftJisLeadByte(static_cast<unsigned char>(path[i - 1])))
        return path.substr(i + 1);
    }
    return path;
  }
  // Both separators count here, so "C:\in/a.txt" gives "a.txt".
  size_t cut = path.find_last_of("\\/");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// Reads the first two bytes, so it must run before anything else is read from the file. A file
// shorter than two bytes has no mark.
bool StartsWithUtf16Mark(platform::File& file) {
  char mark[2] = {};
  uint32_t got = 0;
  if (!file.Read(mark, 2, &got) || got != 2) return false;
  return (mark[0] == '\xFF' && mark[1] == '\xFE') || (mark[0] == '\xFE' && mark[1] == '\xFF');
}

}  // namespace

MimeMessage::MimeMessage() = default;

// An event handler can call back into this object, so kParseIfIdle looks at running_mode_ before
// it parses from memory. The other modes are not checked here; the component does that in
// RunProcess.
int MimeMessage::Process(int mode) {
  ClearError();
  switch (static_cast<MimeMode>(mode)) {
    case MimeMode::kParseIfIdle:
      if (running_mode_ != 0) return kMimeBusy;
      return Parse(static_cast<int>(MimeMode::kParseMemory));
    case MimeMode::kParseFile:
    case MimeMode::kParseMemory:
      return Parse(mode);
    case MimeMode::kBuildFile:
    case MimeMode::kBuildMemory:
      return Build(mode);
    // The settings made through Config, such as temp_file_path and the flags, survive a reset.
    case MimeMode::kReset:
      boundary_.clear();
      content_type.clear();
      content_type_attr.clear();
      message.clear();
      message_headers.clear();
      parts_.clear();
      return 0;
  }
  // A number outside the enum changes nothing but the cleared error and counts as success.
  return 0;
}

int MimeMessage::Config(ConfigRequest& request, ConfigAnswer& answer) {
  if (request.Is("TempFilePath")) {
    if (request.is_query) return AnswerText(answer, temp_file_path);
    temp_file_path = request.value;
    return 0;
  }
  bool* flag = request.Is("IncludeHeaders")         ? &include_headers
               : request.Is("SpaceAroundBoundary")  ? &space_around_boundary
               : request.Is("RequireVersionHeader") ? &require_version_header
                                                    : nullptr;
  // Names not known here are left to the base class.
  if (!flag) return EngineBase::Config(request, answer);
  if (request.is_query) return AnswerBool(answer, *flag);
  *flag = request.ValueIsTrue();
  return 0;
}

int MimeMessage::SetBoundary(std::string_view boundary) {
  // Longer text is cut to 80 bytes without an error. The parser assigns boundary_ directly, so a
  // received boundary is not cut.
  boundary_ = boundary.substr(0, kMaxBoundary);
  return 0;
}

int MimeMessage::ResizeParts(int count) {
  // A negative count is ignored and still returns 0. Resizing can move the vector, so pointers
  // from Part must not be kept across it.
  if (count >= 0) parts_.resize(static_cast<size_t>(count));
  return 0;
}

int MimeMessage::InvalidPart() {
  mutable_error_text() = kInvalidPartText;
  return kMimeInvalidPart;
}

const MimePart* MimeMessage::Part(int index) {
  ClearError();
  if (!ValidPart(index)) {
    InvalidPart();
    return nullptr;
  }
  return &parts_[static_cast<size_t>(index)];
}

int MimeMessage::SetPartText(int index, PartText field, std::string_view text) {
  ClearError();
  if (!ValidPart(index)) return InvalidPart();
  MimePart& p = parts_[static_cast<size_t>(index)];
  // Raw header text returns early and skips WriteHeaders. This also means that target is set by
  // the time it is written through below.
  if (field == PartText::kHeaders) {
    p.headers = text;
    return 0;
  }
  std::string* target = nullptr;
  switch (field) {
    case PartText::kContentType:
      target = &p.content_type;
      break;
    case PartText::kContentTypeAttr:
      target = &p.content_type_attr;
      break;
    case PartText::kContentId:
      target = &p.content_id;
      break;
    case PartText::kContentDisposition:
      target = &p.content_disposition;
      break;
    case PartText::kContentDispositionAttr:
      target = &p.content_disposition_attr;
      break;
    case PartText::kFilename:
      target = &p.filename;
      // The UTF-8 form belongs to the name being replaced; kept, it would be read in place of the
      // new one.
      p.filename_utf8.clear();
      break;
    case PartText::kName:
      target = &p.name;
      p.name_utf8.clear();
      break;
    case PartText::kHeaders:
      break;
  }
  *target = text;
  return p.WriteHeaders(charset_mode());
}

int MimeMessage::SetPartEncoding(int index, int encoding) {
  ClearError();
  if (!ValidPart(index)) return InvalidPart();
  MimePart& p = parts_[static_cast<size_t>(index)];
  p.encoding = encoding;
  return p.WriteHeaders(charset_mode());
}

int MimeMessage::SetPartFile(int index, std::string_view path) {
  ClearError();
  if (!ValidPart(index)) return InvalidPart();
  MimePart& p = parts_[static_cast<size_t>(index)];
  // An empty path detaches the content and the description that came with it, without touching the
  // disk.
  if (path.empty()) {
    p.decoded_string.clear();
    p.decoded_file.clear();
    p.size = 0;
    p.encoding = 0;
    p.content_type.clear();
    p.name.clear();
    p.content_disposition.clear();
    p.filename.clear();
    return p.WriteHeaders(charset_mode());
  }
  platform::File file;
  uint64_t size = 0;
  bool ok = false;
  std::u16string wide = platform::ToUtf16(path, code_page(), &ok);
  // The file is opened before the part is changed, so a failure leaves the part as it was.
  if (!ok || !file.Open(wide, platform::FileOpen::kReadExisting) || !file.Size(&size)) {
    return Fail(kMimeFileNotFound, std::string("File not found: ").append(path));
  }
  // An encoding and type that went with in-memory bytes must not be carried over to the file;
  // clearing them lets the guess below run.
  if (!p.decoded_string.empty()) {
    p.encoding = 0;
    p.content_type.clear();
    p.decoded_string.clear();
  }
  p.decoded_file = path;
  p.size = size;
  // If the caller has set either one, nothing is guessed, and name, disposition and filename stay
  // untouched as well.
  if (p.encoding != 0 || !p.content_type.empty()) return p.WriteHeaders(charset_mode());
  std::string_view base = BaseName(path, charset_mode());
  p.encoding = kEncodingBase64;
  p.content_type = kOctetStream;
  // The last dot decides: "a.tar.gz" is looked up as "gz". Without a dot or a table row, base64
  // and the octet-stream type remain.
  if (size_t dot = base.rfind('.'); dot != std::string_view::npos) {
    if (auto row = FindExtensionType(base.substr(dot + 1))) {
      p.encoding = row->encoding;
      p.content_type = row->media_type;
    }
  }
  // UTF-16 text would be damaged by the line-end handling of quoted-printable.
  if (StartsWithUtf16Mark(file)) p.encoding = kEncodingBase64;
  p.name = base;
  p.content_disposition = "attachment";
  p.filename = base;
  return p.WriteHeaders(charset_mode());
}

int MimeMessage::SetPartData(int index, std::string_view bytes) {
  ClearError();
  if (!ValidPart(index)) return InvalidPart();
  MimePart& p = parts_[static_cast<size_t>(index)];
  // Name, disposition and filename described the file, so they go with it. A part that had no file
  // keeps them.
  if (!p.decoded_file.empty()) {
    p.encoding = 0;
    p.content_type.clear();
    p.name.clear();
    p.content_disposition.clear();
    p.filename.clear();
    p.decoded_file.clear();
  }
  p.decoded_string = bytes;
  p.size = bytes.size();
  if (p.encoding != 0 || !p.content_type.empty()) return p.WriteHeaders(charset_mode());
  bool del = false;
  bool binary = false;
  // The scan stops at the first binary byte, since nothing found later could change the choice.
  for (size_t i = bytes.size(); i-- > 0 && !binary;) {
    // Compared as signed bytes: 8-bit data counts as binary.
    auto c = static_cast<signed char>(bytes[i]);
    if (c == kDel) del = true;
    binary = c < 32 && c != '\r' && c != '\n' && c != '\t';
  }
  // Binary outranks DEL: byte E9 is -23 when signed and gives base64, "a" with a DEL gives
  // quoted-printable, and plain or empty data gives 7-bit.
  p.encoding = binary ? kEncodingBase64 : del ? kEncodingQuotedPrintable : kEncoding7Bit;
  p.content_type = binary ? kOctetStream : "text/plain";
  return p.WriteHeaders(charset_mode());
}

int MimeMessage::GetHeaderCount() const { return HeaderFieldCount(message_headers); }

std::string MimeMessage::GetHeaderField(int index) const {
  return HeaderFieldName(message_headers, index);
}

std::string MimeMessage::GetHeaderValue(int index) const {
  return HeaderFieldValue(message_headers, index);
}

int MimeMessage::SetHeaderCount(int count) { return SetHeaderFieldCount(message_headers, count); }

int MimeMessage::SetHeaderField(int index, std::string_view name) {
  int rc = SetHeaderFieldName(message_headers, index, name);
  // Only a bad index gets an error text here; other codes pass through unchanged.
  return rc == kInvalidHeaderIndex ? Fail(rc, kInvalidHeaderIndexText) : rc;
}

int MimeMessage::SetHeaderValue(int index, std::string_view value) {
  int rc = SetHeaderFieldValue(message_headers, index, value);
  return rc == kInvalidHeaderIndex ? Fail(rc, kInvalidHeaderIndexText) : rc;
}

void MimeMessage::FireHeader(std::string_view name, std::string_view value) {
  Raise(static_cast<int>(MimeEvent::kHeader),
        {EventArg::Int(0), EventArg::Text(name), EventArg::Bytes(value)});
}

// Parses, builds and decoding reads report progress from the streams that read their source.
CodecProgress MimeMessage::ProgressCallback() {
  // The callback holds this, so a stream that keeps it must not outlive the message.
  return [this](int percent) { ReportProgress(percent); };
}

void MimeMessage::ReportProgress(int percent) {
  int count = part_count();
  // In a build the percentage covers only the current part and is scaled to the whole message.
  // With 4 parts, part index 2 at 50 percent gives 200 / 4 + 50 / 4 = 62. The count test also
  // prevents a division by zero.
  if ((running_mode_ == 3 || running_mode_ == 4) && count > 0) {
    percent = static_cast<int>(writing_part_) * 100 / count + percent / count;
  }
  Raise(static_cast<int>(MimeEvent::kProgress), {EventArg::Int(percent)});
}

}  // namespace zentrik::mime

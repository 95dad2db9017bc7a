#include "mime/smtp/file_mailer_engine.h"

#include "framework/config_table.h"
#include "mime/jis_conversion.h"
#include "mime/mime_tables.h"
#include "platform/file.h"

namespace zentrik::smtp {
namespace {

constexpr char kBadIndexText[] = "Invalid attachment index (out of range).";

// Keeps the error text of the operation across the clean-up that follows it.
class KeepErrorText {
 public:
  explicit KeepErrorText(EngineBase& e) : engine_(e), text_(e.last_error_text()) {}
  ~KeepErrorText() { engine_.mutable_error_text() = text_; }

 private:
  EngineBase& engine_;
  std::string text_;
};

}  // namespace

FileMailerEngine::FileMailerEngine() { mime_.Process(static_cast<int>(mime::MimeMode::kReset)); }

FileMailerEngine::~FileMailerEngine() = default;

int FileMailerEngine::SetMailerText(std::string_view text) {
  if (!text.empty()) {
    if (const int code = Guarded(); code != 0) return code;
  }
  if (charset_mode() == 1) {
    text_.clear();
    mime::ConvertShiftJisToJis(text_, text);
  } else {
    text_.assign(text);
  }
  return 0;
}

int FileMailerEngine::SetExtraHeaders(std::string_view text) {
  extra_headers_.assign(text);
  if (!extra_headers_.empty() && !extra_headers_.ends_with("\r\n")) extra_headers_.append("\r\n");
  return 0;
}

std::string FileMailerEngine::ExtraHeadersForMime() const {
  std::string h = extra_headers_;
  while (h.ends_with("\r\n\r\n")) h.resize(h.size() - 2);
  if (h == "\r\n") h.clear();
  return h;
}

int FileMailerEngine::AddAttachment(std::string_view path) {
  if (const int code = Guarded(); code != 0) return code;
  attachments_.push_back({std::string(path), {}, {}});
  return 0;
}

int FileMailerEngine::SetAttachmentCount(int count) {
  if (const int code = Guarded(); code != 0) return code;
  if (count >= 0) attachments_.resize(static_cast<size_t>(count));
  return 0;
}

int FileMailerEngine::CheckAttachmentIndex(int index) {
  ClearError();
  if (index >= 0 && index < attachment_count()) return 0;
  return Fail(kBadAttachmentIndex, kBadIndexText);
}

int FileMailerEngine::SetAttachmentFile(int index, std::string_view path) {
  if (const int code = Guarded(); code != 0) return code;
  if (const int code = CheckAttachmentIndex(index); code != 0) return code;
  attachments_[index].path.assign(path);
  return 0;
}

int FileMailerEngine::SetAttachmentName(int index, std::string_view name) {
  if (const int code = Guarded(); code != 0) return code;
  if (const int code = CheckAttachmentIndex(index); code != 0) return code;
  attachments_[index].name.assign(name);
  return 0;
}

int FileMailerEngine::Compose(std::string& temp_path, const std::string* part_zero_headers) {
  if (composed_) return 0;
  const int mode_before = charset_mode();
  // The texts were converted when they were set: no second conversion below.
  set_charset_mode(0);
  std::string headers = extra_headers_;
  const int code = ComposeParts(temp_path, part_zero_headers, mode_before, headers);
  if (code == 0) {
    composed_ = true;
    other_headers() = headers;
  }
  set_charset_mode(static_cast<uint8_t>(mode_before));
  if (last_error_text().empty()) mutable_error_text() = mime_.last_error_text();
  return code;
}

int FileMailerEngine::ComposeParts(std::string& temp_path, const std::string* part_zero_headers,
                                   int charset_mode_before, std::string& headers) {
  mime_.temp_file_path = temp_file_path_;
  mime_.set_code_page(code_page());
  message_file() = DualText();
  if (attachments_.empty()) return SetMessageText(text_);
  mime_.Process(static_cast<int>(mime::MimeMode::kReset));
  if (const int code = mime_.ResizeParts(attachment_count() + 1); code != 0) return code;
  using Field = mime::MimeMessage::PartText;
  if (const int code = mime_.SetPartData(0, text_); code != 0) return code;
  if (part_zero_headers != nullptr) {
    // A nested body built by the caller goes in as it is; its headers say what it is.
    mime_.SetPartEncoding(0, mime::kEncoding7Bit);
    mime_.SetPartText(0, Field::kHeaders, *part_zero_headers);
  } else if (charset_mode_before == 1) {
    mime_.SetPartEncoding(0, mime::kEncoding7Bit);
    mime_.SetPartText(0, Field::kContentType, "text/plain; charset=\"iso-2022-jp\"");
  } else {
    mime_.SetPartEncoding(0, message_text_encoding_);
    std::string type = "text/plain";
    if (!charset().empty()) type.append("; charset=\"").append(charset()).append("\"");
    mime_.SetPartText(0, Field::kContentType, type);
  }
  for (int i = 0; i < attachment_count(); ++i) {
    const Attachment& a = attachments_[i];
    if (const int code = mime_.SetPartFile(i + 1, a.path); code != 0) return code;
    if (const int code = mime_.SetPartText(i + 1, Field::kName, a.name); code != 0) return code;
    if (override_filename_) {
      if (const int code = mime_.SetPartText(i + 1, Field::kFilename, a.name); code != 0)
        return code;
    }
    if (!a.type.empty()) {
      if (const int code = mime_.SetPartText(i + 1, Field::kContentType, a.type); code != 0)
        return code;
    }
  }
  SetMessageText(kMimePreamble);
  if (platform::CreateTempFileName(temp_path, "fml", temp_file_path_) != 0)
    return Fail(kNoTempFile, "Can't create temp file.");
  mime_.message = temp_path;
  if (const int code = mime_.Process(static_cast<int>(mime::MimeMode::kBuildFile)); code != 0)
    return code;
  message_file().SetNarrow(temp_path);
  headers = ExtraHeadersForMime() + mime_.message_headers;
  return 0;
}

void FileMailerEngine::CleanUp(const std::string& temp_path) {
  KeepErrorText keep(*this);
  composed_ = false;
  text_.clear();
  SetMessageText({});
  body_preamble().clear();
  if (!temp_path.empty()) platform::DeleteFileNamed(temp_path);
  message_file() = DualText();
}

int FileMailerEngine::Send(int action) {
  ClearError();
  if (action == 0) {
    // The running send releases its own state when it returns.
    if (!busy_sending()) {
      composed_ = false;
      SetMessageText({});
    }
    return DoAction(0);
  }
  if (busy_sending()) return Fail(kActionBusy, kBusyText);
  if (action != 1) return 0;
  sending_ = true;
  std::string temp_path;
  int code = Compose(temp_path, nullptr);
  if (code == 0) code = DoAction(static_cast<int>(Action::kSend));
  CleanUp(temp_path);
  sending_ = false;
  return code;
}

int FileMailerEngine::Queue(std::string_view folder, std::string* name) {
  ClearError();
  // The running mail would lose its text and attachments.
  if (busy_sending() || !idle()) return Fail(kActionBusy, kBusyText);
  queuing_ = true;
  std::string temp_path;
  int code = Compose(temp_path, nullptr);
  if (code == 0) code = QueueMessage(folder, name);
  CleanUp(temp_path);
  queuing_ = false;
  return code;
}

struct FileMailerEngine::Settings {
  static int AttachmentType(FileMailerEngine& e, ConfigRequest& r, ConfigAnswer& a) {
    if (const int code = e.CheckAttachmentIndex(r.index); code != 0) return code;
    std::string& type = e.attachments_[r.index].type;
    if (r.is_query) return e.AnswerText(a, type);
    type = r.value;
    return 0;
  }
  static const Setting<FileMailerEngine> kTable[4];
};

const Setting<FileMailerEngine> FileMailerEngine::Settings::kTable[4] = {
    TextSetting<FileMailerEngine, &FileMailerEngine::temp_file_path_>("TempFilePath"),
    UpperBoolSetting<FileMailerEngine, &FileMailerEngine::override_filename_>("OverrideFilename"),
    {"AttachmentType", &FileMailerEngine::Settings::AttachmentType},
    IntSetting<FileMailerEngine, &FileMailerEngine::message_text_encoding_>("MessageTextEncoding"),
};

int FileMailerEngine::Config(ConfigRequest& request, ConfigAnswer& answer) {
  return RunSettings(*this, Settings::kTable, request, answer,
                     [&] { return SmtpEngine::Config(request, answer); });
}

}  // namespace zentrik::smtp

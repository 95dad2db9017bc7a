#pragma once
// The SMTP engine with a message text, file attachments and extra header lines of its own.
// Just before a message goes out they are composed into a multipart/mixed MIME message in a
// temporary file, which the SMTP engine's unchanged transaction or queue writer carries. A
// message without attachments goes out as a plain text.

#include <string>
#include <string_view>
#include <vector>

#include "mime/mime_message.h"
#include "mime/smtp/smtp_engine.h"

namespace zentrik::smtp {

inline constexpr int kBadAttachmentIndex = 169;
inline constexpr int kNoTempFile = 170;

class FileMailerEngine : public SmtpEngine {
 public:
  FileMailerEngine();
  ~FileMailerEngine() override;

  int Config(ConfigRequest& request, ConfigAnswer& answer) override;

  int SetMailerText(std::string_view text);
  const std::string& mailer_text() const { return text_; }
  int SetExtraHeaders(std::string_view text);
  const std::string& extra_headers() const { return extra_headers_; }

  int AddAttachment(std::string_view path);
  int attachment_count() const { return static_cast<int>(attachments_.size()); }
  int SetAttachmentCount(int count);
  int SetAttachmentFile(int index, std::string_view path);
  int SetAttachmentName(int index, std::string_view name);
  const std::string& AttachmentFile(int index) const { return attachments_[index].path; }
  const std::string& AttachmentName(int index) const { return attachments_[index].name; }
  int CheckAttachmentIndex(int index);

  // Composes the message; `temp_path` receives the temporary file's path when one is made.
  virtual int Compose(std::string& temp_path, const std::string* part_zero_headers);
  virtual int Send(int action);
  virtual int Queue(std::string_view folder, std::string* name);

 protected:
  // Empties the composed state once a send or queue is over.
  void CleanUp(const std::string& temp_path);
  bool composed() const { return composed_; }
  bool busy_sending() const { return sending_ || queuing_; }
  void set_queuing(bool on) { queuing_ = on; }
  std::string& text() { return text_; }
  mime::MimeMessage& mime() { return mime_; }
  const std::string& temp_file_path() const { return temp_file_path_; }
  int message_text_encoding() const { return message_text_encoding_; }
  // The extra headers without trailing empty lines, to which the MIME lines are appended.
  std::string ExtraHeadersForMime() const;

 private:
  struct Settings;
  struct Attachment {
    std::string path;
    std::string name;
    std::string type;
  };
  int ComposeParts(std::string& temp_path, const std::string* part_zero_headers,
                   int charset_mode_before, std::string& headers);
  int Guarded() { return composed_ ? Fail(kActionBusy, kBusyText) : 0; }

  bool sending_ = false;
  bool queuing_ = false;
  std::vector<Attachment> attachments_;
  std::string text_;
  mime::MimeMessage mime_;
  std::string extra_headers_;
  bool composed_ = false;
  bool override_filename_ = false;
  std::string temp_file_path_;
  int message_text_encoding_ = 1;
};

// The preamble before the first boundary, which MIME readers ignore.
inline constexpr char kMimePreamble[] = "\r\nThis is a message encoded in MIME format.\r\n\r\n";

}  // namespace zentrik::smtp

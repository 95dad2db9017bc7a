#include "mime/smtp/html_mailer_engine.h"

#include "framework/text/encoders.h"
#include "mime/jis_conversion.h"
#include "mime/mime_tables.h"
#include "platform/file.h"

namespace zentrik::smtp {
namespace {

using Field = mime::MimeMessage::PartText;

// "%" and two hexadecimal digits give a byte, "+" a blank.
std::string UrlDecoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out.push_back(' ');
    } else if (text[i] == '%' && HexPairToInt(text.substr(i + 1)) >= 0) {
      out.push_back(static_cast<char>(HexPairToInt(text.substr(i + 1))));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::string CharsetParameter(const std::string& charset) {
  return charset.empty() ? std::string() : "; charset=\"" + charset + "\"";
}

}  // namespace

HtmlMailerEngine::HtmlMailerEngine() {
  parser_.SetSink(this);
  parser_.Settings().validate = false;
  parser_.Settings().build_dom = false;
  parser_.Settings().html_comments = true;
  alternative_.Process(static_cast<int>(mime::MimeMode::kReset));
  related_.Process(static_cast<int>(mime::MimeMode::kReset));
  ScanHtml();
}

HtmlMailerEngine::~HtmlMailerEngine() = default;

int HtmlMailerEngine::SetImageCount(int count) {
  if (count < 0 || count > static_cast<int>(kMaxReferences)) return kOutOfMemory;
  image_types_.resize(static_cast<size_t>(count));
  images_.resize(static_cast<size_t>(count));
  return 0;
}

int HtmlMailerEngine::CheckImageIndex(int i) {
  if (images_.empty()) return Fail(kBadAttachmentIndex, "No images available.");
  if (i < 0 || i >= image_count()) return Fail(kBadAttachmentIndex, "Invalid image index.");
  return 0;
}

int HtmlMailerEngine::ResetHeaders() {
  SetExtraHeaders({});
  if (const int code = SetAttachmentCount(0); code != 0) return code;
  return DoAction(static_cast<int>(Action::kReset));
}

int HtmlMailerEngine::BuildAlternative() {
  alternative_.temp_file_path = temp_file_path();
  alternative_.set_code_page(code_page());
  alternative_.Process(static_cast<int>(mime::MimeMode::kReset));
  const bool has_html = !html_body_.empty();
  if (const int code = alternative_.ResizeParts(has_html ? 2 : 1); code != 0) return code;
  alternative_.force_multipart = true;
  alternative_.content_type = "multipart/alternative";
  const bool jis = charset_mode() == 1;
  std::string plain = plain_text_, html = html_body_;
  if (jis) {
    plain.clear();
    mime::ConvertShiftJisToJis(plain, plain_text_);
    // The HTML part is labelled iso-2022-jp: its bytes must be that too.
    html.clear();
    mime::ConvertShiftJisToJis(html, html_body_);
  }
  const std::string parameter = jis ? "; charset=\"iso-2022-jp\"" : CharsetParameter(charset());
  alternative_.SetPartEncoding(0, message_text_encoding());
  if (const int code = alternative_.SetPartData(0, plain); code != 0) return code;
  alternative_.SetPartText(0, Field::kContentType, "text/plain" + parameter);
  if (has_html) {
    alternative_.SetPartEncoding(1, message_text_encoding());
    if (const int code = alternative_.SetPartData(1, html); code != 0) return code;
    alternative_.SetPartText(1, Field::kContentType, "text/html" + parameter);
  }
  return alternative_.Process(static_cast<int>(mime::MimeMode::kBuildMemory));
}

int HtmlMailerEngine::BuildRelated() {
  related_.temp_file_path = temp_file_path();
  related_.set_code_page(code_page());
  related_.Process(static_cast<int>(mime::MimeMode::kReset));
  related_.content_type = "multipart/related";
  const int parts = std::max<int>(2, image_count() + static_cast<int>(linked_files_.size()) + 1);
  if (const int code = related_.ResizeParts(parts); code != 0) return code;
  if (const int code = related_.SetPartData(0, alternative_.message); code != 0) return code;
  // The nested body is copied as it is: its own headers describe it.
  related_.SetPartEncoding(0, mime::kEncoding7Bit);
  related_.SetPartText(
      0, Field::kHeaders,
      "Content-Type: multipart/alternative; " + alternative_.content_type_attr + "\r\n\r\n");
  int p = 1;
  for (int i = 0; i < image_count(); ++i, ++p) {
    if (const int code = related_.SetPartFile(p, UrlDecoded(images_[i].name)); code != 0)
      return code;
    related_.SetPartText(p, Field::kContentId, "<" + images_[i].id + ">");
    related_.SetPartEncoding(p, mime::kEncodingBase64);
    related_.SetPartText(p, Field::kContentType,
                         static_cast<size_t>(i) < image_types_.size() ? image_types_[i] : "");
    related_.SetPartText(p, Field::kContentDisposition, "inline");
  }
  for (const Reference& file : linked_files_) {
    if (const int code = related_.SetPartFile(p, UrlDecoded(file.name)); code != 0) return code;
    related_.SetPartText(p++, Field::kContentId, "<" + file.id + ">");
  }
  if (images_.empty() && linked_files_.empty()) related_.ResizeParts(1);
  return related_.Process(static_cast<int>(mime::MimeMode::kBuildMemory));
}

int HtmlMailerEngine::ComposeHtml(std::string& temp_path) {
  ClearError();
  int code = BuildAlternative();
  if (code == 0) code = BuildRelated();
  if (code == 0) {
    set_charset_mode(0);
    if (attachment_count() > 0) {
      const std::string part_zero = related_.message_headers + "\r\n\r\n";
      code = SetMailerText(related_.message);
      if (code == 0) code = Compose(temp_path, &part_zero);
    } else {
      body_preamble() = kMimePreamble;
      code = SetMessageText(related_.message);
      other_headers() = ExtraHeadersForMime() + related_.message_headers;
    }
  }
  if (last_error_text().empty()) mutable_error_text() = alternative_.last_error_text();
  if (last_error_text().empty()) mutable_error_text() = related_.last_error_text();
  return code;
}

void HtmlMailerEngine::CleanUpHtml(const std::string& temp_path, int charset_mode_before) {
  const std::string text = last_error_text();
  set_charset_mode(static_cast<uint8_t>(charset_mode_before));
  alternative_.Process(static_cast<int>(mime::MimeMode::kReset));
  related_.Process(static_cast<int>(mime::MimeMode::kReset));
  CleanUp(temp_path);
  mutable_error_text() = text;
}

int HtmlMailerEngine::Send(int action) {
  const int mode_before = charset_mode();
  ClearError();
  if (action == 0) {
    TcpConnection::SetConnected(false);
    // The running send releases its own state when it returns.
    if (busy_) return DoAction(0);
    return FileMailerEngine::Send(0);
  }
  if (busy_ || busy_sending()) return Fail(kActionBusy, kBusyText);
  if (action != 1) return 0;
  if (const int code = CheckScan(); code != 0) return code;
  busy_ = true;
  std::string temp_path;
  int code = 0;
  if (html_body_.empty() && attachment_count() == 0) {
    code = SetMessageText(plain_text_);
    other_headers() = extra_headers();
  } else {
    code = ComposeHtml(temp_path);
  }
  if (code == 0) code = DoAction(static_cast<int>(Action::kSend));
  CleanUpHtml(temp_path, mode_before);
  busy_ = false;
  return code;
}

int HtmlMailerEngine::Queue(std::string_view folder, std::string* name) {
  const int mode_before = charset_mode();
  ClearError();
  if (busy_ || busy_sending() || !idle()) return Fail(kActionBusy, kBusyText);
  if (const int code = CheckScan(); code != 0) return code;
  set_queuing(true);
  std::string temp_path;
  int code = ComposeHtml(temp_path);
  if (code == 0) code = QueueMessage(folder, name);
  CleanUpHtml(temp_path, mode_before);
  set_queuing(false);
  return code;
}

}  // namespace zentrik::smtp

#pragma once
// The FileMailer engine for HTML mail. The HTML is scanned with the XML parser in its HTML
// mode: references to local images, linked style files and background images become "cid:"
// references to parts of the message, and a plain-text version is derived. At send time the
// message is built from the outside in: [multipart/mixed with the attachments:]
// multipart/related [with images or linked files] holding multipart/alternative (plain text,
// then HTML), then one part per image and per linked file.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mime/smtp/file_mailer_engine.h"
#include "xml/xml_event_sink.h"
#include "xml/xml_push_parser.h"

namespace zentrik::smtp {

class HtmlMailerEngine : public FileMailerEngine, public xml::XmlEventSink {
 public:
  static constexpr size_t kMaxReferences = 256;

  HtmlMailerEngine();
  ~HtmlMailerEngine() override;

  int SetHtmlText(std::string_view text);
  const std::string& html_body() const { return html_body_; }
  int SetHtmlFile(std::string_view path);
  const std::string& html_file() const { return html_file_; }
  void SetPlainText(std::string_view text) { plain_text_.assign(text); }
  const std::string& plain_text() const { return plain_text_; }
  bool parse_html = true;
  int ScanHtml();

  struct Reference {
    std::string name;  // as the HTML gives it
    std::string id;    // the content id
  };
  int image_count() const { return static_cast<int>(images_.size()); }
  int SetImageCount(int count);
  Reference& image(int i) { return images_[static_cast<size_t>(i)]; }
  std::string& image_type(int i) { return image_types_[static_cast<size_t>(i)]; }
  int CheckImageIndex(int i);

  int ResetHeaders();
  int Send(int action) override;
  int Queue(std::string_view folder, std::string* name) override;

  // The scanner's handlers.
  int Characters(std::string_view text) override;
  int Comment(std::string_view text) override;
  int EndElement(std::string_view, std::string_view local_name, std::string_view, int) override;
  int EndPrefixMapping(std::string_view) override { return 0; }
  int Error(int code, std::string_view text) override;
  int EvaluateEntity(std::string_view name, std::string& value) override;
  int IgnorableWhitespace(std::string_view text) override;
  int Meta(std::string_view text) override;
  int ProcessingInstruction(std::string_view text) override;
  int SpecialSection(std::string_view keyword, std::string_view content) override;
  int StartElement(std::string_view, std::string_view local_name, std::string_view, int) override;
  int StartPrefixMapping(std::string_view, std::string_view) override { return 0; }
  int CharacterHook(unsigned char) override { return 0; }
  bool WantsCharacterHook() const override { return false; }

 private:
  int ComposeHtml(std::string& temp_path);
  int BuildAlternative();
  int BuildRelated();
  int ReadHtmlFile();
  // The scan's failure at one of the parser's bounds, again: the HTML past it is not in the
  // message, so no message may go out.
  int CheckScan();
  void WriteAttribute(std::string_view element, std::string_view name, std::string_view value);
  // The content id of a reference, added to the list when new; empty when the list is full.
  std::string Embed(std::vector<Reference>& list, std::string_view reference, bool image);
  void CleanUpHtml(const std::string& temp_path, int charset_mode_before);

  bool busy_ = false;
  bool in_pre_ = false;
  std::string scan_limit_text_;  // set when the last scan stopped at a bound
  std::vector<Reference> images_;
  std::vector<std::string> image_types_;
  std::vector<Reference> linked_files_;
  std::string plain_text_;
  std::string html_body_;
  std::string html_text_;
  std::string html_file_;
  mime::MimeMessage alternative_;
  mime::MimeMessage related_;
  xml::XmlPushParser parser_;
};

// Every byte that is not an ASCII letter or digit becomes its decimal value.
std::string MakeContentId(std::string_view text);
// The media type of a file extension, "application/binary" when unknown, empty for none.
std::string ContentTypeForExtension(std::string_view extension);

}  // namespace zentrik::smtp

// The scan of the HTML: the parser's events rebuild the HTML with "cid:" references and
// derive the plain-text alternative.
#include <cctype>

#include "mime/jis_conversion.h"
#include "mime/mime_tables.h"
#include "mime/smtp/html_mailer_engine.h"
#include "platform/file.h"
#include "platform/folder.h"
#include "xml/xml_codes.h"

namespace zentrik::smtp {
namespace {

// Bytes that stand for the five named entities until the handlers write them out.
enum Marker : char { kLt = 1, kGt = 2, kAmp = 3, kNbsp = 4, kQuot = 5 };
constexpr std::string_view kEntities[] = {"", "&lt;", "&gt;", "&amp;", "&nbsp;", "&quot;"};
constexpr char kCharacters[] = {0, '<', '>', '&', ' ', '"'};
constexpr size_t kFileBlock = 2048;

bool IsMarker(char c) { return c >= kLt && c <= kQuot; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

bool IsAny(std::string_view name, std::initializer_list<std::string_view> names) {
  for (const auto n : names)
    if (SameName(name, n)) return true;
  return false;
}

void AppendWithEntities(std::string& out, std::string_view text) {
  for (const char c : text) {
    if (IsMarker(c))
      out.append(kEntities[static_cast<unsigned char>(c)]);
    else
      out.push_back(c);
  }
}

std::string WithCharacters(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (IsMarker(c)) c = kCharacters[static_cast<unsigned char>(c)];
  return out;
}

bool IsAbsolutePath(std::string_view path) {
  return (!path.empty() && (path[0] == '\\' || path[0] == '/')) ||
         (path.size() > 1 && path[1] == ':');
}

}  // namespace

std::string MakeContentId(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (std::isalnum(b) && b < 128)
      out.push_back(c);
    else
      out.append(std::to_string(b));
  }
  return out;
}

std::string ContentTypeForExtension(std::string_view extension) {
  if (extension.empty()) return {};
  if (extension[0] == '.') extension.remove_prefix(1);
  if (extension.empty()) return {};
  const auto row = mime::FindExtensionType(extension);
  return row ? std::string(row->media_type) : "application/binary";
}

int HtmlMailerEngine::SetHtmlText(std::string_view text) {
  html_text_.assign(text);
  return ScanHtml();
}

int HtmlMailerEngine::SetHtmlFile(std::string_view path) {
  html_file_.assign(path);
  if (path.empty()) return 0;
  const size_t sep = path.find_last_of("\\/");
  std::string folder(path);
  if (sep == 0) {
    folder = "\\";
  } else if (sep != std::string_view::npos) {
    folder.assign(path.substr(0, sep));
  }
  if (folder.size() == 2 && folder[1] == ':') folder.push_back('\\');
  platform::SetCurrentFolder(folder);
  return ScanHtml();
}

int HtmlMailerEngine::ScanHtml() {
  scan_limit_text_.clear();
  plain_text_.clear();
  html_body_.clear();
  images_.clear();
  image_types_.clear();
  linked_files_.clear();
  in_pre_ = false;
  if (!parse_html) {
    html_body_ = html_text_;
    return 0;
  }
  if (html_text_.empty() && html_file_.empty()) return 0;
  parser_.Reset();
  parser_.Settings().charset_mode = charset_mode();
  // Markup errors leave the scan going; a bound of the parser stops it where it is reached.
  int code = parser_.Input(html_text_) == xml::kXmlLimitReached ? xml::kXmlLimitReached : 0;
  if (code == 0 && !html_file_.empty()) code = ReadHtmlFile();
  if (code == xml::kXmlLimitReached) scan_limit_text_ = parser_.ErrorText();
  parser_.Finish();
  if (charset_mode() == 1) {
    std::string converted;
    mime::ConvertShiftJisToJis(converted, plain_text_);
    plain_text_ = std::move(converted);
  }
  return code == xml::kXmlLimitReached ? CheckScan() : code;
}

int HtmlMailerEngine::CheckScan() {
  return scan_limit_text_.empty() ? 0 : Fail(xml::kXmlLimitReached, scan_limit_text_);
}

int HtmlMailerEngine::ReadHtmlFile() {
  // A relative name is found in the file's folder, now the current directory; an absolute
  // one by its full path, so that a missing folder never picks a file elsewhere.
  std::string name = html_file_;
  if (!IsAbsolutePath(name)) {
    const size_t sep = name.find_last_of("\\/");
    if (sep != std::string::npos) name.erase(0, sep + 1);
  }
  platform::File file;
  uint64_t size = 0;
  if (!file.Open(name, platform::FileOpen::kReadExisting) || !file.Size(&size))
    return Fail(kCannotOpenFile, "Can't open HTMLFile.");
  std::string block(kFileBlock, '\0');
  for (uint64_t done = 0; done < size;) {
    uint32_t got = 0;
    if (!file.Read(block.data(), kFileBlock, &got)) return kFileReadFailed;
    if (got == 0) break;
    done += got;
    if (const int code = parser_.Input(std::string_view(block.data(), got)); code != 0) return code;
  }
  return 0;
}

// --- Handlers -------------------------------------------------------------------------------

int HtmlMailerEngine::Characters(std::string_view text) {
  bool last_space =
      !plain_text_.empty() && (plain_text_.back() == ' ' || plain_text_.back() == '\n');
  size_t run = 0;  // plain bytes are appended in runs
  auto flush = [&](size_t end) {
    if (end > run) {
      plain_text_.append(text.substr(run, end - run));
      html_body_.append(text.substr(run, end - run));
    }
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char b = text[i];
    const bool marker = IsMarker(b);
    const bool space = b == '\t' || b == '\n' || b == '\r' || b == ' ';
    if (!marker && !space) {
      last_space = false;
      continue;
    }
    flush(i);
    run = i + 1;
    if (marker) {
      plain_text_.push_back(kCharacters[static_cast<unsigned char>(b)]);
      html_body_.append(kEntities[static_cast<unsigned char>(b)]);
      last_space = b == kNbsp;
      continue;
    }
    html_body_.push_back(b);
    if (in_pre_)
      plain_text_.push_back(b);
    else if (!last_space)
      plain_text_.push_back(' ');
    last_space = true;
  }
  flush(text.size());
  return 0;
}

int HtmlMailerEngine::Comment(std::string_view text) {
  html_body_.append("<!--").append(text).append("-->");
  return 0;
}

int HtmlMailerEngine::EndElement(std::string_view, std::string_view local_name, std::string_view,
                                 int) {
  if (SameName(local_name, "PRE")) in_pre_ = false;
  html_body_.append("</").append(local_name).append(">");
  return 0;
}

int HtmlMailerEngine::Error(int code, std::string_view text) { return FireError(code, text); }

int HtmlMailerEngine::EvaluateEntity(std::string_view name, std::string& value) {
  static constexpr std::string_view kNames[] = {"LT", "GT", "AMP", "NBSP", "QUOT"};
  for (int i = 0; i < 5; ++i)
    if (SameName(name, kNames[i])) value.assign(1, static_cast<char>(kLt + i));
  return 0;
}

int HtmlMailerEngine::IgnorableWhitespace(std::string_view text) {
  if (!plain_text_.empty() && plain_text_.back() != ' ' && plain_text_.back() != '\n')
    plain_text_.push_back(' ');
  html_body_.append(text);
  return 0;
}

int HtmlMailerEngine::Meta(std::string_view text) {
  html_body_.append("<!").append(text).append(">");
  return 0;
}

int HtmlMailerEngine::ProcessingInstruction(std::string_view text) {
  html_body_.append("<?").append(text).append(">");
  return 0;
}

int HtmlMailerEngine::SpecialSection(std::string_view keyword, std::string_view content) {
  html_body_.append("<![ ").append(keyword).append(" [").append(content).append("]]>");
  return 0;
}

int HtmlMailerEngine::StartElement(std::string_view, std::string_view local_name, std::string_view,
                                   int) {
  html_body_.append("<").append(local_name);
  if (SameName(local_name, "PRE")) in_pre_ = true;
  for (uint32_t i = 0; i < parser_.AttrCount(); ++i)
    WriteAttribute(local_name, parser_.GetAttrName(i), parser_.GetAttrValue(i));
  html_body_.append(">");
  if (SameName(local_name, "P"))
    plain_text_.append("\r\n\r\n");
  else if (IsAny(local_name, {"BR", "LI", "DT", "DD", "UL", "DIV"}) ||
           (local_name.size() == 2 &&
            std::toupper(static_cast<unsigned char>(local_name[0])) == 'H' &&
            local_name[1] >= '1' && local_name[1] <= '9'))
    plain_text_.append("\r\n");
  return 0;
}

void HtmlMailerEngine::WriteAttribute(std::string_view element, std::string_view name,
                                      std::string_view value) {
  html_body_.append(" ").append(name);
  if (value.empty()) return;
  const char quote = value.find('"') != std::string_view::npos ||
                             value.find(static_cast<char>(kQuot)) != std::string_view::npos
                         ? '\''
                         : '"';
  html_body_.append("=").push_back(quote);
  const bool remote = value.find("://") != std::string_view::npos;
  std::string id;
  const bool image_src =
      SameName(element, "IMG") && SameName(name, "SRC") && !remote && value.substr(0, 5) != "data:";
  const bool linked =
      (SameName(element, "LINK") && SameName(name, "HREF") && !remote && value[0] != '/') ||
      (IsAny(element, {"BODY", "TABLE", "TD", "TH"}) && SameName(name, "BACKGROUND") && !remote);
  if (image_src) id = Embed(images_, value, true);
  if (linked) id = Embed(linked_files_, value, false);
  if (!id.empty())
    html_body_.append("cid:").append(id);
  else
    AppendWithEntities(html_body_, value);
  html_body_.push_back(quote);
}

std::string HtmlMailerEngine::Embed(std::vector<Reference>& list, std::string_view value,
                                    bool image) {
  // A reference names a file: its entities are the characters they stand for.
  const std::string reference = WithCharacters(value);
  for (const Reference& r : list)
    if (r.name == reference) return r.id;
  // A full list leaves the reference unchanged.
  if (list.size() >= kMaxReferences) return {};
  list.push_back({reference, MakeContentId(reference)});
  if (image) {
    const size_t dot = reference.rfind('.');
    image_types_.push_back(
        ContentTypeForExtension(dot == std::string::npos ? "" : reference.substr(dot)));
  }
  return list.back().id;
}

}  // namespace zentrik::smtp

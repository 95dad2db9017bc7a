// Message texts, parts and headers read from the literal of a FETCH reply line by line, into
// memory or the LocalFile, decoded and converted when asked; and the header pairs as text.
#include "framework/text/charsets.h"
#include "framework/text/encoders.h"
#include "framework/text/string_helpers.h"
#include "framework/text/text_ops.h"
#include "mail/imap/imap_engine.h"
#include "mime/encoded_words.h"
#include "mime/jis_conversion.h"

namespace zentrik::mail {

namespace {

bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/' || c == '=';
}

// Whether a FETCH item name answers the requested item (a partial fetch adds "<origin>").
bool ItemMatches(std::string_view name, std::string_view wanted) {
  if (name.size() < wanted.size() || !EqualsNoCase(name.substr(0, wanted.size()), wanted))
    return false;
  return name.size() == wanted.size() || name[wanted.size()] == '<';
}

constexpr size_t kFileWriteBlock = 65536;

}  // namespace

int ImapEngine::FlushLocalFile() {
  if (file_buffer_.empty()) return 0;
  const int code = WriteLocalFile(file_buffer_);
  file_buffer_.clear();
  return code;
}

bool ImapEngine::FindFetchItem(FetchItem& item) {
  ImapReply line;
  line.text = acc_.text;
  size_t announced = std::string::npos;
  size_t size = 0, open = 0;
  if (AnnouncedLiteral(line.text, &size, &open) == LiteralAnnouncement::kSize) {
    announced = size;
    line.text.resize(open);
  }
  ImapReplyReader reader(line);
  reader.Next();
  reader.Next();
  reader.Next();
  const ImapValue items = reader.Next();
  std::vector<std::string> wanted;
  if (current_action_ == kFetchHeaders) {
    wanted = {"RFC822.HEADER", "BODY[HEADER]"};
  } else if (current_action_ == kFetchText) {
    wanted = {"RFC822.TEXT", "BODY[TEXT]", "BODY[]"};
  } else {
    wanted = {"BODY[" + part_id + "]"};
  }
  for (size_t i = 0; i < items.items.size(); i += 2) {
    const std::string_view name = items.items[i].Str();
    bool match = false;
    for (const std::string& w : wanted) match = match || ItemMatches(name, w);
    if (!match) continue;
    if (i + 1 >= items.items.size()) {
      if (announced == std::string::npos) return false;
      item.kind = FetchItem::Kind::kLiteral;
      item.size = announced;
      return true;
    }
    const ImapValue& value = items.items[i + 1];
    if (value.IsNil()) {
      item.kind = FetchItem::Kind::kNil;
      return true;
    }
    if (value.kind != ImapValue::Kind::kQuoted) return false;
    item.kind = FetchItem::Kind::kQuoted;
    item.data = value.text;
    item.size = item.data.size();
    return true;
  }
  return false;
}

// Whether the fetched data is text that a Japanese conversion may touch: binary parts and
// single-part messages of other types pass unchanged.
bool ImapEngine::TextPart() const {
  std::string type;
  if (current_action_ == kFetchText) {
    if (message_content_type.starts_with("multipart/")) return true;
    type = message_content_type;
  } else {
    for (int i = 0; i + 6 < message_part_list.Count(); i += 7)
      if (EqualsNoCase(message_part_list.Get(i + 3), part_id)) type = message_part_list.Get(i + 1);
  }
  return type.empty() || type.starts_with("text/") || type.starts_with("message/");
}

int ImapEngine::ReceiveTextLiteral() {
  FetchItem item;
  if (!FindFetchItem(item)) return 0;  // a line without the data changes nothing
  literal_taken_ = true;
  message_text.clear();
  message_text_is_utf8 = false;
  in_literal_ = item.kind == FetchItem::Kind::kLiteral && item.size > 0;
  if (!local_file_name().empty()) {
    if (const int code = OpenLocalFile(); code != 0) {
      CloseLocalFile();
      if (in_literal_) DropInMidReply();
      return code;
    }
  }
  Raise(kStartTransfer, {EventArg::Int(1)});
  file_buffer_.clear();
  base64_carry_.clear();
  jis_converted_ = false;
  const bool jis = charset_mode() == 1 && jis_text && TextPart();
  int code = 0;
  if (item.kind == FetchItem::Kind::kQuoted) {
    code = DeliverTextPiece(item.data, 0, static_cast<int64_t>(item.size), 0, true, jis);
  } else if (item.kind == FetchItem::Kind::kLiteral && item.size > 0) {
    code = ReadTextLiteral(item.size, jis);
    in_literal_ = false;
  }
  // What arrived stays in the file, also when the reply was cut short.
  if (const int flushed = FlushLocalFile(); code == 0 && flushed != 0) code = flushed;
  if (code != 0) {
    CloseLocalFile();
    return code;
  }
  std::string charset;
  if (auto_decode_parts && !part_charset.empty())
    charset = part_charset;
  else if (current_action_ == kFetchText && !message_charset.empty())
    charset = message_charset;
  if (!charset.empty() && !local_file().IsOpen()) {
    unsigned page = 0;
    CodePageFromCharsetName(charset, &page);
    // Text already turned into Shift_JIS is converted from there.
    if (jis_converted_ && page != 0) page = 932;
    // A code page the system cannot convert keeps the text as it came.
    if (page >= 1 && page != code_page())
      message_text_is_utf8 = RecodeCharsetToUtf8(message_text, page);
  }
  Raise(kEndTransfer, {EventArg::Int(1)});
  CloseLocalFile();
  return 0;
}

int ImapEngine::ReadTextLiteral(size_t size, bool jis) {
  sink_ = LiteralSink{};
  sink_.active = true;
  sink_.size = size;
  sink_.jis = jis;
  // The lines are taken as they arrive, every buffered one in the same pass; the wait still
  // sees interrupts, the deadline and the message queue.
  ChangeAcceptData(true);
  int code = 0;
  int steps = 0;
  while (sink_.active) {
    if (!connected_flag() || !WaitStep()) {
      sink_.active = false;
      code = kInterrupted;
      break;
    }
    if (++steps > 1000) {
      if (!in_receive()) RunReceive(ReceiveMode::kReadNotification);
      steps = 0;
    }
  }
  ChangeAcceptData(false);
  if (code == 0) code = sink_.code;
  if (code != 0 && sink_.count < sink_.size) DropInMidReply();
  return code;
}

int ImapEngine::DispatchDataIn(std::string_view bytes, bool complete) {
  if (!sink_.active) return TcpClient::DispatchDataIn(bytes, complete);
  sink_.pending.append(bytes);
  if (!complete) return 0;  // a piece of a line longer than the buffer
  std::string line = std::move(sink_.pending);
  sink_.pending.clear();
  RearmDeadlineAfterActivity();
  const size_t missing = sink_.size - sink_.count;
  size_t eol = 0;
  if (line.size() >= missing)
    line.resize(missing);
  else
    eol = std::min<size_t>(2, missing - line.size());
  const size_t so_far = sink_.count;
  sink_.count += line.size() + eol;
  const bool last = sink_.count >= sink_.size;
  const int code = DeliverTextPiece(std::move(line), static_cast<int64_t>(so_far),
                                    static_cast<int64_t>(sink_.size), eol, last, sink_.jis);
  if (code != 0 || last) {
    // What follows the literal stays buffered for the reply loop.
    sink_.code = code;
    sink_.active = false;
    ChangeAcceptData(false);
  }
  return 0;
}

int ImapEngine::DeliverTextPiece(std::string piece, int64_t so_far, int64_t total, size_t line_end,
                                 bool last, bool jis) {
  int encoding = 0;
  if (auto_decode_parts) {
    if (current_action_ == kFetchText)
      encoding = EqualsNoCase(message_content_encoding, "base64")             ? 1
                 : EqualsNoCase(message_content_encoding, "quoted-printable") ? 2
                                                                              : 0;
    else
      encoding = part_encoding;
  }
  bool add_line_end = encoding == 0;
  if (encoding == 1) {
    // Base64 groups may span lines: what does not fill a group waits for the next line.
    std::string chars = std::move(base64_carry_);
    base64_carry_.clear();
    for (const char c : piece)
      if (IsBase64Char(c)) chars.push_back(c);
    if (!last) {
      const size_t keep = chars.size() % 4;
      base64_carry_ = chars.substr(chars.size() - keep);
      chars.resize(chars.size() - keep);
    }
    Base64DecodeInPlace(chars);
    piece = std::move(chars);
  } else if (encoding == 2) {
    const bool soft = !piece.empty() && piece.back() == '=';
    mime::QuotedPrintableDecodeInPlace(piece);
    add_line_end = !soft;
  }
  std::string converted;
  if (jis) {
    mime::ConvertJisToShiftJis(converted, piece);
    piece = std::move(converted);
    jis_converted_ = true;
  }
  const std::string_view eol = std::string_view("\r\n").substr(0, add_line_end ? line_end : 0);
  if (local_file().IsOpen()) {
    // Gathered into larger writes: one write a line costs more than the line's reading.
    file_buffer_.append(piece).append(eol);
    if (file_buffer_.size() >= kFileWriteBlock)
      if (const int code = FlushLocalFile(); code != 0) return code;
  } else {
    message_text.append(piece).append(eol);
  }
  const int64_t divisor = total > 0 ? total : 1;
  Raise(kTransfer,
        {EventArg::Int(1), EventArg::Int64(so_far),
         EventArg::Int(static_cast<int>(so_far * 100 / divisor)), EventArg::Text(piece)});
  return 0;
}

int ImapEngine::ReadHeaderLiteral() {
  FetchItem item;
  if (!FindFetchItem(item)) return 0;
  literal_taken_ = true;
  message_headers.Clear();
  if (item.kind == FetchItem::Kind::kQuoted) {
    size_t pos = 0;
    while (pos < item.data.size()) {
      size_t end = item.data.find("\r\n", pos);
      if (end == std::string::npos) end = item.data.size();
      AddHeaderLine(std::string_view(item.data).substr(pos, end - pos), true);
      pos = end + 2;
    }
    return 0;
  }
  if (item.kind != FetchItem::Kind::kLiteral || item.size < 1) return 0;
  in_literal_ = true;
  size_t count = 0;
  while (count < item.size) {
    if (const int code = NextLine(); code != 0) return code;
    ChangeAcceptData(false);
    std::string line = reply();
    if (line.size() > item.size - count) line.resize(item.size - count);
    count += line.size() + 2;
    Trace(1, line);
    AddHeaderLine(line, true);
  }
  in_literal_ = false;
  return 0;
}

void ImapEngine::AddHeaderLine(std::string_view line, bool raise) {
  std::string name(line);
  const std::string value = SplitFieldValue(name).value_or(std::string());
  // The empty line that ends a header block adds nothing.
  if (!line.empty()) message_headers.AddFieldValue(name, value);
  if (raise) Raise(kHeader, {EventArg::Text(name), EventArg::Text(value)});
}

}  // namespace zentrik::mail

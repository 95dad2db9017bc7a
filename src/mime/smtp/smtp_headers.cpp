// The header block of a message: the standard fields, encoded words for a Charset, the
// caller's other header lines, the Date and Message-Id values.
#include <atomic>
#include <cstdio>

#include "framework/text/charsets.h"
#include "framework/text/encoders.h"
#include "framework/text/string_helpers.h"
#include "mime/header_folding.h"
#include "mime/header_line_text.h"
#include "mime/smtp/smtp_engine.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/system_time.h"

namespace zentrik::smtp {
namespace {

constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::atomic<uint32_t> g_message_id_counter{1};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsSpaceOrBreak(char c) { return c == '\r' || c == '\n' || IsBlank(c); }
bool EndsWithFold(std::string_view s) {
  return s.size() >= 3 && s.substr(s.size() - 3, 2) == "\r\n" && IsBlank(s.back());
}

// The fields whose quoted strings are display names.
bool IsAddressField(std::string_view name) {
  for (std::string_view field : {"From", "To", "Cc", "Bcc", "Reply-To", "Sender",
                                 "Disposition-Notification-To", "Return-Receipt-To"})
    if (EqualsNoCase(name, field)) return true;
  return false;
}

// Where the text may be cut between two encoded words: never inside a character.
size_t CharacterEnd(std::string_view text, size_t at, unsigned code_page, bool known) {
  if (at >= text.size()) return text.size();
  if (known && code_page == 65001) {
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return at;
  }
  if (!known) return at;
  size_t i = 0;
  while (i < at) {
    const size_t width =
        platform::IsLeadByte(code_page, static_cast<unsigned char>(text[i])) ? 2 : 1;
    if (i + width > at) break;
    i += width;
  }
  return i;
}

// Writes the bytes as B encoded words of at most 75 characters each, one to a line: the
// longest a reader must take.
void AppendEncodedRun(std::string& out, std::string_view charset, std::string_view text) {
  constexpr size_t kLongestWord = 75;
  const size_t frame = charset.size() + 7;  // "=?" charset "?B?" ... "?="
  const size_t chars = frame + 4 <= kLongestWord ? (kLongestWord - frame) / 4 * 4 : 4;
  const size_t most = chars / 4 * 3;
  unsigned code_page = 0;
  bool known = false;
  if (!charset.empty()) {
    unsigned found = ~0u;
    CodePageFromCharsetName(charset, &found);
    known = found != ~0u;
    code_page = known ? found : 0;
  }
  bool first = true;
  while (!text.empty()) {
    size_t n = std::min(most, text.size());
    if (n < text.size()) {
      const size_t cut = CharacterEnd(text, n, code_page, known);
      if (cut > 0) n = cut;
    }
    if (!first) out.append("\r\n ");
    first = false;
    out.append("=?").append(charset).append("?B?");
    Base64EncodeAppend(out, text.substr(0, n));
    out.append("?=");
    text.remove_prefix(n);
  }
}

// A line may hold at most 998 characters: a longer line of a field is folded before its last
// blank within the limit, or, having none, broken at the limit onto a continuation line.
void AppendFoldedField(std::string& out, std::string_view field) {
  constexpr size_t kLongestLine = 998;
  for (;;) {
    const size_t end = field.find("\r\n");
    std::string line(field.substr(0, end));
    while (line.size() > kLongestLine) {
      const size_t blank = line.find_last_of(" \t", kLongestLine);
      if (blank != std::string::npos && blank > 0) {
        out.append(line, 0, blank).append("\r\n");
        line.erase(0, blank);
      } else {
        out.append(line, 0, kLongestLine).append("\r\n");
        line.replace(0, kLongestLine, " ");
      }
    }
    out.append(line);
    if (end == std::string_view::npos) return;
    out.append("\r\n");
    field.remove_prefix(end + 2);
  }
}

int DayOfWeek(int y, int m, int d) {
  static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (m < 3) y -= 1;
  return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
}

const char* PriorityName(int v) {
  switch (v) {
    case 1:
      return "Normal";
    case 2:
      return "Urgent";
    case 3:
      return "Non-Urgent";
    default:
      return "";
  }
}
const char* ImportanceName(int v) {
  switch (v) {
    case 1:
      return "High";
    case 2:
      return "Normal";
    case 3:
      return "Low";
    default:
      return "";
  }
}
const char* SensitivityName(int v) {
  switch (v) {
    case 1:
      return "Personal";
    case 2:
      return "Private";
    case 3:
      return "Company-Confidential";
    default:
      return "";
  }
}

}  // namespace

bool IsPlainHeaderText(std::string_view bytes) {
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if ((b < 32 || b > 126) && b != '\r' && b != '\n' && b != '\t') return false;
  }
  return true;
}

std::string SingleHeaderValue(std::string_view text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool fold =
        c == '\r' && i + 2 < text.size() && text[i + 1] == '\n' && IsBlank(text[i + 2]);
    if (fold) {
      out.append("\r\n");
      ++i;
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out.push_back(' ');
      ++i;
    } else {
      out.push_back(c == '\r' || c == '\n' ? ' ' : c);
    }
  }
  return out;
}

int SmtpEngine::FormatRecipientHeader(const mime::AddressList& list, int type, std::string& out) {
  std::string plain;
  if (const int code = list.FormatAddressesOfType(type, plain); code != 0) return code;
  return mime::JisEncodeHeaderValue(out, plain, list.fold_width, list.charset_mode == 1);
}

int SmtpEngine::BuildHeaders() {
  header_block_.clear();
  header_list_.clear();
  if (other_headers_.size() >= 2 && other_headers_.compare(0, 2, "\r\n") == 0) {
    if (const int code = AddOtherHeaders(); code != 0) return code;
  } else {
    std::string to, cc;
    if (const int code = FormatRecipientHeader(0, to); code != 0) return code;
    if (const int code = FormatRecipientHeader(1, cc); code != 0) return code;
    AddHeader("To", to);
    AddHeader("From", from_);
    AddHeader("Subject", subject_);
    AddHeader("Reply-To", reply_to_);
    if (!date_.empty()) AddHeader("Date", DateValue());
    if (!message_id_.empty()) AddHeader("Message-Id", SingleHeaderValue(MessageIdValue()));
    AddHeader("Cc", cc);
    AddHeader("Disposition-Notification-To", SingleHeaderValue(disposition_notification_to_));
    AddHeader("Return-Receipt-To", SingleHeaderValue(return_receipt_to_));
    AddHeader("Priority", PriorityName(priority));
    AddHeader("Importance", ImportanceName(importance));
    AddHeader("Sensitivity", SensitivityName(sensitivity));
    if (const int code = AddOtherHeaders(); code != 0) return code;
    bool has_content_type = false;
    for (const auto& entry : header_list_) has_content_type |= entry == "Content-Type";
    if (charset_mode() == 1 && !has_content_type)
      AddHeader("Content-Type", "text/plain; charset=iso-2022-jp\r\n");
  }
  for (size_t i = 0; i < header_list_.size(); i += 2) {
    std::string field = header_list_[i] + ": ";
    if (i + 1 < header_list_.size()) field.append(header_list_[i + 1]);
    AppendFoldedField(header_block_, field);
    header_block_.append("\r\n");
  }
  header_block_.append("\r\n");
  return 0;
}

int SmtpEngine::AddHeader(std::string_view name, std::string_view value) {
  if (value.empty()) return 0;
  header_list_.emplace_back(name);
  const std::string charset = SingleHeaderValue(charset_);
  if (charset.empty() || IsPlainHeaderText(value)) {
    header_list_.emplace_back(value);
    return 0;
  }
  std::string out;
  AppendEncodedWords(out, value, IsAddressField(name));
  header_list_.push_back(std::move(out));
  return 0;
}

// Cuts the value into runs of white space and words, and writes every word that is not plain
// text as encoded words, white space on both sides. In an address field a quoted string is a
// display name: one word, and when it is not plain text its content goes out encoded without the
// quotes, as no encoded word may stand inside quotes.
void SmtpEngine::AppendEncodedWords(std::string& out, std::string_view value, bool address_field) {
  struct Token {
    std::string text;
    bool space = false;
    bool encode = false;
  };
  std::vector<Token> tokens;
  for (size_t i = 0; i < value.size();) {
    Token t;
    t.space = IsSpaceOrBreak(value[i]);
    if (t.space) {
      while (i < value.size() && IsSpaceOrBreak(value[i])) t.text.push_back(value[i++]);
    } else if (address_field && value[i] == '"') {
      size_t j = i + 1;
      std::string content;
      for (; j < value.size() && value[j] != '"'; ++j) {
        if (value[j] == '\\' && j + 1 < value.size()) ++j;
        content.push_back(value[j]);
      }
      j = std::min(j + 1, value.size());
      t.encode = !IsPlainHeaderText(content);
      t.text = t.encode ? content : std::string(value.substr(i, j - i));
      i = j;
    } else {
      const size_t from = i;
      while (i < value.size() && !IsSpaceOrBreak(value[i]) && !(address_field && value[i] == '"'))
        ++i;
      t.text = value.substr(from, i - from);
      t.encode = !IsPlainHeaderText(t.text);
    }
    tokens.push_back(std::move(t));
  }

  const std::string charset = SingleHeaderValue(charset_);
  for (size_t k = 0; k < tokens.size(); ++k) {
    if (!tokens[k].encode) {
      out.append(tokens[k].text);
      continue;
    }
    // Readers drop the white space between two encoded words: when the next word is encoded
    // too, the blanks before it go inside this one.
    std::string text = tokens[k].text;
    if (k + 2 < tokens.size() && tokens[k + 1].space && tokens[k + 2].encode) {
      std::string blanks;
      for (char c : tokens[k + 1].text)
        if (IsBlank(c)) blanks.push_back(c);
      text.append(blanks.empty() ? " " : blanks);
      ++k;
    }
    // An encoded word begins a line of its own unless it begins the value.
    if (!out.empty() && !EndsWithFold(out)) {
      char fold_char = '\t';
      if (IsBlank(out.back())) {
        fold_char = out.back();
        out.pop_back();
      }
      out.append("\r\n").push_back(fold_char);
    }
    AppendEncodedRun(out, charset, text);
    // Plain text right behind the word (a quote in an address) is set apart by a blank.
    if (k + 1 < tokens.size() && !tokens[k + 1].space && !tokens[k + 1].encode) out.push_back(' ');
  }
}

int SmtpEngine::OtherHeaderLines(std::string& out) const {
  out.clear();
  std::string_view text(other_headers_);
  // A leading CR LF marks a text that is the whole header block.
  if (text.substr(0, 2) == "\r\n") text.remove_prefix(2);
  while (!text.empty() && text.back() == '\n') {
    text.remove_suffix(1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  }
  if (mime::AppendHeaderLines(out, text)) return 0;
  out.clear();
  return kProtocolError;
}

int SmtpEngine::CheckOtherHeaders() {
  std::string lines;
  if (OtherHeaderLines(lines) == 0) return 0;
  return Fail(kProtocolError,
              "OtherHeaders may hold only header lines (Name: value), and no blank line.");
}

int SmtpEngine::AddOtherHeaders() {
  std::string block;
  if (OtherHeaderLines(block) != 0) return CheckOtherHeaders();
  std::string_view rest(block);
  while (!rest.empty()) {
    size_t end = rest.find("\r\n");
    const std::string_view line = rest.substr(0, end);
    const size_t colon = line.find(':');
    std::string value(line.substr(colon + 1));
    if (!value.empty() && value[0] == ' ') value.erase(0, 1);
    rest.remove_prefix(end + 2);
    // The field's continuation lines stay with it, unchanged.
    while (!rest.empty() && IsBlank(rest[0])) {
      end = rest.find("\r\n");
      value.append("\r\n").append(rest.substr(0, end));
      rest.remove_prefix(end + 2);
    }
    if (!value.empty()) AddHeader(std::string(line.substr(0, colon)), value);
  }
  return 0;
}

std::string SmtpEngine::DateValue() {
  if (date_ == "*") {
    platform::CalendarTime t;
    platform::SystemTime().get_utc(&t);
    char text[64];
    std::snprintf(text, sizeof text, "%s, %d %s %d %02d:%02d:%02d GMT",
                  kDays[DayOfWeek(t.year, t.month, t.day)], t.day, kMonths[(t.month + 11) % 12],
                  t.year, t.hour, t.minute, t.second);
    date_.append(text);
  }
  return date_[0] == '*' ? date_.substr(1) : date_;
}

std::string SmtpEngine::MessageIdValue() {
  std::string& id = message_id_;
  bool add_domain = true;
  if (id[0] == '*') {
    id.resize(1);
    char text[80];
    const auto self = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this));
    const auto tick = static_cast<uint32_t>(platform::TickCount64());
    const auto buffer = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text));
    std::snprintf(text, sizeof text, "<%ul.%ul%ul%ul", self, tick, buffer,
                  g_message_id_counter.fetch_add(1));
    id.append(text);
  } else if (id.find('@') != std::string::npos && id[0] == '<' &&
             id.find('>') != std::string::npos) {
    return id;
  } else {
    if (id[0] != '<') id.insert(0, "<");
    if (id.find('@') != std::string::npos) {
      if (id.back() != '>') id.push_back('>');
      add_domain = false;
    }
  }
  if (add_domain) {
    // The domain of the sender's mailbox, not of an "@" in its display name or a comment.
    const mime::ParsedAddress sender = mime::ParseAddress(Unfold(from_));
    const std::string& from = sender.address.empty() ? from_ : sender.address;
    const size_t at = from.find('@');
    if (at != std::string::npos) {
      size_t end = at + 1;
      while (end < from.size() && static_cast<signed char>(from[end]) >= 33 && from[end] != '>')
        ++end;
      id.append(from, at, end - at);
    }
    id.push_back('>');
  }
  return id[0] == '*' ? id.substr(1) : id;
}

}  // namespace zentrik::smtp

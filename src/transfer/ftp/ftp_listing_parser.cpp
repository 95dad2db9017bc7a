#include "transfer/ftp/ftp_listing_parser.h"

#include "framework/text/string_helpers.h"

namespace zentrik::ftp {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
// Bytes above 127 are no digits, whatever the locale.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the fields of a line one blank-separated token at a time.
class TokenReader {
 public:
  explicit TokenReader(std::string_view text) : text_(text) {}

  void SkipBlanks() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  }

  std::string_view Next() {
    SkipBlanks();
    std::size_t start = pos_;
    while (pos_ < text_.size() && !IsBlank(text_[pos_])) ++pos_;
    return text_.substr(start, pos_ - start);
  }

  /// The rest of the line after blanks: a name may hold blanks of its own.
  std::string_view Rest() {
    SkipBlanks();
    return text_.substr(pos_);
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

bool AllDigits(std::string_view token) {
  if (token.empty()) return false;
  for (char c : token) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

void AppendToken(std::string& text, std::string_view token) {
  text += ' ';
  text += token;
}

void ParseDos(TokenReader& tokens, FtpListingEntry& entry) {
  entry.time = tokens.Next();
  AppendToken(entry.time, tokens.Next());
  std::string_view size = tokens.Next();
  if (!size.empty() && size.front() == '<') {
    entry.is_directory = true;
  } else {
    entry.size = ParseInt64(size);
  }
  entry.name = tokens.Rest();
}

void ParseUnix(TokenReader& tokens, FtpListingEntry& entry) {
  for (int i = 0; i < 3; ++i) tokens.Next();  // permissions, links, owner
  std::string_view fourth = tokens.Next();
  if (AllDigits(fourth)) {
    // No group column, unless the next token is a number too: then the group was numeric.
    entry.size = ParseInt64(fourth);
    std::string_view fifth = tokens.Next();
    entry.time = fifth;
    if (AllDigits(fifth)) {
      entry.size = ParseInt64(fifth);
      entry.time = tokens.Next();
    }
  } else {
    entry.size = ParseInt64(tokens.Next());
    entry.time = tokens.Next();
  }
  AppendToken(entry.time, tokens.Next());  // day
  AppendToken(entry.time, tokens.Next());  // time of day or year
  entry.name = tokens.Rest();
}

}  // namespace

bool ParseListingLine(std::string_view line, bool detailed, FtpListingEntry& entry) {
  if (detailed && line.size() >= 2 && (line[0] == 't' || line[0] == 'T') &&
      (line[1] == 'o' || line[1] == 'O')) {
    return false;
  }
  // The fields end at a NUL, as the line is a text; the entry keeps the line whole.
  std::string_view text = line.substr(0, line.find('\0'));
  FtpListingEntry parsed;
  parsed.line = line;
  parsed.name = text;
  if (detailed && !text.empty()) {
    TokenReader tokens(text);
    if (IsDigit(text.front())) {
      ParseDos(tokens, parsed);
    } else {
      parsed.is_directory = text.front() == 'd';
      ParseUnix(tokens, parsed);
    }
  }
  entry = std::move(parsed);
  return true;
}

}  // namespace zentrik::ftp

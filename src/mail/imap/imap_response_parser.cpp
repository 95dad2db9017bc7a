#include "mail/imap/imap_response_parser.h"

#include "framework/text/string_helpers.h"

namespace zentrik::mail {

const ImapValue& ImapValue::At(size_t i) const {
  static const ImapValue kNilValue{Kind::kNil, "NIL", {}, {}};
  return i < items.size() ? items[i] : kNilValue;
}

ImapReplyReader::ImapReplyReader(const ImapReply& reply, size_t start)
    : reply_(reply), pos_(start) {
  while (next_literal_ < reply_.literals.size() && reply_.literals[next_literal_].first < pos_)
    ++next_literal_;
}

size_t ImapReplyReader::LiteralAt(size_t pos) const {
  if (next_literal_ < reply_.literals.size() && reply_.literals[next_literal_].first == pos)
    return reply_.literals[next_literal_].second;
  return std::string::npos;
}

void ImapReplyReader::SkipBlanks() {
  while (pos_ < reply_.text.size() && reply_.text[pos_] == ' ' &&
         LiteralAt(pos_) == std::string::npos)
    ++pos_;
}

bool ImapReplyReader::AtEnd() {
  SkipBlanks();
  return pos_ >= reply_.text.size() && LiteralAt(pos_) == std::string::npos;
}

std::string_view ImapReplyReader::Rest() {
  SkipBlanks();
  return std::string_view(reply_.text).substr(std::min(pos_, reply_.text.size()));
}

ImapValue ImapReplyReader::Next() { return Read(0); }

void ImapReplyReader::SkipList() {
  const std::string& t = reply_.text;
  int open = 1;
  bool quoted = false;
  while (pos_ < t.size() && open > 0) {
    if (const size_t n = LiteralAt(pos_); n != std::string::npos) {
      pos_ += n;
      ++next_literal_;
      continue;
    }
    const char b = t[pos_++];
    if (quoted) {
      if (b == '\\' && pos_ < t.size())
        ++pos_;
      else if (b == '"')
        quoted = false;
    } else if (b == '"') {
      quoted = true;
    } else if (b == '(') {
      ++open;
    } else if (b == ')') {
      --open;
    }
  }
}

ImapValue ImapReplyReader::Read(int depth) {
  SkipBlanks();
  const std::string& t = reply_.text;
  ImapValue v;
  const size_t start = pos_;
  if (const size_t n = LiteralAt(pos_); n != std::string::npos) {
    v.kind = ImapValue::Kind::kLiteral;
    v.text.assign(t, pos_, n);
    v.raw = std::string_view(t).substr(pos_, n);
    pos_ += n;
    ++next_literal_;
    return v;
  }
  if (pos_ >= t.size()) return v;
  const char c = t[pos_];
  if (c == '(') {
    v.kind = ImapValue::Kind::kList;
    ++pos_;
    if (depth >= kMaxImapDepth) {
      SkipList();
      v.raw = std::string_view(t).substr(start, pos_ - start);
      return v;
    }
    for (;;) {
      SkipBlanks();
      if (pos_ >= t.size() && LiteralAt(pos_) == std::string::npos) break;
      if (LiteralAt(pos_) == std::string::npos && t[pos_] == ')') {
        ++pos_;
        break;
      }
      const size_t before = pos_;
      v.items.push_back(Read(depth + 1));
      if (pos_ == before) ++pos_;  // a stray byte never stops the walk
    }
  } else if (c == ')') {
    ++pos_;  // a closing parenthesis without its list reads as an empty atom
  } else if (c == '"') {
    v.kind = ImapValue::Kind::kQuoted;
    ++pos_;
    while (pos_ < t.size() && t[pos_] != '"') {
      if (t[pos_] == '\\' && pos_ + 1 < t.size()) ++pos_;
      v.text.push_back(t[pos_++]);
    }
    if (pos_ < t.size()) ++pos_;
  } else {
    int brackets = 0;
    while (pos_ < t.size() && LiteralAt(pos_) == std::string::npos) {
      const char b = t[pos_];
      if (b == '[') ++brackets;
      if (b == ']' && brackets > 0) --brackets;
      // A blank or parenthesis inside the brackets of a section belongs to the name.
      if (brackets == 0 && (b == ' ' || b == '(' || b == ')' || b == '"')) break;
      ++pos_;
    }
    v.text.assign(t, start, pos_ - start);
    if (EqualsNoCase(v.text, "NIL")) v.kind = ImapValue::Kind::kNil;
  }
  v.raw = std::string_view(t).substr(start, pos_ - start);
  return v;
}

std::string_view FindImapParameter(const ImapValue& list, std::string_view key) {
  for (size_t i = 0; i + 1 < list.items.size(); i += 2)
    if (EqualsNoCase(list.items[i].Str(), key)) return list.items[i + 1].Str();
  return {};
}

std::vector<ImapValue> ReadImapValues(const ImapReply& reply) {
  std::vector<ImapValue> out;
  ImapReplyReader reader(reply);
  while (!reader.AtEnd()) {
    const size_t before = reader.position();
    out.push_back(reader.Next());
    if (reader.position() == before) break;
  }
  return out;
}

LiteralAnnouncement AnnouncedLiteral(std::string_view line, size_t* size, size_t* at) {
  if (line.size() < 3 || line.back() != '}') return LiteralAnnouncement::kNone;
  const size_t open = line.rfind('{');
  if (open == std::string_view::npos || open + 2 > line.size() - 1)
    return LiteralAnnouncement::kNone;
  const std::string_view digits = line.substr(open + 1, line.size() - open - 2);
  uint64_t n = 0;
  bool too_large = false;
  for (const char c : digits) {
    if (c < '0' || c > '9') return LiteralAnnouncement::kNone;
    if (!too_large) n = n * 10 + static_cast<unsigned>(c - '0');
    too_large = too_large || n >= (uint64_t{1} << 40);
  }
  if (too_large) return LiteralAnnouncement::kUnreadable;
  *size = static_cast<size_t>(n);
  *at = open;
  return LiteralAnnouncement::kSize;
}

}  // namespace zentrik::mail

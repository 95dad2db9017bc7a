#include "mime/address_list.h"

#include <algorithm>

#include "framework/text/text_ops.h"
#include "mime/header_folding.h"

namespace zentrik::mime {
namespace {

// Where a byte of an address text stands. kMark is a byte of the syntax itself: a quote, the
// parentheses of a comment, or the backslash of a quoted pair.
enum class Place { kPlain, kQuoted, kComment, kMark };

// Follows quoted strings and comments, with their quoted pairs, one byte at a time. Nesting
// is a count, so no text can make it recurse.
class AddressScanner {
 public:
  Place Next(char c) {
    if (escaped_) {
      escaped_ = false;
      return quoted_ ? Place::kQuoted : Place::kComment;
    }
    if (quoted_ || depth_ > 0) {
      if (c == '\\') {
        escaped_ = true;
        return Place::kMark;
      }
      if (quoted_) {
        if (c != '"') return Place::kQuoted;
        quoted_ = false;
        return Place::kMark;
      }
      if (c == '(') ++depth_;
      if (c == ')' && --depth_ == 0) return Place::kMark;
      return Place::kComment;
    }
    if (c == '"') quoted_ = true;
    if (c == '(') depth_ = 1;
    return c == '"' || c == '(' ? Place::kMark : Place::kPlain;
  }

  bool quoted() const { return quoted_; }

 private:
  bool quoted_ = false;
  bool escaped_ = false;
  size_t depth_ = 0;
};

bool HasAt(std::string_view t) { return t.find('@') != std::string_view::npos; }

}  // namespace

ParsedAddress ParseAddress(std::string_view text) {
  ParsedAddress out;
  // The quoted name and the comment are the last ones; the bare text is the first run of
  // plain bytes, up to the next quote, comment or angle bracket.
  std::string quoted, angle, comment, bare;
  enum class Bare { kNotYet, kIn, kDone } bare_state = Bare::kNotYet;
  bool has_angle = false, in_angle = false;
  AddressScanner scanner;
  for (const char c : text) {
    const Place place = scanner.Next(c);
    if (in_angle) {
      // Inside the brackets everything is the address, up to a plain ">".
      if (place == Place::kPlain && c == '>') {
        in_angle = false;
      } else {
        angle.push_back(c);
      }
    } else if (place == Place::kQuoted) {
      quoted.push_back(c);
    } else if (place == Place::kComment) {
      comment.push_back(c);
    } else if (place == Place::kMark) {
      // An opening quote or parenthesis starts a new name or comment.
      if (c == '"' && scanner.quoted()) quoted.clear();
      if (c == '(') comment.clear();
    } else if (c == '<') {
      out.ambiguous |= has_angle;
      has_angle = in_angle = true;
      angle.clear();
    } else if (c == '>' || c == ')') {
      out.ambiguous = true;
    } else if (bare_state != Bare::kDone) {
      bare_state = Bare::kIn;
      bare.push_back(c);
    }
    if (bare_state == Bare::kIn && (place != Place::kPlain || c == '<')) bare_state = Bare::kDone;
  }
  enum class From { kNone, kAngle, kBare, kComment } from = From::kNone;
  const std::string_view bare_text = TrimmedWhitespace(bare);
  const std::string_view comment_text = TrimmedWhitespace(comment);
  // Angle brackets win over bare text, and a bare mailbox over a comment: a comment becomes
  // the mailbox only when no other text holds one.
  if (has_angle) {
    out.address = angle;
    from = From::kAngle;
  } else if (HasAt(bare_text)) {
    out.address = bare_text;
    from = From::kBare;
  } else if (HasAt(comment_text)) {
    out.address = comment_text;
    out.from_comment = true;
    from = From::kComment;
  }
  out.name = TrimmedWhitespace(quoted);
  if (out.name.empty() && from != From::kBare) out.name = bare_text;
  if (out.name.empty() && from != From::kComment) out.name = comment_text;
  return out;
}

int AddressList::Add(std::string_view name, std::string_view address, std::string_view extra,
                     int type) {
  entries_.push_back({std::string(TrimmedWhitespace(address)), std::string(TrimmedWhitespace(name)),
                      std::string(extra), type});
  return 0;
}

int AddressList::AddParsed(std::string_view whole, int type) {
  const std::string unfolded = Unfold(whole);
  const std::string_view text = TrimmedWhitespace(unfolded);
  // A line break that is not a fold belongs to no part of an address. The text is kept as
  // the address, whole, so that a sender refuses it rather than losing what follows.
  if (text.find_first_of("\r\n") != std::string_view::npos) return Add({}, text, {}, type);
  const ParsedAddress parsed = ParseAddress(text);
  if (parsed.ambiguous) return Add({}, text, {}, type);
  return Add(parsed.name, parsed.address, {}, type);
}

int AddressList::SetAddressesOfType(std::string_view text, int type) {
  if (entries_.empty() && text.empty()) return 0;
  std::erase_if(entries_, [type](const Entry& e) { return e.type == type; });
  AddressScanner scanner;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (scanner.Next(text[i]) != Place::kPlain || (text[i] != ',' && text[i] != ';')) continue;
    if (int rc = AddParsed(text.substr(start, i - start), type); rc != 0) return rc;
    start = i + 1;
  }
  if (start < text.size()) return AddParsed(text.substr(start), type);
  return 0;
}

int AddressList::Remove(int index) {
  if (index >= 0 && static_cast<size_t>(index) < entries_.size())
    entries_.erase(entries_.begin() + index);
  return 0;
}

int AddressList::FormatAddressesOfType(int type, std::string& out) const {
  out.clear();
  for (const Entry& e : entries_) {
    if (e.type != type) continue;
    if (!out.empty()) out.append(", ");
    if (e.name.empty()) {
      out.append(e.address);
      continue;
    }
    // A double quote would end the quoted name and let the rest pass for addresses.
    std::string name = e.name;
    std::replace(name.begin(), name.end(), '"', '\'');
    out.append("\"").append(name).append("\" <").append(e.address).append(">");
  }
  return 0;
}

}  // namespace zentrik::mime

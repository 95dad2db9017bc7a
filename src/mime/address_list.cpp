#include "mime/address_list.h"

#include <algorithm>

#include "framework/text/text_ops.h"
#include "mime/header_folding.h"

namespace zentrik::mime {
namespace {

// The parts of one address text: a quoted name, an address in angle brackets, a comment
// in parentheses, and the bare text outside all of them.
struct AddressParts {
  std::string quoted, angle, comment, bare;
  bool has_angle = false;
};

AddressParts SplitAddress(std::string_view text) {
  AddressParts parts;
  enum class In { kNone, kQuoted, kAngle, kComment, kBare, kEnded } in = In::kNone;
  bool quoted = false;
  bool bare_started = false;
  std::string* current = nullptr;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      current = quoted ? &parts.quoted : nullptr;
      if (quoted) parts.quoted.clear();
      continue;
    }
    if (!quoted && (c == '<' || c == '(')) {
      parts.has_angle |= c == '<';
      current = c == '<' ? &parts.angle : &parts.comment;
      current->clear();
      in = c == '<' ? In::kAngle : In::kComment;
      continue;
    }
    if (!quoted && (c == '>' || c == ')')) {
      current = nullptr;
      in = In::kEnded;
      continue;
    }
    if (!quoted && !bare_started && in != In::kAngle && in != In::kComment) {
      bare_started = true;
      current = &parts.bare;
    }
    if (current) current->push_back(c);
  }
  return parts;
}

bool HasAt(std::string_view t) { return t.find('@') != std::string_view::npos; }

}  // namespace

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
  AddressParts p = SplitAddress(text);
  std::string_view bare = TrimmedWhitespace(p.bare);
  std::string_view comment = TrimmedWhitespace(p.comment);
  // Angle brackets win over parentheses, and a bare mailbox over a comment: a comment
  // becomes the mailbox only when no other text holds one.
  std::string_view address;
  if (p.has_angle) {
    address = p.angle;
  } else if (HasAt(bare)) {
    address = bare;
  } else if (HasAt(comment)) {
    address = comment;
  }
  std::string_view name = TrimmedWhitespace(p.quoted);
  if (name.empty() && address.data() != bare.data()) name = bare;
  if (name.empty() && address.data() != comment.data()) name = comment;
  return Add(name, address, {}, type);
}

int AddressList::SetAddressesOfType(std::string_view text, int type) {
  if (entries_.empty() && text.empty()) return 0;
  std::erase_if(entries_, [type](const Entry& e) { return e.type == type; });
  bool quoted = false;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') quoted = !quoted;
    if (quoted || (text[i] != ',' && text[i] != ';')) continue;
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

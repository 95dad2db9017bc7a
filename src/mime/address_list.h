#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zentrik::mime {

// One address text read the way a mail header is read: quoted strings and comments (which
// nest, and hold quoted pairs) are text, so an address written inside a display name or a
// comment is never taken for the mailbox.
struct ParsedAddress {
  // The quoted name (unescaped), else the bare text or the comment.
  std::string name;
  // In angle brackets, else the bare text when it has an "@", else such a comment.
  std::string address;
  bool from_comment = false;  // no other text held a mailbox
  // A second address in angle brackets, or a ">" or ")" that closes nothing: which address
  // the text names is then a guess, and senders refuse it.
  bool ambiguous = false;
};
ParsedAddress ParseAddress(std::string_view text);

// A list of mail addresses, each with its display name, a free third text and a type
// (for sending mail 0 To, 1 Cc, 2 Bcc). It parses recipient texts and formats the
// addresses of one type back into a header value; folding that value is the owner's job.
class AddressList {
 public:
  struct Entry {
    std::string address;
    std::string name;  // without quotes
    std::string extra;
    int type = 0;
  };

  static constexpr uint16_t kDefaultFoldWidth = 72;

  // Trims blanks and control bytes from both ends of the name and the address.
  int Add(std::string_view name, std::string_view address, std::string_view extra, int type);
  // Parses one address ("Name" <box@host>, Name <box@host>, box@host (Name)) and adds it.
  // A text with a line break that does not fold it, or an ambiguous one, is added unparsed,
  // as the address, so that a sender refuses it rather than guess.
  int AddParsed(std::string_view text, int type);
  // Replaces all addresses of `type` by those of the text, cut at commas and semicolons
  // outside quoted strings and comments.
  int SetAddressesOfType(std::string_view text, int type);
  // An index outside the list changes nothing.
  int Remove(int index);
  // The addresses of `type` as a header value: box, "Name" <box>, ...
  int FormatAddressesOfType(int type, std::string& out) const;

  size_t size() const { return entries_.size(); }
  const Entry& operator[](size_t i) const { return entries_[i]; }
  // Direct access for owners that edit entries one field at a time.
  Entry& at(size_t i) { return entries_[i]; }
  // Cuts the list or extends it with empty entries of type 0.
  void Resize(size_t count) { entries_.resize(count); }
  void Clear() { entries_.clear(); }

  uint16_t fold_width = kDefaultFoldWidth;
  uint8_t charset_mode = 0;

 private:
  std::vector<Entry> entries_;
};

}  // namespace zentrik::mime

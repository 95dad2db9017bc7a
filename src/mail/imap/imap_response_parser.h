#pragma once
// The values of an IMAP reply: atoms, quoted strings, literals, NIL and parenthesised lists.
// A reply is one line of text with the data of its literals folded in; the positions of the
// literals are kept beside it, so a literal is one value whatever bytes it holds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zentrik::mail {

// One untagged or tagged reply with its literals folded in.
struct ImapReply {
  std::string text;
  // Start and length of each literal's data inside text, in order.
  std::vector<std::pair<size_t, size_t>> literals;

  void Clear() {
    text.clear();
    literals.clear();
  }
};

struct ImapValue {
  enum class Kind : uint8_t { kAtom, kQuoted, kLiteral, kNil, kList };
  Kind kind = Kind::kAtom;
  std::string_view raw;  // the value as received (a list with its parentheses)
  std::string text;      // atom text, unescaped string contents or literal data
  std::vector<ImapValue> items;

  bool IsList() const { return kind == Kind::kList; }
  bool IsNil() const { return kind == Kind::kNil; }
  // A string value: its text, empty for NIL and lists.
  std::string_view Str() const { return IsList() || IsNil() ? std::string_view() : text; }
  // As a string, with NIL read as the word "NIL".
  std::string_view StrOrNil() const { return IsNil() ? std::string_view("NIL") : Str(); }
  // Item i of a list, or an empty NIL-like value.
  const ImapValue& At(size_t i) const;
};

// Lists nested deeper than this are kept empty: a reply cannot make parsing recurse further.
inline constexpr int kMaxImapDepth = 100;

// Reads the values of a reply from a position on.
class ImapReplyReader {
 public:
  explicit ImapReplyReader(const ImapReply& reply, size_t start = 0);
  bool AtEnd();
  // The next value; an empty atom at the end.
  ImapValue Next();
  // The rest of the reply text from the current position, blanks skipped.
  std::string_view Rest();
  size_t position() const { return pos_; }

 private:
  void SkipBlanks();
  // Length of the literal that starts at pos, or npos.
  size_t LiteralAt(size_t pos) const;
  ImapValue Read(int depth);
  // Passes over the rest of a list without keeping it.
  void SkipList();

  const ImapReply& reply_;
  size_t pos_;
  size_t next_literal_ = 0;
};

// The value of a key in a parameter list (key value key value ...), compared ignoring case;
// empty when absent.
std::string_view FindImapParameter(const ImapValue& list, std::string_view key);

// All values of the reply text (tokens "*", number or word, ...).
std::vector<ImapValue> ReadImapValues(const ImapReply& reply);

// A literal announced at the end of a line ("{", digits, "}"): its size and where the
// announcement starts. A size too large to be real (2^40 bytes and more) cannot be read, so
// the rest of the reply cannot be told apart from its data.
enum class LiteralAnnouncement { kNone, kSize, kUnreadable };
LiteralAnnouncement AnnouncedLiteral(std::string_view line, size_t* size, size_t* at);

}  // namespace zentrik::mail

// The JSON state machine: whole tokens where the piece holds them, one byte at a time where a
// piece cuts one.
#include "xml/json_parser.h"

#include <algorithm>
#include <array>

#include "framework/text/byte_scan.h"

namespace zentrik::xml {

namespace {

bool IsNumberByte(unsigned char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

bool EndsScalar(unsigned char c) { return c == ',' || c == '}' || c == ']'; }

// "true", "false" or "null" in any case. Setting bit 5 makes a letter lower case, and only the
// two cases of a letter give that letter.
bool IsLiteral(std::string_view word) {
  auto lower = [&](std::string_view to) {
    for (size_t i = 0; i < to.size(); ++i)
      if ((static_cast<unsigned char>(word[i]) | 0x20) != static_cast<unsigned char>(to[i]))
        return false;
    return true;
  };
  if (word.size() == 4) return lower("true") || lower("null");
  return word.size() == 5 && lower("false");
}

}  // namespace

JsonParser::JsonParser() {
  SetExtraWhitespaceChars({});
  Reset();
}

void JsonParser::SetExtraWhitespaceChars(std::string_view chars) {
  extra_whitespace_chars_.assign(chars.substr(0, chars.find('\0')));
  for (int c = 0; c < 256; ++c) {
    classes_[c] = (c != '"' && c != '\\' ? kStringByte : 0) |
                  (IsNumberByte(static_cast<unsigned char>(c)) ? kNumberByte : 0) |
                  (EndsScalar(static_cast<unsigned char>(c)) ? 0 : kLiteralByte);
  }
  for (unsigned char c : {' ', '\t', '\n', '\r', '\f'}) classes_[c] |= kWhitespaceByte;
  for (char c : extra_whitespace_chars_) classes_[static_cast<unsigned char>(c)] |= kWhitespaceByte;
  // Whitespace ends a number or literal even when it is a number byte.
  for (auto& c : classes_) {
    if (c & kWhitespaceByte) c &= ~(kNumberByte | kLiteralByte);
  }
}

int JsonParser::FailMarkup() { return Fail(kJsonInvalidMarkup, "Invalid JSON markup."); }

// The byte class whose bytes the current state would only append to Token: string bytes up to a
// quote or backslash, number bytes, literal letters, or pending whitespace; 0 when the state
// takes bytes singly.
inline uint8_t JsonParser::RunClass() const {
  static constexpr auto kByState = [] {
    std::array<uint8_t, kEnd + 1> classes{};
    for (State s : {kTop, kMemberStart, kValueStart, kAfterKey, kAfterValue})
      classes[s] = kWhitespaceByte;
    classes[kKey] = classes[kStringValue] = kStringByte;
    classes[kNumber] = kNumberByte;
    classes[kLiteral] = kLiteralByte;
    return classes;
  }();
  // Inside an escape, string bytes are counted one by one.
  return escape_count_ == 0 || kByState[state_] != kStringByte ? kByState[state_] : 0;
}

// The steps come before the loop that feeds them, so that the whole machine is inlined into it.
inline int JsonParser::StepStructure(unsigned char byte, bool&) {
  switch (state_) {
    case kTop:
      if (byte != '[' && byte != '{') return FailMarkup();
      PushContainer(true, byte == '[' ? kArray : kObject);
      return kJsonOk;
    case kMemberStart:
      if (byte == '}') return CloseEmptyContainer(byte) ? kJsonOk : FailMarkup();
      if (byte != '"') return FailMarkup();
      state_ = kKey;
      return kJsonOk;
    case kAfterKey:
      if (byte != ':') return FailMarkup();
      state_ = kValueStart;
      return kJsonOk;
    default:  // kAfterValue
      if (byte == ',') {
        if (nesting_.empty()) return FailMarkup();
        PushContainer(false, static_cast<Container>(nesting_.back()));
        return kJsonOk;
      }
      if (byte == ']' || byte == '}') return CloseContainer(byte);
      return FailMarkup();
  }
}

inline int JsonParser::StepValueStart(unsigned char byte, bool&) {
  if (byte == '"') {
    token_.assign(1, '"');
    state_ = kStringValue;
  } else if (IsNumberByte(byte)) {
    token_.push_back(static_cast<char>(byte));
    state_ = kNumber;
  } else if (byte == '{') {
    PushContainer(true, kObject);
  } else if (byte == '[') {
    PushContainer(true, kArray);
  } else if (byte == ']') {
    return CloseEmptyContainer(byte) ? kJsonOk : FailMarkup();
  } else {
    token_.push_back(static_cast<char>(byte));
    state_ = kLiteral;
  }
  return kJsonOk;
}

// Counts down an escape inside a string; true when the byte was taken literally.
inline bool JsonParser::TakeEscape(unsigned char byte) {
  if (escape_count_ == 0) return false;
  if (escape_first_ && byte == 'u') {
    escape_count_ = 4;
  } else {
    --escape_count_;
  }
  escape_first_ = false;
  return true;
}

inline int JsonParser::StepString(unsigned char byte) {
  if (state_ == kStringValue) {
    token_.push_back(static_cast<char>(byte));
    if (TakeEscape(byte)) return kJsonOk;
    if (byte == '\\') {
      escape_count_ = 1;
      escape_first_ = true;
    } else if (byte == '"') {
      state_ = kAfterValue;
      if (FlushValue()) EndNode(false);
    }
    return kJsonOk;
  }
  if (TakeEscape(byte)) {
    token_.push_back(static_cast<char>(byte));
  } else if (byte == '\\') {
    escape_count_ = 1;  // the backslash itself is not kept
    escape_first_ = true;
  } else if (byte == '"') {
    state_ = kAfterKey;
    if (build_tree && current_ != 0) nodes_[current_].name = StoreText(token_);
    if (!token_.empty() && raise_events) {
      std::string key;
      key.swap(token_);
      uint32_t generation = generation_;
      StartElement(key);
      if (WasReset(generation)) return kJsonOk;
      if (token_.empty()) token_.swap(key);  // keeps Token's buffer for the value that follows
    }
    token_.clear();
  } else {
    token_.push_back(static_cast<char>(byte));
  }
  return kJsonOk;
}

inline int JsonParser::StepScalar(unsigned char byte, bool& again) {
  if (IsWhitespace(byte) || EndsScalar(byte)) {
    if (state_ == kLiteral && !IsLiteral(token_)) {
      return FailMarkup();
    }
    state_ = kAfterValue;
    again = true;
    if (FlushValue()) EndNode(true);
    return kJsonOk;
  }
  if (state_ == kNumber) {
    if (!IsNumberByte(byte)) return FailMarkup();
  } else if (token_.size() > 4) {
    return FailMarkup();
  }
  token_.push_back(static_cast<char>(byte));
  return kJsonOk;
}

inline int JsonParser::Step(unsigned char byte, bool& again) {
  switch (state_) {
    case kStart:
      state_ = kTop;
      if (byte == '(') {
        parenthesized_ = 1;
      } else {
        again = true;
      }
      return kJsonOk;
    case kKey:
    case kStringValue:
      return StepString(byte);
    case kNumber:
    case kLiteral:
      return StepScalar(byte, again);
    case kEnd:
      if (byte == ')' && parenthesized_) {
        parenthesized_ = 0;
        return kJsonOk;
      }
      return IsWhitespace(byte) ? kJsonOk : FailMarkup();
    default:
      break;
  }
  if (state_ == kMemberStart || state_ == kValueStart) escape_count_ = 0;
  if (IsWhitespace(byte)) {
    token_.append(pending_blanks_);
    pending_blanks_ = {};
    token_.push_back(static_cast<char>(byte));
    return kJsonOk;
  }
  if (!FlushPending()) return kJsonOk;
  return state_ == kValueStart ? StepValueStart(byte, again) : StepStructure(byte, again);
}

inline int JsonParser::StepAgain(unsigned char byte) {
  uint32_t generation = generation_;
  bool again;
  do {
    again = false;
    if (int rc = Step(byte, again)) return rc;
    if (WasReset(generation)) return kJsonOk;
  } while (again);
  return kJsonOk;
}

inline int JsonParser::TakeByte(unsigned char byte) {
  ++position_;
  return StepAgain(byte);
}

// One byte is a run of one: the same effects, and one way through the state machine.
int JsonParser::PutByte(unsigned char byte) {
  const char c = static_cast<char>(byte);
  return Input(std::string_view(&c, 1));
}

bool JsonParser::RaiseValue(std::string_view value) {
  if (raise_events) {
    const uint32_t generation = generation_;
    Characters(value);
    if (WasReset(generation)) return false;
  }
  if (build_tree && current_ != 0) StoreValue(value);
  return true;
}

bool JsonParser::RaiseBlanks(std::string_view blanks) {
  if (!raise_events) return true;
  const uint32_t generation = generation_;
  IgnorableWhitespace(blanks);
  return !WasReset(generation);
}

// Past the closing quote of the string value that opens at p; null when the piece ends first.
inline const char* JsonParser::StringEnd(const char* p, const char* end) const {
  const char* q = p + 1;
  for (;;) {
    q += FindStopByte(q, static_cast<size_t>(end - q), '"', '\\', '"', false);
    if (q == end) return nullptr;
    if (*q == '"') return q + 1;
    // The byte after a backslash, and four more after a 'u', are taken as they are.
    const ptrdiff_t escape = end - q >= 2 && q[1] == 'u' ? 6 : 2;
    if (end - q < escape) return nullptr;
    q += escape;
  }
}

// The end of the number or literal that starts at p, where its terminator is; null when the
// piece ends first or the token is refused (the byte-by-byte way then says where).
inline const char* JsonParser::ScalarEnd(const char* p, const char* end) const {
  const char* q = p;
  if (IsNumberByte(static_cast<unsigned char>(*p))) {
    while (q != end && (classes_[static_cast<unsigned char>(*q)] & kNumberByte) != 0) ++q;
    if (q == end) return nullptr;
    const auto after = static_cast<unsigned char>(*q);
    return IsWhitespace(after) || EndsScalar(after) ? q : nullptr;
  }
  while (q != end && q - p <= 5 && (classes_[static_cast<unsigned char>(*q)] & kLiteralByte) != 0)
    ++q;
  if (q == end || q == p || q - p > 5) return nullptr;
  const std::string_view word(p, static_cast<size_t>(q - p));
  return IsLiteral(word) ? q : nullptr;
}

// Reports the blanks at p as the byte after them is taken. False when the caller is to return
// `out`: the piece ends (in the blanks, which may go on in the next piece), or a handler changed
// the parser. It runs at every token boundary, and -O2 stops inlining it once the token loop
// has grown, which slows the tree's build by a tenth in the DLL.
[[gnu::always_inline]] inline bool JsonParser::TakeBlanks(const char*& p, const char* end,
                                                          uint32_t generation, bool keeping,
                                                          Taken& out) {
  if (p == end) {
    out = {p, 0, false};
    return false;
  }
  if (!IsWhitespace(static_cast<unsigned char>(*p))) return true;
  const char* q = p + 1;
  while (q != end && IsWhitespace(static_cast<unsigned char>(*q))) ++q;
  if (q == end) {
    out = {p, 0, false};
    return false;
  }
  position_ += static_cast<uint32_t>(q - p);
  const std::string_view blanks(p, static_cast<size_t>(q - p));
  p = q;
  if (!RaiseBlanks(blanks)) {
    out = {q + 1, 0, true};  // the byte after the blanks goes with the reset
    return false;
  }
  if (keeping == keep_text) return true;
  out = AfterEvents(p, generation);
  return false;
}

// Takes whole tokens that lie in the piece, with no copy: a string to its closing quote, a
// number or literal to its terminator, a run of blanks, a key, a structural byte. Each label
// takes the bytes of one state and jumps to the state that follows, so that the branches follow
// the document's shape. The events and the tree are those of the byte-by-byte machine; what it
// does not take (a token that the piece cuts, an escape in a key, an error, the start and the
// end of the document) is left to that machine, which keeps the unfinished token in Token.
JsonParser::Taken JsonParser::TakeTokens(const char* p, const char* const end) {
  const uint32_t generation = generation_;
  const bool keeping = keep_text;
  const auto changed = [&] { return generation != generation_ || keeping != keep_text; };
  Taken out{p, 0, false};
  switch (state_) {
    case kMemberStart:
      goto member;
    case kAfterKey:
      goto after_key;
    case kValueStart:
      goto value;
    case kAfterValue:
      goto after_value;
    default:
      return out;
  }

member : {
  if (!TakeBlanks(p, end, generation, keeping, out)) return out;
  if (*p != '"') return {p, 0, false};
  const char* q =
      p + 1 + FindStopByte(p + 1, static_cast<size_t>(end - p - 1), '"', '\\', '"', false);
  if (q == end || *q != '"') return {p, 0, false};  // cut, or a backslash to drop
  const std::string_view key(p + 1, static_cast<size_t>(q - p - 1));
  position_ += static_cast<uint32_t>(q + 1 - p);
  p = q + 1;
  state_ = kAfterKey;
  if (build_tree && current_ != 0) nodes_[current_].name = StoreText(key);
  if (!key.empty() && raise_events) StartElement(key);
  if (changed()) return {p, 0, true};
}

after_key:
  if (!TakeBlanks(p, end, generation, keeping, out)) return out;
  if (*p != ':') return {p, 0, false};
  ++position_;
  ++p;
  state_ = kValueStart;

value : {
  if (!TakeBlanks(p, end, generation, keeping, out)) return out;
  const auto c = static_cast<unsigned char>(*p);
  if (c == '{' || c == '[') {
    ++position_;
    ++p;
    PushContainer(true, c == '[' ? kArray : kObject);
    if (changed()) return {p, 0, true};
    if (c == '{') goto member;
    goto value;
  }
  if (c == ']') return {p, 0, false};
  const bool quoted = c == '"';
  const char* q = quoted ? StringEnd(p, end) : ScalarEnd(p, end);
  if (q == nullptr) return {p, 0, false};
  position_ += static_cast<uint32_t>(q - p);
  state_ = kAfterValue;
  const std::string_view text(p, static_cast<size_t>(q - p));
  p = q;
  if (RaiseValue(text)) EndNode(false);
  // A string ends with its closing quote; a number or literal with the terminator after it, the
  // byte that raised these events, which is yet to be taken.
  if (changed()) return quoted ? Taken{p, 0, true} : AfterEvents(p, generation);
}

after_value : {
  if (!TakeBlanks(p, end, generation, keeping, out)) return out;
  const auto c = static_cast<unsigned char>(*p);
  const auto open = nesting_.empty() ? Container{} : static_cast<Container>(nesting_.back());
  if (c == ',' && open != Container{}) {
    ++position_;
    ++p;
    PushContainer(false, open);
    if (changed()) return {p, 0, true};
    if (open == kObject) goto member;
    goto value;
  }
  if ((c == ']' && open == kArray) || (c == '}' && open == kObject)) {
    ++position_;
    ++p;
    CloseContainer(c);
    if (changed()) return {p, 0, true};
    if (state_ == kEnd) return {p, 0, false};
    goto after_value;
  }
  return {p, 0, false};
}
}

// A handler changed the parser while the byte at `next` was being taken: that byte is
// finished the byte-by-byte way, unless the parser was reset, which drops it.
JsonParser::Taken JsonParser::AfterEvents(const char* next, uint32_t generation) {
  if (generation != generation_) return {next + 1, 0, true};
  ++position_;
  return {next + 1, StepAgain(static_cast<unsigned char>(*next)), true};
}

int JsonParser::Input(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  // The kept text takes the piece in one copy. It reads only bytes of nodes that have ended, so
  // the bytes not yet parsed are invisible; they go again when parsing stops before them.
  bool keeping = keep_text;
  if (keeping) kept_text_.append(text);
  uint32_t generation = generation_;
  while (p != end) {
    Taken taken{p, 0, false};
    if (token_.empty() && pending_blanks_.empty()) taken = TakeTokens(p, end);
    p = taken.p;
    if (!taken.changed) {
      if (p == end) break;
      // Bytes that only join Token are taken in one step; the byte that ends the run cannot
      // join it, so it goes the byte-by-byte way at once.
      if (uint8_t joins = RunClass()) {
        const char* run_end = p;
        const char* stop = end;
        if (joins == kLiteralByte) {
          // A literal takes five bytes at most; the one after them is refused byte by byte.
          size_t room = 5 - std::min<size_t>(token_.size(), 5);
          stop = p + std::min(room, static_cast<size_t>(end - p));
        }
        if (joins == kStringByte) {
          run_end += FindStopByte(p, static_cast<size_t>(end - p), '"', '\\', '"', false);
        } else {
          while (run_end != stop && (classes_[static_cast<unsigned char>(*run_end)] & joins) != 0)
            ++run_end;
        }
        if (run_end != p) {
          std::string_view part(p, static_cast<size_t>(run_end - p));
          position_ += static_cast<uint32_t>(part.size());
          p = run_end;
          if (joins == kWhitespaceByte && token_.empty() && p != end) {
            pending_blanks_ = part;  // the byte at p reports it before the piece can go away
          } else {
            token_.append(part);
            if (p == end) break;
          }
        }
      }
      taken.rc = TakeByte(static_cast<unsigned char>(*p++));
    }
    if (generation != generation_ || keeping != keep_text) [[unlikely]] {
      // A handler reset the parser or turned keeping on or off: the rest of the piece is kept
      // from here on when keeping is on now.
      if (keep_text && (!keeping || generation != generation_))
        kept_text_.append(p, static_cast<size_t>(end - p));
      keeping = keep_text;
      generation = generation_;
    }
    if (taken.rc != 0) {
      if (keeping)
        kept_text_.resize(kept_text_.size() -
                          std::min(kept_text_.size(), static_cast<size_t>(end - p)));
      return taken.rc;
    }
  }
  return kJsonOk;
}

bool JsonParser::ReportPendingBlanks() {
  const std::string_view pending = pending_blanks_;
  pending_blanks_ = {};
  if (!raise_events) return true;
  const uint32_t generation = generation_;
  IgnorableWhitespace(pending);
  return !WasReset(generation);
}

// Reports pending whitespace; false when a handler reset the parser.
bool JsonParser::ReportPending() {
  if (!raise_events) {
    token_.clear();
    return true;
  }
  uint32_t generation = generation_;
  std::string pending;
  pending.swap(token_);
  IgnorableWhitespace(pending);
  if (WasReset(generation)) return false;
  if (token_.empty()) token_.swap(pending);
  token_.clear();
  return true;
}

}  // namespace zentrik::xml

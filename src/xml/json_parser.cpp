// The JSON state machine: one call per byte, no lookahead.
#include "xml/json_parser.h"

#include <algorithm>
#include <array>

#include "framework/text/byte_scan.h"
#include "framework/text/string_helpers.h"

namespace zentrik::xml {

namespace {

bool IsNumberByte(unsigned char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

bool EndsScalar(unsigned char c) { return c == ',' || c == '}' || c == ']'; }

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
      OnStartElement(key);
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
    if (state_ == kLiteral && !EqualsNoCase(token_, "TRUE") && !EqualsNoCase(token_, "FALSE") &&
        !EqualsNoCase(token_, "null")) {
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

inline int JsonParser::TakeByte(unsigned char byte) {
  ++position_;
  uint32_t generation = generation_;
  bool again;
  do {
    again = false;
    if (int rc = Step(byte, again)) return rc;
    if (WasReset(generation)) return kJsonOk;
  } while (again);
  return kJsonOk;
}

// One byte is a run of one: the same effects, and one way through the state machine.
int JsonParser::PutByte(unsigned char byte) {
  const char c = static_cast<char>(byte);
  return Input(std::string_view(&c, 1));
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
    // Bytes that only join Token are taken in one step; the byte that ends the run cannot join
    // it, so it goes the byte-by-byte way at once.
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
    const int rc = TakeByte(static_cast<unsigned char>(*p++));
    if (generation != generation_ || keeping != keep_text) [[unlikely]] {
      // A handler reset the parser or turned keeping on or off: the rest of the piece is kept
      // from here on when keeping is on now.
      if (keep_text && (!keeping || generation != generation_))
        kept_text_.append(p, static_cast<size_t>(end - p));
      keeping = keep_text;
      generation = generation_;
    }
    if (rc != 0) {
      if (keeping)
        kept_text_.resize(kept_text_.size() -
                          std::min(kept_text_.size(), static_cast<size_t>(end - p)));
      return rc;
    }
  }
  return kJsonOk;
}

bool JsonParser::ReportPendingBlanks() {
  const std::string_view pending = pending_blanks_;
  pending_blanks_ = {};
  if (!raise_events) return true;
  const uint32_t generation = generation_;
  OnIgnorableWhitespace(pending);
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
  OnIgnorableWhitespace(pending);
  if (WasReset(generation)) return false;
  if (token_.empty()) token_.swap(pending);
  token_.clear();
  return true;
}

}  // namespace zentrik::xml

// The JSON state machine: one call per byte, no lookahead.
#include "xml/json_parser.h"

#include <algorithm>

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
                  (IsNumberByte(static_cast<unsigned char>(c)) ? kNumberByte : 0);
  }
  for (unsigned char c : {' ', '\t', '\n', '\r', '\f'}) classes_[c] |= kWhitespaceByte;
  for (char c : extra_whitespace_chars_) classes_[static_cast<unsigned char>(c)] |= kWhitespaceByte;
  // Whitespace ends a number even when it is a number byte.
  for (auto& c : classes_) {
    if (c & kWhitespaceByte) c &= ~kNumberByte;
  }
}

int JsonParser::FailMarkup() { return Fail(kJsonInvalidMarkup, "Invalid JSON markup."); }

int JsonParser::Input(std::string_view text) {
  while (!text.empty()) {
    size_t run = BulkRun(text);
    if (run > 0) {
      std::string_view part = text.substr(0, run);
      if (keep_text) kept_text_.append(part);
      token_.append(part);
      position_ += static_cast<uint32_t>(run);
      text.remove_prefix(run);
      continue;
    }
    if (int rc = PutByte(static_cast<unsigned char>(text[0]))) return rc;
    text.remove_prefix(1);
  }
  return kJsonOk;
}

// Length of the run at the start of `text` whose every byte the current state would only append
// to Token: string bytes up to a quote or backslash, number bytes, or pending whitespace.
size_t JsonParser::BulkRun(std::string_view text) {
  uint8_t joins;
  switch (state_) {
    case kKey:
    case kStringValue:
      if (escape_count_ != 0) return 0;
      joins = kStringByte;
      break;
    case kNumber:
      joins = kNumberByte;
      break;
    case kMemberStart:
    case kValueStart:
      escape_count_ = 0;  // as the first byte would have done
      [[fallthrough]];
    case kTop:
    case kAfterKey:
    case kAfterValue:
      joins = kWhitespaceByte;
      break;
    default:
      return 0;
  }
  size_t n = 0;
  while (n < text.size() && (classes_[static_cast<unsigned char>(text[n])] & joins) != 0) ++n;
  return n;
}

int JsonParser::PutByte(unsigned char byte) {
  if (keep_text) kept_text_.push_back(static_cast<char>(byte));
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

// Reports pending whitespace; false when a handler reset the parser.
bool JsonParser::ReportPending() {
  uint32_t generation = generation_;
  std::string pending;
  pending.swap(token_);
  OnIgnorableWhitespace(pending);
  if (WasReset(generation)) return false;
  if (token_.empty()) token_.swap(pending);
  token_.clear();
  return true;
}

int JsonParser::Step(unsigned char byte, bool& again) {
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
    token_.push_back(static_cast<char>(byte));
    return kJsonOk;
  }
  if (!FlushPending()) return kJsonOk;
  return state_ == kValueStart ? StepValueStart(byte, again) : StepStructure(byte, again);
}

int JsonParser::StepStructure(unsigned char byte, bool&) {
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

int JsonParser::StepValueStart(unsigned char byte, bool&) {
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
bool JsonParser::TakeEscape(unsigned char byte) {
  if (escape_count_ == 0) return false;
  if (escape_first_ && byte == 'u') {
    escape_count_ = 4;
  } else {
    --escape_count_;
  }
  escape_first_ = false;
  return true;
}

int JsonParser::StepString(unsigned char byte) {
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
    if (!token_.empty()) {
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

int JsonParser::StepScalar(unsigned char byte, bool& again) {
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

}  // namespace zentrik::xml

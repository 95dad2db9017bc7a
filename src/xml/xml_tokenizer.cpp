// The tokenizer state machine: one call per decoded byte, with no lookahead. The states' steps
// come before the feeding loop, so that the machine is inlined into it.
#include <array>

#include "framework/text/byte_scan.h"
#include "xml/xml_codes.h"
#include "xml/xml_push_parser.h"

namespace zentrik::xml {

namespace {

bool IsShiftJisLead(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF);
}

}  // namespace

inline int XmlPushParser::TokenizeText(unsigned char byte, bool& again) {
  char c = static_cast<char>(byte);
  switch (state_) {
    case kText:
      if (byte == '\n') {
        text_.push_back(c);
        return settings_.flush_text_at_line_end ? FlushText(TextFlush::kLineEnd) : kXmlOk;
      }
      if (byte == '&') {
        entity_name_.clear();
        state_ = kEntityInText;
        return kXmlOk;
      }
      if (byte == '<') {
        token_.clear();
        state_ = kAfterLt;
        return FlushText(TextFlush::kTrailing);
      }
      text_.push_back(c);
      // The lead-byte rule is for Shift_JIS bytes only, not for characters decoded from Unicode.
      if (settings_.charset_mode == 1 && encoding_ == XmlEncoding::kEightBit &&
          IsShiftJisLead(byte)) {
        state_ = kDoubleByteTrail;
      }
      return kXmlOk;
    case kDoubleByteTrail:
      text_.push_back(c);
      state_ = kText;
      return kXmlOk;
    case kAfterLt:
      markup_start_ = position_ - 2;
      if (StartsTag(byte)) {
        state_ = kTagName;
      } else {
        text_.push_back('<');
        state_ = kText;
      }
      again = true;
      return kXmlOk;
    default:  // kAfterTag
      if (IsWhitespace(byte)) {
        text_.push_back(c);
        return kXmlOk;
      }
      state_ = kText;
      again = true;
      if (byte == '<' || !settings_.preserve_whitespace) return FlushText(TextFlush::kWhitespace);
      return kXmlOk;
  }
}

inline int XmlPushParser::EndOfStartTag() {
  state_ = kAfterTag;
  return prev_char_ == '/' ? EmptyElement() : StartElement(false);
}

inline int XmlPushParser::TokenizeTag(unsigned char byte, bool& again) {
  char c = static_cast<char>(byte);
  switch (state_) {
    case kTagName:
      if (InName(byte)) {
        token_.push_back(c);
      } else if (byte == '!') {
        token_.clear();
        state_ = kAfterLtBang;
      } else if (byte == '?') {
        token_.clear();
        state_ = kProcessingInstruction;
      } else if (byte == '/' && prev_char_ == '<') {
        state_ = kEndTagName;
      } else if (raw_script_ || !IsTagName(token_)) {
        text_.push_back('<');
        text_.Append(token_);
        state_ = kText;
        again = true;
      } else {
        uint32_t generation = generation_;
        if (int rc = BeginStartTag(token_)) return rc;
        if (WasReset(generation)) return kXmlOk;
        if (byte == '>') return EndOfStartTag();
        state_ = kInStartTag;
      }
      return kXmlOk;
    case kInStartTag:
      if (IsWhitespace(byte) || byte == '/') return kXmlOk;
      if (byte == '>') return EndOfStartTag();
      token_.push_back(c);
      state_ = kAttrName;
      return kXmlOk;
    case kAttrName:
      if (IsWhitespace(byte) || byte == '=' || byte == '/' || byte == '>') {
        EndAttrName(token_);
        state_ = byte == '=' ? kAfterEquals : kAfterAttrName;
        if (byte == '/' || byte == '>') {
          if (int rc = EndAttribute(token_)) return rc;
        }
        return byte == '>' ? EndOfStartTag() : kXmlOk;
      }
      token_.push_back(c);
      return kXmlOk;
    default:  // kAfterAttrName
      if (IsWhitespace(byte) || byte == '/') return kXmlOk;
      if (byte == '=') {
        state_ = kAfterEquals;
        return kXmlOk;
      }
      if (!attr_name_.empty()) {
        if (int rc = EndAttribute(token_)) return rc;
      }
      if (byte == '>') return EndOfStartTag();
      token_.push_back(c);
      state_ = kAttrName;
      return kXmlOk;
  }
}

inline int XmlPushParser::TokenizeAttribute(unsigned char byte, bool&) {
  char c = static_cast<char>(byte);
  State entity_state = state_ == kSingleQuotedValue   ? kEntityInSingle
                       : state_ == kDoubleQuotedValue ? kEntityInDouble
                                                      : kEntityInUnquoted;
  if (byte == '&') {
    entity_name_.clear();
    state_ = entity_state;
    return kXmlOk;
  }
  switch (state_) {
    case kAfterEquals:
      if (IsWhitespace(byte)) return kXmlOk;
      if (byte == '"') {
        state_ = kDoubleQuotedValue;
      } else if (byte == '\'') {
        state_ = kSingleQuotedValue;
      } else if (byte == '>') {
        if (settings_.validate) return SetError(kXmlInvalidMarkup);
        if (int rc = EndAttribute(token_)) return rc;
        return EndOfStartTag();
      } else {
        token_.push_back(c);
        state_ = kUnquotedValue;
      }
      return kXmlOk;
    case kUnquotedValue:
      if (IsWhitespace(byte)) {
        state_ = kInStartTag;
        return EndAttribute(token_);
      }
      if (byte == '>') {
        if (prev_char_ == '/' && !token_.empty()) token_.pop_back();
        if (int rc = EndAttribute(token_)) return rc;
        return EndOfStartTag();
      }
      token_.push_back(c);
      return kXmlOk;
    default:
      if ((state_ == kSingleQuotedValue && byte == '\'') ||
          (state_ == kDoubleQuotedValue && byte == '"')) {
        state_ = kInStartTag;
        return EndAttribute(token_);
      }
      token_.push_back(c);
      return kXmlOk;
  }
}

inline int XmlPushParser::TokenizeEntity(unsigned char byte, bool& again) {
  if (IsEntityChar(byte)) {
    entity_name_.push_back(static_cast<char>(byte));
    return kXmlOk;
  }
  State from = static_cast<State>(state_);
  uint32_t generation = generation_;
  if (int rc = EndEntity(byte)) return rc;
  if (WasReset(generation)) return kXmlOk;
  switch (from) {
    case kEntityInText:
      text_.Append(entity_value_);
      state_ = kText;
      break;
    case kEntityInUnquoted:
      token_.append(entity_value_);
      state_ = kUnquotedValue;
      break;
    case kEntityInSingle:
      token_.append(entity_value_);
      state_ = kSingleQuotedValue;
      break;
    default:
      token_.append(entity_value_);
      state_ = kDoubleQuotedValue;
      break;
  }
  again = byte != ';';
  return kXmlOk;
}

inline int XmlPushParser::TokenizeEndTag(unsigned char byte, bool& again) {
  switch (state_) {
    case kEndTagName:
      if (token_.empty() && !StartsName(byte)) {
        text_.Append("</");
        state_ = kText;
        again = true;
      } else if (InName(byte)) {
        token_.push_back(static_cast<char>(byte));
      } else {
        state_ = kAfterEndTagName;
        again = true;
      }
      return kXmlOk;
    case kAfterEndTagName:
      if (IsWhitespace(byte)) return kXmlOk;
      if (!IsTagName(token_)) {
        text_.Append("</");
        text_.Append(token_);
        state_ = kText;
        again = true;
        return kXmlOk;
      }
      state_ = byte == '>' ? kAfterTag : kEndTagRest;
      return EndElement(false, false, token_);
    default:  // kEndTagRest
      if (settings_.validate) return SetError(kXmlInvalidMarkup);
      if (byte == '>') state_ = kText;
      return kXmlOk;
  }
}

inline int XmlPushParser::Tokenize(unsigned char byte) {
  uint32_t generation = generation_;
  bool again;
  do {
    again = false;
    int rc;
    switch (state_) {
      case kText:
      case kAfterLt:
      case kAfterTag:
      case kDoubleByteTrail:
        rc = TokenizeText(byte, again);
        break;
      case kTagName:
      case kInStartTag:
      case kAttrName:
      case kAfterAttrName:
        rc = TokenizeTag(byte, again);
        break;
      case kAfterEquals:
      case kUnquotedValue:
      case kSingleQuotedValue:
      case kDoubleQuotedValue:
        rc = TokenizeAttribute(byte, again);
        break;
      case kEntityInText:
      case kEntityInUnquoted:
      case kEntityInSingle:
      case kEntityInDouble:
        rc = TokenizeEntity(byte, again);
        break;
      case kEndTagName:
      case kAfterEndTagName:
      case kEndTagRest:
        rc = TokenizeEndTag(byte, again);
        break;
      default:
        rc = TokenizeMarkup(byte);
        break;
    }
    if (rc != 0) return rc;
    if (WasReset(generation)) return kXmlOk;  // a handler reset the parser: drop the rest
  } while (again);
  prev_char2_ = prev_char_;
  prev_char_ = byte;
  return kXmlOk;
}

size_t XmlPushParser::TakeTag(std::string_view bytes, int& rc) {
  std::string_view pending;
  const size_t taken = TakeTagSteps(bytes, rc, pending);
  if (!pending.empty()) token_.append(pending);
  return taken;
}

size_t XmlPushParser::TakeTagSteps(std::string_view bytes, int& rc, std::string_view& pending) {
  const char* p = bytes.data();
  const size_t n = bytes.size();
  bool utf8 = encoding_ == XmlEncoding::kUtf8;
  size_t i = 0;  // the bytes before i are taken: counted in Position
  // The taken bytes join KeptText in one piece before anything that may look at it, and at
  // the end, each under the setting in force when it was taken.
  struct Keeper {
    XmlPushParser& parser;
    const char* p;
    const size_t& i;
    size_t kept = 0;
    [[gnu::always_inline]] void operator()() {
      parser.Keep(p + kept, i - kept);
      kept = i;
    }
    ~Keeper() { (*this)(); }
  } keep{*this, p, i};

  // The steps below run for every tag, so they are inlined where GCC would make calls of them.
  // A byte that UTF-8 must decode ends the pass, as does anything that needs another path.
  auto plain = [&](size_t at) __attribute__((always_inline)) {
    return !utf8 || static_cast<unsigned char>(p[at]) < 0x80;
  };
  auto name_end = [&](size_t at) __attribute__((always_inline)) {
    const uint8_t* classes = classes_.data();
    const bool stop_high = utf8;
    for (; at < n; ++at) {
      const auto c = static_cast<unsigned char>(p[at]);
      if ((classes[c] & kNameClass) == 0 || (stop_high && c >= 0x80)) break;
    }
    return at;
  };
  // A handler may have fed input, which comes next, or changed the encoding: the pass goes on
  // only in the state that it expects, with plain input and nothing fed.
  auto still = [&](State expected) __attribute__((always_inline)) {
    utf8 = encoding_ == XmlEncoding::kUtf8;
    return state_ == expected && !hook_wanted_ && !follow_up_ &&
           (utf8 || encoding_ == XmlEncoding::kEightBit);
  };
  // The byte at i, taken for a step of its own as PutBytes takes a single byte.
  auto take_byte = [&]() __attribute__((always_inline)) {
    ++position_;
    if (utf8) {
      decode_count_ = 0;
      decode_value_ = 0;
    }
    return static_cast<unsigned char>(p[i++]);
  };
  // Bytes up to `end` that their steps only append to Token (or skip): the first one a step of
  // its own when `first_alone`, the rest a run, which PutBytes would take in one piece from
  // two bytes on. Token is empty at each such run, so the run stands for it until it is used
  // or the pass stops.
  auto take_run = [&](size_t end, bool first_alone, bool to_token) __attribute__((always_inline)) {
    if (end == i) return;
    const size_t length = end - i;
    position_ += static_cast<uint32_t>(length);
    if (utf8 || length - (first_alone ? 1 : 0) >= 2) {
      decode_count_ = 0;
      decode_value_ = 0;
    }
    if (to_token) pending = std::string_view(p + i, length);
    RunDone(p + i, length);
    i = end;
  };
  uint32_t generation = generation_;
  // A name that IsTagName refuses turns the tag back into text, and its byte goes on as text.
  auto refused = [&](std::string_view opening, unsigned char c) {
    token_.append(pending);
    pending = {};
    text_.Append(opening);
    text_.Append(token_);
    state_ = kText;
    if (!WasReset(generation)) rc = Tokenize(c);
    return i;
  };
  if (IsWhitespace('<')) return 0;

  // '<': whitespace before it goes out as such, text before it as characters.
  take_byte();
  keep();
  generation = generation_;
  if (state_ == kAfterTag) {
    state_ = kText;
    if ((rc = FlushText(TextFlush::kWhitespace)) != 0) return 0;
    if (WasReset(generation)) return i;
    if (state_ != kText) {
      rc = Tokenize('<');
      return i;
    }
  }
  token_.clear();
  state_ = kAfterLt;
  if ((rc = FlushText(TextFlush::kTrailing)) != 0) return 0;
  if (WasReset(generation)) return i;
  StepDone('<');
  if (!still(kAfterLt)) return i;

  if (i == n || !plain(i)) return i;
  const auto first = static_cast<unsigned char>(p[i]);
  if (first == '/') {
    // An end tag: '</', its name, '>'.
    if (IsNameChar('/')) return i;
    take_byte();
    markup_start_ = position_ - 2;
    state_ = kEndTagName;
    StepDone(first);
    if (i == n || !plain(i) || !IsNameStart(static_cast<unsigned char>(p[i]))) return i;
    take_run(name_end(i), true, true);
    if (i == n || p[i] != '>' || IsWhitespace('>')) return i;
    take_byte();
    keep();
    generation = generation_;
    state_ = kAfterEndTagName;
    if (!IsTagName(pending)) return refused("</", '>');
    state_ = kAfterTag;
    const std::string_view name = pending;
    pending = {};
    if ((rc = EndElement(false, false, name)) != 0) return 0;
    if (WasReset(generation)) return i;
    StepDone('>');
    return i;
  }
  if (!IsTagStart(first) || first == '!' || first == '?') return i;

  // A start tag's name; the byte after '<' marks where the markup starts.
  markup_start_ = position_ - 1;
  state_ = kTagName;
  take_run(name_end(i), true, true);
  if (i == n || !plain(i) || raw_script_) return i;
  auto byte = static_cast<unsigned char>(p[i]);
  if (byte == '!' || byte == '?' || (byte == '/' && prev_char_ == '<')) return i;
  take_byte();
  keep();
  generation = generation_;
  if (!IsTagName(pending)) return refused("<", byte);
  uint32_t tag_generation = generation_;
  const std::string_view name = pending;
  pending = {};
  if ((rc = BeginStartTag(name)) != 0) return 0;
  if (WasReset(tag_generation)) return i;
  if (byte == '>') {
    if ((rc = EndOfStartTag()) != 0) return 0;
    if (WasReset(generation)) return i;
    StepDone(byte);
    return i;
  }
  state_ = kInStartTag;
  if (WasReset(generation)) return i;
  StepDone(byte);
  if (!still(kInStartTag)) return i;

  // Attributes with quoted values, up to the tag's '>'.
  for (;;) {
    if (i == n || !plain(i)) return i;
    byte = static_cast<unsigned char>(p[i]);
    if (IsWhitespace(byte) || byte == '/') {
      size_t end = i + 1;
      while (end < n && plain(end) &&
             (IsWhitespace(static_cast<unsigned char>(p[end])) || p[end] == '/'))
        ++end;
      take_run(end, false, false);
      continue;
    }
    if (byte == '>') {
      take_byte();
      keep();
      generation = generation_;
      if ((rc = EndOfStartTag()) != 0) return 0;
      if (WasReset(generation)) return i;
      StepDone(byte);
      return i;
    }
    state_ = kAttrName;
    size_t end = i + 1;
    while (end < n && plain(end)) {
      auto c = static_cast<unsigned char>(p[end]);
      if (IsWhitespace(c) || c == '=' || c == '/' || c == '>') break;
      ++end;
    }
    take_run(end, true, true);
    if (i == n || p[i] != '=') return i;
    take_byte();
    EndAttrName(pending);
    pending = {};
    state_ = kAfterEquals;
    StepDone('=');
    if (i == n || (p[i] != '"' && p[i] != '\'') || IsWhitespace(static_cast<unsigned char>(p[i])))
      return i;
    const auto quote = take_byte();
    state_ = quote == '"' ? kDoubleQuotedValue : kSingleQuotedValue;
    StepDone(quote);
    const auto q = static_cast<char>(quote);
    take_run(i + FindStopByte(p + i, n - i, q, '&', q, utf8), false, true);
    if (i == n || p[i] != q) return i;
    take_byte();
    keep();
    generation = generation_;
    state_ = kInStartTag;
    const std::string_view value = pending;
    pending = {};
    if ((rc = EndAttribute(value)) != 0) return 0;
    if (WasReset(generation)) return i;
    StepDone(quote);
    if (!still(kInStartTag)) return i;
  }
}

size_t XmlPushParser::BulkRun(std::string_view bytes, std::string*& target, bool& to_text) {
  if (hook_wanted_) return 0;
  bool utf8 = encoding_ == XmlEncoding::kUtf8;
  if (!utf8 && encoding_ != XmlEncoding::kEightBit) return 0;
  // The buffer that each state's run joins.
  enum RunTarget : uint8_t { kSkip, kTextBuffer, kEntityName, kToken };
  static constexpr auto kTargets = [] {
    std::array<RunTarget, 32> targets{};
    targets.fill(kToken);
    for (State s : {kText, kAfterTag, kSectionContent}) targets[s] = kTextBuffer;
    for (State s : {kEntityInText, kEntityInUnquoted, kEntityInSingle, kEntityInDouble})
      targets[s] = kEntityName;
    for (State s : {kInStartTag, kAfterAttrName, kAfterEquals, kAfterEndTagName})
      targets[s] = kSkip;
    return targets;
  }();
  std::string* const buffers[] = {nullptr, nullptr, &entity_name_, &token_};
  target = buffers[kTargets[state_]];
  to_text = kTargets[state_] == kTextBuffer;
  // The first byte of an end tag's name decides between a name and text.
  if (state_ == kEndTagName && token_.empty()) return 0;
  // A Shift_JIS lead byte in text protects the byte after it.
  bool lead_bytes = state_ == kText && !utf8 && settings_.charset_mode == 1;
  const uint32_t bit = 1u << state_;
  if ((stop_states_ & bit) != 0 && !lead_bytes) {
    const std::array<char, 3>& stops = run_stops_[state_];
    return FindStopByte(bytes.data(), bytes.size(), stops[0], stops[1], stops[2], utf8);
  }
  size_t n = 0;
  for (; n < bytes.size(); ++n) {
    unsigned char c = static_cast<unsigned char>(bytes[n]);
    if ((run_masks_[c] & bit) == 0 || (utf8 && c >= 0x80)) break;
    if (lead_bytes && ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF))) break;
  }
  return n;
}

int XmlPushParser::PutBytes(std::string_view bytes) {
  if (feeding_) return Queue(bytes);
  FeedScope scope(*this);
  return Feed(bytes);
}

int XmlPushParser::Feed(std::string_view bytes) {
  // The kept run points into these bytes, which the caller may free once this returns. When
  // memory runs out it is dropped, as the rest of a failed step is.
  struct DropKeptRun {
    const XmlPushParser& parser;
    ~DropKeptRun() {
      parser.kept_run_ = nullptr;
      parser.kept_run_size_ = 0;
    }
  } drop_kept{*this};
  const int rc = FeedSteps(bytes);
  FlushKept();
  return rc;
}

int XmlPushParser::FeedSteps(std::string_view bytes) {
  AskSinkForHook();
  while (!bytes.empty()) {
    // A tag in plain input goes in one pass.
    if (bytes[0] == '<' && (state_ == kText || state_ == kAfterTag) && !hook_wanted_ &&
        (encoding_ == XmlEncoding::kEightBit || encoding_ == XmlEncoding::kUtf8)) {
      int rc = 0;
      size_t taken = TakeTag(bytes, rc);
      if (rc != 0) return rc;
      bytes.remove_prefix(taken);
      if (follow_up_) [[unlikely]] {
        if (int up = FollowUp()) return up;
      }
      if (taken > 0) continue;
    }
    // Bytes that only join a buffer are taken in one step, with the same effects as one by one.
    // A run is worth it from two bytes on; the byte after it cannot join it.
    const uint32_t bit = 1u << state_;
    if (bytes.size() >= 2 && (run_masks_[static_cast<unsigned char>(bytes[0])] &
                              run_masks_[static_cast<unsigned char>(bytes[1])] & bit) != 0) {
      std::string* target = nullptr;
      bool to_text = false;
      size_t run = BulkRun(bytes, target, to_text);
      if (run >= 2) {
        std::string_view part = bytes.substr(0, run);
        if (to_text) {
          text_.Append(part);
        } else if (target != nullptr) {
          target->append(part);
        }
        Keep(part.data(), run);
        position_ += static_cast<uint32_t>(run);
        prev_char2_ = static_cast<unsigned char>(part[run - 2]);
        prev_char_ = static_cast<unsigned char>(part[run - 1]);
        decode_count_ = 0;
        decode_value_ = 0;
        bytes.remove_prefix(run);
        continue;
      }
    }
    auto byte = static_cast<unsigned char>(bytes[0]);
    bytes.remove_prefix(1);
    // An 8-bit byte, or a UTF-8 one below 0x80, is its own character: straight to the tokenizer.
    bool utf8 = encoding_ == XmlEncoding::kUtf8;
    if (!hook_wanted_ && (encoding_ == XmlEncoding::kEightBit || (utf8 && byte < 0x80))) {
      if (utf8) {
        decode_count_ = 0;
        decode_value_ = 0;
      }
      Keep(bytes.data() - 1, 1);
      ++position_;
      if (int rc = Tokenize(byte)) return rc;
      if (follow_up_) [[unlikely]] {
        if (int rc = FollowUp()) return rc;
      }
      continue;
    }
    if (int rc = DecodeByte(byte)) return rc;
    if (follow_up_) [[unlikely]] {
      if (int rc = FollowUp()) return rc;
    }
  }
  return kXmlOk;
}

int XmlPushParser::PutDecodedByte(unsigned char byte) {
  if (hook_wanted_) {
    uint32_t generation = generation_;
    if (int rc = sink_->CharacterHook(byte)) return rc;
    if (WasReset(generation)) return kXmlOk;
  }
  if (settings_.keep_original_text) {
    FlushKept();
    kept_text_.push_back(static_cast<char>(byte));
  }
  ++position_;
  return Tokenize(byte);
}

}  // namespace zentrik::xml

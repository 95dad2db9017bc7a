#include "xml/xml_push_parser.h"

#include <algorithm>

#include "framework/text/string_helpers.h"
#include "xml/xml_codes.h"

namespace zentrik::xml {

XmlPushParser::XmlPushParser() {
  BuildClasses();
  Reset();
}

bool XmlPushParser::IsTagName(std::string_view) { return true; }

void XmlPushParser::Reset() {
  ++generation_;
  const bool in_step = feeding_;
  if (in_step) {
    reset_in_step_ = true;
    follow_up_ = true;
  }
  position_ = 0;
  markup_start_ = 0;
  state_ = kText;
  prev_char_ = 0;
  prev_char2_ = 0;
  in_start_element_ = false;
  raw_script_ = false;
  {
    FeedScope scope(*this);
    FlushText(TextFlush::kPlain);  // text being reported is not reported again
  }
  // Text being reported is cleared when its report ends: its handler may still read it.
  if (text_out_) {
    keep_tail_ = false;
  } else {
    ClearText();
  }
  // Input fed for the document that ends here.
  pending_input_.clear();
  if (!in_step) follow_up_ = reset_in_step_ = false;
  token_.clear();
  entity_name_.clear();
  entity_value_.clear();
  element_name_.clear();
  attr_name_.clear();
  attributes_.Clear();
  open_elements_.Clear();
  namespaces_.Clear();
  namespace_depth_.fill(0);
  dom_.Reset();
  current_path_.clear();
  kept_text_.clear();
  kept_run_ = nullptr;
  kept_run_size_ = 0;
  error_text_.clear();
  decode_value_ = 0;
  high_surrogate_ = 0;
  decode_count_ = 0;
  decode_minimum_ = 0;
}

int XmlPushParser::LimitReached(std::string_view text) {
  error_text_.assign(text);
  return kXmlLimitReached;
}

int XmlPushParser::SetError(int code) {
  error_text_ = XmlCodeText(code);
  return code;
}

int XmlPushParser::Finish(bool check_markup) {
  // Input that handlers fed comes before the end, unless it must wait for a running step.
  const bool may_feed = !feeding_ || reset_in_step_;
  FeedScope scope(*this);
  bool clean;
  do {
    if (may_feed && follow_up_) {
      if (int rc = FollowUp()) return rc;
    }
    clean = state_ == kText || state_ == kAfterTag;
    if (int rc = FlushText(TextFlush::kTrailing)) return rc;
  } while (may_feed && !pending_input_.empty());
  if (settings_.validate && open_elements_.Count() != 0) return SetError(kXmlUnbalancedDocument);
  if (settings_.build_dom) {
    if (check_markup && dom_.Root() == 0) {
      error_text_ = "DOM tree unavailable: no XML markup was found in input text.";
      return kXmlNoDom;
    }
    if ((settings_.flags & kAllowMoreThanOneRoot) == 0 && dom_.RootCount() != 1) {
      return SetError(kXmlSeveralRoots);
    }
  }
  return clean ? kXmlOk : SetError(kXmlBadEndState);
}

void XmlPushParser::SetEncoding(std::string_view name) {
  if (EqualsNoCase(name, "UTF-8")) {
    encoding_ = XmlEncoding::kUtf8;
  } else if (EqualsNoCase(name, "UTF-16LE")) {
    encoding_ = XmlEncoding::kUtf16Le;
  } else if (EqualsNoCase(name, "UTF-16BE")) {
    encoding_ = XmlEncoding::kUtf16Be;
  } else {
    encoding_ = XmlEncoding::kEightBit;
  }
  settings_.skip_nul_bytes = encoding_ == XmlEncoding::kEightBit;
}

const char* XmlPushParser::EncodingName() const {
  switch (encoding_) {
    case XmlEncoding::kUtf8:
      return "UTF-8";
    case XmlEncoding::kUtf16Le:
      return "UTF-16LE";
    case XmlEncoding::kUtf16Be:
      return "UTF-16BE";
    default:
      return "ASCII";
  }
}

void XmlPushParser::SetExtraNameChars(std::string_view chars) {
  extra_name_chars_.assign(chars.substr(0, chars.find('\0')));
  BuildClasses();
}

void XmlPushParser::SetExtraWhitespaceChars(std::string_view chars) {
  extra_whitespace_chars_.assign(chars.substr(0, chars.find('\0')));
  BuildClasses();
}

void XmlPushParser::BuildClasses() {
  classes_.fill(0);
  for (unsigned char c : {' ', '\t', '\n', '\r', '\f', '\v'}) classes_[c] |= kWhitespaceClass;
  for (int c = 0; c < 256; ++c) {
    // Bytes from 0x80 are the parts of UTF-8 sequences (or characters already decoded), and
    // every character beyond ASCII may appear in a name.
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
    bool digit = c >= '0' && c <= '9';
    if (letter || digit || c == '.' || c == '-' || c == '_' || c == ':') classes_[c] |= kNameClass;
    if (letter || c == '_' || c == ':') classes_[c] |= kNameStartClass | kTagStartClass;
    if (c == '/' || c == '?' || c == '!') classes_[c] |= kTagStartClass;
  }
  for (char c : extra_name_chars_) classes_[static_cast<unsigned char>(c)] |= kNameClass;
  for (char c : extra_whitespace_chars_) {
    classes_[static_cast<unsigned char>(c)] |= kWhitespaceClass;
  }
  BuildRunMasks();
}

// For each state, the bytes that the tokenizer would only append to the state's buffer (or
// skip), leaving the state as it is; every other byte takes the byte-by-byte path. The states
// whose runs end only at a few fixed bytes also keep those bytes, for a quicker scan.
void XmlPushParser::BuildRunMasks() {
  run_masks_.fill(0);
  stop_states_ = 0;
  auto allow = [this](State state, auto joins) {
    for (int c = 0; c < 256; ++c) {
      if (joins(static_cast<unsigned char>(c))) run_masks_[c] |= 1u << state;
    }
  };
  auto stops = [&](State state, std::string_view bytes) {
    allow(state,
          [bytes](unsigned char c) { return bytes.find(static_cast<char>(c)) == bytes.npos; });
    if (bytes.size() > run_stops_[state].size()) return;
    run_stops_[state].fill(bytes[0]);
    std::copy(bytes.begin(), bytes.end(), run_stops_[state].begin());
    stop_states_ |= 1u << state;
  };
  auto space = [this](unsigned char c) { return IsWhitespace(c); };
  auto name = [this](unsigned char c) { return IsNameChar(c); };
  stops(kText, "<&\n");
  allow(kAfterTag, space);
  allow(kTagName, name);
  allow(kEndTagName, name);
  allow(kInStartTag, [this](unsigned char c) { return IsWhitespace(c) || c == '/'; });
  allow(kAfterAttrName, [this](unsigned char c) { return IsWhitespace(c) || c == '/'; });
  allow(kAfterEquals, space);
  allow(kAfterEndTagName, space);
  allow(kAttrName,
        [this](unsigned char c) { return !IsWhitespace(c) && c != '=' && c != '/' && c != '>'; });
  allow(kUnquotedValue,
        [this](unsigned char c) { return !IsWhitespace(c) && c != '&' && c != '>'; });
  stops(kSingleQuotedValue, "'&");
  stops(kDoubleQuotedValue, "\"&");
  for (State s : {kEntityInText, kEntityInUnquoted, kEntityInSingle, kEntityInDouble}) {
    allow(s, [this](unsigned char c) { return IsEntityChar(c); });
  }
  stops(kCommentBody, "-");
  stops(kProcessingInstruction, ">");
  stops(kHtmlCommentDash, ">");
  stops(kSectionContent, ">");
  stops(kDeclaration, ">[\"'");
  stops(kDeclSingleQuoted, "'");
  stops(kDeclDoubleQuoted, "\"");
  // Quotes, comments and processing instructions decide whether a ']' ends the subset.
  allow(kDeclSubset, [](unsigned char c) {
    return std::string_view("]<>'\"-?").find(c) == std::string_view::npos;
  });
}

int XmlPushParser::SpanOf(uint32_t from_field, uint32_t to_field, std::string_view& span) {
  span = {};
  if (!settings_.keep_original_text) return SetError(kXmlNoSubTree);
  uint32_t element = dom_.Current();
  if (!dom_.IsRecord(element, DomTag::kElement)) return kXmlOk;
  FlushKept();
  uint32_t from = dom_.Field(element, from_field);
  uint32_t to = dom_.Field(element, to_field);
  // A span that ends before it starts (an empty tag's contents) is empty.
  if (to > from && to <= kept_text_.size())
    span = std::string_view(kept_text_).substr(from, to - from);
  return kXmlOk;
}

int XmlPushParser::GetSubTree(std::string_view& span) {
  return SpanOf(kElemMarkupStart, kElemMarkupEnd, span);
}

int XmlPushParser::GetContents(std::string_view& span) {
  return SpanOf(kElemContentStart, kElemContentEnd, span);
}

}  // namespace zentrik::xml

// Reporting character data, entity references and markup to the sink.
#include <algorithm>

#include "xml/xml_codes.h"
#include "xml/xml_push_parser.h"

namespace zentrik::xml {

namespace {

// Takes a buffer's text out for the duration of a report, so that a handler that resets the
// parser or parses again can neither change it nor see it reported twice. The emptied buffer
// gets its capacity back afterwards.
template <class Text>
class Detached {
 public:
  explicit Detached(Text& home) : home_(home) { text_.swap(home_); }
  ~Detached() {
    // The old buffer goes back only while the home is empty and its own buffer is smaller, so text
    // that a handler's nested parse left there survives.
    if (home_.empty() && home_.capacity() < text_.capacity()) {
      text_.clear();
      home_.swap(text_);
    }
  }
  Text& Get() { return text_; }

 private:
  Text& home_;
  Text text_;
};

// Reads leading digits and stops at the first character that is none: "12x" gives 12, an empty
// text 0. A sign counts only in base 10.
int ParseNumber(std::string_view digits, int base) {
  bool negative = false;
  size_t i = 0;
  if (base == 10 && i < digits.size() && (digits[i] == '+' || digits[i] == '-')) {
    negative = digits[i++] == '-';
  }
  long long value = 0;
  for (; i < digits.size(); ++i) {
    char c = digits[i];
    int d = c >= '0' && c <= '9'                 ? c - '0'
            : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
            : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
    if (d < 0) break;
    // The cap holds the product within long long however many digits follow, and the result within
    // int.
    value = std::min<long long>(value * base + d, 1 << 30);
  }
  return static_cast<int>(negative ? -value : value);
}

}  // namespace

// The first text_space_prefix_ bytes are known whitespace, so the backward scan stops there
// instead of rereading them at each line end. Reaching that floor means the text is all
// whitespace, which gives 0; "ab \n" gives 2.
size_t XmlPushParser::TrailingWhitespaceStart(std::string_view text) const {
  size_t floor = std::min(text_space_prefix_, text.size());
  size_t i = text.size();
  while (i > floor && IsWhitespace(static_cast<unsigned char>(text[i - 1]))) --i;
  return i == floor ? 0 : i;
}

// Adds the text to the innermost open element. Outside the root it is either refused or, with the
// flag, accepted but not stored.
int XmlPushParser::StoreText(std::string_view text) {
  if (!settings_.build_dom) return kXmlOk;
  uint32_t depth = open_elements_.Count();
  if (depth == 0) {
    return (settings_.flags & kAllowTextOutsideRoot) ? kXmlOk : SetError(kXmlTextOutsideRoot);
  }
  open_elements_.Value(depth - 1).Append(text);
  return kXmlOk;
}

int XmlPushParser::ReportCharacters(std::string_view text) {
  if (sink_ != nullptr) {
    uint32_t generation = generation_;
    if (int rc = sink_->Characters(text)) return rc;
    // After a reset the open elements are no longer the ones this text belonged to, so it is not
    // stored.
    if (WasReset(generation)) return kXmlOk;
  }
  return StoreText(text);
}

// The mode sets where the characters end. For "ab \n", kTrailing reports "ab" as characters and
// the rest as ignorable whitespace, which does not reach the DOM, unless whitespace is preserved;
// kLineEnd reports "ab" and keeps the rest buffered; kPlain reports all four bytes as characters.
int XmlPushParser::FlushPendingText(TextFlush mode) {
  size_t split = text_.size();
  if (mode == TextFlush::kLineEnd ||
      (mode == TextFlush::kTrailing && !settings_.preserve_whitespace)) {
    split = TrailingWhitespaceStart(text_);
  }
  if (mode == TextFlush::kLineEnd && split == 0) {
    text_space_prefix_ = text_.size();  // all whitespace so far: the next line end starts here
    return kXmlOk;
  }
  uint32_t generation = generation_;
  // The text is reported where it is: while it is out, nothing reports it again or changes
  // it (see FlushText and Reset), and afterwards it is gone but for a line end's tail.
  struct Reporting {
    XmlPushParser& parser;
    explicit Reporting(XmlPushParser& parser) : parser(parser) { parser.text_out_ = true; }
    ~Reporting() {
      parser.text_out_ = false;
      if (!parser.keep_tail_) parser.ClearText();
      parser.keep_tail_ = false;
    }
    Reporting(const Reporting&) = delete;
    Reporting& operator=(const Reporting&) = delete;
  } reporting(*this);
  text_space_prefix_ = 0;
  const std::string_view all = text_;
  if (mode == TextFlush::kWhitespace) {
    return sink_ != nullptr ? sink_->IgnorableWhitespace(all) : kXmlOk;
  }
  if (split > 0) {
    if (int rc = ReportCharacters(all.substr(0, split))) return rc;
    if (WasReset(generation)) return kXmlOk;
  }
  if (mode == TextFlush::kLineEnd) {
    text_.EraseFront(split);
    text_space_prefix_ = text_.size();
    keep_tail_ = true;
    return kXmlOk;
  }
  if (split < all.size() && sink_ != nullptr) return sink_->IgnorableWhitespace(all.substr(split));
  return kXmlOk;
}

void XmlPushParser::ExpandEntity() {
  static constexpr std::pair<std::string_view, char> kNamed[] = {
      {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
  for (const auto& [name, byte] : kNamed) {
    if (entity_name_ == name) {
      entity_value_.assign(1, byte);
      return;
    }
  }
  if (entity_name_.empty() || entity_name_[0] != '#') return;
  std::string_view digits = std::string_view(entity_name_).substr(1);
  int value = !digits.empty() && digits[0] == 'x' ? ParseNumber(digits.substr(1), 16)
                                                  : ParseNumber(digits, 10);
  // Only values that fit one byte expand: "#x41" becomes 'A', while "#300" leaves the value empty
  // and EndEntity writes the reference out literally.
  if (value >= 1 && value <= 255) entity_value_.assign(1, static_cast<char>(value));
}

int XmlPushParser::EndEntity(unsigned char terminator) {
  uint32_t generation = generation_;
  if (int rc = FlushText(TextFlush::kPlain)) return rc;
  if (WasReset(generation)) return kXmlOk;
  entity_value_.clear();
  if (settings_.build_dom) ExpandEntity();
  // Nothing expanded it, which without a DOM is true even of "amp": the reference stands for
  // itself, with a semicolon only if one ended it.
  if (entity_value_.empty()) {
    entity_value_.assign(1, '&');
    entity_value_ += entity_name_;
    if (terminator == ';') entity_value_ += ';';
  }
  if (sink_ != nullptr) {
    // The handler gets a local string, so a reset or nested parse that works on entity_value_
    // leaves its argument alone.
    std::string value;
    value.swap(entity_value_);
    if (int rc = sink_->EvaluateEntity(entity_name_, value)) return rc;
    if (WasReset(generation)) return kXmlOk;
    entity_value_.swap(value);
  }
  entity_name_.clear();
  return kXmlOk;
}

int XmlPushParser::ReportToken(int (XmlEventSink::*slot)(std::string_view)) {
  uint32_t generation = generation_;
  // Text before the markup goes out first, which keeps the sink's calls in document order.
  if (int rc = FlushText(TextFlush::kTrailing)) return rc;
  if (WasReset(generation)) return kXmlOk;
  Detached token(token_);  // Token is empty again afterwards
  return sink_ != nullptr ? (sink_->*slot)(token.Get()) : kXmlOk;
}

int XmlPushParser::ReportSection() {
  uint32_t generation = generation_;
  Detached keyword(token_);
  Detached content(text_);
  text_space_prefix_ = 0;
  if (sink_ != nullptr) {
    if (int rc = sink_->SpecialSection(keyword.Get(), content.Get())) return rc;
    if (WasReset(generation)) return kXmlOk;
  }
  uint32_t depth = open_elements_.Count();
  // Only CDATA content joins the DOM. Outside the root it is skipped, without the error that
  // StoreText can return.
  if (settings_.build_dom && keyword.Get() == "CDATA" && depth > 0) {
    open_elements_.Value(depth - 1).Append(content.Get());
  }
  return kXmlOk;
}

}  // namespace zentrik::xml

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "xml/xml_dom_buffer.h"
#include "xml/xml_event_sink.h"
#include "xml/xml_name_value_list.h"
#include "xml/xml_short_text.h"

namespace zentrik::xml {

// Input encodings of the core.
enum class XmlEncoding : uint32_t { kEightBit = 0, kUtf8 = 1, kUtf16Le = 2, kUtf16Be = 3 };

// Bits of XmlParserSettings::flags.
enum XmlFlag : uint32_t {
  kIgnoreBadAttributePrefixes = 1,
  kIgnoreBadElementPrefixes = 2,
  kAllowMoreThanOneRoot = 4,
  kAllowTextOutsideRoot = 8,
};

// Settings of the core; they survive Reset.
struct XmlParserSettings {
  bool validate = true;
  bool build_dom = false;
  bool keep_original_text = true;
  bool flush_text_at_line_end = true;
  bool html_comments = false;
  bool preserve_whitespace = false;
  bool skip_nul_bytes = true;
  uint32_t flags = kAllowMoreThanOneRoot | kAllowTextOutsideRoot;
  // 1 makes a Shift_JIS lead byte protect the byte after it from being read as markup.
  int charset_mode = 0;
};

// The XML parser core. It is fed one byte at a time, never looks ahead, and reports through an
// XmlEventSink; with build_dom on it records the document in its XmlDomBuffer.
class XmlPushParser {
 public:
  XmlPushParser();
  virtual ~XmlPushParser() = default;
  XmlPushParser(const XmlPushParser&) = delete;
  XmlPushParser& operator=(const XmlPushParser&) = delete;

  // Asked when a tag name after '<' or '</' is complete: false turns the tag back into text.
  virtual bool IsTagName(std::string_view name);

  XmlParserSettings& Settings() { return settings_; }
  const XmlParserSettings& Settings() const { return settings_; }
  void SetSink(XmlEventSink* sink) {
    sink_ = sink;
    AskSinkForHook();
  }
  XmlEventSink* Sink() const { return sink_; }

  // Feeding. Each returns 0 or the first error code; after an error the caller stops feeding.
  int PutByte(unsigned char byte);
  int Input(std::string_view text);
  // Feeds every byte of `bytes`, NULs included; the same as PutByte for each, only faster.
  int PutBytes(std::string_view bytes);
  int Finish(bool check_markup = true);
  void Reset();

  void SetEncoding(std::string_view name);
  const char* EncodingName() const;
  XmlEncoding Encoding() const { return encoding_; }
  void SetExtraNameChars(std::string_view chars);
  void SetExtraWhitespaceChars(std::string_view chars);
  const std::string& ExtraNameChars() const { return extra_name_chars_; }
  const std::string& ExtraWhitespaceChars() const { return extra_whitespace_chars_; }
  void AddSgmlTag(std::string_view name);
  const std::string& SgmlTags() const { return sgml_tags_; }

  int SetError(int code);
  // 213 with a text that names the bound reached.
  int LimitReached(std::string_view text);
  const std::string& ErrorText() const { return error_text_; }
  void SetErrorText(std::string_view text) { error_text_.assign(text); }
  uint32_t Position() const { return position_; }
  const std::string& KeptText() const {
    FlushKept();
    return kept_text_;
  }
  bool InStartElement() const { return in_start_element_; }

  // The recorded document and the selection on it.
  XmlDomBuffer& Dom() { return dom_; }
  const XmlDomBuffer& Dom() const { return dom_; }
  int SelectPath(std::string_view path, bool top_level = true);
  const std::string& CurrentPath() const { return current_path_; }
  void SetCurrentPath(std::string_view path) { current_path_.assign(path); }
  // The current element's markup, or its contents, in KeptText; 214 when it is not kept.
  int GetSubTree(std::string_view& span);
  int GetContents(std::string_view& span);

  // Attribute and namespace access: live inside StartElement, else on the DOM's current element.
  uint32_t AttrCount() const;
  uint32_t NamespaceCount() const;
  std::string GetAttrName(uint32_t i) const;
  std::string GetAttrValue(uint32_t i) const;
  std::string GetAttrPrefix(uint32_t i) const;
  std::string GetAttrNamespace(uint32_t i) const;
  std::string GetNamespaceUri(uint32_t i) const;
  std::string GetNamespacePrefix(uint32_t i) const;

  // Resolution of prefixes against the declarations in scope; 0, 202 or 203.
  int ResolveElementPrefix(std::string_view qualified_name, std::string_view& uri,
                           std::string_view& local_name, int& ns_index);
  // Gives 203 for an unknown prefix whatever the flags say; the caller decides what that means.
  int ResolveAttrPrefix(std::string_view name, std::string_view& prefix, std::string_view& uri,
                        std::string_view& local_name, int& ns_index) const;

 private:
  enum class TextFlush { kPlain, kWhitespace, kTrailing, kLineEnd };
  // Tokenizer states; "again" transitions hand the same byte to the next state.
  enum State : uint8_t {
    kText = 0,
    kTagName = 1,
    kAfterLt = 2,
    kInStartTag = 3,
    kAttrName = 4,
    kAfterAttrName = 5,
    kAfterEquals = 6,
    kUnquotedValue = 7,
    kAfterTag = 8,
    kSingleQuotedValue = 9,
    kDoubleQuotedValue = 10,
    kEndTagName = 11,
    kAfterEndTagName = 12,
    kEntityInText = 13,
    kEntityInUnquoted = 14,
    kEntityInSingle = 15,
    kEntityInDouble = 16,
    kEndTagRest = 17,
    kAfterLtBangDash = 18,
    kCommentBody = 19,
    kCommentDash = 20,
    kCommentEnd = 21,
    kProcessingInstruction = 22,
    kAfterLtBang = 23,
    kDeclaration = 24,
    kSectionContent = 25,
    kSectionKeyword = 26,
    kDeclSingleQuoted = 27,
    kDeclDoubleQuoted = 28,
    kDeclSubset = 29,
    kDoubleByteTrail = 30,
    kHtmlCommentDash = 31,
  };

  void AskSinkForHook();
  // Input that a handler feeds while a byte's step is under way waits until that step is done
  // and is then parsed as the bytes that come next: the step still needs the names, lists and
  // buffers that the handler's own tags would replace.
  struct FeedScope {
    explicit FeedScope(XmlPushParser& parser) : parser(parser), was(parser.feeding_) {
      parser.feeding_ = true;
    }
    ~FeedScope() { parser.feeding_ = was; }
    FeedScope(const FeedScope&) = delete;
    FeedScope& operator=(const FeedScope&) = delete;
    XmlPushParser& parser;
    bool was;
  };
  int Queue(std::string_view bytes);
  // After a step: parses what its handlers fed.
  int FollowUp();
  int Feed(std::string_view bytes);
  int FeedSteps(std::string_view bytes);
  int DecodeByte(unsigned char byte);
  int PutChar(uint32_t code_point);
  // Length of the run at the start of `bytes` whose every byte the current state would only
  // append to `target` (null: skip) without changing state, so the run can be taken in one step.
  // Text runs join Text, which `to_text` marks.
  size_t BulkRun(std::string_view bytes, std::string*& target, bool& to_text);
  int PutDecodedByte(unsigned char byte);
  // A tag from its '<' on, in text or after markup, taken in one pass where its bytes are plain
  // (names, spaces, quoted values): the same steps as byte by byte, without the per-byte
  // dispatch. Returns how many bytes it took; it stops before any byte that needs another path,
  // and sets `rc` when a step failed.
  size_t TakeTag(std::string_view bytes, int& rc);
  // TakeTag's steps. A name or value that lies whole in `bytes` is read there; a run that the
  // pass stops in is left in `pending`, for TakeTag to put in Token where the next step
  // expects it.
  size_t TakeTagSteps(std::string_view bytes, int& rc, std::string_view& pending);
  // After a byte's step, or a run's: the last two bytes, which some steps look back at.
  void StepDone(unsigned char byte) {
    prev_char2_ = prev_char_;
    prev_char_ = byte;
  }
  void RunDone(const char* p, size_t n) {
    prev_char2_ = n >= 2 ? static_cast<unsigned char>(p[n - 2]) : prev_char_;
    prev_char_ = static_cast<unsigned char>(p[n - 1]);
  }
  // Keeps n bytes of the input being fed, which follow the bytes kept before them.
  [[gnu::always_inline]] void Keep(const char* p, size_t n) {
    if (!settings_.keep_original_text) return;
    if (p != kept_run_ + kept_run_size_) {
      FlushKept();
      kept_run_ = p;
    }
    kept_run_size_ += n;
  }
  void FlushKept() const {
    if (kept_run_size_ != 0) kept_text_.append(kept_run_, kept_run_size_);
    kept_run_ = nullptr;
    kept_run_size_ = 0;
  }
  int DecodeUtf8(unsigned char byte);
  int DecodeUtf16(unsigned char byte);
  int Tokenize(unsigned char byte);
  int TokenizeText(unsigned char byte, bool& again);
  int TokenizeTag(unsigned char byte, bool& again);
  int TokenizeAttribute(unsigned char byte, bool& again);
  int TokenizeEntity(unsigned char byte, bool& again);
  int TokenizeEndTag(unsigned char byte, bool& again);
  int TokenizeMarkup(unsigned char byte);
  void TokenizeSubset(char c);
  int EndOfStartTag();

  // Text reporting and markup reports.
  // Most calls find no text, so that test is made before the call.
  int FlushText(TextFlush mode) { return text_.empty() || text_out_ ? 0 : FlushPendingText(mode); }
  int FlushPendingText(TextFlush mode);
  int ReportCharacters(std::string_view text);
  int StoreText(std::string_view text);
  int EndEntity(unsigned char terminator);
  void ExpandEntity();
  // Reports Token (a comment, processing instruction or declaration) through one sink slot.
  int ReportToken(int (XmlEventSink::*slot)(std::string_view));
  int ReportSection();
  size_t TrailingWhitespaceStart(std::string_view text) const;
  void ClearText() {
    text_.clear();
    text_space_prefix_ = 0;
  }
  // Set while Text is being reported; `keep_tail_` keeps what is left of it afterwards.
  bool text_out_ = false;
  bool keep_tail_ = false;

  // Elements, attributes and namespaces.
  // Each takes the text that the tokenizer gathered, from Token or straight from the input.
  int BeginStartTag(std::string_view name);
  void EndAttrName(std::string_view name);
  int EndAttribute(std::string_view value);
  int StartElement(bool empty);
  int EmptyElement();
  int EndElement(bool empty, bool synthesized, std::string_view name);
  // Closes the last start tag for the SGML rule with a synthesized end tag; Token is kept.
  int CloseLastStartElement(std::string name);
  int RecordElement(std::string_view local_name, int ns_index, bool empty);
  int EndNamespaceScope(uint32_t depth);
  bool InSgmlTags(std::string_view name) const;
  void PlaceSynthesizedEndTag(std::string_view name);

  // Path steps.
  int SelectAbsolute(std::string_view& rest);
  int SelectSteps(std::string_view rest);
  int SelectIndexStep(std::string_view& rest);
  int SelectParentStep(std::string_view& rest);
  int SelectNameStep(std::string_view& rest);
  void AppendPathStep(std::string_view name, int n);
  int SpanOf(uint32_t from_field, uint32_t to_field, std::string_view& span);

  bool IsWhitespace(unsigned char c) const { return (classes_[c] & kWhitespaceClass) != 0; }
  bool IsNameChar(unsigned char c) const { return (classes_[c] & kNameClass) != 0; }
  // HTML starts a tag only with an ASCII letter: in HTML mode a '<' before any other byte
  // stays text.
  bool IsNameStart(unsigned char c) const {
    return (classes_[c] & kNameStartClass) != 0 && (c < 0x80 || !settings_.html_comments);
  }
  bool IsTagStart(unsigned char c) const {
    return (classes_[c] & kTagStartClass) != 0 && (c < 0x80 || !settings_.html_comments);
  }
  bool IsEntityChar(unsigned char c) const { return IsNameChar(c) || c == '#'; }
  // The tokenizer's name tests: a character above 255 reaches it as the bytes of a reference,
  // and those bytes stand for one name character, so a decoded document names elements with it.
  bool InName(unsigned char c) const { return in_wide_reference_ || IsNameChar(c); }
  bool StartsName(unsigned char c) const { return in_wide_reference_ || IsNameStart(c); }
  bool StartsTag(unsigned char c) const { return in_wide_reference_ || IsTagStart(c); }
  void BuildClasses();
  void BuildRunMasks();
  // True when a handler reset the parser since `generation` was taken.
  bool WasReset(uint32_t generation) const { return generation != generation_; }

  static constexpr uint8_t kWhitespaceClass = 1;
  static constexpr uint8_t kNameClass = 2;
  static constexpr uint8_t kNameStartClass = 4;
  static constexpr uint8_t kTagStartClass = 8;

  XmlDomBuffer dom_;
  XmlEventSink* sink_ = nullptr;
  XmlParserSettings settings_;
  uint8_t state_ = 0;
  // Where the internal subset's reading stands, and the quote of a literal in it.
  enum class SubsetPart : uint8_t { kBetween, kMarkup, kQuoted, kComment, kInstruction };
  SubsetPart subset_part_ = SubsetPart::kBetween;
  char subset_quote_ = 0;
  bool subset_quote_in_markup_ = false;
  unsigned char prev_char_ = 0;
  unsigned char prev_char2_ = 0;
  bool hook_wanted_ = false;
  // Set while the reference bytes of one decoded character above 255 are tokenized.
  bool in_wide_reference_ = false;
  bool in_start_element_ = false;
  bool raw_script_ = false;
  ShortText text_;
  std::string entity_name_;
  std::string token_;
  std::string entity_value_;
  ShortText element_name_;
  ShortText attr_name_;
  std::string error_text_;
  uint32_t position_ = 0;
  uint32_t markup_start_ = 0;
  std::string current_path_;
  std::string extra_name_chars_;
  std::string extra_whitespace_chars_;
  mutable std::string kept_text_;
  // The input bytes taken last and not yet in KeptText: a run of the bytes being fed, which
  // joins KeptText in one piece when the run breaks, when KeptText is read, or before the
  // feeding call returns.
  mutable const char* kept_run_ = nullptr;
  mutable size_t kept_run_size_ = 0;
  XmlNameValueList attributes_;
  XmlNameValueList open_elements_;
  XmlNameValueList namespaces_;
  std::array<uint32_t, XmlNameValueList::kMaxPairs> namespace_depth_{};
  std::string sgml_tags_;
  XmlEncoding encoding_ = XmlEncoding::kEightBit;
  uint32_t decode_value_ = 0;
  uint32_t high_surrogate_ = 0;
  int decode_count_ = 0;
  // Smallest value the pending UTF-8 sequence may encode; anything below is an overlong form.
  uint32_t decode_minimum_ = 0;
  // Length of a leading part of text_ known to be whitespace, so line ends need not rescan it.
  mutable size_t text_space_prefix_ = 0;
  // Bumped by Reset so that a step interrupted by a handler's reset stops.
  uint32_t generation_ = 0;
  // Set while a feeding call runs; see FeedScope.
  bool feeding_ = false;
  // A step's handlers fed input or reset the parser: FollowUp is due after the step.
  bool follow_up_ = false;
  // A handler reset the parser during the running step, which is dropped, so nothing of it is
  // in use any more and Finish may parse the waiting input at once.
  bool reset_in_step_ = false;
  std::string pending_input_;
  std::array<uint8_t, 256> classes_{};
  // Bit s of a byte's mask: in state s the byte only joins the state's buffer (see BulkRun).
  std::array<uint32_t, 256> run_masks_{};
  // Bit s: the runs of state s end only at the bytes in run_stops_[s] (repeated to fill it).
  uint32_t stop_states_ = 0;
  std::array<std::array<char, 3>, 32> run_stops_{};
};

}  // namespace zentrik::xml

// Tokenizer states for comments, processing instructions, declarations and marked sections.
#include "xml/xml_codes.h"
#include "xml/xml_push_parser.h"

namespace zentrik::xml {

namespace {

// Leaves the text whole when the suffix is absent, so it can be used where the end mark is
// optional.
bool DropSuffix(std::string& text, std::string_view suffix) {
  if (!text.ends_with(suffix)) return false;
  text.resize(text.size() - suffix.size());
  return true;
}

}  // namespace

// A case that breaks reaches the push at the end, and the byte joins token_; a case that returns
// keeps it out. Where a construct ends, state_ is set before the report, because an assignment
// after it would overwrite whatever the sink's call left there.
int XmlPushParser::TokenizeMarkup(unsigned char byte) {
  char c = static_cast<char>(byte);
  switch (state_) {
    case kProcessingInstruction:
      // With validate on only "?>" ends the instruction, so the first '>' of <?a b>c?> is kept as
      // text; with it off that '>' ends it, with no '?' to drop.
      if (byte == '>' && (!settings_.validate || prev_char_ == '?')) {
        DropSuffix(token_, "?");
        state_ = kAfterTag;
        return ReportToken(&XmlEventSink::ProcessingInstruction);
      }
      break;
    case kAfterLtBang:
      if (byte == '-') {
        state_ = kAfterLtBangDash;
      } else if (byte == '[') {
        // With html_comments on, <![if x]> is read as a declaration and goes to Meta at its '>';
        // otherwise the bracket opens a marked section and is not stored.
        state_ = settings_.html_comments ? kDeclaration : kSectionKeyword;
        if (!settings_.html_comments) return kXmlOk;
      } else if (byte == '>') {
        state_ = kAfterTag;
        return kXmlOk;
      } else {
        state_ = kDeclaration;
      }
      break;
    case kAfterLtBangDash:
      if (byte == '-') {
        token_.clear();
        state_ = kCommentBody;
        return kXmlOk;
      }
      state_ = kDeclaration;
      break;
    case kCommentBody:
      if (byte == '-') {
        // Without html_comments the dash is held back, as it may begin the end mark: in a-b the
        // dash is stored only when b arrives in kCommentDash.
        state_ = settings_.html_comments ? kHtmlCommentDash : kCommentDash;
        if (!settings_.html_comments) return kXmlOk;
      }
      break;
    case kCommentDash:
      if (byte == '-') {
        state_ = kCommentEnd;
        return ReportToken(&XmlEventSink::Comment);
      }
      token_.push_back('-');
      state_ = kCommentBody;
      break;
    case kCommentEnd:
      if (byte != '>') return SetError(kXmlInvalidMarkup);
      state_ = kAfterTag;
      return kXmlOk;
    case kHtmlCommentDash:
      // Dashes were stored as they came here, so the two before '>' are cut off again. A "--"
      // without '>' stays in the comment.
      if (byte == '>' && prev_char_ == '-' && prev_char2_ == '-') {
        DropSuffix(token_, "--");
        state_ = kAfterTag;
        return ReportToken(&XmlEventSink::Comment);
      }
      break;
    case kDeclaration:
      if (byte == '>') {
        state_ = kAfterTag;
        return ReportToken(&XmlEventSink::Meta);
      }
      // The subset runs until its own ']' returns the state to kDeclaration, so the inner '>' of
      // <!DOCTYPE a [<!ENTITY b "c">]> does not end the declaration.
      if (byte == '[') {
        state_ = kDeclSubset;
        subset_part_ = SubsetPart::kBetween;
      }
      if (byte == '"') state_ = kDeclDoubleQuoted;
      if (byte == '\'') state_ = kDeclSingleQuoted;
      break;
    case kDeclSingleQuoted:
    case kDeclDoubleQuoted: {
      char close = state_ == kDeclSingleQuoted ? '\'' : '"';
      if (c == close) state_ = kDeclaration;
      break;
    }
    case kDeclSubset:
      token_.push_back(c);
      TokenizeSubset(c);
      return kXmlOk;
    case kSectionKeyword:
      if (byte == '[') {
        state_ = kSectionContent;
        return kXmlOk;
      }
      if (IsWhitespace(byte)) return kXmlOk;
      break;
    default:  // kSectionContent
      // Both brackets are already in text_ when '>' arrives, so a]]> yields a. The size test keeps
      // the subtraction from wrapping.
      if (byte == '>' && prev_char_ == ']' && prev_char2_ == ']' && text_.size() >= 2) {
        text_.Truncate(text_.size() - 2);
        state_ = kText;
        return ReportSection();
      }
      text_.push_back(c);
      return kXmlOk;
  }
  token_.push_back(c);
  return kXmlOk;
}

// The internal subset ends at a ']' between its declarations; one inside a quoted literal, a
// comment or a processing instruction is part of it. The byte is already in Token.
void XmlPushParser::TokenizeSubset(char c) {
  switch (subset_part_) {
    case SubsetPart::kBetween:
      if (c == ']') state_ = kDeclaration;
      if (c == '<') subset_part_ = SubsetPart::kMarkup;
      if (c == '\'' || c == '"') {
        subset_quote_ = c;
        subset_part_ = SubsetPart::kQuoted;
        subset_quote_in_markup_ = false;
      }
      break;
    case SubsetPart::kMarkup:
      if (c == '\'' || c == '"') {
        subset_quote_ = c;
        subset_part_ = SubsetPart::kQuoted;
        // In <!ENTITY b "]>"> the closing quote must lead back to kMarkup, so that the last '>' is
        // the one that ends the declaration.
        subset_quote_in_markup_ = true;
      } else if (c == '>') {
        subset_part_ = SubsetPart::kBetween;
      } else if (c == '-' && token_.ends_with("<!--")) {
        subset_part_ = SubsetPart::kComment;
      } else if (c == '?' && token_.ends_with("<?")) {
        subset_part_ = SubsetPart::kInstruction;
      }
      break;
    case SubsetPart::kQuoted:
      if (c == subset_quote_) {
        subset_part_ = subset_quote_in_markup_ ? SubsetPart::kMarkup : SubsetPart::kBetween;
      }
      break;
    case SubsetPart::kComment:
      // "<!-->" does not close the comment it opens.
      if (c == '>' && token_.ends_with("-->") && !token_.ends_with("<!-->")) {
        subset_part_ = SubsetPart::kBetween;
      }
      break;
    case SubsetPart::kInstruction:
      // In "<?>" the single '?' belongs to the opening, so it does not end the instruction.
      if (c == '>' && token_.ends_with("?>") && !token_.ends_with("<?>")) {
        subset_part_ = SubsetPart::kBetween;
      }
      break;
  }
}

}  // namespace zentrik::xml

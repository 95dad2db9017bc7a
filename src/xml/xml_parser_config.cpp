// The parser's Config settings.
#include "xml/ascii_text.h"
#include "xml/xml_parser.h"

namespace zentrik::xml {

namespace {

bool ValueIsTrue(std::string_view value) {
  return AsciiEqualsIgnoringCase(value, "TRUE") || AsciiEqualsIgnoringCase(value, "yes") ||
         value == "1";
}

struct FlagSetting {
  std::string_view name;
  uint32_t bit;
};

constexpr FlagSetting kFlagSettings[] = {
    {"IgnoreBadAttributePrefixes", kIgnoreBadAttributePrefixes},
    {"IgnoreBadElementPrefixes", kIgnoreBadElementPrefixes},
    {"AllowMoreThanOneRoot", kAllowMoreThanOneRoot},
    {"AllowTextOutsideRoot", kAllowTextOutsideRoot},
};

// A boolean answered "True" / "False" or, for the older settings, 1 / 0.
void AnswerBool(bool value, bool as_number, std::string& answer) {
  answer = as_number ? (value ? "1" : "0") : (value ? "True" : "False");
}

}  // namespace

std::optional<int> XmlParser::ConfigSetting(std::string_view name, std::string_view value,
                                            bool query, std::string& answer) {
  XmlParserSettings& settings = core_.Settings();
  auto is = [&](std::string_view setting) { return AsciiEqualsIgnoringCase(name, setting); };
  for (const FlagSetting& flag : kFlagSettings) {
    if (!is(flag.name)) continue;
    if (query) {
      AnswerBool((settings.flags & flag.bit) != 0, false, answer);
    } else if (ValueIsTrue(value)) {
      settings.flags |= flag.bit;
    } else {
      settings.flags &= ~flag.bit;
    }
    return 0;
  }
  auto boolean = [&](bool& field, bool as_number) {
    if (query) {
      AnswerBool(field, as_number, answer);
    } else {
      field = ValueIsTrue(value);
    }
    return 0;
  };
  if (is("KeepOriginalText") || is("CacheContent")) return boolean(settings.keep_original_text, true);
  if (is("HTMLComments")) return boolean(settings.html_comments, true);
  if (is("PreserveWhitespace")) return boolean(settings.preserve_whitespace, false);
  if (is("XSubTree") || is("XContents")) {
    if (query) {
      const std::string* text = is("XSubTree") ? GetSubTree() : GetContents();
      answer = text != nullptr ? *text : std::string();
    }
    return 0;
  }
  if (is("AddSGMLTag")) {
    if (query) {
      answer = core_.SgmlTags();
    } else {
      core_.AddSgmlTag(value);
    }
    return 0;
  }
  if (is("UseEncoding")) {
    if (query) {
      answer = core_.EncodingName();
    } else {
      core_.SetEncoding(value);
    }
    return 0;
  }
  return std::nullopt;
}

}  // namespace zentrik::xml

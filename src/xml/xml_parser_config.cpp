// The parser's Config settings.
#include <functional>  // config_table.h uses std::invoke without including it

#include "framework/config_table.h"
#include "xml/xml_parser.h"

namespace zentrik::xml {

namespace {

template <uint32_t Bit>
constexpr Setting<XmlParser> FlagSetting(const char* name) {
  // Bit is a template parameter, so the lambda captures nothing and the table can be constexpr.
  return {name, [](XmlParser& e, ConfigRequest& r, ConfigAnswer& a) -> int {
            uint32_t& flags = e.Core().Settings().flags;
            if (r.is_query) return EngineBase::AnswerBool(a, (flags & Bit) != 0);
            // Changes only its own bit: with flags 5 and Bit 4, false gives 1 and true leaves 5.
            flags = r.ValueIsTrue() ? flags | Bit : flags & ~Bit;
            return 0;
          }};
}

// A core switch; the older ones answer 1 or 0, the newer "True" or "False".
template <bool XmlParserSettings::*Member, bool kAsNumber>
constexpr Setting<XmlParser> CoreSwitch(const char* name) {
  return {name, [](XmlParser& e, ConfigRequest& r, ConfigAnswer& a) -> int {
            bool& field = e.Core().Settings().*Member;
            if (!r.is_query) {
              field = r.ValueIsTrue();
              return 0;
            }
            // The form of the answer is fixed for each setting by kAsNumber, so switching it
            // changes the text that callers get back from a query.
            return kAsNumber ? e.AnswerInt(a, field ? 1 : 0) : EngineBase::AnswerBool(a, field);
          }};
}

int SubTreeSetting(XmlParser& e, ConfigRequest& r, ConfigAnswer& a) {
  // Read-only: an attempt to set it is accepted and ignored. On a query, unavailable markup
  // answers an empty text, though GetSubTree may have recorded an error on the way.
  if (!r.is_query) return 0;
  const std::string* text = e.GetSubTree();
  return e.AnswerText(a, text != nullptr ? *text : std::string());
}

int ContentsSetting(XmlParser& e, ConfigRequest& r, ConfigAnswer& a) {
  if (!r.is_query) return 0;
  const std::string* text = e.GetContents();
  return e.AnswerText(a, text != nullptr ? *text : std::string());
}

// Setting and querying are not symmetrical: a set adds to the tags already there, and a query
// answers with all that the core returns for them.
int SgmlTagSetting(XmlParser& e, ConfigRequest& r, ConfigAnswer& a) {
  if (r.is_query) return e.AnswerText(a, e.Core().SgmlTags());
  e.Core().AddSgmlTag(r.value);
  return 0;
}

int EncodingSetting(XmlParser& e, ConfigRequest& r, ConfigAnswer& a) {
  if (r.is_query) {
    a.text = e.Core().EncodingName();
    return 0;
  }
  e.Core().SetEncoding(r.value);
  return 0;
}

// KeepOriginalText and CacheContent are two names for one field, so setting either changes what
// both answer. PreserveWhitespace is the one core switch here that answers in the "True" or
// "False" form.
constexpr Setting<XmlParser> kSettings[] = {
    FlagSetting<kIgnoreBadAttributePrefixes>("IgnoreBadAttributePrefixes"),
    FlagSetting<kIgnoreBadElementPrefixes>("IgnoreBadElementPrefixes"),
    FlagSetting<kAllowMoreThanOneRoot>("AllowMoreThanOneRoot"),
    FlagSetting<kAllowTextOutsideRoot>("AllowTextOutsideRoot"),
    CoreSwitch<&XmlParserSettings::keep_original_text, true>("KeepOriginalText"),
    CoreSwitch<&XmlParserSettings::keep_original_text, true>("CacheContent"),
    {"XSubTree", SubTreeSetting},
    {"XContents", ContentsSetting},
    {"AddSGMLTag", SgmlTagSetting},
    CoreSwitch<&XmlParserSettings::html_comments, true>("HTMLComments"),
    {"UseEncoding", EncodingSetting},
    CoreSwitch<&XmlParserSettings::preserve_whitespace, false>("PreserveWhitespace"),
};

}  // namespace

int XmlParser::Config(ConfigRequest& request, ConfigAnswer& answer) {
  // The base class's settings serve as the fallback. The call is qualified because a plain Config
  // would dispatch back to this override and recurse.
  return RunSettings(*this, kSettings, request, answer,
                     [&] { return EngineBase::Config(request, answer); });
}

}  // namespace zentrik::xml

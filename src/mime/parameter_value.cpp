#include "mime/parameter_value.h"

#include <charconv>
#include <map>

#include "framework/text/charsets.h"
#include "framework/text/string_helpers.h"
#include "mime/encoded_words.h"
#include "mime/hex_digits.h"

namespace zentrik::mime {

namespace {

std::string WithoutLineBreaks(std::string_view text) {
  std::string joined;
  joined.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
    } else {
      joined.push_back(text[i]);
    }
  }
  return joined;
}

// The quoted string that starts at `at` (its opening quote); `at` ends behind its closing one.
std::string QuotedString(std::string_view text, size_t& at) {
  std::string value;
  for (++at; at < text.size() && text[at] != '"'; ++at) {
    if (text[at] == '\\' && at + 1 < text.size()) ++at;
    value.push_back(text[at]);
  }
  if (at < text.size()) ++at;
  return value;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// %XX escapes become their bytes; a "%" without two hexadecimal digits stays.
std::string PercentDecoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    int high = i + 2 < text.size() ? HexDigitValue(text[i + 1]) : -1;
    int low = i + 2 < text.size() ? HexDigitValue(text[i + 2]) : -1;
    if (text[i] == '%' && high >= 0 && low >= 0) {
      out.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

struct Section {
  std::string value;
  bool encoded = false;
};

}  // namespace

std::string ExtractParameterValue(std::string_view text) {
  std::string joined = WithoutLineBreaks(text);
  if (!joined.empty() && joined[0] == '"') {
    size_t at = 0;
    return QuotedString(joined, at);
  }
  size_t end = 0;
  while (end < joined.size() && static_cast<unsigned char>(joined[end]) >= 33 && joined[end] != ';')
    ++end;
  return joined.substr(0, end);
}

std::optional<ParameterText> ExtendedParameterValue(std::string_view params, std::string_view name,
                                                    unsigned code_page) {
  const std::string text = WithoutLineBreaks(params);
  std::map<unsigned, Section> sections;
  for (size_t at = 0; at < text.size();) {
    size_t equals = text.find_first_of("=;", at);
    if (equals == std::string::npos) break;
    std::string_view attribute = Trimmed(std::string_view(text).substr(at, equals - at));
    if (text[equals] == ';') {
      at = equals + 1;
      continue;
    }
    at = equals + 1;
    while (at < text.size() && IsSpace(text[at])) ++at;
    std::string value;
    if (at < text.size() && text[at] == '"') {
      value = QuotedString(text, at);
    } else {
      size_t end = text.find(';', at);
      if (end == std::string::npos) end = text.size();
      value = Trimmed(std::string_view(text).substr(at, end - at));
      at = end;
    }
    if (attribute.size() <= name.size() || !EqualsNoCase(attribute.substr(0, name.size()), name) ||
        attribute[name.size()] != '*')
      continue;
    std::string_view rest = attribute.substr(name.size() + 1);
    Section section{std::move(value), false};
    unsigned number = 0;
    if (rest.empty()) {
      section.encoded = true;  // name*=: one encoded section
    } else {
      auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
      if (ec != std::errc() || end == rest.data()) continue;
      std::string_view tail(end, static_cast<size_t>(rest.data() + rest.size() - end));
      if (tail == "*") {
        section.encoded = true;
      } else if (!tail.empty()) {
        continue;
      }
    }
    sections.try_emplace(number, std::move(section));
  }
  if (sections.empty() || !sections.contains(0)) return std::nullopt;
  // Only an encoded first section declares a charset: charset'language'bytes.
  std::string charset;
  std::string out;
  for (unsigned n = 0; sections.contains(n); ++n) {
    Section& s = sections[n];
    std::string_view value = s.value;
    if (n == 0 && s.encoded) {
      size_t first = value.find('\'');
      size_t second = first == std::string_view::npos ? first : value.find('\'', first + 1);
      if (second != std::string_view::npos) {
        charset = value.substr(0, first);
        value.remove_prefix(second + 1);
      }
    }
    out.append(s.encoded ? PercentDecoded(value) : std::string(value));
  }
  ParameterText value;
  unsigned from = 0;
  if (!charset.empty()) CodePageFromCharsetName(charset, &from);
  if (from == 0) {
    value.text = std::move(out);
    return value;
  }
  value.text = from == code_page ? out : RecodeCharset(out, from, code_page);
  value.utf8 = std::move(out);
  if (!RecodeCharsetToUtf8(value.utf8, from)) value.utf8.clear();
  return value;
}

std::string StripComments(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    size_t open = text.find('(');
    out.append(text.substr(0, open));
    if (open == std::string_view::npos) break;
    size_t close = text.find(')', open + 1);
    if (close == std::string_view::npos) break;
    text.remove_prefix(close + 1);
  }
  size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

int DecodeWordsInto(std::string& out, std::string_view text) {
  out.assign(text);
  return DecodeHeaderEncodedWords(out, -1);
}

ParameterText DecodedParameterWords(std::string_view value, unsigned code_page) {
  ParameterText decoded;
  DecodeWordsInto(decoded.text, value);
  decoded.utf8 = value;
  if (!DecodeHeaderForReading(decoded.utf8, static_cast<int>(code_page))) decoded.utf8.clear();
  return decoded;
}

}  // namespace zentrik::mime

// Simple filter items: equality, ordering, approximate, presence, substrings, extensible match.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/text/encoders.h"
#include "framework/text/string_helpers.h"
#include "netservices/ldap/ber_writer.h"
#include "netservices/ldap/ldap_filter.h"

namespace zentrik::ldap {
namespace {

constexpr std::uint8_t kOctetString = 0x04;
constexpr std::uint8_t kSequence = 0x30;
constexpr std::uint8_t kEqualityMatch = 0xA3;
constexpr std::uint8_t kSubstrings = 0xA4;
constexpr std::uint8_t kGreaterOrEqual = 0xA5;
constexpr std::uint8_t kLessOrEqual = 0xA6;
constexpr std::uint8_t kPresent = 0x87;
constexpr std::uint8_t kApproxMatch = 0xA8;
constexpr std::uint8_t kExtensibleMatch = 0xA9;
constexpr std::uint8_t kSubInitial = 0x80;
constexpr std::uint8_t kSubAny = 0x81;
constexpr std::uint8_t kSubFinal = 0x82;
constexpr std::uint8_t kMatchingRule = 0x81;
constexpr std::uint8_t kMatchType = 0x82;
constexpr std::uint8_t kMatchValue = 0x83;
constexpr std::uint8_t kDnAttributes = 0x84;

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (AsciiLower(c) >= 'a' && AsciiLower(c) <= 'f');
}

// Splits a value at its unescaped asterisks and decodes each piece once, so that an escaped
// asterisk stays a literal one. False for an escape cut short by the end of the value.
bool SplitValue(std::string_view raw, std::vector<std::string>& pieces) {
  pieces.assign(1, std::string());
  for (std::size_t i = 0; i < raw.size();) {
    char c = raw[i];
    if (c == '*') {
      pieces.emplace_back();
      ++i;
    } else if (c != '\\') {
      pieces.back().push_back(c);
      ++i;
    } else if (i + 1 == raw.size()) {
      return false;
    } else if (IsHexDigit(raw[i + 1])) {
      if (i + 2 == raw.size()) return false;
      pieces.back().push_back(static_cast<char>(HexPairToByte(raw.substr(i + 1, 2))));
      i += 3;
    } else {
      pieces.back().push_back(raw[i + 1]);
      i += 2;
    }
  }
  return true;
}

std::string JoinPieces(const std::vector<std::string>& pieces) {
  std::string value = pieces.front();
  for (std::size_t i = 1; i < pieces.size(); ++i) value += '*' + pieces[i];
  return value;
}

void AppendPair(std::string& out, std::string_view attribute, std::string_view value,
                std::uint8_t tag) {
  std::string element;
  BerAppendOctets(element, attribute, kOctetString);
  BerAppendOctets(element, value, kOctetString);
  BerWrap(element, tag);
  out += element;
}

void AppendSubstrings(std::string& out, std::string_view attribute,
                      const std::vector<std::string>& pieces) {
  std::string sequence;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].empty()) continue;
    std::uint8_t tag = i == 0 ? kSubInitial : i + 1 == pieces.size() ? kSubFinal : kSubAny;
    BerAppendOctets(sequence, pieces[i], tag);
  }
  BerWrap(sequence, kSequence);
  std::string element;
  BerAppendOctets(element, attribute, kOctetString);
  element += sequence;
  BerWrap(element, kSubstrings);
  out += element;
}

// ":dn" marks dnAttributes only as a whole field: before a ":" or at the end of the text.
std::size_t FindDnMarker(std::string_view text) {
  for (std::size_t p = text.find(":dn"); p != std::string_view::npos; p = text.find(":dn", p + 1)) {
    if (p + 3 == text.size() || text[p + 3] == ':') return p;
  }
  return std::string_view::npos;
}

void AppendExtensibleMatch(std::string& out, std::string_view attribute_part,
                           std::string_view value) {
  std::string text(attribute_part.substr(0, attribute_part.size() - 1));
  for (char& c : text) c = AsciiLower(c);
  std::string_view fields = text;
  std::string_view type = fields;
  std::string_view rule;
  std::size_t dn = FindDnMarker(fields);
  if (dn != std::string_view::npos) {
    type = fields.substr(0, dn);
    rule = fields.substr(dn + 3);
    if (!rule.empty() && rule.front() == ':') rule.remove_prefix(1);
  } else if (std::size_t colon = fields.find(':'); colon != std::string_view::npos) {
    type = fields.substr(0, colon);
    rule = fields.substr(colon + 1);
  }
  std::string element;
  if (!rule.empty()) BerAppendOctets(element, rule, kMatchingRule);
  if (!type.empty()) BerAppendOctets(element, type, kMatchType);
  BerAppendOctets(element, value, kMatchValue);
  BerAppendInteger(element, dn != std::string_view::npos ? -1 : 0, kDnAttributes);
  BerWrap(element, kExtensibleMatch);
  out += element;
}

}  // namespace

int EncodeFilterItem(std::string& out, std::string_view item) {
  std::size_t equals = item.find('=');
  if (equals == std::string_view::npos) return kFilterSyntaxError;
  std::string_view attribute = item.substr(0, equals);
  std::string_view raw = item.substr(equals + 1);
  std::vector<std::string> pieces;
  if (!SplitValue(raw, pieces)) return kFilterSyntaxError;
  char op = attribute.empty() ? '\0' : attribute.back();
  switch (op) {
    case ':':
      AppendExtensibleMatch(out, attribute, JoinPieces(pieces));
      return 0;
    case '<':
      AppendPair(out, attribute.substr(0, equals - 1), JoinPieces(pieces), kLessOrEqual);
      return 0;
    case '>':
      AppendPair(out, attribute.substr(0, equals - 1), JoinPieces(pieces), kGreaterOrEqual);
      return 0;
    case '~':
      AppendPair(out, attribute.substr(0, equals - 1), JoinPieces(pieces), kApproxMatch);
      return 0;
    default:
      break;
  }
  if (pieces.size() == 1) {
    AppendPair(out, attribute, pieces.front(), kEqualityMatch);
  } else if (raw == "*") {
    BerAppendOctets(out, attribute, kPresent);
  } else {
    AppendSubstrings(out, attribute, pieces);
  }
  return 0;
}

}  // namespace zentrik::ldap

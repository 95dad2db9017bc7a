/*
 * Encodes a name or an address as DNS labels and wraps it in a query message with one question.
 * The two Build functions encode into a local string first and call AppendQuery only when that
 * worked, so a refused name leaves the caller's buffer as it was. Forward and reverse names both
 * go through AppendLabels, the one place that enforces the length limits.
 */
#include "netservices/dns/dns_query.h"

#include <vector>

#include "framework/codec/byte_cursor.h"
#include "framework/text/string_helpers.h"
#include "netservices/dns/dns_codes.h"

namespace zentrik::dns {
namespace {

// The two top bits of a length byte mark a compression pointer, which leaves six bits for a
// label's length.
constexpr std::size_t kMaxLabel = 63;
// Counts the length bytes and the root byte, not just the visible characters.
constexpr std::size_t kMaxName = 255;
constexpr std::size_t kIpv6Digits = 32;
constexpr std::uint8_t kRecursionDesired = 0x01;
constexpr std::uint16_t kClassIn = 1;

// Neighbouring separators give empty parts, which the callers rely on to refuse them: "a..b"
// becomes "a", "" and "b". The parts are views into `text`.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find(separator, start);
    // On the last part `end` is npos; the count is then huge and substr cuts it to what is left.
    parts.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Labels, then the root byte; refused whole when any label could not be sent as it is.
int AppendLabels(std::string& out, const std::vector<std::string_view>& labels) {
  std::string name;
  for (std::string_view label : labels) {
    if (label.empty() || label.size() > kMaxLabel) return kDnsInvalidName;
    name.push_back(static_cast<char>(label.size()));
    name.append(label);
  }
  name.push_back('\0');
  if (name.size() > kMaxName) return kDnsInvalidName;
  out += name;
  return kDnsOk;
}

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (AsciiLower(c) >= 'a' && AsciiLower(c) <= 'f');
}

// Appends the groups of one side of "::", each padded to four digits.
bool AppendGroups(std::string& digits, std::string_view side, std::size_t& groups) {
  // A side is empty when "::" begins or ends the address, as on the left of "::1".
  if (side.empty()) return true;
  for (std::string_view group : Split(side, ':')) {
    // This also catches a second "::" or a third colon, since either yields an empty group.
    if (group.empty() || group.size() > 4) return false;
    for (char c : group) {
      if (!IsHex(c)) return false;
    }
    digits.append(4 - group.size(), '0');
    digits.append(group);
    ++groups;
  }
  return true;
}

int AppendReverseIpv6(std::string& out, std::string_view address) {
  std::size_t gap = address.find("::");
  std::string_view left = gap == std::string_view::npos ? address : address.substr(0, gap);
  std::string_view right = gap == std::string_view::npos ? "" : address.substr(gap + 2);
  std::string head, tail;
  std::size_t groups = 0;
  if (!AppendGroups(head, left, groups) || !AppendGroups(tail, right, groups) || groups > 8) {
    return kDnsInvalidName;
  }
  // "::" stands for the missing groups: "2001:db8::1" has three, so 4 * 5 = 20 zeros go between 8
  // and 4 digits, 32 in all. The check above keeps groups at 8 or less, so the subtraction cannot
  // wrap.
  if (gap != std::string_view::npos) head.append(4 * (8 - groups), '0');
  std::string digits = head + tail;
  if (digits.size() != kIpv6Digits) return kDnsInvalidName;
  std::vector<std::string_view> labels;
  std::string_view view = digits;
  // One label per digit, last digit first. The labels are views into `digits`, which must outlive
  // them.
  for (std::size_t i = kIpv6Digits; i > 0; --i) labels.push_back(view.substr(i - 1, 1));
  labels.push_back("ip6");
  labels.push_back("arpa");
  return AppendLabels(out, labels);
}

int AppendQuery(std::string& out, std::uint16_t id, bool recursive, std::uint16_t qtype,
                const std::string& qname) {
  codec::ByteWriter writer(out);
  writer.PutU16(id);
  // The other bits stay 0, which marks the message as a standard query.
  writer.PutU8(recursive ? kRecursionDesired : 0);
  writer.PutU8(0);
  writer.PutU16(1);  // one question
  // The answer, authority and additional counts are zero in a question.
  writer.PutU16(0);
  writer.PutU16(0);
  writer.PutU16(0);
  writer.PutBytes(qname);
  writer.PutU16(qtype);
  writer.PutU16(kClassIn);
  return kDnsOk;
}

}  // namespace

int AppendDnsName(std::string& out, std::string_view name) {
  // Just one dot is dropped: "a.." still ends in an empty label and is refused.
  if (!name.empty() && name.back() == '.') name.remove_suffix(1);
  // Handled apart because Split would return one empty label, which AppendLabels refuses.
  if (name.empty()) {
    out.push_back('\0');
    return kDnsOk;
  }
  return AppendLabels(out, Split(name, '.'));
}

int AppendReverseName(std::string& out, std::string_view address) {
  if (address.find(':') != std::string_view::npos) return AppendReverseIpv6(out, address);
  std::vector<std::string_view> parts = Split(address, '.');
  std::vector<std::string_view> labels(parts.rbegin(), parts.rend());
  labels.push_back("in-addr");
  labels.push_back("arpa");
  return AppendLabels(out, labels);
}

std::string_view MxDomain(std::string_view text) {
  std::size_t at = text.rfind('@');
  if (at == std::string_view::npos || at == 0) return text;
  return text.substr(at + 1);
}

int BuildDnsQuery(std::string& out, std::uint16_t id, int query_type, bool recursive,
                  std::string_view name) {
  std::string qname;
  bool reverse = query_type == kReverseLookupType;
  int code = reverse ? AppendReverseName(qname, name) : AppendDnsName(qname, name);
  if (code != kDnsOk) return code;
  // All sixteen bits of the type go out, so that types above 255 ask what they say.
  auto qtype = static_cast<std::uint16_t>(reverse ? kPtrType : query_type);
  return AppendQuery(out, id, recursive, qtype, qname);
}

int BuildMxQuery(std::string& out, std::uint16_t id, std::string_view text) {
  std::string qname;
  if (int code = AppendDnsName(qname, MxDomain(text)); code != kDnsOk) return code;
  return AppendQuery(out, id, true, kMxType, qname);
}

}  // namespace zentrik::dns

// Builds the one-question query messages of the DNS and MX engines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zentrik::dns {

/// The query type that asks for a reverse lookup; it is sent as a PTR question.
inline constexpr int kReverseLookupType = 100;
inline constexpr int kPtrType = 12;
inline constexpr int kMxType = 15;

/// Appends a forward name as labels and the root byte. A final dot is allowed and "." (or an
/// empty text) is the root; an empty label, one above 63 bytes, or a name above 255 bytes gives
/// kDnsInvalidName with `out` unchanged.
int AppendDnsName(std::string& out, std::string_view name);

/// Appends the in-addr.arpa name of a dotted IPv4 text, or the ip6.arpa name of an IPv6 text
/// (one with ":"), which must give exactly 32 hexadecimal digits.
int AppendReverseName(std::string& out, std::string_view address);

/// The domain of an e-mail address: what follows its last "@" after the first character.
std::string_view MxDomain(std::string_view text);

/// The whole query message; a reverse lookup asks a PTR question for the reversed name.
int BuildDnsQuery(std::string& out, std::uint16_t id, int query_type, bool recursive,
                  std::string_view name);

/// The recursive MX query for the domain of `text`.
int BuildMxQuery(std::string& out, std::uint16_t id, std::string_view text);

}  // namespace zentrik::dns

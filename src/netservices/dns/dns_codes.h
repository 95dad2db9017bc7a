// Result codes and texts of the DNS codec.
#pragma once

#include <string_view>

namespace zentrik::dns {

enum DnsCode : int {
  kDnsOk = 0,
  kDnsBadRecord = 220,      // a record index or a field outside the stored reply
  kDnsBadField = 221,       // a field index or name the record type does not have
  kDnsUnknownType = 223,    // a record type without a field table
  kDnsInvalidName = 10022,  // a name that cannot be sent as asked
  kDnsNoRecords = 100,      // status code of a reply without records
};

inline constexpr std::string_view kTextBadRecordIndex = "Invalid record index (out of range).";
inline constexpr std::string_view kTextBadPacketIndex = "Error indexing packet.";
inline constexpr std::string_view kTextBadFieldIndex = "Invalid field index for record type.";
inline constexpr std::string_view kTextNoMatchingField =
    "No matching field value found in results.";
inline constexpr std::string_view kTextUnknownType = "Unknown record type (can't parse fields).";
inline constexpr std::string_view kTextNoRecords = "No records were found.";
inline constexpr std::string_view kTextNoMailServers = "No mail servers were found.";
inline constexpr std::string_view kTextOk = "OK";

}  // namespace zentrik::dns

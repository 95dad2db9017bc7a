// The field names of each known record type, and the text of every field.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "netservices/dns/dns_reply.h"

namespace zentrik::dns {

/// One row of the record type table.
struct DnsRecordType {
  int type;
  std::string_view name;
  int field_count;
  std::array<std::string_view, 7> fields;
};

/// The row of a type, or nullptr for a type without one.
const DnsRecordType* FindDnsRecordType(int type);

/// The index of the field named `name` (ignoring case), or -1.
int FindDnsFieldIndex(const DnsRecordType& type, std::string_view name);

/// The record's data bytes inside `reply`, or false when they lie outside it.
bool DnsRecordData(std::string_view reply, const DnsRecordRef& record, std::string_view& data);

/// Formats field `field` of the record (-1: its raw data) into `value`. On failure returns
/// kDnsBadRecord, kDnsBadField or kDnsUnknownType with `error` set and `value` empty.
int FormatDnsField(std::string_view reply, const DnsRecordRef& record, int field,
                   std::string& value, std::string& error);

}  // namespace zentrik::dns

/*
 * Turns the data of a stored record into text, one field at a time. FormatDnsField checks the
 * record's bounds, its type and the field index, in that order, then gives FormatKnownField a
 * FieldReader to pick the bytes by type. The reader sees the whole message up to the record's end
 * and beyond, because names may point elsewhere in it, but holds each field's own bytes to the
 * record's data. The field order in kTypes and the field numbers in FormatKnownField describe the
 * same layout and must be changed together.
 */
#include "netservices/dns/dns_record_fields.h"

#include <cstdint>
#include <cstdio>

#include "framework/codec/byte_cursor.h"
#include "framework/text/string_helpers.h"
#include "netservices/dns/dns_codes.h"
#include "netservices/dns/dns_name_reader.h"

namespace zentrik::dns {
namespace {

// These are the type numbers used on the wire, so they must not be renumbered.
enum RecordType : int {
  kA = 1,
  kNs = 2,
  kMd = 3,
  kMf = 4,
  kCname = 5,
  kSoa = 6,
  kMb = 7,
  kMg = 8,
  kMr = 9,
  kNull = 10,
  kWks = 11,
  kPtr = 12,
  kHinfo = 13,
  kMinfo = 14,
  kMx = 15,
  kTxt = 16,
  kRp = 17,
  kAfsdb = 18,
  kX25 = 19,
  kIsdn = 20,
  kRt = 21,
  kAaaa = 28,
  kSrv = 33,
};

// The count must match the names given, since lookups stop there and the rest of the seven slots
// are empty. A new row without its own case in FormatKnownField is read as a single name. NULL has
// no fields, so only its raw data can be read.
constexpr DnsRecordType kTypes[] = {
    {kA, "A", 1, {"ADDRESS"}},
    {kNs, "NS", 1, {"DNAME"}},
    {kMd, "MD", 1, {"MADNAME"}},
    {kMf, "MF", 1, {"MADNAME"}},
    {kCname, "CNAME", 1, {"CNAME"}},
    {kSoa, "SOA", 7, {"MNAME", "RNAME", "SERIAL", "REFRESH", "RETRY", "EXPIRE", "MINIMUM"}},
    {kMb, "MB", 1, {"MADNAME"}},
    {kMg, "MG", 1, {"MGMNAME"}},
    {kMr, "MR", 1, {"NEWNAME"}},
    {kNull, "NULL", 0, {}},
    {kWks, "WKS", 3, {"ADDRESS", "PROTOCOL", "SERVICEMAP"}},
    {kPtr, "PTR", 1, {"PTRDNAME"}},
    {kHinfo, "HINFO", 2, {"CPU", "OS"}},
    {kMinfo, "MINFO", 2, {"RMAILBX", "EMAILBX"}},
    {kMx, "MX", 2, {"PREFERENCE", "EXCHANGE"}},
    {kTxt, "TXT", 1, {"TXT"}},
    {kRp, "RP", 2, {"MBOXDNAME", "TXTDNAME"}},
    {kAfsdb, "AFSDB", 2, {"SUBTYPE", "HOSTNAME"}},
    {kX25, "X25", 1, {"PSDNADDRESS"}},
    {kIsdn, "ISDN", 1, {"ISDNADDRESS"}},
    {kRt, "RT", 2, {"PREFERENCE", "INTERMEDIATE"}},
    {kAaaa, "AAAA", 1, {"ADDRESS"}},
    {kSrv, "SRV", 4, {"PRIORITY", "WEIGHT", "PORT", "TARGET"}},
};

// Reads the fields of one record's data. Fields are located by offsets from the first data
// byte; every one must lie inside the data (a name's compression pointer may lead elsewhere
// in the message, but the bytes written in the record end inside it).
class FieldReader {
 public:
  // `data` counts from the start of the message. The range must already be known to lie inside
  // `reply`, because String and ServiceMap index bytes below end_ directly; FormatDnsField makes
  // sure of it through DnsRecordData.
  FieldReader(std::string_view reply, std::size_t data, std::size_t length)
      : reply_(reply), data_(data), end_(data + length) {}

  bool Number(std::size_t offset, std::size_t width, std::string& out) const {
    std::uint64_t value = 0;
    if (!Fixed(offset, width, value)) return false;
    // Four-byte values print as signed numbers, so 0xFFFFFFFF reads -1; narrower ones are never
    // negative.
    out = std::to_string(width == 4 ? static_cast<std::int32_t>(value) : static_cast<int>(value));
    return true;
  }

  bool Ipv4(std::size_t offset, std::string& out) const;
  bool Ipv6(std::string& out) const;
  bool ServiceMap(std::size_t offset, std::string& out) const;

  // The name at `offset`; `next` becomes the offset after it.
  bool Name(std::size_t offset, std::string& out, std::size_t* next = nullptr) const {
    if (data_ + offset >= end_) return false;
    return Inside(ReadDnsName(reply_, data_ + offset, out), out, next);
  }

  bool String(std::size_t offset, std::string& out, std::size_t* next = nullptr) const {
    const std::size_t at = data_ + offset;
    if (at >= end_) return false;
    // Its length byte says where it ends, however much of it the message still holds.
    ReadCharacterString(reply_, at, out);
    return Inside(at + 1 + static_cast<std::uint8_t>(reply_[at]), out, next);
  }

  // The second of two names or strings in a row.
  bool SecondName(std::string& out) const {
    std::size_t next = 0;
    // The first call is needed only for `next`; its text is overwritten by the second.
    return Name(0, out, &next) && Name(next, out);
  }
  bool SecondString(std::string& out) const {
    std::size_t next = 0;
    return String(0, out, &next) && String(next, out);
  }

 private:
  bool Fixed(std::size_t offset, std::size_t width, std::uint64_t& value) const {
    // Cutting the view at end_ makes a read across the record's end fail, while offsets still
    // count from the message start.
    codec::ByteCursor cursor(reply_.substr(0, end_));
    return cursor.Seek(data_ + offset) && cursor.ReadBigEndian(width, value);
  }

  // A field that ran on past the record's data read another record's bytes: it is no value.
  bool Inside(std::size_t after, std::string& out, std::size_t* next) const {
    // A string with length byte 10 in a record of 4 data bytes would end 11 bytes after its start,
    // so it is refused. Ending exactly at end_ is fine.
    if (after > end_) {
      out.clear();
      return false;
    }
    // Made relative to the data again, so that it can be passed straight back as an `offset`.
    if (next != nullptr) *next = after - data_;
    return true;
  }

  std::string_view reply_;
  std::size_t data_;
  std::size_t end_;
};

bool FieldReader::Ipv4(std::size_t offset, std::string& out) const {
  std::uint64_t value = 0;
  if (!Fixed(offset, 4, value)) return false;
  // The first byte on the wire is the highest: 0xC0000201 gives 192.0.2.1.
  out = std::to_string(value >> 24) + '.' + std::to_string((value >> 16) & 0xFF) + '.' +
        std::to_string((value >> 8) & 0xFF) + '.' + std::to_string(value & 0xFF);
  return true;
}

bool FieldReader::Ipv6(std::string& out) const {
  std::uint64_t groups[8];
  for (std::size_t i = 0; i < 8; ++i) {
    // All 16 bytes must be present; a shorter record fails here before any text is made.
    if (!Fixed(2 * i, 2, groups[i])) return false;
  }
  if (groups[0] == 0 && groups[1] == 0 && groups[2] == 0 && groups[3] == 0 && groups[4] == 0 &&
      groups[5] == 0) {
    // The result needs no check, as the loop above has already read bytes 12 to 15.
    Ipv4(12, out);
    out.insert(0, "::");
    return true;
  }
  // Only the longest run of zero groups (the first of equals) is shortened.
  std::size_t run_start = 8, run_length = 0;
  // Each pass measures the zero run at i, then jumps past it or steps over one non-zero group. For
  // 2001:db8:0:0:0:0:0:1 it finds start 2 and length 5. Without any zero group run_start stays 8,
  // which the output loop never meets.
  for (std::size_t i = 0; i < 8;) {
    std::size_t j = i;
    while (j < 8 && groups[j] == 0) ++j;
    if (j - i > run_length) {
      run_start = i;
      run_length = j - i;
    }
    i = j == i ? i + 1 : j;
  }
  out.clear();
  char hex[8];
  for (std::size_t i = 0; i < 8; ++i) {
    if (i == run_start) {
      out += "::";
      // With the loop's own increment this lands on the first group after the run: from 2 to 6,
      // then 7.
      i += run_length - 1;
      continue;
    }
    // No colon is added after "::", which already ends in one.
    if (!out.empty() && out.back() != ':') out += ':';
    std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(groups[i]));
    out += hex;
  }
  return true;
}

bool FieldReader::ServiceMap(std::size_t offset, std::string& out) const {
  // An offset equal to end_ passes: an empty map is valid and gives empty text.
  if (data_ + offset > end_) return false;
  out.clear();
  for (std::size_t k = 0; data_ + offset + k < end_; ++k) {
    auto byte = static_cast<std::uint8_t>(reply_[data_ + offset + k]);
    for (int bit = 0; bit < 8; ++bit) {
      // Bit 0 is the highest bit of a byte. In byte 3, the value 0x40 sets bit 1 and so lists 8 *
      // 3 + 1 = 25.
      if ((byte & (0x80 >> bit)) == 0) continue;
      if (!out.empty()) out += ' ';
      out += std::to_string(8 * k + bit);
    }
  }
  return true;
}

// Expects a field index already checked against the type's row; most cases treat any index they
// don't test for as their last field.
bool FormatKnownField(const FieldReader& r, int type, int field, std::string& out) {
  switch (type) {
    case kA:
      return r.Ipv4(0, out);
    case kSoa: {
      if (field == 0) return r.Name(0, out);
      if (field == 1) return r.SecondName(out);
      std::size_t next = 0;
      // Both names vary in length, so they are read just to find where the five numbers begin.
      // SERIAL (field 2) is then at next + 0 and MINIMUM (field 6) at next + 16.
      return r.Name(0, out, &next) && r.Name(next, out, &next) &&
             r.Number(next + 4 * (field - 2), 4, out);
    }
    case kWks:
      if (field == 0) return r.Ipv4(0, out);
      if (field == 1) return r.Number(4, 1, out);
      // The map follows four address bytes and one protocol byte.
      return r.ServiceMap(5, out);
    case kHinfo:
      return field == 0 ? r.String(0, out) : r.SecondString(out);
    case kMinfo:
    case kRp:
      return field == 0 ? r.Name(0, out) : r.SecondName(out);
    case kMx:
    case kAfsdb:
    case kRt:
      return field == 0 ? r.Number(0, 2, out) : r.Name(2, out);
    case kTxt:
    case kX25:
    case kIsdn:
      return r.String(0, out);
    case kAaaa:
      return r.Ipv6(out);
    case kSrv:
      // Three two-byte numbers at 0, 2 and 4 put the target name at 6.
      return field < 3 ? r.Number(2 * field, 2, out) : r.Name(6, out);
    default:  // the types whose one field is a name
      return r.Name(0, out);
  }
}

int Fail(int code, std::string_view text, std::string& value, std::string& error) {
  // A reader that failed halfway may have left text here, such as the first name of an SOA record.
  value.clear();
  error.assign(text);
  return code;
}

}  // namespace

// The row belongs to a constant table, so the pointer stays valid.
const DnsRecordType* FindDnsRecordType(int type) {
  for (const DnsRecordType& row : kTypes) {
    if (row.type == type) return &row;
  }
  return nullptr;
}

int FindDnsFieldIndex(const DnsRecordType& type, std::string_view name) {
  for (int i = 0; i < type.field_count; ++i) {
    if (EqualsNoCase(type.fields[i], name)) return i;
  }
  // Callers must test for this: FormatDnsField takes -1 as a request for the raw data.
  return -1;
}

bool DnsRecordData(std::string_view reply, const DnsRecordRef& record, std::string_view& data) {
  codec::ByteCursor cursor(reply);
  std::uint16_t length = 0;
  // The length is read again from the message, so `reply` must be the one the record was parsed
  // from.
  return cursor.Seek(record.rdlength_offset) && cursor.ReadU16(length) &&
         cursor.ReadBytes(length, data);
}

int FormatDnsField(std::string_view reply, const DnsRecordRef& record, int field,
                   std::string& value, std::string& error) {
  std::string_view data;
  if (!DnsRecordData(reply, record, data)) {
    return Fail(kDnsBadRecord, kTextBadPacketIndex, value, error);
  }
  // Comes before the type lookup, so that records of unknown types can still be read raw.
  if (field == -1) {
    value.assign(data);
    return kDnsOk;
  }
  const DnsRecordType* type = FindDnsRecordType(record.type);
  if (type == nullptr) return Fail(kDnsUnknownType, kTextUnknownType, value, error);
  if (field < 0 || field >= type->field_count) {
    return Fail(kDnsBadField, kTextBadFieldIndex, value, error);
  }
  // The data begins right after the two-byte length.
  FieldReader reader(reply, record.rdlength_offset + 2, data.size());
  if (!FormatKnownField(reader, record.type, field, value)) {
    return Fail(kDnsBadRecord, kTextBadPacketIndex, value, error);
  }
  return kDnsOk;
}

}  // namespace zentrik::dns

/*
 * Walks a DNS reply from its header over the questions to its records. DnsReply::Parse notes where
 * the records of all sections lie and leaves their data to later readers, while MxAnswerWalker
 * stays in the answer section and hands out its MX records one by one, remembering the best. Both
 * rely on ReadRecordAt, since a record's length is known only once it has been read, and the next
 * one starts where it ends. Start must succeed before Next is called.
 */
#include "netservices/dns/dns_reply.h"

#include "framework/codec/byte_cursor.h"
#include "netservices/dns/dns_codes.h"
#include "netservices/dns/dns_name_reader.h"

namespace zentrik::dns {
namespace {

constexpr int kTypeMx = 15;
constexpr int kClassIn = 1;
constexpr std::size_t kQuestionTail = 4;  // QTYPE and QCLASS
constexpr std::size_t kMinMxData = 3;     // a preference and at least the root name

// All offsets count from the start of the message; the next record starts at data + rdlength.
struct RecordFields {
  int type = 0;
  int klass = 0;
  std::uint32_t ttl = 0;
  std::size_t rdlength_offset = 0;
  std::size_t data = 0;
  std::size_t rdlength = 0;
};

// The fixed fields of the record at `offset`; false when they or its data run past the end.
bool ReadRecordAt(std::string_view message, std::size_t offset, RecordFields& fields) {
  std::string owner;
  codec::ByteCursor cursor(message);
  std::uint16_t type = 0, klass = 0, rdlength = 0;
  // The owner name is read only to find its end. A damaged one gives the message length, where no
  // type can be read, so the record is refused.
  if (!cursor.Seek(ReadDnsName(message, offset, owner)) || !cursor.ReadU16(type) ||
      !cursor.ReadU16(klass) || !cursor.ReadU32(fields.ttl)) {
    return false;
  }
  fields.rdlength_offset = cursor.position();
  // The skip proves that the whole data is present. On failure `fields` may be partly filled and
  // must not be used.
  if (!cursor.ReadU16(rdlength) || !cursor.Skip(rdlength)) return false;
  fields.type = type;
  fields.klass = klass;
  fields.data = fields.rdlength_offset + 2;
  fields.rdlength = rdlength;
  return true;
}

}  // namespace

bool ReadDnsHeader(std::string_view message, DnsHeader& header) {
  if (message.size() < kHeaderSize) return false;
  codec::ByteCursor cursor(message);
  std::uint8_t flags1 = 0, flags2 = 0;
  // These results go unchecked because the size test above covers the whole header.
  cursor.ReadU16(header.id);
  cursor.ReadU8(flags1);
  cursor.ReadU8(flags2);
  cursor.ReadU16(header.qdcount);
  cursor.ReadU16(header.ancount);
  cursor.ReadU16(header.nscount);
  cursor.ReadU16(header.arcount);
  header.authoritative = flags1 & 0x04;
  // The response code is the low four bits, so it ranges from 0 to 15.
  header.rcode = flags2 & 0x0F;
  return true;
}

std::string_view DnsRcodeText(int rcode) {
  switch (rcode) {
    case 0:
      return kTextOk;
    case 1:
      return "Format error";
    case 2:
      return "Server failure";
    case 3:
      return "Name error";
    case 4:
      return "Not implemented";
    case 5:
      return "Refused";
    default:
      return "Unknown Error";
  }
}

std::size_t SkipDnsQuestions(std::string_view message, const DnsHeader& header,
                             std::string& domain) {
  domain.clear();
  std::size_t offset = kHeaderSize;
  for (int i = 0; i < header.qdcount; ++i) {
    // Each question overwrites `domain`, so the last one's name remains. After a damaged name the
    // offset lies past the end, and the next read then fails.
    offset = ReadDnsName(message, offset, domain) + kQuestionTail;
  }
  return offset;
}

bool DnsReply::Parse(std::string_view message) {
  DnsHeader parsed;
  // The only false result, and it leaves the object unchanged. True says just that a header was
  // read; the outcome is in status_code.
  if (!ReadDnsHeader(message, parsed)) return false;
  header = parsed;
  records.clear();
  std::size_t offset = SkipDnsQuestions(message, header, domain);
  status_code = header.rcode;
  // No records are stored for an error reply, so RecordPosition gives -1 whatever the header
  // counts say.
  if (header.rcode != 0) {
    status_text = DnsRcodeText(header.rcode);
    return true;
  }
  std::size_t total = std::size_t{header.ancount} + header.nscount + header.arcount;
  if (total == 0) {
    status_code = kDnsNoRecords;
    status_text = kTextNoRecords;
    return true;
  }
  status_text = kTextOk;
  RecordFields fields;
  // Stops at the first unreadable record, because the start of the next is then unknown. Those
  // before it are kept and the status stays OK.
  while (records.size() < total && records.size() < kMaxStoredRecords &&
         ReadRecordAt(message, offset, fields)) {
    records.push_back({fields.type, fields.ttl, offset, fields.rdlength_offset});
    offset = fields.data + fields.rdlength;
  }
  return true;
}

int DnsReply::RecordPosition(DnsSection section, int index) const {
  int counts[] = {header.ancount, header.nscount, header.arcount};
  int which = static_cast<int>(section);
  if (which < 0 || which > 2 || index < 0 || index >= counts[which]) return -1;
  int position = index;
  // Sections lie one after another in `records`. With counts 2, 1 and 3, index 1 of the third
  // section is at 1 + 2 + 1 = 4.
  for (int s = 0; s < which; ++s) position += counts[s];
  // The header may announce more records than were stored.
  return position < static_cast<int>(records.size()) ? position : -1;
}

bool MxAnswerWalker::Start(std::string_view message) {
  if (!ReadDnsHeader(message, header_)) return false;
  message_ = message;
  offset_ = SkipDnsQuestions(message, header_, domain_);
  // Counts answers of every type, not just the MX ones.
  left_ = header_.ancount;
  have_best_ = false;
  best_exchange_.clear();
  return true;
}

// Use `record` only when this returns true: an answer passed over may already have changed its
// exchange.
bool MxAnswerWalker::Next(MxRecord& record) {
  RecordFields fields;
  while (left_ > 0 && ReadRecordAt(message_, offset_, fields)) {
    // Moves on before the tests below, so that each `continue` goes to the next answer instead of
    // repeating this one.
    --left_;
    offset_ = fields.data + fields.rdlength;
    // A record too short for its preference and exchange is passed over.
    if (fields.type != kTypeMx || fields.klass != kClassIn || fields.rdlength < kMinMxData) {
      continue;
    }
    // So is one whose exchange runs on past its data into the next record's bytes.
    if (ReadDnsName(message_, fields.data + 2, record.exchange) > fields.data + fields.rdlength)
      continue;
    codec::ByteCursor cursor(message_);
    std::uint16_t preference = 0;
    cursor.Seek(fields.data);
    cursor.ReadU16(preference);
    record.preference = preference;
    record.ttl = fields.ttl;
    // The first MX record is always a candidate, whatever its preference.
    if (!have_best_ || record.preference < best_preference_) {
      // A lower preference wins and the first of equals stays: after 20, 10 and 10 the second
      // record is the best.
      have_best_ = true;
      best_preference_ = record.preference;
      best_exchange_ = record.exchange;
    }
    return true;
  }
  // An unreadable record ends the walk for good; later calls return false at once.
  left_ = 0;
  return false;
}

}  // namespace zentrik::dns

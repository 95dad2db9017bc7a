/*
 * Sends one DNS question through the base engine and keeps the reply, so that its records can be
 * decoded later, one field at a time. Query builds and sends the message, OnReply stores the
 * parsed records beside a copy of the raw bytes, and the indexed readers decode from that copy.
 * Stored records hold offsets into those bytes, so reply_ and reply_bytes_ must change together.
 * The selected section and field index are shared state that carries over from one reader call to
 * the next.
 */
#include "netservices/dns/dns_engine.h"

#include "framework/text/string_helpers.h"
#include "netservices/dns/dns_codes.h"
#include "netservices/dns/dns_name_reader.h"
#include "netservices/dns/dns_query.h"
#include "netservices/dns/dns_record_fields.h"

namespace zentrik::dns {

DnsEngine::DnsEngine() = default;

void DnsEngine::ResetRecords() {
  status_text_.clear();
  field_index_ = 0;
  source_ = DnsSection::kAnswer;
  reply_ = DnsReply();
  reply_bytes_.clear();
  query_type_ = 1;
}

int DnsEngine::Query(std::string_view name) {
  ClearInterrupt();
  StartQuery();
  // The wait below ends once this text is non-empty, so text left from an earlier query would end
  // it at once.
  status_text_.clear();
  query_name_.assign(name);
  if (name.empty()) {
    SetActive(false);
    return 0;
  }
  std::string message;
  if (const int code =
          BuildDnsQuery(message, static_cast<uint16_t>(query_id()), query_type_, recursive_, name);
      code != 0) {
    ClearError();  // the refusal has no text of its own; an older one would mislead
    return code;
  }
  if (const int code = SendQuery(message); code != 0) return code;
  // A reverse lookup is a PTR question, and later queries of the name ask the same.
  if (query_type_ == kReverseLookupType) query_type_ = kPtrType;
  // Here 0 means that the question was sent, not that it was answered.
  if (timeout_ms() == 0) return 0;
  return WaitForReply(true, [this] { return !status_text_.empty(); });
}

int DnsEngine::OnReply(std::string_view datagram) {
  DnsReply parsed;
  parsed.Parse(datagram);
  try {
    // Copied before reply_ is replaced: if the copy fails, the earlier records still match the
    // earlier bytes.
    reply_bytes_.assign(datagram);
  } catch (const std::bad_alloc&) {
    FireError(kOutOfMemory, "Out of memory while parsing response");
    LoseReply();
    return 0;
  }
  reply_ = std::move(parsed);
  status_code_ = reply_.status_code;
  const uint64_t query = generation();
  // Closing comes before the event; done afterwards, it would close the socket of a query started
  // by the handler.
  if (status_code_ == 0) {
    status_text_ = kTextOk;
    SetActive(false);
  }
  const int r =
      Raise(kDnsEventResponse, {EventArg::Int(reply_.header.id), EventArg::Text(reply_.domain),
                                EventArg::Int(status_code_), EventArg::Text(reply_.status_text),
                                EventArg::Int(reply_.header.authoritative)});
  // The handler may have started another query, whose reply sets its own status.
  if (status_code_ != 0 && IsCurrent(query)) status_text_ = reply_.status_text;
  return r;
}

int DnsEngine::SetRecordSource(int source) {
  // The value indexes the three header counts in RecordCount, so anything outside 0 to 2 must stop
  // here.
  if (source < 0 || source > 2) return Fail(kDnsBadSource, "Invalid record source.");
  source_ = static_cast<DnsSection>(source);
  return 0;
}

int DnsEngine::RecordCount() const {
  const DnsHeader& h = reply_.header;
  const int counts[] = {h.ancount, h.nscount, h.arcount};
  return counts[static_cast<int>(source_)];
}

// Records of a section are stored in a row, so the first missing one ends the count. With an
// announced count of 5 and a reply cut after the third record, RecordCount gives 5 and this gives
// 3.
int DnsEngine::ValidRecordCount() const {
  int n = 0;
  while (n < RecordCount() && reply_.RecordPosition(source_, n) >= 0) ++n;
  return n;
}

// The pointer leads into reply_.records, so it must not be kept across a new reply or
// ResetRecords.
const DnsRecordRef* DnsEngine::RecordOrFail(int index, bool report) {
  const int position = reply_.RecordPosition(source_, index);
  if (position < 0) {
    if (report) Fail(kIndexOutOfRange, kTextBadRecordIndex);
    return nullptr;
  }
  return &reply_.records[static_cast<size_t>(position)];
}

int DnsEngine::FormatField(const DnsRecordRef& record, int field, std::string& value) {
  std::string error;
  const int code = FormatDnsField(reply_bytes_, record, field, value, error);
  if (code != 0) Fail(code, error);
  return code;
}

std::string DnsEngine::RecordDomain(int index) {
  std::string name;
  // Only the owner's offset is stored; the name is decoded anew on each call, following its
  // compression pointers through the whole reply.
  if (const DnsRecordRef* r = RecordOrFail(index)) ReadDnsName(reply_bytes_, r->owner_offset, name);
  return name;
}

int DnsEngine::FieldCount(int index) {
  const DnsRecordRef* r = RecordOrFail(index, false);
  const DnsRecordType* type = r ? FindDnsRecordType(r->type) : nullptr;
  return type ? type->field_count : 0;
}

std::string DnsEngine::FieldName(int index) {
  const DnsRecordRef* r = RecordOrFail(index);
  const DnsRecordType* type = r ? FindDnsRecordType(r->type) : nullptr;
  if (!type || field_index_ < 0 || field_index_ >= type->field_count) return {};
  return std::string(type->fields[static_cast<size_t>(field_index_)]);
}

std::string DnsEngine::FieldValue(int index) {
  std::string value;
  if (const DnsRecordRef* r = RecordOrFail(index)) FormatField(*r, field_index_, value);
  return value;
}

std::string DnsEngine::RecordData(int index) {
  std::string value;
  // Field -1 asks for the raw data, which also works for types without a table row.
  if (const DnsRecordRef* r = RecordOrFail(index)) FormatField(*r, -1, value);
  return value;
}

int DnsEngine::RecordType(int index) {
  const DnsRecordRef* r = RecordOrFail(index, false);
  return r ? r->type : 0;
}

std::string DnsEngine::RecordTypeName(int index) {
  const DnsRecordRef* r = RecordOrFail(index);
  const DnsRecordType* type = r ? FindDnsRecordType(r->type) : nullptr;
  return type ? std::string(type->name) : std::string();
}

int DnsEngine::RecordTtl(int index) {
  const DnsRecordRef* r = RecordOrFail(index, false);
  return r ? static_cast<int>(r->ttl) : 0;
}

int DnsEngine::SetFieldIndex(int record, int field) {
  // Stored before the record is checked, so it stays even when the call fails. Its range is tested
  // only on use.
  field_index_ = field;
  if (reply_.RecordPosition(source_, record) < 0)
    return Fail(kIndexOutOfRange, kTextBadRecordIndex);
  return 0;
}

int DnsEngine::GetFieldValue(int record, std::string_view name, std::string* answer) {
  answer->clear();
  const int position = reply_.RecordPosition(source_, record);
  const DnsRecordType* type =
      position < 0 ? nullptr
                   : FindDnsRecordType(reply_.records[static_cast<size_t>(position)].type);
  for (int field = 0; type && field < type->field_count; ++field) {
    // The match stays selected for FieldValue: "exchange" on an MX record passes PREFERENCE at 0
    // and stops with the index at 1.
    field_index_ = field;
    if (EqualsNoCase(type->fields[static_cast<size_t>(field)], name))
      return FormatField(reply_.records[static_cast<size_t>(position)], field, *answer);
  }
  // A bad record index and a type without a row also end here, since both leave type null and skip
  // the loop.
  return Fail(kDnsBadField, kTextNoMatchingField);
}

}  // namespace zentrik::dns

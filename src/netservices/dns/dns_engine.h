// The DNS engine: one question of any record type to the DNS server, and the records of the
// reply kept so that the application can read every field of every section.
#pragma once

#include <string>
#include <string_view>

#include "netservices/dns/dns_reply.h"
#include "netservices/dns/mx_engine.h"

namespace zentrik::dns {

class DnsEngine : public MxEngine {
 public:
  DnsEngine();

  /// Empties the status and every stored record; the query type becomes 1.
  void ResetRecords();

  /// Sends the question for `name` and, with a time-out, waits for the reply. An empty name
  /// closes the socket.
  int Query(std::string_view name);

  int query_type() const { return query_type_; }
  void set_query_type(int type) { query_type_ = type; }
  bool recursive() const { return recursive_; }
  void set_recursive(bool on) { recursive_ = on; }
  int record_source() const { return static_cast<int>(source_); }
  int SetRecordSource(int source);
  int status_code() const { return status_code_; }
  const std::string& status_text() const { return status_text_; }
  /// No socket is open: a reply with records closes it.
  bool IsIdle() const { return !IsActive(); }

  /// 0 when the index names a stored record of the selected section, else 220.
  /// The header count of the selected section.
  int RecordCount() const;
  /// How many indexes of the selected section name stored records.
  int ValidRecordCount() const;

  // Indexed readers. A bad index reads empty and leaves 432 as the last error; the numbers
  // read 0.
  std::string RecordDomain(int index);
  int FieldCount(int index);
  std::string FieldName(int index);
  std::string FieldValue(int index);
  std::string RecordData(int index);
  int RecordType(int index);
  std::string RecordTypeName(int index);
  int RecordTtl(int index);

  int field_index() const { return field_index_; }
  /// Stores the field index; 432 when `record` is no valid record index.
  int SetFieldIndex(int record, int field);
  /// The first field of the record named `name` (ignoring case) into `answer`: 0, 220, 221
  /// or 223. The field index is left at the last field tried.
  int GetFieldValue(int record, std::string_view name, std::string* answer);

 protected:
  int OnReply(std::string_view datagram) override;

 private:
  // The stored record of index `index`, or nullptr (with 432 set when `report`).
  const DnsRecordRef* RecordOrFail(int index, bool report = true);
  int FormatField(const DnsRecordRef& record, int field, std::string& value);

  std::string query_name_;
  int query_type_ = 1;
  bool recursive_ = true;
  int field_index_ = 0;
  DnsSection source_ = DnsSection::kAnswer;
  DnsReply reply_;
  std::string reply_bytes_;
  int status_code_ = 0;
  std::string status_text_;
};

}  // namespace zentrik::dns

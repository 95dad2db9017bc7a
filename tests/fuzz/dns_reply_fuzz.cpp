// Plays a hostile name server: every reply, pointer loops included, is parsed, walked for mail
// servers and read field by field.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "netservices/dns/dns_record_fields.h"
#include "netservices/dns/dns_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view message(reinterpret_cast<const char*>(data), size);
  zentrik::dns::DnsReply reply;
  if (!reply.Parse(message)) return 0;
  std::string value, error;
  for (const zentrik::dns::DnsRecordRef& record : reply.records) {
    for (int field = -1; field < 8; ++field) {
      zentrik::dns::FormatDnsField(message, record, field, value, error);
    }
    // Every known layout, applied to these bytes.
    for (int type : {1, 6, 11, 13, 15, 16, 28, 33}) {
      zentrik::dns::DnsRecordRef as = record;
      as.type = type;
      for (int field = 0; field < 7; ++field) {
        zentrik::dns::FormatDnsField(message, as, field, value, error);
      }
    }
  }
  zentrik::dns::MxAnswerWalker walker;
  zentrik::dns::MxRecord mx;
  if (walker.Start(message)) {
    while (walker.Next(mx)) {
    }
  }
  return 0;
}

// Reads the header, questions and records of a DNS reply.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zentrik::dns {

/// The twelve header bytes as the engines report them.
struct DnsHeader {
  std::uint16_t id = 0;
  int authoritative = 0;  // 4 when the AA bit is set, else 0
  int rcode = 0;
  std::uint16_t qdcount = 0;
  std::uint16_t ancount = 0;
  std::uint16_t nscount = 0;
  std::uint16_t arcount = 0;
};

/// Where one record lies in the reply.
struct DnsRecordRef {
  int type = 0;
  std::uint32_t ttl = 0;
  std::size_t owner_offset = 0;
  std::size_t rdlength_offset = 0;
};

enum class DnsSection { kAnswer = 0, kAuthority = 1, kAdditional = 2 };

inline constexpr std::size_t kMaxStoredRecords = 256;
inline constexpr std::size_t kHeaderSize = 12;

/// False for a datagram shorter than a header.
bool ReadDnsHeader(std::string_view message, DnsHeader& header);

/// "Format error" and the other RCODE texts.
std::string_view DnsRcodeText(int rcode);

/// Skips the questions; `domain` becomes the last question's name. Returns the offset after them.
std::size_t SkipDnsQuestions(std::string_view message, const DnsHeader& header,
                             std::string& domain);

/// A DNS reply as the DNS engine keeps it: status, and the first 256 records when RCODE is 0.
struct DnsReply {
  DnsHeader header;
  std::string domain;
  int status_code = 0;
  std::string status_text;
  std::vector<DnsRecordRef> records;

  /// Parses `message`; false (and nothing changed) for a datagram shorter than a header.
  bool Parse(std::string_view message);

  /// The store position of record `index` of a section, or -1 when it was not stored.
  int RecordPosition(DnsSection section, int index) const;
};

/// One MX record of an answer section.
struct MxRecord {
  std::string exchange;
  int preference = 0;
  std::uint32_t ttl = 0;
};

/// Walks the MX records of an MX reply's answers, keeping the best exchange seen so far.
class MxAnswerWalker {
 public:
  /// False for a datagram shorter than a header.
  bool Start(std::string_view message);
  const DnsHeader& header() const { return header_; }
  const std::string& domain() const { return domain_; }
  /// The next record of type MX and class IN; false when the answers end.
  bool Next(MxRecord& record);
  /// The lowest preference seen (the earlier of equals); empty before the first MX record.
  const std::string& best_exchange() const { return best_exchange_; }

 private:
  std::string_view message_;
  DnsHeader header_;
  std::string domain_;
  std::size_t offset_ = 0;
  int left_ = 0;
  bool have_best_ = false;
  int best_preference_ = 0;
  std::string best_exchange_;
};

}  // namespace zentrik::dns

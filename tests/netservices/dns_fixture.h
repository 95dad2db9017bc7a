#pragma once
// Builds DNS replies byte by byte for the DNS and MX tests.
#include <cstdint>
#include <string>

namespace zentrik::test {

inline std::string U16(unsigned v) {
  return {static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)};
}
inline std::string U32(uint32_t v) { return U16(v >> 16) + U16(v & 0xFFFF); }

// "a.b" as labels and the root byte.
inline std::string Name(const std::string& dotted) {
  std::string out;
  size_t start = 0;
  while (start < dotted.size()) {
    size_t end = dotted.find('.', start);
    if (end == std::string::npos) end = dotted.size();
    out += static_cast<char>(end - start);
    out += dotted.substr(start, end - start);
    start = end + 1;
  }
  return out + '\0';
}

struct ReplyHeader {
  unsigned id = 0;
  bool authoritative = false;
  int rcode = 0;
  unsigned an = 0, ns = 0, ar = 0;
};

// The header, one question for `qname` and `qtype`, then the records already encoded.
inline std::string Reply(const ReplyHeader& h, const std::string& qname, unsigned qtype,
                         const std::string& records) {
  std::string out = U16(h.id);
  out += static_cast<char>(0x81 | (h.authoritative ? 0x04 : 0));
  out += static_cast<char>(0x80 | h.rcode);
  out += U16(1) + U16(h.an) + U16(h.ns) + U16(h.ar);
  return out + Name(qname) + U16(qtype) + U16(1) + records;
}

// One record: owner, type, class IN, TTL and the data.
inline std::string Record(const std::string& owner, unsigned type, uint32_t ttl,
                          const std::string& data) {
  return Name(owner) + U16(type) + U16(1) + U32(ttl) + U16(static_cast<unsigned>(data.size())) +
         data;
}

// The id of a query message.
inline unsigned QueryId(const std::string& query) {
  return query.size() < 2
             ? 0
             : (static_cast<unsigned char>(query[0]) << 8) | static_cast<unsigned char>(query[1]);
}

}  // namespace zentrik::test

#include <gtest/gtest.h>

#include <string>

#include "netservices/dns/dns_codes.h"
#include "netservices/dns/dns_name_reader.h"
#include "netservices/dns/dns_query.h"
#include "netservices/dns/dns_reply.h"

// Byte fixtures keep their field-by-field layout.
// clang-format off
namespace zentrik::dns {
namespace {

using namespace std::string_literals;

std::string U16(int v) { return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; }

std::string Header(int rcode, int qd, int an, int ns = 0, int ar = 0) {
  return U16(0x1234) + "\x85"s + static_cast<char>(rcode) + U16(qd) + U16(an) + U16(ns) + U16(ar);
}

const std::string kExampleName = "\x07" "example" "\x03" "com" "\x00"s;
const std::string kQuestion = kExampleName + U16(15) + U16(1);

// A record whose owner is a pointer to the question's name.
std::string Record(int type, const std::string& data, int klass = 1) {
  return "\xC0\x0C"s + U16(type) + U16(klass) + "\x00\x00\x0E\x10"s + U16(data.size()) + data;
}

TEST(DnsQuery, ForwardNames) {
  std::string a, b;
  ASSERT_EQ(BuildDnsQuery(a, 0x0102, 1, true, "example.com"), 0);
  ASSERT_EQ(BuildDnsQuery(b, 0x0102, 1, true, "example.com."), 0);
  EXPECT_EQ(a, "\x01\x02\x01\x00" "\x00\x01\x00\x00\x00\x00\x00\x00"s + kExampleName +
                   "\x00\x01\x00\x01"s);
  EXPECT_EQ(a, b);

  std::string c;
  ASSERT_EQ(BuildDnsQuery(c, 7, 257, false, "."), 0);
  EXPECT_EQ(c.substr(2, 2), "\x00\x00"s);
  EXPECT_EQ(c.substr(12), "\x00\x01\x01\x00\x01"s);  // root name, QTYPE 257 whole

  std::string mx;
  ASSERT_EQ(BuildMxQuery(mx, 9, "a@b@example.com"), 0);
  EXPECT_EQ(mx.substr(12), kQuestion);
  EXPECT_EQ(mx[2], '\x01');
  EXPECT_EQ(MxDomain("@example.com"), "@example.com");
  EXPECT_EQ(MxDomain("example.com"), "example.com");
}

TEST(DnsQuery, NamesThatCannotBeSentAreRefused) {
  const std::string label63(63, 'a');
  const std::string long_name = label63 + "." + label63 + "." + label63 + "." + label63;
  const char* bad[] = {".example", "a..b", "example..", ""};
  for (const char* name : bad) {
    std::string out = "x";
    EXPECT_EQ(AppendDnsName(out, name), name[0] ? kDnsInvalidName : kDnsOk) << name;
  }
  std::string out;
  EXPECT_EQ(AppendDnsName(out, label63 + "a.com"), kDnsInvalidName);
  EXPECT_EQ(AppendDnsName(out, label63 + ".com"), kDnsOk);
  EXPECT_EQ(AppendDnsName(out, long_name), kDnsInvalidName);  // 257 bytes encoded
  EXPECT_EQ(AppendDnsName(out, long_name.substr(2)), kDnsOk);
  EXPECT_EQ(BuildDnsQuery(out, 1, 100, true, "1::2::3"), kDnsInvalidName);
  EXPECT_EQ(BuildDnsQuery(out, 1, 100, true, "1:2:3"), kDnsInvalidName);
  EXPECT_EQ(BuildDnsQuery(out, 1, 100, true, "12345::1"), kDnsInvalidName);
  EXPECT_EQ(BuildDnsQuery(out, 1, 100, true, "::g"), kDnsInvalidName);
  EXPECT_EQ(BuildDnsQuery(out, 1, 100, true, "10..1"), kDnsInvalidName);
}

std::string Labels(const std::string& dotted) {
  std::string out;
  EXPECT_EQ(AppendDnsName(out, dotted), 0);
  return out;
}

TEST(DnsQuery, ReverseNames) {
  std::string q;
  ASSERT_EQ(BuildDnsQuery(q, 1, kReverseLookupType, true, "10.1.2.3"), 0);
  EXPECT_EQ(q.substr(12), Labels("3.2.1.10.in-addr.arpa") + U16(12) + U16(1));

  std::string loopback;
  ASSERT_EQ(AppendReverseName(loopback, "::1"), 0);
  std::string zeros;
  for (int i = 0; i < 31; ++i) zeros += "0.";
  EXPECT_EQ(loopback, Labels("1." + zeros + "ip6.arpa"));

  std::string doc;
  ASSERT_EQ(AppendReverseName(doc, "2001:DB8::1"), 0);
  std::string middle;
  for (int i = 0; i < 23; ++i) middle += "0.";
  EXPECT_EQ(doc, Labels("1." + middle + "8.B.D.0.1.0.0.2.ip6.arpa"));
}

TEST(DnsNames, CompressionPointersAndLoops) {
  // 12: "a" "b" end; 17: "c" -> 12; 21: pointer loop 21 <-> 23; 25: "x" then pointer past end
  std::string m = Header(0, 0, 0) + "\x01" "a" "\x01" "b" "\x00"s + "\x01" "c" "\xC0\x0C"s +
                  "\xC0\x17\xC0\x15"s + "\x01x\xC0"s;
  std::string name;
  EXPECT_EQ(ReadDnsName(m, 12, name), 17u);
  EXPECT_EQ(name, "a.b");
  EXPECT_EQ(ReadDnsName(m, 17, name), 21u);
  EXPECT_EQ(name, "c.a.b");
  EXPECT_EQ(ReadDnsName(m, 21, name), 23u);
  EXPECT_EQ(name, "");
  EXPECT_EQ(ReadDnsName(m, 25, name), m.size());
  EXPECT_EQ(name, "x");
  EXPECT_EQ(ReadDnsName(m, m.size() + 5, name), m.size());
  EXPECT_EQ(ReadDnsName("\x05" "ab"s, 0, name), 3u);  // label past the end
  EXPECT_EQ(name, "");
}

TEST(DnsNames, LongPointerChains) {
  // 40 pointers in a row, each to the next, then "z"; and the same chain looping to its start.
  for (bool loop : {false, true}) {
    std::string m = Header(0, 0, 0);
    for (int i = 0; i < 40; ++i) m += "\xC0"s + static_cast<char>(12 + 2 * (i + 1));
    m += loop ? "\xC0\x0C"s : "\x01z\x00"s;
    std::string name;
    EXPECT_EQ(ReadDnsName(m, 12, name), 14u);
    EXPECT_EQ(name, loop ? "" : "z");
  }
}

TEST(DnsNames, CharacterStrings) {
  std::string m = "\x00\x03" "abc" "\x05" "xy"s;
  std::string s = "old";
  EXPECT_EQ(ReadCharacterString(m, 0, s), 1u);
  EXPECT_EQ(s, "");
  EXPECT_EQ(ReadCharacterString(m, 1, s), 5u);
  EXPECT_EQ(s, "abc");
  EXPECT_EQ(ReadCharacterString(m, 5, s), 8u);  // cut to the bytes present
  EXPECT_EQ(s, "xy");
  EXPECT_EQ(ReadCharacterString(m, 8, s), 8u);
  EXPECT_EQ(s, "");
}

TEST(DnsReply, StatusAndStoredRecords) {
  DnsReply reply;
  EXPECT_FALSE(reply.Parse(std::string(11, '\0')));

  ASSERT_TRUE(reply.Parse(Header(3, 1, 2) + kQuestion + Record(1, "\x01\x02\x03\x04"s)));
  EXPECT_EQ(reply.header.id, 0x1234);
  EXPECT_EQ(reply.header.authoritative, 4);
  EXPECT_EQ(reply.status_code, 3);
  EXPECT_EQ(reply.status_text, "Name error");
  EXPECT_EQ(reply.domain, "example.com");
  EXPECT_TRUE(reply.records.empty());
  EXPECT_EQ(reply.RecordPosition(DnsSection::kAnswer, 0), -1);

  ASSERT_TRUE(reply.Parse(Header(0, 1, 0) + kQuestion));
  EXPECT_EQ(reply.status_code, kDnsNoRecords);
  EXPECT_EQ(reply.status_text, "No records were found.");

  std::string m = Header(0, 1, 1, 1, 1) + kQuestion + Record(1, "\x01\x02\x03\x04"s) +
                  Record(2, "\xC0\x0C"s) + Record(16, "\x02hi"s);
  ASSERT_TRUE(reply.Parse(m + "\xC0"s));
  EXPECT_EQ(reply.status_text, "OK");
  ASSERT_EQ(reply.records.size(), 3u);
  EXPECT_EQ(reply.records[1].type, 2);
  EXPECT_EQ(reply.records[1].ttl, 3600u);
  EXPECT_EQ(reply.records[0].owner_offset, 12 + kQuestion.size());
  EXPECT_EQ(reply.RecordPosition(DnsSection::kAuthority, 0), 1);
  EXPECT_EQ(reply.RecordPosition(DnsSection::kAdditional, 0), 2);
  EXPECT_EQ(reply.RecordPosition(DnsSection::kAdditional, 1), -1);

  // A record whose data runs past the end ends the walk; those before it stay.
  ASSERT_TRUE(reply.Parse(m.substr(0, m.size() - 1)));
  EXPECT_EQ(reply.records.size(), 2u);
  EXPECT_EQ(reply.RecordPosition(DnsSection::kAdditional, 0), -1);
}

TEST(DnsReply, StoresAtMost256Records) {
  std::string m = Header(0, 1, 300) + kQuestion;
  for (int i = 0; i < 300; ++i) m += Record(1, "\x01\x02\x03\x04"s);
  DnsReply reply;
  ASSERT_TRUE(reply.Parse(m));
  EXPECT_EQ(reply.records.size(), 256u);
  EXPECT_EQ(reply.RecordPosition(DnsSection::kAnswer, 255), 255);
  EXPECT_EQ(reply.RecordPosition(DnsSection::kAnswer, 256), -1);
}

std::string Mx(int preference, const std::string& name) { return U16(preference) + name; }

TEST(MxWalk, BestExchange) {
  struct Case {
    std::string answers;
    int count;
    std::vector<std::string> seen;
    std::string best;
  };
  const std::string a = "\x01" "a\xC0\x0C"s, b = "\x01" "b\xC0\x0C"s, c = "\x01" "c\xC0\x0C"s;
  const Case cases[] = {
      {Record(15, Mx(20, a)) + Record(15, Mx(10, b)) + Record(15, Mx(10, c)), 3,
       {"a.example.com", "b.example.com", "c.example.com"}, "b.example.com"},
      {Record(15, Mx(65535, a)) + Record(15, Mx(65535, b)), 2,
       {"a.example.com", "b.example.com"}, "a.example.com"},
      {Record(5, a), 1, {}, ""},
      // Too short for a preference, another class, then a good one.
      {Record(15, "\x00"s) + Record(15, Mx(1, a), 3) + Record(15, Mx(5, b)), 3,
       {"b.example.com"}, "b.example.com"},
      // The second record runs past the end.
      {Record(15, Mx(5, a)) + Record(15, Mx(1, b)).substr(0, 14), 2, {"a.example.com"},
       "a.example.com"},
  };
  for (const Case& t : cases) {
    MxAnswerWalker walker;
    const std::string message = Header(0, 1, t.count) + kQuestion + t.answers;
    ASSERT_TRUE(walker.Start(message));
    EXPECT_EQ(walker.domain(), "example.com");
    std::vector<std::string> seen;
    MxRecord record;
    while (walker.Next(record)) seen.push_back(record.exchange);
    EXPECT_EQ(seen, t.seen);
    EXPECT_EQ(walker.best_exchange(), t.best);
  }
}

}  // namespace
}  // namespace zentrik::dns
// clang-format on

// DNS through its public header, with a datagram peer playing the server on loopback.
#include <gtest/gtest.h>

#include <string>

#include "dns_fixture.h"
#include "support/component_harness.h"
#include "udp_peer.h"
#include "zentrik/dns.h"

namespace zentrik::test {
namespace {

// Tells the harness which event arguments are texts: 1 and 3 for Response, just 1 for the other
// events. The remainder by ZK_WIDE folds the UTF-16 form of an event id onto the plain one.
bool DnsTextArg(int id, int index) {
  return id % ZK_WIDE == ZK_DNS_EVENT_RESPONSE ? index == 1 || index == 3 : index == 1;
}

const std::string kA = std::string("\xC0\x00\x02\x07", 4);

// Joins one component to one UDP peer that acts as its DNS server. With the default timeout Query
// waits for the reply, so a test can read the results as soon as it returns.
class DnsTest : public ::testing::Test {
 protected:
  DnsTest() : dns(ZK_TEST_ENTRY_POINTS(DNS), DnsTextArg) {
    dns.SetText(ZK_DNS_PROP_DNS_SERVER, "127.0.0.1");
    dns.SetInt(ZK_DNS_PROP_DNS_PORT, peer.port());
  }
  int Query(const std::string& name) { return dns.CallText(ZK_DNS_METHOD_QUERY, name); }
  // A null pointer gives an empty string. A length above 0 gives exactly that many bytes, so raw
  // record data with zeros in it survives, and length 0 falls back to reading up to the
  // terminator. The optional output lets a test check the raw length.
  std::string Indexed(int id, int index, int* length = nullptr) {
    int n = 0;
    const auto p =
        reinterpret_cast<const char*>(static_cast<intptr_t>(DNS_Get(dns.object(), id, index, &n)));
    if (length) *length = n;
    if (!p) return {};
    return n > 0 ? std::string(p, static_cast<size_t>(n)) : std::string(p);
  }
  int IndexedInt(int id, int index) {
    return static_cast<int>(DNS_Get(dns.object(), id, index, nullptr));
  }
  // Answers every query with the records, echoing its id and question.
  void Answer(ReplyHeader header, const std::string& records, unsigned qtype = 1) {
    // Captured by value, since the peer calls this long after Answer has returned. The id in the
    // given header is overwritten with the query's own, because a reply with another id is
    // ignored. The question sent back names example.com whatever was asked.
    peer.Respond([=](const std::string& q) {
      ReplyHeader h = header;
      h.id = QueryId(q);
      return std::vector<std::string>{Reply(h, "example.com", qtype, records)};
    });
  }

  // Declared before dns, so the peer exists first and its port can be read in the constructor, and
  // it is destroyed after the component that talks to it.
  UdpPeer peer;
  ComponentHarness dns;
};

TEST_F(DnsTest, DefaultsAndSettings) {
  // The fixture's own component already has its server and port changed, so the defaults are read
  // from a new one.
  ComponentHarness fresh(ZK_TEST_ENTRY_POINTS(DNS), DnsTextArg);
  EXPECT_EQ(fresh.GetInt(ZK_DNS_PROP_DNS_PORT), 53);
  EXPECT_EQ(fresh.GetInt(ZK_DNS_PROP_QUERY_TYPE), 1);
  EXPECT_EQ(fresh.GetInt(ZK_DNS_PROP_RECURSIVE), 1);
  EXPECT_EQ(fresh.GetInt(ZK_DNS_PROP_TIMEOUT), 60);
  EXPECT_EQ(fresh.GetInt(ZK_DNS_PROP_IDLE), 1);
  EXPECT_EQ(fresh.GetInt(ZK_DNS_PROP_RECORD_COUNT), 0);
  EXPECT_EQ(fresh.GetText(ZK_DNS_PROP_STATUS_TEXT), "");
  EXPECT_LT(fresh.GetInt(ZK_DNS_PROP_QUERY_ID), 0x8000);
  // Query ids are kept to 15 bits: 0x18005 loses its upper bits and 5 remains.
  EXPECT_EQ(fresh.SetInt(ZK_DNS_PROP_QUERY_ID, 0x18005), 0);
  EXPECT_EQ(fresh.GetInt(ZK_DNS_PROP_QUERY_ID), 5);
  EXPECT_EQ(fresh.SetInt(ZK_DNS_PROP_RECORD_SOURCE, 3), ZK_DNS_ERR_BAD_SOURCE);
  EXPECT_EQ(fresh.LastError(), "Invalid record source.");
  // The refused value was not stored.
  EXPECT_EQ(fresh.GetInt(ZK_DNS_PROP_RECORD_SOURCE), 0);
  EXPECT_EQ(fresh.SetInt(ZK_DNS_PROP_STATUS_CODE, 1), ZK_ERR_UNKNOWN_ID);
  EXPECT_EQ(fresh.SetText(ZK_DNS_PROP_DNS_SERVER, "localhost"), 0);
  // A host name is resolved when it is set, so the property reads back as an address. Setting an
  // empty text afterwards changes nothing.
  EXPECT_EQ(fresh.GetText(ZK_DNS_PROP_DNS_SERVER), "127.0.0.1");
  EXPECT_EQ(fresh.SetText(ZK_DNS_PROP_DNS_SERVER, ""), 0);
  EXPECT_EQ(fresh.GetText(ZK_DNS_PROP_DNS_SERVER), "127.0.0.1");
  EXPECT_EQ(fresh.Config("UseConnection"), "True");
  EXPECT_EQ(fresh.Config("NoSuchSetting"), "");
}

TEST_F(DnsTest, QueryStoresTheRecordsOfEverySection) {
  // MX data is a 16-bit preference followed by the name of the mail host.
  const std::string mx = U16(10) + Name("mail.example.com");
  // Two records go into the answer section and one into the section after it. The second has the
  // largest TTL 32 bits can hold, which the signed getter returns as -1.
  Answer({0, true, 0, 2, 1, 0}, Record("example.com", 1, 300, kA) +
                                    Record("example.com", 15, 0xFFFFFFFF, mx) +
                                    Record("example.com", 2, 60, Name("ns.example.com")));
  // The final dot is accepted but not sent as an extra label, and the event reports the name
  // without it.
  ASSERT_EQ(Query("example.com."), 0) << dns.LastError();
  ASSERT_EQ(peer.requests().size(), 1u);
  const std::string& q = peer.requests()[0];
  // After the two id bytes come the flags, with just the recursion bit set, then a count of one
  // question and zero for the other three sections. The header is 12 bytes long, so the question
  // starts at offset 12.
  EXPECT_EQ(q.substr(2, 10), std::string("\x01\x00\x00\x01\x00\x00\x00\x00\x00\x00", 10));
  EXPECT_EQ(q.substr(12), Name("example.com") + U16(1) + U16(1));

  const Event* response = dns.Last(ZK_DNS_EVENT_RESPONSE);
  ASSERT_NE(response, nullptr);
  EXPECT_EQ(static_cast<unsigned>(response->Int(0)), QueryId(q));
  EXPECT_EQ(response->Text(1), "example.com");
  EXPECT_EQ(response->Int(2), 0);
  EXPECT_EQ(response->Text(3), "OK");
  EXPECT_EQ(response->Int(4), 4);
  EXPECT_EQ(dns.GetText(ZK_DNS_PROP_STATUS_TEXT), "OK");
  EXPECT_EQ(dns.GetInt(ZK_DNS_PROP_IDLE), 1);  // a reply with records closes the socket
  // The id moves on by one for the next query and wraps inside 15 bits, so 0x7FFF is followed by
  // 0.
  EXPECT_EQ(dns.GetInt(ZK_DNS_PROP_QUERY_ID), static_cast<int>((QueryId(q) + 1) & 0x7FFF));

  // Two and not three: RecordSource is 0, which shows just the answer section. The NS record
  // appears once the source is set to 1.
  EXPECT_EQ(dns.GetInt(ZK_DNS_PROP_RECORD_COUNT), 2);
  EXPECT_EQ(Indexed(ZK_DNS_PROP_RECORD_TYPE_NAME, 0), "A");
  EXPECT_EQ(Indexed(ZK_DNS_PROP_RECORD_DOMAIN, 0), "example.com");
  EXPECT_EQ(IndexedInt(ZK_DNS_PROP_RECORD_TTL, 0), 300);
  EXPECT_EQ(IndexedInt(ZK_DNS_PROP_RECORD_TTL, 1), -1);
  EXPECT_EQ(Indexed(ZK_DNS_PROP_FIELD_VALUE, 0), "192.0.2.7");
  EXPECT_EQ(Indexed(ZK_DNS_PROP_FIELD_NAME, 0), "ADDRESS");
  EXPECT_EQ(IndexedInt(ZK_DNS_PROP_FIELD_COUNT, 1), 2);
  // The third argument is the record and the fourth is the field, so this picks field 1, the
  // exchange.
  EXPECT_EQ(DNS_Set(dns.object(), ZK_DNS_PROP_FIELD_INDEX, 1, 1, 0), 0);
  EXPECT_EQ(Indexed(ZK_DNS_PROP_FIELD_VALUE, 1), "mail.example.com");
  EXPECT_EQ(Indexed(ZK_DNS_PROP_FIELD_NAME, 1), "EXCHANGE");
  // An index of -1 stands for no single field: the value is then the record's whole raw data, the
  // same bytes that RecordData gives.
  dns.SetInt(ZK_DNS_PROP_FIELD_INDEX, -1);
  EXPECT_EQ(Indexed(ZK_DNS_PROP_FIELD_VALUE, 1), mx);
  EXPECT_EQ(Indexed(ZK_DNS_PROP_RECORD_DATA, 1), mx);

  std::string value;
  // Takes the record, the field name and an empty slot that receives a pointer to the value. The
  // name is found in lower case although field names read back in upper case.
  int64_t args[3] = {1, reinterpret_cast<intptr_t>("preference"), 0};
  int lengths[4] = {0, 0, 0, 0};
  EXPECT_EQ(DNS_Do(dns.object(), ZK_DNS_METHOD_GET_FIELD_VALUE, 3, args, lengths), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(static_cast<intptr_t>(args[2])), "10");
  // The lookup also moves FieldIndex, from the -1 set above to the field it found.
  EXPECT_EQ(dns.GetInt(ZK_DNS_PROP_FIELD_INDEX), 0);
  // TARGET is no field of an A record, so the search ends without a match.
  int64_t bad[3] = {0, reinterpret_cast<intptr_t>("TARGET"), 0};
  EXPECT_EQ(DNS_Do(dns.object(), ZK_DNS_METHOD_GET_FIELD_VALUE, 3, bad, lengths),
            ZK_DNS_ERR_BAD_FIELD);
  EXPECT_EQ(dns.LastError(), "No matching field value found in results.");

  EXPECT_EQ(dns.SetInt(ZK_DNS_PROP_RECORD_SOURCE, 1), 0);
  EXPECT_EQ(dns.GetInt(ZK_DNS_PROP_RECORD_COUNT), 1);
  EXPECT_EQ(Indexed(ZK_DNS_PROP_RECORD_TYPE_NAME, 0), "NS");
  EXPECT_EQ(DNS_CheckIndex(dns.object(), ZK_DNS_PROP_RECORD_TYPE, 0), 0);
  // The check follows the selected source. It now holds one record, so index 1 is refused, though
  // the answer section would have had it.
  EXPECT_EQ(DNS_CheckIndex(dns.object(), ZK_DNS_PROP_RECORD_TYPE, 1), ZK_ERR_BAD_INDEX);
  EXPECT_EQ(DNS_CheckIndex(dns.object(), ZK_DNS_PROP_TIMEOUT, 9), 0);
}

TEST_F(DnsTest, BadIndexesAndFailedFieldsReadEmptyWithTheirCode) {
  // The header counts one answer although the bytes of a second record follow, so index 1 is
  // outside the range.
  Answer({0, false, 0, 1, 0, 0}, Record("example.com", 1, 1, kA) + Record("x", 99, 1, "zz"));
  ASSERT_EQ(Query("example.com"), 0);
  int length = -1;
  EXPECT_EQ(Indexed(ZK_DNS_PROP_RECORD_DOMAIN, 1, &length), "");
  EXPECT_EQ(DNS_GetLastErrorCode(dns.object()), ZK_ERR_INDEX_RANGE);
  // Unlike the domain above, the type of a record out of range reads as 0 with no error code.
  EXPECT_EQ(IndexedInt(ZK_DNS_PROP_RECORD_TYPE, 1), 0);
  EXPECT_EQ(DNS_GetLastErrorCode(dns.object()), 0);
  // Record 7 does not exist, but the field index 1 passed here matters to the read further down:
  // an A record has just field 0, so that read has no field to return.
  EXPECT_EQ(DNS_Set(dns.object(), ZK_DNS_PROP_FIELD_INDEX, 7, 1, 0), ZK_ERR_INDEX_RANGE);
  EXPECT_EQ(dns.LastError(), "Invalid record index (out of range).");
  // A field the type does not have: an empty value of length 0, and the code as the error.
  EXPECT_EQ(Indexed(ZK_DNS_PROP_FIELD_VALUE, 0, &length), "");
  EXPECT_EQ(length, 0);
  EXPECT_EQ(DNS_GetLastErrorCode(dns.object()), ZK_DNS_ERR_BAD_FIELD);
  EXPECT_EQ(dns.LastError(), "Invalid field index for record type.");
}

// Every field is read inside its own record's data: one that would run on into the next
// record's bytes is no value.
TEST_F(DnsTest, FieldsThatRunPastTheirRecordFail) {
  struct Case {
    unsigned type;
    std::string data;
    int field;
    std::string value;  // empty: refused
  };
  // Each refused row promises more than its data holds. In the second HINFO row the literal has
  // seven bytes but six are taken, so a length of 3 is followed by two letters. The names in the
  // MINFO and MX rows lack the zero byte that ends them. Literals are split after each length byte
  // because letters such as "ab" would otherwise be read as part of the hex escape.
  const Case cases[] = {
      {13,
       std::string("\x05"
                   "ab",
                   3),
       0, ""},  // HINFO CPU
      {13,
       std::string("\x02"
                   "ab"
                   "\x03"
                   "lin",
                   6),
       1, ""},  // HINFO OS
      {13,
       std::string("\x02"
                   "ab"
                   "\x02"
                   "os",
                   6),
       1, "os"},
      {14,
       std::string("\x03"
                   "abc",
                   4),
       0, ""},  // MINFO without its root
      {14,
       Name("a.b") + std::string("\x01"
                                 "c",
                                 2),
       1, ""},
      {16,
       std::string("\x09"
                   "short",
                   6),
       0, ""},  // TXT
      {15,
       U16(5) + std::string("\x04"
                            "mail",
                            5),
       1, ""},  // MX exchange
      {15, U16(5) + Name("mail"), 1, "mail"},
  };
  for (const Case& c : cases) {
    // The record is followed by another whose bytes a long field would read.
    Answer({0, false, 0, 2, 0, 0},
           Record("example.com", c.type, 1, c.data) + Record("example.com", 1, 1, kA), c.type);
    ASSERT_EQ(Query("example.com"), 0) << dns.LastError();
    // The reply as a whole is accepted and both records count. The damage shows when the field is
    // read, not when the packet arrives.
    ASSERT_EQ(dns.GetInt(ZK_DNS_PROP_RECORD_COUNT), 2);
    ASSERT_EQ(DNS_Set(dns.object(), ZK_DNS_PROP_FIELD_INDEX, 0, c.field, 0), 0);
    EXPECT_EQ(Indexed(ZK_DNS_PROP_FIELD_VALUE, 0), c.value) << c.type << " " << c.field;
    if (c.value.empty()) {
      EXPECT_EQ(DNS_GetLastErrorCode(dns.object()), ZK_DNS_ERR_BAD_RECORD) << c.type;
      EXPECT_EQ(dns.LastError(), "Error indexing packet.");
    }
    // The record after it reads as it should.
    dns.SetInt(ZK_DNS_PROP_FIELD_INDEX, 0);
    EXPECT_EQ(Indexed(ZK_DNS_PROP_FIELD_VALUE, 1), "192.0.2.7");
  }
}

TEST_F(DnsTest, ErrorStatusKeepsNoRecordsAndTheSocketOpen) {
  // The reply carries a record next to status 3, to show that the status wins and the record is
  // dropped.
  Answer({0, false, 3, 2, 0, 0}, Record("example.com", 1, 1, kA));
  ASSERT_EQ(Query("example.com"), 0);
  EXPECT_EQ(dns.Count(ZK_DNS_EVENT_RESPONSE), 1);
  EXPECT_EQ(dns.Last(ZK_DNS_EVENT_RESPONSE)->Text(3), "Name error");
  EXPECT_EQ(dns.GetInt(ZK_DNS_PROP_STATUS_CODE), 3);
  EXPECT_EQ(dns.GetText(ZK_DNS_PROP_STATUS_TEXT), "Name error");
  EXPECT_EQ(DNS_CheckIndex(dns.object(), ZK_DNS_PROP_RECORD_TYPE, 0), ZK_ERR_BAD_INDEX);
  // A reply with records closes the socket; after an error status it stays open, which is why Idle
  // is 0.
  EXPECT_EQ(dns.GetInt(ZK_DNS_PROP_IDLE), 0);
  // The open, connected socket holds the server.
  EXPECT_EQ(dns.SetText(ZK_DNS_PROP_DNS_SERVER, "127.0.0.2"), 114);
  // An empty query closes it and sends nothing.
  EXPECT_EQ(Query(""), 0);
  EXPECT_EQ(dns.GetInt(ZK_DNS_PROP_IDLE), 1);
  // Still the one request from before, so the empty query sent nothing.
  EXPECT_EQ(peer.requests().size(), 1u);

  // Status 0 with no records is a case of its own: the component reports its own code for it, not
  // the 0 from the packet.
  Answer({0, false, 0, 0, 0, 0}, "");
  ASSERT_EQ(Query("example.com"), 0);
  EXPECT_EQ(dns.GetInt(ZK_DNS_PROP_STATUS_CODE), ZK_DNS_STATUS_NO_RECORDS);
  EXPECT_EQ(dns.GetText(ZK_DNS_PROP_STATUS_TEXT), "No records were found.");
}

TEST_F(DnsTest, StrayDatagramsAreIgnored) {
  peer.Respond([](const std::string& q) {
    // Flipping the lowest bit gives an id that is sure to differ from the query's.
    ReplyHeader h{QueryId(q) ^ 1, false, 0, 1, 0, 0};
    const std::string wrong = Reply(h, "wrong.example", 1, Record("x", 1, 1, kA));
    h.id = QueryId(q);
    // Three datagrams answer one query: one too short to be a reply, one with the wrong id, and
    // the right one. The record named "y" is in the last alone, which shows where the result came
    // from.
    return std::vector<std::string>{"short", wrong,
                                    Reply(h, "example.com", 1, Record("y", 1, 1, kA))};
  });
  ASSERT_EQ(Query("example.com"), 0);
  EXPECT_EQ(dns.Count(ZK_DNS_EVENT_RESPONSE), 1);
  EXPECT_EQ(Indexed(ZK_DNS_PROP_RECORD_DOMAIN, 0), "y");
}

TEST_F(DnsTest, ReverseLookupsAskForPtr) {
  Answer({0, false, 0, 1, 0, 0}, Record("3.2.1.10.in-addr.arpa", 12, 1, Name("host.example")), 12);
  dns.SetInt(ZK_DNS_PROP_QUERY_TYPE, ZK_DNS_TYPE_REVERSE);
  ASSERT_EQ(Query("10.1.2.3"), 0);
  EXPECT_EQ(peer.requests()[0].substr(12), Name("3.2.1.10.in-addr.arpa") + U16(12) + U16(1));
  // The query replaces the reverse setting with the real type, so a later query would ask for PTR
  // unless the type is set again, as happens next.
  EXPECT_EQ(dns.GetInt(ZK_DNS_PROP_QUERY_TYPE), 12);
  EXPECT_EQ(Indexed(ZK_DNS_PROP_FIELD_VALUE, 0), "host.example");
  // A type above 255 goes out whole; recursion can be switched off.
  dns.SetInt(ZK_DNS_PROP_QUERY_TYPE, 257);
  dns.SetInt(ZK_DNS_PROP_RECURSIVE, 0);
  ASSERT_EQ(Query("example.com"), 0);
  // Byte 2 is the first flags byte. It was 01 with recursion on and is zero now.
  EXPECT_EQ(peer.requests()[1][2], '\0');
  // 257 is 0x0101, so a type cut to one byte would arrive as 1.
  EXPECT_EQ(peer.requests()[1].substr(12), Name("example.com") + U16(257) + U16(1));
}

TEST_F(DnsTest, NamesThatCannotBeSentAreRefused) {
  // The first two names contain an empty label. The third is asked for as a reverse lookup and is
  // not an address.
  for (const char* name : {"a..b", ".a", "x:y:z"}) {
    dns.SetInt(ZK_DNS_PROP_QUERY_TYPE, name[0] == 'x' ? ZK_DNS_TYPE_REVERSE : 1);
    dns.SetInt(ZK_DNS_PROP_RECORD_SOURCE, 3);  // leaves a text of its own
    EXPECT_EQ(Query(name), ZK_ERR_INVALID_ARGUMENT) << name;
    EXPECT_EQ(dns.LastError(), "[10022] Invalid argument") << name;
  }
  EXPECT_TRUE(peer.requests().empty());
}

TEST_F(DnsTest, WithoutTimeoutTheReplyArrivesThroughEvents) {
  Answer({0, false, 0, 1, 0, 0}, Record("example.com", 1, 1, kA));
  dns.SetInt(ZK_DNS_PROP_TIMEOUT, 0);
  // With timeout 0 the call returns once the query is sent. The socket is still open and there is
  // no status text until the events have been pumped.
  ASSERT_EQ(Query("example.com"), 0);
  EXPECT_EQ(dns.GetInt(ZK_DNS_PROP_IDLE), 0);
  EXPECT_EQ(dns.GetText(ZK_DNS_PROP_STATUS_TEXT), "");
  ASSERT_TRUE(dns.PumpUntil([&] { return dns.Count(ZK_DNS_EVENT_RESPONSE) == 1; },
                            [&] { dns.Call(ZK_DNS_METHOD_DO_EVENTS); }));
  EXPECT_EQ(dns.GetText(ZK_DNS_PROP_STATUS_TEXT), "OK");
}

TEST_F(DnsTest, AQueryFromAResponseHandlerKeepsTheSocketAndItsOwnStatus) {
  peer.Respond([](const std::string& q) {
    // Labels travel as plain letters, so the name can be searched for in the raw query.
    const bool first = q.find("first") != std::string::npos;
    ReplyHeader h{QueryId(q), false, first ? 0 : 3, 1, 0, 0};
    return std::vector<std::string>{
        Reply(h, first ? "first" : "second", 1, first ? Record("first", 1, 1, kA) : "")};
  });
  dns.SetInt(ZK_DNS_PROP_TIMEOUT, 0);
  // The second query starts while the first reply is still being reported, inside its Response
  // event.
  dns.OnEvent([&](const Event& e) {
    if (e.id == ZK_DNS_EVENT_RESPONSE && e.Text(1) == "first") {
      EXPECT_EQ(Query("second"), 0);
    }
  });
  ASSERT_EQ(Query("first"), 0);
  ASSERT_TRUE(dns.PumpUntil([&] { return dns.Count(ZK_DNS_EVENT_RESPONSE) == 2; },
                            [&] { dns.Call(ZK_DNS_METHOD_DO_EVENTS); }));
  // Finishing the first reply must not undo the second query: its "OK" may not replace the later
  // status, and the closing that follows a reply with records may not take the socket the second
  // query is using.
  EXPECT_EQ(dns.GetText(ZK_DNS_PROP_STATUS_TEXT), "Name error");
  EXPECT_EQ(dns.GetInt(ZK_DNS_PROP_IDLE), 0);
}

// Made without the fixture, which would set a server.
TEST(DnsWithoutServer, QueryNeedsOne) {
  ComponentHarness fresh(ZK_TEST_ENTRY_POINTS(DNS), DnsTextArg);
  // A machine with a configured server answers for itself; the stand-in has none.
  if (!fresh.GetText(ZK_DNS_PROP_DNS_SERVER).empty()) GTEST_SKIP() << "a DNS server is configured";
  EXPECT_EQ(fresh.CallText(ZK_DNS_METHOD_QUERY, "example.com"), ZK_DNS_ERR_NO_SERVER);
  EXPECT_EQ(fresh.LastError(),
            "Could not determine DNS Server address. Please supply in DNSServer property.");
}

TEST_F(DnsTest, AnInterruptedQueryTimesOut) {
  // The peer interrupts the component once the query has reached it and sends nothing back, so the
  // wait ends then and not after the default 60 seconds.
  peer.Respond([&](const std::string&) {
    dns.Call(ZK_DNS_METHOD_INTERRUPT);
    return std::vector<std::string>{};
  });
  // The code tells an interruption from other failures, while the text is the same "Timeout." and
  // no status text is stored.
  EXPECT_EQ(Query("example.com"), ZK_ERR_INTERRUPTED);
  EXPECT_EQ(dns.LastError(), "Timeout.");
  EXPECT_EQ(dns.GetText(ZK_DNS_PROP_STATUS_TEXT), "");
}

}  // namespace
}  // namespace zentrik::test

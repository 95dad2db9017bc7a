#include <gtest/gtest.h>

#include <string>

#include "netservices/dns/dns_codes.h"
#include "netservices/dns/dns_record_fields.h"

// Byte fixtures keep their field-by-field layout.
// clang-format off
namespace zentrik::dns {
namespace {

using namespace std::string_literals;

// A reply holding a name at offset 12 ("ex.org") and then one record of `type` with `data`.
struct Fixture {
  std::string reply;
  DnsRecordRef record;

  Fixture(int type, const std::string& data) {
    reply = std::string(12, '\0') + "\x02" "ex" "\x03" "org" "\x00"s;
    record.type = type;
    record.owner_offset = reply.size();
    reply += "\xC0\x0C"s + "\x00"s + static_cast<char>(type) + "\x00\x01\x00\x00\x00\x05"s;
    record.rdlength_offset = reply.size();
    reply += static_cast<char>(data.size() >> 8);
    reply += static_cast<char>(data.size() & 0xFF);
    reply += data;
  }

  std::string Field(int field) const {
    std::string value = "stale", error;
    int code = FormatDnsField(reply, record, field, value, error);
    if (code != 0) return std::to_string(code) + " " + error + (value.empty() ? "" : " +value");
    return value;
  }
};

const std::string kPtrToEx = "\xC0\x0C"s;

TEST(DnsRecordFields, FormatsEveryKind) {
  struct Case {
    int type;
    std::string data;
    int field;
    std::string value;
  };
  const std::string soa = "\x01" "a" "\xC0\x0C" "\x01" "b" "\xC0\x0C"s +
                          "\xFF\xFF\xFF\xFF\x00\x00\x0E\x10\x00\x00\x00\x01\x00\x00\x00\x02"
                          "\x7F\xFF\xFF\xFF"s;
  const Case cases[] = {
      {1, "\xC0\x00\x02\x07"s, 0, "192.0.2.7"},
      {2, kPtrToEx, 0, "ex.org"},
      {12, "\x01x"s + kPtrToEx, 0, "x.ex.org"},
      {6, soa, 0, "a.ex.org"},
      {6, soa, 1, "b.ex.org"},
      {6, soa, 2, "-1"},
      {6, soa, 3, "3600"},
      {6, soa, 6, "2147483647"},
      {11, "\x0A\x00\x00\x01\x06\x40\x01"s, 0, "10.0.0.1"},
      {11, "\x0A\x00\x00\x01\x06\x40\x01"s, 1, "6"},
      {11, "\x0A\x00\x00\x01\x06\x40\x01"s, 2, "1 15"},
      {11, "\x0A\x00\x00\x01\x06"s, 2, ""},
      {13, "\x00\x05Linux"s, 0, ""},
      {13, "\x00\x05Linux"s, 1, "Linux"},
      {14, kPtrToEx + "\x01m"s + kPtrToEx, 1, "m.ex.org"},
      {15, "\x00\x0A"s + kPtrToEx, 0, "10"},
      {15, "\xFF\xFF"s + kPtrToEx, 0, "65535"},
      {15, "\x00\x0A"s + kPtrToEx, 1, "ex.org"},
      {16, "\x03one\x03two\x05three"s, 0, "one"},
      {18, "\x00\x01"s + kPtrToEx, 1, "ex.org"},
      {19, "\x04" "1234"s, 0, "1234"},
      {33, "\x00\x01\x00\x02\x01\xBB"s + kPtrToEx, 0, "1"},
      {33, "\x00\x01\x00\x02\x01\xBB"s + kPtrToEx, 2, "443"},
      {33, "\x00\x01\x00\x02\x01\xBB"s + kPtrToEx, 3, "ex.org"},
      {99, "raw\0bytes"s, -1, "raw\0bytes"s},
      {10, "\x01\x02"s, -1, "\x01\x02"s},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Fixture(c.type, c.data).Field(c.field), c.value) << c.type << "/" << c.field;
  }
}

TEST(DnsRecordFields, Ipv6Text) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"\x20\x01\x0D\xB8"s + std::string(12, '\0'), "2001:db8::"},
      {"\x20\x01\x0D\xB8"s + std::string(11, '\0') + "\x01"s, "2001:db8::1"},
      {std::string(16, '\0'), "::0.0.0.0"},
      {std::string(15, '\0') + "\x01"s, "::0.0.0.1"},
      {"\x00\x01"s + std::string(14, '\0'), "1::"},
      {"\x00\x01\x00\x00\x00\x02\x00\x00\x00\x00\x00\x03\x00\x00\x00\x04"s, "1:0:2::3:0:4"},
      {"\x00\x01\x00\x00\x00\x00\x00\x02\x00\x00\x00\x00\x00\x03\x00\x04"s, "1::2:0:0:3:4"},
      {"\xFF\xFF\x00\x10\x01\x00\x00\x00\xAB\xCD\x00\x00\x00\x00\x00\x01"s,
       "ffff:10:100:0:abcd::1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Fixture(28, c.bytes).Field(0), c.text) << c.text;
}

TEST(DnsRecordFields, Failures) {
  EXPECT_EQ(Fixture(1, "\x01\x02\x03\x04"s).Field(1), "221 Invalid field index for record type.");
  EXPECT_EQ(Fixture(1, "\x01\x02\x03\x04"s).Field(-2), "221 Invalid field index for record type.");
  EXPECT_EQ(Fixture(10, "x").Field(0), "221 Invalid field index for record type.");
  EXPECT_EQ(Fixture(99, "x").Field(0), "223 Unknown record type (can't parse fields).");
  // Fixed fields outside the record's data are refused, not read from what follows.
  const char* packet = "220 Error indexing packet.";
  EXPECT_EQ(Fixture(1, "\x01\x02\x03"s).Field(0), packet);
  EXPECT_EQ(Fixture(15, "\x00"s).Field(0), packet);
  EXPECT_EQ(Fixture(15, "\x00\x01"s).Field(1), packet);
  EXPECT_EQ(Fixture(28, std::string(15, '\0')).Field(0), packet);
  EXPECT_EQ(Fixture(6, "\x00\x00\x00\x00\x01"s).Field(2), packet);  // serial cut short
  EXPECT_EQ(Fixture(16, "").Field(0), packet);
  Fixture cut(1, "\x01\x02\x03\x04"s);
  cut.reply.pop_back();  // the data no longer lies inside the reply
  EXPECT_EQ(cut.Field(-1), packet);
}

TEST(DnsRecordFields, TypeTable) {
  const DnsRecordType* mx = FindDnsRecordType(15);
  ASSERT_NE(mx, nullptr);
  EXPECT_EQ(mx->name, "MX");
  EXPECT_EQ(mx->field_count, 2);
  EXPECT_EQ(FindDnsFieldIndex(*mx, "exchange"), 1);
  EXPECT_EQ(FindDnsFieldIndex(*mx, "EXCHANGE"), 1);
  EXPECT_EQ(FindDnsFieldIndex(*mx, "exchang"), -1);
  EXPECT_EQ(FindDnsRecordType(99), nullptr);
  EXPECT_EQ(FindDnsRecordType(6)->fields[6], "MINIMUM");
  EXPECT_EQ(FindDnsRecordType(33)->name, "SRV");
  EXPECT_EQ(FindDnsRecordType(10)->field_count, 0);
}

}  // namespace
}  // namespace zentrik::dns
// clang-format on

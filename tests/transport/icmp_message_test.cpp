// ICMP messages, and the answers Ping and TraceRoute find in them, from byte fixtures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "transport/icmp_message.h"
#include "transport/ping_answer.h"
#include "transport/traceroute_answer.h"

namespace zentrik {
namespace {

using Octets = std::vector<uint8_t>;

// A view, not a copy: the vector has to outlive the use of the span and must not be resized
// meanwhile.
ByteSpan Span(const Octets& b) { return {b.data(), b.size()}; }

TEST(IcmpMessage, ChecksumOfKnownMessages) {
  struct Case {
    Octets message;
    uint16_t checksum;
  };
  // The first row worked through: 0x0800 + 0x0000 + 0x1234 + 0x0001 = 0x1A35, and its complement
  // is 0xE5CA. In the odd row the last byte counts as 0xAB00, so the sum is 0xB301 and the result
  // 0x4CFE.
  const Case cases[] = {
      {{0x08, 0x00, 0x00, 0x00, 0x12, 0x34, 0x00, 0x01}, 0xE5CA},
      {{0x08, 0x00, 0xAA, 0xBB, 0x12, 0x34, 0x00, 0x01}, 0xE5CA},  // the old field counts as 0
      {{0x08, 0x00, 0x00, 0x00, 0x00, 0x01, 0xAB}, 0x4CFE},        // odd length: pad with 0
      {{0x00, 0x00, 0x00, 0x00}, 0xFFFF},
  };
  for (const auto& c : cases) EXPECT_EQ(IcmpChecksum(Span(c.message), nullptr), c.checksum);
}

TEST(IcmpMessage, Icmpv6ChecksumCoversThePseudoHeader) {
  std::array<uint8_t, 16> loopback{};
  loopback[15] = 1;
  const auto pseudo = MakeIcmpv6PseudoHeader(loopback, loopback, 8);
  // Two addresses of 16 bytes put the 32-bit length at bytes 32 to 35, and three zero bytes place
  // the next header value 58 at byte 39.
  EXPECT_EQ(pseudo[35], 8);
  EXPECT_EQ(pseudo[39], 58);
  const Octets request = {0x80, 0, 0, 0, 0, 0, 0, 0};
  // The two addresses add 1 each, the length 8 and the next header 0x3A, together 0x44. With the
  // message's 0x8000 that is 0x8044, whose complement is 0x7FBB. Without the pseudo header 0x8000
  // alone gives 0x7FFF.
  EXPECT_EQ(IcmpChecksum(Span(request), &pseudo), 0x7FBB);
  EXPECT_EQ(IcmpChecksum(Span(request), nullptr), 0x7FFF);
}

TEST(IcmpMessage, BuiltMessagesParseWithAValidChecksum) {
  const std::string data = "payload!";
  const std::string m = BuildIcmpMessage(8, 0, AsBytes(data), nullptr);
  // The header takes 4 bytes: type, code and checksum. Whatever follows, including an echo's
  // identifier and sequence, belongs to the data.
  ASSERT_EQ(m.size(), 12u);
  auto parsed = ParseIcmpMessage(AsBytes(m), nullptr);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->type, 8);
  EXPECT_EQ(parsed->code, 0);
  EXPECT_TRUE(parsed->checksum_valid);
  EXPECT_EQ(std::string(parsed->data.begin(), parsed->data.end()), data);

  std::string altered = m;
  // Byte 3 is the low half of the checksum. A wrong checksum still yields a parsed message and is
  // reported through the flag alone.
  altered[3] ^= 1;
  parsed = ParseIcmpMessage(AsBytes(altered), nullptr);
  ASSERT_TRUE(parsed);
  EXPECT_FALSE(parsed->checksum_valid);

  // Four bytes are a complete message with empty data; three cannot hold the header and give no
  // result.
  parsed = ParseIcmpMessage(AsBytes(std::string_view(m).substr(0, 4)), nullptr);
  ASSERT_TRUE(parsed);
  EXPECT_TRUE(parsed->data.empty());
  EXPECT_FALSE(ParseIcmpMessage(AsBytes(std::string_view(m).substr(0, 3)), nullptr));
}

TEST(IcmpMessage, Ipv4HeaderLengthFollowsItsLengthField) {
  Octets plain(28, 0);
  // The low half of the first byte counts 4-byte words: 0x45 means 5 * 4 = 20 bytes and 0x46 means
  // 24.
  plain[0] = 0x45;
  Octets options(32, 0);
  options[0] = 0x46;  // 24 bytes of header
  Octets short_header(10, 0);
  short_header[0] = 0x45;
  Octets bad_length(28, 0);
  // A length of 3 words is 12 bytes, below the 20-byte minimum. Like a truncated buffer or version
  // 6, it gives 0, meaning that no IPv4 header was found.
  bad_length[0] = 0x43;
  Octets ipv6(48, 0);
  ipv6[0] = 0x60;
  EXPECT_EQ(Ipv4HeaderLength(Span(plain)), 20u);
  EXPECT_EQ(Ipv4HeaderLength(Span(options)), 24u);
  EXPECT_EQ(Ipv4HeaderLength(Span(short_header)), 0u);
  EXPECT_EQ(Ipv4HeaderLength(Span(bad_length)), 0u);
  EXPECT_EQ(Ipv4HeaderLength(Span(ipv6)), 0u);
}

TEST(PingAnswer, EchoPayloadCarriesIdAndTime) {
  const std::string p = BuildEchoPayload(64, 0x01020304, 0xA0B0C0D0);
  // The size counts 4 bytes that are not in the payload: 64 - 4 = 60. Identifier and time take 4
  // bytes each, low byte first, and '*' fills the other 52.
  ASSERT_EQ(p.size(), 60u);
  EXPECT_EQ(p.substr(0, 8), std::string("\x04\x03\x02\x01\xD0\xC0\xB0\xA0", 8));
  EXPECT_EQ(p.substr(8), std::string(52, '*'));
  // A small size cuts the payload short: 10 leaves 6 bytes, so half of the time is lost, and 4
  // leaves none.
  EXPECT_EQ(BuildEchoPayload(10, 0x01020304, 0xA0B0C0D0),
            std::string("\x04\x03\x02\x01\xD0\xC0", 6));
  EXPECT_EQ(BuildEchoPayload(4, 1, 2), "");
}

TEST(PingAnswer, EchoRepliesAndUnreachableQuotes) {
  const Octets echo = {0x04, 0x03, 0x02, 0x01, 0x10, 0, 0, 0, '*'};
  auto a = ParsePingAnswer(0, 0, Span(echo), false);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->identifier, 0x01020304u);
  EXPECT_EQ(a->time_stamp, 0x10u);
  EXPECT_EQ(a->unreachable_code, -1);
  EXPECT_TRUE(ParsePingAnswer(129, 0, Span(echo), true));
  // Seven bytes are refused, since an echo answer needs the whole identifier and the whole time.
  EXPECT_FALSE(ParsePingAnswer(0, 0, Span(echo).first(7), false));
  EXPECT_FALSE(ParsePingAnswer(8, 0, Span(echo), false));  // our own request

  // Unreachable: 4 unused bytes, the request's IP and ICMP headers, then its payload.
  Octets quote(32, 0);
  // The payload starts at 4 + 20 + 4 = 28. Its bytes 78 00 00 01, read low byte first, give the
  // identifier 0x01000078.
  quote[28] = 0x78;
  quote[31] = 0x01;
  a = ParsePingAnswer(3, 1, Span(quote), false);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->identifier, 0x01000078u);
  EXPECT_EQ(a->unreachable_code, 1);
  // Just the identifier is taken from a quote, so 32 bytes are enough and the time stays 0.
  EXPECT_EQ(a->time_stamp, 0u);
  EXPECT_FALSE(ParsePingAnswer(3, 1, Span(quote).first(31), false));
  EXPECT_FALSE(ParsePingAnswer(1, 0, Span(quote), true));  // IPv6 quotes reach 48 + 4 bytes
}

TEST(PingAnswer, UnreachableTexts) {
  EXPECT_EQ(IcmpUnreachableText(0), "Network unreachable.");
  EXPECT_EQ(IcmpUnreachableText(3), "Port unreachable.");
  EXPECT_EQ(IcmpUnreachableText(12), "Host unreachable for this type of service.");
  // The texts end at code 12. Codes beyond it, and the -1 that marks an echo answer, give an empty
  // text instead of reading outside the table.
  EXPECT_EQ(IcmpUnreachableText(13), "");
  EXPECT_EQ(IcmpUnreachableText(-1), "");
}

TEST(PingAnswer, MacAddressesAndMagicPacket) {
  const std::array<uint8_t, 6> expected = {0x00, 0x1A, 0x2b, 0xC3, 0xd4, 0xEF};
  // The last text shows that spaces and a stray 'x' are passed over, so no particular separator is
  // required. What counts is the number of bytes: five or seven are refused below.
  for (const char* text :
       {"00-1A-2B-C3-D4-EF", "00:1a:2b:c3:d4:ef", "001A2BC3D4EF", " 00 1a 2B c3 xD4 EF"}) {
    const auto mac = ParseMacAddress(text);
    ASSERT_TRUE(mac) << text;
    EXPECT_EQ(*mac, expected) << text;
  }
  for (const char* text : {"00-1A-2B-C3-D4", "00-1A-2B-C3-D4-EF-01", "", "zz"})
    EXPECT_FALSE(ParseMacAddress(text)) << text;
  const std::string packet = BuildMagicPacket(expected);
  ASSERT_EQ(packet.size(), 102u);
  EXPECT_EQ(packet.substr(0, 6), std::string(6, '\xFF'));
  // After the six 0xFF bytes the address is repeated 16 times: 6 + 16 * 6 = 102.
  for (size_t i = 6; i < 102; i += 6)
    EXPECT_EQ(packet.substr(i, 6), std::string(reinterpret_cast<const char*>(expected.data()), 6));
}

TEST(TraceAnswer, ProbesAreFoundByHopAndIdentifier) {
  const std::string probe = BuildProbePayload(5, 0xABCDEF);
  ASSERT_EQ(probe.size(), 20u);
  // Byte 0 is the hop, followed by the low three bytes of the identifier, lowest first. None of
  // the four is zero, so the plain literal compares in full.
  EXPECT_EQ(probe.substr(0, 4), "\x05\xEF\xCD\xAB");
  auto a = ParseTraceAnswer(0, AsBytes(probe), 0xABCDEF, false, false);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->hop, 5);
  EXPECT_EQ(a->state, HopState::kReached);
  // An identifier that differs by one belongs to another trace and is ignored, as is a payload too
  // short to hold hop and identifier.
  EXPECT_FALSE(ParseTraceAnswer(0, AsBytes(probe), 0xABCDEE, false, false));
  EXPECT_FALSE(ParseTraceAnswer(0, AsBytes(probe).first(3), 0xABCDEF, false, false));

  // A router's time exceeded quotes the probe after 4 + 20 + 4 bytes.
  std::string quoted(28, '\0');
  quoted += probe.substr(0, 4);
  a = ParseTraceAnswer(11, AsBytes(quoted), 0xABCDEF, false, false);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->hop, 5);
  EXPECT_EQ(a->state, HopState::kExceeded);
  a = ParseTraceAnswer(3, AsBytes(quoted), 0xABCDEF, false, false);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->state, HopState::kUnreachable);
  // The quote needs 28 + 4 = 32 bytes, so 31 cut off the identifier's last byte.
  EXPECT_FALSE(ParseTraceAnswer(11, AsBytes(quoted).first(31), 0xABCDEF, false, false));

  // ICMPv6: 4 + 40 + 4; type 3 is time exceeded there, 1 unreachable.
  std::string quoted6(48, '\0');
  quoted6 += probe.substr(0, 4);
  // The IPv6 flag changes both the offset and the meaning of the type: 3 was unreachable for IPv4
  // above and is time exceeded here.
  a = ParseTraceAnswer(3, AsBytes(quoted6), 0xABCDEF, true, false);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->state, HopState::kExceeded);
  a = ParseTraceAnswer(1, AsBytes(quoted6), 0xABCDEF, true, false);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->state, HopState::kUnreachable);

  // From the system library the answer is for the probe being sent.
  a = ParseTraceAnswer(11, {}, 0xABCDEF, false, true);
  ASSERT_TRUE(a);
  // The data is empty, so no hop can be read from it. The result leaves the hop unset and the
  // caller has to use the one it is probing.
  EXPECT_FALSE(a->hop);
  // The quote holds a matching probe, but type 5 is none of the answers a trace looks for.
  EXPECT_FALSE(ParseTraceAnswer(5, AsBytes(quoted), 0xABCDEF, false, false));
}

}  // namespace
}  // namespace zentrik

// Captured IPv4 datagrams: the header fields, which bytes are ports, how far the payload
// reaches, and the datagrams that are not reported at all; then the monitor's event with the
// datagram readable only while it is reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/event_sink.h"
#include "netservices/ipmonitor/ip_packet.h"
#include "netservices/ipmonitor/ipmonitor_engine.h"

namespace {

using zentrik::ipmonitor::ParseIpv4Packet;

// A datagram from 10.0.0.1 to 10.0.0.2: header of `header` bytes, then `body`.
std::string Datagram(int protocol, size_t header, const std::string& body, int total = -1,
                     int fragment_word = 0) {
  std::string d(header, '\0');
  d[0] = static_cast<char>(0x40 | (header / 4));
  d[1] = 0x10;
  const int length = total < 0 ? static_cast<int>(header + body.size()) : total;
  d[2] = static_cast<char>(length >> 8);
  d[3] = static_cast<char>(length);
  d[4] = 0x12;
  d[5] = 0x34;
  d[6] = static_cast<char>(fragment_word >> 8);
  d[7] = static_cast<char>(fragment_word);
  d[8] = 64;
  d[9] = static_cast<char>(protocol);
  d[10] = static_cast<char>(0xAB);
  d[11] = static_cast<char>(0xCD);
  const char addresses[] = {10, 0, 0, 1, 10, 0, 0, 2};
  d.replace(12, 8, addresses, 8);
  return d + body;
}

std::string Ports(int from, int to) {
  return {static_cast<char>(from >> 8), static_cast<char>(from), static_cast<char>(to >> 8),
          static_cast<char>(to)};
}

TEST(IpPacket, HeaderFieldsPortsAndPayload) {
  const std::string tcp = Datagram(6, 20, Ports(1025, 80) + std::string(36, 'x'));
  ASSERT_EQ(tcp.size(), 60u);
  const auto p = ParseIpv4Packet(tcp);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->source, "10.0.0.1");
  EXPECT_EQ(p->destination, "10.0.0.2");
  EXPECT_EQ(p->source_port, 1025);
  EXPECT_EQ(p->destination_port, 80);
  EXPECT_EQ(p->version, 4);
  EXPECT_EQ(p->type_of_service, 0x10);
  EXPECT_EQ(p->identification, 0x1234);
  EXPECT_EQ(p->time_to_live, 64);
  EXPECT_EQ(p->checksum, 0xABCD);
  EXPECT_EQ(p->protocol, 6);
  EXPECT_EQ(p->payload.size(), 40u);
  EXPECT_EQ(p->payload.substr(0, 4), Ports(1025, 80));

  // Flags are the top three bits of byte 6, the offset the other thirteen.
  const auto f = ParseIpv4Packet(Datagram(1, 20, "abcd", -1, 0x4000 | 0x0123));
  ASSERT_TRUE(f);
  EXPECT_EQ(f->flags, 2);
  EXPECT_EQ(f->fragment_offset, 0x123);
}

TEST(IpPacket, PortsComeFromTheTransportHeaderOfAFirstFragmentOnly) {
  struct Case {
    const char* name;
    std::string datagram;
    int source_port, destination_port;
    size_t payload;
  };
  const Case cases[] = {
      {"icmp", Datagram(1, 20, Ports(1, 2) + "zz"), 0, 0, 6},
      {"udp", Datagram(17, 20, Ports(53, 4000)), 53, 4000, 4},
      {"options", Datagram(17, 24, Ports(7, 9)), 7, 9, 4},
      {"later fragment", Datagram(6, 20, Ports(1025, 80), -1, 0x0010), 0, 0, 4},
      {"three bytes after the header", Datagram(6, 20, "abc"), 0, 0, 3},
      {"total length below the header", Datagram(6, 20, Ports(1, 2), 12), 1, 2, 0},
      {"total length beyond what arrived", Datagram(6, 20, Ports(1, 2), 1500), 1, 2, 4},
  };
  for (const Case& c : cases) {
    const auto p = ParseIpv4Packet(c.datagram);
    ASSERT_TRUE(p) << c.name;
    EXPECT_EQ(p->source_port, c.source_port) << c.name;
    EXPECT_EQ(p->destination_port, c.destination_port) << c.name;
    EXPECT_EQ(p->payload.size(), c.payload) << c.name;
  }
}

TEST(IpPacket, DatagramsThatCannotBeReadAreNotReported) {
  std::string ipv6 = Datagram(6, 20, "");
  ipv6[0] = 0x65;
  std::string short_header = Datagram(6, 20, "");
  short_header[0] = 0x44;
  const std::string cases[] = {
      "",
      Datagram(6, 20, "").substr(0, 19),
      Datagram(6, 24, "").substr(0, 22),  // shorter than its own header
      ipv6,
      short_header,
  };
  for (const std::string& c : cases) EXPECT_FALSE(ParseIpv4Packet(c)) << c.size();
}

class Recorder : public zentrik::EventSink {
 public:
  std::function<void(int)> on_event;
  std::vector<int> meanings;
  std::vector<std::string> payloads;
  int Deliver(int meaning, const zentrik::EventArg* args, int count) override {
    meanings.push_back(meaning);
    if (count == 13) payloads.emplace_back(args[12].text);
    if (on_event) on_event(meaning);
    return 0;
  }
  void EnterCall() override {}
  void LeaveCall() override {}
  bool Destroying() const override { return false; }
};

TEST(IpMonitorEngine, PacketDataIsTheWholeDatagramOnlyDuringItsEvent) {
  zentrik::ipmonitor::IpMonitorEngine engine;
  Recorder sink;
  engine.set_sink(&sink);
  const std::string datagram = Datagram(17, 20, Ports(5, 6) + std::string("\0ab", 3));
  std::string seen;
  sink.on_event = [&](int) { seen = std::string(engine.packet_data()); };
  EXPECT_EQ(engine.ParsePacket(datagram), 0);
  ASSERT_EQ(sink.meanings.size(), 1u);
  EXPECT_EQ(sink.meanings[0], zentrik::ipmonitor::kIpMonitorPacket);
  EXPECT_EQ(seen, datagram);
  EXPECT_EQ(sink.payloads[0], Ports(5, 6) + std::string("\0ab", 3));
  EXPECT_TRUE(engine.packet_data().empty());

  // A datagram that cannot be read raises nothing and leaves nothing behind.
  EXPECT_EQ(engine.ParsePacket(datagram.substr(0, 10)), 0);
  EXPECT_EQ(sink.meanings.size(), 1u);
  EXPECT_TRUE(engine.packet_data().empty());
}

}  // namespace

// Hostile network services: LDAP message lengths that no message may have or that no real
// message reaches, SNTP replies that hold no trustworthy time, and a DNS record whose field
// runs on into the next record.
#include "hostile.h"
#include "netservices/dns_fixture.h"
#include "zentrik/dns.h"
#include "zentrik/ldap.h"
#include "zentrik/netclock.h"

namespace zentrik::test::dialogue {
namespace {

using namespace std::string_literals;

constexpr char kUnreadableLength[] =
    "Error decoding incoming data: a message length in the indefinite form or of more than four "
    "bytes.";

// A bind, then a delete answered with a message whose length is `length`.
Hostile LdapLength(std::string name, const std::string& length,
                   std::string error = kUnreadableLength) {
  Hostile h{Row(std::move(name), ZK_TEST_ENTRY_POINTS(LDAP), NumbersOnly, 0), ZK_LDAP_ERR_DECODE,
            std::move(error)};
  Dialogue& d = h.dialogue;
  d.script = [length](const Context&) {
    return std::vector<Step>{
        Expect("\x30\x11\x02\x01\x01\x60\x0c\x02\x01\x03\x04\x04"
               "cn=a"
               "\x80\x01x"s),
        Send("\x30\x0c\x02\x01\x01\x61\x07\x0a\x01\x00\x04\x00\x04\x00"s),
        Expect("\x30\x09\x02\x01\x02\x4a\x04"
               "cn=a"s),
        Send("\x30"s + length + "\x02\x01\x02\x6b\x07\x0a\x01\x00\x04\x00\x04\x00\x00\x00"s),
        // A sound answer after it is not read as one.
        Send("\x30\x0c\x02\x01\x02\x6b\x07\x0a\x01\x00\x04\x00\x04\x00"s), Close()};
  };
  d.setup = [](ComponentHarness& l, const Context& c) {
    l.SetText(ZK_LDAP_PROP_SERVER_NAME, "127.0.0.1");
    l.SetInt(ZK_LDAP_PROP_SERVER_PORT, c.port);
    l.SetInt(ZK_LDAP_PROP_LDAP_VERSION, 3);
    l.SetInt(ZK_LDAP_PROP_TIMEOUT, kTimeoutSeconds);
    l.SetText(ZK_LDAP_PROP_DN, "cn=a");
    l.SetText(ZK_LDAP_PROP_PASSWORD, "x");
  };
  d.calls = {
      [](ComponentHarness& l, const Context&) { return l.Call(ZK_LDAP_METHOD_BIND); },
      // The delete fails, the connection is gone, and the object is free again.
      [](ComponentHarness& l, const Context&) {
        const int code = l.Call(ZK_LDAP_METHOD_DELETE);
        if (code == 0) return code;
        return l.GetInt(ZK_LDAP_PROP_CONNECTED) == 0 && l.GetInt(ZK_LDAP_PROP_IDLE) == 1
                   ? code
                   : kWrongResult;
      },
  };
  return h;
}

// An SNTP exchange answered by `reply`.
Hostile Sntp(std::string name, const std::string& reply, std::string error) {
  Hostile h{Row(std::move(name), ZK_TEST_ENTRY_POINTS(NetClock), NumbersOnly, 0),
            ZK_NETCLOCK_ERR_PROTOCOL, std::move(error)};
  Dialogue& d = h.dialogue;
  d.datagram_answer = [reply](const std::string&) { return std::vector<std::string>{reply}; };
  d.setup = [](ComponentHarness& n, const Context& c) {
    n.SetText(ZK_NETCLOCK_PROP_TIME_SERVER, "127.0.0.1");
    n.SetInt(ZK_NETCLOCK_PROP_PROTOCOL, ZK_NETCLOCK_PROTOCOL_SNTP);
    n.SetInt(ZK_NETCLOCK_PROP_SERVER_PORT, c.port);
    n.SetInt(ZK_NETCLOCK_PROP_TIMEOUT, kTimeoutSeconds);
  };
  d.calls = {[](ComponentHarness& n, const Context&) {
    const int code = n.Call(ZK_NETCLOCK_METHOD_GET_TIME);
    return code != 0 && !n.GetText(ZK_NETCLOCK_PROP_SERVER_TIME).empty() ? kWrongResult : code;
  }};
  return h;
}

// 2012-11-01 as the transmit time, with the first two bytes given.
std::string SntpReply(char first, char stratum) {
  std::string packet(48, '\0');
  packet[0] = first;
  packet[1] = stratum;
  packet.replace(12, 4, "DENY");
  packet.replace(40, 4, "\xD4\x3C\x3A\x00"s);
  return packet;
}

// A HINFO whose CPU string claims more bytes than its record holds.
Hostile DnsFieldPastItsRecord() {
  Hostile h{Row("dns_field_past_record", ZK_TEST_ENTRY_POINTS(DNS), NumbersOnly, 0),
            ZK_DNS_ERR_BAD_RECORD, "Error indexing packet."};
  Dialogue& d = h.dialogue;
  d.datagram_answer = [](const std::string& request) {
    return std::vector<std::string>{Reply({QueryId(request), true, 0, 2, 0, 0}, "example.com", 13,
                                          Record("example.com", 13, 60,
                                                 "\x05"
                                                 "ab"s) +
                                              Record("example.com", 1, 60, "\xC0\x00\x02\x07"s))};
  };
  d.setup = [](ComponentHarness& n, const Context& c) {
    n.SetText(ZK_DNS_PROP_DNS_SERVER, "127.0.0.1");
    n.SetInt(ZK_DNS_PROP_DNS_PORT, c.port);
    n.SetInt(ZK_DNS_PROP_TIMEOUT, kTimeoutSeconds);
    n.SetInt(ZK_DNS_PROP_QUERY_TYPE, 13);
  };
  d.calls = {
      [](ComponentHarness& n, const Context&) {
        return n.CallText(ZK_DNS_METHOD_QUERY, "example.com");
      },
      // The CPU field reads as nothing, with the code as the error.
      [](ComponentHarness& n, const Context&) {
        if (!n.GetText(ZK_DNS_PROP_FIELD_VALUE).empty()) return kWrongResult;
        return n.LastErrorCode();
      },
  };
  return h;
}

}  // namespace

std::vector<Hostile> HostileNetServiceDialogues() {
  return {LdapLength("ldap_indefinite_length", "\x80"s),
          LdapLength("ldap_five_byte_length", "\x85\x00\x00\x00\x00\x0c"s),
          // Two gigabytes announced: nothing that large is waited for.
          LdapLength("ldap_huge_length", "\x84\x7f\xff\xff\xff"s,
                     "Error decoding incoming data: a message longer than the limit of 33554432 "
                     "bytes."),
          Sntp("sntp_unsynchronised", SntpReply('\xDC', 2),
               "The time server is not synchronised (leap indicator 3)."),
          Sntp("sntp_kiss_of_death", SntpReply('\x1C', 0),
               "The time server refused to give the time (stratum 0, DENY)."),
          Sntp("sntp_client_mode", SntpReply('\x1B', 2),
               "The reply is not a time server's answer (mode 3)."),
          DnsFieldPastItsRecord()};
}

}  // namespace zentrik::test::dialogue

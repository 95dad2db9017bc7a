// The network services' dialogues: an LDAP bind and search, a Whois query, a time and a name
// over datagrams, a log message sent and one received.
#include "dialogue.h"
#include "netservices/dns_fixture.h"
#include "zentrik/dns.h"
#include "zentrik/ldap.h"
#include "zentrik/mx.h"
#include "zentrik/netclock.h"
#include "zentrik/syslog.h"
#include "zentrik/whois.h"

namespace zentrik::test::dialogue {
namespace {

using namespace std::string_literals;

Dialogue LdapSearch() {
  Dialogue d =
      Row("ldap_search", ZK_TEST_ENTRY_POINTS(LDAP), NumbersOnly, ZK_LDAP_METHOD_INTERRUPT);
  d.script = [](const Context&) {
    // A simple bind of "cn=a", then a search of o=x for (cn=a) answered by one entry.
    return std::vector<Step>{Expect("\x30\x11\x02\x01\x01\x60\x0c\x02\x01\x03\x04\x04"
                                    "cn=a"
                                    "\x80\x01x"s),
                             Send("\x30\x0c\x02\x01\x01\x61\x07\x0a\x01\x00\x04\x00\x04\x00"s),
                             Expect("\x30\x24\x02\x01\x02\x63\x1f\x04\x03"
                                    "o=x"
                                    "\x0a\x01\x02\x0a\x01\x00\x02\x01\x00"
                                    "\x02\x01\x00\x01\x01\x00\xa3\x07\x04\x02"
                                    "cn"
                                    "\x04\x01"
                                    "a"
                                    "\x30\x00"s),
                             Send("\x30\x18\x02\x01\x02\x64\x13\x04\x04"
                                  "cn=b"
                                  "\x30\x0b\x30\x09\x04\x02"
                                  "cn"
                                  "\x31\x03\x04\x01"
                                  "b"s),
                             Send("\x30\x0c\x02\x01\x02\x65\x07\x0a\x01\x00\x04\x00\x04\x00"s),
                             ExpectClose()};
  };
  d.setup = [](ComponentHarness& h, const Context& c) {
    h.SetText(ZK_LDAP_PROP_SERVER_NAME, "127.0.0.1");
    h.SetInt(ZK_LDAP_PROP_SERVER_PORT, c.port);
    h.SetInt(ZK_LDAP_PROP_LDAP_VERSION, 3);
    h.SetInt(ZK_LDAP_PROP_TIMEOUT, kTimeoutSeconds);
    h.SetText(ZK_LDAP_PROP_DN, "cn=a");
    h.SetText(ZK_LDAP_PROP_PASSWORD, "x");
  };
  d.calls = {
      [](ComponentHarness& h, const Context&) { return h.Call(ZK_LDAP_METHOD_BIND); },
      [](ComponentHarness& h, const Context&) {
        h.SetText(ZK_LDAP_PROP_DN, "o=x");
        return h.CallText(ZK_LDAP_METHOD_SEARCH, "(cn=a)");
      },
      [](ComponentHarness& h, const Context&) {
        return h.Count(ZK_LDAP_EVENT_SEARCH_RESULT) == 1 &&
                       h.Count(ZK_LDAP_EVENT_SEARCH_COMPLETE) == 1
                   ? 0
                   : kWrongResult;
      },
  };
  return d;
}

// The answer is whatever comes before the server closes, so every cut is a complete answer;
// what is looked for is that the close is seen.
Dialogue WhoisQuery() {
  Dialogue d = Row("whois", ZK_TEST_ENTRY_POINTS(Whois), NumbersOnly, ZK_WHOIS_METHOD_INTERRUPT);
  d.script = [](const Context&) {
    return std::vector<Step>{Expect("example.com\r\n"), Done(),
                             Send("Domain: EXAMPLE.COM\r\nStatus: ok\r\nlast"), Close()};
  };
  d.setup = [](ComponentHarness& h, const Context& c) {
    h.Config("ServerPort=" + std::to_string(c.port));
    h.SetText(ZK_WHOIS_PROP_SERVER, "127.0.0.1");
    h.SetInt(ZK_WHOIS_PROP_TIMEOUT, kTimeoutSeconds);
  };
  d.calls = {[](ComponentHarness& h, const Context&) {
    return h.CallText(ZK_WHOIS_METHOD_QUERY, "example.com");
  }};
  return d;
}

// The TIME protocol over datagrams: four bytes of seconds answer any request.
Dialogue NetClockTime() {
  Dialogue d = Row("netclock_time", ZK_TEST_ENTRY_POINTS(NetClock), NumbersOnly,
                   ZK_NETCLOCK_METHOD_INTERRUPT);
  d.datagram_answer = [](const std::string&) {
    return std::vector<std::string>{"\xD4\x3C\x3A\x00"s};
  };
  d.setup = [](ComponentHarness& h, const Context& c) {
    h.SetText(ZK_NETCLOCK_PROP_TIME_SERVER, "127.0.0.1");
    h.SetInt(ZK_NETCLOCK_PROP_PROTOCOL, ZK_NETCLOCK_PROTOCOL_TIME);
    h.SetInt(ZK_NETCLOCK_PROP_SERVER_PORT, c.port);
    h.SetInt(ZK_NETCLOCK_PROP_TIMEOUT, kTimeoutSeconds);
  };
  d.calls = {
      [](ComponentHarness& h, const Context&) { return h.Call(ZK_NETCLOCK_METHOD_GET_TIME); },
      [](ComponentHarness& h, const Context&) {
        return h.GetText(ZK_NETCLOCK_PROP_SERVER_TIME) == "11/01/2012 00:00:00 GMT" ? 0
                                                                                    : kWrongResult;
      },
  };
  return d;
}

// One query answered by two records.
Dialogue DnsQuery() {
  Dialogue d = Row("dns_query", ZK_TEST_ENTRY_POINTS(DNS), NumbersOnly, ZK_DNS_METHOD_INTERRUPT);
  d.datagram_answer = [](const std::string& request) {
    return std::vector<std::string>{
        Reply({QueryId(request), true, 0, 2, 0, 0}, "example.com", 1,
              Record("example.com", 1, 300, "\xC0\x00\x02\x07"s) +
                  Record("example.com", 15, 60, U16(10) + Name("mail.example.com")))};
  };
  // A datagram shorter than a header is not taken for the reply; a longer one is, with the
  // records that fit in it.
  d.datagram_ignored_below = 12;
  d.datagram_complete_from = 12;
  d.setup = [](ComponentHarness& h, const Context& c) {
    h.SetText(ZK_DNS_PROP_DNS_SERVER, "127.0.0.1");
    h.SetInt(ZK_DNS_PROP_DNS_PORT, c.port);
    h.SetInt(ZK_DNS_PROP_TIMEOUT, kTimeoutSeconds);
  };
  d.calls = {
      [](ComponentHarness& h, const Context&) {
        return h.CallText(ZK_DNS_METHOD_QUERY, "example.com");
      },
      [](ComponentHarness& h, const Context&) {
        return h.GetInt(ZK_DNS_PROP_RECORD_COUNT) == 2 ? 0 : kWrongResult;
      },
  };
  return d;
}

bool SysLogTextArg(int id, int index) {
  if (id % ZK_WIDE == ZK_SYSLOG_EVENT_PACKET_IN)
    return index == 1 || (index >= 3 && index <= 6) || index == 8 || index == 9;
  return index == 1;
}

// A message sent, and the server's own message back to the sending socket. A shortened
// datagram is a whole shorter message, so a cut is the answer lost: the wait for it must
// end by itself (and it is the application's wait, not the library's).
Dialogue SysLogRoundTrip() {
  Dialogue d = Row("syslog", ZK_TEST_ENTRY_POINTS(SysLog), SysLogTextArg, 0);
  d.datagram_answer = [](const std::string&) {
    return std::vector<std::string>{"<13>Dec 29 04:05:06 host app: back\n"s};
  };
  d.datagram_cut_is_loss = true;
  d.setup = [](ComponentHarness& h, const Context& c) {
    h.SetText(ZK_SYSLOG_PROP_LOCAL_HOST, "127.0.0.1");
    h.SetInt(ZK_SYSLOG_PROP_LOCAL_PORT, 0);
    h.SetInt(ZK_SYSLOG_PROP_ACTIVE, 1);
    h.SetText(ZK_SYSLOG_PROP_REMOTE_HOST, "127.0.0.1");
    h.SetInt(ZK_SYSLOG_PROP_REMOTE_PORT, c.port);
  };
  d.calls = {
      [](ComponentHarness& h, const Context&) {
        return h.CallArgs(ZK_SYSLOG_METHOD_SEND_PACKET, {1, 5, ComponentHarness::Arg("hello")});
      },
      [](ComponentHarness& h, const Context&) {
        const int code = WaitForDatagram(h, ZK_SYSLOG_METHOD_DO_EVENTS, ZK_SYSLOG_EVENT_PACKET_IN);
        if (code) return code;
        return h.Last(ZK_SYSLOG_EVENT_PACKET_IN)->Text(8) == "<13>Dec 29 04:05:06 host app: back\n"
                   ? 0
                   : kWrongResult;
      },
  };
  return d;
}

bool MxTextArg(int id, int index) {
  if (id % ZK_WIDE == ZK_MX_EVENT_RESPONSE) return index == 1 || index == 2 || index == 6;
  return index == 1;
}

// The mail exchanges of a domain: two records, the lower preference wins.
Dialogue MxResolve() {
  Dialogue d = Row("mx_resolve", ZK_TEST_ENTRY_POINTS(MX), MxTextArg, ZK_MX_METHOD_INTERRUPT);
  d.datagram_answer = [](const std::string& request) {
    return std::vector<std::string>{
        Reply({QueryId(request), true, 0, 2, 0, 0}, "example.com", 15,
              Record("example.com", 15, 60, U16(20) + Name("a.example")) +
                  Record("example.com", 15, 60, U16(10) + Name("b.example")))};
  };
  d.datagram_ignored_below = 12;
  d.datagram_complete_from = 12;
  d.setup = [](ComponentHarness& h, const Context& c) {
    h.SetText(ZK_MX_PROP_DNS_SERVER, "127.0.0.1");
    h.SetInt(ZK_MX_PROP_DNS_PORT, c.port);
    h.SetInt(ZK_MX_PROP_TIMEOUT, kTimeoutSeconds);
  };
  d.calls = {
      [](ComponentHarness& h, const Context&) {
        return h.CallText(ZK_MX_METHOD_RESOLVE, "user@example.com");
      },
      [](ComponentHarness& h, const Context&) {
        // A datagram is taken as the whole reply: one cut inside its records keeps those
        // before the cut, which the application sees as fewer exchanges.
        if (h.Count(ZK_MX_EVENT_RESPONSE) < 2) return 1;
        return h.GetText(ZK_MX_PROP_MAIL_SERVER) == "b.example" ? 0 : kWrongResult;
      },
  };
  return d;
}

}  // namespace

std::vector<Dialogue> NetServiceDialogues() {
  return {LdapSearch(), WhoisQuery(), NetClockTime(), DnsQuery(), SysLogRoundTrip(), MxResolve()};
}

}  // namespace zentrik::test::dialogue

// The transport family's dialogues: one TCP client connection reading a line, the server side
// taking a client's lines, a datagram round trip, and the ICMP components' exchanges.
#include "dialogue.h"

#include <algorithm>
#include "support/rudadere_events.h"
#include "support/ruviza_events.h"
#include "zentrik/icmpport.h"
#include "zentrik/mcast.h"
#include "zentrik/ping.h"
#include "zentrik/rudadere.h"
#include "zentrik/ruviza.h"
#include "zentrik/traceroute.h"
#include "zentrik/udpport.h"

namespace zentrik::test::dialogue {
namespace {

// The requests of the ICMP rows are information requests, which the system leaves
// unanswered (it answers every echo to the loopback address itself): only the row's server
// answers them, so its answers can be cut short or lost.
constexpr int kInformationRequest = 15;
constexpr int kInformationReply = 16;
// The identifier and sequence number in front of the data, as the application gives them.
const std::string kIcmpRequest = std::string("\x12\x34\x00\x01", 4) + "hello";
const std::string kIcmpAnswer = std::string("\x12\x34\x00\x01", 4) + "back";

bool IcmpPortTextArg(int id, int index) {
  if (id % ZK_WIDE == ZK_ICMPPORT_EVENT_DATA_IN) return index == 2 || index == 4;
  return index == 1;
}

bool PingTextArg(int id, int index) {
  if (id % ZK_WIDE == ZK_PING_EVENT_RESPONSE) return index == 1 || index == 2;
  return index == 1;
}

bool TraceRouteTextArg(int id, int index) {
  if (id % ZK_WIDE == ZK_TRACEROUTE_EVENT_HOP_RESOLVED) return index == 2;
  return index == 1;
}

std::vector<Dialogue> IcmpDialogues() {
  std::vector<Dialogue> rows;
  {
    // One message sent and the server's answer read. The port also sees its own request on
    // the loopback address. A shortened answer fails its checksum, which the application
    // checks; one shorter than an ICMP header the system drops on the way. Both are an
    // answer lost, which the application's own wait ends.
    Dialogue d = Row("icmpport_round_trip", ZK_TEST_ENTRY_POINTS(ICMPPort), IcmpPortTextArg, 0);
    d.raw_icmp = true;
    d.icmp_request_type = kInformationRequest;
    d.datagram_answer = [](const std::string&) {
      return std::vector<std::string>{IcmpMessage(kInformationReply, 0, kIcmpAnswer)};
    };
    d.setup = [](ComponentHarness& h, const Context&) {
      h.SetText(ZK_ICMPPORT_PROP_REMOTE_HOST, "127.0.0.1");
      h.SetInt(ZK_ICMPPORT_PROP_MESSAGE_TYPE, kInformationRequest);
    };
    d.calls = {
        [](ComponentHarness& h, const Context&) { return h.SetInt(ZK_ICMPPORT_PROP_ACTIVE, 1); },
        [](ComponentHarness& h, const Context&) {
          return h.CallBytes(ZK_ICMPPORT_METHOD_SEND, kIcmpRequest);
        },
        [](ComponentHarness& h, const Context&) {
          const auto answer = [](const Event& e) {
            return e.id == ZK_ICMPPORT_EVENT_DATA_IN && e.Int(0) == kInformationReply;
          };
          if (const int code = WaitForDatagram(h, ZK_ICMPPORT_METHOD_DO_EVENTS, answer))
            return code;
          const Event& e = *std::find_if(h.events().begin(), h.events().end(), answer);
          if (!e.Int(3)) return 1;  // damaged on the way
          return e.Text(2) == kIcmpAnswer && e.Text(4) == "127.0.0.1" ? 0 : kWrongResult;
        },
        [](ComponentHarness& h, const Context&) { return h.SetInt(ZK_ICMPPORT_PROP_ACTIVE, 0); },
    };
    d.goodbye_call = 3;
    rows.push_back(std::move(d));
  }
  {
    // A synchronous ping answered by an echo reply that carries the request's identifier and
    // time stamp back. A reply too short to hold both is not Ping's and is ignored, so the
    // ping waits out its time-out (a second, so that the lost replies are replayed quickly);
    // a longer one is a whole answer.
    Dialogue d = Row("ping", ZK_TEST_ENTRY_POINTS(Ping), PingTextArg, ZK_PING_METHOD_INTERRUPT);
    d.raw_icmp = true;
    d.icmp_request_type = kInformationRequest;
    d.datagram_answer = [](const std::string& request) {
      std::string fields = request.substr(4, 8);
      fields.resize(8);
      return std::vector<std::string>{IcmpMessage(0, 0, fields + "echo")};
    };
    d.datagram_complete_from = 12;
    d.setup = [](ComponentHarness& h, const Context&) {
      h.SetInt(ZK_PING_PROP_MESSAGE_TYPE, kInformationRequest);
      h.SetInt(ZK_PING_PROP_PACKET_SIZE, 16);
      h.Config("TimeoutInMilliseconds=True");
      h.SetInt(ZK_PING_PROP_TIMEOUT, 1000);
    };
    d.calls = {
        [](ComponentHarness& h, const Context&) {
          return h.CallText(ZK_PING_METHOD_PING_HOST, "127.0.0.1");
        },
        [](ComponentHarness& h, const Context&) {
          const Event* e = h.Last(ZK_PING_EVENT_RESPONSE);
          if (!e || h.Count(ZK_PING_EVENT_RESPONSE) != 1) return kWrongResult;
          return e->Int(0) == h.GetInt(ZK_PING_PROP_REQUEST_ID) && e->Text(2) == "OK" &&
                         h.GetText(ZK_PING_PROP_RESPONSE_SOURCE) == "127.0.0.1"
                     ? 0
                     : kWrongResult;
        },
    };
    rows.push_back(std::move(d));
  }
  {
    // A trace to the loopback address: one hop, whose name is looked up. The system itself
    // answers the echo, so nothing of it can be cut; each allocation and each event still
    // can.
    Dialogue d = Row("traceroute", ZK_TEST_ENTRY_POINTS(TraceRoute), TraceRouteTextArg,
                     ZK_TRACEROUTE_METHOD_INTERRUPT);
    d.raw_icmp = true;
    d.setup = [](ComponentHarness& h, const Context&) {
      h.SetInt(ZK_TRACEROUTE_PROP_RESOLVE_NAMES, 1);
      h.SetInt(ZK_TRACEROUTE_PROP_TIMEOUT, kTimeoutSeconds);
      h.SetInt(ZK_TRACEROUTE_PROP_HOP_TIMEOUT, 2);
    };
    d.calls = {
        [](ComponentHarness& h, const Context&) {
          return h.CallText(ZK_TRACEROUTE_METHOD_TRACE_TO, "127.0.0.1");
        },
        [](ComponentHarness& h, const Context&) {
          return h.GetInt(ZK_TRACEROUTE_PROP_HOP_COUNT) == 1 &&
                         h.GetText(ZK_TRACEROUTE_PROP_HOP_HOST_ADDRESS) == "127.0.0.1" &&
                         h.Count(ZK_TRACEROUTE_EVENT_HOP) == 1 &&
                         h.Count(ZK_TRACEROUTE_EVENT_HOP_RESOLVED) == 1
                     ? 0
                     : kWrongResult;
        },
    };
    rows.push_back(std::move(d));
  }
  return rows;
}

}  // namespace

std::vector<Dialogue> TransportDialogues() {
  std::vector<Dialogue> rows;
  {
    Dialogue d =
        Row("tcp_line", ZK_TEST_ENTRY_POINTS(RUViza), RuvizaTextArg, ZK_RUVIZA_METHOD_INTERRUPT);
    // A line ends at its CR. The LF after it may still be unread when the client closes,
    // which then resets the connection: the server's own close ends the script.
    d.script = [](const Context&) {
      return std::vector<Step>{Expect("HELLO\r\n"), Send("WORLD\r"), Done(), Send("\n"), Close()};
    };
    d.setup = [](ComponentHarness& h, const Context&) {
      h.SetInt(ZK_RUVIZA_PROP_TIMEOUT, kTimeoutSeconds);
    };
    d.calls = {
        [](ComponentHarness& h, const Context& c) {
          return h.CallTextInt(ZK_RUVIZA_METHOD_CONNECT, "127.0.0.1", c.port);
        },
        [](ComponentHarness& h, const Context&) {
          return h.CallText(ZK_RUVIZA_METHOD_SEND_LINE, "HELLO");
        },
        [](ComponentHarness& h, const Context&) {
          std::string line;
          const int code = h.CallAnswer(ZK_RUVIZA_METHOD_GET_LINE, &line);
          return code ? code : (line == "WORLD" ? 0 : kWrongResult);
        },
        [](ComponentHarness& h, const Context&) { return h.Call(ZK_RUVIZA_METHOD_DISCONNECT); },
    };
    d.goodbye_call = 3;
    rows.push_back(std::move(d));
  }
  {
    // The library is the server here: the script's side is a client that connects back to
    // it, sends its lines and closes. The stream ends at the close, so every cut is a whole
    // dialogue; what is looked for is that the close is seen and the lines are not mangled.
    Dialogue d = Row("tcp_server", ZK_TEST_ENTRY_POINTS(RUDadere), RudadereTextArg, 0);
    d.script = [](const Context&) {
      return std::vector<Step>{Done(), Back("one\r\ntwo\r\nthree")};
    };
    d.setup = [](ComponentHarness& h, const Context& c) {
      h.SetText(ZK_RUDADERE_PROP_LOCAL_HOST, "127.0.0.1");
      h.SetInt(ZK_RUDADERE_PROP_LOCAL_PORT, c.back_port);
      h.SetInt(ZK_RUDADERE_PROP_DEFAULT_TIMEOUT, kTimeoutSeconds);
    };
    d.calls = {
        [](ComponentHarness& h, const Context&) { return h.SetInt(ZK_RUDADERE_PROP_LISTENING, 1); },
        [](ComponentHarness& h, const Context& c) {
          // The script runs once its own listener has a connection. A client the server
          // could not take is an Error, or a failed DoEvents, and no connection: nothing is
          // left to wait for.
          TestSocket::Connect(c.port);
          int pumped = 0;
          const bool ended = h.PumpUntil(
              [&] {
                return pumped != 0 ||
                       h.Count(ZK_RUDADERE_EVENT_DISCONNECTED) + h.Count(ZK_RUDADERE_EVENT_ERROR) >
                           0;
              },
              [&] { pumped = h.Call(ZK_RUDADERE_METHOD_DO_EVENTS); }, kTimeoutSeconds * 1000 / 20);
          if (!h.alive()) return kObjectGone;
          if (!ended) return kWrongResult;
          if (pumped) return pumped;
          if (const Event* e = h.Last(ZK_RUDADERE_EVENT_ERROR)) return e->Int(0);
          return h.Last(ZK_RUDADERE_EVENT_DISCONNECTED)->Int(1);
        },
        [](ComponentHarness& h, const Context&) {
          std::string in;
          for (const Event& e : h.events())
            if (e.id == ZK_RUDADERE_EVENT_DATA_IN) in += e.Text(1);
          return std::string("one\r\ntwo\r\nthree").starts_with(in) ? 0 : kWrongResult;
        },
    };
    rows.push_back(std::move(d));
  }
  {
    // One datagram sent and the server's answer read. A shortened datagram is a whole
    // shorter one, so a cut is the answer lost, which the application's own wait ends.
    Dialogue d = Row(
        "udp_round_trip", ZK_TEST_ENTRY_POINTS(UDPPort),
        [](int id, int index) { return id % ZK_WIDE == ZK_UDPPORT_EVENT_DATA_IN && index < 2; }, 0);
    d.datagram_answer = [](const std::string& request) {
      return std::vector<std::string>{"re: " + request};
    };
    d.datagram_cut_is_loss = true;
    d.setup = [](ComponentHarness& h, const Context& c) {
      h.SetText(ZK_UDPPORT_PROP_LOCAL_HOST, "127.0.0.1");
      h.SetInt(ZK_UDPPORT_PROP_ACTIVE, 1);
      h.SetText(ZK_UDPPORT_PROP_REMOTE_HOST, "127.0.0.1");
      h.SetInt(ZK_UDPPORT_PROP_REMOTE_PORT, c.port);
    };
    d.calls = {
        [](ComponentHarness& h, const Context&) {
          return h.CallBytes(ZK_UDPPORT_METHOD_SEND, std::string("ping\0!", 6));
        },
        [](ComponentHarness& h, const Context&) {
          const int code =
              WaitForDatagram(h, ZK_UDPPORT_METHOD_DO_EVENTS, ZK_UDPPORT_EVENT_DATA_IN);
          if (code) return code;
          return h.Last(ZK_UDPPORT_EVENT_DATA_IN)->Text(0) == std::string("re: ping\0!", 10)
                     ? 0
                     : kWrongResult;
        },
    };
    rows.push_back(std::move(d));
  }
  {
    // A group joined on the loopback interface, and a datagram sent to it, which comes back
    // to the sender (Loopback is on). The system carries it back whole or not at all: there
    // is nothing to cut, and a lost one is the application's own wait ended.
    Dialogue d = Row(
        "mcast_group", ZK_TEST_ENTRY_POINTS(MCast),
        [](int id, int index) {
          return (id % ZK_WIDE == ZK_MCAST_EVENT_DATA_IN && index < 2) ||
                 (id % ZK_WIDE == ZK_MCAST_EVENT_ERROR && index == 1);
        },
        0);
    d.setup = [](ComponentHarness& h, const Context&) {
      h.SetText(ZK_MCAST_PROP_RECEIVE_INTERFACE, "127.0.0.1");
      h.SetText(ZK_MCAST_PROP_MULTICAST_GROUP, "239.255.42.98");
      h.SetText(ZK_MCAST_PROP_SEND_INTERFACE, "127.0.0.1");
    };
    d.calls = {
        [](ComponentHarness& h, const Context&) { return h.SetInt(ZK_MCAST_PROP_ACTIVE, 1); },
        [](ComponentHarness& h, const Context&) {
          if (const int code = h.SetText(ZK_MCAST_PROP_REMOTE_HOST, "239.255.42.98")) return code;
          if (const int code =
                  h.SetInt(ZK_MCAST_PROP_REMOTE_PORT, h.GetInt(ZK_MCAST_PROP_LOCAL_PORT)))
            return code;
          return h.CallBytes(ZK_MCAST_METHOD_SEND, std::string("to all\0!", 8));
        },
        [](ComponentHarness& h, const Context&) {
          const int code = WaitForDatagram(h, ZK_MCAST_METHOD_DO_EVENTS, ZK_MCAST_EVENT_DATA_IN);
          if (code) return code;
          return h.Last(ZK_MCAST_EVENT_DATA_IN)->Text(0) == std::string("to all\0!", 8)
                     ? 0
                     : kWrongResult;
        },
        [](ComponentHarness& h, const Context&) { return h.SetInt(ZK_MCAST_PROP_ACTIVE, 0); },
    };
    d.goodbye_call = 3;
    rows.push_back(std::move(d));
  }
  for (Dialogue& d : IcmpDialogues()) rows.push_back(std::move(d));
  return rows;
}

}  // namespace zentrik::test::dialogue

// The transport family's dialogues: one TCP client connection reading a line, and the server
// side taking a client's lines.
#include "dialogue.h"
#include "support/rudadere_events.h"
#include "support/ruviza_events.h"
#include "zentrik/rudadere.h"
#include "zentrik/ruviza.h"
#include "zentrik/udpport.h"

namespace zentrik::test::dialogue {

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
  return rows;
}

}  // namespace zentrik::test::dialogue

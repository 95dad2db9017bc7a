// The transport family's dialogues: one TCP client connection reading a line.
#include "dialogue.h"
#include "support/ruviza_events.h"
#include "zentrik/ruviza.h"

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
  return rows;
}

}  // namespace zentrik::test::dialogue

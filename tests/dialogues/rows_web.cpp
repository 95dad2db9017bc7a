// The web family's dialogues: the HTTP engine under its components.
#include "dialogue.h"
#include "support/http_events.h"
#include "zentrik/http.h"

namespace zentrik::test::dialogue {
namespace {

Dialogue HttpGet() {
  Dialogue d = Row("http_get", ZK_TEST_ENTRY_POINTS(HTTP), HttpTextArg, ZK_HTTP_METHOD_INTERRUPT);
  d.script = [](const Context&) {
    return std::vector<Step>{
        Until("\r\n\r\n"),
        Send("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 10\r\n\r\n"),
        Send("01234"), Send("56789"), ExpectClose()};
  };
  d.setup = [](ComponentHarness& h, const Context&) {
    h.SetInt(ZK_HTTP_PROP_TIMEOUT, kTimeoutSeconds);
  };
  d.calls = {[](ComponentHarness& h, const Context& c) {
               return h.CallText(ZK_HTTP_METHOD_GET,
                                 "http://127.0.0.1:" + std::to_string(c.port) + "/a.txt");
             },
             [](ComponentHarness& h, const Context&) {
               return h.GetBytes(ZK_HTTP_PROP_TRANSFERRED_DATA) == "0123456789" ? 0 : kWrongResult;
             }};
  return d;
}

}  // namespace

std::vector<Dialogue> WebDialogues() { return {HttpGet()}; }

}  // namespace zentrik::test::dialogue

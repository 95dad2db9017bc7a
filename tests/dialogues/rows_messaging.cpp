// The messaging family's dialogues: XMPP login and message, SMPP bind and submit, SNPP page.
#include "dialogue.h"
#include "support/xmpp_events.h"
#include "zentrik/smpp.h"
#include "zentrik/snpp.h"
#include "zentrik/xmpp.h"

namespace zentrik::test::dialogue {
namespace {

using namespace std::string_literals;

Dialogue XmppLoginAndMessage() {
  Dialogue d =
      Row("xmpp_message", ZK_TEST_ENTRY_POINTS(XMPP), XmppTextArg, ZK_XMPP_METHOD_INTERRUPT);
  d.script = [](const Context&) {
    const std::string header =
        "<?xml version='1.0'?><stream:stream to='example.net' xmlns='jabber:client' "
        "xmlns:stream='http://etherx.jabber.org/streams' version='1.0'>";
    const std::string server_header =
        "<stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' "
        "id='s1' from='example.net' version='1.0'>";
    const std::string sasl = "urn:ietf:params:xml:ns:xmpp-sasl";
    return std::vector<Step>{
        Expect(header),
        Send(server_header + "<stream:features><mechanisms xmlns='" + sasl +
             "'><mechanism>PLAIN</mechanism></mechanisms></stream:features>"),
        Expect("<auth xmlns='" + sasl + "' mechanism='PLAIN'>AGFsaWNlAHNlY3JldA==</auth>"),
        Send("<success xmlns='" + sasl + "'/>"),
        Expect(header),
        Send(server_header + "<stream:features><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/>"
                             "</stream:features>"),
        Until("</iq>"),
        Send("<iq type='result' id='00000001'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'>"
             "<jid>alice@example.net/home</jid></bind></iq>"),
        Done(),
        Until("</message>"),
        Until("</stream:stream>"),
        Send("</stream:stream>"),
        Close()};
  };
  d.setup = [](ComponentHarness& h, const Context& c) {
    h.SetText(ZK_XMPP_PROP_IM_SERVER, "127.0.0.1");
    h.SetInt(ZK_XMPP_PROP_IM_PORT, c.port);
    h.SetText(ZK_XMPP_PROP_SERVER_DOMAIN, "example.net");
    h.SetInt(ZK_XMPP_PROP_TIMEOUT, kTimeoutSeconds);
    h.CallText(ZK_XMPP_METHOD_CONFIG, "RetrieveRoster=False");
  };
  d.calls = {
      [](ComponentHarness& h, const Context&) {
        return h.CallArgs(ZK_XMPP_METHOD_CONNECT,
                          {ComponentHarness::Arg("alice"), ComponentHarness::Arg("secret")});
      },
      [](ComponentHarness& h, const Context&) {
        h.SetText(ZK_XMPP_PROP_MESSAGE_TEXT, "hello");
        return h.CallText(ZK_XMPP_METHOD_SEND_MESSAGE, "bob");
      },
      [](ComponentHarness& h, const Context&) { return h.Call(ZK_XMPP_METHOD_DISCONNECT); },
  };
  d.goodbye_call = 1;
  // Past the login's last wait only sends remain: an interrupt there has nothing to end.
  d.work_done = [](const Event& e) {
    return e.id == ZK_XMPP_EVENT_PROTOCOL_TRACE && e.Text(1) == "Setting status.";
  };
  return d;
}

std::string U32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

std::string Pdu(uint32_t id, uint32_t sequence, const std::string& body = {}) {
  return U32(static_cast<uint32_t>(16 + body.size())) + U32(id) + U32(0) + U32(sequence) + body;
}

Dialogue SmppSubmit() {
  // Interrupt unbinds and waits for the centre's answer, whenever it is called: a script of
  // fixed steps cannot answer that at every point, so this row has no interrupt pass.
  Dialogue d = Row("smpp_submit", ZK_TEST_ENTRY_POINTS(SMPP), NumbersOnly, 0);
  d.script = [](const Context&) {
    constexpr uint32_t kBind = 0x09, kSubmit = 0x04, kUnbind = 0x06, kResp = 0x80000000u;
    const std::string bind = "\0\0\0\x50\0\0\0"s;
    const std::string submit = "\0\0\0\0"s + "\0\0"s + "5551234\0"s + "\0\0\0"s + "\0\0"s +
                               "\0\0\0\0"s + "\x05"s + "hello";
    return std::vector<Step>{Expect(Pdu(kBind, 1, bind)),
                             Send(Pdu(kBind | kResp, 1, "smsc\0"s)),
                             Expect(Pdu(kSubmit, 2, submit)),
                             Send(Pdu(kSubmit | kResp, 2, "id-1\0"s)),
                             Done(),
                             Expect(Pdu(kUnbind, 3)),
                             Send(Pdu(kUnbind | kResp, 3)),
                             ExpectClose()};
  };
  d.setup = [](ComponentHarness& h, const Context& c) {
    h.SetText(ZK_SMPP_PROP_REMOTE_HOST, "127.0.0.1");
    h.SetInt(ZK_SMPP_PROP_REMOTE_PORT, c.port);
    h.SetInt(ZK_SMPP_PROP_TIMEOUT, kTimeoutSeconds);
    h.CallArgs(ZK_SMPP_METHOD_ADD_RECIPIENT, {0, ComponentHarness::Arg("5551234")});
  };
  d.calls = {
      [](ComponentHarness& h, const Context&) {
        return h.CallText(ZK_SMPP_METHOD_SEND_MESSAGE, "hello");
      },
      [](ComponentHarness& h, const Context&) {
        return h.GetText(ZK_SMPP_PROP_MESSAGE_ID) == "id-1" ? 0 : kWrongResult;
      },
  };
  // Once the submit is answered, the unbind is the goodbye.
  d.work_done = [](const Event& e) {
    return e.id == ZK_SMPP_EVENT_PDU_TRACE && e.Int(0) == 1 &&
           static_cast<uint32_t>(e.numbers.at(3)) == 0x80000004u;
  };
  return d;
}

Dialogue SnppPage() {
  Dialogue d = Row("snpp_page", ZK_TEST_ENTRY_POINTS(SNPP), NumbersOnly, ZK_SNPP_METHOD_INTERRUPT);
  d.script = [](const Context&) {
    return std::vector<Step>{Send("220 SNPP ready\r\n"), Expect("PAGE 5551234\r\n"),
                             Send("250 Pager ID accepted\r\n"), Expect("DATA\r\n"),
                             Send("354 Begin input\r\n"), Expect("..first\r\nx.y\r\n.\r\n"),
                             Send("250 Message OK\r\n"), Expect("SEND\r\n"),
                             // A reply line ends at its CR.
                             Send("860 Delivered\r"), Done(), Send("\n"), Expect("QUIT\r\n"),
                             Send("221 bye\r\n"), ExpectClose()};
  };
  d.setup = [](ComponentHarness& h, const Context& c) {
    h.SetText(ZK_SNPP_PROP_REMOTE_HOST, "127.0.0.1");
    h.SetInt(ZK_SNPP_PROP_REMOTE_PORT, c.port);
    h.SetInt(ZK_SNPP_PROP_TIMEOUT, kTimeoutSeconds);
    h.SetText(ZK_SNPP_PROP_PAGER_ID, "5551234");
    h.SetText(ZK_SNPP_PROP_MESSAGE, ".first\r\nx.y");
  };
  d.calls = {
      [](ComponentHarness& h, const Context&) { return h.Call(ZK_SNPP_METHOD_SEND_PAGE); },
      [](ComponentHarness& h, const Context&) { return h.Call(ZK_SNPP_METHOD_DISCONNECT); },
  };
  d.goodbye_call = 1;
  return d;
}

}  // namespace

std::vector<Dialogue> MessagingDialogues() {
  return {XmppLoginAndMessage(), SmppSubmit(), SnppPage()};
}

}  // namespace zentrik::test::dialogue

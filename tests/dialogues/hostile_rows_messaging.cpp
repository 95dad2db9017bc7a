// Hostile messaging servers: a compressed XMPP stanza that inflates past any real server's, a
// stanza nested deeper than any real one, and an SMPP PDU longer than any real one.
#include "hostile.h"
#include "support/xmpp_events.h"
#include "support/zlib_stream.h"
#include "zentrik/smpp.h"
#include "zentrik/xmpp.h"

namespace zentrik::test::dialogue {
namespace {

using namespace std::string_literals;

const std::string kSasl = "urn:ietf:params:xml:ns:xmpp-sasl";
const std::string kClientHeader =
    "<?xml version='1.0'?><stream:stream to='example.net' xmlns='jabber:client' "
    "xmlns:stream='http://etherx.jabber.org/streams' version='1.0'>";
const std::string kServerHeader =
    "<stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' "
    "id='s1' from='example.net' version='1.0'>";

// `head`, then `count` times `piece`, as one zlib stream flushed at its end.
std::string Compressed(const std::string& head, const std::string& piece, int count) {
  z_stream z{};
  deflateInit(&z, Z_BEST_COMPRESSION);
  std::string out = ZlibStep(z, head, deflate, Z_NO_FLUSH);
  for (int i = 0; i < count; ++i) out += ZlibStep(z, piece, deflate, Z_NO_FLUSH);
  out += ZlibStep(z, {}, deflate, Z_SYNC_FLUSH);
  deflateEnd(&z);
  return out;
}

Dialogue XmppRow(std::string name) {
  Dialogue d = Row(std::move(name), ZK_TEST_ENTRY_POINTS(XMPP), XmppTextArg, 0);
  d.setup = [](ComponentHarness& h, const Context& c) {
    h.SetText(ZK_XMPP_PROP_IM_SERVER, "127.0.0.1");
    h.SetInt(ZK_XMPP_PROP_IM_PORT, c.port);
    h.SetText(ZK_XMPP_PROP_SERVER_DOMAIN, "example.net");
    h.SetInt(ZK_XMPP_PROP_TIMEOUT, kTimeoutSeconds);
    h.CallText(ZK_XMPP_METHOD_CONFIG, "RetrieveRoster=False");
    h.CallText(ZK_XMPP_METHOD_CONFIG, "UseCompression=True");
  };
  // The login fails, and the connection is closed by then.
  d.calls = {[](ComponentHarness& h, const Context&) {
    const int code = h.CallArgs(ZK_XMPP_METHOD_CONNECT,
                                {ComponentHarness::Arg("alice"), ComponentHarness::Arg("secret")});
    return code != 0 && h.GetInt(ZK_XMPP_PROP_CONNECTED) != 0 ? kWrongResult : code;
  }};
  return d;
}

// About a hundred kilobytes that inflate to a hundred megabytes, in the features after the
// switch to compression.
Hostile XmppCompressedBomb() {
  Hostile h{XmppRow("xmpp_compressed_bomb"), ZK_XMPP_ERR_STANZA_LIMIT,
            "A received stanza is larger than the limit of 4194304 bytes."};
  // Four megabytes go through the parser before the bound is reached; the time-out is far off.
  const auto setup = h.dialogue.setup;
  h.dialogue.setup = [setup](ComponentHarness& x, const Context& c) {
    setup(x, c);
    x.SetInt(ZK_XMPP_PROP_TIMEOUT, 60);
  };
  h.max_milliseconds = 20000;
  h.dialogue.script = [](const Context&) {
    const std::string compress = "http://jabber.org/protocol/compress";
    return std::vector<Step>{
        Expect(kClientHeader),
        Send(kServerHeader + "<stream:features><mechanisms xmlns='" + kSasl +
             "'><mechanism>PLAIN</mechanism></mechanisms></stream:features>"),
        Expect("<auth xmlns='" + kSasl + "' mechanism='PLAIN'>AGFsaWNlAHNlY3JldA==</auth>"),
        Send("<success xmlns='" + kSasl + "'/>"), Expect(kClientHeader),
        Send(kServerHeader +
             "<stream:features><compression xmlns='http://jabber.org/features/compress'>"
             "<method>zlib</method></compression></stream:features>"),
        Expect("<compress xmlns='" + compress + "'><method>zlib</method></compress>"),
        Send("<compressed xmlns='" + compress + "'/>"),
        // The client's compressed stream header ends with the mark of a full flush.
        Until("\x00\x00\xff\xff"s),
        Flood(Compressed(kServerHeader + "<stream:features><x>", std::string(1 << 20, 'a'), 100)),
        Close()};
  };
  return h;
}

// A stanza nested two hundred thousand levels deep, where the features belong.
Hostile XmppDeepStanza() {
  Hostile h{XmppRow("xmpp_deep_stanza"), ZK_XMPP_ERR_STANZA_LIMIT,
            "A received stanza is nested deeper than the limit of 254 levels."};
  h.dialogue.script = [](const Context&) {
    std::string deep;
    for (int i = 0; i < 200000; ++i) deep += "<a>";
    return std::vector<Step>{Expect(kClientHeader), Flood(kServerHeader + deep), Close()};
  };
  return h;
}

// A bind answered with a PDU that announces two gigabytes: it is refused from its length alone,
// before any of its body is waited for or kept.
Hostile SmppHugePdu() {
  Hostile h{Row("smpp_huge_pdu", ZK_TEST_ENTRY_POINTS(SMPP), NumbersOnly, 0), 508,
            "pdu is of invalid length. Header missing."};
  h.dialogue.script = [](const Context&) {
    // bind_transmitter, sequence 1: empty id, password and type, version 5.0.
    const std::string bind = "\0\0\0\x17\0\0\0\x09\0\0\0\0\0\0\0\x01\0\0\0\x50\0\0\0"s;
    return std::vector<Step>{
        Expect(bind), Send("\x7f\xff\xff\xff\x80\0\0\x09\0\0\0\0\0\0\0\x01smsc\0"s), Close()};
  };
  h.dialogue.setup = [](ComponentHarness& x, const Context& c) {
    x.SetText(ZK_SMPP_PROP_REMOTE_HOST, "127.0.0.1");
    x.SetInt(ZK_SMPP_PROP_REMOTE_PORT, c.port);
    x.SetInt(ZK_SMPP_PROP_TIMEOUT, kTimeoutSeconds);
    x.CallArgs(ZK_SMPP_METHOD_ADD_RECIPIENT, {0, ComponentHarness::Arg("5551234")});
  };
  h.dialogue.calls = {[](ComponentHarness& x, const Context&) {
    const int code = x.CallText(ZK_SMPP_METHOD_SEND_MESSAGE, "hello");
    return code != 0 && x.GetInt(ZK_SMPP_PROP_CONNECTED) != 0 ? kWrongResult : code;
  }};
  return h;
}

}  // namespace

std::vector<Hostile> HostileMessagingDialogues() {
  return {XmppCompressedBomb(), XmppDeepStanza(), SmppHugePdu()};
}

}  // namespace zentrik::test::dialogue

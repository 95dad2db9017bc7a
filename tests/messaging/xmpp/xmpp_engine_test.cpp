// The XMPP engine's address and text rules, its zlib record, and a compressed login against a
// scripted server that speaks zlib.
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <string>

#include "messaging/xmpp/xmpp_compression.h"
#include "messaging/xmpp/xmpp_engine.h"
#include "messaging/xmpp/xmpp_received_text.h"
#include "support/component_harness.h"
#include "support/peak_memory.h"
#include "support/scripted_peer.h"
#include "support/xmpp_events.h"
#include "support/zlib_stream.h"
#include "zentrik/xmpp.h"

namespace zentrik::xmpp {
namespace {

// Each case shows which separator wins. In "a/b@c" the slash comes first, so everything after it
// is resource, "@" included, and the domain falls back to "default". Text with no separator, "b",
// is taken as a node and not as a domain.
TEST(XmppAddresses, ParseEscapeAndUnescape) {
  struct Case {
    const char* text;
    const char* node;
    const char* domain;
    const char* resource;
  } cases[] = {
      {"a@b/c", "a", "b", "c"},
      {"b", "b", "default", ""},
      {"a/b@c", "a", "default", "b@c"},
  };
  for (const Case& c : cases) {
    Jid jid;
    XmppEngine::ParseJid(jid, c.text, "default", "");
    EXPECT_EQ(jid.node, c.node) << c.text;
    EXPECT_EQ(jid.domain, c.domain) << c.text;
    EXPECT_EQ(jid.resource, c.resource) << c.text;
  }
  // A backslash that already starts a known escape stays, as in "a\5cb"; one that doesn't is
  // itself escaped, so "\zz" becomes "\5czz". A leading space is dropped while an inner one turns
  // into "\20".
  struct Escape {
    const char* in;
    const char* out;
  } escapes[] = {{"d'x", "d\\27x"},
                 {"a\\5cb", "a\\5cb"},
                 {"\\zz", "\\5czz"},
                 {" a b", "a\\20b"},
                 {"x@y/z", "x\\40y\\2fz"}};
  for (const Escape& e : escapes) {
    std::string node = e.in;
    XmppEngine::EscapeNode(node);
    EXPECT_EQ(node, e.out) << e.in;
    XmppEngine::EscapeNode(node);
    EXPECT_EQ(node, e.out) << "escaping twice changes nothing";
  }
  std::string loose = "\\41\\40";
  // With false, "\41" decodes to "A" although escaping leaves letters as they are; the strict
  // cases below, with true, keep such sequences as text.
  XmppEngine::UnescapeNode(loose, false);
  EXPECT_EQ(loose, "A@");
  // A sender's address decodes only what escaping writes: \61lice is not alice.
  struct Strict {
    const char* in;
    const char* out;
  } stricts[] = {{"\\61lice\\40x\\5c", "\\61lice@x\\"}, {"a\\3Cb\\3cc\\2F\\2f", "a\\3Cb<c\\2F/"}};
  for (const Strict& c : stricts) {
    std::string node = c.in;
    // Case matters in strict mode: "\3c" and "\2f" decode, while "\3C" and "\2F" stay, since
    // escaping writes lowercase hex digits.
    XmppEngine::UnescapeNode(node, true);
    EXPECT_EQ(node, c.out) << c.in;
  }
}

TEST(XmppAddresses, MarkupAndTextEscaping) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a<b", "a&lt;b"},
      {"it's", "it&apos;s"},
      {"R&D", "R&amp;D"},
      {"R&amp;D &#38; &#x26; &lt;", "R&amp;D &#38; &#x26; &lt;"},
      {"& &; &#; &#x;", "&amp; &amp;; &amp;#; &amp;#x;"},
      {"a>b\"c", "a>b\"c"},
  };
  // EscapeMarkup leaves an "&" alone when it starts a complete reference, so "&#38;" survives, but
  // "&#;" has no digits and becomes "&amp;#;". ">" and the double quote pass through unchanged.
  for (const Case& c : cases) EXPECT_EQ(XmppEngine::EscapeMarkup(c.in), c.out) << c.in;
  XmppEngine engine;
  // Unlike EscapeMarkup, this call escapes ">" and the double quote too. Under the engine's
  // initial code page the byte E9 becomes the reference for 233; after the switch to 65001, the
  // UTF-8 code page, the same byte goes through untouched.
  EXPECT_EQ(engine.EscapeXmlText("<&>\"'\xE9\t"), "&lt;&amp;&gt;&quot;&apos;&#233;\t");
  engine.set_code_page(65001);
  EXPECT_EQ(engine.EscapeXmlText("\xE9"), "\xE9");
}

TEST(XmppReceivedText, ReferencesBecomeUtf8) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"<b>&#xE9;&#233;&#x1F600;</b>", "<b>\xC3\xA9\xC3\xA9\xF0\x9F\x98\x80</b>"},
      {"<a x='&#39;&#x3c;'>&#38;&#62;&#34;</a>", "<a x='&apos;&lt;'>&amp;&gt;&quot;</a>"},
      // No character: left for the parser to judge.
      {"&#0;&#xD800;&#x110000;&#12&#x;&#;&#99999999999;",
       "&#0;&#xD800;&#x110000;&#12&#x;&#;&#99999999999;"},
      {"<![CDATA[&#233;]]>&#233;<!--&#233;--><?p &#233;?>",
       "<![CDATA[&#233;]]>\xC3\xA9<!--&#233;--><?p &#233;?>"},
      {"<![CDATA[&#233;", "<![CDATA[&#233;"},
  };
  // References to the five markup characters turn into named entities, not raw characters, so a
  // decoded "<" can't open a tag. Zero, surrogates, values past 10FFFF and numbers too big to hold
  // stay as written. So does everything inside CDATA, comments and processing instructions, where
  // XML recognises no references; an unterminated CDATA section counts as well.
  for (const Case& c : cases) EXPECT_EQ(ResolveCharacterReferences(c.in), c.out) << c.in;
}

std::string Inflate(z_stream& s, std::string_view bytes) {
  return test::ZlibStep(s, bytes, inflate, Z_SYNC_FLUSH);
}

// Z_SYNC_FLUSH makes deflate put out all pending data on a byte boundary, so the other side can
// decode this text before the next is written. The stream stays open, which is why the same
// z_stream must be passed each time.
std::string Deflate(z_stream& s, std::string_view text) {
  return test::ZlibStep(s, text, deflate, Z_SYNC_FLUSH);
}

TEST(XmppCompression, OneStreamEachWayAndBlocksLargerThanTheBuffer) {
  StreamCompression sender;
  StreamCompression receiver;
  // At most 65536 bytes come per piece, so these 200000 need at least four callbacks, and the
  // small texts around them show that the stream carries on afterwards.
  const std::string big(200000, 'x');
  for (const std::string& text : {std::string("<a/>"), big, std::string("<b/>")}) {
    std::string_view packed;
    ASSERT_EQ(sender.Deflate(text, packed), 0);
    // Deflate hands back a view, so the bytes are copied into a string the test owns before the
    // receiver reads them.
    const std::string copy(packed);
    std::string unpacked;
    ASSERT_EQ(receiver.InflateEach(copy,
                                   [&](std::string_view piece) {
                                     EXPECT_LE(piece.size(), 65536u);
                                     unpacked += piece;
                                     return 0;
                                   }),
              0);
    EXPECT_EQ(unpacked, text);
  }
  EXPECT_EQ(receiver.InflateEach("not zlib at all", [](std::string_view) { return 0; }),
            kInflateFailed);
  receiver.End();
  EXPECT_FALSE(receiver.active());
}

// The server's side of a compressed stream: reads until a text has arrived, answers deflated.
class ZlibServer {
 public:
  ZlibServer() {
    inflateInit(&in_);
    deflateInit(&out_, Z_DEFAULT_COMPRESSION);
  }
  ~ZlibServer() {
    inflateEnd(&in_);
    deflateEnd(&out_);
  }
  // The search covers everything inflated since the object was made, so a text split over several
  // reads is still found, and one that arrived earlier returns true without reading. False means
  // the connection ended or failed first.
  bool ReadUntil(test::TestSocket& s, std::string_view end) {
    while (received_.find(end) == std::string::npos) {
      char buffer[1024];
      const long n = s.Receive(buffer, sizeof buffer);
      if (n <= 0) return false;
      received_ += Inflate(in_, std::string_view(buffer, static_cast<size_t>(n)));
    }
    return true;
  }
  void Send(test::TestSocket& s, std::string_view text) { s.SendAll(Deflate(out_, text)); }
  // `head`, then `count` times `piece`, compressed as they go; stops when the client is gone.
  void SendRepeated(test::TestSocket& s, std::string_view head, std::string_view piece, int count) {
    if (!s.SendAll(Deflate(out_, head))) return;
    // Deflating one piece at a time keeps the full expanded text out of memory. That matters
    // because the script runs in the process whose peak memory the stanza test measures.
    for (int i = 0; i < count; ++i)
      if (!s.SendAll(Deflate(out_, piece))) return;
  }
  const std::string& received() const { return received_; }

 private:
  // The braces zero the structs: zlib reads the allocator fields during init, and null there
  // selects its default allocator.
  z_stream in_{};
  z_stream out_{};
  std::string received_;
};

const std::string kHeader =
    "<?xml version='1.0'?><stream:stream to='example.net' xmlns='jabber:client' "
    "xmlns:stream='http://etherx.jabber.org/streams' version='1.0'>";
const std::string kServerHeader =
    "<stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' "
    "id='s1' version='1.0'>";

// The server's side of a PLAIN login up to the switch to compression.
void ScriptLoginUntilCompressed(test::ScriptedPeer& peer) {
  // All of this travels uncompressed; deflated data starts only after the "compressed" element.
  // Compression is already offered before login, with "lzw" listed first, yet the client must
  // authenticate first, open the stream again with the same header, and then ask for "zlib".
  peer.Expect(kHeader)
      .Send(
          kServerHeader +
          "<stream:features><mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><mechanism>"
          "PLAIN</mechanism></mechanisms><compression xmlns='http://jabber.org/features/compress'>"
          "<method>lzw</method><method>zlib</method></compression></stream:features>")
      .Expect(
          "<auth xmlns='urn:ietf:params:xml:ns:xmpp-sasl' mechanism='PLAIN'>"
          "AGFsaWNlAHNlY3JldA==</auth>")
      .Send("<success xmlns='urn:ietf:params:xml:ns:xmpp-sasl'/>")
      .Expect(kHeader)
      .Send(kServerHeader +
            "<stream:features><compression xmlns='http://jabber.org/features/compress'>"
            "<method>zlib</method></compression></stream:features>")
      .Expect(
          "<compress xmlns='http://jabber.org/protocol/compress'><method>zlib</method>"
          "</compress>")
      .Send("<compressed xmlns='http://jabber.org/protocol/compress'/>");
}

struct CompressingClient {
  explicit CompressingClient(uint16_t port) {
    xmpp.SetText(ZK_XMPP_PROP_IM_SERVER, "127.0.0.1");
    xmpp.SetText(ZK_XMPP_PROP_SERVER_DOMAIN, "example.net");
    xmpp.SetInt(ZK_XMPP_PROP_IM_PORT, port);
    xmpp.SetInt(ZK_XMPP_PROP_TIMEOUT, 5);
    std::string answer;
    xmpp.CallText(ZK_XMPP_METHOD_CONFIG, "UseCompression=True", &answer);
    // Without a roster request the client sends nothing that the script has no answer for.
    xmpp.CallText(ZK_XMPP_METHOD_CONFIG, "RetrieveRoster=False", &answer);
  }
  // The PLAIN text expected by the login script depends on this name and password, so they change
  // together.
  int Connect() {
    return xmpp.CallArgs(ZK_XMPP_METHOD_CONNECT, {test::ComponentHarness::Arg("alice"),
                                                  test::ComponentHarness::Arg("secret")});
  }
  test::ComponentHarness xmpp{ZK_TEST_ENTRY_POINTS(XMPP), test::XmppTextArg};
};

TEST(XmppCompression, CompressedLoginAndLogout) {
  // Declared before the peer, and so destroyed after it, because the peer's script holds a
  // reference to it.
  ZlibServer zlib;
  test::ScriptedPeer peer;
  ScriptLoginUntilCompressed(peer);
  peer.Do([&](test::TestSocket& s) {
        // The plain headers never passed through this object, so a match here proves that the
        // client sent its header again in compressed form.
        if (!zlib.ReadUntil(s, kHeader)) return;
        // A features element larger than the inflate buffer arrives whole.
        zlib.Send(s, kServerHeader + "<stream:features><x>" + std::string(70000, 'p') +
                         "</x></stream:features>");
        // The self-closed "<presence/>" doesn't match this; the wait lasts until a presence with
        // content has been sent.
        if (!zlib.ReadUntil(s, "</presence>")) return;
        // The server ends the stream: the client answers while it still reads that block.
        zlib.Send(s, "</stream:stream>");
        zlib.ReadUntil(s, "</stream:stream>");
      })
      .Close();
  peer.Start();
  CompressingClient client(peer.port());
  test::ComponentHarness& xmpp = client.xmpp;
  ASSERT_EQ(client.Connect(), 0) << xmpp.LastError();
  xmpp.PumpUntil([&] { return xmpp.Count(ZK_XMPP_EVENT_DISCONNECTED) > 0; },
                 [&] { xmpp.Call(ZK_XMPP_METHOD_DO_EVENTS); });
  EXPECT_EQ(peer.Finish(), "");
  // The stream was closed already: Disconnect sends nothing more.
  EXPECT_EQ(xmpp.Call(ZK_XMPP_METHOD_DISCONNECT), 0) << xmpp.LastError();
  EXPECT_NE(zlib.received().find("<presence/>"), std::string::npos);
  // The two closing tags side by side show that the client sent nothing between its last presence
  // and the end of its stream.
  EXPECT_NE(zlib.received().find("</presence></stream:stream>"), std::string::npos);
}

// A few kilobytes that inflate to a hundred megabytes end the stream once one stanza passes
// its bound, with little memory and at once.
TEST(XmppCompression, AStanzaPastItsBoundEndsTheStream) {
  ZlibServer zlib;
  test::ScriptedPeer peer;
  ScriptLoginUntilCompressed(peer);
  bool client_closed = false;
  peer.Do([&](test::TestSocket& s) {
    if (!zlib.ReadUntil(s, kHeader)) return;
    // The "x" element is never closed, so all 100 MiB would belong to one stanza. The limit of
    // 4194304 bytes equals four pieces of 1048576, so it is passed with most of the data still to
    // come.
    zlib.SendRepeated(s, kServerHeader + "<stream:features><x>", std::string(1 << 20, 'a'), 100);
    // The client doesn't send this text, so the wait can end only when the connection does; false
    // then means the client hung up.
    client_closed = !zlib.ReadUntil(s, "<never/>");
  });
  peer.Start();
  CompressingClient client(peer.port());
  test::ComponentHarness& xmpp = client.xmpp;
  // Four megabytes go through the parser before the bound is reached: slow in the sanitizer
  // build, and far from the time-out.
  xmpp.SetInt(ZK_XMPP_PROP_TIMEOUT, 60);
  const std::size_t peak_before = test::PeakMemoryBytes();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(client.Connect(), ZK_XMPP_ERR_STANZA_LIMIT);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(xmpp.LastError(), "A received stanza is larger than the limit of 4194304 bytes.");
  // 48 MiB is less than half of the expanded data, so buffering the whole stanza would fail here.
  EXPECT_LT(test::PeakMemoryBytes() - peak_before, 48u << 20);
  // Well under the 60 set above, so an error that came only from the time-out would not pass.
  EXPECT_LT(elapsed, std::chrono::seconds(20));
  ASSERT_NE(xmpp.Last(ZK_XMPP_EVENT_ERROR), nullptr);
  EXPECT_EQ(xmpp.Last(ZK_XMPP_EVENT_ERROR)->Int(0), ZK_XMPP_ERR_STANZA_LIMIT);
  EXPECT_EQ(xmpp.GetInt(ZK_XMPP_PROP_CONNECTED), 0);
  // Finish comes before client_closed is checked, as the script sets that flag in its last step.
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_TRUE(client_closed);
}

}  // namespace
}  // namespace zentrik::xmpp

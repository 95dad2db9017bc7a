// Plays a hostile XMPP server behind zlib: a sound login switches the stream to compression,
// then the fuzzer's bytes are what the server sends. The first byte chooses whether they go
// out as they are (a damaged zlib stream) or deflated in pieces (hostile XML, bombs
// included), and what the client does afterwards.
#include <cstddef>
#include <cstdint>
#include <string>

#include "../support/zlib_stream.h"
#include "hostile_server.h"
#include "messaging/xmpp/xmpp_engine.h"

namespace {

const std::string kSasl = "urn:ietf:params:xml:ns:xmpp-sasl";
const std::string kServerHeader =
    "<stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' "
    "id='s1' version='1.0'>";

// The bytes deflated as one zlib stream, flushed after every piece of `piece` bytes, so that
// they arrive as several blocks.
std::string Deflated(const std::string& bytes, size_t piece) {
  z_stream z{};
  deflateInit(&z, Z_DEFAULT_COMPRESSION);
  std::string out;
  size_t at = 0;
  do {
    out += zentrik::test::ZlibStep(z, std::string_view(bytes).substr(at, piece), deflate,
                                   Z_SYNC_FLUSH);
    at += piece;
  } while (at < bytes.size());
  deflateEnd(&z);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::vector<zentrik::fuzz::Turn> login = {
      {"version='1.0'>", kServerHeader + "<stream:features><mechanisms xmlns='" + kSasl +
                             "'><mechanism>PLAIN</mechanism></mechanisms></stream:features>"},
      {"</auth>", "<success xmlns='" + kSasl + "'/>"},
      {"version='1.0'>", kServerHeader +
                             "<stream:features><compression xmlns='http://jabber.org/features/"
                             "compress'><method>zlib</method></compression></stream:features>"},
      {"</compress>", "<compressed xmlns='http://jabber.org/protocol/compress'/>"},
      // The client's compressed stream header ends with the mark of a full flush.
      {std::string("\x00\x00\xff\xff", 4), {}},
  };
  zentrik::fuzz::HostileServer server(mode & 1 ? Deflated(bytes, 1 + (mode >> 4) * 64) : bytes,
                                      login);
  zentrik::xmpp::XmppEngine engine;
  zentrik::ConfigAnswer answer;
  engine.SetTimeout(2);
  engine.SetIMServer("127.0.0.1");
  engine.SetRemotePort(server.port());
  engine.SetAuthMethods("SASL/PLAIN");
  engine.ConfigCommand("UseCompression=True", answer);
  engine.ConfigCommand(mode & 2 ? "RetrieveRoster=True" : "RetrieveRoster=False", answer);
  engine.ConfigCommand("ServerDomain=example.net", answer);
  engine.Connect("alice", "secret");
  if (mode & 4) {
    for (int i = 0; i < 20; ++i) engine.DoEvents();
    engine.Add("bob", "Bob", "A");
    engine.message_text_ = "hi";
    std::string id;
    engine.SendMessage("bob", &id);
  }
  engine.Disconnect();
  return 0;
}

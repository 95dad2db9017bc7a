// Plays a hostile XMPP server to the whole engine over loopback: the first byte chooses the
// login methods and settings, the rest is everything the server says before it hangs up.
#include <cstddef>
#include <cstdint>
#include <string>

#include "hostile_server.h"
#include "messaging/xmpp/xmpp_engine.h"

namespace {

constexpr const char* kMethods[] = {"*",
                                    "SASL/PLAIN",
                                    "SASL/DIGEST-MD5",
                                    "AuthIQ/Digest",
                                    "AuthIQ/Plaintext",
                                    "SASL/NTLM",
                                    "SASL/X-FACEBOOK-PLATFORM",
                                    "X-MESSENGER-OAUTH2"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  zentrik::fuzz::HostileServer server(
      std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  zentrik::xmpp::XmppEngine engine;
  zentrik::ConfigAnswer answer;
  engine.SetTimeout(2);
  engine.SetIMServer("127.0.0.1");
  engine.SetRemotePort(server.port());
  engine.SetAuthMethods(kMethods[mode & 7]);
  engine.ConfigCommand("UseSystemSSPI=False", answer);
  engine.ConfigCommand(mode & 8 ? "UseCompression=True" : "UseCompression=False", answer);
  engine.ConfigCommand(mode & 16 ? "RetrieveRoster=True" : "RetrieveRoster=False", answer);
  engine.ConfigCommand(mode & 32 ? "EscapeNameAndGroup=True" : "FireAsMessage=404", answer);
  engine.ConfigCommand(mode & 64 ? "ServerDomain=example.net" : "Domain=example.net", answer);
  const int code = engine.Connect("alice", "secret");
  if (mode & 128) {
    // What the server sent may still be arriving: let it, then act on the result.
    for (int i = 0; i < 20; ++i) engine.DoEvents();
    engine.Add("bob", "Bob", "A,B");
    engine.Remove("bob", "", "A");
    std::string id;
    engine.message_text_ = "hi";
    engine.SendMessage("bob", &id);
    engine.QueryRegister({});
  }
  engine.Disconnect();
  (void)code;
  return 0;
}

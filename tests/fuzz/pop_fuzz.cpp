// A hostile POP server: every action of the engine against the fuzzer's replies.
#include <cstddef>
#include <cstdint>
#include <string>

#include "hostile_server.h"
#include "mail/pop/pop_engine.h"

// Runs the actions in a fixed order over one engine and ignores their results, so the later ones
// are tried even when connecting or logging in failed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using zentrik::mail::PopEngine;
  zentrik::fuzz::HostileServer server(std::string(reinterpret_cast<const char*>(data), size));
  PopEngine pop;
  pop.SetRemoteHost("127.0.0.1");
  pop.SetRemotePort(server.port());
  pop.SetTimeout(5);
  pop.user = "u";
  pop.password = "p";
  // Gives 0 to 7, for example 13 % 8 = 5. The byte is not consumed: it is also the first one of
  // the server's script.
  pop.auth_mechanism = size > 0 ? data[0] % 8 : 0;
  pop.set_include_headers(size > 1 && (data[1] & 1));
  pop.RunAction(PopEngine::Action::kConnect);
  pop.GetMessageCount();
  pop.GetMessageSize();
  pop.GetMessageUid();
  pop.RunAction(PopEngine::Action::kList);
  pop.RunAction(PopEngine::Action::kUidl);
  pop.Retrieve();
  pop.RetrieveHeaders();
  pop.GetHeadersText();
  pop.RunAction(PopEngine::Action::kQuit);
  return 0;
}

// A hostile paging server: every action of the SNPP engine against the fuzzer's replies.
#include <cstddef>
#include <cstdint>
#include <string>

#include "hostile_server.h"
#include "messaging/snpp/snpp_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using zentrik::snpp::SnppEngine;
  zentrik::fuzz::HostileServer server(std::string(reinterpret_cast<const char*>(data), size));
  SnppEngine snpp;
  snpp.SetRemoteHost("127.0.0.1");
  snpp.SetRemotePort(server.port());
  snpp.SetTimeout(5);
  snpp.login_id_ = "user secret";
  snpp.caller_id_ = "42";
  snpp.pager_id_ = "5551234";
  snpp.message_ = ".line\r\n.\r\nend";
  snpp.Connect();
  snpp.SendPageAction();
  snpp.SetCommand("HELP");
  snpp.Disconnect();
  return 0;
}

// A hostile paging server: the login, a page with a multi-line message, a raw command and
// the quit, against the fuzzer's replies.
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
  if (size > 0 && (data[0] & 1)) snpp.login_id_ = "user secret";
  if (size > 0 && (data[0] & 2)) snpp.caller_id_ = "5550000";
  snpp.Connect();
  snpp.pager_id_ = "5550100";
  snpp.message_ = "first line\r\n.\r\nlast line";
  snpp.SendPageAction();
  snpp.SetCommand("HELP");
  snpp.LastReply();
  snpp.Disconnect();
  return 0;
}

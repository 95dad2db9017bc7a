// Plays a hostile directory server to the whole LDAP engine: the first byte chooses the
// engine's modes and the piece size, the rest is what comes off the wire. Requests that the
// answers provoke (next pages, SASL steps) fail to send, as no connection is open.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "netservices/ldap/ldap_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  zentrik::ldap::LdapEngine engine;
  engine.SetPageSize(mode & 1 ? 10 : 0);
  engine.include_search_references = mode & 2;
  engine.single_result_mode = mode & 4;
  engine.SetAuthMechanism(mode & 8 ? 1 : 0);
  const std::size_t split = 1 + (mode >> 4) * 7;
  std::string_view reply(reinterpret_cast<const char*>(data + 1), size - 1);
  while (!reply.empty()) {
    const std::string_view piece = reply.substr(0, split);
    reply.remove_prefix(piece.size());
    engine.OnDataIn(piece, false);
    // Single-result mode stops after each entry until the application asks again.
    if (!engine.accept_data()) engine.ChangeAcceptData(true);
  }
  engine.OnDataIn({}, false);
  // The rows and referrals hold only what the last message gave, with their own lengths.
  for (const auto& row : engine.rows) {
    if (row.type.size() + row.value.size() > size) __builtin_trap();
  }
  return 0;
}

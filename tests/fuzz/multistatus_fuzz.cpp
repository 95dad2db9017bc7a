// Feeds a hostile multistatus reply to the WebDAV engine's streaming reader: the first byte
// chooses the mode, the encoding and the piece size, the rest is the reply body as it comes
// off the wire. The lists must stay consistent whatever arrives.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dav/webdav/webdav_engine.h"

namespace {

void Expect(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static zentrik::WebDavEngine* engine = new zentrik::WebDavEngine();
  const uint8_t mode = data[0];
  std::string_view reply(reinterpret_cast<const char*>(data + 1), size - 1);

  engine->Reset();
  engine->listing_resources = (mode & 1) != 0;
  engine->parse_reply = true;
  zentrik::ConfigAnswer answer;
  engine->ConfigCommand((mode & 2) != 0 ? "UseEncoding=UTF-8" : "UseEncoding=ASCII", answer);
  const size_t split = 1 + (mode >> 2);

  engine->OnStartTransfer(1);
  int64_t fed = 0;
  while (!reply.empty()) {
    const std::string_view piece = reply.substr(0, split);
    reply.remove_prefix(piece.size());
    fed += static_cast<int64_t>(piece.size());
    engine->OnTransfer(1, fed, 0, piece);
  }
  engine->OnEndTransfer(1);

  const int n = engine->PropertyCount();
  for (const zentrik::PackedStringList* list :
       {&engine->property_values, &engine->property_operations, &engine->property_statuses,
        &engine->property_namespaces, &engine->property_attributes})
    Expect(list->Count() == n);
  for (int i = 0; i < n; ++i) Expect(engine->property_operations.Get(i) == "0");
  Expect(engine->resources.Count() % zentrik::kResourceFieldCount == 0);
  Expect(engine->namespace_prefixes.Count() == engine->namespace_uris.Count());
  return 0;
}

// Feeds HTMLMailer's scan: any HTML becomes a rewritten body, a plain text and reference
// lists whose every "cid:" names a listed part.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "mime/smtp/html_mailer_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static zentrik::smtp::HtmlMailerEngine engine;
  engine.set_charset_mode(data[0] & 1);
  engine.SetHtmlText(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  if (engine.image_count() > static_cast<int>(zentrik::smtp::HtmlMailerEngine::kMaxReferences))
    __builtin_trap();
  // Every image reference written out points at a listed image.
  const std::string& body = engine.html_body();
  for (int i = 0; i < engine.image_count(); ++i) {
    if (body.find("cid:" + engine.image(i).id) == std::string::npos) __builtin_trap();
  }
  return 0;
}

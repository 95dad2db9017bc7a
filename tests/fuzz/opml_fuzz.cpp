// OPML lists come from anywhere: any document must walk cleanly, however deeply it nests.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "feeds/rss/opml_reader.h"
#include "framework/engine_base.h"

namespace {

// Counts the reader's callbacks and traps on an outline with a negative level. The entry point
// calls Prepare, hands the whole input to the reader's parser in one piece and then calls
// ReadDocument.
class CountingReader : public zentrik::feeds::OpmlReader {
 public:
  using OpmlReader::OpmlReader;
  int fields = 0;
  int outlines = 0;

 protected:
  void OnHeadField(const std::string&, const std::string&) override { ++fields; }
  void OnOutline(const zentrik::feeds::OpmlOutline& outline) override {
    ++outlines;
    if (outline.level < 0) __builtin_trap();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Declared before the reader built on it, so it is destroyed after it.
  zentrik::EngineBase owner;
  CountingReader reader(owner);
  reader.Prepare();
  reader.parser().Input(std::string_view(reinterpret_cast<const char*>(data), size));
  reader.ReadDocument();
  return 0;
}

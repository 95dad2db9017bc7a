// The Telnet filter takes whatever the server sends: a read split anywhere gives the same
// sequences as the whole read, and no sub-negotiation exceeds its limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "transfer/telnet/telnet_filter.h"

namespace {

using namespace zentrik::telnet;

// Writes the filter's callbacks into one text, so that two runs can be compared as strings. The
// entry point feeds the same bytes whole to one filter and in two parts to another, each with its
// own log, and aborts when the texts or overflow counts differ.
class Log : public TelnetFilterSink {
 public:
  int FilterData(std::string_view bytes) override {
    // Adjacent data calls share one mark: "ab" then "c" logs "Dabc", just as "abc" does, so a
    // split inside plain data makes no difference.
    if (!last_data_) text += 'D';
    text += bytes;
    last_data_ = true;
    return 0;
  }
  int FilterCommand(int code) override { return Add('C', code); }
  int FilterOption(Byte verb, int option) override { return Add(static_cast<char>(verb), option); }
  int FilterSubOption(std::string_view bytes) override {
    if (bytes.size() > kSubOptionLimit) std::abort();
    text += 'S' + std::to_string(bytes.size()) + ':';
    text += bytes;
    last_data_ = false;
    return 0;
  }
  void FilterOverflow() override { ++overflows; }
  std::string text;
  int overflows = 0;

 private:
  int Add(char kind, int value) {
    text += kind + std::to_string(value);
    last_data_ = false;
    return 0;
  }
  bool last_data_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The cut may fall at either end: with 5 input bytes, a first byte of 13 gives 13 % 6 = 1.
  const size_t cut = input.empty() ? 0 : data[0] % (input.size() + 1);
  Log whole;
  Log split;
  TelnetFilter a;
  TelnetFilter b;
  a.Feed(input, whole);
  b.Feed(input.substr(0, cut), split);
  b.Feed(input.substr(cut), split);
  if (whole.text != split.text || whole.overflows != split.overflows) std::abort();
  return 0;
}

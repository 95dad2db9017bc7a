#pragma once
// Separates Telnet command sequences from data: IAC commands, option requests and
// sub-negotiations become calls of their own, everything else data. A sequence may be split
// over any number of reads.

#include <cstdint>
#include <string>
#include <string_view>

namespace zentrik::telnet {

enum Byte : uint8_t {
  kSe = 240,
  kSb = 250,
  kWill = 251,
  kWont = 252,
  kDo = 253,
  kDont = 254,
  kIac = 255,
};

// The option, then at most this many bytes of a sub-negotiation.
inline constexpr size_t kSubOptionLimit = 1020;
inline constexpr int kSubOptionTooLong = 191;

class TelnetFilterSink {
 public:
  virtual ~TelnetFilterSink() = default;
  // Each returns nonzero to drop the rest of the read.
  virtual int FilterData(std::string_view bytes) = 0;
  virtual int FilterCommand(int code) = 0;
  virtual int FilterOption(Byte verb, int option) = 0;
  virtual int FilterSubOption(std::string_view option_and_data) = 0;
  virtual void FilterOverflow() = 0;
};

class TelnetFilter {
 public:
  void Reset() {
    state_ = State::kData;
    sequence_.clear();
    iac_pending_ = false;
  }
  int Feed(std::string_view bytes, TelnetFilterSink& sink);

 private:
  enum class State { kData, kAfterIac, kAfterVerb, kSubNegotiation };
  // Handles one byte of a sequence; nonzero stops the read.
  int Step(uint8_t byte, TelnetFilterSink& sink);
  int SubNegotiationByte(uint8_t byte, TelnetFilterSink& sink);

  State state_ = State::kData;
  Byte verb_ = kIac;
  // Inside a sub-negotiation: the option and the data received so far, IAC bytes as sent.
  std::string sequence_;
  // An IAC inside a sub-negotiation that is not yet paired with a second IAC.
  bool iac_pending_ = false;
};

}  // namespace zentrik::telnet

#include "transfer/telnet/telnet_filter.h"

namespace zentrik::telnet {

int TelnetFilter::Feed(std::string_view bytes, TelnetFilterSink& sink) {
  size_t run_start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<uint8_t>(bytes[i]);
    if (state_ == State::kData) {
      if (byte != kIac) continue;
      if (i > run_start) {
        if (const int r = sink.FilterData(bytes.substr(run_start, i - run_start)); r != 0) return r;
      }
      state_ = State::kAfterIac;
    } else if (const int r = Step(byte, sink); r != 0) {
      return r;
    }
    run_start = i + 1;
  }
  if (state_ == State::kData && run_start < bytes.size())
    return sink.FilterData(bytes.substr(run_start));
  return 0;
}

int TelnetFilter::Step(uint8_t byte, TelnetFilterSink& sink) {
  switch (state_) {
    case State::kAfterIac:
      if (byte >= kSb && byte <= kDont) {
        verb_ = static_cast<Byte>(byte);
        state_ = State::kAfterVerb;
        return 0;
      }
      state_ = State::kData;
      if (byte == kIac) return sink.FilterData(std::string_view("\xFF", 1));
      return sink.FilterCommand(byte);
    case State::kAfterVerb:
      if (verb_ == kSb) {
        sequence_.assign(1, static_cast<char>(byte));
        iac_pending_ = false;
        state_ = State::kSubNegotiation;
        return 0;
      }
      state_ = State::kData;
      return sink.FilterOption(verb_, byte);
    case State::kSubNegotiation:
      return SubNegotiationByte(byte, sink);
    case State::kData:
      break;
  }
  return 0;
}

int TelnetFilter::SubNegotiationByte(uint8_t byte, TelnetFilterSink& sink) {
  // Only IAC SE ends it: a bare 240 is data, and a doubled IAC is data left doubled.
  if (byte == kSe && iac_pending_) {
    state_ = State::kData;
    iac_pending_ = false;
    sequence_.pop_back();  // the IAC before SE
    return sink.FilterSubOption(sequence_);
  }
  iac_pending_ = byte == kIac && !iac_pending_;
  // One more than the limit is held so that an IAC before SE still fits.
  if (sequence_.size() < kSubOptionLimit + 1) {
    sequence_.push_back(static_cast<char>(byte));
    return 0;
  }
  sink.FilterOverflow();
  sequence_.back() = static_cast<char>(byte);
  return 0;
}

}  // namespace zentrik::telnet

#pragma once
// The TraceRoute engine: one echo request per hop with a growing time-to-live over the ICMP
// engine (sources as address bytes), each hop reported as it is answered or times out, and
// the hops' names looked up asynchronously when asked.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_lookup.h"
#include "transport/icmp_engine.h"
#include "transport/traceroute_answer.h"

namespace zentrik {

enum TraceEvent : int {
  kTraceHop = 5,
  kTraceHopResolved = 6,
};

enum TraceCode : int {
  kBadHopIndex = 159,
  kTraceBusy = 312,
  kHopTimedOut = 17302,
};

class TraceRouteEngine : public IcmpEngine {
 public:
  ~TraceRouteEngine() override;
  int Init();

  int TraceTo(std::string_view host);
  // Ends a running trace: the interruption, then deactivation.
  int InterruptTrace();

  int max_hops() const { return max_hops_; }
  void SetMaxHops(int value) { max_hops_ = static_cast<uint8_t>(value); }
  int hop_count() const { return hop_count_; }
  std::string HopHostAddress(int index);
  std::string HopHostName(int index);
  int HopTime(int index);
  int hop_timeout() const { return hop_timeout_; }
  void SetHopTimeout(int value) { hop_timeout_ = value; }
  bool Idle() const { return !IsActive(); }
  bool resolve_names() const { return resolve_names_; }
  void SetResolveNames(bool on) { resolve_names_ = on; }

  int Config(ConfigRequest& request, ConfigAnswer& answer) override;
  int FireDataIn(int type, int code, std::string_view data, bool checksum_valid,
                 std::string_view source) override;
  int FireReadyToSend() override { return 0; }

 protected:
  bool WindowProc(unsigned message, uintptr_t wparam, intptr_t lparam) override;

 private:
  struct Hop {
    HopState state = HopState::kWaiting;
    int time = 0;
    uint64_t send_time = 0;
    std::array<uint8_t, 16> address{};
    bool lookup_done = false;
    platform::LookupTask lookup = 0;
    // Kept past a cancel until the system is done with it.
    std::unique_ptr<char[]> lookup_area;
  };
  static constexpr size_t kHopTable = 255;

  void ResetHops(bool initial);
  int CheckHopIndex(int index);
  uint64_t HopLimitMs() const {
    return static_cast<uint64_t>(hop_timeout_) * (unit_ms_ ? 1 : 1000);
  }
  bool HopExpired(const Hop& hop, uint64_t now) const {
    return hop_timeout_ != 0 && now > hop.send_time + HopLimitMs();
  }
  int ProbeHop(uint8_t h, const std::string& payload);
  void ReportHop(uint8_t h);
  bool LookupsOutstanding() const;
  // Deactivates with the failure's text kept.
  int EndTrace(int code);
  // A pending interruption ends the trace before an arrival is taken for its end.
  bool ConsumeInterrupt();

  uint8_t max_hops_ = 64;
  uint8_t hop_count_ = 0;
  int hop_timeout_ = 10;
  bool resolve_names_ = false;
  bool unit_ms_ = false;
  uint32_t identifier_ = 0;
  std::array<Hop, kHopTable> hops_{};
  std::vector<std::string> host_names_;

  friend struct TraceRouteSettings;
};

}  // namespace zentrik

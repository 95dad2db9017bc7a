#pragma once
// The machine's time-zone settings, as far as converting mail dates needs them.

namespace zentrik::platform {

struct ZoneInfo {
  int daylight_bias = 0;   // minutes added to the bias in daylight-saving time (-60 usually)
  int daylight_month = 0;  // month of the switch to daylight-saving time; 0 when the zone has none
};

ZoneInfo CurrentZone();

}  // namespace zentrik::platform

#include <windows.h>

#include "platform/time_zone.h"

namespace zentrik::platform {

ZoneInfo CurrentZone() {
  TIME_ZONE_INFORMATION tz{};
  GetTimeZoneInformation(&tz);
  return {static_cast<int>(tz.DaylightBias), static_cast<int>(tz.DaylightDate.wMonth)};
}

}  // namespace zentrik::platform

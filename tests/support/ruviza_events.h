#pragma once
// Which arguments of RUViza's events are texts (for ComponentHarness).
#include "zentrik/ruviza.h"

namespace zentrik::test {

inline bool RuvizaTextArg(int id, int index) {
  switch (id % ZK_WIDE) {
    case ZK_RUVIZA_EVENT_CONNECTION_STATUS:
      return index == 0 || index == 2;
    case ZK_RUVIZA_EVENT_DATA_IN:
      return index == 0;
    case ZK_RUVIZA_EVENT_CONNECTED:
    case ZK_RUVIZA_EVENT_DISCONNECTED:
    case ZK_RUVIZA_EVENT_ERROR:
      return index == 1;
    default:
      return false;
  }
}

}  // namespace zentrik::test

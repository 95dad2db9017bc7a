#pragma once
// Which arguments of RUDadere's events are texts (for ComponentHarness).
#include "zentrik/rudadere.h"

namespace zentrik::test {

inline bool RudadereTextArg(int id, int index) {
  switch (id % ZK_WIDE) {
    case ZK_RUDADERE_EVENT_CONNECTED:
    case ZK_RUDADERE_EVENT_DISCONNECTED:
      return index == 2;
    case ZK_RUDADERE_EVENT_CONNECTION_REQUEST:
      return index == 0;
    case ZK_RUDADERE_EVENT_DATA_IN:
    case ZK_RUDADERE_EVENT_ERROR:
      return index == 1;
    default:
      return false;
  }
}

}  // namespace zentrik::test

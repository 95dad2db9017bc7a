#pragma once
// Which arguments of POP's events are texts (for ComponentHarness).
#include "zentrik/pop.h"

namespace zentrik::test {

inline bool PopTextArg(int id, int index) {
  switch (id % ZK_WIDE) {
    case ZK_POP_EVENT_CONNECTION_STATUS:
      return index == 0 || index == 2;
    case ZK_POP_EVENT_ERROR:
    case ZK_POP_EVENT_MESSAGE_LIST:
    case ZK_POP_EVENT_PROTOCOL_TRACE:
      return index == 1;
    case ZK_POP_EVENT_HEADER:
      return index == 0 || index == 1;
    case ZK_POP_EVENT_TRANSFER:
      return index == 3;
    default:
      return false;
  }
}

}  // namespace zentrik::test

/*
 * Classifies HTTP event arguments as text by event id and argument index. The id is reduced modulo
 * ZK_WIDE first, so ZK_WIDE + ZK_HTTP_EVENT_STATUS answers like the plain id; an event without a
 * case has no text arguments.
 */
#pragma once
// Which arguments of the HTTP events are texts (for ComponentHarness).
#include "zentrik/http.h"

namespace zentrik::test {

inline bool HttpTextArg(int id, int index) {
  switch (id % ZK_WIDE) {
    case ZK_HTTP_EVENT_CONNECTED:
    case ZK_HTTP_EVENT_DISCONNECTED:
    case ZK_HTTP_EVENT_ERROR:
      return index == 1;
    case ZK_HTTP_EVENT_CONNECTION_STATUS:
      return index == 0 || index == 2;
    case ZK_HTTP_EVENT_HEADER:
      return true;
    case ZK_HTTP_EVENT_REDIRECT:
      return index == 0;
    case ZK_HTTP_EVENT_SET_COOKIE:
      // Indices 0 to 4 are texts; index 5 and above are not.
      return index < 5;
    case ZK_HTTP_EVENT_STATUS:
      return index == 0 || index == 2;
    case ZK_HTTP_EVENT_TRANSFER:
      return index == 3;
    default:
      return false;
  }
}

}  // namespace zentrik::test

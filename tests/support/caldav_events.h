/*
 * Maps a CalDAV event id and argument position to text or number, so the harness knows which
 * values to follow as string pointers.
 */
#pragma once
// Which arguments of the CalDAV events are texts (for ComponentHarness).
#include "zentrik/caldav.h"

namespace zentrik::test {

inline bool CalDavTextArg(int id, int index) {
  // The remainder lets an event's UTF-16 id share the case of its plain id.
  switch (id % ZK_WIDE) {
    case ZK_CALDAV_EVENT_CONNECTED:
    case ZK_CALDAV_EVENT_DISCONNECTED:
    case ZK_CALDAV_EVENT_ERROR:
      return index == 1;
    case ZK_CALDAV_EVENT_CONNECTION_STATUS:
    case ZK_CALDAV_EVENT_STATUS:
      return index == 0 || index == 2;
    case ZK_CALDAV_EVENT_EVENT_DETAILS:
    case ZK_CALDAV_EVENT_FREE_BUSY:
    case ZK_CALDAV_EVENT_HEADER:
      return true;
    case ZK_CALDAV_EVENT_REDIRECT:
      return index == 0;
    case ZK_CALDAV_EVENT_SET_COOKIE:
      return index < 5;
    case ZK_CALDAV_EVENT_TRANSFER:
      return index == 3;
    default:
      return false;
  }
}

}  // namespace zentrik::test

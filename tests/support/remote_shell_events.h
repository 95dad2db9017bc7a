/*
 * Three independent lookups from event id and argument index to whether that argument is text.
 * Each reduces the id modulo ZK_WIDE before its switch, so ids offset by a multiple of ZK_WIDE
 * share a case, and each treats an unlisted event as having no texts.
 */
#pragma once
// Which arguments of the Rexec, Rshell, RCP and Telnet events are texts (for
// ComponentHarness). Rexec and Rshell number their events alike.
#include "zentrik/rcp.h"
#include "zentrik/rexec.h"
#include "zentrik/telnet.h"

namespace zentrik::test {

inline bool RexecTextArg(int id, int index) {
  switch (id % ZK_WIDE) {
    case ZK_REXEC_EVENT_CONNECTION_STATUS:
      return index == 0 || index == 2;
    case ZK_REXEC_EVENT_STDOUT:
    case ZK_REXEC_EVENT_STDERR:
      // Output events carry their text first, unlike the connect, disconnect and error events
      // below, where it is argument 1.
      return index == 0;
    case ZK_REXEC_EVENT_CONNECTED:
    case ZK_REXEC_EVENT_DISCONNECTED:
    case ZK_REXEC_EVENT_ERROR:
      return index == 1;
    default:
      return false;
  }
}

inline bool RcpTextArg(int id, int index) {
  switch (id % ZK_WIDE) {
    case ZK_RCP_EVENT_CONNECTION_STATUS:
      return index == 0 || index == 2;
    case ZK_RCP_EVENT_CONNECTED:
    case ZK_RCP_EVENT_DISCONNECTED:
    case ZK_RCP_EVENT_ERROR:
      return index == 1;
    default:
      return false;
  }
}

inline bool TelnetTextArg(int id, int index) {
  switch (id % ZK_WIDE) {
    case ZK_TELNET_EVENT_CONNECTION_STATUS:
      return index == 0 || index == 2;
    case ZK_TELNET_EVENT_DATA_IN:
    case ZK_TELNET_EVENT_SUB_OPTION:
      // For incoming data and sub-options, argument 0 is the text; any other index answers false.
      return index == 0;
    case ZK_TELNET_EVENT_CONNECTED:
    case ZK_TELNET_EVENT_DISCONNECTED:
    case ZK_TELNET_EVENT_ERROR:
      return index == 1;
    default:
      return false;
  }
}

}  // namespace zentrik::test

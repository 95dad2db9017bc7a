#pragma once
// Which event arguments of the XMPP component are texts, for the component harness.

#include "zentrik/xmpp.h"

namespace zentrik::test {

inline bool XmppTextArg(int id, int index) {
  switch (id % ZK_WIDE) {
    case ZK_XMPP_EVENT_BUDDY_UPDATED:
    case ZK_XMPP_EVENT_ROSTER_CHANGED:
      return false;
    case ZK_XMPP_EVENT_CONNECTION_STATUS:
      return index != 1;
    case ZK_XMPP_EVENT_IQ_RECEIVED:
    case ZK_XMPP_EVENT_PRESENCE_RECEIVED:
      return index != 3;
    case ZK_XMPP_EVENT_MESSAGE_RECEIVED:
      return index != 4;
    case ZK_XMPP_EVENT_SUBSCRIPTION_REQUESTED:
      return index != 2;
    default:
      return index == 1;
  }
}

}  // namespace zentrik::test

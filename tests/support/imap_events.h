#pragma once
// Which event arguments of the IMAP component are texts, for the component harness.

#include "zentrik/imap.h"
#include "zentrik/zentrik.h"

namespace zentrik::test {

inline bool ImapTextArg(int id, int index) {
  switch (id % ZK_WIDE) {
    case ZK_IMAP_EVENT_CONNECTION_STATUS:
      return index == 0 || index == 2;
    case ZK_IMAP_EVENT_ERROR:
    case ZK_IMAP_EVENT_PROTOCOL_TRACE:
      return index == 1;
    case ZK_IMAP_EVENT_HEADER:
      return index <= 1;
    case ZK_IMAP_EVENT_MAILBOX_ACL:
    case ZK_IMAP_EVENT_MAILBOX_LIST:
      return index <= 2;
    case ZK_IMAP_EVENT_MESSAGE_INFO:
      return index <= 4;
    case ZK_IMAP_EVENT_MESSAGE_PART:
      return index != 1;
    case ZK_IMAP_EVENT_TRANSFER:
      return index == 3;
    default:
      return false;
  }
}

}  // namespace zentrik::test

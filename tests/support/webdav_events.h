#pragma once
// Which event arguments of the WebDAV component are texts, for the component harness.

#include "zentrik/webdav.h"
#include "zentrik/zentrik.h"

namespace zentrik::test {

inline bool WebDavTextArg(int id, int index) {
  switch (id % ZK_WIDE) {
    case ZK_WEBDAV_EVENT_DIR_LIST:
    case ZK_WEBDAV_EVENT_HEADER:
    case ZK_WEBDAV_EVENT_RESOURCE_PROPERTIES:
      return true;
    case ZK_WEBDAV_EVENT_CONNECTED:
    case ZK_WEBDAV_EVENT_DISCONNECTED:
    case ZK_WEBDAV_EVENT_ERROR:
      return index == 1;
    case ZK_WEBDAV_EVENT_CONNECTION_STATUS:
    case ZK_WEBDAV_EVENT_STATUS:
      return index == 0 || index == 2;
    case ZK_WEBDAV_EVENT_SET_COOKIE:
      return index < 5;
    case ZK_WEBDAV_EVENT_TRANSFER:
      return index == 3;
    default:
      return false;
  }
}

}  // namespace zentrik::test

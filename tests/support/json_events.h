/*
 * Tells which JSON event arguments are text, after folding the id modulo ZK_WIDE so that offset
 * ids share the plain id's case. Ids without a case answer false for every index.
 */
#pragma once
// Which arguments of the JSON events are texts (for ComponentHarness).
#include "zentrik/json.h"

namespace zentrik::test {

inline bool JsonTextArg(int id, int index) {
  switch (id % ZK_WIDE) {
    case ZK_JSON_EVENT_CHARACTERS:
    case ZK_JSON_EVENT_END_ELEMENT:
    case ZK_JSON_EVENT_IGNORABLE_WHITESPACE:
    case ZK_JSON_EVENT_START_ELEMENT:
    // These events answer true whatever the index, with no upper bound checked here.
    case ZK_JSON_EVENT_HEADER:
      return true;
    case ZK_JSON_EVENT_CONNECTED:
    case ZK_JSON_EVENT_DISCONNECTED:
    case ZK_JSON_EVENT_ERROR:
      return index == 1;
    case ZK_JSON_EVENT_CONNECTION_STATUS:
    case ZK_JSON_EVENT_STATUS:
      return index == 0 || index == 2;
    default:
      return false;
  }
}

}  // namespace zentrik::test

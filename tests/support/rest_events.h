/*
 * Decides whether a REST event argument is text from the event id, taken modulo ZK_WIDE, and the
 * argument index. Parser events and HTTP events share the one switch, and an id without a case
 * yields false.
 */
#pragma once
// Which arguments of the REST events are texts (for ComponentHarness).
#include "zentrik/rest.h"

namespace zentrik::test {

inline bool RestTextArg(int id, int index) {
  switch (id % ZK_WIDE) {
    case ZK_REST_EVENT_CHARACTERS:
    case ZK_REST_EVENT_COMMENT:
    case ZK_REST_EVENT_END_PREFIX_MAPPING:
    case ZK_REST_EVENT_EVAL_ENTITY:
    case ZK_REST_EVENT_HEADER:
    case ZK_REST_EVENT_IGNORABLE_WHITESPACE:
    case ZK_REST_EVENT_META:
    case ZK_REST_EVENT_PI:
    case ZK_REST_EVENT_SPECIAL_SECTION:
    case ZK_REST_EVENT_START_PREFIX_MAPPING:
      // Every index counts as text for the events grouped above; the index is not checked.
      return true;
    case ZK_REST_EVENT_START_ELEMENT:
    case ZK_REST_EVENT_END_ELEMENT:
      // Indices 0, 1 and 2 are texts; index 3 and above are not.
      return index < 3;
    case ZK_REST_EVENT_CONNECTED:
    case ZK_REST_EVENT_DISCONNECTED:
    case ZK_REST_EVENT_ERROR:
      return index == 1;
    case ZK_REST_EVENT_REDIRECT:
      return index == 0;
    case ZK_REST_EVENT_SET_COOKIE:
      return index < 5;
    case ZK_REST_EVENT_CONNECTION_STATUS:
    case ZK_REST_EVENT_STATUS:
      return index == 0 || index == 2;
    default:
      return false;
  }
}

}  // namespace zentrik::test

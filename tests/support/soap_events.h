/*
 * Maps a SOAP event id, reduced modulo ZK_WIDE, and an argument index to whether that argument is
 * text. Ids without a case answer false.
 */
#pragma once
// Which arguments of the SOAP events are texts (for ComponentHarness).
#include "zentrik/soap.h"

namespace zentrik::test {

inline bool SoapTextArg(int id, int index) {
  switch (id % ZK_WIDE) {
    case ZK_SOAP_EVENT_HEADER:
      return true;
    case ZK_SOAP_EVENT_CONNECTED:
    case ZK_SOAP_EVENT_DISCONNECTED:
    case ZK_SOAP_EVENT_ERROR:
      return index == 1;
    case ZK_SOAP_EVENT_REDIRECT:
      return index == 0;
    case ZK_SOAP_EVENT_SET_COOKIE:
      // Arguments 0 to 4 are texts; later ones are not.
      return index < 5;
    case ZK_SOAP_EVENT_CONNECTION_STATUS:
    case ZK_SOAP_EVENT_STATUS:
      return index == 0 || index == 2;
    default:
      return false;
  }
}

}  // namespace zentrik::test

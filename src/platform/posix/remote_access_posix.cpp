// The stand-in has no remote-access library.
#include "platform/remote_access.h"

namespace zentrik::platform {

RemoteAccessCalls& RemoteAccess() {
  static RemoteAccessCalls calls;
  return calls;
}

unsigned DialEventMessage() { return 0xCCCD; }

}  // namespace zentrik::platform

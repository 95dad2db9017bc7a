// The security packages do not exist outside Windows: every entry stays null.
#include "platform/sspi.h"

namespace zentrik::platform {

const SspiFunctions& SystemSspi() {
  static const SspiFunctions kAbsent;
  return kAbsent;
}

}  // namespace zentrik::platform

// The stand-in has no IP Helper library; it reports an NT system of the current generation.
#include "platform/ip_helper.h"

namespace zentrik::platform {

IpHelperCalls& IpHelper() {
  static IpHelperCalls calls;
  return calls;
}

SystemVersionInfo SystemVersion() { return {2, 10}; }

}  // namespace zentrik::platform

// Switching the stream to zlib during the login, when the server offers it.
#include "framework/text/string_helpers.h"
#include "messaging/xmpp/xmpp_engine.h"

namespace zentrik::xmpp {

int XmppEngine::NegotiateCompression() {
  if (!use_compression_ || compression_methods_.empty()) return 0;
  const std::vector<std::string> methods = compression_methods_;
  for (const std::string& method : methods) {
    if (!EqualsNoCase(method, "zlib")) continue;
    const std::string request =
        std::string("<compress xmlns='") + kCompressNs + "'><method>zlib</method></compress>";
    if (const int code = SendAndWaitForAny(request, {"compressed", "failure"}, kCompressNs);
        code != 0) {
      return code;
    }
    if (!LastIs("compressed", kCompressNs)) return Fail(kXmppProtocolError, "XMPP protocol error.");
    ResetStreams();
    compression_.set_active(true);
    if (const int code = OpenStream(); code != 0) return code;
  }
  return 0;
}

}  // namespace zentrik::xmpp

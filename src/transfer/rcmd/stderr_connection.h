#pragma once
// The connection on which a remote command's standard error comes back: a listener that
// hands its lines and its end to the owning engine.

#include <string_view>

#include "transfer/secondary_listener.h"

namespace zentrik {

class RemoteCommandEngine;

class StderrConnection : public ListenSocket {
 public:
  explicit StderrConnection(RemoteCommandEngine& owner) : owner_(owner) {}

  int ListenerData(std::string_view bytes, bool line_complete) override;
  int ListenerDisconnected(int code, std::string_view text) override;

 private:
  RemoteCommandEngine& owner_;
};

}  // namespace zentrik

#pragma once
// The connection on which a remote command's standard error comes back: a listener that
// hands its lines and its end to the owning engine.

#include <string_view>

#include "transfer/listen_socket.h"

namespace zentrik {

class RemoteCommandEngine;

class StderrConnection : public ListenSocket {
 public:
  explicit StderrConnection(RemoteCommandEngine& owner) : owner_(owner) {}

  int OnData(std::string_view bytes, bool line_complete) override;
  void OnDisconnected(int code) override;

 private:
  RemoteCommandEngine& owner_;
};

}  // namespace zentrik

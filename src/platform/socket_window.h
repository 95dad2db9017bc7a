#pragma once
// The hidden window through which an engine receives its socket notifications. The window's
// extra bytes hold the engine; the window procedure hands every message to it.

#include <cstdint>

namespace zentrik::platform {

class SocketWindowClient {
 public:
  virtual ~SocketWindowClient() = default;
  // Returns true when the message was handled; otherwise the default handling runs.
  virtual bool OnWindowMessage(unsigned message, uintptr_t wparam, intptr_t lparam) = 0;
};

// The name of the hidden window class.
inline constexpr const char kSocketWindowClass[] = "__zkr_socket_wnd__";

}  // namespace zentrik::platform

#pragma once
// The thread's message queue and the hidden socket windows. On Windows these are the real
// queue and real windows; the stand-in keeps a queue per thread and turns socket readiness
// into the same notifications.

#include <cstdint>

#include "platform/socket_window.h"

namespace zentrik::platform {

using WindowHandle = uintptr_t;  // 0: none

// Message numbers the engines use.
inline constexpr unsigned kMsgClose = 0x0010;  // WM_CLOSE
inline constexpr unsigned kMsgUser = 0x0400;   // WM_USER
inline constexpr unsigned kMsgTcpSocket = kMsgUser + 101;
inline constexpr unsigned kMsgDatagramSocket = kMsgUser + 102;
inline constexpr unsigned kMsgIcmpSocket = kMsgUser + 103;
inline constexpr unsigned kMsgListenSocket = kMsgUser + 104;
inline constexpr unsigned kMsgHostLookup = kMsgUser + 107;

// Creates a hidden window of the socket class whose messages go to the client; 0 on failure.
WindowHandle CreateSocketWindow(SocketWindowClient* client);
void DestroySocketWindow(WindowHandle window);
bool WindowExists(WindowHandle window);
bool PostToWindow(WindowHandle window, unsigned message, uintptr_t wparam, intptr_t lparam);
// Whether a message of this number for the window is queued, the system's notifications as
// far as it has posted them; takes nothing out.
bool HasQueuedMessage(WindowHandle window, unsigned message);
// Drops queued messages of this number and wParam for the window (stale socket notifications
// must not reach a socket that reuses the handle).
void RemoveQueuedMessages(WindowHandle window, unsigned message, uintptr_t wparam);
// The default handling of a message that the engine leaves alone.
void DefaultWindowHandling(WindowHandle window, unsigned message, uintptr_t wparam,
                           intptr_t lparam);

enum class PumpResult {
  kEmpty,       // no message was waiting
  kQuit,        // a quit message: posted again so that the application's loop still sees it
  kClosed,      // a close message was dispatched
  kDispatched,  // any other message was dispatched
};
// Takes one message of the thread's queue, for any window, and dispatches it.
PumpResult PumpOneMessage();
// Sleeps until input arrives or the time is up.
void WaitForInput(unsigned milliseconds);
void PostQuit(int exit_code);

}  // namespace zentrik::platform

// The Winsock 2 headers come first: the option numbers must be theirs.
#include <winsock2.h>

#include <windows.h>
#include <ws2tcpip.h>

#include <vector>

#include "platform/message_loop.h"
#include "platform/process.h"

namespace zentrik::platform {
namespace {
HWND Raw(WindowHandle w) { return reinterpret_cast<HWND>(w); }
constexpr DWORD kAllInput = 0x4FF;  // QS_ALLINPUT with the raw-input bit of newer systems
}  // namespace

WindowHandle CreateSocketWindow(SocketWindowClient* client) {
  HWND window = CreateWindowExA(0, kSocketWindowClass, "", 0, 0, 0, 0, 0, nullptr, nullptr,
                                static_cast<HINSTANCE>(ModuleHandle()), nullptr);
  if (!window) return 0;
  SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(client));
  return reinterpret_cast<WindowHandle>(window);
}

void DestroySocketWindow(WindowHandle window) {
  if (!window || !IsWindow(Raw(window))) return;
  // The engine is going away: messages that are still dispatched must not reach it.
  SetWindowLongPtrA(Raw(window), 0, 0);
  DestroyWindow(Raw(window));
}

bool WindowExists(WindowHandle window) { return window && IsWindow(Raw(window)); }

bool PostToWindow(WindowHandle window, unsigned message, uintptr_t wparam, intptr_t lparam) {
  return PostMessageA(Raw(window), message, wparam, lparam) != 0;
}

bool HasQueuedMessage(WindowHandle window, unsigned message) {
  MSG msg;
  return window && PeekMessageA(&msg, Raw(window), message, message, PM_NOREMOVE) != 0;
}

void RemoveQueuedMessages(WindowHandle window, unsigned message, uintptr_t wparam) {
  if (!window) return;
  // Messages of other sockets are taken out too and put back in their order.
  std::vector<MSG> kept;
  MSG msg;
  while (PeekMessageA(&msg, Raw(window), message, message, PM_REMOVE))
    if (msg.wParam != wparam) kept.push_back(msg);
  for (const MSG& m : kept) PostMessageA(m.hwnd, m.message, m.wParam, m.lParam);
}

void DefaultWindowHandling(WindowHandle window, unsigned message, uintptr_t wparam,
                           intptr_t lparam) {
  if (window) DefWindowProcA(Raw(window), message, wparam, lparam);
}

PumpResult PumpOneMessage() {
  MSG msg;
  if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return PumpResult::kEmpty;
  if (msg.message == WM_QUIT) {
    PostQuitMessage(static_cast<int>(msg.wParam));
    return PumpResult::kQuit;
  }
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
  return msg.message == WM_CLOSE ? PumpResult::kClosed : PumpResult::kDispatched;
}

void WaitForInput(unsigned milliseconds) {
  MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, kAllInput);
}

void PostQuit(int exit_code) { PostQuitMessage(exit_code); }

}  // namespace zentrik::platform

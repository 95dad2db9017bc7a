// The Winsock 2 headers come first: the option numbers must be theirs.
#include <winsock2.h>

#include <windows.h>
#include <ws2tcpip.h>

#include <new>

#include "framework/library.h"
#include "platform/process.h"
#include "platform/socket.h"
#include "platform/socket_window.h"

namespace zentrik::platform {
namespace {

CRITICAL_SECTION g_create_lock;
CRITICAL_SECTION* g_create_lock_ptr = nullptr;
HINSTANCE g_module = nullptr;

int g_socket_users = 0;
int g_wsa_startup_result = 0;
WORD g_wsa_version = 0;
bool g_class_registered = false;

LRESULT CALLBACK SocketWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* client = reinterpret_cast<SocketWindowClient*>(GetWindowLongPtrA(window, 0));
  if (client) {
    try {
      if (client->OnWindowMessage(message, wparam, lparam)) return 0;
    } catch (...) {
      // Out of memory while handling a notification: the engine sees the next one.
      return 0;
    }
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace

void InitCreateLock() {
  InitializeCriticalSection(&g_create_lock);
  g_create_lock_ptr = &g_create_lock;
}

void DeleteCreateLock() {
  if (!g_create_lock_ptr) return;
  g_create_lock_ptr = nullptr;
  DeleteCriticalSection(&g_create_lock);
}

void EnterCreateLock() {
  if (g_create_lock_ptr) EnterCriticalSection(g_create_lock_ptr);
}

void LeaveCreateLock() {
  if (g_create_lock_ptr) LeaveCriticalSection(g_create_lock_ptr);
}

void StartSocketServices(void* module) {
  if (module) g_module = static_cast<HINSTANCE>(module);
  if (g_socket_users++ > 0) return;
  WSADATA data{};
  g_wsa_startup_result = WSAStartup(MAKEWORD(2, 2), &data);
  g_wsa_version = data.wVersion;  // kept whatever the result, as the socket settings report it
  WNDCLASSA wc{};
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = SocketWindowProc;
  // Twelve bytes: the first eight hold the engine that owns the window, the rest is spare.
  wc.cbWndExtra = sizeof(LONG_PTR) + sizeof(LONG);
  wc.hInstance = g_module;
  wc.lpszClassName = kSocketWindowClass;
  g_class_registered = RegisterClassA(&wc) != 0;
}

void StopSocketServices() {
  if (g_socket_users == 0 || --g_socket_users > 0) return;
  if (g_wsa_startup_result == 0) WSACleanup();
  if (g_class_registered) UnregisterClassA(kSocketWindowClass, g_module);
  g_class_registered = false;
}

void* ModuleHandle() { return g_module; }
int SocketStartupResult() { return g_wsa_startup_result; }
uint16_t SocketVersion() { return g_wsa_version; }

void LoadIpHelper() { StartSocketServices(nullptr); }
void FreeIpHelper() { StopSocketServices(); }
void LoadIcmpLibrary() { StartSocketServices(nullptr); }
void FreeIcmpLibrary() { StopSocketServices(); }

}  // namespace zentrik::platform

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      DisableThreadLibraryCalls(module);
      zentrik::LibraryAttach(module);
      break;
    case DLL_PROCESS_DETACH:
      // At process exit (reserved non-null) the system is tearing down: leave it alone.
      if (reserved == nullptr) zentrik::LibraryDetach();
      break;
    default:
      break;
  }
  return TRUE;
}

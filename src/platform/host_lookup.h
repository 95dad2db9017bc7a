#pragma once
// Asynchronous look-ups of the name of an IPv4 address. The completion arrives as a window
// message: wParam the task, the high word of lParam the Windows Sockets error (0 on success).

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/message_loop.h"

namespace zentrik::platform {

using LookupTask = uintptr_t;  // 0: none
// Room for the system's answer; it must stay valid until the completion or a cancel.
inline constexpr size_t kHostEntrySize = 1024;

// Starts the look-up of an address in network order; 0 when it could not start.
LookupTask StartAddressLookup(WindowHandle window, unsigned message, uint32_t ipv4, char* area,
                              size_t size);
void CancelLookup(LookupTask task);
// The official name in the area of a completed look-up.
std::string LookedUpName(const char* area);

}  // namespace zentrik::platform

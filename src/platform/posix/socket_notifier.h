#pragma once
// The stand-in's replacement for the system's asynchronous socket notifications: the sockets
// that asked for messages, and which notifications are armed again by the next call, as the
// real system re-enables FD_READ after a recv and FD_WRITE after a send that would block.

#include "platform/socket.h"

namespace zentrik::platform::posix {

void RegisterSelection(SocketHandle socket, WindowHandle window, unsigned message, unsigned events);
void ForgetSocket(SocketHandle socket);
// `may_remain`: the read filled its buffer (or only looked), so data may be left behind; a
// shorter read of a stream emptied it, and new data is announced by the poll step.
void RearmRead(SocketHandle socket, bool may_remain);
void RearmWrite(SocketHandle socket);
void RearmAccept(SocketHandle socket);
void NoteConnecting(SocketHandle socket);
// Posts the notifications of every ready socket; waits up to timeout_ms for one (0: no wait).
void PollSockets(int timeout_ms);
// Whether a message of this thread's queue is waiting.
bool QueueHasMessages();

int CodeFromErrno(int error);
// A getaddrinfo code as the Windows Sockets number the system's resolver would give.
int ResolverCode(int rc);

}  // namespace zentrik::platform::posix

// The stand-in's message queue: one a thread, with windows that are numbers mapped to their
// clients, and socket readiness from poll turned into the notifications the real system posts.
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <deque>
#include <new>
#include <unordered_map>
#include <vector>

#include "platform/message_loop.h"
#include "platform/posix/socket_notifier.h"

namespace zentrik::platform {
namespace {

struct Message {
  WindowHandle window;
  unsigned message;
  uintptr_t wparam;
  intptr_t lparam;
};

struct Selection {
  WindowHandle window = 0;
  unsigned message = 0;
  unsigned events = 0;
  bool datagram = false;
  bool read_armed = true;
  bool write_armed = false;
  bool accept_armed = true;
  bool connecting = false;
  bool close_posted = false;
  bool close_waiting = false;  // the peer has closed; data it sent before is still unread
  int connect_error = -1;      // a finished connect's result while its notification waits
};

struct Loop {
  std::deque<Message> queue;
  std::unordered_map<WindowHandle, SocketWindowClient*> windows;
  std::unordered_map<SocketHandle, Selection> selections;
  WindowHandle next_window = 1;
  bool quit_pending = false;
  int quit_code = 0;
};

Loop& ThisThread() {
  thread_local Loop loop;
  return loop;
}

// Like the real queue, one without room refuses the message rather than throw into the
// library: false then, and nothing changes.
bool Enqueue(const Message& m) {
  try {
    ThisThread().queue.push_back(m);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// A notification is marked as given only once it is queued: one that found no room is given
// again by the next poll, as the system never loses one.
bool Post(const Selection& s, SocketHandle socket, unsigned event, int error) {
  const auto lparam = static_cast<intptr_t>((static_cast<unsigned>(error) << 16) | event);
  return Enqueue({s.window, s.message, socket, lparam});
}

int PendingError(SocketHandle socket) {
  int error = 0;
  socklen_t len = sizeof(error);
  getsockopt(static_cast<int>(socket), SOL_SOCKET, SO_ERROR, &error, &len);
  return error ? posix::CodeFromErrno(error) : 0;
}

bool HasData(SocketHandle socket, bool datagram) {
  char probe;
  const ssize_t n = recv(static_cast<int>(socket), &probe, 1, MSG_PEEK | MSG_DONTWAIT);
  // An empty datagram is data too; an empty read of a stream is its end.
  return datagram ? n >= 0 : n > 0;
}

// Whether nothing but the end of the stream is left to read.
bool AtEnd(SocketHandle socket) {
  char probe;
  return recv(static_cast<int>(socket), &probe, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

void PostClose(Selection& s, SocketHandle socket) {
  // Unqueued, the close is watched for again.
  s.close_posted = Post(s, socket, kFdClose, PendingError(socket));
  s.close_waiting = false;
}

short WantedEvents(const Selection& s) {
  short wanted = 0;
  if (s.connecting) return POLLOUT;
  if ((s.events & kFdRead) && s.read_armed) wanted |= POLLIN;
  if ((s.events & kFdAccept) && s.accept_armed) wanted |= POLLIN;
  if ((s.events & kFdWrite) && s.write_armed) wanted |= POLLOUT;
  if ((s.events & kFdClose) && !s.close_posted && !s.close_waiting && !s.datagram)
    wanted |= POLLRDHUP;
  return wanted;
}

void Notify(SocketHandle socket, Selection& s, short revents) {
  if (s.connecting) {
    // Reading the pending error clears it: it is kept until its notification is queued.
    if (s.connect_error < 0) s.connect_error = PendingError(socket);
    if ((s.events & kFdConnect) && !Post(s, socket, kFdConnect, s.connect_error)) return;
    s.connecting = false;
    if (s.connect_error == 0) s.write_armed = true;
    s.connect_error = -1;
    return;
  }
  const bool readable = revents & POLLIN;
  if (readable && (s.events & kFdAccept) && s.accept_armed) {
    s.accept_armed = !Post(s, socket, kFdAccept, 0);
    return;
  }
  if (readable && (s.events & kFdRead) && s.read_armed && (s.datagram || HasData(socket, false)))
    s.read_armed = !Post(s, socket, kFdRead, 0);
  if ((revents & POLLOUT) && (s.events & kFdWrite) && s.write_armed)
    s.write_armed = !Post(s, socket, kFdWrite, 0);
  if ((revents & (POLLRDHUP | POLLHUP | POLLERR)) && (s.events & kFdClose) && !s.close_posted &&
      !s.datagram) {
    // As Windows does, an orderly close is announced once the data sent before it has been
    // read; a reset at once.
    if (!(revents & POLLERR) && HasData(socket, false))
      s.close_waiting = true;
    else
      PostClose(s, socket);
  }
}

}  // namespace

namespace posix {

void RegisterSelection(SocketHandle socket, WindowHandle window, unsigned message,
                       unsigned events) {
  Loop& loop = ThisThread();
  if (events == 0) {
    loop.selections.erase(socket);
    return;
  }
  Selection& s = loop.selections[socket];
  const bool was_connecting = s.connecting;
  const int connect_error = s.connect_error;
  s = Selection{};
  s.window = window;
  s.message = message;
  s.events = events;
  s.connecting = was_connecting;
  s.connect_error = connect_error;
  int type = 0;
  socklen_t len = sizeof(type);
  getsockopt(static_cast<int>(socket), SOL_SOCKET, SO_TYPE, &type, &len);
  s.datagram = type != SOCK_STREAM;
  // A datagram socket is writable at once; so is a connected stream socket.
  s.write_armed = true;
}

void ForgetSocket(SocketHandle socket) { ThisThread().selections.erase(socket); }

void RearmRead(SocketHandle socket, bool may_remain) {
  auto& sel = ThisThread().selections;
  auto it = sel.find(socket);
  if (it == sel.end()) return;
  Selection& s = it->second;
  if (s.close_waiting && !s.close_posted && AtEnd(socket)) PostClose(s, socket);
  // As on Windows, a read that leaves data behind is announced again at once, whether or not
  // an earlier notification is still queued.
  if ((s.events & kFdRead) && s.window && !s.connecting && (may_remain || s.datagram) &&
      HasData(socket, s.datagram)) {
    s.read_armed = !Post(s, socket, kFdRead, 0);
    return;
  }
  s.read_armed = true;
}

void RearmWrite(SocketHandle socket) {
  auto& sel = ThisThread().selections;
  if (auto it = sel.find(socket); it != sel.end()) it->second.write_armed = true;
}

void RearmAccept(SocketHandle socket) {
  auto& sel = ThisThread().selections;
  if (auto it = sel.find(socket); it != sel.end()) it->second.accept_armed = true;
}

void NoteConnecting(SocketHandle socket) {
  Selection& s = ThisThread().selections[socket];
  s.connecting = true;
}

void PollSockets(int timeout_ms) {
  Loop& loop = ThisThread();
  std::vector<pollfd> fds;
  std::vector<SocketHandle> sockets;
  for (const auto& [socket, s] : loop.selections) {
    const short wanted = WantedEvents(s);
    if (!wanted || !s.window) continue;
    fds.push_back({static_cast<int>(socket), wanted, 0});
    sockets.push_back(socket);
  }
  if (poll(fds.data(), fds.size(), timeout_ms) <= 0) return;
  for (size_t i = 0; i < fds.size(); ++i) {
    if (!fds[i].revents) continue;
    auto it = loop.selections.find(sockets[i]);
    if (it != loop.selections.end()) Notify(sockets[i], it->second, fds[i].revents);
  }
}

bool QueueHasMessages() { return !ThisThread().queue.empty() || ThisThread().quit_pending; }

int ResolverCode(int rc) {
  switch (rc) {
    case EAI_NONAME:
      return kSockHostNotFound;
#ifdef EAI_NODATA
    case EAI_NODATA:
      return 11004;
#endif
    case EAI_AGAIN:
      return 11002;
    case EAI_FAIL:
      return 11003;
    default:
      return rc == 0 ? 0 : kSockHostNotFound;
  }
}

int CodeFromErrno(int error) {
  switch (error) {
    case 0:
      return 0;
    case EINTR:
      return 10004;
    case EBADF:
      return 10009;
    case EACCES:
      return 10013;
    case EFAULT:
      return 10014;
    case EINVAL:
      return 10022;
    case EMFILE:
      return 10024;
    case EAGAIN:
      return 10035;
    case EINPROGRESS:
      return 10035;  // a connect under way reads as "would block", as on Windows
    case EALREADY:
      return 10037;
    case ENOTSOCK:
      return 10038;
    case EDESTADDRREQ:
      return 10039;
    case EMSGSIZE:
      return 10040;
    case EPROTOTYPE:
      return 10041;
    case ENOPROTOOPT:
      return 10042;
    case EPROTONOSUPPORT:
      return 10043;
    case EOPNOTSUPP:
      return 10045;
    case EAFNOSUPPORT:
      return 10047;
    case EADDRINUSE:
      return 10048;
    case EADDRNOTAVAIL:
      return 10049;
    case ENETDOWN:
      return 10050;
    case ENETUNREACH:
      return 10051;
    case ENETRESET:
      return 10052;
    case ECONNABORTED:
      return 10053;
    case ECONNRESET:
      return 10054;
    case EPIPE:
      return 10054;
    case ENOBUFS:
      return 10055;
    case EISCONN:
      return 10056;
    case ENOTCONN:
      return 10057;
    case ESHUTDOWN:
      return 10058;
    case ETIMEDOUT:
      return 10060;
    case ECONNREFUSED:
      return 10061;
    case EHOSTDOWN:
      return 10064;
    case EHOSTUNREACH:
      return 10065;
    case EPERM:
      return 10013;
    default:
      return 10000 + error;
  }
}

}  // namespace posix

WindowHandle CreateSocketWindow(SocketWindowClient* client) {
  Loop& loop = ThisThread();
  const WindowHandle w = loop.next_window++;
  loop.windows[w] = client;
  return w;
}

void DestroySocketWindow(WindowHandle window) {
  Loop& loop = ThisThread();
  loop.windows.erase(window);
  std::erase_if(loop.queue, [&](const Message& m) { return m.window == window; });
  std::erase_if(loop.selections, [&](const auto& e) { return e.second.window == window; });
}

bool WindowExists(WindowHandle window) { return window && ThisThread().windows.count(window) != 0; }

bool PostToWindow(WindowHandle window, unsigned message, uintptr_t wparam, intptr_t lparam) {
  if (!WindowExists(window)) return false;
  // The library's own post: an allocation failure here is the library's, and ends its call.
  ThisThread().queue.push_back({window, message, wparam, lparam});
  return true;
}

void RemoveQueuedMessages(WindowHandle window, unsigned message, uintptr_t wparam) {
  std::erase_if(ThisThread().queue, [&](const Message& m) {
    return m.window == window && m.message == message && m.wparam == wparam;
  });
}

void DefaultWindowHandling(WindowHandle window, unsigned message, uintptr_t, intptr_t) {
  // As on Windows, closing a window destroys it.
  if (message == kMsgClose) DestroySocketWindow(window);
}

PumpResult PumpOneMessage() {
  Loop& loop = ThisThread();
  if (loop.queue.empty()) posix::PollSockets(0);
  if (loop.queue.empty()) return loop.quit_pending ? PumpResult::kQuit : PumpResult::kEmpty;
  const Message m = loop.queue.front();
  loop.queue.pop_front();
  auto it = loop.windows.find(m.window);
  if (it != loop.windows.end()) {
    SocketWindowClient* client = it->second;
    if (!client->OnWindowMessage(m.message, m.wparam, m.lparam))
      DefaultWindowHandling(m.window, m.message, m.wparam, m.lparam);
  }
  return m.message == kMsgClose ? PumpResult::kClosed : PumpResult::kDispatched;
}

void WaitForInput(unsigned milliseconds) {
  if (posix::QueueHasMessages()) return;
  posix::PollSockets(static_cast<int>(milliseconds));
}

void PostQuit(int exit_code) {
  ThisThread().quit_pending = true;
  ThisThread().quit_code = exit_code;
}

}  // namespace zentrik::platform

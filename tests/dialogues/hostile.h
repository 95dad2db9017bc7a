#pragma once
// Servers that misbehave on purpose, as rows of a table: each replays a dialogue whose peer
// sends what no sound server sends, and says what the calls must then give: a clear code and
// text, at once (well before the time-out), with the process's peak memory grown by at most
// the row's ceiling. A row's calls check for themselves that the connection is gone where it
// must be (the peer of such a row ends with Close: a client that leaves bytes unread resets,
// so what a client reads only in part is a Flood, whose write the reset may cut short).

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "dialogue.h"

namespace zentrik::test::dialogue {

struct Hostile {
  Dialogue dialogue;
  int code = 0;       // the first non-zero code of the calls
  std::string error;  // the last-error text after that call
  std::size_t memory_ceiling = std::size_t{64} << 20;
  // How long the calls may take: well inside the time-out, unless the row's own work (a few
  // megabytes parsed byte by byte in the sanitizer build) needs longer.
  long max_milliseconds = kTimeoutSeconds * 1000 - 500;
};

inline void PrintTo(const Hostile& h, std::ostream* os) { *os << h.dialogue.name; }

// Protocol error codes that the public headers do not name.
constexpr int kSmtpProtocolError = 161;
constexpr int kNntpProtocolError = 181;
constexpr int kImapProtocolError = 311;

// The families' hostile rows.
std::vector<Hostile> HostileMessagingDialogues();
std::vector<Hostile> HostileNetServiceDialogues();
std::vector<Hostile> HostileReplyDialogues();
std::vector<Hostile> HostileCloseTailDialogues();
std::vector<Hostile> HostileDocumentDialogues();

}  // namespace zentrik::test::dialogue

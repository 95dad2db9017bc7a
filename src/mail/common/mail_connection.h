#pragma once
// Helpers that the mail and news engines share on top of the line client.

#include <string>
#include <string_view>

#include "transport/tcp_client.h"

namespace zentrik::mail {

// Closes the connection and drops what it still holds, keeping the error text: after an
// action that ended in the middle of a reply, what follows would otherwise be read as the
// next command's reply.
void DropConnection(TcpClient& client);

// The line without a CR that ended it (lines are cut at LF alone, so that a lone CR never
// starts a line of its own).
inline std::string_view WithoutTrailingCr(std::string_view line, bool complete) {
  if (complete && !line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// Sets the client to cut lines at LF, so that only an LF starts a new line.
void UseLfLines(TcpClient& client);

}  // namespace zentrik::mail

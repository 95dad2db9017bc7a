#pragma once
// What the web components' tests share: a reply with a body, and a peer that answers each
// request in turn on a connection of its own.

#include <string>
#include <vector>

#include "support/scripted_peer.h"

namespace zentrik::test {

inline std::string HttpReply(const std::string& status, const std::string& type,
                             const std::string& body) {
  return "HTTP/1.1 " + status + "\r\nContent-Type: " + type +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Serves one reply per request, in order, each on a connection that closes after it; the
// requests are kept in `requests` with their bodies.
inline void ServeHttpReplies(ScriptedPeer& peer, std::vector<std::string>& requests,
                             const std::vector<std::string>& replies) {
  for (size_t i = 0; i < replies.size(); ++i) {
    if (i > 0) peer.Accept();
    peer.Do([&requests](TestSocket& s) {
      std::string request;
      char c;
      while (request.find("\r\n\r\n") == std::string::npos && s.Receive(&c, 1) == 1)
        request.push_back(c);
      const size_t at = request.find("Content-Length: ");
      size_t length = at == std::string::npos ? 0 : std::stoul(request.substr(at + 16));
      while (length > 0 && s.Receive(&c, 1) == 1) {
        request.push_back(c);
        --length;
      }
      requests.push_back(request);
    });
    peer.Send(replies[i]).Close();
  }
  peer.Start();
}

}  // namespace zentrik::test

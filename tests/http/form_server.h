#pragma once
// A web server for the form tests: each request arrives on a connection of its own, is kept
// whole (head and Content-Length body) and gets the next reply of a list.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/scripted_peer.h"

namespace zentrik::test {

inline std::string ReadHttpRequest(TestSocket& s) {
  std::string request;
  char c;
  while (request.find("\r\n\r\n") == std::string::npos && s.Receive(&c, 1) == 1)
    request.push_back(c);
  size_t length = 0;
  if (const size_t at = request.find("Content-Length: "); at != std::string::npos)
    length = std::strtoul(request.c_str() + at + 16, nullptr, 10);
  std::string body(length, '\0');
  for (size_t got = 0; got < length;) {
    const long n = s.Receive(body.data() + got, length - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  return request + body;
}

inline std::string OkReply(const std::string& body = "done") {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// What a server sends to a request without Digest credentials.
inline std::string DigestChallenge() {
  return "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Digest realm=\"r\", nonce=\"n1\", "
         "qop=\"auth\"\r\nContent-Length: 0\r\n\r\n";
}

class FormServer {
 public:
  void Serve(const std::vector<std::string>& replies) {
    for (size_t i = 0; i < replies.size(); ++i) {
      if (i > 0) peer.Accept();
      peer.Do([this](TestSocket& s) { requests.push_back(ReadHttpRequest(s)); });
      peer.Send(replies[i]).Close();
    }
    peer.Start();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(peer.port()) + path;
  }
  // The body of request i (what follows the blank line).
  std::string Body(size_t i) const {
    const std::string& r = requests.at(i);
    return r.substr(r.find("\r\n\r\n") + 4);
  }
  std::string Head(size_t i) const {
    const std::string& r = requests.at(i);
    return r.substr(0, r.find("\r\n\r\n") + 2);
  }

  // Two calls that each ran a whole Digest handshake: requests 0 and 2 open it without
  // credentials, 1 and 3 answer it; each carries the body that contains `body_part`.
  void ExpectTwoHandshakes(const std::string& body_part) const {
    ASSERT_EQ(requests.size(), 4u);
    for (size_t i : {0u, 2u}) EXPECT_EQ(Head(i).find("Authorization:"), std::string::npos) << i;
    for (size_t i : {1u, 3u})
      EXPECT_NE(Head(i).find("Authorization: Digest "), std::string::npos) << i;
    for (size_t i = 0; i < 4; ++i) EXPECT_NE(Body(i).find(body_part), std::string::npos) << i;
  }

  ScriptedPeer peer;
  std::vector<std::string> requests;
};

}  // namespace zentrik::test

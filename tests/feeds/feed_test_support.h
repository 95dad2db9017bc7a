#pragma once
// What the feed component tests share: calls with several texts, indexed properties, and an
// HTTP peer that records each request with its body.

#include <cstdint>
#include <string>
#include <vector>

#include "support/component_harness.h"
#include "support/scripted_peer.h"

namespace zentrik::test {

inline int64_t TextArg(const std::string& s) {
  return static_cast<int64_t>(reinterpret_cast<intptr_t>(s.c_str()));
}

// Drives the indexed properties and two-text methods that the harness has no call for.
struct FeedCalls {
  EntryPoints entry;
  zk_object* object;

  std::string Get(int id, int index) {
    int length = 0;
    const int64_t v = entry.get(object, id, index, &length);
    const auto* p = reinterpret_cast<const char*>(static_cast<intptr_t>(v));
    return p ? std::string(p) : std::string();
  }
  int GetInt(int id, int index) { return static_cast<int>(entry.get(object, id, index, nullptr)); }
  int Set(int id, int index, const std::string& text) {
    return entry.set(object, id, index, TextArg(text), 0);
  }
  int SetInt(int id, int index, int value) { return entry.set(object, id, index, value, 0); }
  int Call2(int id, const std::string& a, const std::string& b) {
    int64_t values[2] = {TextArg(a), TextArg(b)};
    int lengths[2] = {0, 0};
    return entry.run(object, id, 2, values, lengths);
  }
  int Call3(int id, const std::string& a, const std::string& b, const std::string& c) {
    int64_t values[3] = {TextArg(a), TextArg(b), TextArg(c)};
    int lengths[3] = {0, 0, 0};
    return entry.run(object, id, 3, values, lengths);
  }
  int CallAnswer(int id, const std::string& a, std::string* answer) {
    int64_t values[2] = {TextArg(a), 0};
    int lengths[2] = {0, 0};
    const int rc = entry.run(object, id, 2, values, lengths);
    const auto* p = reinterpret_cast<const char*>(static_cast<intptr_t>(values[1]));
    *answer = p ? p : "";
    return rc;
  }
};

inline std::string HttpReply(const std::string& status, const std::string& type,
                             const std::string& body) {
  std::string head = "HTTP/1.1 " + status + "\r\n";
  if (!type.empty()) head += "Content-Type: " + type + "\r\n";
  return head + "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
         body;
}

// Serves one reply per request, in order; each request (head and body) lands in `requests`.
inline void ServeHttp(ScriptedPeer& peer, const std::vector<std::string>& replies,
                      std::vector<std::string>& requests) {
  for (size_t i = 0; i < replies.size(); ++i) {
    if (i > 0) peer.Accept();
    peer.Do([&requests](TestSocket& s) {
      std::string request;
      char c;
      while (request.find("\r\n\r\n") == std::string::npos && s.Receive(&c, 1) == 1)
        request.push_back(c);
      size_t length = 0;
      const size_t at = request.find("Content-Length: ");
      if (at != std::string::npos) length = std::stoul(request.substr(at + 16));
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

inline std::string HeaderValue(const std::string& request, const std::string& name) {
  const size_t at = request.find("\r\n" + name + ": ");
  if (at == std::string::npos) return "<none>";
  const size_t start = at + name.size() + 4;
  return request.substr(start, request.find("\r\n", start) - start);
}

inline std::string BodyOf(const std::string& request) {
  const size_t at = request.find("\r\n\r\n");
  return at == std::string::npos ? std::string() : request.substr(at + 4);
}

}  // namespace zentrik::test

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zentrik::test {

inline std::string FeedTempPath(const std::string& name) {
  const char* dir = std::getenv("TEMP");
  if (!dir) dir = std::getenv("TMPDIR");
  return std::string(dir ? dir : "/tmp") + "/" + name;
}

inline std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline bool HttpTextArg(int id, int index, int header, int redirect, int set_cookie, int transfer,
                        int status, int connection_status, int connected, int disconnected,
                        int error) {
  const int plain = id % ZK_WIDE;
  if (plain == header) return true;
  if (plain == redirect) return index == 0;
  if (plain == set_cookie) return index < 5;
  if (plain == transfer) return index == 3;
  if (plain == status || plain == connection_status) return index == 0 || index == 2;
  if (plain == connected || plain == disconnected || plain == error) return index == 1;
  return false;
}

}  // namespace zentrik::test

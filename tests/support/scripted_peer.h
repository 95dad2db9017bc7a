#pragma once
// The peer that every protocol's tests talk to: a script of steps (expect these bytes, send
// those, close) run on a thread of the test process, listening on 127.0.0.1 at a port the
// system chooses. Separate Send steps are separate writes; an Expect between them is the way
// to make sure the client has seen the first part before the second goes out.
//
//   ScriptedPeer peer;
//   peer.Send("220 ready\r\n").Expect("QUIT\r\n").Send("221 bye\r\n").Close();
//   peer.Start();
//   ... connect to peer.port() ...
//   EXPECT_EQ(peer.Finish(), "");

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/test_socket.h"

namespace zentrik::test {

class ScriptedPeer {
 public:
  ScriptedPeer();
  ~ScriptedPeer();
  ScriptedPeer(const ScriptedPeer&) = delete;
  ScriptedPeer& operator=(const ScriptedPeer&) = delete;

  // Reads until exactly these bytes have arrived; anything else fails the script.
  ScriptedPeer& Expect(std::string bytes);
  // Reads and discards this many bytes.
  ScriptedPeer& Skip(size_t count);
  // One write.
  ScriptedPeer& Send(std::string bytes);
  // An orderly close of this connection (the script may accept another one).
  ScriptedPeer& Close();
  // A reset close.
  ScriptedPeer& Abort();
  // Reads until the client closes; what arrived meanwhile is kept in received().
  ScriptedPeer& ExpectClose();
  // Sends back everything that arrives until the client closes or resets the connection.
  ScriptedPeer& Echo();
  // Accepts the next connection (the first one is accepted when the script starts).
  ScriptedPeer& Accept();
  // Runs a function on the peer's thread with the connection (for unusual steps).
  ScriptedPeer& Do(std::function<void(TestSocket&)> step);

  // Listens (on 127.0.0.1, or on ::1) and runs the script on its own thread.
  void Start(bool ipv6 = false);
  uint16_t port() const { return port_; }
  // Waits for the script to end (or closes the listener when it is stuck in an accept);
  // returns the failures, empty when the script ran through.
  std::string Finish();
  // Everything that arrived, over all connections.
  std::string received();

 private:
  struct Step {
    enum class Kind { kExpect, kSkip, kSend, kClose, kAbort, kExpectClose, kEcho, kAccept, kDo };
    explicit Step(Kind k, std::string b = {}, size_t c = 0)
        : kind(k), bytes(std::move(b)), count(c) {}
    Kind kind;
    std::string bytes;
    size_t count = 0;
    std::function<void(TestSocket&)> action;
  };
  ScriptedPeer& Add(Step step);
  void Run();
  bool RunStep(const Step& step, TestSocket& connection);
  bool ReadExactly(TestSocket& connection, size_t count, std::string* out);
  void Failure(std::string text);

  std::vector<Step> steps_;
  TestSocket listener_;
  uint16_t port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::string failures_;
  std::string received_;
};

}  // namespace zentrik::test

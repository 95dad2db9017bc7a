/*
 * Records a list of steps, then plays them against one client connection at a time on a separate
 * thread. The builder calls append to steps_, Start opens the listener and launches Run, and Run
 * hands each step to RunStep until one fails. Finish joins the thread and returns the collected
 * failures. Steps must be added before Start, because the thread reads steps_ without a lock;
 * mutex_ guards just failures_ and received_, which both threads touch.
 */
#include "support/scripted_peer.h"

#include <utility>

namespace zentrik::test {
namespace {
// Long enough for a slow run under Wine, short enough that a broken test ends.
constexpr int kStepTimeoutMs = 20000;

// A client that neither reads nor closes fails the step it stalls, in either direction,
// rather than hold the whole test program.
void Prepare(TestSocket& connection) {
  connection.SetReceiveTimeout(kStepTimeoutMs);
  connection.SetSendTimeout(kStepTimeoutMs);
  connection.SetNoDelay();
}
}  // namespace

ScriptedPeer::ScriptedPeer() = default;

// Joins the thread before the members it uses are destroyed.
ScriptedPeer::~ScriptedPeer() { Finish(); }

ScriptedPeer& ScriptedPeer::Add(Step step) {
  steps_.push_back(std::move(step));
  return *this;
}

ScriptedPeer& ScriptedPeer::Expect(std::string bytes) {
  return Add(Step(Step::Kind::kExpect, std::move(bytes)));
}
ScriptedPeer& ScriptedPeer::Skip(size_t count) { return Add(Step(Step::Kind::kSkip, {}, count)); }
ScriptedPeer& ScriptedPeer::Send(std::string bytes) {
  return Add(Step(Step::Kind::kSend, std::move(bytes)));
}
ScriptedPeer& ScriptedPeer::Close() { return Add(Step(Step::Kind::kClose)); }
ScriptedPeer& ScriptedPeer::Abort() { return Add(Step(Step::Kind::kAbort)); }
ScriptedPeer& ScriptedPeer::ExpectClose() { return Add(Step(Step::Kind::kExpectClose)); }
ScriptedPeer& ScriptedPeer::Echo() { return Add(Step(Step::Kind::kEcho)); }
ScriptedPeer& ScriptedPeer::Accept() { return Add(Step(Step::Kind::kAccept)); }
ScriptedPeer& ScriptedPeer::Do(std::function<void(TestSocket&)> step) {
  Step s(Step::Kind::kDo);
  s.action = std::move(step);
  return Add(std::move(s));
}

void ScriptedPeer::Start(bool ipv6) {
  listener_ = ipv6 ? TestSocket::ListenIPv6() : TestSocket::Listen();
  // On failure no thread starts and port_ stays 0; the reason comes back from Finish.
  if (!listener_.valid()) {
    Failure("cannot listen");
    return;
  }
  port_ = listener_.port();
  thread_ = std::thread([this] { Run(); });
}

std::string ScriptedPeer::Finish() {
  // The join comes first because the thread may still be accepting on listener_. A repeated call,
  // such as the destructor's after a test's own, finds nothing to join and returns the same text.
  if (thread_.joinable()) thread_.join();
  listener_.Close();
  std::lock_guard<std::mutex> lock(mutex_);
  return failures_;
}

std::string ScriptedPeer::received() {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

// Takes mutex_ itself, so a caller must not already hold it. Several failures are joined with ";
// ".
void ScriptedPeer::Failure(std::string text) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!failures_.empty()) failures_ += "; ";
  failures_ += text;
}

void ScriptedPeer::Run() {
  TestSocket connection = listener_.Accept(kStepTimeoutMs);
  if (!connection.valid()) {
    Failure("no connection");
    return;
  }
  Prepare(connection);
  for (size_t i = 0; i < steps_.size(); ++i) {
    if (!RunStep(steps_[i], connection)) {
      // Steps are numbered from 1, so steps_[0] is reported as step 1. A failed Expect leaves two
      // entries: the mismatch and then this one.
      Failure("step " + std::to_string(i + 1) + " failed");
      return;
    }
  }
}

bool ScriptedPeer::ReadExactly(TestSocket& connection, size_t count, std::string* out) {
  char buffer[65536];
  while (out->size() < count) {
    // Never asks for more than the step still needs, so bytes meant for the next step stay in the
    // socket. For a count of 70000 the first read asks for at most 65536 bytes.
    const size_t want = std::min(sizeof(buffer), count - out->size());
    const long n = connection.Receive(buffer, want);
    if (n <= 0) return false;
    out->append(buffer, static_cast<size_t>(n));
    std::lock_guard<std::mutex> lock(mutex_);
    // Kept chunk by chunk, so received() also shows what arrived before a step failed.
    received_.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

bool ScriptedPeer::RunStep(const Step& step, TestSocket& connection) {
  switch (step.kind) {
    case Step::Kind::kExpect: {
      std::string got;
      // Compares after the full length has arrived or reading has stopped, so a shorter wrong
      // reply is reported when the client closes or the time limit passes.
      const bool complete = ReadExactly(connection, step.bytes.size(), &got);
      if (complete && got == step.bytes) return true;
      Failure("expected \"" + step.bytes + "\", got \"" + got + "\"");
      return false;
    }
    case Step::Kind::kSkip: {
      std::string got;
      return ReadExactly(connection, step.count, &got);
    }
    case Step::Kind::kSend:
      return connection.SendAll(step.bytes);
    case Step::Kind::kClose:
      connection.Close();
      return true;
    case Step::Kind::kAbort:
      connection.Abort();
      return true;
    case Step::Kind::kExpectClose:
    case Step::Kind::kEcho: {
      char buffer[65536];
      for (;;) {
        const long n = connection.Receive(buffer, sizeof(buffer));
        if (n == 0) return true;
        // An echo has nothing to expect: a client that resets the connection ends it too.
        if (n < 0) return step.kind == Step::Kind::kEcho;
        {
          // The lock ends with this block, so a slow SendAll below does not hold up a caller of
          // received().
          std::lock_guard<std::mutex> lock(mutex_);
          received_.append(buffer, static_cast<size_t>(n));
        }
        if (step.kind == Step::Kind::kEcho && !connection.SendAll({buffer, static_cast<size_t>(n)}))
          return false;
      }
    }
    case Step::Kind::kAccept:
      // The assignment closes the previous connection. The new socket needs its own time limits,
      // hence the second Prepare.
      connection = listener_.Accept(kStepTimeoutMs);
      if (!connection.valid()) return false;
      Prepare(connection);
      return true;
    case Step::Kind::kDo:
      step.action(connection);
      return true;
  }
  return false;
}

}  // namespace zentrik::test

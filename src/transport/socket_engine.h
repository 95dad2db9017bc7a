#pragma once
// Root of every network engine: the hidden window that receives the socket's notifications,
// the one wait step on which every blocking operation loops, the time-out and its deadline,
// interruption, the local address, buffer sizes, IPv6 resolution, the transcript and the
// root socket settings of the Config chain.
//
// The library starts no thread: an engine lives on the thread that created it, and its
// notifications arrive as messages in that thread's queue, whoever pumps it.

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/auth/auth_exchange.h"
#include "framework/engine_base.h"
#include "platform/message_loop.h"
#include "platform/socket.h"
#include "transport/transcript.h"

namespace zentrik {

// Socket-layer result codes shared by the transport engines.
enum TransportCode : int {
  kRemotePortBusy = 100,
  kRemoteHostBusy = 101,
  kInvalidAddress = 102,
  kAlreadyConnected = 104,
  kLocalPortBusy = 106,
  kLocalHostBusy = 107,
  kMaxLineLengthBusy = 112,
  kPortZero = 116,
  kFirewallFailed = 118,
  kBadConnectionId = 126,
  kLocalFileError = 302,
  kNeedsTimeout = 702,
  kBusy = 703,
};

// A dotted IPv4 address, else the first address of a name look-up. 0 or the look-up's code;
// 10093 (sockets not started) counts as success with no address. `address` is 0 unless found.
int ResolveHostIPv4(std::string_view host, uint32_t* address);

class SocketEngine : public EngineBase, public platform::SocketWindowClient {
 public:
  SocketEngine();
  ~SocketEngine() override;

  // Sets the defaults and makes the window once. Reports success even without a window: such
  // an engine fails at its first request for notifications.
  int Init();

  // Timeout in the component's unit (seconds, or milliseconds with TimeoutInMilliseconds).
  int SetTimeout(int value);
  int GetTimeout() const;
  // Arms the deadline from a nonzero time-out (0 means none) and returns it.
  uint64_t ArmDeadline();
  // Arms it again after a send or a delivery, unless the time-out measures the whole action.
  void RearmDeadlineAfterActivity() {
    if (!absolute_timeout_) ArmDeadline();
  }
  void ClearDeadline() { deadline_ = 0; }
  uint64_t deadline() const { return deadline_; }

  // Interruption: a pending interrupt ends the running (or next) wait step.
  void Interrupt() {
    interrupt_pending_ = true;
    interrupted_ = false;
  }
  void ClearInterrupt() { interrupt_pending_ = false; }
  bool interrupt_pending() const { return interrupt_pending_; }
  // True once the running action was cut short by an interruption (the "interrupted" flag
  // that protocol engines test after a wait); cleared when an action starts.
  bool interrupted() const { return interrupted_; }
  void set_interrupted(bool v) { interrupted_ = v; }

  // The single place where the library blocks: true to go on waiting, false to stop (the
  // caller then ends its action with 301).
  virtual bool WaitStep(unsigned wait_ms, platform::WindowHandle window);
  // One step with the engine's own settings.
  bool WaitStep() { return WaitStep(select_wait_, window_); }
  // Handles the thread's messages that are already queued: wait steps of 0 ms, at most
  // `most` of them, ending early once the queue is empty. False when a step ended the wait.
  bool DispatchQueued(int most);
  // Runs wait steps until `done` holds; 0, or 301 when a step ended the wait.
  template <class Done>
  int WaitUntil(Done&& done) {
    while (!done()) {
      if (!WaitStep()) return kInterrupted;
    }
    return 0;
  }

  // Local address.
  virtual std::string GetLocalHost();
  virtual int SetLocalHost(std::string_view text);
  int ResolveIPv6(std::string_view host, platform::SocketAddress* out, int flags,
                  platform::SocketType type);

  int SetInBufferSize(int size);
  int SetOutBufferSize(int size);
  int in_buffer_size() const { return in_buffer_size_; }
  int out_buffer_size() const { return out_buffer_size_; }

  int Config(ConfigRequest& request, ConfigAnswer& answer) override;

  // Uses another engine's window (the accepted connections of a server): its messages reach
  // that engine, and this one never destroys it. Called before Init.
  void ShareWindowOf(const SocketEngine& owner) {
    window_ = owner.window_;
    window_shared_ = true;
  }

  // Transcript of the connection (RecordToFile).
  Transcript& transcript() { return transcript_; }

  // Accessors for the engines above.
  platform::WindowHandle window() const { return window_; }
  platform::SocketHandle socket() const { return socket_; }
  bool use_ipv6() const { return use_ipv6_; }
  void set_use_ipv6(bool v) { use_ipv6_ = v; }
  unsigned select_wait() const { return select_wait_; }
  int timeout_ms() const { return timeout_ms_; }
  bool timeout_in_milliseconds() const { return milliseconds_; }
  uint32_t local_ipv4() const { return local_ipv4_; }
  const platform::SocketAddress& local_ipv6() const { return local_ipv6_; }
  const std::string& kerberos_spn() const { return kerberos_spn_; }
  bool use_system_sspi() const { return auth_.use_system_sspi; }
  // The authentication state of the protocol engines and the firewall (NTLM, Negotiate):
  // the system packages with UseSystemSSPI, else the built-in NTLM.
  auth::AuthExchange& auth() { return auth_; }
  int BeginAuth(std::string_view package, std::string_view user, std::string_view password) {
    return auth_.Begin(package, user, password, mutable_error_text());
  }
  // out := the next token in base64 for the challenge (the first one for an empty challenge).
  int MakeAuthToken(std::string& out, std::string_view package, std::string_view target,
                    std::string_view base64_challenge) {
    return auth_.MakeAuthToken(out, package, target, base64_challenge, mutable_error_text());
  }
  int qos_traffic_type() const { return qos_traffic_type_; }

  void OnDestroyRequested() override;

 protected:
  // The root's handling of a message that is not the engine's own socket notification: true
  // when it was handled (result 0), false for the system's default handling.
  virtual bool WindowProc(unsigned message, uintptr_t wparam, intptr_t lparam);
  // Posts the engine's own notification to itself, so that buffered data is delivered by the
  // next pump of the queue. False when the queue had no room for it.
  bool PostToSelf(unsigned message, uintptr_t wparam, unsigned event);

  platform::SocketHandle socket_ = platform::kNoSocket;

 private:
  bool OnWindowMessage(unsigned message, uintptr_t wparam, intptr_t lparam) final;
  bool StopWait(std::string_view text);

  platform::WindowHandle window_ = 0;
  bool window_shared_ = false;
  int timeout_ms_ = 0;
  uint64_t deadline_ = 0;
  unsigned select_wait_ = 20;
  int in_buffer_size_ = 65536;
  int out_buffer_size_ = 65536;
  bool milliseconds_ = false;
  uint32_t local_ipv4_ = 0;
  platform::SocketAddress local_ipv6_ = platform::SocketAddress::AnyIPv6();
  bool use_ipv6_ = false;
  bool absolute_timeout_ = false;
  bool interrupt_pending_ = false;
  bool interrupted_ = false;
  bool in_dispatch_ = false;
  bool queue_was_empty_ = false;  // the last wait step found no message
  bool ignore_external_events_ = false;
  std::string kerberos_spn_;
  int qos_traffic_type_ = 0;
  Transcript transcript_;
  auth::AuthExchange auth_;

  friend struct SocketEngineSettings;
};

}  // namespace zentrik

// The action runner of the LDAP engine: starts each action (binding first when needed),
// refuses a second one while one runs, and waits for its answer in blocking use.
#include "framework/config_table.h"
#include "netservices/ldap/ldap_engine.h"

namespace zentrik::ldap {
namespace {

constexpr int kLdapPort = 389;
constexpr unsigned kSingleResultWaitMs = 200;
constexpr char kTextLost[] = "Remote host disconnected.";

}  // namespace

LdapEngine::LdapEngine() {
  RaiseConnectionEvents({kConnected, kDisconnected, kError, kConnectionStatus});
  Init();
  // Messages are framed by their BER lengths, so received bytes arrive as raw chunks.
  SetEol({});
  SetRemotePort(kLdapPort);
}

LdapEngine::~LdapEngine() = default;

int LdapEngine::CheckNotBusy() {
  if (!busy_with_action()) return 0;
  ClearError();
  return Fail(kLdapBusy, kTextBusy);
}

// The result is stored before EndAction because WaitForAction reads it once the action is no
// longer busy. CheckRspAuth calls this ahead of SetConnected(false), so the disconnect finds no
// running action to mark as lost and the SASL code survives.
void LdapEngine::FailAction(int code, std::string_view text) {
  action_result_ = code;
  action_text_.assign(text);
  EndAction();
}

int LdapEngine::Perform(LdapAction action) {
  // A running action keeps its cookie and its request fields.
  if (const int code = CheckNotBusy()) return code;
  ClearError();
  // Cleared before BuildPagedControl, so the control is not built from the cookie of an earlier
  // search.
  paging_cookie_.clear();
  if (const int code = BuildPagedControl()) return code;
  // A closed connection turns one call into two: a search first runs a whole Perform(kBind), wait
  // included, and then starts itself. The inner call does not nest again, because its own action
  // is kBind.
  if (!IsConnected() && action != LdapAction::kBind && action != LdapAction::kUnbind) {
    const int code = Perform(LdapAction::kBind);
    if (code == kInterrupted) return code;
    if (code != 0) {
      EndAction();
      return code;
    }
    ClearError();
  }
  if (const int code = StartAction(action); code != 0) {
    EndAction();
    return code;
  }
  return WaitForAction();
}

// Clears the outcome of the previous action before any request goes out, since WaitForAction later
// judges this action by connection_lost_ and action_result_.
int LdapEngine::StartAction(LdapAction action) {
  action_ = action;
  connection_lost_ = false;
  action_result_ = 0;
  action_text_.clear();
  ArmDeadline();
  ClearInterrupt();
  result_dn_.clear();
  result_description_.clear();
  result_code_ = 0;
  switch (action) {
    case LdapAction::kBind:
      if (!IsConnected()) {
        // Bytes of an earlier connection are no part of this one.
        rx_.clear();
        rx_offset_ = 0;
        if (const int code = ConnectAndWait()) return code;
      }
      action_ = LdapAction::kBind;
      // Empty credentials mark the first step of a SASL exchange: the digest and GSS steps start
      // over when they see none. SaslStep must run before BuildRequest, which sends what it leaves
      // here.
      sasl_credentials_.clear();
      if (const int code = SaslStep()) return code;
      return BuildRequest(action);
    // LDAP defines no answer to an unbind, so the action ends as soon as the request is built and
    // the connection is closed even if that failed. Without a connection there is nothing to send
    // and the result is 0.
    case LdapAction::kUnbind:
      if (IsConnected()) {
        const int code = BuildRequest(action);
        EndAction();
        SetConnected(false);
        return code;
      }
      EndAction();
      return 0;
    case LdapAction::kSearch:
      if (const int code = BuildRequest(action)) return code;
      // Reading stops once the search is sent; WaitForNextResult turns it on again when the caller
      // asks for a result.
      if (single_result_mode) ChangeAcceptData(false);
      return 0;
    // An abandon has no answer either, so the action ends here and WaitForAction finds nothing to
    // wait for.
    case LdapAction::kAbandon: {
      const int code = BuildRequest(action);
      EndAction();
      return code;
    }
    default:
      return BuildRequest(action);
  }
}

int LdapEngine::WaitForAction() {
  set_last_error_code(0);
  // With no positive timeout the call returns without waiting. A search in single result mode also
  // returns at once but stays busy, because its results are fetched later through GetResultDN.
  if (GetTimeout() <= 0 || (single_result_mode && action_ == LdapAction::kSearch)) {
    if (!single_result_mode || action_ != LdapAction::kSearch) EndAction();
    return 0;
  }
  ActionScope scope(*this);
  ArmDeadline();
  while (busy_with_action()) {
    if (!WaitStep()) {
      const std::string text = last_error_text().empty() ? "Timeout." : last_error_text();
      return Fail(kInterrupted, text);
    }
  }
  // A lost connection is tested first, so it is reported as kInterrupted even if a result code was
  // stored as well.
  if (connection_lost_) return Fail(kInterrupted, kTextLost);
  if (action_result_ != 0) return Fail(action_result_, action_text_);
  return 0;
}

int LdapEngine::Disconnect() {
  if (busy_with_action()) {
    // Set before EndAction, so that a caller still inside WaitForAction gets the disconnect text
    // instead of success.
    connection_lost_ = true;
    EndAction();
  }
  return SetConnected(false);
}

void LdapEngine::OnDisconnectedResult(int code) {
  // Whatever was awaited will not come on this connection.
  if (busy_with_action()) {
    connection_lost_ = true;
    EndAction();
  }
  TcpClient::OnDisconnectedResult(code);
}

// Turns reading on and waits until it is turned off again or the search ends. Reading off means a
// result is ready, even if the action has ended meanwhile; an ended action with reading still on
// means there are no more results, and the answer is false.
bool LdapEngine::WaitForNextResult() {
  if (action_ != LdapAction::kSearch || !IsConnected()) return false;
  set_last_error_code(0);
  ArmDeadline();
  ChangeAcceptData(true);
  OnDataIn({}, false);
  while (busy_with_action() && accept_data()) {
    if (!WaitStep(kSingleResultWaitMs, window())) {
      set_last_error_code(kInterrupted);
      return false;
    }
  }
  return busy_with_action() || !accept_data();
}

// In single result mode this getter moves the search forward: each call waits for another result,
// so a caller that needs the DN twice must keep a copy. An empty DN is also what a timeout or the
// end of the search gives.
const std::string& LdapEngine::GetResultDN() {
  if (single_result_mode && !WaitForNextResult()) result_dn_.clear();
  return result_dn_;
}

namespace {
struct LdapSettings {
  // Shared by AuthMechanism and AuthScheme, so both names read and write the same value.
  static int Mechanism(LdapEngine& e, ConfigRequest& r, ConfigAnswer& a) {
    if (r.is_query) return e.AnswerInt(a, static_cast<int>(e.auth_mechanism()));
    e.SetAuthMechanism(ParseInt(r.value));
    return 0;
  }
  static inline const Setting<LdapEngine> kTable[] = {
      BoolSetting<LdapEngine, &LdapEngine::include_search_references>("IncludeSearchReferences"),
      {"AuthMechanism", &Mechanism},
      {"AuthScheme", &Mechanism},
      BoolSetting<LdapEngine, &LdapEngine::single_result_mode>("SingleResultMode"),
  };
};
}  // namespace

int LdapEngine::Config(ConfigRequest& request, ConfigAnswer& answer) {
  return RunSettings(*this, LdapSettings::kTable, request, answer,
                     [&] { return TcpClient::Config(request, answer); });
}

}  // namespace zentrik::ldap

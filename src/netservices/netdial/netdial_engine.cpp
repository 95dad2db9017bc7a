// The remote-access actions: the common frame, dialling and its progress reports, hanging
// up, the lists, and creating and deleting phone-book entries.
#include "netservices/netdial/netdial_engine.h"

#include <vector>

namespace zentrik::netdial {
namespace {

constexpr int kInvalidHandle = 6;    // the connection is gone
constexpr int kInvalidName = 123;    // a name the phone book rejects
constexpr int kEntryNotFound = 623;  // the phone book has no such entry
constexpr int kInvalidParameter = 87;
constexpr int kPortDisconnected = 628;
constexpr int kInteractiveMode = 703;
constexpr int kUserDisconnected = 631;
constexpr unsigned kHangUpPollMs = 100;
constexpr size_t kEntryNameLimit = 256;

constexpr uint32_t kOptionSoftwareCompression = 0x200;
constexpr uint32_t kOptionRemoteDefaultGateway = 0x10;
constexpr uint32_t kOptionSpecificNameServers = 0x4;
constexpr uint32_t kOptionSpecificIpAddress = 0x2;
constexpr uint32_t kProtocolIp = 4;
constexpr uint32_t kFramingPpp = 1;

bool IsPausedState(int state) { return state >= 0x1000 && state <= 0x1003; }
bool IsErrorState(int state) { return state >= 601 && state <= 752; }
bool IsZero(const std::array<uint8_t, 4>& a) { return !a[0] && !a[1] && !a[2] && !a[3]; }

}  // namespace

int NetDialEngine::Init() {
  SocketEngine::Init();
  callback_number_.clear();
  domain_.clear();
  password_.clear();
  phone_book_.clear();
  entry_name_.clear();
  phone_number_.clear();
  user_name_.clear();
  connection_ = dial_handle_ = 0;
  dial_event_message_ = platform::DialEventMessage();
  ResetEntry();
  interactive_dial_ = false;
  dial_options_ = 1;
  use_remote_default_gateway_ = true;
  vpn_type_ = 0;
  return 1;
}

int NetDialEngine::Store(std::string& field, std::string_view value, size_t limit) {
  field = std::string(value.substr(0, limit));
  return 0;
}

void NetDialEngine::ResetEntry() { entry_ = platform::RasEntry(); }

int NetDialEngine::SetEntryName(std::string_view name) {
  Store(entry_name_, name, kEntryNameLimit);
  const platform::RemoteAccessCalls& ras = platform::RemoteAccess();
  if (entry_name_.empty()) {
    ResetEntry();
    if (ras.get_entry_properties) ras.get_entry_properties(Book(), "", &entry_);
    return 0;
  }
  if (!ras.get_entry_properties) return 0;
  // A name the phone book does not know keeps the record of the previous entry.
  platform::RasEntry scratch;
  if (ras.get_entry_properties(Book(), entry_name_.c_str(), &scratch) == 0)
    entry_ = std::move(scratch);
  return 0;
}

int NetDialEngine::Unavailable() { return Fail(kRasUnavailable, "Can't load the RAS library."); }

int NetDialEngine::RunAction(Action action) {
  const platform::RemoteAccessCalls& ras = platform::RemoteAccess();
  if (!ras.loaded) return Unavailable();
  ArmDeadline();
  if (action_ != Action::kNone) return Fail(kBusyAction, "Busy performing current action.");
  last_result_ = 0;
  ClearError();
  int code = 0;
  switch (action) {
    case Action::kDial:
      code = Dial();
      break;
    case Action::kHangUp:
      code = HangUp();
      break;
    case Action::kListEntries:
      code = ListEntries();
      break;
    case Action::kListConnections:
      code = ListConnections();
      break;
    case Action::kListDevices:
      code = ListDevices();
      break;
    case Action::kCreateEntry:
      code = CreateEntry();
      break;
    case Action::kDeleteEntry:
      code = DeleteEntry();
      break;
    case Action::kNone:
      break;
  }
  action_ = Action::kNone;
  if (code != 0 && code == last_result_) {
    const std::string description = RasErrorText(code);
    mutable_error_text() = description;
  }
  return code;
}

int NetDialEngine::DialWithDialog() {
  const bool saved = interactive_dial_;
  interactive_dial_ = true;
  const int code = RunAction(Action::kDial);
  interactive_dial_ = saved;
  return code;
}

int NetDialEngine::Dial() {
  const platform::RemoteAccessCalls& ras = platform::RemoteAccess();
  action_ = Action::kDial;
  hang_up_flag_ = false;
  platform::RasDialParams params;
  if (!entry_name_.empty()) {
    params.entry_name = entry_name_;
    if (ras.get_credentials) {
      platform::RasCredentials c;
      c.mask = platform::kRasCredentialUser | platform::kRasCredentialPassword |
               platform::kRasCredentialDomain;
      last_result_ = ras.get_credentials(Book(), entry_name_.c_str(), &c);
      if (last_result_ == 0) {
        if (c.mask & platform::kRasCredentialUser) params.user_name = c.user_name;
        if (c.mask & platform::kRasCredentialPassword) params.password = c.password;
        if (c.mask & platform::kRasCredentialDomain) params.domain = c.domain;
      }
    } else if (ras.get_entry_dial_params) {
      last_result_ = ras.get_entry_dial_params(Book(), &params);
    } else {
      return Unavailable();
    }
  } else {
    params.phone_number = phone_number_;
    params.callback_number = callback_number_;
    params.user_name = user_name_;
    params.password = password_;
    params.domain = domain_;
  }
  if (last_result_ != 0) return last_result_;
  finished_ = false;
  connected_ = false;
  last_state_ = 0;
  dial_handle_ = 0;
  if (interactive_dial_) return DialThroughDialog();
  if (!ras.dial) return Unavailable();
  platform::RasHandle handle = 0;
  const uint32_t options = dial_options_;
  const int started = ras.dial(options ? &options : nullptr, Book(), params, window(), &handle);
  if (started != 0) {
    last_result_ = started;
    if (handle && ras.hang_up) ras.hang_up(handle);
    dial_handle_ = 0;
    return started;
  }
  dial_handle_ = handle;
  bool wait_failed = false;
  while (!finished_) {
    if (hang_up_flag_) break;
    if (!WaitStep()) {
      wait_failed = true;
      break;
    }
    platform::RasConnectionStatus status;
    if (ras.get_connect_status && ras.get_connect_status(dial_handle_, &status) == 0 &&
        status.state == kStateConnected) {
      connected_ = true;
      finished_ = true;
    }
  }
  // The attempt goes on after a cut-short wait: its handle is kept for HangUp.
  connection_ = dial_handle_;
  if (last_result_ != 0) return last_result_;
  if (wait_failed) return kInterrupted;
  return EndUnconnected();
}

// A dial that ended without connecting and without a reported error still failed.
int NetDialEngine::EndUnconnected() {
  if (connected_) return 0;
  if (last_state_ == kStateDisconnected)
    last_result_ = kPortDisconnected;
  else if (IsPausedState(last_state_))
    last_result_ = kInteractiveMode;
  else if (IsErrorState(last_state_))
    last_result_ = last_state_;
  return last_result_;
}

int NetDialEngine::DialThroughDialog() {
  const platform::RemoteAccessCalls& ras = platform::RemoteAccess();
  if (!ras.dial_dialog) return Unavailable();
  int error = 0;
  const char* phone = phone_number_.empty() ? nullptr : phone_number_.c_str();
  switch (ras.dial_dialog(Book(), entry_name_.c_str(), phone, &error)) {
    case platform::DialogResult::kNoLibrary:
      return Unavailable();
    case platform::DialogResult::kNoFunction:
      return Fail(kRasUnavailable, "Can't load the RasDialDlg function.");
    case platform::DialogResult::kConnected:
      return 0;
    case platform::DialogResult::kFailed:
      // A dialog closed without an error was cancelled by the user.
      last_result_ = error != 0 ? error : kUserDisconnected;
      return last_result_;
  }
  return 0;
}

bool NetDialEngine::WindowProc(unsigned message, uintptr_t wparam, intptr_t lparam) {
  if (message != dial_event_message_) return SocketEngine::WindowProc(message, wparam, lparam);
  const int state = static_cast<int>(wparam);
  const int error = static_cast<int>(lparam);
  last_state_ = state;
  if (state == kStateConnected) connected_ = true;
  const std::string state_text = RasErrorText(state);
  std::string error_text = "OK";
  if (error != 0) {
    error_text = RasErrorText(error);
    last_result_ = error;
  }
  FireDialStatus(state, error, state_text, error_text);
  const platform::RemoteAccessCalls& ras = platform::RemoteAccess();
  if (state == kStateConnected || state == kStateDisconnected) finished_ = true;
  if (IsPausedState(state) || IsErrorState(state) || error != 0) {
    if (ras.hang_up && dial_handle_) ras.hang_up(dial_handle_);
    finished_ = true;
  }
  return true;
}

void NetDialEngine::FireDialStatus(int state, int error, std::string_view state_text,
                                   std::string_view error_text) {
  Raise(kNetDialStatus, {EventArg::Int(state), EventArg::Int(error), EventArg::Text(state_text),
                         EventArg::Text(error_text)});
}

int NetDialEngine::HangUp() {
  const platform::RemoteAccessCalls& ras = platform::RemoteAccess();
  action_ = Action::kHangUp;
  if (!connection_) return 0;
  if (!ras.hang_up || !ras.get_connect_status) return Unavailable();
  ras.hang_up(connection_);
  for (;;) {
    if (!WaitStep(kHangUpPollMs, window())) return kInterrupted;
    platform::RasConnectionStatus status;
    const int rc = ras.get_connect_status(connection_, &status);
    if (rc == kInvalidHandle) {
      FireDialStatus(kStateDisconnected, 0, "Disconnected", "OK");
      break;
    }
    if (rc != 0) {
      last_result_ = rc;
      return rc;
    }
    FireDialStatus(status.state, status.error, RasErrorText(status.state),
                   RasErrorText(status.error));
  }
  hang_up_flag_ = true;
  connection_ = 0;
  return 0;
}

int NetDialEngine::ListEntries() {
  const platform::RemoteAccessCalls& ras = platform::RemoteAccess();
  if (!ras.enum_entries) return Unavailable();
  std::vector<std::string> names;
  last_result_ = ras.enum_entries(Book(), &names);
  if (last_result_ != 0) return last_result_;
  for (const auto& name : names) {
    Raise(kNetDialEntryFound, {EventArg::Text(name)});
    if (destroying()) break;
  }
  return 0;
}

int NetDialEngine::ListConnections() {
  const platform::RemoteAccessCalls& ras = platform::RemoteAccess();
  if (!ras.enum_connections || !ras.get_connect_status) return Unavailable();
  std::vector<platform::RasConnection> connections;
  last_result_ = ras.enum_connections(&connections);
  if (last_result_ != 0) return last_result_;
  for (const auto& c : connections) {
    platform::RasConnectionStatus status;
    ras.get_connect_status(c.handle, &status);
    Raise(kNetDialActiveConnection,
          {EventArg::Int(static_cast<int>(static_cast<uint32_t>(c.handle))),
           EventArg::Text(c.entry_name), EventArg::Text(status.device_type),
           EventArg::Text(status.device_name), EventArg::Text(RasErrorText(status.state))});
    if (destroying()) break;
  }
  return 0;
}

int NetDialEngine::ListDevices() {
  const platform::RemoteAccessCalls& ras = platform::RemoteAccess();
  if (!ras.enum_devices) return Unavailable();
  std::vector<platform::RasDevice> devices;
  last_result_ = ras.enum_devices(&devices);
  if (last_result_ != 0) return last_result_;
  for (const auto& d : devices) {
    Raise(kNetDialDeviceFound, {EventArg::Text(d.name), EventArg::Text(d.type)});
    if (destroying()) break;
  }
  return 0;
}

int NetDialEngine::CreateEntry() {
  const platform::RemoteAccessCalls& ras = platform::RemoteAccess();
  if (!ras.get_entry_properties || !ras.set_entry_properties || !ras.set_entry_dial_params)
    return Unavailable();
  platform::RasEntry scratch;
  last_result_ = ras.get_entry_properties(Book(), entry_name_.c_str(), &scratch);
  if (last_result_ == 0) return Fail(kEntryExists, "Entry already exists.");
  if (last_result_ != kEntryNotFound && last_result_ != kInvalidParameter) return last_result_;
  entry_.options = kOptionSoftwareCompression;
  if (use_remote_default_gateway_) entry_.options |= kOptionRemoteDefaultGateway;
  if (!IsZero(entry_.dns_address)) entry_.options |= kOptionSpecificNameServers;
  if (!IsZero(entry_.ip_address)) entry_.options |= kOptionSpecificIpAddress;
  entry_.net_protocols = kProtocolIp;
  entry_.framing_protocol = kFramingPpp;
  entry_.vpn_strategy = static_cast<uint32_t>(GetVpnStrategy());
  last_result_ = ras.set_entry_properties(Book(), entry_name_.c_str(), entry_);
  if (last_result_ != 0) return last_result_;
  platform::RasDialParams params;
  params.entry_name = entry_name_;
  params.phone_number = phone_number_;
  params.callback_number = callback_number_;
  params.user_name = user_name_;
  params.password = password_;
  params.domain = domain_;
  // The entry stays when its credentials cannot be stored, but the action failed.
  last_result_ = ras.set_entry_dial_params(Book(), params);
  return last_result_;
}

int NetDialEngine::DeleteEntry() {
  const platform::RemoteAccessCalls& ras = platform::RemoteAccess();
  if (!ras.delete_entry) return Unavailable();
  last_result_ = ras.delete_entry(Book(), entry_name_.c_str());
  if (last_result_ == kInvalidName) last_result_ = 0;
  return last_result_;
}

}  // namespace zentrik::netdial

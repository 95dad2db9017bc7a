#pragma once
// The NetDial engine: dials and hangs up dial-up and VPN connections through the system's
// remote-access service, lists phone-book entries, connections and devices, and creates and
// deletes entries. Dial progress arrives as a registered window message on the hidden
// window; Dial and HangUp pump messages until their end.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/remote_access.h"
#include "transport/socket_engine.h"

namespace zentrik::netdial {

enum NetDialEvent : int {
  kNetDialActiveConnection = 1,
  kNetDialDeviceFound = 2,
  kNetDialError = 3,
  kNetDialEntryFound = 4,
  kNetDialStatus = 5,
};

enum NetDialCode : int {
  kBusyAction = 143,
  kRasUnavailable = 300,
  kEntryExists = 302,
};

enum class Action : int {
  kNone = 0,
  kDial = 1,
  kHangUp = 2,
  kListEntries = 3,
  kListConnections = 4,
  kListDevices = 5,
  kCreateEntry = 6,
  kDeleteEntry = 7,
};

// Connection states the engine acts on.
inline constexpr int kStateConnected = 0x2000;
inline constexpr int kStateDisconnected = 0x2001;

class NetDialEngine : public SocketEngine {
 public:
  // Defaults and the default entry; 1.
  int Init();
  int RunAction(Action action);
  int DialWithDialog();

  int SetEntryName(std::string_view name);
  int SetCallbackNumber(std::string_view v) { return Store(callback_number_, v, 128); }
  int SetDomain(std::string_view v) { return Store(domain_, v, 15); }
  int SetPassword(std::string_view v) { return Store(password_, v, 256); }
  int SetPhoneBook(std::string_view v) { return Store(phone_book_, v, 256); }
  int SetPhoneNumber(std::string_view v) { return Store(phone_number_, v, 128); }
  int SetUserName(std::string_view v) { return Store(user_name_, v, 256); }
  int SetDeviceName(std::string_view v) { return Store(entry_.device_name, v, 128); }
  int SetDeviceType(std::string_view v) { return Store(entry_.device_type, v, 16); }
  int SetEntryPhoneNumber(std::string_view v) { return Store(entry_.local_phone_number, v, 128); }
  int SetDnsServer(std::string_view v);
  int SetIpAddress(std::string_view v);
  int SetWinsServer(std::string_view v);
  std::string DnsServer() const { return FormatIPv4(entry_.dns_address); }
  std::string IpAddress() const { return FormatIPv4(entry_.ip_address); }
  std::string WinsServer() const { return FormatIPv4(entry_.wins_address); }

  const std::string& callback_number() const { return callback_number_; }
  const std::string& domain() const { return domain_; }
  const std::string& password() const { return password_; }
  const std::string& phone_book() const { return phone_book_; }
  const std::string& phone_number() const { return phone_number_; }
  const std::string& user_name() const { return user_name_; }
  const std::string& entry_name() const { return entry_name_; }
  const std::string& device_name() const { return entry_.device_name; }
  const std::string& device_type() const { return entry_.device_type; }
  const std::string& entry_phone_number() const { return entry_.local_phone_number; }
  int connection_handle() const { return static_cast<int>(static_cast<uint32_t>(connection_)); }
  int SetConnectionHandle(int value) {
    connection_ = static_cast<platform::RasHandle>(static_cast<intptr_t>(value));
    return 0;
  }
  bool idle() const { return action_ == Action::kNone; }
  bool ras_available() const { return platform::RemoteAccess().loaded; }

  // The table text of a remote-access code, else "[code] (no description available)".
  static std::string RasErrorText(int code);
  static std::string FormatIPv4(const std::array<uint8_t, 4>& bytes);
  static std::array<uint8_t, 4> ParseIPv4(std::string_view text);
  int GetVpnStrategy() const;

  int Config(ConfigRequest& request, ConfigAnswer& answer) override;

 protected:
  bool WindowProc(unsigned message, uintptr_t wparam, intptr_t lparam) override;

 private:
  static int Store(std::string& field, std::string_view value, size_t limit);
  int Unavailable();
  const char* Book() const { return phone_book_.empty() ? nullptr : phone_book_.c_str(); }
  void ResetEntry();
  int Dial();
  int DialThroughDialog();
  int EndUnconnected();
  int HangUp();
  int ListEntries();
  int ListConnections();
  int ListDevices();
  int CreateEntry();
  int DeleteEntry();
  void FireDialStatus(int state, int error, std::string_view state_text,
                      std::string_view error_text);
  bool DialOption(uint32_t bit) const { return (dial_options_ & bit) != 0; }
  void SetDialOption(uint32_t bit, bool on) {
    dial_options_ = on ? dial_options_ | bit : dial_options_ & ~bit;
  }

  Action action_ = Action::kNone;
  std::string callback_number_;
  std::string domain_;
  std::string password_;
  std::string phone_book_;
  std::string entry_name_;
  std::string phone_number_;
  std::string user_name_;
  platform::RasHandle connection_ = 0;
  platform::RasHandle dial_handle_ = 0;
  bool hang_up_flag_ = false;
  int last_result_ = 0;
  platform::RasEntry entry_;
  uint32_t dial_options_ = 1;
  bool interactive_dial_ = false;
  bool use_remote_default_gateway_ = true;
  int vpn_type_ = 0;
  unsigned dial_event_message_ = 0;
  bool finished_ = false;
  // What the running dial has seen: the last state reported, and whether it connected.
  int last_state_ = 0;
  bool connected_ = false;

  friend struct NetDialSettings;
};

}  // namespace zentrik::netdial

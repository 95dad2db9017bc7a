#pragma once
// The system's remote-access (dial-up and VPN) library and its dial dialog, as a table of
// functions over records that know no system structure. An entry is null when the system
// lacks the function; `loaded` tells whether the library itself was found (the stand-in has
// none). Tests replace the table to play the system. The library is loaded from the system
// folder on first use and stays loaded.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/message_loop.h"

namespace zentrik::platform {

using RasHandle = uintptr_t;  // 0: none

// The texts of a dial: an entry's stored credentials, or a number dialled without an entry.
struct RasDialParams {
  std::string entry_name;
  std::string phone_number;
  std::string callback_number;
  std::string user_name;
  std::string password;
  std::string domain;
};

// The fields of a phone-book entry that the library reads and writes. `system_record` keeps
// the whole record as the system gave it, so that writing an entry back keeps the fields
// that are not named here.
struct RasEntry {
  uint32_t options = 0;
  std::string local_phone_number;
  std::array<uint8_t, 4> ip_address{};
  std::array<uint8_t, 4> dns_address{};
  std::array<uint8_t, 4> wins_address{};
  uint32_t net_protocols = 0;
  uint32_t framing_protocol = 0;
  std::string device_type;
  std::string device_name;
  uint32_t vpn_strategy = 0;
  std::vector<uint8_t> system_record;
};

struct RasConnection {
  RasHandle handle = 0;
  std::string entry_name;
};

struct RasConnectionStatus {
  int state = 0;
  int error = 0;
  std::string device_type;
  std::string device_name;
};

struct RasDevice {
  std::string type;
  std::string name;
};

// Credential mask bits.
inline constexpr uint32_t kRasCredentialUser = 1;
inline constexpr uint32_t kRasCredentialPassword = 2;
inline constexpr uint32_t kRasCredentialDomain = 4;

struct RasCredentials {
  uint32_t mask = 0;  // in: the fields asked for; out: those returned
  std::string user_name;
  std::string password;
  std::string domain;
};

// What the dial dialog answered.
enum class DialogResult { kConnected, kFailed, kNoLibrary, kNoFunction };

// Every function returns the system's result (0 on success) unless it says otherwise. A null
// phone book is the system's default one.
struct RemoteAccessCalls {
  bool loaded = false;
  int (*enum_entries)(const char* phone_book, std::vector<std::string>* names) = nullptr;
  int (*enum_connections)(std::vector<RasConnection>* out) = nullptr;
  int (*hang_up)(RasHandle handle) = nullptr;
  int (*get_connect_status)(RasHandle handle, RasConnectionStatus* out) = nullptr;
  // Starts a dial whose progress is posted to the window as DialEventMessage(); *handle may
  // be set also when the start fails. `options` null: no dial extensions.
  int (*dial)(const uint32_t* options, const char* phone_book, const RasDialParams& params,
              WindowHandle window, RasHandle* handle) = nullptr;
  int (*get_entry_dial_params)(const char* phone_book, RasDialParams* params) = nullptr;
  int (*set_entry_dial_params)(const char* phone_book, const RasDialParams& params) = nullptr;
  // An empty entry name asks for the default entry.
  int (*get_entry_properties)(const char* phone_book, const char* entry, RasEntry* out) = nullptr;
  int (*set_entry_properties)(const char* phone_book, const char* entry,
                              const RasEntry& record) = nullptr;
  int (*delete_entry)(const char* phone_book, const char* entry) = nullptr;
  int (*enum_devices)(std::vector<RasDevice>* out) = nullptr;
  int (*get_credentials)(const char* phone_book, const char* entry,
                         RasCredentials* credentials) = nullptr;
  // The system's text of a remote-access error; false when it has none.
  bool (*error_string)(int code, std::string* out) = nullptr;
  // The dial dialog (a library of its own, loaded for each use). On kFailed *error holds the
  // dialog's error field.
  DialogResult (*dial_dialog)(const char* phone_book, const char* entry, const char* phone_number,
                              int* error) = nullptr;
};

RemoteAccessCalls& RemoteAccess();

// The registered window message of dial progress (wParam the state, lParam the error).
unsigned DialEventMessage();

}  // namespace zentrik::platform

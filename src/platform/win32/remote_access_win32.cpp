// The remote-access library (rasapi32.dll) and its dial dialog (rasdlg.dll), looked up at run
// time and only in the system folder. Every record's size field is the size of the record
// passed, and list results are read only as far as the system's buffer reaches.
#include <windows.h>

#include <lmcons.h>
#include <ras.h>
#include <rasdlg.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/ip_helper.h"
#include "platform/remote_access.h"
#include "platform/win32/system_library.h"

namespace zentrik::platform {
namespace {

constexpr unsigned kDefaultDialEventMessage = 0xCCCD;
constexpr DWORD kWindowNotifier = 0xFFFFFFFF;
constexpr unsigned kNtPlatform = 2;
constexpr DWORD kBufferTooSmall = 603;  // ERROR_BUFFER_TOO_SMALL

// The records in the sizes of the current versions. Where this header's layout stops short of
// the system's, the record has room for the newer fields at its end, so that the size field
// never exceeds the record.
constexpr size_t kEntryRecordSize = 2924;
constexpr size_t kConnectionRecordSize = 724;
constexpr DWORD kDialParamsSize = 1064;
#pragma pack(push, 4)
struct EntryRecord {
  RASENTRYA e;
  BYTE newer[kEntryRecordSize - sizeof(RASENTRYA)];
};
struct ConnectionRecord {
  RASCONNA c;
  BYTE newer[kConnectionRecordSize - sizeof(RASCONNA)];
};
#pragma pack(pop)
static_assert(sizeof(EntryRecord) == kEntryRecordSize);
static_assert(sizeof(ConnectionRecord) == kConnectionRecordSize);
static_assert(sizeof(RASDIALPARAMSA) >= kDialParamsSize);

using EnumEntriesFn = DWORD(WINAPI*)(LPSTR, LPSTR, RASENTRYNAMEA*, LPDWORD, LPDWORD);
using EnumConnectionsFn = DWORD(WINAPI*)(ConnectionRecord*, LPDWORD, LPDWORD);
using HangUpFn = DWORD(WINAPI*)(HRASCONN);
using GetConnectStatusFn = DWORD(WINAPI*)(HRASCONN, RASCONNSTATUSA*);
using DialFn = DWORD(WINAPI*)(RASDIALEXTENSIONS*, LPSTR, RASDIALPARAMSA*, DWORD, LPVOID, HRASCONN*);
using GetEntryDialParamsFn = DWORD(WINAPI*)(LPSTR, RASDIALPARAMSA*, LPBOOL);
using SetEntryDialParamsFn = DWORD(WINAPI*)(LPSTR, RASDIALPARAMSA*, BOOL);
using GetEntryPropertiesFn = DWORD(WINAPI*)(LPSTR, LPSTR, EntryRecord*, LPDWORD, LPBYTE, LPDWORD);
using SetEntryPropertiesFn = DWORD(WINAPI*)(LPSTR, LPSTR, EntryRecord*, DWORD, LPBYTE, DWORD);
using DeleteEntryFn = DWORD(WINAPI*)(LPSTR, LPSTR);
using EnumDevicesFn = DWORD(WINAPI*)(RASDEVINFOA*, LPDWORD, LPDWORD);
using GetCredentialsFn = DWORD(WINAPI*)(LPSTR, LPSTR, RASCREDENTIALSA*);
using GetErrorStringFn = DWORD(WINAPI*)(UINT, LPSTR, DWORD);
using DialDlgFn = BOOL(WINAPI*)(LPSTR, LPSTR, LPSTR, RASDIALDLG*);

EnumEntriesFn g_enum_entries = nullptr;
EnumConnectionsFn g_enum_connections = nullptr;
HangUpFn g_hang_up = nullptr;
GetConnectStatusFn g_status = nullptr;
DialFn g_dial = nullptr;
GetEntryDialParamsFn g_get_params = nullptr;
SetEntryDialParamsFn g_set_params = nullptr;
GetEntryPropertiesFn g_get_entry = nullptr;
SetEntryPropertiesFn g_set_entry = nullptr;
DeleteEntryFn g_delete_entry = nullptr;
EnumDevicesFn g_enum_devices = nullptr;
GetCredentialsFn g_credentials = nullptr;
GetErrorStringFn g_error_string = nullptr;

LPSTR Text(const char* s) { return const_cast<LPSTR>(s); }

template <size_t N>
std::string Field(const CHAR (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

template <size_t N>
void Copy(CHAR (&field)[N], const std::string& value) {
  const size_t n = std::min(value.size(), N - 1);
  std::memcpy(field, value.data(), n);
  field[n] = '\0';
}

RASDIALPARAMSA ToSystem(const RasDialParams& p) {
  RASDIALPARAMSA s{};
  s.dwSize = kDialParamsSize;
  Copy(s.szEntryName, p.entry_name);
  Copy(s.szPhoneNumber, p.phone_number);
  Copy(s.szCallbackNumber, p.callback_number);
  Copy(s.szUserName, p.user_name);
  Copy(s.szPassword, p.password);
  Copy(s.szDomain, p.domain);
  return s;
}

DWORD& SizeField(RASENTRYNAMEA& r) { return r.dwSize; }
DWORD& SizeField(RASDEVINFOA& r) { return r.dwSize; }
DWORD& SizeField(ConnectionRecord& r) { return r.c.dwSize; }

// Runs an enumeration: the size first, then the records the buffer holds.
template <class Record, class Call, class Take>
int Enumerate(Call call, Take take) {
  std::vector<Record> records(1);
  SizeField(records[0]) = sizeof(Record);
  DWORD bytes = sizeof(Record);
  DWORD count = 0;
  DWORD rc = call(records.data(), &bytes, &count);
  if (rc == kBufferTooSmall || rc == ERROR_BUFFER_OVERFLOW) {
    records.assign(bytes / sizeof(Record) + 1, Record{});
    SizeField(records[0]) = sizeof(Record);
    bytes = static_cast<DWORD>(records.size() * sizeof(Record));
    count = 0;
    rc = call(records.data(), &bytes, &count);
  }
  if (rc != 0) return static_cast<int>(rc);
  const size_t n = std::min<size_t>(count, records.size());
  for (size_t i = 0; i < n; ++i) take(records[i]);
  return 0;
}

int EnumEntries(const char* book, std::vector<std::string>* names) {
  return Enumerate<RASENTRYNAMEA>(
      [&](RASENTRYNAMEA* r, LPDWORD bytes, LPDWORD count) {
        return g_enum_entries(nullptr, Text(book), r, bytes, count);
      },
      [&](const RASENTRYNAMEA& r) { names->push_back(Field(r.szEntryName)); });
}

int EnumConnections(std::vector<RasConnection>* out) {
  return Enumerate<ConnectionRecord>(
      [&](ConnectionRecord* r, LPDWORD bytes, LPDWORD count) {
        return g_enum_connections(r, bytes, count);
      },
      [&](const ConnectionRecord& r) {
        out->push_back({reinterpret_cast<RasHandle>(r.c.hrasconn), Field(r.c.szEntryName)});
      });
}

int EnumDevices(std::vector<RasDevice>* out) {
  return Enumerate<RASDEVINFOA>(
      [&](RASDEVINFOA* r, LPDWORD bytes, LPDWORD count) { return g_enum_devices(r, bytes, count); },
      [&](const RASDEVINFOA& r) {
        out->push_back({Field(r.szDeviceType), Field(r.szDeviceName)});
      });
}

int HangUp(RasHandle h) { return static_cast<int>(g_hang_up(reinterpret_cast<HRASCONN>(h))); }

int ConnectStatus(RasHandle h, RasConnectionStatus* out) {
  RASCONNSTATUSA s{};
  s.dwSize = sizeof(s);
  const DWORD rc = g_status(reinterpret_cast<HRASCONN>(h), &s);
  if (rc != 0) return static_cast<int>(rc);
  out->state = static_cast<int>(s.rasconnstate);
  out->error = static_cast<int>(s.dwError);
  out->device_type = Field(s.szDeviceType);
  out->device_name = Field(s.szDeviceName);
  return 0;
}

int Dial(const uint32_t* options, const char* book, const RasDialParams& params,
         WindowHandle window, RasHandle* handle) {
  RASDIALEXTENSIONS extensions{};
  extensions.dwSize = sizeof(extensions);
  if (options) extensions.dwfOptions = *options;
  RASDIALPARAMSA p = ToSystem(params);
  HRASCONN connection = nullptr;
  const DWORD rc = g_dial(options ? &extensions : nullptr, Text(book), &p, kWindowNotifier,
                          reinterpret_cast<LPVOID>(window), &connection);
  SecureZeroMemory(p.szPassword, sizeof(p.szPassword));
  *handle = reinterpret_cast<RasHandle>(connection);
  return static_cast<int>(rc);
}

int GetEntryDialParams(const char* book, RasDialParams* params) {
  RASDIALPARAMSA p = ToSystem(*params);
  BOOL has_password = FALSE;
  const DWORD rc = g_get_params(Text(book), &p, &has_password);
  if (rc == 0) {
    params->phone_number = Field(p.szPhoneNumber);
    params->callback_number = Field(p.szCallbackNumber);
    params->user_name = Field(p.szUserName);
    params->password = Field(p.szPassword);
    params->domain = Field(p.szDomain);
  }
  SecureZeroMemory(p.szPassword, sizeof(p.szPassword));
  return static_cast<int>(rc);
}

int SetEntryDialParams(const char* book, const RasDialParams& params) {
  RASDIALPARAMSA p = ToSystem(params);
  const DWORD rc = g_set_params(Text(book), &p, FALSE);
  SecureZeroMemory(p.szPassword, sizeof(p.szPassword));
  return static_cast<int>(rc);
}

int GetEntry(const char* book, const char* entry, RasEntry* out) {
  EntryRecord record{};
  RASENTRYA& e = record.e;
  e.dwSize = sizeof(record);
  DWORD size = sizeof(record);
  const DWORD rc = g_get_entry(Text(book), Text(entry), &record, &size, nullptr, nullptr);
  if (rc != 0) return static_cast<int>(rc);
  out->options = e.dwfOptions;
  out->local_phone_number = Field(e.szLocalPhoneNumber);
  std::memcpy(out->ip_address.data(), &e.ipaddr, 4);
  std::memcpy(out->dns_address.data(), &e.ipaddrDns, 4);
  std::memcpy(out->wins_address.data(), &e.ipaddrWins, 4);
  out->net_protocols = e.dwfNetProtocols;
  out->framing_protocol = e.dwFramingProtocol;
  out->device_type = Field(e.szDeviceType);
  out->device_name = Field(e.szDeviceName);
  out->vpn_strategy = e.dwVpnStrategy;
  const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
  out->system_record.assign(bytes, bytes + sizeof(record));
  return 0;
}

int SetEntry(const char* book, const char* entry, const RasEntry& in) {
  EntryRecord record{};
  if (in.system_record.size() == sizeof(record))
    std::memcpy(&record, in.system_record.data(), sizeof(record));
  RASENTRYA& e = record.e;
  e.dwSize = sizeof(record);
  e.dwfOptions = in.options;
  Copy(e.szLocalPhoneNumber, in.local_phone_number);
  std::memcpy(&e.ipaddr, in.ip_address.data(), 4);
  std::memcpy(&e.ipaddrDns, in.dns_address.data(), 4);
  std::memcpy(&e.ipaddrWins, in.wins_address.data(), 4);
  e.dwfNetProtocols = in.net_protocols;
  e.dwFramingProtocol = in.framing_protocol;
  Copy(e.szDeviceType, in.device_type);
  Copy(e.szDeviceName, in.device_name);
  e.dwVpnStrategy = in.vpn_strategy;
  return static_cast<int>(
      g_set_entry(Text(book), Text(entry), &record, sizeof(record), nullptr, 0));
}

int DeleteEntry(const char* book, const char* entry) {
  return static_cast<int>(g_delete_entry(Text(book), Text(entry)));
}

int Credentials(const char* book, const char* entry, RasCredentials* c) {
  RASCREDENTIALSA s{};
  s.dwSize = sizeof(s);
  s.dwMask = c->mask;
  const DWORD rc = g_credentials(Text(book), Text(entry), &s);
  if (rc == 0) {
    c->mask = s.dwMask;
    c->user_name = Field(s.szUserName);
    c->password = Field(s.szPassword);
    c->domain = Field(s.szDomain);
  }
  SecureZeroMemory(s.szPassword, sizeof(s.szPassword));
  return static_cast<int>(rc);
}

bool ErrorString(int code, std::string* out) {
  char text[512] = {};
  if (g_error_string(static_cast<UINT>(code), text, sizeof(text)) != 0) return false;
  *out = std::string(text, strnlen(text, sizeof(text)));
  return true;
}

DialogResult DialDialog(const char* book, const char* entry, const char* phone, int* error) {
  const HMODULE module = LoadLibraryExA("rasdlg.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!module) return DialogResult::kNoLibrary;
  const auto dial = LookupEntry<DialDlgFn>(module, "RasDialDlgA");
  if (!dial) {
    FreeLibrary(module);
    return DialogResult::kNoFunction;
  }
  RASDIALDLG info{};
  info.dwSize = sizeof(info);
  const BOOL connected = dial(Text(book), Text(entry), Text(phone), &info);
  *error = static_cast<int>(info.dwError);
  FreeLibrary(module);
  return connected ? DialogResult::kConnected : DialogResult::kFailed;
}

RemoteAccessCalls Load() {
  RemoteAccessCalls t;
  const HMODULE m = LoadLibraryExA("rasapi32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  t.loaded = m != nullptr;
  g_enum_entries = LookupEntry<EnumEntriesFn>(m, "RasEnumEntriesA");
  g_enum_connections = LookupEntry<EnumConnectionsFn>(m, "RasEnumConnectionsA");
  g_hang_up = LookupEntry<HangUpFn>(m, "RasHangUpA");
  g_status = LookupEntry<GetConnectStatusFn>(m, "RasGetConnectStatusA");
  g_dial = LookupEntry<DialFn>(m, "RasDialA");
  g_get_params = LookupEntry<GetEntryDialParamsFn>(m, "RasGetEntryDialParamsA");
  g_set_params = LookupEntry<SetEntryDialParamsFn>(m, "RasSetEntryDialParamsA");
  g_get_entry = LookupEntry<GetEntryPropertiesFn>(m, "RasGetEntryPropertiesA");
  g_set_entry = LookupEntry<SetEntryPropertiesFn>(m, "RasSetEntryPropertiesA");
  g_delete_entry = LookupEntry<DeleteEntryFn>(m, "RasDeleteEntryA");
  g_enum_devices = LookupEntry<EnumDevicesFn>(m, "RasEnumDevicesA");
  g_error_string = LookupEntry<GetErrorStringFn>(m, "RasGetErrorStringA");
  // Stored credentials exist on the NT family from version 4 on.
  const SystemVersionInfo version = SystemVersion();
  if (version.platform_id == kNtPlatform && version.major >= 4)
    g_credentials = LookupEntry<GetCredentialsFn>(m, "RasGetCredentialsA");
  if (g_enum_entries) t.enum_entries = EnumEntries;
  if (g_enum_connections) t.enum_connections = EnumConnections;
  if (g_hang_up) t.hang_up = HangUp;
  if (g_status) t.get_connect_status = ConnectStatus;
  if (g_dial) t.dial = Dial;
  if (g_get_params) t.get_entry_dial_params = GetEntryDialParams;
  if (g_set_params) t.set_entry_dial_params = SetEntryDialParams;
  if (g_get_entry) t.get_entry_properties = GetEntry;
  if (g_set_entry) t.set_entry_properties = SetEntry;
  if (g_delete_entry) t.delete_entry = DeleteEntry;
  if (g_enum_devices) t.enum_devices = EnumDevices;
  if (g_credentials) t.get_credentials = Credentials;
  if (g_error_string) t.error_string = ErrorString;
  t.dial_dialog = DialDialog;
  return t;
}

}  // namespace

RemoteAccessCalls& RemoteAccess() {
  static RemoteAccessCalls table = Load();
  return table;
}

unsigned DialEventMessage() {
  static const unsigned message = [] {
    const UINT id = RegisterWindowMessageA("RasDialEvent");
    return id ? static_cast<unsigned>(id) : kDefaultDialEventMessage;
  }();
  return message;
}

}  // namespace zentrik::platform

// The texts of remote-access codes and connection states, the address fields, and the
// engine's settings.
#include <cstdio>

#include "framework/config_table.h"
#include "framework/text/string_helpers.h"
#include "netservices/netdial/netdial_engine.h"

namespace zentrik::netdial {
namespace {

struct ErrorRow {
  int code;
  const char* text;
};

// The codes whose texts are the library's own; the other remote-access codes take the
// system's text.
constexpr ErrorRow kErrorTexts[] = {
    {600, "An operation is pending."},
    {623, "Cannot find the phone book entry."},
    {628, "The port was disconnected."},
    {631, "The port was disconnected by the user."},
    {638, "The request has timed out."},
    {678, "There is no answer."},
    {680, "There is no dial tone."},
    {691, "Access denied because username and/or password is invalid on the domain."},
    {703, "ERROR INTERACTIVE MODE"},
    {704, "ERROR BAD CALLBACK NUMBER"},
    {705, "ERROR INVALID AUTH STATE"},
    {706, "ERROR WRITING INITBPS"},
    {718, "PPP timeout."},
    {752, "A syntax error was encountered while processing a script."},
    {955, "Authenticator does not match in packet from RADIUS server."},
};

bool IsRemoteAccessCode(int code) {
  return (code >= 600 && code <= 805) || (code >= 900 && code <= 946) ||
         (code >= 948 && code <= 955);
}

}  // namespace

std::string NetDialEngine::RasErrorText(int code) {
  for (const ErrorRow& row : kErrorTexts)
    if (row.code == code) return row.text;
  std::string text;
  const platform::RemoteAccessCalls& ras = platform::RemoteAccess();
  if (IsRemoteAccessCode(code) && ras.error_string && ras.error_string(code, &text) &&
      !text.empty())
    return text;
  return "[" + std::to_string(code) + "] (no description available)";
}

std::string NetDialEngine::FormatIPv4(const std::array<uint8_t, 4>& b) {
  if (b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] == 0) return {};
  char text[20];
  std::snprintf(text, sizeof(text), "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
  return text;
}

std::array<uint8_t, 4> NetDialEngine::ParseIPv4(std::string_view text) {
  std::array<uint8_t, 4> out{};
  for (size_t part = 0; part < 4 && !text.empty(); ++part) {
    const size_t dot = part < 3 ? text.find('.') : std::string_view::npos;
    out[part] = static_cast<uint8_t>(ParseDecimal(text.substr(0, dot)));
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  return out;
}

int NetDialEngine::SetDnsServer(std::string_view v) {
  entry_.dns_address = ParseIPv4(v);
  return 0;
}
int NetDialEngine::SetIpAddress(std::string_view v) {
  entry_.ip_address = ParseIPv4(v);
  return 0;
}
int NetDialEngine::SetWinsServer(std::string_view v) {
  entry_.wins_address = ParseIPv4(v);
  return 0;
}

int NetDialEngine::GetVpnStrategy() const {
  switch (vpn_type_) {
    case 1:
      return 1;  // PPTP only
    case 2:
      return 3;  // L2TP only
    case 3:
      return 5;  // SSTP only
    default:
      return 0;
  }
}

struct NetDialSettings {
  using E = NetDialEngine;
  template <uint32_t Bit>
  static int Option(E& e, ConfigRequest& r, ConfigAnswer& a) {
    if (r.is_query) return EngineBase::AnswerBool(a, e.DialOption(Bit));
    e.SetDialOption(Bit, r.ValueIsTrue());
    return 0;
  }
  static inline const Setting<E> kTable[] = {
      BoolSetting<E, &E::interactive_dial_>("InteractiveDial"),
      BoolSetting<E, &E::use_remote_default_gateway_>("UseRemoteDefaultGateway"),
      IntSetting<E, &E::vpn_type_>("VPNType"),
      {"UsePrefixSuffix", &Option<0x1>},
      {"PausedStates", &Option<0x2>},
      {"IgnoreModemSpeaker", &Option<0x4>},
      {"SetModemSpeaker", &Option<0x8>},
      {"IgnoreSoftwareCompression", &Option<0x10>},
      {"SetSoftwareCompression", &Option<0x20>},
      {"PauseOnScript", &Option<0x400>},
      {"UseCustomScripting", &Option<0x2000>},
  };
};

int NetDialEngine::Config(ConfigRequest& request, ConfigAnswer& answer) {
  return RunSettings(*this, NetDialSettings::kTable, request, answer,
                     [&] { return SocketEngine::Config(request, answer); });
}

}  // namespace zentrik::netdial

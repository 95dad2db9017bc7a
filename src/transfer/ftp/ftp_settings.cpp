// The Config settings of the FTP engine; the data connection's socket options among them.
#include "framework/config_table.h"
#include "framework/text/string_helpers.h"
#include "transfer/ftp/ftp_engine.h"

namespace zentrik {

struct FtpSettings {
  using E = FtpEngine;
  static int MaxLineLength(E& e, ConfigRequest& r, ConfigAnswer& a) {
    return r.is_query ? e.AnswerInt(a, e.data_.max_line_length())
                      : e.data_.SetMaxLineLength(ParseInt(r.value));
  }
  static int DiLinger(E& e, ConfigRequest& r, ConfigAnswer& a) {
    return r.is_query ? e.AnswerInt(a, e.data_.linger() ? 1 : 0)
                      : e.data_.SetLinger(r.ValueIsTrue());
  }
  static int InBufferSize(E& e, ConfigRequest& r, ConfigAnswer& a) {
    return r.is_query ? e.AnswerInt(a, e.data_.in_buffer_size())
                      : e.data_.SetInBufferSize(ParseInt(r.value));
  }
  static int OutBufferSize(E& e, ConfigRequest& r, ConfigAnswer& a) {
    return r.is_query ? e.AnswerInt(a, e.data_.block_size())
                      : e.data_.SetDataBufferSize(ParseInt(r.value));
  }
  static int PortRange(E& e, ConfigRequest& r, ConfigAnswer& a) {
    if (r.is_query) return e.AnswerText(a, e.port_range_);
    e.port_range_ = r.value;
    return 0;
  }
  static int ActivePortAddress(E& e, ConfigRequest& r, ConfigAnswer& a) {
    if (r.is_query) return e.AnswerText(a, e.active_port_address_);
    e.active_port_address_ = r.value;
    return 0;
  }
  static int CalculatePercentDone(E& e, ConfigRequest& r, ConfigAnswer& a) {
    if (r.is_query) return e.AnswerInt(a, e.calculate_percent_);
    e.calculate_percent_ = r.ValueIsTrue() ? 1 : 0;
    return 0;
  }
  static inline const Setting<E> kTable[] = {
      BoolSetting<E, &E::block_connect_on_pasv_>("BlockConnectOnPASV"),
      BoolSetting<E, &E::use_epsv_>("UseEPSV"),
      BoolSetting<E, &E::use_eprt_>("UseEPRT"),
      BoolSetting<E, &E::use_remote_host_for_passive_>("UseRemoteHostAddressForPassive"),
      {"MaxLineLength", &MaxLineLength},
      {"DILinger", &DiLinger},
      {"InBufferSize", &InBufferSize},
      {"OutBufferSize", &OutBufferSize},
      BoolSetting<E, &E::single_line_command_response_>("SingleLineCommandResponse"),
      BoolSetting<E, &E::use_prot_when_implicit_>("UseProtWhenImplicit"),
      {"PortRange", &PortRange},
      {"CalculatePercentDone", &CalculatePercentDone},
      {"ActiveModePORTAddress", &ActivePortAddress},
  };
};

int FtpEngine::Config(ConfigRequest& request, ConfigAnswer& answer) {
  // DILingerTime is the data connection's LingerTime.
  if (request.Is("DILingerTime")) {
    ConfigRequest inner = request;
    inner.name = "LingerTime";
    const int code = data_.Config(inner, answer);
    return request.is_query && code == 0 ? AnswerText(answer, std::string(answer.text)) : code;
  }
  return RunSettings(*this, FtpSettings::kTable, request, answer,
                     [&] { return TcpClient::Config(request, answer); });
}

}  // namespace zentrik

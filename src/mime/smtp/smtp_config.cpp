// The SMTP engine's Config settings, chained to the line client's.
#include "framework/config_table.h"
#include "mime/smtp/smtp_engine.h"

namespace zentrik::smtp {

struct SmtpEngine::Settings {
  static int MaxHeaderLength(SmtpEngine& e, ConfigRequest& r, ConfigAnswer& a) {
    if (r.is_query) return e.AnswerInt(a, e.max_header_length_);
    e.max_header_length_ = static_cast<uint16_t>(ParseInt(r.value));
    e.recipients_.fold_width = e.max_header_length_;
    return 0;
  }
  static int CharsetMode(SmtpEngine& e, ConfigRequest& r, ConfigAnswer& a) {
    if (!r.is_query) e.recipients_.charset_mode = static_cast<uint8_t>(ParseInt(r.value));
    return e.TcpClient::Config(r, a);
  }
  static const Setting<SmtpEngine> kTable[9];
};

using E = SmtpEngine;

const Setting<E> SmtpEngine::Settings::kTable[9] = {
    BoolSetting<E, &E::keep_queue_>("KeepQueue"),
    BoolSetting<E, &E::allow_empty_to_>("AllowEmptyTo"),
    {"MaxHeaderLength", &E::Settings::MaxHeaderLength},
    TextSetting<E, &E::hello_>("Hello"),
    TextSetting<E, &E::return_path_>("ReturnPath"),
    TextSetting<E, &E::other_headers_>("OtherHeaders"),
    {"CharsetMode", &E::Settings::CharsetMode},
    TextSetting<E, &E::charset_>("Charset"),
    BoolSetting<E, &E::stop_on_bcc_errors_>("StopOnBCCErrors"),
};

int SmtpEngine::Config(ConfigRequest& request, ConfigAnswer& answer) {
  return RunSettings(*this, Settings::kTable, request, answer,
                     [&] { return TcpClient::Config(request, answer); });
}

}  // namespace zentrik::smtp

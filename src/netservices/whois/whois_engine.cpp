#include "netservices/whois/whois_engine.h"

#include "framework/config_table.h"
#include "framework/text/kept_text.h"
#include "framework/text/string_helpers.h"
#include "platform/socket.h"
#include "transport/line_break.h"

namespace zentrik::whois {
namespace {

constexpr int kWhoisPort = 43;
constexpr int kDefaultTimeout = 30;
constexpr char kDefaultServer[] = "whois.verisign-grs.com";
constexpr std::string_view kReferral = "whois server:";
constexpr int kAbortedByPeer = 10053;

}  // namespace

WhoisEngine::WhoisEngine() {
  RaiseConnectionEvents({kConnected, kDisconnected, kError, kConnectionStatus});
  Init();
  default_server_ = kDefaultServer;
  SetRemotePort(kWhoisPort);
  SetTimeout(kDefaultTimeout);
}

int WhoisEngine::Ask(std::string_view host, const std::string& line) {
  if (const int code = SetRemoteHost(host); code != 0) return code;
  ArmDeadline();
  if (const int code = ConnectAndWait(); code != 0) return code;
  if (const int code = SendAll(line, false, false); code != 0) return code;
  answer_lost_ = false;
  const int code = WaitForDisconnect();
  return answer_lost_ ? Fail(kOutOfMemory, "Out of memory.") : code;
}

int WhoisEngine::Query(std::string_view domain) {
  if (domain.empty()) {
    Interrupt();
    SetConnected(false);
    return 0;
  }
  // The domain is the whole query line: a line break in it would send a second query.
  if (HasLineBreak(domain)) {
    ClearError();  // an earlier query's text would describe another failure
    return kInvalidArgument;
  }
  ActionScope action(*this);
  domain_.assign(domain);
  if (const int code = SetEol("\r\n"); code != 0) return code;
  SetSplitAnyCrLf(true);
  set_pause_after_reply(false);
  skipping_rest_ = false;
  int code = 0;
  if (server_.empty()) code = Ask(default_server_, "domain " + domain_ + "\r\n");
  if (code == 0 || code == kAbortedByPeer) {
    domain_info_.clear();
    skipping_rest_ = false;
    SetAcceptData(true);
    code = server_.empty()
               ? Fail(kNoRegistrar,
                      "Can't find registrar server for domain.  Please supply in the Server "
                      "property.")
               : Ask(server_, domain_ + "\r\n");
  }
  if (code == kAbortedByPeer) code = 0;
  // The reason the query ended outlives the close.
  const std::string text = last_error_text();
  SetConnected(false);
  mutable_error_text() = text;
  return code;
}

void WhoisEngine::TakeReferral(std::string_view line) {
  std::string lower(line);
  for (char& c : lower) c = AsciiLower(c);
  const size_t at = lower.find(kReferral);
  if (at == std::string::npos) return;
  size_t start = lower.find_first_not_of(" \t", at + kReferral.size());
  if (start == std::string::npos) start = lower.size();
  const size_t end = lower.find_first_of(" \t\r\n", start);
  server_ = lower.substr(start, end == std::string::npos ? std::string::npos : end - start);
  // The rest of the default server's answer is not needed, but it is read: its server's
  // close, which the query waits for, comes after it.
  skipping_rest_ = true;
}

int WhoisEngine::OnDataIn(std::string_view bytes, bool line_complete) {
  if (skipping_rest_) return 0;
  if (server_.empty()) {
    TakeReferral(bytes);
    return 0;
  }
  // The answer is kept whole; one that cannot be ends the query at once, where waiting for
  // the rest would only wait, for ever if the server never stops.
  if (!AppendKept(domain_info_, bytes, line_complete)) {
    answer_lost_ = true;
    SetConnected(false);
  }
  return 0;
}

namespace {
struct WhoisSettings {
  static int ServerPort(WhoisEngine& e, ConfigRequest& r, ConfigAnswer& a) {
    return r.is_query ? e.AnswerInt(a, e.remote_port()) : e.SetRemotePort(ParseInt(r.value));
  }
  static inline const Setting<WhoisEngine> kTable[] = {{"ServerPort", &ServerPort}};
};
}  // namespace

int WhoisEngine::Config(ConfigRequest& request, ConfigAnswer& answer) {
  return RunSettings(*this, WhoisSettings::kTable, request, answer,
                     [&] { return TcpClient::Config(request, answer); });
}

}  // namespace zentrik::whois

// Construction, defaults, the reset action, cookies and the event operations of the engine.
#include "http/http_engine.h"

#include <algorithm>

#include "framework/text/string_helpers.h"

namespace zentrik {
namespace {
constexpr int kInBufferSize = 65536;
constexpr int kMaxLineLength = 4000;
}  // namespace

const char kDefaultUserAgent[] = "Brelmont Zentrik HTTP/S Component - zentrik.example";

HttpEngine::HttpEngine() {
  RaiseConnectionEvents({kConnected, kDisconnected, kError, kConnectionStatus});
}

HttpEngine::~HttpEngine() {
  // Nothing may reach the application once the object is going away.
  awaiting_reply_ = false;
  local_file().Close();
}

int HttpEngine::SetDefaults() {
  if (Init() != 0) return 0;
  debug_trace = false;
  current_action = 0;
  auth_scheme = proxy_auth_scheme = 0;
  user_agent = kDefaultUserAgent;
  default_port = proxy_port = url_port = http::kHttpPort;
  default_scheme = "http";
  http_version = "1.1";
  request_body_length = 0;
  follow_redirects = 0;
  max_transferred_data = 32768;
  SetInBufferSize(kInBufferSize);
  keep_alive = false;
  ResetDigest();
  proxy_auth.digest.Reset();
  auth_round = proxy_auth_round = 0;
  proxy_auto_detect = false;
  SetMaxLineLength(kMaxLineLength);
  // The response parser finds the line ends itself: every read arrives whole.
  SetEol({});
  get_on_302_redirect = false;
  keep_copies = false;
  dont_clear_cookies = false;
  encode_query = true;
  encode_redirect_location = false;
  allow_compression = false;
  accept_encoding = "gzip, deflate";
  encode_url = false;
  absolute_uri = false;
  use_platform_http_client = false;
  use_chunked_encoding = false;
  max_redirect_attempts = redirects_left = 20;
  return 1;
}

void HttpEngine::ApplyComponentDefaults(int64_t transferred_data_limit) {
  SetDefaults();
  accept.clear();
  allow_compression = false;
  SetAuthScheme(0);
  firewall().SetAutoDetect(false);
  firewall().SetType(0);
  firewall().set_port(0);
  firewall().SetHost({});
  firewall().SetPassword({});
  firewall().SetUser({});
  follow_redirects = 0;
  local_file_name().SetNarrow({});
  SetPassword({});
  SetProxyAuthScheme(0);
  SetUseSystemProxy(false);
  SetProxyPassword({});
  proxy_port = http::kHttpPort;
  proxy_server.clear();
  SetProxyUser({});
  range.clear();
  SetTimeout(60);
  max_transferred_data = transferred_data_limit;
  SetURL({}, false);
  SetUser({});
  ClearError();
}

int HttpEngine::Reset() {
  url.clear();
  url_scheme = default_scheme;
  url_server.clear();
  url_path.clear();
  url_port = default_port;
  other_headers.clear();
  post_data.clear();
  content_type.clear();
  user.clear();
  password.clear();
  server_auth.authorization.clear();
  proxy_user.clear();
  proxy_password.clear();
  proxy_auth.authorization.clear();
  ResetDigest();
  server_auth.challenge.clear();
  proxy_auth.challenge.clear();
  accept.clear();
  from.clear();
  if_modified_since.clear();
  referer.clear();
  pragma.clear();
  attached_file.SetNarrow({});
  local_file_name().SetNarrow({});
  cookies.Clear();
  parser_.Reset({});
  app_host_.clear();
  credentials_host_.clear();
  return 0;
}

int HttpEngine::SetPostData(std::string_view bytes) {
  // The bytes are being sent from this buffer: a handler must not pull them away.
  if (sending_body_) return Fail(kHttpBusy, "Busy performing current action.");
  post_data.assign(bytes);
  return 0;
}

int HttpEngine::SetURLServer(std::string_view host) {
  if (!EqualsNoCase(host, url_server)) PruneCookies();
  url_server.assign(host);
  app_host_ = url_server;
  return 0;
}

int HttpEngine::SetURLPort(int port) {
  if (port != url_port) PruneCookies();
  url_port = port;
  return 0;
}

int HttpEngine::CheckCookieIndex(int index) {
  mutable_error_text().clear();
  return cookies.CheckIndex(index, mutable_error_text());
}

void HttpEngine::PruneCookies() {
  if (!dont_clear_cookies) cookies.Prune();
}

void HttpEngine::CloseKeepingError() {
  const int code = last_error_code();
  const std::string text = last_error_text();
  awaiting_reply_ = false;
  SetConnected(false);
  set_last_error_code(code);
  mutable_error_text() = text;
}

// ---- Event operations -------------------------------------------------------------------

int HttpEngine::OnStartTransfer(int direction) { return FireStartTransfer(direction); }

int HttpEngine::OnEndTransfer(int direction) { return FireEndTransfer(direction); }

int HttpEngine::OnTransfer(int direction, int64_t bytes, int percent, std::string_view data) {
  if (direction == 0 && percent == -1) {
    // A send never reports 100 percent: the reply has yet to come.
    const double total = static_cast<double>(std::max(request_body_length, bytes));
    const double value = static_cast<double>(bytes) / (total / 100.0 + 1.0);
    percent = value >= 100.0 ? 99 : static_cast<int>(value);
  }
  return FireTransfer(direction, bytes, percent, data);
}

int HttpEngine::FireHeader(std::string_view name, std::string_view value) {
  return Raise(kHeader, {EventArg::Text(name), EventArg::Text(value)});
}

int HttpEngine::FireSetCookie(const http::Cookie& c) {
  return Raise(kSetCookie,
               {EventArg::Text(c.name), EventArg::Text(c.value), EventArg::Text(c.expires),
                EventArg::Text(c.domain), EventArg::Text(c.path), EventArg::Int(c.secure ? 1 : 0)});
}

int HttpEngine::FireRedirect(std::string_view location, int* accept_redirect) {
  Raise(kRedirect, {EventArg::Text(location), EventArg::IntRef(accept_redirect)});
  return 0;
}

int HttpEngine::FireHttpStatus(std::string_view version, int code, std::string_view description) {
  return Raise(kStatus,
               {EventArg::Text(version), EventArg::Int(code), EventArg::Text(description)});
}

int HttpEngine::FireStartTransfer(int direction) {
  return Raise(kStartTransfer, {EventArg::Int(direction)});
}

int HttpEngine::FireTransfer(int direction, int64_t bytes, int percent, std::string_view data) {
  return Raise(kTransfer, {EventArg::Int(direction), EventArg::Int64(bytes), EventArg::Int(percent),
                           EventArg::Bytes(data)});
}

int HttpEngine::FireEndTransfer(int direction) {
  return Raise(kEndTransfer, {EventArg::Int(direction)});
}

}  // namespace zentrik

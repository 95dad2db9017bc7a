// The WebDAV engine: life cycle, settings, the request frame and the transfer hooks.
#include "dav/webdav/webdav_engine.h"

#include "dav/webdav/dav_text.h"
#include "framework/text/string_helpers.h"
#include "framework/wide_text.h"
#include "xml/xml_codes.h"

namespace zentrik {
namespace {

constexpr char kBusyText[] = "Busy performing current action.";
constexpr char kXmlContentType[] = "text/xml; charset=\"utf-8\"";
constexpr char kCacheControl[] = "Cache-Control: no-cache\r\n";
constexpr int64_t kComponentTransferLimit = 65536;
constexpr int kMultistatusStatus = 207;

}  // namespace

// Runs one request with a negative Timeout taken as 0: the DAV operations read the reply and
// empty their request fields once the action returns, so they must not return before it ends.
class TimeoutGuard {
 public:
  explicit TimeoutGuard(WebDavEngine& engine) : engine_(engine) {
    if (engine_.timeout_forced_ || engine_.GetTimeout() >= 0) return;
    engine_.saved_timeout_ = engine_.GetTimeout();
    engine_.timeout_forced_ = true;
    engine_.SetTimeout(0);
    active_ = true;
  }
  ~TimeoutGuard() {
    if (!active_) return;
    engine_.timeout_forced_ = false;
    engine_.SetTimeout(engine_.saved_timeout_);
  }
  TimeoutGuard(const TimeoutGuard&) = delete;
  TimeoutGuard& operator=(const TimeoutGuard&) = delete;

 private:
  WebDavEngine& engine_;
  bool active_ = false;
};

WebDavEngine::WebDavEngine() {
  Init();
  ApplyComponentDefaults(kComponentTransferLimit);
  lock_type = "write";
}

WebDavEngine::~WebDavEngine() = default;

int WebDavEngine::Init() {
  if (SetDefaults() == 0) return 0;
  reader_.AttachCore();
  reader_.Core().SetSink(&reader_);
  if (reader_.EngineBase::Reset() == 0) return 0;
  reader_.Core().Settings().keep_original_text = false;
  parse_reply = false;
  max_transferred_data = 0;
  Reset();
  listing_resources = false;
  http_version = "1.1";
  return 1;
}

void WebDavEngine::Reset() {
  dav_other_headers.clear();
  lock_token.clear();
  lock_scope.clear();
  lock_type.clear();
  lock_owner.clear();
  lock_timeout.clear();
  dav_local_file.SetNarrow({});
  SetPropertyCount(0);
  SetNamespaceCount(0);
  resources.Clear();
  resource_names_utf8_.clear();
  depth = DavDepth::kNone;
  parse_reply = false;
}

int WebDavEngine::ResetAll() {
  Reset();
  return RunAction(kActionReset);
}

int WebDavEngine::Config(ConfigRequest& request, ConfigAnswer& answer) {
  if (request.Is("UseEncoding")) {
    const int rc = reader_.Config(request, answer);
    if (rc != 0) Fail(rc, reader_.last_error_text());
    return rc;
  }
  return HttpEngine::Config(request, answer);
}

int WebDavEngine::CheckIdle() { return current_action != 0 ? Fail(kHttpBusy, kBusyText) : 0; }

int WebDavEngine::SetApplicationTimeout(int seconds) {
  if (!timeout_forced_) return SetTimeout(seconds);
  saved_timeout_ = seconds;
  return SetTimeout(seconds < 0 ? 0 : seconds);
}

int WebDavEngine::RunWaiting(int action) {
  TimeoutGuard guard(*this);
  return RunAction(action);
}

int WebDavEngine::AppendDepthHeader(std::string& out) const {
  switch (depth) {
    case DavDepth::kZero:
      out.append("Depth: 0\r\n");
      break;
    case DavDepth::kOne:
      out.append("Depth: 1\r\n");
      break;
    case DavDepth::kInfinity:
      out.append("Depth: infinity\r\n");
      break;
    default:
      break;
  }
  return 0;
}

int WebDavEngine::AppendOtherHeaders(std::string& out) const {
  out.append(dav_other_headers);
  if (!proxy_server.empty()) out.append(kCacheControl);
  return 0;
}

int WebDavEngine::GetStatusCode() const {
  const std::string& line = reply_head().status_line;
  if (line.empty()) return 0;
  const size_t blank = line.find(' ');
  return blank == std::string::npos ? 0 : ParseInt(std::string_view(line).substr(blank + 1));
}

int WebDavEngine::FailWithStatusLine() { return Fail(kDavStatusRefused, reply_head().status_line); }

int WebDavEngine::SendXmlRequest(std::string_view url, std::string_view verb, std::string_view body,
                                 DocumentRead read) {
  if (const int rc = CheckIdle(); rc != 0) return rc;
  std::string headers;
  AppendOtherHeaders(headers);
  AppendDepthHeader(headers);
  other_headers = std::move(headers);
  content_type = kXmlContentType;
  http_method.assign(verb);
  int rc = SetURL(url, false);
  if (rc == 0) {
    post_data.assign(body);
    parse_reply = true;
    // The request-side lists are in the body by now; the reply fills them anew.
    SetPropertyCount(0);
    SetNamespaceCount(0);
    reader_.Reset();
    rc = AnnounceRequestBody(body);
    DocumentRequest document(*this, read);
    if (rc == 0) rc = RunWaiting(kActionPost);
  }
  post_data.clear();
  http_method.clear();
  return CheckMultistatus(rc);
}

int WebDavEngine::AnnounceRequestBody(std::string_view body) {
  announcing_body_ = true;
  interrupted_while_announcing_ = false;
  OnTransfer(0, 0, 0, body);
  announcing_body_ = false;
  if (!interrupted_while_announcing_) return 0;
  interrupted_while_announcing_ = false;
  return Fail(kInterrupted, "Interrupted.");
}

int WebDavEngine::RunAction(int code) {
  if (code == kActionInterrupt && announcing_body_) interrupted_while_announcing_ = true;
  return HttpEngine::RunAction(code);
}

int WebDavEngine::CheckMultistatus(int result) {
  if (result != 0 || GetStatusCode() != kMultistatusStatus) return result;
  reader_.Finish();
  // A reply nested beyond the parser's bounds is still a well-formed reply: the lists keep
  // what was read up to there, and the bound's text stays with the reader.
  if (reader_.failure() == xml::kXmlLimitReached) return 0;
  if (reader_.failure() != 0) return Fail(reader_.failure(), reader_.failure_text());
  return 0;
}

int WebDavEngine::OnStartTransfer(int direction) {
  reader_.Reset();
  return HttpEngine::OnStartTransfer(direction);
}

int WebDavEngine::OnEndTransfer(int direction) {
  if (direction == 1 && parse_reply) reader_.Finish();
  return HttpEngine::OnEndTransfer(direction);
}

int WebDavEngine::OnTransfer(int direction, int64_t bytes, int percent, std::string_view data) {
  if (direction == 1 && parse_reply) reader_.Feed(data);
  return HttpEngine::OnTransfer(direction, bytes, percent, data);
}

int WebDavEngine::AddResource(std::string_view href, std::string_view display_name,
                              bool name_is_utf8, std::string_view language, std::string_view length,
                              std::string_view type, std::string_view last_modified) {
  std::string name;
  dav::DecodeXmlEntities(name, display_name, name_is_utf8 ? kUtf8CodePage : code_page());
  for (std::string_view field :
       {language, length, type, std::string_view(name), last_modified, href}) {
    if (const int rc = resources.Add(field); rc != 0) return rc;
  }
  resource_names_utf8_.resize(static_cast<size_t>(ResourceCount()), false);
  resource_names_utf8_.back() = name_is_utf8;
  return FireDirList(href, name, name_is_utf8, language, length, type, last_modified);
}

int WebDavEngine::FireDirList(std::string_view href, std::string_view display_name,
                              bool name_is_utf8, std::string_view language, std::string_view length,
                              std::string_view type, std::string_view last_modified) {
  return Raise(kDirList,
               {EventArg::Text(href),
                name_is_utf8 ? EventArg::Utf8(display_name) : EventArg::Text(display_name),
                EventArg::Text(language), EventArg::Text(length), EventArg::Text(type),
                EventArg::Text(last_modified)});
}

int WebDavEngine::FireResourceProperties(std::string_view href, std::string_view response_xml) {
  return Raise(kResourceProperties, {EventArg::Text(href), EventArg::Text(response_xml)});
}

}  // namespace zentrik

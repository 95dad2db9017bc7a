// The property requests, the lock requests and the collection and resource operations.
#include <memory>

#include "dav/webdav/webdav_engine.h"
#include "framework/text/string_helpers.h"
#include "http/header_text.h"
#include "transport/line_break.h"
#include "xml/xml_codes.h"

namespace zentrik {
namespace {

constexpr char kLineBreakText[] = "HTTP protocol error. Line break in request header.";
constexpr char kNoLockToken[] = "Server did not return a locktoken value.";
constexpr char kInfinite[] = "Infinite";
constexpr char kSecondPrefix[] = "Second-";
constexpr int kStatusOk = 200;
constexpr int kStatusCreated = 201;
constexpr int kStatusMultistatus = 207;

}  // namespace

// ---- Property requests ------------------------------------------------------------------

int WebDavEngine::FindProperties(std::string_view url) {
  if (const int rc = CheckIdle(); rc != 0) return rc;
  std::string body;
  if (const int rc = BuildPropfindBody(body); rc != 0) return rc;
  return SendXmlRequest(url, "PROPFIND", body);
}

int WebDavEngine::FindPropertyNames(std::string_view url) {
  if (const int rc = CheckIdle(); rc != 0) return rc;
  std::string body;
  if (const int rc = BuildPropnameBody(body); rc != 0) return rc;
  return SendXmlRequest(url, "PROPFIND", body);
}

int WebDavEngine::PatchProperties(std::string_view url) {
  if (const int rc = CheckIdle(); rc != 0) return rc;
  std::string body;
  if (const int rc = BuildProppatchBody(body); rc != 0) return rc;
  return SendXmlRequest(url, "PROPPATCH", body);
}

int WebDavEngine::ListResources(std::string_view url) {
  if (const int rc = CheckIdle(); rc != 0) return rc;
  resources.Clear();
  resource_names_utf8_.clear();
  listing_resources = true;
  const int rc = SendXmlRequest(url, "PROPFIND", {});
  listing_resources = false;
  return rc;
}

// ---- Locks ------------------------------------------------------------------------------

int WebDavEngine::SetLockTimeout(int seconds) {
  if (seconds == 0)
    lock_timeout.clear();
  else if (seconds == -1)
    lock_timeout = kInfinite;
  else
    lock_timeout = kSecondPrefix + std::to_string(seconds);
  return 0;
}

int WebDavEngine::GetLockTimeout() const {
  // Servers differ in case; the stored text goes out again as it is.
  std::string_view text = lock_timeout;
  if (text.size() >= sizeof kSecondPrefix - 1 &&
      EqualsNoCase(text.substr(0, sizeof kSecondPrefix - 1), kSecondPrefix))
    return ParseInt(text.substr(sizeof kSecondPrefix - 1));
  return EqualsNoCase(text, kInfinite) ? -1 : 0;
}

int WebDavEngine::Lock(std::string_view url) {
  if (const int rc = CheckIdle(); rc != 0) return rc;
  // The token and the time-out may come from a server's reply; neither may add a header.
  if (HasLineBreak(lock_token) || HasLineBreak(lock_timeout))
    return Fail(kHttpProtocolError, kLineBreakText);
  parse_reply = false;
  std::string headers;
  AppendOtherHeaders(headers);
  AppendDepthHeader(headers);
  if (!lock_timeout.empty()) headers.append("Timeout: ").append(lock_timeout).append("\r\n");
  if (!lock_token.empty()) headers.append("If: (<").append(lock_token).append(">)");
  std::string body;
  BuildLockBody(body);
  int rc = SetURL(url, false);
  if (rc == 0) {
    http_method = "LOCK";
    other_headers = std::move(headers);
    if (lock_token.empty()) post_data = body;
    rc = AnnounceRequestBody(body);
    DocumentRequest document(*this, DocumentRead::kWholeReply);
    if (rc == 0) rc = RunWaiting(kActionPost);
  }
  http_method.clear();
  post_data.clear();
  if (rc != 0) return rc;
  // A lock on a name that did not exist yet is granted with 201, and reads the same.
  const int status = GetStatusCode();
  if (status != kStatusOk && status != kStatusCreated) return FailWithStatusLine();
  return ReadLockReply();
}

int WebDavEngine::ReadLockReply() {
  auto parser = std::make_unique<xml::XmlParser>();
  parser->Core().Settings().validate = true;
  parser->Core().Settings().build_dom = true;
  parser->set_charset_mode(charset_mode());
  parser->ResetCore();
  int rc = parser->Input(WholeReply());
  if (rc == 0) rc = parser->Flush(true);
  // An empty reply is no XML error: it lacks the token, which is reported below.
  if (rc == xml::kXmlNoDom || rc == xml::kXmlSeveralRoots) rc = 0;
  if (rc != 0) return Fail(rc, parser->last_error_text());
  const xml::XmlDomBuffer& dom = parser->Core().Dom();
  const auto read = [&](std::string_view path, bool expanded, std::string& field) {
    field.clear();
    if (parser->SetXPath(path) != 0) return false;
    field = expanded ? dom.GetExpandedName() : std::string(dom.ElementText(dom.Current()));
    return true;
  };
  read("/prop/lockdiscovery/activelock/locktype/[1]", true, lock_type);
  read("/prop/lockdiscovery/activelock/lockscope/[1]", true, lock_scope);
  read("/prop/lockdiscovery/activelock/owner/href", false, lock_owner);
  read("/prop/lockdiscovery/activelock/timeout", false, lock_timeout);
  std::string token;
  if (!read("/prop/lockdiscovery/activelock/locktoken/href", false, token))
    return Fail(kDavNoLockToken, kNoLockToken);
  lock_token = std::move(token);
  return 0;
}

int WebDavEngine::Unlock(std::string_view url) {
  if (const int rc = CheckIdle(); rc != 0) return rc;
  if (HasLineBreak(lock_token)) return Fail(kHttpProtocolError, kLineBreakText);
  parse_reply = false;
  other_headers.clear();
  if (!lock_token.empty()) other_headers.append("Lock-Token: <").append(lock_token).append(">\r\n");
  int rc = SetURL(url, false);
  if (rc == 0) {
    http_method = "UNLOCK";
    rc = RunWaiting(kActionGet);
  }
  http_method.clear();
  return rc;
}

// ---- Collections and resources ----------------------------------------------------------

int WebDavEngine::MakeCollection(std::string_view url) {
  if (const int rc = CheckIdle(); rc != 0) return rc;
  parse_reply = false;
  content_type.clear();
  other_headers.clear();
  AppendOtherHeaders(other_headers);
  int rc = SetURL(url, false);
  if (rc == 0) {
    http_method = "MKCOL";
    rc = RunWaiting(kActionPost);
  }
  http_method.clear();
  if (rc != 0) return rc;
  return GetStatusCode() == kStatusMultistatus ? FailWithStatusLine() : 0;
}

int WebDavEngine::Delete(std::string_view url) {
  if (const int rc = CheckIdle(); rc != 0) return rc;
  parse_reply = false;
  other_headers.clear();
  AppendOtherHeaders(other_headers);
  int rc = SetURL(url, false);
  if (rc == 0) {
    http_method = "DELETE";
    rc = RunWaiting(kActionGet);
  }
  http_method.clear();
  if (rc != 0) return rc;
  return GetStatusCode() == kStatusMultistatus ? FailWithStatusLine() : 0;
}

int WebDavEngine::CopyOrMove(std::string_view verb, std::string_view source,
                             std::string_view destination) {
  if (const int rc = CheckIdle(); rc != 0) return rc;
  if (HasLineBreak(destination) || HasLineBreak(lock_token))
    return Fail(kHttpProtocolError, kLineBreakText);
  parse_reply = false;
  std::string headers;
  AppendOtherHeaders(headers);
  // A destination is a request target too: what may never stand in one goes encoded.
  headers.append("Destination: ").append(http::EncodeTargetBytes(destination)).append("\r\n");
  AppendDepthHeader(headers);
  if (!lock_token.empty()) headers.append("If: (<").append(lock_token).append(">)");
  http_method.assign(verb);
  int rc = SetURL(source, false);
  if (rc == 0) {
    other_headers = std::move(headers);
    rc = RunWaiting(kActionPost);
  }
  http_method.clear();
  if (rc != 0) return rc;
  return GetStatusCode() == kStatusMultistatus ? FailWithStatusLine() : 0;
}

int WebDavEngine::Get(std::string_view url) {
  if (const int rc = CheckIdle(); rc != 0) return rc;
  parse_reply = false;
  local_file_name() = dav_local_file;
  other_headers.clear();
  AppendOtherHeaders(other_headers);
  int rc = SetURL(url, false);
  if (rc == 0) rc = RunWaiting(kActionGet);
  local_file_name().SetNarrow({});
  return rc;
}

int WebDavEngine::Post(std::string_view url, std::string_view data) {
  if (const int rc = CheckIdle(); rc != 0) return rc;
  parse_reply = false;
  other_headers.clear();
  AppendOtherHeaders(other_headers);
  post_data.assign(data);
  int rc = SetURL(url, false);
  if (rc == 0) rc = RunWaiting(kActionPost);
  post_data.clear();
  return rc;
}

int WebDavEngine::Put(std::string_view url) {
  if (const int rc = CheckIdle(); rc != 0) return rc;
  parse_reply = false;
  attached_file = dav_local_file;
  other_headers.clear();
  AppendOtherHeaders(other_headers);
  int rc = SetURL(url, false);
  if (rc == 0) rc = RunWaiting(kActionPut);
  attached_file.SetNarrow({});
  return rc;
}

}  // namespace zentrik

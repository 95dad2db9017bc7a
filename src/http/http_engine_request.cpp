// The request side: actions, the connection, the request head and body, and the reply wait.
#include <cstdio>
#include <string>

#include "framework/text/string_helpers.h"
#include "http/header_text.h"
#include "http/http_engine.h"
#include "transport/line_break.h"

namespace zentrik {
namespace {

constexpr char kCrLf[] = "\r\n";
constexpr char kLastChunk[] = "0\r\n\r\n";
constexpr char kBusyText[] = "Busy performing current action.";
constexpr char kLineBreakText[] = "HTTP protocol error. Line break in request header.";
constexpr char kBadMethodText[] = "HTTP protocol error. The request method must be a token.";
constexpr char kBadOtherHeadersText[] =
    "HTTP protocol error. OtherHeaders may hold only header lines (Name: value).";
constexpr int kBodyBlock = 16384;
constexpr int kClosingSteps = 100;
constexpr int kConnectedHandlerSeconds = 10;
// Ends the send loop when a final error reply has come in the middle of the body.
constexpr int kStopSending = -2;
// The codes of the socket layer, which a send on a connection that has gone gives.
constexpr int kFirstSocketCode = 10000;
constexpr int kLastSocketCode = 10999;

bool HasBody(int action) { return action == kActionPost || action == kActionPut; }

const char* DefaultVerb(int action) {
  switch (action) {
    case kActionGet:
      return "GET";
    case kActionPost:
      return "POST";
    case kActionHead:
      return "HEAD";
    case kActionPut:
      return "PUT";
    case kActionDelete:
      return "DELETE";
    default:
      return "";
  }
}

// The header lines ending in exactly one CR LF (trailing pairs and a last bare LF go); an
// empty text stays empty.
std::string HeaderLinesEndingInCrLf(std::string_view lines) {
  if (lines.empty()) return {};
  while (lines.ends_with(kCrLf)) lines.remove_suffix(2);
  if (lines.ends_with('\n')) lines.remove_suffix(1);
  std::string out(lines);
  out.append(kCrLf);
  return out;
}

void AppendHeader(std::string& head, std::string_view name, std::string_view value) {
  if (value.empty()) return;
  head.append(kCrLf).append(name).append(value);
}

}  // namespace

// ---- Actions ----------------------------------------------------------------------------

int HttpEngine::RunAction(int code) {
  if (current_action != 0 && code != kActionInterrupt) return Fail(kHttpBusy, kBusyText);
  if (code == kActionInterrupt) {
    ClearError();
    if (current_action != 0) {
      Interrupt();
      current_action = 0;
      AbandonRequest();
    }
    return 0;
  }
  if (code > kActionDelete || code < 0) return 0;
  ActionScope scope(*this);
  return StartAction(code);
}

int HttpEngine::Request(std::string_view target, int action) {
  if (current_action != 0) return Fail(kHttpBusy, kBusyText);
  if (const int rc = SetURL(target, false); rc != 0) return rc;
  return RunAction(action);
}

int HttpEngine::StartAction(int code) {
  // Without blocking nothing waits, so no deadline is armed.
  if (Blocking())
    ArmDeadline();
  else
    ClearDeadline();
  ClearError();
  parser_.Reset({});
  request_body_length = 0;
  transfer_done = false;
  current_action = static_cast<uint8_t>(code);
  pending_action_ = code;
  started_only_ = false;
  int result = 0;
  const std::string verb = http_method.empty() ? DefaultVerb(code) : http_method;
  if (code == kActionReset) {
    transferred_data.clear();
    whole_reply_.clear();
    whole_reply_kept_ = false;
    get_on_302_redirect = false;
    result = Reset();
  } else if (HasBody(code)) {
    result = SendRequestWithBody(verb);
  } else {
    result = SendRequestWithoutBody(verb);
  }
  const std::string kept = last_error_text();
  // Socket messages already queued are handled before the call returns.
  if (Blocking()) DispatchQueued(kClosingSteps);
  if (interrupted()) {
    result = kInterrupted;
    set_interrupted(false);
  }
  current_action = 0;
  if (result != 0 && (awaiting_reply_ || local_file().IsOpen())) AbandonRequest();
  if (last_error_text().empty() && !kept.empty()) mutable_error_text() = kept;
  return result;
}

void HttpEngine::AbandonRequest() {
  // A late reply must not be taken for the next request's own.
  awaiting_reply_ = false;
  local_file().Close();
  CloseKeepingError();
}

int HttpEngine::SendRequestWithoutBody(std::string_view verb) {
  Attempt attempt = TransmitWithoutBody(verb);
  if (ResendOnNewConnection(attempt)) attempt = TransmitWithoutBody(verb);
  return attempt.waited ? AfterResponse(attempt.code) : attempt.code;
}

HttpEngine::Attempt HttpEngine::TransmitWithoutBody(std::string_view verb) {
  if (const int rc = BuildAndSendRequest(verb, true); rc != 0) return {rc, false};
  AcceptReply();
  return {WaitForResponse(), true};
}

bool HttpEngine::ResendOnNewConnection(const Attempt& attempt) {
  // A kept connection that the server closed (or reset) just as the request went out: the
  // server has not answered, so the request goes once more on a connection of its own.
  if (attempt.code == 0 || !reused_connection_ || reply_seen_) return false;
  if (attempt.code == kInterrupted || interrupted() || interrupt_pending() || destroying())
    return false;
  const bool socket_failure = attempt.code >= kFirstSocketCode && attempt.code <= kLastSocketCode;
  if (IsConnected() && !socket_failure) return false;
  CloseKeepingError();
  ClearError();
  transfer_done = false;
  return true;
}

void HttpEngine::AcceptReply() {
  // With AcceptData already on and nothing buffered, the system's own notification brings
  // the reply; a posted one would only cost another round through the message queue.
  if (accept_data() && receive_buffer().empty()) return;
  ChangeAcceptData(true);
}

int HttpEngine::SendRequestWithBody(std::string_view verb) {
  Attempt attempt = TransmitWithBody(verb);
  // The body is in memory or in a file: either can be sent again.
  if (ResendOnNewConnection(attempt)) attempt = TransmitWithBody(verb);
  return attempt.waited ? AfterResponse(attempt.code) : attempt.code;
}

// The body goes with every leg of a handshake: a leg that the server answers with its
// challenge was not acted on, and one that it accepts must have had the body.
HttpEngine::Attempt HttpEngine::TransmitWithBody(std::string_view verb) {
  request_body_length = static_cast<int64_t>(post_data.size());
  started_only_ = false;
  if (const int rc = BuildAndSendRequest(verb, false); rc != 0) return {rc, false};
  if (started_only_) return {0, false};
  if (!content_type.empty()) {
    if (const int rc = SendHeaderLine("Content-Type: ", content_type); rc != 0) return {rc, false};
  }
  if (!attached_file.empty()) {
    FileHandle file;
    uint64_t size = 0;
    if (attached_file.OpenForRead(file) != kFileOk || !file.Size(&size))
      return {Fail(kHttpCannotOpenFile, "Can't open AttachedFile."), false};
    request_body_length += static_cast<int64_t>(size);
  }
  const bool chunked = use_chunked_encoding;
  std::string framing = chunked ? "Transfer-Encoding: chunked"
                                : "Content-Length: " + std::to_string(request_body_length);
  framing.append("\r\n\r\n");
  AcceptReply();
  TraceSent(framing, -1);
  if (keep_copies) sent_headers.append(framing);
  if (const int rc = SendAll(framing, false, false); rc != 0) return {rc, false};
  if (post_data.empty() && attached_file.empty()) {
    if (chunked) {
      if (const int rc = SendAll(kLastChunk, false, false); rc != 0) return {rc, false};
    }
  } else if (const int rc = SendBody(chunked); rc != 0) {
    return {rc, false};
  }
  if (stop_sending_) {
    stop_sending_ = false;
    return {0, true};
  }
  return {WaitForResponse(), true};
}

int HttpEngine::SendBody(bool chunked) {
  OnStartTransfer(0);
  stop_sending_ = false;
  sending_body_ = true;
  int rc = 0;
  if (!post_data.empty()) {
    TraceSent(post_data, -1);
    rc = SendBufferInBlocks(*this, post_data, kBodyBlock, chunked);
    if (keep_copies) transferred_request = post_data;
  }
  if (rc == 0 && !attached_file.empty()) rc = SendFileInBlocks(*this, attached_file, chunked);
  sending_body_ = false;
  if (stop_sending_) {
    // A final error reply came: nothing more of this body goes out.
    CloseKeepingError();
    return 0;
  }
  if (rc != 0) return rc;
  if (chunked) {
    if (const int code = SendAll(kLastChunk, false, false); code != 0) return code;
  }
  OnEndTransfer(0);
  return 0;
}

// ---- The request head -------------------------------------------------------------------

void HttpEngine::PrepareReply(std::string_view verb) {
  request_verb.assign(verb);
  http::ResponseOptions options;
  options.no_body = request_verb == "HEAD";
  options.follow_redirects = follow_redirects != 0;
  options.allow_compression = allow_compression;
  options.max_piece = static_cast<size_t>(max_line_length());
  parser_.Reset(options);
  transferred_data.clear();
  // What this reply is for is known once its head is in.
  reply_use_decided_ = document_bounded_ = whole_reply_kept_ = false;
  document_bytes_ = 0;
  whole_reply_.clear();
  body_started_ = file_opened_ = false;
  body_failure_ = close_result_ = last_close_code_ = 0;
  body_failure_text_.clear();
  reply_seen_ = false;
  // The parser finds the line ends itself: every read arrives whole.
  if (!receive_buffer().eol().empty()) SetEol({});
}

int HttpEngine::CheckTarget(bool via_proxy) {
  if (url_server.empty()) return Fail(kHttpNoServer, "No server specified in URL");
  if (via_proxy || EqualsNoCase(url_scheme, default_scheme) || EqualsNoCase(url_scheme, "http"))
    return 0;
  const char* ending =
      EqualsNoCase(url_scheme, "https") ? ": this edition does not support SSL URLs." : ".";
  SetErrorText("Specified URLScheme (", url_scheme, ") is invalid", ending);
  return kHttpBadScheme;
}

bool HttpEngine::RequestHasLineBreak(std::string_view verb) const {
  for (std::string_view text :
       {verb, std::string_view(url), std::string_view(url_path), std::string_view(url_scheme),
        std::string_view(url_server), std::string_view(http_version),
        std::string_view(content_type), std::string_view(server_auth.authorization),
        std::string_view(proxy_auth.authorization), std::string_view(accept),
        std::string_view(accept_encoding), std::string_view(from), std::string_view(user_agent),
        std::string_view(if_modified_since), std::string_view(referer), std::string_view(pragma),
        std::string_view(range), std::string_view(http_cookies)})
    if (HasLineBreak(text)) return true;
  for (size_t i = 0; i < cookies.Count(); ++i) {
    const http::Cookie& c = cookies.At(i);
    if (HasLineBreak(c.name) || HasLineBreak(c.value)) return true;
  }
  return false;
}

bool HttpEngine::MaySendAuthorization() const {
  // Credentials go only to the host the application named, or to one they were given for.
  return EqualsNoCase(url_server, app_host_) ||
         (!credentials_host_.empty() && EqualsNoCase(url_server, credentials_host_));
}

int HttpEngine::SetConnectHost(std::string_view host) {
  if (IsConnected()) {
    if (host == connect_host_) return 0;
    CloseKeepingError();
  }
  return SetRemoteHost(host);
}

int HttpEngine::Connect(bool via_proxy) {
  reused_connection_ = false;
  const bool ntlm_proxy_leg = via_proxy &&
                              proxy_auth_scheme == static_cast<uint8_t>(http::AuthScheme::kNtlm) &&
                              proxy_auth_round > 0;
  // An NTLM handshake must stay on its connection.
  if (ntlm_proxy_leg && IsConnected()) return 0;
  const std::string host = via_proxy ? proxy_server : url_server;
  const int port = via_proxy ? proxy_port : url_port;
  if (const int rc = SetConnectHost(host); rc != 0) return rc;
  if (IsConnected() && remote_port() == port) {
    // What came while the connection sat idle is no reply to this request, and a server
    // that closed it will not read one: either way a new connection carries the request.
    if (IdleConnectionUsable()) {
      reused_connection_ = true;
      return 0;
    }
    CloseKeepingError();
  }
  if (socket_open()) CloseKeepingError();
  if (const int rc = SetRemotePort(port); rc != 0) return rc;
  connect_host_ = host;
  if (!Blocking()) {
    started_only_ = true;
    return SetConnected(true);
  }
  return ConnectAndWait();
}

void HttpEngine::BuildHead(std::string& head, std::string_view verb, bool via_proxy) {
  if (!verb.empty()) head.append(verb).append(" ");
  const std::string port_suffix = url_port != default_port ? ":" + std::to_string(url_port) : "";
  // Through a proxy the scheme and server belong to the request-target as well.
  if (via_proxy)
    head.append(http::EncodeTargetBytes(url_scheme + "://" + url_server + port_suffix));
  head.append(http::EncodeTargetBytes(absolute_uri && !via_proxy ? url : url_path));
  head.append(" HTTP/").append(http_version);
  if (!other_headers.starts_with("Host:") && !absolute_uri) {
    head.append(kCrLf).append("Host: ");
    if (use_ipv6() && url_server.find(':') != std::string::npos)
      head.append("[").append(url_server.substr(0, url_server.find('%'))).append("]");
    else
      head.append(url_server);
    head.append(port_suffix);
  }
  if (MaySendAuthorization()) AppendHeader(head, "Authorization: ", server_auth.authorization);
  if (via_proxy) AppendHeader(head, "Proxy-Authorization: ", proxy_auth.authorization);
  AppendHeader(head, "Accept: ", accept);
  if (allow_compression) AppendHeader(head, "Accept-Encoding: ", accept_encoding);
  AppendHeader(head, "From: ", from);
  AppendHeader(head, "User-Agent: ", user_agent);
  AppendHeader(head, "If-Modified-Since: ", if_modified_since);
  AppendHeader(head, "Referer: ", referer);
  AppendHeader(head, "Pragma: ", pragma);
  if (!range.empty()) AppendHeader(head, "Range: bytes=", range);
  if (!http_cookies.empty()) {
    AppendHeader(head, "Cookie: ", http_cookies);
    http_cookies.clear();
  } else if (!cookies.Empty()) {
    AppendHeader(head, "Cookie: ", cookies.HeaderValue());
  }
  if (!keep_alive) head.append(kCrLf).append("Connection: close");
  head.append(kCrLf);
}

int HttpEngine::BuildAndSendRequest(std::string_view verb, bool terminate) {
  PrepareReply(verb);
  const bool via_proxy = UsesProxy();
  if (const int rc = CheckTarget(via_proxy); rc != 0) return rc;
  if (RequestHasLineBreak(verb)) return Fail(kHttpProtocolError, kLineBreakText);
  if (!verb.empty() && !http::IsToken(verb)) return Fail(kHttpProtocolError, kBadMethodText);
  const std::string extra_headers = HeaderLinesEndingInCrLf(other_headers);
  if (!extra_headers.empty() && !http::IsHeaderFieldBlock(extra_headers))
    return Fail(kHttpProtocolError, kBadOtherHeadersText);
  if (const int rc = Connect(via_proxy); rc != 0 || started_only_) return rc;
  std::string head;
  BuildHead(head, verb, via_proxy);
  if (const int rc = OnRequestHead(head); rc != 0) return rc;
  if (!other_headers.empty()) {
    other_headers = extra_headers;
    head.append(other_headers);
  }
  if (terminate) head.append(kCrLf);
  if (keep_copies) sent_headers = head;
  TraceSent(head, -1);
  awaiting_reply_ = true;
  return SendAll(head, false, false);
}

int HttpEngine::SendHeaderLine(std::string_view name, std::string_view value) {
  if (HasLineBreak(value)) return Fail(kHttpProtocolError, kLineBreakText);
  std::string line(name);
  line.append(value).append(kCrLf);
  TraceSent(line, 100);
  if (keep_copies) sent_headers.append(line);
  return SendAll(line, false, false);
}

void HttpEngine::TraceSent(std::string_view text, int percent) {
  if (!debug_trace) return;
  const std::string masked = http::MaskCredentials(text, kTraceMask);
  FireTransfer(0, static_cast<int64_t>(masked.size()), percent, masked);
}

// ---- Sending hooks ----------------------------------------------------------------------

int HttpEngine::BeforeSend(std::string_view data, bool) {
  char size[20];
  std::snprintf(size, sizeof size, "%zx\r\n", data.size());
  return SendAll(size, false, false);
}

int HttpEngine::AfterSend(std::string_view) { return SendAll(kCrLf, false, false); }

int HttpEngine::OnProgress(int64_t count) { return TransferProgress(count, 0); }

bool HttpEngine::FinalErrorArrived() const {
  using S = http::ResponseState;
  const S state = parser_.State();
  const bool head_read =
      state != S::kAwaitStatusLine && state != S::kInterimHeaders && state != S::kHeaders;
  const int code = parser_.Head().status_code;
  return head_read && (code < 200 || code > 299);
}

int HttpEngine::TransferProgress(int64_t count, int code) {
  OnTransfer(0, count, -1, {});
  if (FinalErrorArrived()) {
    stop_sending_ = true;
    return kStopSending;
  }
  return code;
}

// ---- Waiting ----------------------------------------------------------------------------

int HttpEngine::WaitForResponse() {
  if (firewall().negotiating() || !Blocking()) return 0;
  while (!transfer_done && body_failure_ == 0) {
    if (firewall().negotiating() || !connected_flag()) break;
    if (!WaitStep()) return kInterrupted;
  }
  if (body_failure_ != 0) {
    mutable_error_text() = body_failure_text_;
    return body_failure_;
  }
  if (close_result_ != 0) {
    // A reply that the close cut short is no success.
    if (last_close_code_ != 0) return last_close_code_;
    SetErrorText(parser_.ErrorText());
    return close_result_;
  }
  if (!transfer_done && awaiting_reply_) {
    if (last_close_code_ != 0) return last_close_code_;
    return Fail(kHttpProtocolError,
                "HTTP protocol error. Connection closed before the reply was complete.");
  }
  return 0;
}

void HttpEngine::OnConnected(int code) {
  TcpClient::OnConnected(code);
  // A handler of the connection events may have closed the connection again.
  if (code != 0 || Blocking() || !started_only_ || !IsConnected()) return;
  started_only_ = false;
  const int saved = GetTimeout();
  SetTimeout(timeout_in_milliseconds() ? kConnectedHandlerSeconds * 1000
                                       : kConnectedHandlerSeconds);
  ArmDeadline();
  // The starting call has returned: its action decides the body, and keeps the engine busy.
  const int action = pending_action_;
  current_action = static_cast<uint8_t>(action);
  const int rc =
      HasBody(action) ? SendRequestWithBody(request_verb) : SendRequestWithoutBody(request_verb);
  if (rc != 0) FireError(rc, last_error_text());
  current_action = 0;
  ClearDeadline();
  SetTimeout(saved);
}

void HttpEngine::OnDisconnected(int code) {
  last_close_code_ = code;
  in_disconnect_ = true;
  if (awaiting_reply_) {
    awaiting_reply_ = false;
    close_result_ = parser_.OnClose();
  }
  in_disconnect_ = false;
  TcpClient::OnDisconnected(code);
}

}  // namespace zentrik

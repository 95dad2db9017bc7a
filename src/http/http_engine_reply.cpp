// The reply side: the parser's events, body delivery, the end of a transfer, and the decision
// on a finished reply (errors, authentication repeats and redirects).
#include <algorithm>
#include <chrono>
#include <new>
#include <utility>

#include "framework/text/string_helpers.h"
#include "framework/text/text_limits.h"
#include "http/header_text.h"
#include "http/http_engine.h"
#include "http/url.h"

namespace zentrik {
namespace {

constexpr char kCannotCreateFile[] = "Can't open local file for writing.";
constexpr char kCannotWriteFile[] = "Error writing to LocalFile.";
constexpr char kCannotKeepBody[] = "Error appending to TransferredData.";
constexpr char kDocumentTooLong[] =
    "The reply is too long to be read as a document: it passed the limit of 33554432 bytes.";
constexpr int kRedirectSteps = 10;

bool IsSuccess(int code) { return code >= 200 && code <= 299; }

uint32_t ClientNonceSeed(const void* engine) {
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(ticks).count();
  return static_cast<uint32_t>(ms) + static_cast<uint32_t>(reinterpret_cast<uintptr_t>(engine));
}

}  // namespace

int HttpEngine::DispatchDataIn(std::string_view bytes, bool) {
  RearmDeadlineAfterActivity();
  // Nothing is outstanding: bytes after a finished reply belong to no request.
  if (!awaiting_reply_) return 0;
  if (!bytes.empty()) reply_seen_ = true;
  const int rc = parser_.Feed(bytes);
  if (rc != 0 && body_failure_ == 0) FailBody(rc, parser_.ErrorText());
  return 0;
}

int HttpEngine::OnReplyStatus(const http::ResponseHead& head) {
  // Every status line ends the pause after a line.
  set_pause_after_reply(false);
  FireHttpStatus(head.version, head.status_code, head.description);
  return 0;
}

int HttpEngine::OnReplyHeader(std::string_view name, std::string_view value) {
  FireHeader(name, value);
  if (EqualsNoCase(name, "WWW-Authenticate")) {
    http::TakeServerChallenge(value, static_cast<http::AuthScheme>(auth_scheme),
                              ClientNonceSeed(this), server_auth);
  } else if (EqualsNoCase(name, "Proxy-Authenticate")) {
    http::TakeProxyChallenge(value, proxy_auth);
  } else if (EqualsNoCase(name, "Set-Cookie")) {
    const http::Cookie cookie = http::ParseSetCookie(value);
    // Such a cookie could never be sent back: it would break every later request's head.
    if (http::HasControlByte(cookie.name) || http::HasControlByte(cookie.value)) return 0;
    FireSetCookie(cookie);
    cookies.Store(cookie);
  }
  return 0;
}

int HttpEngine::OnReplyBodyStart() {
  body_started_ = true;
  OnStartTransfer(1);
  return 0;
}

int HttpEngine::FailBody(int code, std::string_view text) {
  // The first failure ends the reply: the file and the connection close, and the request
  // returns its code and text.
  if (body_failure_ == 0) {
    body_failure_ = code;
    body_failure_text_.assign(text);
  }
  local_file().Close();
  Fail(body_failure_, body_failure_text_);
  CloseKeepingError();
  return code;
}

int HttpEngine::WriteBodyToFile(std::string_view piece) {
  if (!local_file().IsOpen()) {
    if (local_file_name().OpenForWrite(local_file()) != kFileOk) {
      SetErrorText(kCannotCreateFile);
      FireError(0, kCannotCreateFile);
      return FailBody(kHttpCannotOpenFile, kCannotCreateFile);
    }
    file_opened_ = true;
  }
  if (piece.empty() || local_file().WriteText(piece) == kFileOk) return 0;
  local_file().Close();
  FireError(kFileWriteFailed, kCannotWriteFile);
  return FailBody(kFileWriteFailed, kCannotWriteFile);
}

void HttpEngine::DecideReplyUse() {
  reply_use_decided_ = true;
  const DocumentMark& mark = document_;
  if (!mark.active || (mark.is_document != nullptr && !mark.is_document(parser_.Head()))) return;
  // Without a limit TransferredData itself holds the whole body; with one, a reader of
  // TransferredData reads no more than the limit keeps.
  whole_reply_kept_ = mark.read == DocumentRead::kWholeReply && max_transferred_data > 0;
  document_bounded_ = mark.read != DocumentRead::kTransferredData || max_transferred_data <= 0;
}

int HttpEngine::KeepBody(std::string_view piece) {
  if (!reply_use_decided_) DecideReplyUse();
  // What a document reader will read is bounded whatever the application's limit says.
  if (document_bounded_) {
    if (piece.size() > kMaxDocumentReplyBytes - document_bytes_) {
      // No part of a document is left to be read, nor held.
      std::string().swap(whole_reply_);
      if (max_transferred_data <= 0) std::string().swap(transferred_data);
      return FailBody(kLimitReached, kDocumentTooLong);
    }
    document_bytes_ += piece.size();
  }
  if (whole_reply_kept_) {
    try {
      whole_reply_.append(piece);
    } catch (const std::bad_alloc&) {
      FireError(kOutOfMemory, kCannotKeepBody);
    }
  }
  if (max_transferred_data > 0) {
    const int64_t room = max_transferred_data - static_cast<int64_t>(transferred_data.size());
    if (room <= 0) return 0;
    piece = piece.substr(0, static_cast<size_t>(std::min<int64_t>(room, piece.size())));
  }
  // The body goes on arriving and being reported: the application hears that what it
  // keeps is cut short, and TransferredData keeps what it held.
  try {
    transferred_data.append(piece);
  } catch (const std::bad_alloc&) {
    FireError(kOutOfMemory, kCannotKeepBody);
  }
  return 0;
}

int HttpEngine::OnReplyBody(std::string_view piece) {
  const bool to_file = !local_file_name().empty() && IsSuccess(parser_.Head().status_code);
  if (to_file) {
    if (const int rc = WriteBodyToFile(piece); rc != 0) return rc;
  } else if (const int rc = KeepBody(piece); rc != 0) {
    return rc;
  }
  OnTransfer(1, parser_.BytesTransferred(), parser_.Percent(), piece);
  return 0;
}

void HttpEngine::OnRedirectBody() {
  // The body of a redirect that will be followed is not wanted.
  awaiting_reply_ = false;
  if (IsConnected()) CloseKeepingError();
}

void HttpEngine::OnReplyEnd() {
  awaiting_reply_ = false;
  // An empty successful body still leaves the file it was asked for, and no stale one.
  if (body_started_ && !file_opened_ && body_failure_ == 0 && close_result_ == 0 &&
      !local_file_name().empty() && IsSuccess(parser_.Head().status_code) &&
      parser_.State() == http::ResponseState::kDone)
    WriteBodyToFile({});
  FinishTransfer();
}

void HttpEngine::FinishTransfer() {
  local_file().Close();
  if ((!keep_alive || !Blocking()) && !in_disconnect_) CloseKeepingError();
  if (!transfer_done) {
    if (!parser_.Head().IsRedirect()) OnEndTransfer(1);
    transfer_done = true;
  }
}

// ---- The decision on a finished reply ---------------------------------------------------

int HttpEngine::AfterResponse(int wait_result) {
  const int action = current_action;
  if (wait_result == kInterrupted || interrupt_pending() || interrupted() || destroying())
    return kInterrupted;
  const http::ResponseHead& head = parser_.Head();
  if (head.status_line.empty()) return wait_result;
  const int code = head.status_code;
  if (IsSuccess(code)) return wait_result;
  std::string text = "HTTP protocol error. " + std::to_string(code) + " " + head.description;
  if (!text.ends_with('.')) text.push_back('.');
  SetErrorText(text);
  const auto scheme = static_cast<http::AuthScheme>(auth_scheme);
  if (code == 401 && (scheme == http::AuthScheme::kDigest || scheme == http::AuthScheme::kNtlm ||
                      scheme == http::AuthScheme::kNegotiate))
    return RepeatForAuth(action, false);
  const auto proxy_scheme = static_cast<http::AuthScheme>(proxy_auth_scheme);
  if (code == 407 &&
      (proxy_scheme == http::AuthScheme::kNtlm || proxy_scheme == http::AuthScheme::kNegotiate))
    return RepeatForAuth(action, true);
  if (follow_redirects == 0) return kHttpProtocolError;
  const bool verb_follows = action == kActionGet || action == kActionPost ||
                            action == kActionHead || follow_redirects == 1;
  // A redirect without a Location has nowhere to go.
  if (!verb_follows || code < 300 || code > 399 || code == 304 || code == 305 ||
      head.location.empty())
    return kHttpProtocolError;
  return FollowRedirect(action);
}

bool HttpEngine::BecomesGet(int action, int code) const {
  return action == kActionPost && (code == 303 || (code == 302 && get_on_302_redirect));
}

int HttpEngine::RepeatForAuth(int action, bool proxy) {
  int& round = proxy ? proxy_auth_round : auth_round;
  if (round > 0) {
    round = 0;
    return kHttpProtocolError;
  }
  // A challenge that the session cannot answer ends the request, as a refusal, with the
  // session's reason: sent again without an answer, it could only be refused again.
  if (const int rc = proxy ? BuildProxyAuthorization() : BuildAuthorization(); rc != 0) {
    round = 0;
    const std::string reason = last_error_text();
    return Fail(kHttpProtocolError, reason);
  }
  ++round;
  current_action = 0;
  return RunAction(action);
}

int HttpEngine::FollowRedirect(int action) {
  const http::ResponseHead& head = parser_.Head();
  const int code = head.status_code;
  const std::string location = head.location;
  const std::string error_text = last_error_text();
  int accept_redirect = 0;
  if (follow_redirects == 1) {
    accept_redirect = 1;
  } else if (follow_redirects == 2) {
    http::UrlParts parts;
    parts.scheme = url_scheme;
    int port = default_port;
    if (const int rc = http::ParseUrl(location, parts, port, {}); rc != 0) return rc;
    accept_redirect = EqualsNoCase(parts.scheme, url_scheme) ? 1 : 0;
  }
  if (const int rc = SetURL(location, true); rc != 0) return rc;
  in_redirect_event_ = true;
  FireRedirect(location, &accept_redirect);
  in_redirect_event_ = false;
  if (destroying()) return kInterrupted;
  if (accept_redirect == 0) {
    SetErrorText(error_text);
    return kHttpProtocolError;
  }
  // Notifications of the old connection are handled before the next request.
  for (int i = 0; i < kRedirectSteps && socket_open(); ++i)
    if (!WaitStep()) return kInterrupted;
  current_action = 0;
  if (BecomesGet(action, code)) action = kActionGet;
  return RunAction(action);
}

}  // namespace zentrik

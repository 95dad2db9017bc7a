// HTTP CONNECT tunnels: plain or with Basic credentials (type 1), and with an NTLM or
// Negotiate token exchange (types 4 and 5).
#include <algorithm>
#include <utility>

#include "framework/auth/http_challenges.h"
#include "framework/text/http_framing.h"
#include "framework/text/string_helpers.h"
#include "framework/text/text_limits.h"
#include "transport/proxy_negotiation.h"
#include "transport/proxy_requests.h"

namespace zentrik {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kBadLength =
    "Firewall error: the proxy's answer has an invalid Content-Length.";
constexpr std::string_view kBadChunk = "Firewall error: the proxy's answer has an invalid chunk.";

// The status line's second blank-separated word, and what follows it.
struct StatusLine {
  std::string_view code;
  std::string_view rest;
};

StatusLine ParseStatusLine(std::string_view line) {
  auto skip_blanks = [&](std::size_t at) {
    while (at < line.size() && line[at] == ' ') ++at;
    return at;
  };
  std::size_t at = skip_blanks(std::min(line.find(' '), line.size()));
  const std::size_t code_end = std::min(line.find(' ', at), line.size());
  return {line.substr(at, code_end - at), line.substr(skip_blanks(code_end))};
}

std::string_view TrimLeadingBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

}  // namespace

void ProxyNegotiation::StartHttpBasic() {
  if (RefuseUnsafeHost()) return;
  const std::string request =
      HttpConnectBasicRequest(link_.ProxyTargetHost(), link_.ProxyTargetPort(), user_, password_);
  if (link_.SendToProxy(request) != 0) Fail({});
}

void ProxyNegotiation::OnHttpBasicData() {
  const std::string& reply = pending();
  if (reply.size() < 10) return;
  std::size_t at = std::min(reply.find(' '), reply.size());
  while (at < reply.size() && reply[at] == ' ') ++at;
  if (at >= reply.size() || reply[at] != '2') {
    std::string text = "Firewall error. ";
    text += std::string_view(reply).substr(0, reply.find('\r'));
    if (text.back() != '.') text += '.';
    return Refuse(std::string(reply), text);
  }
  // Go back far enough to find a terminator that the last read cut in two.
  const std::size_t from = s_.scanned > 3 ? s_.scanned - 3 : 0;
  const std::size_t crlf = reply.find("\r\n\r\n", from);
  const std::size_t lf = reply.find("\n\n", from);
  s_.scanned = reply.size();
  if (crlf == std::string::npos && lf == std::string::npos) return;
  Succeed(crlf < lf ? crlf + 4 : lf + 2);
}

void ProxyNegotiation::StartHttpToken() {
  if (RefuseUnsafeHost()) return;
  s_.saved_eol = link_.ProxyEol();
  s_.eol_saved = true;
  link_.SetProxyEol(kCrLf);
  std::string token;
  if (link_.ProxyAuthToken(Package(), user_, password_, {}, &token) != 0) return FailToken();
  const std::string request =
      HttpConnectTokenRequest(link_.ProxyTargetHost(), link_.ProxyTargetPort(), Package(), token);
  if (link_.SendToProxy(request) != 0) return Fail({});
  set_step(HttpStep::kFirstStatus);
}

void ProxyNegotiation::OnHttpTokenData() {
  std::size_t at = 0;
  while (link_.ProxyNegotiating() && at < pending().size()) {
    const HttpStep step = http_step();
    if (step == HttpStep::kReconnecting) break;  // nothing more is read on this connection
    if (step == HttpStep::kBody || step == HttpStep::kChunkData) {
      // Bodies are counted in bytes: they need not end with a line break.
      const int64_t want = s_.content_length - s_.body_count;
      const auto take = static_cast<std::size_t>(
          std::min<int64_t>(want, static_cast<int64_t>(pending().size() - at)));
      s_.body_count += static_cast<int64_t>(take);
      at += take;
      if (s_.body_count < s_.content_length) continue;
      if (step == HttpStep::kChunkData)
        set_step(HttpStep::kChunkEnd);
      else
        SendSecondTokenRequest();
      continue;
    }
    const std::size_t end = pending().find(kCrLf, at);
    if (end == std::string::npos) break;
    const std::size_t next = end + kCrLf.size();
    if (!OnHttpTokenLine(std::string_view(pending()).substr(at, end - at), next)) return;
    at = next;
  }
  if (link_.ProxyNegotiating()) pending().erase(0, at);
}

// One line of the proxy's answers; false when the negotiation has ended and the reply is gone.
bool ProxyNegotiation::OnHttpTokenLine(std::string_view line, std::size_t line_end) {
  if (++s_.answer_lines > kMaxPeerReplyLines) {
    FailLongAnswer();
    return false;
  }
  switch (http_step()) {
    case HttpStep::kFirstStatus: {
      const std::string_view code = ParseStatusLine(line).code;
      // A proxy that asks for no credentials opens the tunnel at once.
      if (code.starts_with('2')) {
        set_step(HttpStep::kSuccessHeaders);
        return true;
      }
      if (code != "401" && code != "407") {
        RefuseHttp(line);
        return false;
      }
      s_.content_length = -1;
      s_.body_count = 0;
      s_.chunked = false;
      set_step(HttpStep::kHeaders);
      return true;
    }
    case HttpStep::kHeaders:
      return OnChallengeHeader(line);
    case HttpStep::kChunkSize:
    case HttpStep::kChunkEnd:
    case HttpStep::kTrailer:
      return OnChallengeBodyLine(line);
    case HttpStep::kSecondStatus:
      if (ParseStatusLine(line).code.substr(0, 1) != "2") {
        RefuseHttp(line);
        return false;
      }
      set_step(HttpStep::kSuccessHeaders);
      return true;
    case HttpStep::kSuccessHeaders:
      if (!line.empty()) return true;
      Succeed(line_end);
      return false;
    default:
      return true;
  }
}

bool ProxyNegotiation::OnChallengeHeader(std::string_view line) {
  if (line.empty()) {
    EndOfChallengeHead();
    return link_.ProxyNegotiating();
  }
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return true;
  const std::string_view name = line.substr(0, colon);
  const std::string_view value = TrimLeadingBlanks(line.substr(colon + 1));
  if (EqualsNoCase(name, "Content-Length")) {
    // Read as the HTTP engine reads it: a length guessed from a bad one would take the
    // proxy's next answer for this body, or this body for the next answer.
    const int64_t length = ParseContentLength(value);
    if (length < 0 || (s_.content_length >= 0 && length != s_.content_length)) {
      Fail(kBadLength);
      return false;
    }
    s_.content_length = length;
  } else if (EqualsNoCase(name, "Transfer-Encoding")) {
    s_.chunked = EndsInChunked(value);
  } else if (EqualsNoCase(name, "Proxy-Authenticate")) {
    // A proxy may offer several schemes, in headers of their own or listed in one: only
    // the one this tunnel speaks holds its challenge.
    for (auth::HttpChallenge& offered : auth::ReadHttpChallenges(value)) {
      if (!EqualsNoCase(offered.scheme, Package())) continue;
      challenge() = std::move(offered.token);
      break;
    }
  }
  return true;
}

void ProxyNegotiation::EndOfChallengeHead() {
  s_.body_count = 0;
  if (s_.chunked) return set_step(HttpStep::kChunkSize);
  if (s_.content_length > 0) return set_step(HttpStep::kBody);
  if (s_.content_length == 0) return SendSecondTokenRequest();
  // Without a length the body ends with the proxy's close: the next leg cannot follow it on
  // this connection.
  set_step(HttpStep::kReconnecting);
  s_.next_challenge = challenge();
  if (link_.ReconnectToProxy() != 0) Fail({});
}

// The chunked body of a challenge, read as the HTTP engine reads one, so that none of its
// framing is taken for the answer to the next leg.
bool ProxyNegotiation::OnChallengeBodyLine(std::string_view line) {
  switch (http_step()) {
    case HttpStep::kChunkSize: {
      int64_t size = 0;
      if (!ParseChunkSize(line, size)) {
        Fail(kBadChunk);
        return false;
      }
      s_.content_length = size;
      s_.body_count = 0;
      set_step(size > 0 ? HttpStep::kChunkData : HttpStep::kTrailer);
      return true;
    }
    case HttpStep::kChunkEnd:
      if (!line.empty()) {
        Fail(kBadChunk);
        return false;
      }
      set_step(HttpStep::kChunkSize);
      return true;
    default:  // the trailer: its fields are dropped
      if (line.empty()) SendSecondTokenRequest();
      return link_.ProxyNegotiating();
  }
}

void ProxyNegotiation::ResumeOnNewConnection() {
  link_.SetProxyNegotiating(true);
  s_.line.clear();
  challenge() = std::move(s_.next_challenge);
  s_.next_challenge.clear();
  SendSecondTokenRequest();
}

void ProxyNegotiation::SendSecondTokenRequest() {
  std::string token;
  if (link_.ProxyAuthToken(Package(), user_, password_, challenge(), &token) != 0)
    return FailToken();
  const std::string request =
      HttpConnectTokenRequest(link_.ProxyTargetHost(), link_.ProxyTargetPort(), Package(), token);
  if (link_.SendToProxy(request) != 0) return Fail({});
  s_.content_length = -1;
  s_.body_count = 0;
  set_step(HttpStep::kSecondStatus);
}

void ProxyNegotiation::FailToken() {
  // The security package said why it could not answer; that is the reason the application
  // needs.
  Fail(link_.ProxyErrorText());
}

void ProxyNegotiation::RefuseHttp(std::string_view status_line) {
  const StatusLine status = ParseStatusLine(status_line);
  std::string text = "Firewall error: ";
  text += status.code;
  text += ' ';
  text += status.rest;
  Refuse(http_step() == HttpStep::kFirstStatus ? std::string() : challenge(), text);
}

}  // namespace zentrik

// The HTTP settings of the Config chain; other names go on to the line client.
#include "framework/config_table.h"
#include "framework/text/string_helpers.h"
#include "http/http_engine.h"

namespace zentrik {
namespace {

using E = HttpEngine;

// A flag answered as the number 1 or 0.
template <auto Member>
constexpr Setting<E> NumberFlag(const char* name) {
  // Member is a template argument, so the lambda captures nothing and each setting gets its own
  // function.
  return {name, [](E& e, ConfigRequest& r, ConfigAnswer& a) -> int {
            if (r.is_query) return e.AnswerInt(a, (e.*Member) ? 1 : 0);
            e.*Member = r.ValueIsTrue();
            return 0;
          }};
}

// A text answered as stored, up to its first NUL.
template <auto Member>
constexpr Setting<E> Text(const char* name) {
  // A set stores every byte, but a query stops at the first NUL: after storing "ab", NUL, "cd" the
  // answer is "ab" while the field still holds five bytes.
  return {name, [](E& e, ConfigRequest& r, ConfigAnswer& a) -> int {
            if (r.is_query) return e.AnswerText(a, UpToNul(e.*Member));
            (e.*Member).assign(r.value);
            return 0;
          }};
}

// A number read with an optional sign.
template <auto Member>
constexpr Setting<E> Number(const char* name) {
  return {name, [](E& e, ConfigRequest& r, ConfigAnswer& a) -> int {
            if (r.is_query) return e.AnswerInt(a, e.*Member);
            e.*Member = ParseInt(r.value);
            return 0;
          }};
}

// A text whose setter rebuilds a header value.
template <auto Member, auto Setter>
constexpr Setting<E> TextWithSetter(const char* name) {
  // The setter's code becomes the result of the set. SetProxyUser and SetProxyPassword store the
  // text before they build the header value, so after a failure the new text is already in place.
  return {name, [](E& e, ConfigRequest& r, ConfigAnswer& a) -> int {
            if (r.is_query) return e.AnswerText(a, e.*Member);
            return (e.*Setter)(r.value);
          }};
}

// A value that is read only here: a set goes down the chain, which does not know it.
template <auto Answer>
constexpr Setting<E> QueryOnly(const char* name) {
  // The call names TcpClient explicitly to bypass virtual dispatch; a plain e.Config would find
  // this same setting again and recurse without end.
  return {name, [](E& e, ConfigRequest& r, ConfigAnswer& a) -> int {
            if (r.is_query) return Answer(e, a);
            return e.TcpClient::Config(r, a);
          }};
}

// Zero or a negative number means no limit, since KeepBody trims only when the value is above 0.
// With a limit of 10 and 8 bytes held, a piece of 5 adds its first 2. The limit does not shorten
// what goes to LocalFile.
int MaxTransferred(E& e, ConfigRequest& r, ConfigAnswer& a) {
  if (r.is_query) return e.AnswerInt(a, static_cast<int32_t>(e.max_transferred_data));
  e.max_transferred_data = ParseInt64(r.value);
  return 0;
}

// The two directions differ: a query answers the kept request text, while a set switches the
// keeping. Only "on", in any letter case, turns it on; any other value, "1" included, turns it
// off.
int TransferredRequest(E& e, ConfigRequest& r, ConfigAnswer& a) {
  if (r.is_query) return e.AnswerText(a, UpToNul(e.transferred_request));
  e.keep_copies = EqualsNoCase(r.value, "on");
  return 0;
}

// The mode does not outlast a reply: OnReplyStatus clears it at each status line, so it has to be
// set again for a later one.
int SingleLineMode(E& e, ConfigRequest& r, ConfigAnswer& a) {
  if (r.is_query) return e.AnswerInt(a, e.pause_after_reply() ? 1 : 0);
  e.set_pause_after_reply(r.ValueIsTrue());
  return 0;
}

// The name takes effect only for replies with a status from 200 to 299; the body of any other
// reply goes to TransferredData. An empty name keeps all bodies in memory.
int LocalFile(E& e, ConfigRequest& r, ConfigAnswer& a) {
  if (r.is_query) return e.AnswerText(a, e.local_file_name().narrow);
  e.local_file_name().SetNarrow(r.value);
  return 0;
}

// With 0 a redirect ends as a protocol error, 1 accepts it for every action, and 2 accepts it only
// when the scheme stays the same. Other values start as refused, and the Redirect event has the
// last word in each case but 0. Only the low byte is kept, so 258 acts as 2.
int FollowRedirects(E& e, ConfigRequest& r, ConfigAnswer& a) {
  if (r.is_query) return e.AnswerInt(a, e.follow_redirects);
  e.follow_redirects = static_cast<uint8_t>(ParseInt(r.value) & 0xFF);
  return 0;
}

// The remaining budget is reset together with the maximum, so a new value counts at once.
int MaxRedirects(E& e, ConfigRequest& r, ConfigAnswer& a) {
  if (r.is_query) return e.AnswerInt(a, e.max_redirect_attempts);
  e.max_redirect_attempts = e.redirects_left = ParseInt(r.value);
  return 0;
}

// The text is stored as given, without a build. It lasts until the scheme changes or a later build
// replaces it, so set it after the scheme, user and password.
int Authorization(E& e, ConfigRequest& r, ConfigAnswer& a) {
  if (r.is_query) return e.AnswerText(a, e.server_auth.authorization);
  e.server_auth.authorization = r.value;
  return 0;
}

int ProxyAuthorization(E& e, ConfigRequest& r, ConfigAnswer& a) {
  if (r.is_query) return e.AnswerText(a, e.proxy_auth.authorization);
  e.proxy_auth.authorization = r.value;
  return 0;
}

// A body with binary content is answered only up to its first NUL.
int AnswerTransferredData(E& e, ConfigAnswer& a) {
  return e.AnswerText(a, UpToNul(e.transferred_data));
}
int AnswerSentHeaders(E& e, ConfigAnswer& a) { return e.AnswerText(a, e.sent_headers); }
// This count comes from the parser and not from the size of the kept data, so TransferredDataLimit
// does not cap it.
int AnswerBytes(E& e, ConfigAnswer& a) { return e.AnswerInt(a, e.bytes_transferred()); }

// MaxTransferredData and TransferredDataLimit share one handler and one field, so setting either
// changes the answer of both.
const Setting<E> kSettings[] = {
    QueryOnly<&AnswerTransferredData>("TransferredData"),
    {"TransferredRequest", &TransferredRequest},
    QueryOnly<&AnswerSentHeaders>("SentHeaders"),
    Text<&E::http_version>("HTTPVersion"),
    Text<&E::user_agent>("UserAgent"),
    {"MaxTransferredData", &MaxTransferred},
    {"TransferredDataLimit", &MaxTransferred},
    BoolSetting<E, &E::keep_alive>("KeepAlive"),
    {"Authorization", &Authorization},
    Text<&E::accept_encoding>("AcceptEncoding"),
    NumberFlag<&E::allow_compression>("AllowHTTPCompression"),
    Text<&E::proxy_server>("ProxyServer"),
    Number<&E::proxy_port>("ProxyPort"),
    TextWithSetter<&E::proxy_user, &E::SetProxyUser>("ProxyUser"),
    TextWithSetter<&E::proxy_password, &E::SetProxyPassword>("ProxyPassword"),
    {"ProxyAuthorization", &ProxyAuthorization},
    Text<&E::if_modified_since>("IfModifiedSince"),
    BoolSetting<E, &E::encode_url>("EncodeURL"),
    BoolSetting<E, &E::encode_query>("EncodeQueryString"),
    BoolSetting<E, &E::encode_redirect_location>("EncodeRedirectLocation"),
    {"SingleLineMode", &SingleLineMode},
    {"LocalFile", &LocalFile},
    NumberFlag<&E::get_on_302_redirect>("GetOn302Redirect"),
    BoolSetting<E, &E::absolute_uri>("AbsoluteURI"),
    BoolSetting<E, &E::debug_trace>("DebugTrace"),
    BoolSetting<E, &E::dont_clear_cookies>("DontClearCookiesOnUrlChange"),
    BoolSetting<E, &E::use_platform_http_client>("UsePlatformHTTPClient"),
    {"FollowRedirects", &FollowRedirects},
    Text<&E::http_cookies>("HttpCookies"),
    {"MaxRedirectAttempts", &MaxRedirects},
    QueryOnly<&AnswerBytes>("BytesTransferred"),
    BoolSetting<E, &E::use_chunked_encoding>("UseChunkedEncoding"),
};

}  // namespace

int HttpEngine::Config(ConfigRequest& request, ConfigAnswer& answer) {
  return RunSettings(*this, kSettings, request, answer,
                     [&] { return TcpClient::Config(request, answer); });
}

}  // namespace zentrik

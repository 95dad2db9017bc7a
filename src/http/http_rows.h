#pragma once
// The property and method rows that every component of the HTTP family shares. Each
// component's table lists them with its own ids; E is HttpEngine or an engine derived from it.

#include <string>
#include <string_view>

#include "framework/component_rows.h"
#include "framework/error_codes.h"
#include "http/http_engine.h"
#include "transport/tcp_rows.h"

namespace zentrik::http_rows {

template <class E>
PropValue AttachedFile(E& e) {
  return e.attached_file.Get();
}
template <class E>
int SetAttachedFile(E& e, const SetArg& arg) {
  e.attached_file.Set(arg);
  return 0;
}
template <class E>
PropValue LocalFile(E& e) {
  return e.local_file_name().Get();
}
template <class E>
int SetLocalFile(E& e, const SetArg& arg) {
  e.local_file_name().Set(arg);
  return 0;
}
template <class E>
int AuthScheme(E& e) {
  return e.auth_scheme;
}
template <class E>
int ProxyAuthScheme(E& e) {
  return e.proxy_auth_scheme;
}
template <class E>
int SetConnected(E& e, bool on) {
  return e.SetConnected(on);
}
template <class E>
int CookieCount(E& e) {
  return static_cast<int>(e.cookies.Count());
}
template <class E>
int SetCookieCount(E& e, int count) {
  if (count >= 0) e.cookies.Resize(static_cast<size_t>(count));
  return 0;
}

// A cookie field; an index outside the table answers an empty text and reports 432.
template <std::string http::Cookie::*Field>
struct CookieText {
  template <class E>
  static std::string Get(E& e, int index) {
    if (e.CheckCookieIndex(index) != 0) {
      e.set_last_error_code(kIndexOutOfRange);
      return {};
    }
    return e.cookies.At(static_cast<size_t>(index)).*Field;
  }
  template <class E>
  static int Set(E& e, int index, std::string_view text) {
    if (e.CheckCookieIndex(index) != 0) return kIndexOutOfRange;
    (e.cookies.At(static_cast<size_t>(index)).*Field).assign(text);
    return 0;
  }
};
template <class E>
bool CookieSecure(E& e, int index) {
  return index >= 0 && static_cast<size_t>(index) < e.cookies.Count() &&
         e.cookies.At(static_cast<size_t>(index)).secure;
}

template <class E>
int ParsedHeaderCount(E& e) {
  return static_cast<int>(e.reply_head().fields.size());
}
template <bool Name>
struct ParsedHeader {
  template <class E>
  static std::string Get(E& e, int index) {
    const auto& fields = e.reply_head().fields;
    if (index < 0 || static_cast<size_t>(index) >= fields.size()) {
      e.set_last_error_code(kIndexOutOfRange);
      return {};
    }
    const auto& field = fields[static_cast<size_t>(index)];
    return Name ? field.first : field.second;
  }
};

template <class E>
const std::string& StatusLine(E& e) {
  return e.reply_head().status_line;
}
template <class E>
const std::string& TransferredHeaders(E& e) {
  return e.reply_head().headers;
}
template <class E>
int SetUrl(E& e, std::string_view text) {
  return e.SetURL(text, false);
}

}  // namespace zentrik::http_rows

namespace zentrik {

template <class E>
constexpr Property<E> HttpAcceptProp(int id) {
  return TextProp<E, &E::accept, &E::accept>(id);
}
template <class E>
constexpr Property<E> HttpAllowCompressionProp(int id) {
  return BoolProp<E, &E::allow_compression, &E::allow_compression>(id);
}
template <class E>
constexpr Property<E> HttpAttachedFileProp(int id) {
  return SplitFileNameProp<E, &http_rows::AttachedFile<E>, &http_rows::SetAttachedFile<E>>(id);
}
template <class E>
constexpr Property<E> HttpAuthSchemeProp(int id) {
  return IntProp<E, &http_rows::AuthScheme<E>, &E::SetAuthScheme>(id);
}
template <class E>
constexpr Property<E> HttpConnectedProp(int id) {
  return BoolProp<E, &E::IsConnected, &http_rows::SetConnected<E>>(id);
}
template <class E>
constexpr Property<E> HttpContentTypeProp(int id) {
  return TextProp<E, &E::content_type, &E::content_type>(id);
}
template <class E>
constexpr Property<E> HttpCookieCountProp(int id) {
  return CountProp<E, &http_rows::CookieCount<E>, &http_rows::SetCookieCount<E>,
                   sizeof(http::Cookie)>(id);
}
template <class E, std::string http::Cookie::*Field>
constexpr Property<E> HttpCookieReadProp(int id) {
  return List<E, &http_rows::CookieCount<E>>(
      TextProp<E, &http_rows::CookieText<Field>::template Get<E>>(id));
}
template <class E, std::string http::Cookie::*Field>
constexpr Property<E> HttpCookieWriteProp(int id) {
  return List<E, &http_rows::CookieCount<E>>(
      TextProp<E, &http_rows::CookieText<Field>::template Get<E>,
               &http_rows::CookieText<Field>::template Set<E>>(id));
}
template <class E>
constexpr Property<E> HttpCookieDomainProp(int id) {
  return HttpCookieReadProp<E, &http::Cookie::domain>(id);
}
template <class E>
constexpr Property<E> HttpCookieExpirationProp(int id) {
  return HttpCookieReadProp<E, &http::Cookie::expires>(id);
}
template <class E>
constexpr Property<E> HttpCookieNameProp(int id) {
  return HttpCookieWriteProp<E, &http::Cookie::name>(id);
}
template <class E>
constexpr Property<E> HttpCookiePathProp(int id) {
  return HttpCookieReadProp<E, &http::Cookie::path>(id);
}
template <class E>
constexpr Property<E> HttpCookieSecureProp(int id) {
  return List<E, &http_rows::CookieCount<E>>(BoolProp<E, &http_rows::CookieSecure<E>>(id));
}
template <class E>
constexpr Property<E> HttpCookieValueProp(int id) {
  return HttpCookieWriteProp<E, &http::Cookie::value>(id);
}
template <class E>
constexpr Property<E> HttpFollowRedirectsProp(int id) {
  return IntProp<E, &E::follow_redirects, &E::follow_redirects>(id);
}
template <class E>
constexpr Property<E> HttpFromProp(int id) {
  return TextProp<E, &E::from, &E::from>(id);
}
template <class E>
constexpr Property<E> HttpMethodProp(int id) {
  return TextProp<E, &E::http_method, &E::http_method>(id);
}
template <class E>
constexpr Property<E> HttpIdleProp(int id) {
  return BoolProp<E, &E::Idle>(id);
}
template <class E>
constexpr Property<E> HttpIfModifiedSinceProp(int id) {
  return TextProp<E, &E::if_modified_since, &E::if_modified_since>(id);
}
template <class E>
constexpr Property<E> HttpLocalFileProp(int id) {
  return SplitFileNameProp<E, &http_rows::LocalFile<E>, &http_rows::SetLocalFile<E>>(id);
}
template <class E>
constexpr Property<E> HttpOtherHeadersProp(int id) {
  return TextProp<E, &E::other_headers, &E::other_headers>(id);
}
template <class E>
constexpr Property<E> HttpParsedHeaderCountProp(int id) {
  return IntProp<E, &http_rows::ParsedHeaderCount<E>>(id);
}
template <class E>
constexpr Property<E> HttpParsedHeaderFieldProp(int id) {
  return List<E, &http_rows::ParsedHeaderCount<E>>(
      TextProp<E, &http_rows::ParsedHeader<true>::template Get<E>>(id));
}
template <class E>
constexpr Property<E> HttpParsedHeaderValueProp(int id) {
  return List<E, &http_rows::ParsedHeaderCount<E>>(
      TextProp<E, &http_rows::ParsedHeader<false>::template Get<E>>(id));
}
template <class E>
constexpr Property<E> HttpPasswordProp(int id) {
  return TextProp<E, &E::password, &E::SetPassword>(id);
}
template <class E>
constexpr Property<E> HttpPostDataProp(int id) {
  return BytesProp<E, &E::post_data, &E::SetPostData>(id);
}
template <class E>
constexpr Property<E> HttpPragmaProp(int id) {
  return TextProp<E, &E::pragma, &E::pragma>(id);
}
template <class E>
constexpr Property<E> HttpProxyAuthSchemeProp(int id) {
  return IntProp<E, &http_rows::ProxyAuthScheme<E>, &E::SetProxyAuthScheme>(id);
}
template <class E>
constexpr Property<E> HttpProxyAutoDetectProp(int id) {
  return BoolProp<E, &E::GetUseSystemProxy, &E::SetUseSystemProxy>(id);
}
template <class E>
constexpr Property<E> HttpProxyPasswordProp(int id) {
  return TextProp<E, &E::proxy_password, &E::SetProxyPassword>(id);
}
template <class E>
constexpr Property<E> HttpProxyPortProp(int id) {
  return IntProp<E, &E::proxy_port, &E::proxy_port>(id);
}
template <class E>
constexpr Property<E> HttpProxyServerProp(int id) {
  return TextProp<E, &E::proxy_server, &E::proxy_server>(id);
}
template <class E>
constexpr Property<E> HttpProxyUserProp(int id) {
  return TextProp<E, &E::proxy_user, &E::SetProxyUser>(id);
}
template <class E>
constexpr Property<E> HttpRangeProp(int id) {
  return TextProp<E, &E::range, &E::range>(id);
}
template <class E>
constexpr Property<E> HttpRefererProp(int id) {
  return TextProp<E, &E::referer, &E::referer>(id);
}
template <class E>
constexpr Property<E> HttpStatusLineProp(int id) {
  return TextProp<E, &http_rows::StatusLine<E>>(id);
}
template <class E>
constexpr Property<E> HttpTransferredDataProp(int id) {
  return BytesProp<E, &E::transferred_data>(id);
}
template <class E>
constexpr Property<E> HttpTransferredDataLimitProp(int id) {
  return Int64Prop<E, &E::max_transferred_data, &E::max_transferred_data>(id);
}
template <class E>
constexpr Property<E> HttpTransferredHeadersProp(int id) {
  return TextProp<E, &http_rows::TransferredHeaders<E>>(id);
}
template <class E>
constexpr Property<E> HttpUrlProp(int id) {
  return TextProp<E, &E::url, &http_rows::SetUrl<E>>(id);
}
template <class E>
constexpr Property<E> HttpUrlPathProp(int id) {
  return TextProp<E, &E::url_path, &E::url_path>(id);
}
template <class E>
constexpr Property<E> HttpUrlPortProp(int id) {
  return IntProp<E, &E::url_port, &E::SetURLPort>(id);
}
template <class E>
constexpr Property<E> HttpUrlSchemeProp(int id) {
  return TextProp<E, &E::url_scheme, &E::url_scheme>(id);
}
template <class E>
constexpr Property<E> HttpUrlServerProp(int id) {
  return TextProp<E, &E::url_server, &E::SetURLServer>(id);
}
template <class E>
constexpr Property<E> HttpUserProp(int id) {
  return TextProp<E, &E::user, &E::SetUser>(id);
}

// Methods.
template <class E>
constexpr Method<E> HttpAddCookieMethod(int id) {
  return Call<E, &E::AddCookie>(id);
}
template <class E>
constexpr Method<E> HttpDeleteMethod(int id) {
  return Call<E, &E::Delete>(id);
}
template <class E>
constexpr Method<E> HttpDoEventsMethod(int id) {
  return Call<E, &E::DoEvents>(id);
}
template <class E>
constexpr Method<E> HttpGetMethod(int id) {
  return Call<E, &E::Get>(id);
}
template <class E>
constexpr Method<E> HttpHeadMethod(int id) {
  return Call<E, &E::Head>(id);
}
template <class E>
constexpr Method<E> HttpInterruptMethod(int id) {
  return Call<E, &E::InterruptAction>(id);
}
template <class E>
constexpr Method<E> HttpPostMethod(int id) {
  return Call<E, &E::Post>(id);
}
template <class E>
constexpr Method<E> HttpPutMethod(int id) {
  return Call<E, &E::Put>(id);
}
template <class E>
constexpr Method<E> HttpResetMethod(int id) {
  return Call<E, &E::ResetAction>(id);
}

}  // namespace zentrik

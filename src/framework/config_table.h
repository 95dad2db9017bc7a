#pragma once
// Config settings as a table, one for each engine class, chained to its base class:
//
//   constexpr Setting<TcpClient> kSettings[] = {
//       IntSetting<TcpClient, &TcpClient::max_line_length_>("MaxLineLength"),
//       BoolSetting<TcpClient, &TcpClient::keep_alive_>("KeepAlive"),
//       {"Custom", [](TcpClient& e, ConfigRequest& r, ConfigAnswer& a) { ... }},
//   };
//   int TcpClient::Config(ConfigRequest& r, ConfigAnswer& a) {
//     return RunSettings(*this, kSettings, r, a, [&] { return TcpConnection::Config(r, a); });
//   }

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <type_traits>

#include "framework/config_request.h"
#include "framework/engine_base.h"
#include "framework/text/string_helpers.h"

namespace zentrik {

template <class E>
struct Setting {
  const char* name;
  int (*apply)(E& engine, ConfigRequest& request, ConfigAnswer& answer);
};

template <class E, class Base>
int RunSettings(E& engine, std::span<const Setting<E>> table, ConfigRequest& request,
                ConfigAnswer& answer, Base&& base) {
  for (const auto& s : table)
    if (request.Is(s.name)) return s.apply(engine, request, answer);
  return base();
}

template <class E, size_t N, class Base>
int RunSettings(E& engine, const Setting<E> (&table)[N], ConfigRequest& request,
                ConfigAnswer& answer, Base&& base) {
  return RunSettings(engine, std::span<const Setting<E>>(table, N), request, answer,
                     std::forward<Base>(base));
}

// An integer member: queries answer it in decimal, sets parse the value (wrapping, no blanks).
template <class E, auto Member>
constexpr Setting<E> IntSetting(const char* name) {
  return {name, [](E& e, ConfigRequest& r, ConfigAnswer& a) -> int {
            auto& field = e.*Member;
            if (r.is_query) return e.AnswerInt(a, static_cast<int64_t>(field));
            field = static_cast<std::remove_reference_t<decltype(field)>>(ParseDecimal(r.value));
            return 0;
          }};
}

// A boolean member answered "True" or "False".
template <class E, auto Member>
constexpr Setting<E> BoolSetting(const char* name) {
  return {name, [](E& e, ConfigRequest& r, ConfigAnswer& a) -> int {
            auto& field = e.*Member;
            if (r.is_query) return EngineBase::AnswerBool(a, static_cast<bool>(field));
            field = r.ValueIsTrue();
            return 0;
          }};
}

// A boolean member answered "TRUE" or "FALSE".
template <class E, auto Member>
constexpr Setting<E> UpperBoolSetting(const char* name) {
  return {name, [](E& e, ConfigRequest& r, ConfigAnswer& a) -> int {
            auto& field = e.*Member;
            if (r.is_query) return EngineBase::AnswerBoolUpper(a, static_cast<bool>(field));
            field = r.ValueIsTrue();
            return 0;
          }};
}

// A text member answered as it is.
template <class E, auto Member>
constexpr Setting<E> TextSetting(const char* name) {
  return {name, [](E& e, ConfigRequest& r, ConfigAnswer& a) -> int {
            auto& field = e.*Member;
            if (r.is_query) return e.AnswerText(a, field);
            field = r.value;
            return 0;
          }};
}

}  // namespace zentrik

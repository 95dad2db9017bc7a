#pragma once
// The rows of a component's property and method tables. A component file is a list of rows
// that bind ids to an engine; the entry points (component_object.h) read them.
//
//   constexpr Property<WhoisEngine> kProperties[] = {
//       TextProp<WhoisEngine, &WhoisEngine::server_>(ZK_WHOIS_PROP_SERVER),
//       TextProp<WhoisEngine, &WhoisEngine::DomainInfo>(ZK_WHOIS_PROP_DOMAIN_INFO),  // read-only
//       IntProp<WhoisEngine, &WhoisEngine::timeout,
//       &WhoisEngine::SetTimeout>(ZK_WHOIS_PROP_TIMEOUT),
//   };
//   constexpr Method<WhoisEngine> kMethods[] = {
//       ConfigMethod<WhoisEngine>(ZK_WHOIS_METHOD_CONFIG),
//       Call<WhoisEngine, &WhoisEngine::Query>(ZK_WHOIS_METHOD_QUERY),
//   };
//
// A getter or setter is a data member, or a member function taking (index, value), (value),
// (index) or nothing. A setter that returns void succeeds.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/config_request.h"
#include "framework/method_args.h"
#include "framework/received_text.h"
#include "framework/text/text_limits.h"

namespace zentrik {

// kSplitFileName: a file name whose UTF-16 form is kept apart from its narrow one. Only the
// bytes form (id + 20000) sets it in UTF-16, and the UTF-16 reads answer that form alone.
enum class PropKind : uint8_t { kInt, kBool, kInt64, kText, kBytes, kFileName, kSplitFileName };

// What a getter produced. Texts are either borrowed from the engine (valid until the engine
// changes them) or owned here and kept by the component object until the next read.
struct PropValue {
  int64_t number = 0;
  std::string_view text;  // NUL-terminated when borrowed
  std::string owned;
  bool has_owned = false;
  std::u16string_view wide;  // a value the application gave in UTF-16 (file names)
  bool is_wide = false;
  // A received text known to be UTF-8: read in the object's code page, or whole in UTF-16.
  bool is_utf8 = false;
  // The UTF-16 forms' own reading, in UTF-8, of a text whose narrow form keeps bytes of its
  // own (a MIME name's decoded words); empty: the UTF-16 forms read the narrow text.
  std::string_view wide_utf8;
  // Bytes whose reading failed: the value is empty and the length output receives this code,
  // where a component's rules report the failure that way. -1: the length is the size.
  int failure_length = -1;

  static PropValue Number(int64_t v) {
    PropValue p;
    p.number = v;
    return p;
  }
  static PropValue Borrow(const std::string& s) {
    PropValue p;
    p.text = std::string_view(s.c_str(), s.size());
    return p;
  }
  static PropValue Utf8(std::string s) {
    PropValue p = Own(std::move(s));
    p.is_utf8 = true;
    return p;
  }
  static PropValue BorrowUtf8(const std::string& s) {
    PropValue p = Borrow(s);
    p.is_utf8 = true;
    return p;
  }
  static PropValue WithUtf8Reading(const std::string& narrow, const std::string& utf8) {
    PropValue p = Borrow(narrow);
    p.wide_utf8 = utf8;
    return p;
  }
  static PropValue Received(const ReceivedText& r) {
    return r.utf8 ? BorrowUtf8(r.text) : Borrow(r.text);
  }
  static PropValue Own(std::string s) {
    PropValue p;
    p.owned = std::move(s);
    p.has_owned = true;
    return p;
  }
  static PropValue FailedBytes(int code) {
    PropValue p = Own(std::string());
    p.failure_length = code;
    return p;
  }
};

// What a setter receives.
struct SetArg {
  int64_t number = 0;        // plain numbers and booleans
  std::string_view text;     // texts and bytes, narrow (converted from UTF-16)
  std::u16string_view wide;  // the application's UTF-16 text, for file names
  bool is_wide = false;
};

template <class E>
struct Property {
  int id;
  PropKind kind;
  PropValue (*get)(E&, int index);           // null: reading answers 0
  int (*set)(E&, int index, const SetArg&);  // null: read-only, Set answers -1
  int (*count)(E&) = nullptr;                // a list property's length, for CheckIndex
  // A list's own answer to CheckIndex, in place of count: true for a valid index. It may set
  // the engine's error text; it leaves the last error code alone unless the component's rules
  // say otherwise.
  bool (*valid_index)(E&, int index) = nullptr;
};

template <class E>
struct Method {
  int id;
  int (*call)(E&, MethodArgs&);
};

// What a row offers the application: its kind, whether it can be read and written, and
// whether it is a list that checks its index.
struct PropertyRowInfo {
  int id;
  PropKind kind;
  bool readable;
  bool writable;
  bool list;
};

template <class E>
std::vector<PropertyRowInfo> DescribePropertyRows(std::span<const Property<E>> rows) {
  std::vector<PropertyRowInfo> out;
  for (const auto& r : rows)
    out.push_back({r.id, r.kind, r.get != nullptr, r.set != nullptr,
                   r.count != nullptr || r.valid_index != nullptr});
  return out;
}

// Binds an engine's event meaning to the component's event id.
struct EventBinding {
  int meaning;
  int id;
};

namespace rows_detail {

template <class T>
struct IsString : std::false_type {};
template <>
struct IsString<std::string> : std::true_type {};

template <auto G, class E>
decltype(auto) Read(E& e, int index) {
  using G_t = decltype(G);
  if constexpr (std::is_member_object_pointer_v<G_t>) {
    (void)index;
    return (e.*G);
  } else if constexpr (std::is_invocable_v<G_t, E&, int>) {
    return std::invoke(G, e, index);
  } else {
    (void)index;
    return std::invoke(G, e);
  }
}

template <auto S, class E, class V>
int Write(E& e, int index, V&& v) {
  using S_t = decltype(S);
  if constexpr (std::is_member_object_pointer_v<S_t>) {
    (void)index;
    using Field = std::remove_reference_t<decltype(e.*S)>;
    e.*S = static_cast<Field>(std::forward<V>(v));
    return 0;
  } else {
    using R =
        std::conditional_t<std::is_invocable_v<S_t, E&, int, V>,
                           std::invoke_result<S_t, E&, int, V>, std::invoke_result<S_t, E&, V>>;
    if constexpr (std::is_void_v<typename R::type>) {
      if constexpr (std::is_invocable_v<S_t, E&, int, V>)
        std::invoke(S, e, index, std::forward<V>(v));
      else
        std::invoke(S, e, std::forward<V>(v));
      return 0;
    } else {
      if constexpr (std::is_invocable_v<S_t, E&, int, V>)
        return static_cast<int>(std::invoke(S, e, index, std::forward<V>(v)));
      else
        return static_cast<int>(std::invoke(S, e, std::forward<V>(v)));
    }
  }
}

template <auto G, class E>
PropValue ReadText(E& e, int index) {
  decltype(auto) v = Read<G>(e, index);
  using V = decltype(v);
  if constexpr (std::is_same_v<std::remove_cvref_t<V>, PropValue>) {
    return v;  // a getter that reports its own failure
  } else if constexpr (std::is_lvalue_reference_v<V> &&
                       std::is_same_v<std::remove_cvref_t<V>, ReceivedText>) {
    return PropValue::Received(v);
  } else if constexpr (std::is_lvalue_reference_v<V> && IsString<std::remove_cvref_t<V>>::value) {
    return PropValue::Borrow(v);
  } else if constexpr (std::is_convertible_v<V, const char*>) {
    const char* p = v;
    return PropValue::Own(p ? std::string(p) : std::string());
  } else {
    return PropValue::Own(std::string(v));
  }
}

}  // namespace rows_detail

inline constexpr auto kNoSetter = nullptr;

template <class E, auto Getter, auto Setter = kNoSetter>
constexpr Property<E> IntProp(int id) {
  Property<E> p{id, PropKind::kInt, nullptr, nullptr};
  if constexpr (!std::is_null_pointer_v<decltype(Getter)>)
    p.get = [](E& e, int i) {
      return PropValue::Number(static_cast<int32_t>(rows_detail::Read<Getter>(e, i)));
    };
  if constexpr (!std::is_null_pointer_v<decltype(Setter)>)
    p.set = [](E& e, int i, const SetArg& a) {
      return rows_detail::Write<Setter>(e, i, static_cast<int>(a.number));
    };
  return p;
}

// The storage of one entry that a list keeps at the least: one text.
inline constexpr std::size_t kListEntryBytes = sizeof(std::string);

// A list's count. A list holds no more entries than fit, at EntryBytes each, in what one text
// may take; a write beyond that fails at once with 200 and changes nothing, where the setter
// would otherwise build up gigabytes, or overflow, before it failed.
template <class E, auto Getter, auto Setter, std::size_t EntryBytes = kListEntryBytes>
constexpr Property<E> CountProp(int id) {
  static_assert(EntryBytes > 0);
  Property<E> p = IntProp<E, Getter, Setter>(id);
  p.set = [](E& e, int i, const SetArg& a) {
    const int count = static_cast<int>(a.number);
    if (count > 0 && static_cast<std::size_t>(count) > kMaxTextLength / EntryBytes)
      return static_cast<int>(kOutOfMemory);
    return rows_detail::Write<Setter>(e, i, count);
  };
  return p;
}

template <class E, auto Getter, auto Setter = kNoSetter>
constexpr Property<E> BoolProp(int id) {
  Property<E> p{id, PropKind::kBool, nullptr, nullptr};
  if constexpr (!std::is_null_pointer_v<decltype(Getter)>)
    p.get = [](E& e, int i) {
      return PropValue::Number(static_cast<bool>(rows_detail::Read<Getter>(e, i)) ? 1 : 0);
    };
  if constexpr (!std::is_null_pointer_v<decltype(Setter)>)
    p.set = [](E& e, int i, const SetArg& a) {
      return rows_detail::Write<Setter>(e, i, a.number != 0);
    };
  return p;
}

// 64-bit numbers travel by address both ways; the setter receives the value.
template <class E, auto Getter, auto Setter = kNoSetter>
constexpr Property<E> Int64Prop(int id) {
  Property<E> p{id, PropKind::kInt64, nullptr, nullptr};
  if constexpr (!std::is_null_pointer_v<decltype(Getter)>)
    p.get = [](E& e, int i) {
      return PropValue::Number(static_cast<int64_t>(rows_detail::Read<Getter>(e, i)));
    };
  if constexpr (!std::is_null_pointer_v<decltype(Setter)>)
    p.set = [](E& e, int i, const SetArg& a) {
      return rows_detail::Write<Setter>(e, i, static_cast<int64_t>(a.number));
    };
  return p;
}

// A text: the setter receives a std::string_view (narrow, NUL-terminated) or a std::string.
template <class E, auto Getter, auto Setter = kNoSetter>
constexpr Property<E> TextProp(int id) {
  Property<E> p{id, PropKind::kText, nullptr, nullptr};
  if constexpr (!std::is_null_pointer_v<decltype(Getter)>)
    p.get = [](E& e, int i) { return rows_detail::ReadText<Getter>(e, i); };
  if constexpr (!std::is_null_pointer_v<decltype(Setter)>)
    p.set = [](E& e, int i, const SetArg& a) {
      if constexpr (std::is_member_object_pointer_v<decltype(Setter)>)
        return rows_detail::Write<Setter>(e, i, std::string(a.text));
      else
        return rows_detail::Write<Setter>(e, i, a.text);
    };
  return p;
}

// A byte string with its length, read back with its length.
template <class E, auto Getter, auto Setter = kNoSetter>
constexpr Property<E> BytesProp(int id) {
  Property<E> p = TextProp<E, Getter, Setter>(id);
  p.kind = PropKind::kBytes;
  return p;
}

// A file name kept in the form the application gave it: the setter receives the SetArg
// (is_wide tells which half holds the name), the getter a PropValue.
template <class E, auto Getter, auto Setter>
constexpr Property<E> FileNameProp(int id) {
  Property<E> p{id, PropKind::kFileName, nullptr, nullptr};
  p.get = [](E& e, int i) -> PropValue { return rows_detail::Read<Getter>(e, i); };
  p.set = [](E& e, int i, const SetArg& a) { return rows_detail::Write<Setter>(e, i, a); };
  return p;
}

// A file name kept apart in its two forms (see PropKind::kSplitFileName).
template <class E, auto Getter, auto Setter>
constexpr Property<E> SplitFileNameProp(int id) {
  Property<E> p = FileNameProp<E, Getter, Setter>(id);
  p.kind = PropKind::kSplitFileName;
  return p;
}

// Marks a row as a list whose valid indexes are 0 to count - 1.
template <class E, auto Count>
constexpr Property<E> List(Property<E> row) {
  row.count = [](E& e) { return static_cast<int>(std::invoke(Count, e)); };
  return row;
}

// Marks a row as a list that checks its indexes itself: an index that names an entry rather
// than counting from 0, or a bad index that the component also explains in its error text.
template <class E, auto Check>
constexpr Property<E> CheckedList(Property<E> row) {
  row.valid_index = [](E& e, int index) { return static_cast<bool>(std::invoke(Check, e, index)); };
  return row;
}

// ---- Methods ----

// Argument kinds come from the member function's signature:
//   int, bool        a number argument
//   int64_t          a 64-bit number given by address
//   std::string_view a text (converted from UTF-16 in the UTF-16 form)
//   Bytes            a byte string with its length
//   std::string*     an answer text written back into the argument slot
//   int*             an answer number written back into the argument slot
//   int64_t*         the application's 64-bit variable, by address
namespace rows_detail {

template <class T>
struct ArgReader;
template <>
struct ArgReader<int> {
  static int Get(MethodArgs& a, int i) { return a.Int(i); }
};
template <>
struct ArgReader<bool> {
  static bool Get(MethodArgs& a, int i) { return a.Int(i) != 0; }
};
template <>
struct ArgReader<int64_t> {
  static int64_t Get(MethodArgs& a, int i) { return a.Int64(i); }
};
template <>
struct ArgReader<std::string_view> {
  static std::string_view Get(MethodArgs& a, int i) { return a.Text(i); }
};
template <>
struct ArgReader<Bytes> {
  static Bytes Get(MethodArgs& a, int i) { return a.ByteString(i); }
};
template <>
struct ArgReader<std::string*> {
  static std::string* Get(MethodArgs& a, int i) { return a.AnswerText(i); }
};
template <>
struct ArgReader<int*> {
  static int* Get(MethodArgs& a, int i) { return a.AnswerInt(i); }
};
template <>
struct ArgReader<int64_t*> {
  static int64_t* Get(MethodArgs& a, int i) { return a.Int64Ref(i); }
};

template <class F>
struct Signature;
template <class C, class R, class... A>
struct Signature<R (C::*)(A...)> {
  using Args = std::tuple<A...>;
  using Result = R;
};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) const> : Signature<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) noexcept> : Signature<R (C::*)(A...)> {};

template <auto F, class E, size_t... I>
int Invoke(E& e, MethodArgs& a, std::index_sequence<I...>) {
  using Args = typename Signature<decltype(F)>::Args;
  using R = typename Signature<decltype(F)>::Result;
  if constexpr (std::is_void_v<R>) {
    std::invoke(F, e, ArgReader<std::remove_cvref_t<std::tuple_element_t<I, Args>>>::Get(a, I)...);
    return 0;
  } else {
    return static_cast<int>(std::invoke(
        F, e, ArgReader<std::remove_cvref_t<std::tuple_element_t<I, Args>>>::Get(a, I)...));
  }
}

}  // namespace rows_detail

// A method whose arguments are read by position from the member function's parameters.
template <class E, auto F>
constexpr Method<E> Call(int id) {
  return {id, [](E& e, MethodArgs& a) {
            using Args = typename rows_detail::Signature<decltype(F)>::Args;
            return rows_detail::Invoke<F>(e, a,
                                          std::make_index_sequence<std::tuple_size_v<Args>>{});
          }};
}

// Puts a Config answer into answer slot i.
inline void AnswerConfig(MethodArgs& a, int i, ConfigAnswer& answer) {
  if (answer.is_utf8)
    *a.AnswerUtf8(i) = std::move(answer.utf8);
  else
    *a.AnswerText(i) = answer.text;
}

// Config: argument 0 the setting text, argument 1 receives the answer.
template <class E>
constexpr Method<E> ConfigMethod(int id) {
  return {id, [](E& e, MethodArgs& a) {
            ConfigAnswer answer;
            const std::string request(a.Text(0));
            const int code = e.ConfigCommand(a.IsNull(0) ? nullptr : request.c_str(), answer);
            AnswerConfig(a, 1, answer);
            return code;
          }};
}

}  // namespace zentrik

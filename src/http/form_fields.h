#pragma once
// What the form-posting engines share: a list of name and value pairs kept as two parallel
// lists, and the Content-Disposition line of a multipart form part.

#include <string>
#include <string_view>

#include "framework/component_rows.h"
#include "framework/error_codes.h"
#include "framework/text/packed_string_list.h"

namespace zentrik::http {

// Pairs in two lists of equal length; every change of the count changes both.
struct PairLists {
  PackedStringList names;
  PackedStringList values;

  int Count() const { return names.Count(); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  int SetCount(int count) {
    const int rc = names.SetCount(count);
    return rc != 0 ? rc : values.SetCount(count);
  }
  int Add(std::string_view name, std::string_view value) {
    const int rc = names.Add(name);
    return rc != 0 ? rc : values.Add(value);
  }
  void Clear() {
    names.Clear();
    values.Clear();
  }
};

// Appends a quoted parameter of Content-Disposition. A double quote, CR or LF would end the
// parameter or the header line and let a name forge further parameters, headers or parts, so
// they go as %22, %0D and %0A.
void AppendDispositionParam(std::string& out, std::string_view name, std::string_view value);

// "Content-Disposition: form-data; name=\"...\"", without the line end.
std::string FormDataDisposition(std::string_view name);

}  // namespace zentrik::http

namespace zentrik {

// The rows of a pair list that an engine E exposes as `Member`, with its own index check
// `Check` (which sets the engine's error text and answers 0 for a valid index). A read outside the
// list answers empty with 432; a write outside it returns 432 and leaves the last error code as it
// was.
template <class E, http::PairLists E::*Member, PackedStringList http::PairLists::*List,
          int (E::*Check)(int)>
struct PairListRows {
  static int Count(E& e) { return (e.*Member).Count(); }
  static int SetCount(E& e, int count) {
    (e.*Member).SetCount(count);
    return 0;
  }
  static std::string Get(E& e, int index) {
    if ((e.*Check)(index) != 0) {
      e.set_last_error_code(kIndexOutOfRange);
      return {};
    }
    return std::string(((e.*Member).*List).Get(index));
  }
  static int Set(E& e, int index, std::string_view text) {
    const int code = e.last_error_code();
    if ((e.*Check)(index) != 0) {
      e.set_last_error_code(code);
      return e.ReturnWithoutEpilogue(kIndexOutOfRange);
    }
    return ((e.*Member).*List).Set(index, text);
  }
  static bool ValidIndex(E& e, int index) { return (e.*Check)(index) == 0; }
};

template <class E, http::PairLists E::*Member>
constexpr Property<E> PairCountProp(int id) {
  using R = PairListRows<E, Member, &http::PairLists::names, nullptr>;
  return CountProp<E, &R::Count, &R::SetCount, 2 * kListEntryBytes>(id);
}
template <class E, http::PairLists E::*Member, PackedStringList http::PairLists::*List,
          int (E::*Check)(int)>
constexpr Property<E> PairTextProp(int id) {
  using R = PairListRows<E, Member, List, Check>;
  return CheckedList<E, &R::ValidIndex>(TextProp<E, &R::Get, &R::Set>(id));
}

}  // namespace zentrik

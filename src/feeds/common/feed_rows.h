#pragma once
// The property rows that both feed components share: the namespace list and the error rules
// of their indexed properties. E is AtomEngine or RssEngine.

#include <string>
#include <string_view>

#include "feeds/common/feed_paths.h"
#include "feeds/common/feed_text.h"
#include "framework/component_rows.h"

namespace zentrik::feeds {

template <class E>
bool ValidNamespace(E& e, int i) {
  return e.CheckNamespaceIndex(i) == 0;
}

// A bad index reads as an empty text and makes the last error 432.
template <class E, FeedText FeedNamespace::*Field>
std::string NamespaceText(E& e, int i) {
  if (e.CheckNamespaceIndex(i) != 0) {
    e.set_last_error_code(kFeedIndex);
    return {};
  }
  return (e.namespaces[static_cast<size_t>(i)].*Field).text;
}

// A bad index returns 432 with the error text set, and leaves the last error code alone.
template <class E, FeedText FeedNamespace::*Field>
int SetNamespaceText(E& e, int i, std::string_view v) {
  if (e.CheckNamespaceIndex(i) != 0) return e.ReturnWithoutEpilogue(kFeedIndex);
  (e.namespaces[static_cast<size_t>(i)].*Field).Set(v);
  e.MarkDirty();
  return 0;
}

template <class E>
constexpr Property<E> NamespaceCountProp(int id) {
  return CountProp<E, &E::NamespaceCount, &E::SetNamespaceCount, sizeof(FeedNamespace)>(id);
}
template <class E>
constexpr Property<E> NamespacePrefixProp(int id) {
  return CheckedList<E, &ValidNamespace<E>>(
      TextProp<E, &NamespaceText<E, &FeedNamespace::prefix>,
               &SetNamespaceText<E, &FeedNamespace::prefix>>(id));
}
template <class E>
constexpr Property<E> NamespaceUriProp(int id) {
  return CheckedList<E, &ValidNamespace<E>>(
      TextProp<E, &NamespaceText<E, &FeedNamespace::uri>,
               &SetNamespaceText<E, &FeedNamespace::uri>>(id));
}

}  // namespace zentrik::feeds

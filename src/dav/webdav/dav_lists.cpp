// The namespace, property and resource lists of the WebDAV engine.
#include "dav/webdav/webdav_engine.h"

namespace zentrik {
namespace {

constexpr char kNegativeCount[] = "Array size cannot be negative.";
constexpr char kBadArrayIndex[] = "Invalid array index.";
constexpr char kBadPropertyIndex[] = "Invalid property index.";
constexpr char kBadResourceIndex[] = "Invalid Resource Index.";
constexpr char kBadOperation[] = "Invalid property operation: operation not supported.";
constexpr char kNoSuchProperty[] = "No such property.";

// Grows or cuts a list to n entries, giving each new entry `fill`.
int Resize(PackedStringList& list, int n, std::string_view fill) {
  const int before = list.Count();
  if (const int rc = list.SetCount(n); rc != 0) return rc;
  if (fill.empty()) return 0;
  for (int i = before; i < n; ++i) list.Set(i, fill);
  return 0;
}

}  // namespace

// The index checks explain a bad index in the error text and leave the last error code to the
// caller: the component reports some of them without changing it.
int WebDavEngine::FailIndex(int code, const char* text) {
  mutable_error_text() = text;
  return code;
}

int WebDavEngine::SetPropertyCount(int n) {
  if (n < 0) return Fail(kDavNegativeCount, kNegativeCount);
  for (PackedStringList* list : {&property_names, &property_values, &property_statuses}) {
    if (const int rc = Resize(*list, n, {}); rc != 0) return rc;
  }
  if (const int rc = Resize(property_operations, n, "0"); rc != 0) return rc;
  for (PackedStringList* list : {&property_namespaces, &property_attributes}) {
    if (const int rc = Resize(*list, n, {}); rc != 0) return rc;
  }
  return 0;
}

int WebDavEngine::CheckPropertyIndex(int i) {
  if (i < 0 || i >= PropertyCount()) return FailIndex(kDavBadPropertyIndex, kBadPropertyIndex);
  return 0;
}

int WebDavEngine::SetPropertyOperation(int i, int op) {
  if (const int rc = CheckPropertyIndex(i); rc != 0) return rc;
  if (static_cast<unsigned>(op) > static_cast<unsigned>(PropertyOperation::kRemove))
    return Fail(kDavBadPropertyOperation, kBadOperation);
  return property_operations.SetInt(i, op);
}

int WebDavEngine::GetPropertyOperation(int i) {
  if (CheckPropertyIndex(i) != 0) return -1;
  return property_operations.GetInt(i);
}

int WebDavEngine::GetPropertyValue(std::string_view name, std::string* value) {
  const int i = property_names.Find(name, 0);
  if (i < 0) return Fail(kDavNoSuchProperty, kNoSuchProperty);
  value->assign(property_values.Get(i));
  return 0;
}

int WebDavEngine::SetPropertyValue(std::string_view name, std::string_view value) {
  if (const int i = property_names.Find(name, 0); i >= 0) return property_values.Set(i, value);
  int free_entry = -1;
  for (int i = 0; i < PropertyCount(); ++i) {
    if (property_names.Get(i).empty() && property_values.Get(i).empty()) {
      free_entry = i;
      break;
    }
  }
  if (free_entry < 0) {
    // A new entry belongs to all six lists, so that its operation, namespace and
    // attributes can be set like any other entry's.
    free_entry = PropertyCount();
    if (const int rc = SetPropertyCount(free_entry + 1); rc != 0) return rc;
  }
  if (const int rc = property_names.Set(free_entry, name); rc != 0) return rc;
  return property_values.Set(free_entry, value);
}

int WebDavEngine::CheckResourceIndex(int i) {
  if (i < 0 || i >= ResourceCount()) return FailIndex(kDavBadResourceIndex, kBadResourceIndex);
  return 0;
}

int WebDavEngine::SetNamespaceCount(int n) {
  if (n < 0) return Fail(kDavNegativeCount, kNegativeCount);
  if (const int rc = namespace_uris.SetCount(n); rc != 0) return rc;
  return namespace_prefixes.SetCount(n);
}

int WebDavEngine::CheckNamespaceIndex(int i) {
  if (i < 0 || i >= NamespaceCount()) return FailIndex(kDavBadNamespaceIndex, kBadArrayIndex);
  return 0;
}

int WebDavEngine::SetNamespacePrefix(int i, std::string_view text) {
  if (const int rc = CheckNamespaceIndex(i); rc != 0) return rc;
  return namespace_prefixes.Set(i, text);
}

int WebDavEngine::SetNamespaceURI(int i, std::string_view text) {
  if (const int rc = CheckNamespaceIndex(i); rc != 0) return rc;
  return namespace_uris.Set(i, text);
}

int WebDavEngine::AddNamespace(std::string_view prefix, std::string_view uri) {
  const int n = NamespaceCount();
  if (const int rc = SetNamespaceCount(n + 1); rc != 0) return rc;
  if (const int rc = SetNamespacePrefix(n, prefix); rc != 0) return rc;
  return SetNamespaceURI(n, uri);
}

}  // namespace zentrik

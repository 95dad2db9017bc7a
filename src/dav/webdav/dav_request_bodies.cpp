// The XML bodies of PROPFIND, PROPPATCH and LOCK, written from the namespace list, the
// property lists and the lock fields. Every body is one line with no blanks between markup.
#include <string>
#include <vector>

#include "dav/webdav/dav_text.h"
#include "dav/webdav/webdav_engine.h"

namespace zentrik {
namespace {

constexpr char kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
constexpr char kNoOperations[] =
    "PatchProperties cannot be performed when no property operations are specified.";

// The declarations one body makes: each entry of the namespace list under the prefix it is
// declared with in this body. A later entry whose prefix (or default namespace) an earlier one
// has already declared gets a fresh prefix, so that no attribute is declared twice.
struct NamespacePlan {
  struct Entry {
    std::string prefix;  // empty: the default namespace
    std::string uri;
  };
  std::vector<Entry> entries;

  explicit NamespacePlan(const WebDavEngine& e) {
    const int n = e.NamespaceCount();
    entries.reserve(static_cast<size_t>(n));
    int fresh = 0;
    for (int i = 0; i < n; ++i) {
      std::string prefix(e.namespace_prefixes.Get(i));
      if (prefix == "xmlns") prefix.clear();
      if (Declared(prefix)) {
        do {
          prefix = "ns" + std::to_string(++fresh);
        } while (Declared(prefix) || e.namespace_prefixes.Find(prefix, 0) >= 0);
      }
      entries.push_back({std::move(prefix), std::string(e.namespace_uris.Get(i))});
    }
  }
  bool Declared(std::string_view prefix) const {
    for (const Entry& entry : entries)
      if (entry.prefix == prefix) return true;
    return false;
  }
  // The prefix and colon of the first entry with this URI declared under a prefix; else the
  // fallback.
  std::string PrefixFor(std::string_view uri, std::string_view fallback) const {
    for (const Entry& entry : entries)
      if (entry.uri == uri && !entry.prefix.empty()) return entry.prefix + ":";
    return std::string(fallback);
  }
  void AppendDeclarations(std::string& out) const {
    for (const Entry& entry : entries) {
      out.append(entry.prefix.empty() ? " xmlns" : " xmlns:").append(entry.prefix);
      out.append("=\"").append(entry.uri).append("\"");
    }
  }
};

// Ensures the DAV namespace is declared (as the default namespace when it is missing), then
// plans the body's declarations and gives the DAV prefix.
NamespacePlan PlanBody(WebDavEngine& e, std::string& dav_prefix) {
  if (e.namespace_uris.Find(kDavNamespace, 0) < 0) e.AddNamespace("xmlns", kDavNamespace);
  NamespacePlan plan(e);
  dav_prefix = plan.PrefixFor(kDavNamespace, {});
  return plan;
}

void OpenRoot(std::string& out, const NamespacePlan& plan, const std::string& d,
              std::string_view name) {
  out.assign(kXmlDeclaration).append("<").append(d).append(name);
  plan.AppendDeclarations(out);
  out.append(">");
}

void CloseTag(std::string& out, const std::string& prefix, std::string_view name) {
  out.append("</").append(prefix).append(name).append(">");
}

// The scope and type words the body writes as DAV elements; a successful LOCK stores them as
// expanded names, which mean the same.
bool IsDavWord(std::string_view text, std::initializer_list<std::string_view> words) {
  if (text.starts_with(kDavNamespace)) text.remove_prefix(sizeof kDavNamespace - 1);
  for (std::string_view w : words)
    if (text == w) return true;
  return false;
}
std::string_view PlainWord(std::string_view text) {
  return text.starts_with(kDavNamespace) ? text.substr(sizeof kDavNamespace - 1) : text;
}

}  // namespace

int WebDavEngine::BuildPropfindBody(std::string& out) {
  std::string d;
  const NamespacePlan plan = PlanBody(*this, d);
  OpenRoot(out, plan, d, "propfind");
  if (PropertyCount() != 0) {
    out.append("<").append(d).append("prop>");
    for (int i = 0; i < PropertyCount(); ++i) {
      out.append("<").append(plan.PrefixFor(property_namespaces.Get(i), d));
      out.append(property_names.Get(i)).append("/>");
    }
    CloseTag(out, d, "prop");
  } else {
    out.append("<").append(d).append("allprop/>");
  }
  CloseTag(out, d, "propfind");
  return 0;
}

int WebDavEngine::BuildPropnameBody(std::string& out) {
  std::string d;
  const NamespacePlan plan = PlanBody(*this, d);
  OpenRoot(out, plan, d, "propfind");
  out.append("<").append(d).append("propname/>");
  CloseTag(out, d, "propfind");
  return 0;
}

int WebDavEngine::BuildProppatchBody(std::string& out) {
  std::string d;
  const NamespacePlan plan = PlanBody(*this, d);
  OpenRoot(out, plan, d, "propertyupdate");
  if (PropertyCount() < 1) return Fail(kDavNoPropertyOperations, kNoOperations);
  bool any = false;
  for (int i = 0; i < PropertyCount(); ++i) {
    const int op = property_operations.GetInt(i);
    if (op == static_cast<int>(PropertyOperation::kNone)) continue;
    any = true;
    const char* block = op == static_cast<int>(PropertyOperation::kRemove) ? "remove" : "set";
    const std::string p = plan.PrefixFor(property_namespaces.Get(i), d);
    const std::string_view name = property_names.Get(i);
    const std::string_view value = property_values.Get(i);
    out.append("<").append(d).append(block).append("><").append(d).append("prop>");
    out.append("<").append(p).append(name);
    if (value.empty()) {
      out.append("/>");
    } else {
      out.append(">").append(value);
      CloseTag(out, p, name);
    }
    CloseTag(out, d, "prop");
    CloseTag(out, d, block);
  }
  if (!any) return Fail(kDavNoPropertyOperations, kNoOperations);
  CloseTag(out, d, "propertyupdate");
  return 0;
}

int WebDavEngine::BuildLockBody(std::string& out) {
  std::string d;
  const NamespacePlan plan = PlanBody(*this, d);
  OpenRoot(out, plan, d, "lockinfo");
  if (!lock_scope.empty()) {
    out.append("<").append(d).append("lockscope><");
    if (IsDavWord(lock_scope, {"exclusive", "shared"}))
      out.append(d).append(PlainWord(lock_scope));
    else
      out.append(lock_scope);
    out.append("/>");
    CloseTag(out, d, "lockscope");
  }
  if (!lock_type.empty()) {
    out.append("<").append(d).append("locktype><");
    if (IsDavWord(lock_type, {"write"}))
      out.append(d).append(PlainWord(lock_type));
    else
      out.append(lock_type);
    out.append("/>");
    CloseTag(out, d, "locktype");
  }
  out.append("<").append(d).append("owner><").append(d).append("href>");
  dav::AppendEscapedXml(out, lock_owner);
  CloseTag(out, d, "href");
  CloseTag(out, d, "owner");
  CloseTag(out, d, "lockinfo");
  return 0;
}

}  // namespace zentrik

// Reading and writing any element or attribute of the Atom feed head or of one entry by path.
#include "feeds/atom/atom_engine.h"
#include "feeds/common/feed_paths.h"

namespace zentrik {
namespace {

// Gives access to one value of the feed head or of one entry through a text path. ParseEntryPath
// first decides which of the two is meant and strips that part from the path. Reading then builds
// XML for that part and looks the rest of the path up in it, so extension elements are found as
// well. Writing looks for the rest in a table of member pointers and, when no field fits, edits
// the extension markup instead. Writes set the changed flags, which the next read through the
// built XML depends on.
struct AtomPathField {
  const char* path;
  FeedText AtomEntryFields::*entry;
  FeedText AtomHead::*head;
  int AtomEntryFields::*entry_type;
  int AtomHead::*head_type;
};

using F = AtomEntryFields;
using H = AtomHead;

// Each row holds the whole remaining path, compared exactly. A null pointer means that level has
// no such field: "summary" exists for entries only and "logo" for the head only. Rows ending in
// "@type" use the int pointers, because the type is stored as a number.
const AtomPathField kAtomPaths[] = {
    {"author/email", &F::author_email, &H::author_email, nullptr, nullptr},
    {"author/name", &F::author_name, &H::author_name, nullptr, nullptr},
    {"author/uri", &F::author_uri, &H::author_uri, nullptr, nullptr},
    {"category@label", &F::category_label, &H::category_label, nullptr, nullptr},
    {"category@scheme", &F::category_scheme, &H::category_scheme, nullptr, nullptr},
    {"category@term", &F::category_term, &H::category_term, nullptr, nullptr},
    {"content", &F::content, nullptr, nullptr, nullptr},
    {"contributor/name", &F::contributor_name, &H::contributor_name, nullptr, nullptr},
    {"contributor/email", &F::contributor_email, &H::contributor_email, nullptr, nullptr},
    {"contributor/uri", &F::contributor_uri, &H::contributor_uri, nullptr, nullptr},
    {"generator", nullptr, &H::generator, nullptr, nullptr},
    {"generator@uri", nullptr, &H::generator_uri, nullptr, nullptr},
    {"generator@version", nullptr, &H::generator_version, nullptr, nullptr},
    {"icon", nullptr, &H::icon, nullptr, nullptr},
    {"id", &F::id, &H::id, nullptr, nullptr},
    {"link@href", &F::link_href, &H::link_href, nullptr, nullptr},
    {"link@hreflang", &F::link_hreflang, &H::link_hreflang, nullptr, nullptr},
    {"link@length", &F::link_length, &H::link_length, nullptr, nullptr},
    {"link@rel", &F::link_rel, &H::link_rel, nullptr, nullptr},
    {"link@title", &F::link_title, &H::link_title, nullptr, nullptr},
    {"link@type", &F::link_type, &H::link_type, nullptr, nullptr},
    {"logo", nullptr, &H::logo, nullptr, nullptr},
    {"published", &F::published, nullptr, nullptr, nullptr},
    {"rights", &F::rights, &H::rights, nullptr, nullptr},
    {"source", &F::source, nullptr, nullptr, nullptr},
    {"subtitle", nullptr, &H::subtitle, nullptr, nullptr},
    {"summary", &F::summary, nullptr, nullptr, nullptr},
    {"title", &F::title, &H::title, nullptr, nullptr},
    {"updated", &F::updated, &H::updated, nullptr, nullptr},
    {"copyright", &F::copyright, nullptr, nullptr, nullptr},
    {"created", &F::created, nullptr, nullptr, nullptr},
    {"issued", &F::issued, nullptr, nullptr, nullptr},
    {"modified", &F::modified, nullptr, nullptr, nullptr},
    {"content@type", nullptr, nullptr, &F::content_type, nullptr},
    {"summary@type", nullptr, nullptr, &F::summary_type, nullptr},
    {"title@type", nullptr, nullptr, &F::title_type, &H::title_type},
    {"rights@type", nullptr, nullptr, &F::rights_type, &H::rights_type},
    {"subtitle@type", nullptr, nullptr, nullptr, &H::subtitle_type},
};

// The attribute part starts at the first "@" that does not open a predicate.
size_t AttributeCut(std::string_view path) {
  // In "link[@rel='self']@href" the sign at offset 5 follows a bracket and is skipped, so the cut
  // is at 17 and the attribute is "href". A path that starts with the sign is cut at 0, which
  // leaves an empty element path.
  for (size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '@' && (i == 0 || path[i - 1] != '[')) return i;
  }
  return std::string_view::npos;
}

}  // namespace

// Returns the zero-based entry index, -1 for the feed head or -2 for an index outside the list.
// Except for -2, path is cut down to the part below that level. With two entries,
// "/feed/entry[2]/title" returns 1 and leaves "title".
int AtomEngine::ParseEntryPath(std::string& path) {
  std::string_view p = path;
  if (!p.empty() && p[0] == '/') p.remove_prefix(1);
  if (p.substr(0, 5) == "feed/") p.remove_prefix(5);
  if (p.substr(0, 6) != "entry[") {
    path = std::string(p);
    return -1;
  }
  p.remove_prefix(6);
  int64_t n = 0;
  size_t i = 0;
  // The limit on n ends the loop after nine significant digits at most, so n stays below one
  // billion and the later cast to int cannot overflow.
  for (; i < p.size() && p[i] >= '0' && p[i] <= '9' && n < 100000000; ++i)
    n = n * 10 + (p[i] - '0');
  // Paths count entries from 1. An index of 0, or no digits at all, becomes -1 here and is
  // refused.
  const int64_t index = n - 1;
  if (index < 0 || index >= EntryCount()) {
    mutable_error_text() = "Invalid Index";
    return -2;
  }
  // Without a slash the path names the entry itself, and an empty remainder is handed back.
  const size_t slash = p.find('/');
  path = slash == std::string_view::npos ? std::string() : std::string(p.substr(slash + 1));
  return static_cast<int>(index);
}

int AtomEngine::GetPropertyByPath(std::string_view path_in, std::string* answer) {
  // Cleared before anything can fail, so an error does not leave the previous answer in place.
  path_value.clear();
  std::string rel(path_in);
  const int index = ParseEntryPath(rel);
  if (index == -2) return Fail(feeds::kFeedInvalidPath, feeds::kInvalidXPathText);
  std::string doc;
  const char* root;
  if (index >= 0) {
    // Has to come before xml is copied, since the stored markup may be older than the fields.
    if (int rc = BuildEntryXml(index, false)) return rc;
    doc = entries[static_cast<size_t>(index)].xml;
    root = "/entry";
  } else {
    // The head is written into a temporary root element that serves only this lookup.
    doc = "<channel>";
    if (int rc = WriteFeedHead(doc)) return rc;
    doc.append("</channel>");
    root = "/channel";
  }
  const size_t at = AttributeCut(rel);
  // When there is no cut, at is npos: substr(0, at) then gives the whole path and a null pointer
  // is passed in place of an attribute name.
  const std::string attr = at == std::string::npos ? std::string() : rel.substr(at + 1);
  std::string value;
  if (int rc = feeds::ReadPathValue(*this, true, doc, root, rel.substr(0, at),
                                    at == std::string::npos ? nullptr : &attr, value)) {
    return rc;
  }
  // Must precede the move into answer, which leaves value unspecified.
  path_value = value;
  if (answer) *answer = std::move(value);
  return 0;
}

int AtomEngine::SetPropertyByPath(std::string_view path_in, std::string_view value_in) {
  // Copied because the argument may view a string of the model that is about to change.
  const std::string value(value_in);
  std::string rel(path_in);
  const int index = ParseEntryPath(rel);
  if (index == -2) return Fail(feeds::kFeedInvalidPath, feeds::kInvalidXPathText);
  // The path named a whole entry or nothing, so there is no single value to set.
  if (rel.empty()) return 0;
  for (const auto& f : kAtomPaths) {
    if (rel != f.path) continue;
    // A row that matches by name but has no field at this level is passed over, and the path ends
    // up in the extension markup below.
    if (index >= 0 && (f.entry || f.entry_type)) {
      // The result can be ignored, as ParseEntryPath has already checked the index. The call sets
      // the entry's flag and dirty together.
      SetEntryChanged(index, true);
      AtomEntry& e = entries[static_cast<size_t>(index)];
      if (f.entry) {
        (e.*f.entry).Set(value);
      } else {
        e.*f.entry_type = ParseTextType(value);
      }
      return 0;
    }
    if (index < 0 && (f.head || f.head_type)) {
      dirty = true;
      if (f.head) {
        (head.*f.head).Set(value);
      } else {
        head.*f.head_type = ParseTextType(value);
      }
      return 0;
    }
  }
  std::string& extension =
      index >= 0 ? entries[static_cast<size_t>(index)].extension_xml : head.extension_xml;
  // Built apart from the stored text, so a failure leaves the old extension and the flags
  // unchanged.
  std::string rebuilt;
  if (int rc = feeds::RebuildExtension(*this, true, extension, index >= 0 ? "entry" : "channel",
                                       rel, value, rebuilt)) {
    return rc;
  }
  if (index >= 0) SetEntryChanged(index, true);
  extension = std::move(rebuilt);
  dirty = true;
  return 0;
}

}  // namespace zentrik

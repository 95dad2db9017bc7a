// The JSON reply document: parsing, the error path and the selected node's reads.
#include "http/json/json_reply_document.h"

#include "framework/error_codes.h"

namespace zentrik {
namespace {
constexpr char kInvalidPath[] = "Invalid XPath.";
constexpr char kNoDocument[] = "Invalid JSON markup: the input holds no JSON object or array.";
}  // namespace

int JsonReplyDocument::ParseBody(std::string_view text, bool cut_short, bool need_document) {
  if (const int rc = Input(text); rc != 0) return owner_.Fail(rc, last_error_text());
  if (cut_short) return 0;
  if (HasOpenContainer()) return owner_.Fail(xml::kJsonInvalidMarkup, "Invalid JSON markup.");
  if (need_document && !HasBegun()) {
    // Blanks, or an opening parenthesis alone, hold no object or array to read.
    Fail(xml::kJsonInvalidMarkup, kNoDocument);
    return owner_.Fail(xml::kJsonInvalidMarkup, kNoDocument);
  }
  return 0;
}

int JsonReplyDocument::NotFound() {
  Fail(kJsonPathNotFound, kInvalidPath);
  return owner_.Fail(kJsonPathNotFound, kInvalidPath);
}

int JsonReplyDocument::ApplyErrorPath(std::string_view path) {
  if (path.empty() || path == "." || Root() == 0 || FindPath(path) == 0) return 0;
  bool found = false;
  if (const int rc = SelectPath(path, found); rc != 0) return owner_.Fail(rc, last_error_text());
  if (!found) return NotFound();
  return owner_.Fail(kJsonErrorPathFound, std::string(ValueOf(Selected())));
}

int JsonReplyDocument::Select(std::string_view path) {
  bool found = false;
  if (const int rc = SelectPath(path, found); rc != 0) return owner_.Fail(rc, last_error_text());
  return found ? 0 : NotFound();
}

int JsonReplyDocument::ChildCount() const {
  const uint32_t node = Selected();
  return node != 0 ? static_cast<int>(Node(node).child_count) : 0;
}

uint32_t JsonReplyDocument::CheckedChild(int i) {
  if (CheckChildIndex(i) != 0) {
    owner_.set_last_error_code(kIndexOutOfRange);
    return 0;
  }
  return Child(Selected(), static_cast<uint32_t>(i));
}

std::string JsonReplyDocument::ChildName(int i) {
  const uint32_t child = CheckedChild(i);
  return child != 0 ? std::string(NameOf(child)) : std::string();
}

std::string JsonReplyDocument::ChildText(int i) {
  const uint32_t child = CheckedChild(i);
  return child != 0 ? std::string(ValueOf(child)) : std::string();
}

std::string JsonReplyDocument::ElementName() const {
  const uint32_t node = Selected();
  return node != 0 ? std::string(NameOf(node)) : std::string();
}

std::string JsonReplyDocument::ElementText() const {
  const uint32_t node = Selected();
  return node != 0 ? std::string(ValueOf(node)) : std::string();
}

std::string JsonReplyDocument::ParentName() const {
  const uint32_t node = Selected();
  const uint32_t parent = node != 0 ? Node(node).parent : 0;
  return parent != 0 ? std::string(NameOf(parent)) : std::string();
}

}  // namespace zentrik

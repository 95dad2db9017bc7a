// Selecting JSON nodes by slash-separated paths with '[n]' and '[last()]' indexes.
#include <algorithm>

#include "framework/text/string_helpers.h"
#include "xml/json_parser.h"

namespace zentrik::xml {

namespace {

// Strips plain spaces only; tabs and other whitespace stay and take part in the name comparison.
std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Accepts a non-empty run made of digits alone, so "", "-1" and "2x" fail. The value is capped at
// 2^40 after each digit: the next multiplication by ten cannot overflow, and a capped index still
// exceeds any 32-bit child count.
bool ParseDigits(std::string_view text, uint64_t& value) {
  if (text.empty()) return false;
  value = 0;
  for (char c : text) {
    if (!(c >= '0' && c <= '9')) return false;
    value = std::min<uint64_t>(value * 10 + static_cast<uint64_t>(c - '0'), 1ULL << 40);
  }
  return true;
}

}  // namespace

// An empty name or "*" matches any node, unnamed array elements included; other names compare
// without regard to case.
bool JsonParser::NameMatches(uint32_t node, std::string_view name) const {
  return name.empty() || name == "*" || EqualsNoCase(NameOf(node), name);
}

uint32_t JsonParser::FindPath(std::string_view path) {
  if (root_ == 0) return 0;
  // A leading slash, or having no selection, starts at the root, and the first step is then
  // matched against the root itself. So "/json/a" matches "json" on the root and looks for "a"
  // among its children.
  bool top = path.starts_with('/') || selected_ == 0;
  uint32_t node = top ? root_ : selected_;
  while (node != 0) {
    while (path.starts_with('/')) path.remove_prefix(1);
    // Reached once the steps are used up, so "/" alone gives the root and a trailing slash changes
    // nothing.
    if (path.empty()) return node;
    std::string_view step = path.substr(0, path.find('/'));
    path.remove_prefix(step.size());
    node = FindStep(node, step, top);
    top = false;
  }
  return 0;
}

uint32_t JsonParser::FindStep(uint32_t node, std::string_view step, bool top) {
  if (step == ".") return node;
  if (step == "..") return nodes_[node].parent;
  size_t open = step.find('[');
  std::string_view name = TrimSpaces(step.substr(0, open));
  std::string_view index;
  if (open != std::string_view::npos) {
    index = step.substr(open + 1);
    index = TrimSpaces(index.substr(0, index.find(']')));
  }
  uint32_t found = 0;
  if (index.empty() || nodes_[node].child_count == 0) {
    if (!top) {
      for (uint32_t c = nodes_[node].first_child; c != 0 && found == 0; c = nodes_[c].next) {
        if (NameMatches(c, name)) found = c;
      }
    }
  } else {
    uint64_t n;
    // The first step can only mean the root, so "/json[1]" goes on to the name test and "/json[2]"
    // finds nothing.
    if (top && ParseDigits(index, n) && n != 1) return 0;
    if (!top) found = FindByIndex(node, name, index, top);
  }
  if (found == 0 && top && NameMatches(node, name)) found = node;
  return found;
}

// Indexes count from 1 and, with a name, count only matching children: among a, b, a the step
// "a[2]" gives the third child. A hit by number is labelled so that BuildPath can write "[n]" for
// an unnamed node.
uint32_t JsonParser::FindByIndex(uint32_t node, std::string_view name, std::string_view index,
                                 bool) {
  const std::vector<uint32_t>& children = ChildrenOf(node);
  uint64_t n;
  if (ParseDigits(index, n)) {
    if (n < 1 || n > children.size()) return 0;
    // With no name filter the n-th child is read directly; otherwise count the matches.
    if (name.empty() || name == "*") {
      index_labels_[children[n - 1]] = static_cast<uint32_t>(n);
      return children[n - 1];
    }
    uint64_t matched = 0;
    for (uint32_t c : children) {
      if (NameMatches(c, name) && ++matched == n) {
        index_labels_[c] = static_cast<uint32_t>(n);
        return c;
      }
    }
    return 0;
  }
  if (!index.starts_with("last()")) return 0;
  std::string_view rest = index.substr(6);
  uint64_t k = 0;
  // With four matching children "last()-1" sets k to 1, so the backward walk passes the fourth and
  // returns the third.
  if (rest.starts_with('-') && !ParseDigits(rest.substr(1), k)) return 0;
  uint64_t skipped = 0;
  for (size_t i = children.size(); i > 0; --i) {
    uint32_t c = children[i - 1];
    if (!NameMatches(c, name)) continue;
    if (skipped++ == k) {
      index_labels_[c] = static_cast<uint32_t>(children.size() - k);
      return c;
    }
  }
  return 0;
}

// A path that leads nowhere is no error: the result is 0, found stays false and the earlier
// selection is kept. Only a missing tree fails, and an empty path or "." returns before that test.
int JsonParser::SelectPath(std::string_view path, bool& found) {
  found = false;
  path = path.substr(0, path.find('\0'));
  if (path.empty() || path == ".") return kJsonOk;
  if (root_ == 0) {
    // With BuildDOM on, asking to set it would send the caller the wrong way.
    return Fail(kJsonNoTree, build_tree
                                 ? "DOM tree unavailable: no JSON document was parsed."
                                 : "DOM tree unavailable (set BuildDOM to TRUE and reparse).");
  }
  uint32_t node = FindPath(path);
  if (node == 0) return kJsonOk;
  selected_ = node;
  found = true;
  path_text_ = path_from_node_ ? BuildPath(node) : std::string(path);
  return kJsonOk;
}

// Climbs the parent links, then writes the names from the root down. An unnamed node shows its
// label if an indexed path has selected it, as in "/json/items/[2]"; without a label it adds just
// a slash.
std::string JsonParser::BuildPath(uint32_t node) const {
  std::vector<uint32_t> chain;
  for (uint32_t n = node; n != 0; n = nodes_[n].parent) chain.push_back(n);
  std::string path;
  for (size_t i = chain.size(); i > 0; --i) {
    uint32_t n = chain[i - 1];
    path += '/';
    std::string_view name = NameOf(n);
    if (!name.empty()) {
      path += name;
    } else if (auto label = index_labels_.find(n); label != index_labels_.end()) {
      path += '[';
      path += std::to_string(label->second);
      path += ']';
    }
  }
  return path;
}

// Counts from 0, unlike the indexes in paths. No selection is treated as no children, which is
// reported before the range is looked at.
int JsonParser::CheckChildIndex(int i) {
  int count = selected_ != 0 ? static_cast<int>(nodes_[selected_].child_count) : 0;
  if (count == 0) {
    return Fail(kJsonNoElements, "No elements available.");
  }
  if (i < 0 || i >= count) {
    return Fail(kJsonBadElementIndex, "Invalid element index.");
  }
  return kJsonOk;
}

const std::string& JsonParser::GetSubTree() {
  sub_tree_text_.clear();
  if (selected_ == 0 || !keep_text) return sub_tree_text_;
  const JsonNode& node = nodes_[selected_];
  // substr throws when the start lies past the end of the string, as it can after ClearKeptText,
  // so the start is tested first.
  if (node.start < kept_text_.size() && node.end > node.start) {
    sub_tree_text_ =
        kept_text_.substr(node.start, std::min<size_t>(node.end, kept_text_.size()) - node.start);
  }
  return sub_tree_text_;
}

}  // namespace zentrik::xml

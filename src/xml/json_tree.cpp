// Building the JSON node tree as containers open and values end.
#include "xml/json_parser.h"

namespace zentrik::xml {

// Raising the generation tells a method that is in the middle of an event that its handler reset
// the parser: it compares its saved number and returns without touching the cleared state. The
// public switches and the event route are left as they are.
void JsonParser::Reset() {
  ++generation_;
  position_ = 0;
  state_ = kStart;
  nesting_.clear();
  kept_text_.clear();
  token_.clear();
  pending_blanks_ = {};
  SetExtraWhitespaceChars({});
  path_text_.clear();
  sub_tree_text_.clear();
  nodes_.ResetToPlaceholder();
  texts_.Clear();
  open_last_child_.clear();
  index_labels_.clear();
  root_ = current_ = selected_ = 0;
  root_started_ = false;
  escape_count_ = 0;
  escape_first_ = false;
  parenthesized_ = 0;
  path_from_node_ = true;
  premade_ = premade_prev_ = 0;
  children_parent_ = 0;
  children_.clear();
}

// A value can arrive in pieces. Offset 0 means none is stored yet; after "ab", a piece "cd" stores
// the joined "abcd" and points the node at it.
void JsonParser::StoreValue(std::string_view value) {
  JsonNode& node = nodes_[current_];
  node.value = node.value == 0 ? StoreText(value)
                               : StoreText(std::string(TextAt(node.value)) + std::string(value));
}

// Appends a last child to the current node and makes it current. The top of open_last_child_ must
// belong to the current node, so the two move together here and in EndNode.
uint32_t JsonParser::AddNode() {
  uint32_t node = nodes_.size();
  JsonNode& fresh = nodes_.emplace_back();
  fresh.parent = current_;
  fresh.start = position_;
  uint32_t prev = open_last_child_.back();
  if (prev != 0) {
    nodes_[prev].next = node;
  } else {
    nodes_[current_].first_child = node;
  }
  open_last_child_.back() = node;
  ++nodes_[current_].child_count;
  // The cached child list of this parent no longer matches its links.
  if (children_parent_ == current_) children_parent_ = 0;
  premade_prev_ = prev;
  current_ = node;
  open_last_child_.push_back(0);
  return node;
}

// Takes back the node made for a value that never came. It must run after EndNode has returned to
// the parent, because the top of open_last_child_ is then the parent's entry. For {"a":[]} the
// node made at '[' goes, and "a" ends with no children.
void JsonParser::UnlinkPremade() {
  uint32_t node = premade_;
  uint32_t parent = nodes_[node].parent;
  premade_ = 0;
  if (open_last_child_.empty() || parent != current_) return;
  open_last_child_.back() = premade_prev_;
  if (premade_prev_ != 0) {
    nodes_[premade_prev_].next = 0;
  } else {
    nodes_[parent].first_child = 0;
  }
  --nodes_[parent].child_count;
  if (children_parent_ == parent) children_parent_ = 0;
  // Only the newest node can be removed, since node numbers are positions in the table.
  if (node + 1 == nodes_.size()) nodes_.pop_back();
}

// Opens a container and makes the node for its first value; the very first call also makes the
// root. With push false nothing is nested, and the new node is not marked as one to drop. False
// means that a handler reset the parser.
bool JsonParser::PushContainer(bool push, Container type) {
  if (push) nesting_.push_back(static_cast<char>(type));
  state_ = type == kArray ? kValueStart : kMemberStart;
  uint32_t generation = generation_;
  if (!root_started_) {
    root_started_ = true;
    if (build_tree) {
      nodes_.emplace_back();
      root_ = current_ = nodes_.size() - 1;
      nodes_[root_].name = StoreText("json");
      nodes_[root_].start = position_ - 1;  // the root's text starts at its opening bracket
      open_last_child_.assign(1, 0);
    }
    if (raise_events) {
      StartElement("json");
      if (WasReset(generation)) return false;
    }
  }
  uint32_t node = build_tree && current_ != 0 ? AddNode() : 0;
  premade_ = push ? node : 0;
  // An array element has no name to wait for, so its start event goes out at once.
  if (type == kArray && raise_events) {
    StartElement({});
    if (WasReset(generation)) return false;
  }
  return true;
}

bool JsonParser::FlushValue() {
  if (token_.empty()) return true;
  if (!raise_events) {
    // Nothing can touch Token while it is stored.
    if (build_tree && current_ != 0) StoreValue(token_);
    token_.clear();
    return true;
  }
  // The text moves to a local string, so the view given to the handler survives a Reset, which
  // clears token_. Swapping the emptied string back lets its storage be used again.
  std::string value;
  value.swap(token_);
  uint32_t generation = generation_;
  Characters(value);
  if (WasReset(generation)) return false;
  if (build_tree && current_ != 0) StoreValue(value);
  value.clear();
  token_.swap(value);
  return true;
}

bool JsonParser::EndNode(bool before_terminator) {
  bool tree = build_tree && current_ != 0;
  if (raise_events) {
    uint32_t generation = generation_;
    EndElement(tree ? NameOf(current_) : std::string_view());
    if (WasReset(generation)) return false;
  }
  if (tree) {
    // A number or literal ends before the byte that ended it.
    nodes_[current_].end = before_terminator ? position_ - 1 : position_;
    current_ = nodes_[current_].parent;
    if (!open_last_child_.empty()) open_last_child_.pop_back();
  }
  return true;
}

int JsonParser::CloseContainer(unsigned char byte) {
  char type = byte == ']' ? kArray : kObject;
  if (nesting_.empty() || nesting_.back() != type) return FailMarkup();
  nesting_.pop_back();
  // Set before the end event, because a handler may reset the parser and its new state must not be
  // overwritten.
  if (nesting_.empty()) state_ = kEnd;
  EndNode(false);
  return kJsonOk;
}

// A '}' or ']' where a member or value would start: it closes the container, and then the node
// that holds the container. A container that closes empty keeps no node for its missing value.
bool JsonParser::CloseEmptyContainer(unsigned char byte) {
  // Read before CloseContainer, which moves current_ to the parent. The state is also set first,
  // so that closing the outermost container can still change it to kEnd.
  bool empty = premade_ != 0 && current_ == premade_;
  state_ = kAfterValue;
  uint32_t generation = generation_;
  if (CloseContainer(byte) != 0) return false;
  if (WasReset(generation)) return true;
  if (empty) UnlinkPremade();
  EndNode(false);
  return true;
}

uint32_t JsonParser::Child(uint32_t node, uint32_t i) const {
  const std::vector<uint32_t>& children = ChildrenOf(node);
  return i < children.size() ? children[i] : 0;
}

// Keeps a flat list for one parent at a time. The reference holds until another parent is asked
// for or the parser is reset. Parent 0 doubles as the mark for a stale list, so asking for node 0
// rebuilds it as empty.
const std::vector<uint32_t>& JsonParser::ChildrenOf(uint32_t node) const {
  if (children_parent_ != node || node == 0) {
    children_.clear();
    if (node != 0 && node < nodes_.size()) {
      for (uint32_t c = nodes_[node].first_child; c != 0; c = nodes_[c].next)
        children_.push_back(c);
    }
    children_parent_ = node;
  }
  return children_;
}

}  // namespace zentrik::xml

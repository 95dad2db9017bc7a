#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/engine_base.h"
#include "xml/json_node.h"

namespace zentrik::xml {

enum JsonCode : int {
  kJsonOk = 0,
  kJsonBadElementIndex = 105,
  kJsonNoElements = 106,
  kJsonInvalidMarkup = 10232,
  kJsonNoTree = 10234,
};

// The JSON reader, fed in pieces of any size. It raises element-shaped events (the root is
// "json", every key an element, every array element an unnamed one) and can build a tree of nodes
// that slash-separated paths select from.
class JsonParser : public EngineBase {
 public:
  JsonParser();
  ~JsonParser() override = default;
  JsonParser(const JsonParser&) = delete;
  JsonParser& operator=(const JsonParser&) = delete;

  // Events for the owning engine; their results are not used.
  virtual void OnCharacters(std::string_view) {}
  virtual void OnEndElement(std::string_view) {}
  virtual void OnIgnorableWhitespace(std::string_view) {}
  virtual void OnStartElement(std::string_view) {}
  // An engine whose events only pass the texts on to its sink names the sink and the meanings
  // here instead, and each event is then one call (characters with their length, the others
  // as texts). A null sink sends the events to the hooks above.
  struct EventRoute {
    EventSink* sink = nullptr;
    int characters = 0;
    int end_element = 0;
    int ignorable_whitespace = 0;
    int start_element = 0;
  };
  void RouteEvents(const EventRoute& route) { route_ = route; }

  bool build_tree = false;
  bool keep_text = false;
  // Off when nobody listens to the events: the parse then skips making them.
  bool raise_events = true;

  void Reset();
  // 0 or 10232.
  int PutByte(unsigned char byte);
  // The text must stay as it is until the call returns: events may carry pieces of it.
  int Input(std::string_view text);
  // True while a container is open: a document cut off in the middle.
  bool HasOpenContainer() const { return !nesting_.empty(); }
  // True once the top-level container (and any parenthesis around it) is closed.
  bool IsComplete() const { return state_ == kEnd && parenthesized_ == 0; }
  // True once the top-level container has begun.
  bool HasBegun() const { return state_ != kStart && state_ != kTop; }
  void SetExtraWhitespaceChars(std::string_view chars);

  int SelectPath(std::string_view path, bool& found);
  uint32_t FindPath(std::string_view path);
  int CheckChildIndex(int i);
  const std::string& GetSubTree();
  const std::string& PathText() const { return path_text_; }
  const std::string& KeptText() const { return kept_text_; }
  // Drops the kept input; the tree stays, and sub-trees read empty until the next parse.
  void ClearKeptText() { kept_text_.clear(); }
  uint32_t Position() const { return position_; }

  // The tree: node numbers, 0 meaning none.
  uint32_t Root() const { return root_; }
  uint32_t Selected() const { return selected_; }
  const JsonNode& Node(uint32_t node) const { return nodes_[node]; }
  std::string_view NameOf(uint32_t node) const { return TextAt(nodes_[node].name); }
  std::string_view ValueOf(uint32_t node) const { return TextAt(nodes_[node].value); }
  // Child i (from 0) of a node; reading children in any order costs one walk per parent.
  uint32_t Child(uint32_t node, uint32_t i) const;
  std::string BuildPath(uint32_t node) const;

 private:
  enum State : uint8_t {
    kStart = 0,
    kTop = 1,
    kMemberStart = 4,
    kValueStart = 5,
    kKey = 6,
    kStringValue = 7,
    kNumber = 8,
    kLiteral = 9,
    kAfterKey = 10,
    kAfterValue = 11,
    kEnd = 12,
  };
  enum Container : uint8_t { kObject = 2, kArray = 3 };

  int Step(unsigned char byte, bool& again);
  int StepStructure(unsigned char byte, bool& again);
  int StepValueStart(unsigned char byte, bool& again);
  int StepString(unsigned char byte);
  int StepScalar(unsigned char byte, bool& again);
  int FailMarkup();
  bool IsWhitespace(unsigned char c) const { return (classes_[c] & kWhitespaceByte) != 0; }
  uint8_t RunClass() const;
  int TakeByte(unsigned char byte);
  int StepAgain(unsigned char byte);
  // What taking whole tokens from the piece left: where it stopped, the result of a byte that
  // failed, and whether a handler reset the parser or turned keeping on or off.
  struct Taken {
    const char* p;
    int rc;
    bool changed;
  };
  Taken TakeTokens(const char* p, const char* end);
  Taken AfterEvents(const char* next, uint32_t generation);
  bool TakeBlanks(const char*& p, const char* end, uint32_t generation, bool keeping, Taken& out);
  bool RaiseValue(std::string_view value);
  bool RaiseBlanks(std::string_view blanks);
  const char* ScalarEnd(const char* p, const char* end) const;
  const char* StringEnd(const char* p, const char* end) const;
  bool TakeEscape(unsigned char byte);
  bool FlushPending() {
    if (!pending_blanks_.empty()) return ReportPendingBlanks();
    return token_.empty() || ReportPending();
  }
  bool ReportPending();
  bool ReportPendingBlanks();
  bool PushContainer(bool push, Container type);
  int CloseContainer(unsigned char byte);
  bool CloseEmptyContainer(unsigned char byte);
  bool FlushValue();
  bool EndNode(bool before_terminator);
  uint32_t AddNode();
  void UnlinkPremade();
  uint32_t StoreText(std::string_view text) { return texts_.Add(text); }
  // Stores the current node's value, or adds to it.
  void StoreValue(std::string_view value);
  std::string_view TextAt(uint32_t offset) const { return texts_.At(offset); }
  uint32_t FindStep(uint32_t node, std::string_view step, bool top);
  uint32_t FindByIndex(uint32_t node, std::string_view name, std::string_view index, bool top);
  bool NameMatches(uint32_t node, std::string_view name) const;
  const std::vector<uint32_t>& ChildrenOf(uint32_t node) const;
  bool WasReset(uint32_t generation) const { return generation != generation_; }
  // The events, through the route when there is one.
  bool Routed(int meaning, std::string_view text, bool bytes) {
    if (route_.sink == nullptr) return false;
    route_.sink->DeliverText(meaning, text.data(), text.size(), bytes);
    return true;
  }
  void Characters(std::string_view t) {
    if (!Routed(route_.characters, t, true)) OnCharacters(t);
  }
  void EndElement(std::string_view t) {
    if (!Routed(route_.end_element, t, false)) OnEndElement(t);
  }
  void IgnorableWhitespace(std::string_view t) {
    if (!Routed(route_.ignorable_whitespace, t, false)) OnIgnorableWhitespace(t);
  }
  void StartElement(std::string_view t) {
    if (!Routed(route_.start_element, t, false)) OnStartElement(t);
  }

  uint32_t position_ = 0;
  State state_ = kStart;
  std::string nesting_;
  uint32_t root_ = 0;
  uint32_t current_ = 0;
  uint32_t selected_ = 0;
  bool root_started_ = false;
  std::string kept_text_;
  std::string token_;
  // Pending whitespace that lies whole in the piece being parsed, reported from there without a
  // copy; whitespace that reaches the end of a piece goes to Token instead.
  std::string_view pending_blanks_;
  std::string extra_whitespace_chars_;
  std::string path_text_;
  uint32_t escape_count_ = 0;
  bool escape_first_ = false;  // the byte right after a backslash
  uint32_t parenthesized_ = 0;
  bool path_from_node_ = true;
  std::string sub_tree_text_;
  // Node 0 is a placeholder so that 0 can mean "none".
  JsonNodeTable nodes_;
  JsonTextStore texts_;
  // Last child of every open node, innermost last; the tree is only ever appended at the top.
  std::vector<uint32_t> open_last_child_;
  // The node made in advance for a container's first value, and the child before it.
  uint32_t premade_ = 0;
  uint32_t premade_prev_ = 0;
  // '[n]' labels of nodes that a path selected by index.
  std::unordered_map<uint32_t, uint32_t> index_labels_;
  mutable uint32_t children_parent_ = 0;
  mutable std::vector<uint32_t> children_;
  uint32_t generation_ = 0;
  EventRoute route_;
  // Byte classes: what a byte can join in one step.
  static constexpr uint8_t kWhitespaceByte = 1;
  static constexpr uint8_t kNumberByte = 2;
  static constexpr uint8_t kStringByte = 4;   // neither a quote nor a backslash
  static constexpr uint8_t kLiteralByte = 8;  // neither whitespace nor a scalar's terminator
  uint8_t classes_[256] = {};
};

}  // namespace zentrik::xml

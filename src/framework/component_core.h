#pragma once
// The part of every component object that does not depend on its engine: the callback and
// its context, event packing with the UTF-16 retry, the result caches, and the call scope
// that defers destruction requested from inside an event.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/component_rows.h"
#include "framework/engine_base.h"
#include "framework/event_sink.h"
#include "zentrik/zentrik.h"

namespace zentrik {

class ComponentCore : public EventSink {
 public:
  ComponentCore(zk_event_callback callback, void* context, std::span<const EventBinding> events);
  ~ComponentCore() override = default;

  virtual EngineBase& engine() = 0;

  // EventSink
  int Deliver(int meaning, const EventArg* args, int count) override;
  int DeliverText(int meaning, const char* text, size_t size, bool bytes) override;
  bool Listening() const override { return callback_ != nullptr; }
  void EnterCall() final { ++depth_; }
  void LeaveCall() final {
    if (--depth_ == 0 && destroy_requested_) delete this;
  }
  bool Destroying() const override { return destroy_requested_; }

  // X_Destroy: frees now, or when the outermost running call returns.
  void RequestDestroy();

  // Turns a getter's value into the 64-bit answer of X_Get, keeping texts alive in the cache.
  int64_t Answer(int id, PropKind kind, PropValue value, bool wide, int* length);
  // Prepares a setter's argument from X_Set's value; false when a conversion failed.
  bool PrepareSet(PropKind kind, bool wide, int64_t value, int length, SetArg& arg,
                  std::string& holder);
  // Writes a method's answers back into the argument array.
  void WriteAnswers(int method_id, MethodArgs& args, int code);

  // The error epilogue of X_Set and X_Do.
  int Epilogue(int code);

 private:
  struct Cache {
    std::string narrow;
    std::u16string wide;
    int64_t number = 0;
  };
  // Every event looks its id up, so the common case is inline.
  int FindEvent(int meaning) const {
    if (meaning >= 0 && static_cast<size_t>(meaning) < small_meanings_.size())
      return small_meanings_[meaning];
    return FindOtherEvent(meaning);
  }
  int FindOtherEvent(int meaning) const;
  static constexpr size_t kPlainArgs = 4;
  static constexpr size_t kPlainText = 256;
  [[gnu::always_inline]] bool DeliverPlain(int id, const EventArg* args, size_t n, int& answer);
  int DeliverAny(int id, const EventArg* args, int count);
  // The rare ways of a one-text event, kept out of its common path so that this path saves
  // few registers: a text too long for the stack copy, and the UTF-16 retry.
  [[gnu::noinline]] int DeliverLongText(int id, const char* text, size_t size, bool bytes);
  [[gnu::noinline]] int RetryText(int id, char* copy, int64_t* values, int* lengths, bool bytes);
  // An event's arguments as the application receives them: its values and lengths, with the
  // texts copied into a buffer that lasts as long as the delivery.
  struct Packed {
    const EventArg* args;
    size_t count;
    int64_t* values;
    int* lengths;
    int64_t* numbers;  // the 64-bit numbers that values point to
    size_t* offsets;   // where each text's copy starts in texts
    char* texts;
    // What argument i carried when the event went out.
    int64_t Sent(size_t i) const;
    // The copy of text argument i up to its first NUL: the application may edit it in place.
    std::string_view Copy(size_t i) const;
  };
  // Takes the application's answers into the arguments by reference; `sent_wide` holds the
  // UTF-16 texts of the retry, or is null after the plain call.
  void ReadBack(const Packed& packed, const std::vector<std::u16string>* sent_wide,
                unsigned code_page);
  // The UTF-16 retry of an event that the application answered with ZK_EVENT_RETRY_WIDE.
  int RetryWide(int id, const Packed& packed, unsigned code_page);
  // One text buffer for each depth of nested deliveries (a handler may raise further events
  // on the same object), reused so that steady event traffic allocates nothing.
  class DepthScratch {
   public:
    explicit DepthScratch(ComponentCore& core) : core_(core) {
      if (core_.scratch_.size() <= core_.delivery_depth_)
        core_.scratch_.push_back(std::make_unique<std::string>());
      buffer_ = core_.scratch_[core_.delivery_depth_++].get();
    }
    ~DepthScratch() { --core_.delivery_depth_; }
    DepthScratch(const DepthScratch&) = delete;
    DepthScratch& operator=(const DepthScratch&) = delete;
    std::string& buffer() { return *buffer_; }

   private:
    ComponentCore& core_;
    std::string* buffer_;
  };
  int CallBack(int id, int count, int64_t* values, int* lengths) {
    return callback_(context_, id, count, values, lengths);
  }

  zk_event_callback callback_;
  void* context_;
  std::span<const EventBinding> events_;
  // Event ids by meaning for the small meanings that most tables use; 0 where none is bound.
  std::array<int, 64> small_meanings_{};
  // The engine that raises the events, looked up once.
  EngineBase* delivering_engine_ = nullptr;
  int depth_ = 0;
  bool destroy_requested_ = false;
  std::unordered_map<int, Cache> property_caches_;
  // Held by pointer: a buffer stays where it is while deeper ones are added.
  std::vector<std::unique_ptr<std::string>> scratch_;
  size_t delivery_depth_ = 0;
  std::unordered_map<int, std::deque<std::u16string>> wide_answers_;
  std::unordered_map<int, std::deque<std::string>> narrow_answers_;
};

// Holds the call scope of one entry point.
class EntryScope {
 public:
  explicit EntryScope(ComponentCore* core) : core_(core) { core_->EnterCall(); }
  ~EntryScope() { core_->LeaveCall(); }
  EntryScope(const EntryScope&) = delete;
  EntryScope& operator=(const EntryScope&) = delete;

 private:
  ComponentCore* core_;
};

}  // namespace zentrik

#pragma once
// What an engine needs of the component object that contains it: event delivery by meaning,
// and the call scope that makes destruction from inside an event safe.

#include <cstdint>
#include <string>
#include <string_view>

namespace zentrik {

// One event argument. Engines build these with the factory functions; the component object
// packs them into the application's argument array.
struct EventArg {
  enum class Kind : uint8_t {
    kInt,
    kIntRef,
    kInt64,
    kInt64Ref,
    kText,
    kTextRef,
    kBytes,
    kUtf8Text
  };
  Kind kind = Kind::kInt;
  int32_t number = 0;
  std::string_view text;  // kText, kBytes, kUtf8Text
  // One of these, as the kind says: events are raised often, so an argument stays small.
  union {
    int64_t number64 = 0;   // kInt64
    int32_t* int_ref;       // kIntRef: read back after the call
    int64_t* int64_ref;     // kInt64Ref
    std::string* text_ref;  // kTextRef: the current text goes out, the answer comes back
  };

  static EventArg Int(int32_t v) {
    EventArg a;
    a.number = v;
    return a;
  }
  static EventArg Bool(bool v) { return Int(v ? 1 : 0); }
  static EventArg IntRef(int32_t* v) {
    EventArg a;
    a.kind = Kind::kIntRef;
    a.int_ref = v;
    return a;
  }
  static EventArg Int64(int64_t v) {
    EventArg a;
    a.kind = Kind::kInt64;
    a.number64 = v;
    return a;
  }
  static EventArg Int64Ref(int64_t* v) {
    EventArg a;
    a.kind = Kind::kInt64Ref;
    a.int64_ref = v;
    return a;
  }
  static EventArg Text(std::string_view v) {
    EventArg a;
    a.kind = Kind::kText;
    a.text = v;
    return a;
  }
  // A received text known to be UTF-8: the narrow form gets it in the object's code page, the
  // UTF-16 form exactly, whatever the code page can hold.
  static EventArg Utf8(std::string_view v) {
    EventArg a;
    a.kind = Kind::kUtf8Text;
    a.text = v;
    return a;
  }
  static EventArg TextRef(std::string* v) {
    EventArg a;
    a.kind = Kind::kTextRef;
    a.text_ref = v;
    return a;
  }
  static EventArg Bytes(std::string_view v) {
    EventArg a;
    a.kind = Kind::kBytes;
    a.text = v;
    return a;
  }
};

class EventSink {
 public:
  virtual ~EventSink() = default;
  // Raises the event bound to `meaning`; 0 when the component binds none.
  virtual int Deliver(int meaning, const EventArg* args, int count) = 0;
  // The same for an event whose one argument is a text (with its length when `bytes` is set),
  // the shape of most parser events; a sink may pack it without walking an argument list. The
  // text comes as a pointer and a size, which travel in registers where a view would not.
  virtual int DeliverText(int meaning, const char* text, size_t size, bool bytes) {
    const std::string_view view(text, size);
    const EventArg arg = bytes ? EventArg::Bytes(view) : EventArg::Text(view);
    return Deliver(meaning, &arg, 1);
  }
  // Call scope: every entry point and every window-message dispatch holds one, so that an
  // object destroyed from inside an event is freed only when the outermost scope ends.
  virtual void EnterCall() = 0;
  virtual void LeaveCall() = 0;  // may free the object: touch nothing of it afterwards
  virtual bool Destroying() const = 0;
  // False when no event can reach the application (it gave no callback), so that an engine
  // may skip preparing the events of a long parse.
  virtual bool Listening() const { return true; }
};

// Holds the object's call scope for a dispatch that does not come through an entry point.
class CallScope {
 public:
  explicit CallScope(EventSink* sink) : sink_(sink) {
    if (sink_) sink_->EnterCall();
  }
  ~CallScope() {
    if (sink_) sink_->LeaveCall();
  }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

 private:
  EventSink* sink_;
};

}  // namespace zentrik

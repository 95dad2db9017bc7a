#pragma once
// Drives one component object through its public entry points and records its events, so
// that component tests read as the application would use it. An event handler of the test's
// own can act from inside any event (close, send, interrupt, destroy).

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "zentrik/zentrik.h"

namespace zentrik::test {

// The ten entry points of one component.
struct EntryPoints {
  zk_object*(ZK_CALL* create)(zk_event_callback, void*);
  int(ZK_CALL* destroy)(zk_object*);
  int64_t(ZK_CALL* get)(zk_object*, int, int, int*);
  int(ZK_CALL* set)(zk_object*, int, int, int64_t, int);
  int(ZK_CALL* run)(zk_object*, int, int, int64_t*, int*);
  const char*(ZK_CALL* last_error)(zk_object*);
  int(ZK_CALL* last_error_code)(zk_object*);
};
#define ZK_TEST_ENTRY_POINTS(X)                                                               \
  ::zentrik::test::EntryPoints {                                                              \
    X##_Create, X##_Destroy, X##_Get, X##_Set, X##_Do, X##_GetLastError, X##_GetLastErrorCode \
  }

// One raised event with its arguments read as numbers and as texts.
struct Event {
  int id = 0;
  std::vector<int64_t> numbers;
  std::vector<std::string> texts;          // byte strings with their length, texts up to the NUL
  std::vector<std::u16string> wide_texts;  // the same texts from the UTF-16 retry, when asked
  int Int(size_t i) const { return static_cast<int>(numbers.at(i)); }
  const std::string& Text(size_t i) const { return texts.at(i); }
};

class ComponentHarness {
 public:
  // Which arguments of an event id are texts; the rest are read as numbers.
  using TextArgs = std::function<bool(int id, int index)>;

  ComponentHarness(const EntryPoints& entry, TextArgs text_args);
  ~ComponentHarness();
  ComponentHarness(const ComponentHarness&) = delete;
  ComponentHarness& operator=(const ComponentHarness&) = delete;

  zk_object* object() const { return object_; }
  bool alive() const { return object_ != nullptr; }

  int SetInt(int id, int value) { return entry_.set(object_, id, 0, value, 0); }
  int SetText(int id, const std::string& text);
  int SetBytes(int id, const std::string& bytes);
  int GetInt(int id) { return static_cast<int>(entry_.get(object_, id, 0, nullptr)); }
  std::string GetText(int id);
  std::string GetBytes(int id);
  // The UTF-16 form of text property `id` at `index`.
  std::u16string GetWide(int id, int index = 0);
  // Every event is asked again in its UTF-16 form, whose texts join the recorded event.
  void RetryWide(bool on) { retry_wide_ = on; }

  // Method calls: numbers and texts by position; `answer` receives argument `answer_index`.
  int Call(int id) { return entry_.run(object_, id, 0, nullptr, nullptr); }
  int CallText(int id, const std::string& text, std::string* answer = nullptr);
  int CallTextInt(int id, const std::string& text, int number);
  int CallBytes(int id, const std::string& bytes);
  int CallAnswer(int id, std::string* answer);
  // Texts and numbers in order (at most eight).
  int CallArgs(int id, std::initializer_list<int64_t> values);
  static int64_t Arg(const char* text) {
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(text));
  }
  std::string Config(const std::string& setting);

  std::string LastError() { return entry_.last_error(object_); }
  int LastErrorCode() { return entry_.last_error_code(object_); }

  // Destroys the object; safe to call from inside an event.
  void Destroy();

  // Events seen so far, and a handler run for each before it is recorded.
  std::vector<Event>& events() { return events_; }
  void OnEvent(std::function<void(const Event&)> handler) { handler_ = std::move(handler); }
  // From inside the handler: the value the application leaves in argument `index` of the
  // event (an Accept passed by reference, say).
  void Answer(size_t index, int64_t value) { answers_.emplace_back(index, value); }
  int Count(int id) const;
  const Event* Last(int id) const;
  // Events recorded after the object was destroyed (there must be none).
  int events_after_destroy() const { return events_after_destroy_; }

  // Runs `pump` (one DoEvents call, say) until `done` holds or the object is gone; false
  // when the bound is reached first.
  bool PumpUntil(const std::function<bool()>& done, const std::function<void()>& pump,
                 int max_steps = 1500);

 private:
  static int ZK_CALL Callback(void* context, int id, int count, int64_t* values, int* lengths);

  EntryPoints entry_;
  TextArgs text_args_;
  zk_object* object_ = nullptr;
  bool destroyed_ = false;
  std::vector<Event> events_;
  std::function<void(const Event&)> handler_;
  std::vector<std::pair<size_t, int64_t>> answers_;
  int events_after_destroy_ = 0;
  bool retry_wide_ = false;
  size_t retried_ = 0;  // the recorded event whose UTF-16 retry comes next
};

// Dispatches the messages waiting in the thread's queue the way an application's own message
// loop does. False where the platform has no such queue for the application (the stand-in).
bool PumpApplicationMessages();

}  // namespace zentrik::test

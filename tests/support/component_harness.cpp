/*
 * Turns calls made with C++ strings into the pointer-and-length calls of a component's C entry
 * points, and copies the events that come back into a list. A test typically calls a method, pumps
 * until Count shows the event it wants, and reads it with Last. Events arrive through Callback,
 * which can run inside a call, and the test's handler may then call the harness again or destroy
 * the object.
 */
#include "support/component_harness.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstring>

namespace zentrik::test {

ComponentHarness::ComponentHarness(const EntryPoints& entry, TextArgs text_args)
    : entry_(entry), text_args_(std::move(text_args)) {
  // The object keeps being called back with this address, so the harness must stay where it is.
  object_ = entry_.create(&ComponentHarness::Callback, this);
}

ComponentHarness::~ComponentHarness() { Destroy(); }

// The pointer is cleared before the object is destroyed, so a nested call returns at once, and
// events raised during destruction already count as late ones.
void ComponentHarness::Destroy() {
  if (!object_) return;
  zk_object* o = object_;
  object_ = nullptr;
  destroyed_ = true;
  entry_.destroy(o);
}

int ComponentHarness::SetText(int id, const std::string& text) {
  // Length 0 goes with a NUL-terminated text; SetBytes passes the real size, so its bytes may
  // contain NULs.
  return entry_.set(object_, id, 0, static_cast<int64_t>(reinterpret_cast<intptr_t>(text.c_str())),
                    0);
}

int ComponentHarness::SetBytes(int id, const std::string& bytes) {
  return entry_.set(object_, id, 0, static_cast<int64_t>(reinterpret_cast<intptr_t>(bytes.data())),
                    static_cast<int>(bytes.size()));
}

std::string ComponentHarness::GetText(int id) {
  const auto p =
      reinterpret_cast<const char*>(static_cast<intptr_t>(entry_.get(object_, id, 0, nullptr)));
  return p ? std::string(p) : std::string();
}

std::u16string ComponentHarness::GetWide(int id, int index) {
  const auto p = reinterpret_cast<const char16_t*>(
      static_cast<intptr_t>(entry_.get(object_, id + ZK_WIDE, index, nullptr)));
  return p ? std::u16string(p) : std::u16string();
}

std::string ComponentHarness::GetBytes(int id) {
  int length = 0;
  const auto p =
      reinterpret_cast<const char*>(static_cast<intptr_t>(entry_.get(object_, id, 0, &length)));
  return p ? std::string(p, static_cast<size_t>(length)) : std::string();
}

int ComponentHarness::CallText(int id, const std::string& text, std::string* answer) {
  int64_t values[2] = {static_cast<int64_t>(reinterpret_cast<intptr_t>(text.c_str())), 0};
  int lengths[3] = {0, 0, 0};
  // The second slot carries the answer back. It is copied whatever the return code, whereas
  // CallAnswer gives an empty text on failure.
  const int code = entry_.run(object_, id, 2, values, lengths);
  if (answer) {
    const auto p = reinterpret_cast<const char*>(static_cast<intptr_t>(values[1]));
    *answer = p ? p : "";
  }
  return code;
}

int ComponentHarness::CallTextInt(int id, const std::string& text, int number) {
  int64_t values[2] = {static_cast<int64_t>(reinterpret_cast<intptr_t>(text.c_str())), number};
  int lengths[3] = {0, 0, 0};
  return entry_.run(object_, id, 2, values, lengths);
}

int ComponentHarness::CallBytes(int id, const std::string& bytes) {
  int64_t values[1] = {static_cast<int64_t>(reinterpret_cast<intptr_t>(bytes.data()))};
  int lengths[2] = {static_cast<int>(bytes.size()), 0};
  return entry_.run(object_, id, 1, values, lengths);
}

int ComponentHarness::CallAnswer(int id, std::string* answer) {
  int64_t values[1] = {0};
  int lengths[2] = {0, 0};
  const int code = entry_.run(object_, id, 1, values, lengths);
  const auto p = reinterpret_cast<const char*>(static_cast<intptr_t>(values[0]));
  if (answer) *answer = (code == 0 && p) ? p : "";
  return code;
}

int ComponentHarness::CallArgs(int id, std::initializer_list<int64_t> values) {
  int64_t v[8] = {};
  int lengths[9] = {};
  int n = 0;
  for (int64_t value : values)
    if (n < 8) v[n++] = value;
  return entry_.run(object_, id, n, v, lengths);
}

// The return code is dropped here; a test that needs it uses CallText.
std::string ComponentHarness::Config(const std::string& setting) {
  std::string answer;
  CallText(2, setting, &answer);
  return answer;
}

int ComponentHarness::Count(int id) const {
  int n = 0;
  for (const Event& e : events_) n += e.id == id;
  return n;
}

// Searches from the newest event back. The pointer holds only until the list next grows.
const Event* ComponentHarness::Last(int id) const {
  for (auto it = events_.rbegin(); it != events_.rend(); ++it)
    if (it->id == id) return &*it;
  return nullptr;
}

// The bound counts pump calls, not time. `done` is asked once more after the last step, so an
// event from that step still counts. A handler may destroy the object, and then pumping must stop.
bool ComponentHarness::PumpUntil(const std::function<bool()>& done,
                                 const std::function<void()>& pump, int max_steps) {
  for (int i = 0; i < max_steps; ++i) {
    if (done()) return true;
    if (!object_) return false;
    pump();
  }
  return done();
}

int ZK_CALL ComponentHarness::Callback(void* context, int id, int count, int64_t* values,
                                       int* lengths) {
  auto* self = static_cast<ComponentHarness*>(context);
  // Second pass of an event: its UTF-16 texts join the entry recorded in the first pass instead of
  // making a new one.
  if (self->retry_wide_ && id > ZK_WIDE && self->retried_ < self->events_.size()) {
    Event& e = self->events_[self->retried_];
    for (int i = 0; i < count; ++i) {
      const auto p = reinterpret_cast<const char16_t*>(static_cast<intptr_t>(values[i]));
      e.wide_texts.emplace_back(self->text_args_(id - ZK_WIDE, i) && p ? p : u"");
    }
    return 0;
  }
  if (self->destroyed_) ++self->events_after_destroy_;
  Event e;
  e.id = id;
  for (int i = 0; i < count; ++i) {
    if (self->text_args_(id, i)) {
      const auto p = reinterpret_cast<const char*>(static_cast<intptr_t>(values[i]));
      // A positive length marks a byte string that may contain NULs; otherwise the text ends at
      // its NUL.
      const size_t n = lengths[i] > 0 ? static_cast<size_t>(lengths[i]) : (p ? std::strlen(p) : 0);
      e.texts.emplace_back(p ? std::string(p, n) : std::string());
      // Both lists grow for every argument, so one index fits numbers and texts alike.
      e.numbers.push_back(0);
    } else {
      e.numbers.push_back(values[i]);
      e.texts.emplace_back();
    }
  }
  self->events_.push_back(e);
  // Taken before the handler runs. If this is event 3 and the handler raises 4 and 5, their
  // retries move `retried_` on, and it must return to 3 for this event's own retry.
  const size_t recorded = self->events_.size() - 1;
  // A copy: the handler may raise further events, which grow the list.
  if (self->handler_) self->handler_(Event(self->events_.back()));
  for (const auto& [index, value] : self->answers_)
    if (index < static_cast<size_t>(count)) values[index] = value;
  // Cleared so that an answer doesn't carry over to the next event.
  self->answers_.clear();
  // No retry is requested once the handler has destroyed the object.
  if (!self->retry_wide_ || !self->alive()) return 0;
  self->retried_ = recorded;  // events the handler raised come first
  return ZK_EVENT_RETRY_WIDE;
}

bool PumpApplicationMessages() {
#ifdef _WIN32
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // Waits up to 20 ms for new input, so a loop around this function doesn't spin.
  MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  return true;
#else
  return false;
#endif
}

}  // namespace zentrik::test

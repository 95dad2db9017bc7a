#pragma once
// Records the events of a component for the datagram and ICMP tests: each event's arguments
// copied by a kind string ('i' number, 't' text, 'b' bytes with length), and an optional
// handler that runs inside the event.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "zentrik/zentrik.h"

namespace dgram_test {

struct Event {
  int id = 0;
  std::vector<int64_t> numbers;
  std::vector<std::string> texts;  // one entry per argument; empty for numbers
};

class EventLog {
 public:
  explicit EventLog(std::map<int, std::string> kinds) : kinds_(std::move(kinds)) {}

  static int ZK_CALL Callback(void* context, int id, int count, int64_t* values, int* lengths) {
    auto* self = static_cast<EventLog*>(context);
    Event e;
    e.id = id;
    const std::string& kind = self->kinds_[id];
    for (int i = 0; i < count; ++i) {
      const char k = i < static_cast<int>(kind.size()) ? kind[static_cast<size_t>(i)] : 'i';
      const char* p = reinterpret_cast<const char*>(static_cast<intptr_t>(values[i]));
      e.numbers.push_back(k == 'i' ? values[i] : 0);
      if (k == 'b')
        e.texts.emplace_back(p, p ? static_cast<size_t>(lengths[i]) : 0);
      else if (k == 't')
        e.texts.emplace_back(p ? p : "");
      else
        e.texts.emplace_back();
    }
    self->events.push_back(e);
    if (self->on_event) self->on_event(self->events.back());
    return 0;
  }

  size_t Count(int id) const {
    size_t n = 0;
    for (const auto& e : events) n += e.id == id;
    return n;
  }
  std::vector<Event> Of(int id) const {
    std::vector<Event> out;
    for (const auto& e : events)
      if (e.id == id) out.push_back(e);
    return out;
  }

  std::vector<Event> events;
  std::function<void(const Event&)> on_event;

 private:
  std::map<int, std::string> kinds_;
};

// The entry points of one component, so that one wrapper serves them all.
struct Api {
  zk_object*(ZK_CALL* create)(zk_event_callback, void*);
  int(ZK_CALL* destroy)(zk_object*);
  int64_t(ZK_CALL* get)(zk_object*, int, int, int*);
  int(ZK_CALL* set)(zk_object*, int, int, int64_t, int);
  int(ZK_CALL* call)(zk_object*, int, int, int64_t*, int*);
  const char*(ZK_CALL* last_error)(zk_object*);
  int(ZK_CALL* last_error_code)(zk_object*);
};
#define DGRAM_API(X)                                                                          \
  dgram_test::Api {                                                                           \
    X##_Create, X##_Destroy, X##_Get, X##_Set, X##_Do, X##_GetLastError, X##_GetLastErrorCode \
  }

class Object {
 public:
  Object(const Api& api, int config_id, int do_events_id, EventLog* log = nullptr)
      : api_(api),
        config_id_(config_id),
        do_events_id_(do_events_id),
        object_(api.create(log ? &EventLog::Callback : nullptr, log)) {}
  ~Object() {
    if (object_) api_.destroy(object_);
  }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  zk_object* get() const { return object_; }
  // Forgets the object without destroying it (a test destroyed it itself).
  void Release() { object_ = nullptr; }
  int64_t Get(int id, int index = 0) { return api_.get(object_, id, index, nullptr); }
  std::string Text(int id, int index = 0) {
    const char* p = reinterpret_cast<const char*>(api_.get(object_, id, index, nullptr));
    return p ? p : "";
  }
  int Set(int id, int64_t v) { return api_.set(object_, id, 0, v, 0); }
  int SetText(int id, const char* t) {
    return api_.set(object_, id, 0, reinterpret_cast<intptr_t>(t), 0);
  }
  int SetBytes(int id, const std::string& b) {
    return api_.set(object_, id, 0, reinterpret_cast<intptr_t>(b.data()),
                    static_cast<int>(b.size()));
  }
  // A method with byte-string or text arguments.
  int Do(int id, std::vector<std::string> args = {}) {
    std::vector<int64_t> values;
    std::vector<int> lengths;
    for (const auto& a : args) {
      values.push_back(reinterpret_cast<intptr_t>(a.c_str()));
      lengths.push_back(static_cast<int>(a.size()));
    }
    lengths.push_back(0);
    return api_.call(object_, id, static_cast<int>(values.size()), values.data(), lengths.data());
  }
  std::string Config(const char* setting) {
    int64_t values[2] = {reinterpret_cast<intptr_t>(setting), 0};
    int lengths[3] = {0, 0, 0};
    api_.call(object_, config_id_, 2, values, lengths);
    const char* answer = reinterpret_cast<const char*>(static_cast<intptr_t>(values[1]));
    return answer ? answer : "";
  }
  void DoEvents() { api_.call(object_, do_events_id_, 0, nullptr, nullptr); }
  std::string Error() { return api_.last_error(object_); }
  int ErrorCode() { return api_.last_error_code(object_); }

 private:
  Api api_;
  int config_id_;
  int do_events_id_;
  zk_object* object_;
};

// Pumps with `do_events` until `done` holds or the bound is reached (each step waits at most
// the select wait for input, so the bound is about rounds x 20 ms).
template <class DoEvents, class Done>
bool PumpUntil(DoEvents&& do_events, Done&& done, int rounds = 250) {
  for (int i = 0; i < rounds && !done(); ++i) do_events();
  return done();
}

}  // namespace dgram_test

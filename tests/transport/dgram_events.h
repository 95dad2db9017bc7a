#pragma once
// Records the events of a component for the datagram and ICMP tests: each event's arguments
// copied by a kind string ('i' number, 't' text, 'b' bytes with length), and an optional
// handler that runs inside the event.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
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

// Pumps with `do_events` until `done` holds or the bound is reached (each step waits at most
// the select wait for input, so the bound is about rounds x 20 ms).
template <class DoEvents, class Done>
bool PumpUntil(DoEvents&& do_events, Done&& done, int rounds = 250) {
  for (int i = 0; i < rounds && !done(); ++i) do_events();
  return done();
}

}  // namespace dgram_test

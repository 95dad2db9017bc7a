#pragma once
// The component harness with what the datagram and ICMP tests add: argument kinds by event
// ('i' number, 't' text, 'b' bytes), indexed reads, methods with several texts, DoEvents and
// the events of one id.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/component_harness.h"

namespace datagram_test {

using zentrik::test::Event;

class Object : public zentrik::test::ComponentHarness {
 public:
  Object(const zentrik::test::EntryPoints& entry, std::map<int, std::string> kinds,
         int do_events_id)
      : ComponentHarness(entry,
                         [kinds = std::move(kinds)](int id, int index) {
                           const auto it = kinds.find(id);
                           return it != kinds.end() &&
                                  index < static_cast<int>(it->second.size()) &&
                                  it->second[static_cast<size_t>(index)] != 'i';
                         }),
        entry_(entry),
        do_events_id_(do_events_id) {}

  int64_t Get(int id, int index = 0) { return entry_.get(object(), id, index, nullptr); }
  std::string Text(int id, int index = 0) {
    const char* p = reinterpret_cast<const char*>(entry_.get(object(), id, index, nullptr));
    return p ? p : "";
  }
  int Set(int id, int value) { return SetInt(id, value); }
  // A method whose arguments are texts or byte strings, passed with their lengths.
  int Do(int id, const std::vector<std::string>& args = {}) {
    std::vector<int64_t> values;
    std::vector<int> lengths;
    for (const auto& a : args) {
      values.push_back(reinterpret_cast<intptr_t>(a.c_str()));
      lengths.push_back(static_cast<int>(a.size()));
    }
    lengths.push_back(0);
    return entry_.run(object(), id, static_cast<int>(values.size()), values.data(), lengths.data());
  }
  void DoEvents() { Call(do_events_id_); }
  bool PumpUntil(const std::function<bool()>& done, int steps = 250) {
    return ComponentHarness::PumpUntil(
        done, [this] { DoEvents(); }, steps);
  }
  std::vector<Event> Of(int id) {
    std::vector<Event> out;
    for (const auto& e : events())
      if (e.id == id) out.push_back(e);
    return out;
  }
  std::string Error() { return LastError(); }
  int ErrorCode() { return LastErrorCode(); }

 private:
  zentrik::test::EntryPoints entry_;
  int do_events_id_;
};

}  // namespace datagram_test

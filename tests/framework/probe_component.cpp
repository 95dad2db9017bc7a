/*
 * Implements a small component whose engine is plain data plus short methods, and connects it to
 * numeric property, method and event ids through tables. A call arrives with an id, the matching
 * row names the engine member to use, and the member's result code ends in FinishResult unless the
 * engine asks to skip that step. Configuration strings take a separate path: the engine's own
 * settings are tried through RunSettings, with the base class as the fallback. Several rows share
 * one member, so a change made through one id is visible through another.
 */
#include "probe_component.h"

#include <string>
#include <vector>

#include "framework/component_object.h"
#include "framework/config_table.h"

namespace zentrik {
namespace {

// The engine's own event numbers; kEvents translates them to the public ids.
enum ProbeEvent { kData = 1, kEntity = 2 };

// Holds the state that the rows read and write. The starting values (7, "zero", "one", "two") let
// a caller see real data before setting anything.
class ProbeEngine : public EngineBase {
 public:
  int number = 7;
  bool flag = false;
  int64_t size = 0;
  std::string text;
  std::string data;
  std::vector<std::string> items{"zero", "one", "two"};
  std::string file_narrow;
  std::u16string file_wide;
  bool file_is_wide = false;
  int extra_setting = 0;

  int Config(ConfigRequest& request, ConfigAnswer& answer) override;

  int ItemCount() const { return static_cast<int>(items.size()); }
  // An index outside the list reads as an empty string and is no error.
  std::string Item(int index) const {
    return index >= 0 && index < ItemCount() ? items[static_cast<size_t>(index)] : std::string();
  }
  int SetItem(int index, std::string_view value) {
    // The range check must come before the cast: -1 converted to size_t would be a huge index.
    if (index < 0 || index >= ItemCount()) return Fail(kIndexOutOfRange, "Index out of range.");
    items[static_cast<size_t>(index)] = value;
    return 0;
  }
  // Guard for the keyed list. It leaves the explanation in the error text and returns false,
  // without setting a code itself.
  bool ValidItem(int index) {
    if (index >= 0 && index < ItemCount()) return true;
    mutable_error_text() = "Invalid item index.";
    return false;
  }
  // A keyed entry outside the list is refused at once: the last error stays as it was.
  int SetKeyed(int index, std::string_view value) {
    if (index < 0 || index >= ItemCount()) return ReturnWithoutEpilogue(kIndexOutOfRange);
    items[static_cast<size_t>(index)] = value;
    return 0;
  }
  // The probe's own epilogue: its quiet code gets no derived text.
  int FinishResult(int code) override {
    // Code 777 is recorded and returned directly; other codes go through the base class.
    // FailWith(777) reaches this branch.
    if (code != kQuietCode) return EngineBase::FinishResult(code);
    set_last_error_code(code);
    return code;
  }
  static constexpr int kQuietCode = 777;
  // Shrinking drops entries from the end (3 to 2 loses "two"), growing adds empty strings, and a
  // negative count changes nothing.
  int SetItemCount(int n) {
    if (n < 0) return kInvalidArgument;
    items.resize(static_cast<size_t>(n));
    return 0;
  }
  PropValue File() const {
    PropValue v;
    if (file_is_wide) {
      v.wide = file_wide;
      v.is_wide = true;
    } else {
      v.text = file_narrow;
    }
    return v;
  }
  int SetFile(const SetArg& a) {
    // Both forms are stored, and the flag remembers which one the caller supplied, so that File
    // returns the name in that form.
    file_is_wide = a.is_wide;
    file_wide.assign(a.wide);
    file_narrow.assign(a.text);
    return 0;
  }
  std::string Status() const { return "n=" + std::to_string(number); }
  PropValue Decoded() const {
    return data.empty() ? PropValue::FailedBytes(223) : PropValue::Borrow(data);
  }

  int Echo(std::string_view in, std::string* out) {
    *out = "echo:" + std::string(in);
    return 0;
  }
  int Fire(std::string* out) {
    // The events receive addresses of these locals, so a handler can alter the count, the value
    // and the accept flag before the answer is put together. With 3 bytes of data, no text and no
    // changes by a handler, the answer is "default/0/3".
    int64_t count = static_cast<int64_t>(data.size());
    Raise(kData, {EventArg::Bytes(data), EventArg::Int64Ref(&count)});
    std::string value = text.empty() ? "default" : text;
    int accept = 0;
    Raise(kEntity, {EventArg::Text("amp"), EventArg::TextRef(&value), EventArg::IntRef(&accept)});
    // A handler may have begun to destroy the component, in which case the answer is left
    // unwritten.
    if (destroying()) return 0;
    *out = value + "/" + std::to_string(accept) + "/" + std::to_string(count);
    return 0;
  }
  int FailWith(int code) { return code; }
  int Add64(int64_t* target, int amount) {
    // A null target is accepted and nothing is added.
    if (target) *target += amount;
    return 0;
  }
  int Grow(Bytes b) {
    text.append(b.data);
    return 0;
  }

  static const Setting<ProbeEngine> kSettings[];
};

// "Extra" can be reached only as a setting, while "Flag" writes the same member as
// PROBE_PROP_FLAG.
const Setting<ProbeEngine> ProbeEngine::kSettings[] = {
    IntSetting<ProbeEngine, &ProbeEngine::extra_setting>("Extra"),
    BoolSetting<ProbeEngine, &ProbeEngine::flag>("Flag"),
};

int ProbeEngine::Config(ConfigRequest& request, ConfigAnswer& answer) {
  return RunSettings(*this, kSettings, request, answer,
                     [&] { return EngineBase::Config(request, answer); });
}

using E = ProbeEngine;
// A row with a getter and no setter is read-only, as Status and Decoded are. Items and Keyed
// expose the same vector and differ in how a bad index is handled: one is bounded by ItemCount,
// the other asks ValidItem.
const Property<E> kProperties[] = {
    IntProp<E, &E::number, &E::number>(PROBE_PROP_NUMBER),
    BoolProp<E, &E::flag, &E::flag>(PROBE_PROP_FLAG),
    Int64Prop<E, &E::size, &E::size>(PROBE_PROP_SIZE),
    TextProp<E, &E::text, &E::text>(PROBE_PROP_TEXT),
    BytesProp<E, &E::data, &E::data>(PROBE_PROP_DATA),
    List<E, &E::ItemCount>(TextProp<E, &E::Item, &E::SetItem>(PROBE_PROP_ITEMS)),
    IntProp<E, &E::ItemCount, &E::SetItemCount>(PROBE_PROP_ITEM_COUNT),
    FileNameProp<E, &E::File, &E::SetFile>(PROBE_PROP_FILE),
    TextProp<E, &E::Status>(PROBE_PROP_STATUS),
    CheckedList<E, &E::ValidItem>(TextProp<E, &E::Item, &E::SetKeyed>(PROBE_PROP_KEYED)),
    BytesProp<E, &E::Decoded>(PROBE_PROP_DECODED),
};
const Method<E> kMethods[] = {
    ConfigMethod<E>(PROBE_METHOD_CONFIG),   Call<E, &E::Echo>(PROBE_METHOD_ECHO),
    Call<E, &E::Fire>(PROBE_METHOD_FIRE),   Call<E, &E::FailWith>(PROBE_METHOD_FAIL),
    Call<E, &E::Add64>(PROBE_METHOD_ADD64), Call<E, &E::Grow>(PROBE_METHOD_GROW),
};
const EventBinding kEvents[] = {{kData, PROBE_EVENT_DATA}, {kEntity, PROBE_EVENT_ENTITY}};

}  // namespace
}  // namespace zentrik

using zentrik::kEvents;
using zentrik::kMethods;
using zentrik::kProperties;
using zentrik::ProbeEngine;
// The macro stands outside the namespace, so the using declarations above must bring in the names
// it is given.
ZENTRIK_EXPORT_COMPONENT(Probe, ProbeEngine, kProperties, kMethods, kEvents,
                         zentrik::StaticKind::kNone)

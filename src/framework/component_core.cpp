#include "framework/component_core.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "framework/text/small_copy.h"
#include "framework/wide_text.h"

namespace zentrik {
namespace {

int64_t AddressOf(const void* p) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(p)); }

int BytesLength(const PropValue& value, size_t size) {
  return value.failure_length >= 0 ? value.failure_length : static_cast<int>(size);
}

bool IsTextKind(EventArg::Kind k) {
  return k == EventArg::Kind::kText || k == EventArg::Kind::kBytes ||
         k == EventArg::Kind::kTextRef || k == EventArg::Kind::kUtf8Text;
}

// The narrow text that argument `a` sends: `narrowed` holds the code-page forms of its UTF-8
// texts, by argument.
std::string_view NarrowText(const EventArg& a, const std::string* narrowed) {
  if (a.kind == EventArg::Kind::kTextRef) return *a.text_ref;
  if (a.kind == EventArg::Kind::kUtf8Text) return *narrowed;
  return a.text;
}

// Moves the `used` bytes of text copies made so far to `buffer`, grown to hold them and the
// texts among `rest`; returns where they now start.
char* MoveTexts(std::string& buffer, const char* texts, size_t used, const EventArg* rest,
                size_t rest_count, const std::string* narrowed) {
  size_t need = used;
  for (size_t i = 0; i < rest_count; ++i) {
    const EventArg& a = rest[i];
    if (IsTextKind(a.kind)) need += NarrowText(a, narrowed ? narrowed + i : nullptr).size() + 1;
  }
  if (buffer.size() < need) buffer.resize(need);
  std::memcpy(buffer.data(), texts, used);
  return buffer.data();
}

}  // namespace

ComponentCore::ComponentCore(zk_event_callback callback, void* context,
                             std::span<const EventBinding> events)
    : callback_(callback), context_(context), events_(events) {
  for (const auto& e : events_) {
    if (e.meaning >= 0 && static_cast<size_t>(e.meaning) < small_meanings_.size() &&
        small_meanings_[e.meaning] == 0) {
      small_meanings_[e.meaning] = e.id;
    }
  }
}

int ComponentCore::FindOtherEvent(int meaning) const {
  for (const auto& e : events_)
    if (e.meaning == meaning) return e.id;
  return 0;
}

void ComponentCore::RequestDestroy() {
  if (depth_ == 0) {
    // What the engine does as it goes (closing connections, say) raises no event: the
    // application has let go of the object.
    destroy_requested_ = true;
    delete this;
    return;
  }
  if (!destroy_requested_) {
    destroy_requested_ = true;
    engine().OnDestroyRequested();
  }
}

int ComponentCore::Deliver(int meaning, const EventArg* args, int count) {
  if (!callback_ || destroy_requested_) return 0;
  const int id = FindEvent(meaning);
  if (id == 0) return 0;
  if (static_cast<size_t>(count) <= kPlainArgs) {
    int answer = 0;
    if (DeliverPlain(id, args, static_cast<size_t>(count), answer)) return answer;
  }
  return DeliverAny(id, args, count);
}

// The parsers raise millions of events of a few numbers and short texts that take nothing
// back: those are packed in one pass over small arrays. False, with nothing done, for an event
// that needs the general path.
inline bool ComponentCore::DeliverPlain(int id, const EventArg* args, size_t n, int& answer) {
  int64_t values[kPlainArgs + 1];
  int lengths[kPlainArgs + 1];
  int64_t numbers[kPlainArgs];
  size_t offsets[kPlainArgs];
  char texts[kPlainText];
  size_t used = 0;
  for (size_t i = 0; i < n; ++i) {
    const EventArg& a = args[i];
    lengths[i] = 0;
    switch (a.kind) {
      case EventArg::Kind::kInt:
        values[i] = a.number;
        break;
      case EventArg::Kind::kInt64:
        numbers[i] = a.number64;
        values[i] = AddressOf(&numbers[i]);
        break;
      case EventArg::Kind::kText:
      case EventArg::Kind::kBytes: {
        const size_t size = a.text.size();
        if (size >= kPlainText - used) return false;
        char* copy = texts + used;
        CopySmall(copy, a.text.data(), size);
        copy[size] = '\0';
        offsets[i] = used;
        used += size + 1;
        values[i] = AddressOf(copy);
        if (a.kind == EventArg::Kind::kBytes) lengths[i] = static_cast<int>(size);
        break;
      }
      default:
        return false;
    }
  }
  values[n] = 0;
  lengths[n] = 0;
  EntryScope scope(this);
  answer = CallBack(id, static_cast<int>(n), values, lengths);
  if (answer == ZK_EVENT_RETRY_WIDE && !destroy_requested_) {
    if (delivering_engine_ == nullptr) delivering_engine_ = &engine();
    const Packed packed{args, n, values, lengths, numbers, offsets, texts};
    answer = RetryWide(id, packed, delivering_engine_->code_page());
  }
  return true;
}

// One text goes out as a terminated copy on the stack: no argument list to walk, and nothing
// for the application to write into but the copy.
int ComponentCore::DeliverText(int meaning, const char* text, size_t size, bool bytes) {
  if (!callback_ || destroy_requested_) return 0;
  const int id = FindEvent(meaning);
  if (id == 0) return 0;
  if (size >= kPlainText) [[unlikely]]
    return DeliverLongText(id, text, size, bytes);
  char copy[kPlainText];
  CopySmall(copy, text, size);
  copy[size] = '\0';
  int64_t values[2] = {AddressOf(copy), 0};
  int lengths[2] = {bytes ? static_cast<int>(size) : 0, 0};
  EntryScope scope(this);
  const int answer = CallBack(id, 1, values, lengths);
  if (answer != ZK_EVENT_RETRY_WIDE || destroy_requested_) [[likely]]
    return answer;
  return RetryText(id, copy, values, lengths, bytes);
}

int ComponentCore::DeliverLongText(int id, const char* text, size_t size, bool bytes) {
  const std::string_view view(text, size);
  const EventArg arg = bytes ? EventArg::Bytes(view) : EventArg::Text(view);
  return DeliverAny(id, &arg, 1);
}

// The retry converts the copy as the first call left it; of the argument sent, only its kind
// is read.
int ComponentCore::RetryText(int id, char* copy, int64_t* values, int* lengths, bool bytes) {
  if (delivering_engine_ == nullptr) delivering_engine_ = &engine();
  int64_t number = 0;
  size_t offset = 0;
  const EventArg sent = bytes ? EventArg::Bytes({}) : EventArg::Text({});
  const Packed packed{&sent, 1, values, lengths, &number, &offset, copy};
  return RetryWide(id, packed, delivering_engine_->code_page());
}

int ComponentCore::DeliverAny(int id, const EventArg* args, int count) {
  EntryScope scope(this);
  if (delivering_engine_ == nullptr) delivering_engine_ = &engine();
  const unsigned code_page = delivering_engine_->code_page();
  const auto n = static_cast<size_t>(count);

  // Most events have a handful of arguments with short texts: their arrays and the text copies
  // live on the stack. Longer texts go to one buffer of this delivery depth that keeps its size
  // from event to event.
  constexpr size_t kInline = 16;
  constexpr size_t kInlineText = 256;
  int64_t values_inline[kInline + 1];
  int lengths_inline[kInline + 1];
  int64_t numbers_inline[kInline];
  size_t offsets_inline[kInline];
  char texts_inline[kInlineText];
  struct HeapArrays {
    std::vector<int64_t> values, numbers;
    std::vector<int> lengths;
    std::vector<size_t> offsets;
  };
  std::unique_ptr<HeapArrays> heap;
  int64_t* values = values_inline;
  int* lengths = lengths_inline;
  int64_t* numbers = numbers_inline;
  size_t* offsets = offsets_inline;
  if (n > kInline) {
    heap = std::make_unique<HeapArrays>();
    heap->values.resize(n + 1);
    heap->lengths.resize(n + 1);
    heap->numbers.resize(n);
    heap->offsets.resize(n);
    values = heap->values.data();
    lengths = heap->lengths.data();
    numbers = heap->numbers.data();
    offsets = heap->offsets.data();
  }

  // Received UTF-8 texts are converted once, before their copies are sized; an event with none
  // allocates nothing for them.
  std::vector<std::string> narrowed;
  for (size_t i = 0; i < n; ++i) {
    if (args[i].kind != EventArg::Kind::kUtf8Text) continue;
    if (narrowed.empty()) narrowed.resize(n);
    narrowed[i] = NarrowFromUtf8(args[i].text, code_page);
  }
  const std::string* narrowed_at = narrowed.empty() ? nullptr : narrowed.data();

  // Texts travel as terminated copies, so the application never writes into engine buffers.
  // They go to the stack while they fit; the first that does not moves the copies made so far
  // to the buffer of this delivery depth, sized for all of them, so none moves again.
  char* texts = texts_inline;
  size_t room = kInlineText;
  std::optional<DepthScratch> depth;
  size_t used = 0;
  bool answers = false;  // an argument that the application may write back
  for (size_t i = 0; i < n; ++i) {
    const EventArg& a = args[i];
    int64_t value = a.number;
    int length = 0;
    switch (a.kind) {
      case EventArg::Kind::kTextRef:
        answers = true;
        [[fallthrough]];
      case EventArg::Kind::kText:
      case EventArg::Kind::kUtf8Text:
      case EventArg::Kind::kBytes: {
        const std::string_view t = NarrowText(a, narrowed_at ? narrowed_at + i : nullptr);
        if (t.size() >= room - used) [[unlikely]] {
          depth.emplace(*this);
          texts = MoveTexts(depth->buffer(), texts, used, args + i, n - i,
                            narrowed_at ? narrowed_at + i : nullptr);
          room = depth->buffer().size();
          for (size_t j = 0; j < i; ++j) {
            if (IsTextKind(args[j].kind)) values[j] = AddressOf(texts + offsets[j]);
          }
        }
        char* copy = texts + used;
        CopySmall(copy, t.data(), t.size());
        copy[t.size()] = '\0';
        offsets[i] = used;
        used += t.size() + 1;
        value = AddressOf(copy);
        if (a.kind == EventArg::Kind::kBytes) length = static_cast<int>(t.size());
        break;
      }
      case EventArg::Kind::kIntRef:
        answers = true;
        value = *a.int_ref;
        break;
      case EventArg::Kind::kInt64:
        numbers[i] = a.number64;
        value = AddressOf(&numbers[i]);
        break;
      case EventArg::Kind::kInt64Ref:
        value = AddressOf(a.int64_ref);
        break;
      case EventArg::Kind::kInt:
        break;
    }
    values[i] = value;
    lengths[i] = length;
  }
  values[n] = 0;
  lengths[n] = 0;
  const Packed packed{args, n, values, lengths, numbers, offsets, texts};

  const int answer = CallBack(id, count, values, lengths);
  if (answer == ZK_EVENT_RETRY_WIDE) {
    if (destroy_requested_) return answer;
    return RetryWide(id, packed, code_page);
  }
  if (answers) ReadBack(packed, nullptr, code_page);
  return answer;
}

int64_t ComponentCore::Packed::Sent(size_t i) const {
  const EventArg& a = args[i];
  switch (a.kind) {
    case EventArg::Kind::kText:
    case EventArg::Kind::kUtf8Text:
    case EventArg::Kind::kTextRef:
    case EventArg::Kind::kBytes:
      return AddressOf(texts + offsets[i]);
    case EventArg::Kind::kIntRef:
      return *a.int_ref;
    case EventArg::Kind::kInt64:
      return AddressOf(&numbers[i]);
    case EventArg::Kind::kInt64Ref:
      return AddressOf(a.int64_ref);
    case EventArg::Kind::kInt:
      break;
  }
  return a.number;
}

std::string_view ComponentCore::Packed::Copy(size_t i) const {
  const char* p = texts + offsets[i];
  return std::string_view(p, std::char_traits<char>::length(p));
}

void ComponentCore::ReadBack(const Packed& packed, const std::vector<std::u16string>* sent_wide,
                             unsigned code_page) {
  const int64_t* values = packed.values;
  for (size_t i = 0; i < packed.count; ++i) {
    const EventArg& a = packed.args[i];
    if (a.kind == EventArg::Kind::kIntRef) {
      *a.int_ref = static_cast<int32_t>(values[i]);
    } else if (a.kind == EventArg::Kind::kTextRef) {
      if (values[i] == 0) {
        a.text_ref->clear();
      } else if (sent_wide) {
        // A text the application left as it was keeps its bytes: the trip through UTF-16
        // loses bytes that the code page cannot map.
        const std::u16string& w = (*sent_wide)[i];
        const bool untouched = values[i] == AddressOf(w.c_str()) && WideArg(values[i]) == w;
        if (!untouched) *a.text_ref = NarrowFromWide(WideArg(values[i]), code_page);
      } else if (values[i] != packed.Sent(i)) {
        *a.text_ref = reinterpret_cast<const char*>(static_cast<intptr_t>(values[i]));
      } else {
        *a.text_ref = packed.Copy(i);  // the application may have edited it in place
      }
    }
  }
}

int ComponentCore::RetryWide(int id, const Packed& packed, unsigned code_page) {
  // The same event as id + 10000 with its texts converted, and every other argument as it first
  // went out. A byte string keeps its narrow count, so its UTF-16 form is padded to at least
  // that many units.
  std::vector<std::u16string> wide(packed.count);
  int64_t* values = packed.values;
  for (size_t i = 0; i < packed.count; ++i) {
    const EventArg& a = packed.args[i];
    if (!IsTextKind(a.kind)) {
      values[i] = packed.Sent(i);
      continue;
    }
    const std::string_view narrow = a.kind == EventArg::Kind::kBytes
                                        ? std::string_view(packed.texts + packed.offsets[i],
                                                           static_cast<size_t>(packed.lengths[i]))
                                        : packed.Copy(i);
    // A received UTF-8 text goes out whole, not through the code page's narrow copy.
    wide[i] = a.kind == EventArg::Kind::kUtf8Text ? WideFromUtf8(a.text, code_page)
                                                  : WideFromNarrow(narrow, code_page);
    if (a.kind == EventArg::Kind::kBytes && wide[i].size() < narrow.size())
      wide[i].resize(narrow.size(), u'\0');
    values[i] = AddressOf(wide[i].c_str());
  }
  const int answer = CallBack(id + ZK_WIDE, static_cast<int>(packed.count), values, packed.lengths);
  ReadBack(packed, &wide, code_page);
  return answer;
}

int64_t ComponentCore::Answer(int id, PropKind kind, PropValue value, bool wide, int* length) {
  switch (kind) {
    case PropKind::kInt:
    case PropKind::kBool:
      return value.number;
    case PropKind::kInt64: {
      Cache& c = property_caches_[id];
      c.number = value.number;
      return AddressOf(&c.number);
    }
    case PropKind::kText:
    case PropKind::kBytes:
    case PropKind::kFileName:
    case PropKind::kSplitFileName:
      break;
  }
  Cache& c = property_caches_[id];
  if (kind == PropKind::kSplitFileName) {
    // Each form answers only what was set in it.
    if (wide) {
      c.wide.assign(value.is_wide ? value.wide : std::u16string_view());
      return AddressOf(c.wide.c_str());
    }
    if (value.is_wide) return AddressOf("");
  }
  std::string_view text = value.text;
  if (value.has_owned) {
    c.narrow = std::move(value.owned);
    text = c.narrow;
  }
  if (wide && !value.wide_utf8.empty()) {
    c.wide = WideFromUtf8(value.wide_utf8, engine().code_page());
    return AddressOf(c.wide.c_str());
  }
  if (value.is_utf8) {
    if (wide) {
      c.wide = WideFromUtf8(text, engine().code_page());
      return AddressOf(c.wide.c_str());
    }
    c.narrow = NarrowFromUtf8(text, engine().code_page());
    return AddressOf(c.narrow.c_str());
  }
  if (value.is_wide) {
    // A file name the application gave in UTF-16 is answered as given.
    if (wide) {
      c.wide.assign(value.wide);
      return AddressOf(c.wide.c_str());
    }
    c.narrow = NarrowFromWide(value.wide, engine().code_page());
    return AddressOf(c.narrow.c_str());
  }
  if (wide) {
    c.wide = WideFromNarrow(text, engine().code_page());
    if (kind == PropKind::kBytes && length) *length = BytesLength(value, c.wide.size());
    return AddressOf(c.wide.c_str());
  }
  if (kind == PropKind::kBytes && length) *length = BytesLength(value, text.size());
  if (!value.has_owned && text.data() == nullptr) return AddressOf("");
  return AddressOf(text.data());
}

bool ComponentCore::PrepareSet(PropKind kind, bool wide, int64_t value, int length, SetArg& arg,
                               std::string& holder) {
  switch (kind) {
    case PropKind::kInt:
    case PropKind::kBool:
      arg.number = value;
      return true;
    case PropKind::kInt64: {
      const auto* p = reinterpret_cast<const int64_t*>(static_cast<intptr_t>(value));
      arg.number = p ? *p : 0;
      return true;
    }
    case PropKind::kText:
    case PropKind::kBytes:
    case PropKind::kFileName:
    case PropKind::kSplitFileName:
      break;
  }
  const char* p = reinterpret_cast<const char*>(static_cast<intptr_t>(value));
  if (wide) {
    arg.wide = WideArg(value);
    arg.is_wide = true;
    bool ok = true;
    holder = platform::FromUtf16(arg.wide, engine().code_page(), &ok);
    if (!ok && !arg.wide.empty()) holder.clear();
    arg.text = holder;
    return true;
  }
  if (!p) {
    arg.text = {};
    return true;
  }
  if (kind == PropKind::kBytes) {
    arg.text = length > 0 ? std::string_view(p, static_cast<size_t>(length)) : std::string_view();
    holder.assign(arg.text);  // keeps a NUL behind the bytes for setters that want a text
    arg.text = holder;
    return true;
  }
  // A text: NUL-terminated, or cut at the given length when one is given. With a length, no
  // byte past it is read: the caller's bytes need not be terminated.
  size_t n;
  if (length > 0) {
    const void* end = std::memchr(p, 0, static_cast<size_t>(length));
    n = end ? static_cast<size_t>(static_cast<const char*>(end) - p) : static_cast<size_t>(length);
  } else {
    n = std::strlen(p);
  }
  holder.assign(p, n);
  arg.text = holder;
  return true;
}

void ComponentCore::WriteAnswers(int method_id, MethodArgs& args, int code) {
  int64_t* values = args.values();
  if (!values) return;
  auto& narrow = narrow_answers_[method_id];
  auto& wide = wide_answers_[method_id];
  narrow.clear();
  wide.clear();
  for (auto& a : args.text_answers()) {
    if (!args.Has(a.index)) continue;
    const unsigned code_page = engine().code_page();
    narrow.push_back(a.utf8 ? NarrowFromUtf8(a.text, code_page) : std::move(a.text));
    if (args.wide() && code == 0) {
      wide.push_back(a.utf8 ? WideFromUtf8(a.text, code_page)
                            : WideFromNarrow(narrow.back(), code_page));
      values[a.index] = AddressOf(wide.back().c_str());
    } else if (args.wide() && narrow.back().empty()) {
      // The empty answer of a failed call, ended for a reader of either width: the caller
      // of the UTF-16 form reads two bytes where a narrow empty text has one.
      static constexpr char16_t kEmptyAnswer[] = u"";
      values[a.index] = AddressOf(kEmptyAnswer);
    } else {
      values[a.index] = AddressOf(narrow.back().c_str());
    }
  }
  for (auto& a : args.int_answers())
    if (args.Has(a.index)) values[a.index] = a.value;
}

int ComponentCore::Epilogue(int code) {
  EngineBase& e = engine();
  if (e.TakeSkipEpilogue()) return code;
  return e.FinishResult(code);
}

}  // namespace zentrik

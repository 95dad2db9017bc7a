#pragma once
// The ten entry points, written once and driven by a component's tables.
//
// A component file ends with
//   ZENTRIK_EXPORT_COMPONENT(Whois, WhoisEngine, kProperties, kMethods, kEvents,
//   StaticKind::kSockets)
// which defines Whois_Create ... Whois_StaticDestroy.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <vector>

#include "framework/component_core.h"
#include "framework/component_rows.h"
#include "framework/library.h"
#include "zentrik/zentrik.h"

namespace zentrik {

template <class E>
struct ComponentTables {
  std::span<const Property<E>> properties;
  std::span<const Method<E>> methods;
  std::span<const EventBinding> events;
};

// A table's rows by id, so that a lookup does not search the table: handlers read properties
// at every event. Where ids repeat, the first row holds, as a search from the start finds it.
template <class Row>
std::vector<const Row*> RowsById(std::span<const Row> rows) {
  int top = -1;
  for (const Row& r : rows) top = std::max(top, r.id);
  std::vector<const Row*> by_id(static_cast<size_t>(top + 1), nullptr);
  for (const Row& r : rows)
    if (r.id >= 0 && by_id[static_cast<size_t>(r.id)] == nullptr)
      by_id[static_cast<size_t>(r.id)] = &r;
  return by_id;
}

template <class E>
class ComponentObject final : public ComponentCore {
 public:
  ComponentObject(const ComponentTables<E>& tables, zk_event_callback callback, void* context)
      : ComponentCore(callback, context, tables.events),
        tables_(tables),
        properties_by_id_(RowsById(tables.properties)) {
    engine_.set_sink(this);
  }
  EngineBase& engine() override { return engine_; }
  E& typed_engine() { return engine_; }

  const Property<E>* FindProperty(int id) const {
    if (id < 0 || static_cast<size_t>(id) >= properties_by_id_.size()) return nullptr;
    return properties_by_id_[static_cast<size_t>(id)];
  }
  const Method<E>* FindMethod(int id) const {
    for (const auto& m : tables_.methods)
      if (m.id == id) return &m;
    return nullptr;
  }

 private:
  const ComponentTables<E>& tables_;
  std::vector<const Property<E>*> properties_by_id_;
  E engine_;
};

// Maps an id of X_Get or X_Set to the plain id and whether it is a UTF-16 form.
struct IdForm {
  int id;
  bool wide;
  bool bytes;
};
inline IdForm SplitPropertyId(int id) {
  if (id > 2 * ZK_WIDE) return {id - ZK_BYTES, false, true};
  if (id > ZK_WIDE) return {id - ZK_WIDE, true, false};
  return {id, false, false};
}

// An allocation failed inside Set or Do: the code is 200 and the text says so, whatever text an
// earlier failure left (the short text fits any string's own storage, so setting it cannot fail).
inline int OutOfMemory(EngineBase& engine) {
  engine.TakeSkipEpilogue();  // a code the failed call meant to return at once is lost with it
  return engine.CheckOutOfMemory(kOutOfMemory);
}

template <class E>
ComponentObject<E>* AsObject(zk_object* object) {
  return reinterpret_cast<ComponentObject<E>*>(object);
}

template <class E>
zk_object* CreateObject(const ComponentTables<E>& tables, zk_event_callback callback,
                        void* context) {
  EnsureLibraryAttached();
  CreateLockGuard lock;
  try {
    auto object = std::make_unique<ComponentObject<E>>(tables, callback, context);
    return reinterpret_cast<zk_object*>(object.release());
  } catch (...) {
    return nullptr;
  }
}

template <class E>
int DestroyObject(zk_object* object) {
  if (object) AsObject<E>(object)->RequestDestroy();
  return 0;
}

template <class E>
int64_t GetProperty(zk_object* handle, int id, int index, int* length) {
  if (!handle) return 0;
  auto* object = AsObject<E>(handle);
  EntryScope scope(object);
  E& engine = object->typed_engine();
  engine.set_last_error_code(0);
  if (id == ZK_ID_VERSION || id == ZK_WIDE || id == ZK_BYTES)
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(ZK_VERSION_TEXT));
  const IdForm form = SplitPropertyId(id);
  if (form.id == ZK_ID_CODE_PAGE) return static_cast<int32_t>(engine.code_page());
  const Property<E>* row = object->FindProperty(form.id);
  if (!row || !row->get) return 0;
  try {
    const int64_t answer = object->Answer(form.id, row->kind, row->get(engine, index),
                                          form.wide || form.bytes, length);
    // Destroyed from an event of the getter: the answer lives in the object, which goes
    // away as this call returns.
    if (object->Destroying()) {
      if (length) *length = 0;
      return 0;
    }
    return answer;
  } catch (...) {
    return 0;
  }
}

template <class E>
int SetProperty(zk_object* handle, int id, int index, int64_t value, int length) {
  if (!handle) return ZK_ERR_UNKNOWN_ID;
  auto* object = AsObject<E>(handle);
  EntryScope scope(object);
  const IdForm form = SplitPropertyId(id);
  const Property<E>* row = object->FindProperty(form.id);
  if (!row || !row->set) return ZK_ERR_UNKNOWN_ID;
  int code;
  try {
    SetArg arg;
    std::string holder;
    const bool split = row->kind == PropKind::kSplitFileName;
    object->PrepareSet(row->kind, form.wide || (split && form.bytes), value, length, arg, holder);
    if (split && form.wide) {
      arg.is_wide = false;  // converted: the name is kept in its narrow form
      arg.wide = {};
    }
    code = row->set(object->typed_engine(), index, arg);
  } catch (...) {
    code = OutOfMemory(object->typed_engine());
  }
  return object->Epilogue(code);
}

template <class E>
int CallMethod(zk_object* handle, int id, int count, int64_t* values, int* lengths) {
  if (!handle) return 0;
  auto* object = AsObject<E>(handle);
  EntryScope scope(object);
  const bool wide = id > ZK_WIDE;
  if (wide) id -= ZK_WIDE;
  const Method<E>* row = object->FindMethod(id);
  int code = 0;
  if (row) {
    try {
      MethodArgs args(count, values, lengths, wide, object->typed_engine().code_page());
      code = row->call(object->typed_engine(), args);
      if (!object->Destroying()) object->WriteAnswers(id, args, code);
    } catch (...) {
      code = OutOfMemory(object->typed_engine());
    }
  }
  return object->Epilogue(code);
}

template <class E>
int CheckPropertyIndex(zk_object* handle, int id, int index) {
  if (!handle || id == -1) return 0;
  auto* object = AsObject<E>(handle);
  EntryScope scope(object);
  const Property<E>* row = object->FindProperty(SplitPropertyId(id).id);
  if (!row) return 0;
  E& engine = object->typed_engine();
  if (row->valid_index) {
    bool valid = false;
    try {
      valid = row->valid_index(engine, index);
    } catch (...) {
      // Out of memory while explaining the index: it is still not a valid one.
    }
    return valid ? 0 : kBadListIndex;
  }
  if (!row->count) return 0;
  return (index < 0 || index >= row->count(engine)) ? kBadListIndex : 0;
}

template <class E>
const char* LastErrorText(zk_object* handle) {
  return handle ? AsObject<E>(handle)->typed_engine().last_error_text().c_str() : "";
}

template <class E>
int LastErrorCode(zk_object* handle) {
  return handle ? AsObject<E>(handle)->typed_engine().last_error_code() : 0;
}

}  // namespace zentrik

#define ZENTRIK_EXPORT_COMPONENT(Name, EngineT, props, methods, events, static_kind)               \
  namespace {                                                                                      \
  const ::zentrik::ComponentTables<EngineT> k##Name##Tables{props, methods, events};               \
  std::vector<::zentrik::PropertyRowInfo> Name##PropertyRows() {                                   \
    return ::zentrik::DescribePropertyRows<EngineT>(k##Name##Tables.properties);                   \
  }                                                                                                \
  const ::zentrik::ComponentRegistration k##Name##Registration{#Name, static_kind,                 \
                                                               &Name##PropertyRows};               \
  }                                                                                                \
  extern "C" {                                                                                     \
  ZK_API zk_object* ZK_CALL Name##_Create(zk_event_callback callback, void* context) {             \
    return ::zentrik::CreateObject<EngineT>(k##Name##Tables, callback, context);                   \
  }                                                                                                \
  ZK_API int ZK_CALL Name##_Destroy(zk_object* object) {                                           \
    return ::zentrik::DestroyObject<EngineT>(object);                                              \
  }                                                                                                \
  ZK_API int64_t ZK_CALL Name##_Get(zk_object* object, int id, int index, int* length) {           \
    return ::zentrik::GetProperty<EngineT>(object, id, index, length);                             \
  }                                                                                                \
  ZK_API int ZK_CALL Name##_Set(zk_object* object, int id, int index, int64_t value, int length) { \
    return ::zentrik::SetProperty<EngineT>(object, id, index, value, length);                      \
  }                                                                                                \
  ZK_API int ZK_CALL Name##_Do(zk_object* object, int id, int count, int64_t* values,              \
                               int* lengths) {                                                     \
    return ::zentrik::CallMethod<EngineT>(object, id, count, values, lengths);                     \
  }                                                                                                \
  ZK_API int ZK_CALL Name##_CheckIndex(zk_object* object, int id, int index) {                     \
    return ::zentrik::CheckPropertyIndex<EngineT>(object, id, index);                              \
  }                                                                                                \
  ZK_API const char* ZK_CALL Name##_GetLastError(zk_object* object) {                              \
    return ::zentrik::LastErrorText<EngineT>(object);                                              \
  }                                                                                                \
  ZK_API int ZK_CALL Name##_GetLastErrorCode(zk_object* object) {                                  \
    return ::zentrik::LastErrorCode<EngineT>(object);                                              \
  }                                                                                                \
  ZK_API int ZK_CALL Name##_StaticInit(void* module) {                                             \
    return ::zentrik::StaticInit(static_kind, module);                                             \
  }                                                                                                \
  ZK_API int ZK_CALL Name##_StaticDestroy(void) { return ::zentrik::StaticDestroy(static_kind); }  \
  }

// The codec component: its ids bound to the codec engine.
#include "framework/component_object.h"
#include "mime/codec_engine.h"
#include "zentrik/zudizav.h"

namespace zentrik::mime {
namespace {

enum class ZudIzavEvent : int { kProgress = 2 };

// The codec engine as the component presents it: progress becomes an event, and a new
// object shows the mode with its leading zero.
class ZudIzavEngine : public CodecEngine {
 public:
  ZudIzavEngine() {
    EngineBase::Reset();
    set_mode("0755");
    SetProgressHandler([this](int percent) {
      Raise(static_cast<int>(ZudIzavEvent::kProgress), {EventArg::Int(percent)});
    });
  }
  int Decode() { return Run(static_cast<int>(CodecAction::kDecode)); }
  int Encode() { return Run(static_cast<int>(CodecAction::kEncode)); }
  int ResetAll() { return CodecEngine::Reset(); }
  int FileCount() const { return static_cast<int>(file_count()); }
};

using E = ZudIzavEngine;

const Property<E> kProperties[] = {
    BytesProp<E, &E::decoded_data, &E::set_decoded_data>(ZK_ZUDIZAV_PROP_DECODED_DATA),
    TextProp<E, &E::decoded_file, &E::set_decoded_file>(ZK_ZUDIZAV_PROP_DECODED_FILE),
    BytesProp<E, &E::encoded_data, &E::set_encoded_data>(ZK_ZUDIZAV_PROP_ENCODED_DATA),
    TextProp<E, &E::encoded_file, &E::set_encoded_file>(ZK_ZUDIZAV_PROP_ENCODED_FILE),
    IntProp<E, &E::FileCount>(ZK_ZUDIZAV_PROP_FILE_COUNT),
    TextProp<E, &E::file_name, &E::set_file_name>(ZK_ZUDIZAV_PROP_FILE_NAME),
    IntProp<E, &E::format, &E::set_format>(ZK_ZUDIZAV_PROP_FORMAT),
    TextProp<E, &E::mode, &E::set_mode>(ZK_ZUDIZAV_PROP_MODE),
    BoolProp<E, &E::overwrite, &E::set_overwrite>(ZK_ZUDIZAV_PROP_OVERWRITE),
    IntProp<E, &E::progress_step, &E::set_progress_step>(ZK_ZUDIZAV_PROP_PROGRESS_STEP),
};

const Method<E> kMethods[] = {
    ConfigMethod<E>(ZK_ZUDIZAV_METHOD_CONFIG),
    Call<E, &E::Decode>(ZK_ZUDIZAV_METHOD_DECODE),
    Call<E, &E::Encode>(ZK_ZUDIZAV_METHOD_ENCODE),
    Call<E, &E::ResetAll>(ZK_ZUDIZAV_METHOD_RESET),
};

const EventBinding kEvents[] = {
    {static_cast<int>(ZudIzavEvent::kProgress), ZK_ZUDIZAV_EVENT_PROGRESS},
};

}  // namespace
}  // namespace zentrik::mime

using zentrik::mime::kEvents;
using zentrik::mime::kMethods;
using zentrik::mime::kProperties;
using zentrik::mime::ZudIzavEngine;
ZENTRIK_EXPORT_COMPONENT(ZudIzav, ZudIzavEngine, kProperties, kMethods, kEvents,
                         zentrik::StaticKind::kNone)

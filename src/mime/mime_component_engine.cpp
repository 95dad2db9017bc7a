#include "mime/mime_component_engine.h"

#include "mime/header_field_list.h"

namespace zentrik::mime {
namespace {

constexpr std::string_view kOutOfMemoryText = "Out of memory.";

}  // namespace

MimeComponentEngine::MimeComponentEngine() { EngineBase::Reset(); }

// No text is derived from a code; a part read that failed inside Get, and so could not return
// its code, is reported by the next call that succeeds without a text of its own.
int MimeComponentEngine::FinishResult(int code) {
  if (last_error_text().empty()) {
    if (code == 0) {
      code = pending_error;
      pending_error = 0;
    }
    if (code == kOutOfMemory) mutable_error_text() = kOutOfMemoryText;
  }
  set_last_error_code(code);
  return code;
}

bool MimeComponentEngine::CheckHeaderListIndex(int index) {
  if (index >= 0 && index < GetHeaderCount()) return true;
  mutable_error_text() = kInvalidHeaderIndexText;
  return false;
}

int MimeComponentEngine::RefuseIndex() { return ReturnWithoutEpilogue(kIndexOutOfRange); }

// Replacing the message or the parts while an event of a parse, a build or a part read runs
// would pull the data from under that operation.
int MimeComponentEngine::Busy() {
  ClearError();
  return kMimeBusy;
}

int MimeComponentEngine::RunProcess(MimeMode mode) {
  if (busy()) return Busy();
  return Process(static_cast<int>(mode));
}

int MimeComponentEngine::SetMessage(std::string_view bytes) {
  if (busy()) return Busy();
  message = bytes;
  return 0;
}

int MimeComponentEngine::SetPartCount(int count) {
  if (busy()) return Busy();
  return ResizeParts(count);
}

bool MimeComponentEngine::CheckHeaderIndex(int index) {
  if (index >= 0 && index < GetHeaderCount()) return true;
  Fail(kInvalidHeaderIndex, kInvalidHeaderIndexText);
  return false;
}

std::string MimeComponentEngine::HeaderField(int index) {
  return CheckHeaderIndex(index) ? GetHeaderField(index) : std::string();
}

std::string MimeComponentEngine::HeaderValue(int index) {
  return CheckHeaderIndex(index) ? GetHeaderValue(index) : std::string();
}

int MimeComponentEngine::SetHeaderFieldAt(int index, std::string_view name) {
  if (index < 0 || index >= GetHeaderCount()) {
    mutable_error_text() = kInvalidHeaderIndexText;
    return RefuseIndex();
  }
  return SetHeaderField(index, name);
}

int MimeComponentEngine::SetHeaderValueAt(int index, std::string_view value) {
  if (index < 0 || index >= GetHeaderCount()) {
    mutable_error_text() = kInvalidHeaderIndexText;
    return RefuseIndex();
  }
  return SetHeaderValue(index, value);
}

// A part read with a bad index answers nothing and leaves 432 as the last error code.
const MimePart* MimeComponentEngine::CheckedPart(int index) {
  if (!ValidPart(index)) {
    set_last_error_code(kIndexOutOfRange);
    return nullptr;
  }
  return Part(index);
}

int MimeComponentEngine::PartEncoding(int index) {
  const MimePart* p = CheckedPart(index);
  return p ? p->encoding : 0;
}

int MimeComponentEngine::SetPartEncodingAt(int index, int encoding) {
  if (!ValidPart(index)) return RefuseIndex();
  return SetPartEncoding(index, encoding);
}

int MimeComponentEngine::PartSize(int index) {
  const MimePart* p = CheckedPart(index);
  return p ? static_cast<int>(static_cast<uint32_t>(p->size)) : 0;
}

const std::string& MimeComponentEngine::PartDecodedFile(int index) {
  if (!ValidPart(index)) {
    set_last_error_code(kIndexOutOfRange);
    return empty_;
  }
  const std::string* path = GetPartDecodedFile(index);
  return path ? *path : empty_;
}

int MimeComponentEngine::SetPartDecodedFile(int index, std::string_view path) {
  if (!ValidPart(index)) return RefuseIndex();
  if (busy()) return Busy();
  return SetPartFile(index, path);
}

PropValue MimeComponentEngine::PartDecodedString(int index) {
  if (!ValidPart(index)) {
    set_last_error_code(kIndexOutOfRange);
    return PropValue::Own({});
  }
  std::string_view bytes;
  if (int rc = GetPartDecodedString(index, &bytes); rc != 0) return PropValue::FailedBytes(rc);
  PropValue v;
  v.text = bytes;
  return v;
}

int MimeComponentEngine::SetPartDecodedString(int index, std::string_view bytes) {
  if (!ValidPart(index)) return RefuseIndex();
  if (busy()) return Busy();
  return SetPartData(index, bytes);
}

}  // namespace zentrik::mime

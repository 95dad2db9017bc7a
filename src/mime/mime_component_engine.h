#pragma once

#include <string>
#include <string_view>

#include "framework/component_rows.h"
#include "mime/mime_message.h"

namespace zentrik::mime {

// The MIME message as the component presents it: index checks with the component's codes,
// refusal of what would free the data in use while an event runs, and the epilogue that
// reports a failed part read later.
class MimeComponentEngine : public MimeMessage {
 public:
  MimeComponentEngine();

  // The epilogue of every set and method.
  int FinishResult(int code) override;
  // CheckIndex of the header properties: a bad index is also described in the error text.
  bool CheckHeaderListIndex(int index);

  int SetMessage(std::string_view bytes);
  int SetPartCount(int count);
  int PartCount() const { return part_count(); }

  int HeaderCount() const { return GetHeaderCount(); }
  std::string HeaderField(int index);
  std::string HeaderValue(int index);
  int SetHeaderFieldAt(int index, std::string_view name);
  int SetHeaderValueAt(int index, std::string_view value);

  template <std::string MimePart::*Field>
  const std::string& PartField(int index) {
    const MimePart* p = CheckedPart(index);
    return p ? p->*Field : empty_;
  }
  // A received name: the narrow reads give its bytes, the UTF-16 reads its exact text.
  template <std::string MimePart::*Field, std::string MimePart::*Utf8>
  PropValue PartName(int index) {
    const MimePart* p = CheckedPart(index);
    return p ? PropValue::WithUtf8Reading(p->*Field, p->*Utf8) : PropValue::Borrow(empty_);
  }
  template <PartText Field>
  int SetPartField(int index, std::string_view text) {
    if (!ValidPart(index)) return RefuseIndex();
    return SetPartText(index, Field, text);
  }
  int PartEncoding(int index);
  int SetPartEncodingAt(int index, int encoding);
  int PartSize(int index);
  const std::string& PartDecodedFile(int index);
  int SetPartDecodedFile(int index, std::string_view path);
  PropValue PartDecodedString(int index);
  int SetPartDecodedString(int index, std::string_view bytes);

  int DecodeFromFile() { return RunProcess(MimeMode::kParseFile); }
  int DecodeFromString() { return RunProcess(MimeMode::kParseMemory); }
  int EncodeToFile() { return RunProcess(MimeMode::kBuildFile); }
  int EncodeToString() { return RunProcess(MimeMode::kBuildMemory); }
  int ResetData() { return RunProcess(MimeMode::kReset); }

 private:
  int RunProcess(MimeMode mode);
  int Busy();
  const MimePart* CheckedPart(int index);
  bool CheckHeaderIndex(int index);
  int RefuseIndex();

  const std::string empty_;
};

}  // namespace zentrik::mime

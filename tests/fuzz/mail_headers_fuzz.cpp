// Header texts and address lists come from peers and applications: cutting, decoding,
// rewriting and folding them must hold for any bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "mime/address_list.h"
#include "mime/encoded_words.h"
#include "mime/header_field_list.h"
#include "mime/header_folding.h"
#include "mime/parameter_value.h"

// Uses the same bytes as a header block, as a single header value and as an address list. Nothing
// is compared, so a failure shows only as a crash or a sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zentrik::mime;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string headers = text;
  const int count = HeaderFieldCount(headers);
  // The cap of 16 bounds the time spent on inputs with very many fields.
  for (int i = 0; i < count && i < 16; ++i) {
    HeaderFieldName(headers, i);
    HeaderFieldValue(headers, i);
  }
  // Without the guard an empty list would pass index -1.
  if (count > 0) SetHeaderFieldValue(headers, count - 1, text);
  SetHeaderFieldCount(headers, count + 1);
  ExtractParameterValue(text);
  StripComments(text);
  std::string out = text;
  DecodeHeaderEncodedWords(out, 65001);
  out.clear();
  DecodeJisEncodedWords(out, text);
  // The width follows the input's length: 200 bytes give 200 % 80 = 40, and 160 give 0.
  FoldText(out, text, static_cast<int>(size % 80));
  JisEncodeHeaderValue(out, text, 72, true);
  JisEncodeHeaderText(out, text, static_cast<int>(size % 100), true);
  AddressList list;
  list.SetAddressesOfType(text, 0);
  list.SetAddressesOfType(text, 1);
  list.FormatAddressesOfType(1, out);
  return 0;
}

#include "netservices/ldap/ber_sequence.h"

#include "netservices/ldap/ber_reader.h"

namespace zentrik::ldap {

int BerSequence::Next(std::uint8_t& tag, std::string_view& content) {
  if (cursor_.at_end()) return kBerNoElement;
  std::uint32_t length = 0;
  if (!BerReadHeader(cursor_, tag, length) || !cursor_.ReadBytes(length, content)) {
    return kBerMalformed;
  }
  return kBerOk;
}

int BerSequence::NextInteger(std::int32_t& value) {
  if (cursor_.at_end()) return kBerNoElement;
  std::uint8_t tag = 0;
  return BerReadInteger(cursor_, tag, value) ? kBerOk : kBerMalformed;
}

int BerFindTagged(std::string_view bytes, std::uint8_t tag, std::string_view& content) {
  BerSequence sequence(bytes);
  std::uint8_t found = 0;
  std::string_view element;
  for (;;) {
    if (const int code = sequence.Next(found, element)) return code;
    if (found == tag) {
      content = element;
      return kBerOk;
    }
  }
}

}  // namespace zentrik::ldap

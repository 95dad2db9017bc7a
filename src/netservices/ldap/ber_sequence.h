// Walks the elements of a BER sequence front to back, so that reading every element of a long
// list costs one pass.
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/codec/byte_cursor.h"
#include "netservices/ldap/ber_codes.h"

namespace zentrik::ldap {

class BerSequence {
 public:
  explicit BerSequence(std::string_view bytes) : cursor_(bytes) {}

  bool at_end() const { return cursor_.at_end(); }
  /// The bytes not yet walked.
  std::string_view rest() const { return cursor_.rest(); }

  /// 0 with the next element's tag and content; kBerNoElement at the end, kBerMalformed for an
  /// element that cannot be read.
  int Next(std::uint8_t& tag, std::string_view& content);
  /// The same, for an element whose content is an integer.
  int NextInteger(std::int32_t& value);

 private:
  codec::ByteCursor cursor_;
};

/// The content of the first element of `bytes` that carries `tag`; kBerNoElement when none
/// does, kBerMalformed when an element before it cannot be read.
int BerFindTagged(std::string_view bytes, std::uint8_t tag, std::string_view& content);

}  // namespace zentrik::ldap

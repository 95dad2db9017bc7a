// Result codes of the BER codec; the LDAP engine reports them to the application.
#pragma once

namespace zentrik::ldap {

enum BerCode : int {
  kBerOk = 0,
  kBerNoRoom = 445,      // an element too large for any length form
  kBerMalformed = 446,   // unreadable header or integer, or an element past the bytes at hand
  kBerNoElement = 447,   // the sequence has no element at the requested position
  kBerIncomplete = 449,  // the first element has not fully arrived yet
};

}  // namespace zentrik::ldap

// Hostile network services: LDAP message lengths that no message may have.
#include "hostile.h"
#include "zentrik/ldap.h"

namespace zentrik::test::dialogue {
namespace {

using namespace std::string_literals;

// A bind, then a delete answered with a message whose length is `length`.
Hostile LdapLength(std::string name, const std::string& length) {
  Hostile h{Row(std::move(name), ZK_TEST_ENTRY_POINTS(LDAP), NumbersOnly, 0), ZK_LDAP_ERR_DECODE,
            "Error decoding incoming data: a message length in the indefinite form or of more "
            "than four bytes."};
  Dialogue& d = h.dialogue;
  d.script = [length](const Context&) {
    return std::vector<Step>{
        Expect("\x30\x11\x02\x01\x01\x60\x0c\x02\x01\x03\x04\x04"
               "cn=a"
               "\x80\x01x"s),
        Send("\x30\x0c\x02\x01\x01\x61\x07\x0a\x01\x00\x04\x00\x04\x00"s),
        Expect("\x30\x09\x02\x01\x02\x4a\x04"
               "cn=a"s),
        Send("\x30"s + length + "\x02\x01\x02\x6b\x07\x0a\x01\x00\x04\x00\x04\x00\x00\x00"s),
        // A sound answer after it is not read as one.
        Send("\x30\x0c\x02\x01\x02\x6b\x07\x0a\x01\x00\x04\x00\x04\x00"s), Close()};
  };
  d.setup = [](ComponentHarness& l, const Context& c) {
    l.SetText(ZK_LDAP_PROP_SERVER_NAME, "127.0.0.1");
    l.SetInt(ZK_LDAP_PROP_SERVER_PORT, c.port);
    l.SetInt(ZK_LDAP_PROP_LDAP_VERSION, 3);
    l.SetInt(ZK_LDAP_PROP_TIMEOUT, kTimeoutSeconds);
    l.SetText(ZK_LDAP_PROP_DN, "cn=a");
    l.SetText(ZK_LDAP_PROP_PASSWORD, "x");
  };
  d.calls = {
      [](ComponentHarness& l, const Context&) { return l.Call(ZK_LDAP_METHOD_BIND); },
      // The delete fails, the connection is gone, and the object is free again.
      [](ComponentHarness& l, const Context&) {
        const int code = l.Call(ZK_LDAP_METHOD_DELETE);
        if (code == 0) return code;
        return l.GetInt(ZK_LDAP_PROP_CONNECTED) == 0 && l.GetInt(ZK_LDAP_PROP_IDLE) == 1
                   ? code
                   : kWrongResult;
      },
  };
  return h;
}

}  // namespace

std::vector<Hostile> HostileNetServiceDialogues() {
  return {LdapLength("ldap_indefinite_length", "\x80"s),
          LdapLength("ldap_five_byte_length", "\x85\x00\x00\x00\x00\x0c"s)};
}

}  // namespace zentrik::test::dialogue

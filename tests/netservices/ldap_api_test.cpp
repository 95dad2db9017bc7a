// LDAP through its public header, with the scripted peer playing the directory server.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/component_harness.h"
#include "support/scripted_peer.h"
#include "zentrik/ldap.h"

namespace zentrik::test {
namespace {

// "30 05 02 01 05" -> the bytes.
std::string Hex(std::string_view text) {
  std::string out;
  int high = -1;
  for (char c : text) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    if (v < 0) continue;
    if (high < 0) {
      high = v;
    } else {
      out += static_cast<char>(high * 16 + v);
      high = -1;
    }
  }
  return out;
}

// One BER element with the length form the client writes: the shortest one for primitive
// elements, the two-byte form from 128 on for constructed ones.
std::string Tlv(int tag, const std::string& content) {
  std::string out(1, static_cast<char>(tag));
  const size_t n = content.size();
  const bool constructed = (tag & 0x20) != 0;
  if (n < 128) {
    out += static_cast<char>(n);
  } else if (n < 256 && !constructed) {
    out += "\x81";
    out += static_cast<char>(n);
  } else if (n < 65536) {
    out += "\x82";
    out += static_cast<char>(n >> 8);
    out += static_cast<char>(n & 0xFF);
  } else {
    out += "\x83";
    out += static_cast<char>(n >> 16);
    out += static_cast<char>((n >> 8) & 0xFF);
    out += static_cast<char>(n & 0xFF);
  }
  return out + content;
}
std::string Octets(const std::string& s) { return Tlv(0x04, s); }
std::string Int(int tag, int v) { return Tlv(tag, std::string(1, static_cast<char>(v))); }
std::string Message(int id, const std::string& op, const std::string& controls = {}) {
  return Tlv(0x30, Int(0x02, id) + op + controls);
}
// An LDAPResult of the given type with optional trailing fields.
std::string Result(int tag, int code, const std::string& dn = {}, const std::string& text = {},
                   const std::string& extra = {}) {
  return Tlv(tag, Int(0x0A, code) + Octets(dn) + Octets(text) + extra);
}
std::string Entry(const std::string& dn, const std::string& attributes) {
  return Tlv(0x64, Octets(dn) + Tlv(0x30, attributes));
}
std::string Attribute(const std::string& type, const std::vector<std::string>& values) {
  std::string set;
  for (const std::string& v : values) set += Octets(v);
  return Tlv(0x30, Octets(type) + Tlv(0x31, set));
}

const std::string kBindV3 = Hex("30 11 02 01 01 60 0C 02 01 03 04 04 63 6E 3D 61 80 01 78");

bool LdapTextArg(int id, int index) {
  switch (id % ZK_WIDE) {
    case ZK_LDAP_EVENT_CONNECTION_STATUS:
      return index != 1;
    case ZK_LDAP_EVENT_EXTENDED_RESPONSE:
      return index == 1 || index >= 3;
    case ZK_LDAP_EVENT_RESULT:
    case ZK_LDAP_EVENT_SEARCH_COMPLETE:
    case ZK_LDAP_EVENT_SEARCH_PAGE:
      return index == 1 || index == 3;
    default:
      return index == 1;
  }
}

// Aims an object at the scripted directory server, for a simple bind of cn=a.
void AimAt(ComponentHarness& ldap, uint16_t port) {
  ldap.SetText(ZK_LDAP_PROP_SERVER_NAME, "127.0.0.1");
  ldap.SetInt(ZK_LDAP_PROP_SERVER_PORT, port);
  ldap.SetInt(ZK_LDAP_PROP_LDAP_VERSION, 3);
  ldap.SetText(ZK_LDAP_PROP_DN, "cn=a");
  ldap.SetText(ZK_LDAP_PROP_PASSWORD, "x");
}

class LdapTest : public ::testing::Test {
 protected:
  LdapTest() : ldap(ZK_TEST_ENTRY_POINTS(LDAP), LdapTextArg) {}
  void Serve(bool bind = false) {
    peer.Start();
    AimAt(ldap, peer.port());
    if (bind) {
      EXPECT_EQ(ldap.Call(ZK_LDAP_METHOD_BIND), 0) << ldap.LastError();
    }
  }
  // The simple bind of message 1, accepted.
  ScriptedPeer& Bound() { return peer.Expect(kBindV3).Send(Message(1, Result(0x61, 0))); }
  void SetRows(const std::vector<std::vector<std::string>>& rows) {
    ldap.SetInt(ZK_LDAP_PROP_ATTRIBUTE_COUNT, static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
      LDAP_Set(ldap.object(), ZK_LDAP_PROP_ATTRIBUTE_TYPE, static_cast<int>(i),
               reinterpret_cast<intptr_t>(rows[i][0].c_str()), 0);
      LDAP_Set(ldap.object(), ZK_LDAP_PROP_ATTRIBUTE_VALUE, static_cast<int>(i),
               reinterpret_cast<intptr_t>(rows[i][1].data()), static_cast<int>(rows[i][1].size()));
      LDAP_Set(ldap.object(), ZK_LDAP_PROP_ATTRIBUTE_MOD_OP, static_cast<int>(i),
               rows[i].size() > 2 ? std::stoi(rows[i][2]) : 0, 0);
    }
  }
  std::string Row(int id, int index) {
    int length = 0;
    const auto p = reinterpret_cast<const char*>(
        static_cast<intptr_t>(LDAP_Get(ldap.object(), id, index, &length)));
    if (p == nullptr) return {};
    return length > 0 ? std::string(p, static_cast<size_t>(length)) : std::string(p);
  }
  int Search(const std::string& filter) { return ldap.CallText(ZK_LDAP_METHOD_SEARCH, filter); }
  std::string Config(const std::string& setting) {
    std::string answer;
    ldap.CallText(ZK_LDAP_METHOD_CONFIG, setting, &answer);
    return answer;
  }

  ScriptedPeer peer;
  ComponentHarness ldap;
};

TEST_F(LdapTest, DefaultsAndSettings) {
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_SERVER_PORT), 389);
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_LDAP_VERSION), 2);
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_MESSAGE_ID), 1);
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_SEARCH_SCOPE), 2);
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_SEARCH_RETURN_VALUES), 1);
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_TIMEOUT), 60);
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_IDLE), 1);
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_ACCEPT_DATA), 1);
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_DELETE_OLD_RDN), 1);
  EXPECT_EQ(ldap.SetInt(ZK_LDAP_PROP_FIREWALL_TYPE, 2), 0);
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_FIREWALL_PORT), 1080);
  ldap.SetInt(ZK_LDAP_PROP_FIREWALL_TYPE, 7);
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_FIREWALL_PORT), 0);
  Config("AuthMechanism=5");
  EXPECT_EQ(Config("AuthScheme"), "0");
  Config("AuthScheme=1");
  EXPECT_EQ(Config("AuthMechanism"), "1");
  EXPECT_EQ(Config("IncludeSearchReferences"), "False");
  Config("SingleResultMode=yes");
  ldap.SetInt(ZK_LDAP_PROP_PAGE_SIZE, 50);
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_PAGE_SIZE), 0);
  EXPECT_EQ(ldap.SetInt(ZK_LDAP_PROP_RESULT_CODE, 1), ZK_ERR_UNKNOWN_ID);
  EXPECT_EQ(ldap.SetInt(ZK_LDAP_PROP_IDLE, 0), ZK_ERR_UNKNOWN_ID);
}

TEST_F(LdapTest, AttributeRowsAndTheirIndexes) {
  SetRows({{"cn", "a"}, {"", std::string("b\0c", 3)}, {"sn", "c", "2"}});
  EXPECT_EQ(Row(ZK_LDAP_PROP_ATTRIBUTE_VALUE, 1), std::string("b\0c", 3));
  EXPECT_EQ(LDAP_Get(ldap.object(), ZK_LDAP_PROP_ATTRIBUTE_MOD_OP, 2, nullptr), 2);
  std::string answer;
  EXPECT_EQ(ldap.CallText(ZK_LDAP_METHOD_ATTRIBUTE, "sn", &answer), 0);
  EXPECT_EQ(answer, "c");
  EXPECT_EQ(ldap.CallText(ZK_LDAP_METHOD_ATTRIBUTE, "SN", &answer), ZK_ERR_INDEX_RANGE);

  EXPECT_EQ(Row(ZK_LDAP_PROP_ATTRIBUTE_TYPE, 3), "");
  EXPECT_EQ(ldap.LastErrorCode(), ZK_ERR_INDEX_RANGE);
  EXPECT_EQ(ldap.LastError(), "Invalid attribute index (out of range).");
  EXPECT_EQ(LDAP_Get(ldap.object(), ZK_LDAP_PROP_ATTRIBUTE_MOD_OP, 9, nullptr), 0);
  EXPECT_EQ(ldap.LastErrorCode(), 0);
  EXPECT_EQ(LDAP_Set(ldap.object(), ZK_LDAP_PROP_ATTRIBUTE_MOD_OP, -1, 1, 0), ZK_ERR_INDEX_RANGE);
  EXPECT_EQ(LDAP_CheckIndex(ldap.object(), ZK_LDAP_PROP_ATTRIBUTE_VALUE, 2), 0);
  EXPECT_EQ(LDAP_CheckIndex(ldap.object(), ZK_LDAP_PROP_ATTRIBUTE_VALUE, 3), ZK_ERR_BAD_INDEX);
  EXPECT_EQ(LDAP_CheckIndex(ldap.object(), ZK_LDAP_PROP_REFERRAL_URL, 0), ZK_ERR_BAD_INDEX);
}

TEST_F(LdapTest, RefusedBindReturnsZeroWithTheResult) {
  peer.Expect(kBindV3).Send(Message(1, Result(0x61, 49)));
  Serve();
  ASSERT_EQ(ldap.Call(ZK_LDAP_METHOD_BIND), 0) << ldap.LastError();
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_RESULT_CODE), 49);
  EXPECT_EQ(ldap.GetText(ZK_LDAP_PROP_RESULT_DESCRIPTION), "[invalid credentials]");
  ASSERT_EQ(ldap.Count(ZK_LDAP_EVENT_RESULT), 1);
  EXPECT_EQ(ldap.Last(ZK_LDAP_EVENT_RESULT)->Int(2), 49);
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_MESSAGE_ID), 2);
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_IDLE), 1);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(LdapTest, EditingOperationsSendTheirRequests) {
  // Each answer is split across two writes and carries the server's own message.
  const auto answer = [](int id, int tag, int code) {
    const std::string m = Message(id, Result(tag, code, "o=x", "done"));
    return std::make_pair(m.substr(0, 5), m.substr(5));
  };
  const auto del = answer(2, 0x6B, 0);
  const auto add = answer(3, 0x69, 68);
  const auto mod = answer(4, 0x67, 0);
  const auto move = answer(5, 0x6D, 0);
  const auto cmp = answer(6, 0x6F, 6);
  Bound()
      .Expect(Hex("30 09 02 01 02 4A 04 63 6E 3D 61"))
      .Send(del.first)
      .Send(del.second)
      // cn with the values a and b, sn with c.
      .Expect(Hex("30 26 02 01 03 68 21 04 04 63 6E 3D 61 30 19"
                  " 30 0C 04 02 63 6E 31 06 04 01 61 04 01 62"
                  " 30 09 04 02 73 6E 31 03 04 01 63"))
      .Send(add.first + add.second)
      // Deleting sn with no value sends an empty SET.
      .Expect(Hex("30 1A 02 01 04 66 15 04 04 63 6E 3D 61 30 0D"
                  " 30 0B 0A 01 01 30 06 04 02 73 6E 31 00"))
      .Send(mod.first + mod.second)
      // The escaped comma stays inside the first RDN.
      .Expect(Hex("30 23 02 01 05 6C 1E 04 0B 63 6E 3D 61 5C 2C 62 2C 6F 3D 78"
                  " 04 07 63 6E 3D 61 5C 2C 62 01 01 FF 80 03 6F 3D 79"))
      .Send(move.first + move.second)
      .Expect(Hex("30 14 02 01 06 6E 0F 04 04 63 6E 3D 61 30 07 04 02 63 6E 04 01 61"))
      .Send(cmp.first + cmp.second)
      .Expect(Hex("30 06 02 01 07 50 01 07"))
      .Expect(Hex("30 05 02 01 08 42 00"))
      .ExpectClose();
  Serve();
  ASSERT_EQ(ldap.Call(ZK_LDAP_METHOD_DELETE), 0) << ldap.LastError();
  EXPECT_EQ(ldap.Count(ZK_LDAP_EVENT_RESULT), 2);
  EXPECT_EQ(ldap.GetText(ZK_LDAP_PROP_RESULT_DN), "o=x");
  EXPECT_EQ(ldap.GetText(ZK_LDAP_PROP_RESULT_DESCRIPTION), "done");
  SetRows({{"cn", "a"}, {"", "b"}, {"sn", "c"}});
  ASSERT_EQ(ldap.Call(ZK_LDAP_METHOD_ADD), 0) << ldap.LastError();
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_RESULT_CODE), 68);
  SetRows({{"sn", "", "1"}});
  ASSERT_EQ(ldap.Call(ZK_LDAP_METHOD_MODIFY), 0) << ldap.LastError();
  ldap.SetText(ZK_LDAP_PROP_DN, "cn=a\\,b,o=x");
  ASSERT_EQ(ldap.CallText(ZK_LDAP_METHOD_MOVE_ENTRY, "o=y"), 0) << ldap.LastError();
  ldap.SetText(ZK_LDAP_PROP_DN, "cn=a");
  SetRows({{"cn", "a"}});
  ASSERT_EQ(ldap.Call(ZK_LDAP_METHOD_COMPARE), 0) << ldap.LastError();
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_RESULT_CODE), 6);
  int64_t args[] = {7};
  ASSERT_EQ(LDAP_Do(ldap.object(), ZK_LDAP_METHOD_ABANDON, 1, args, nullptr), 0);
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_IDLE), 1);
  ASSERT_EQ(ldap.Call(ZK_LDAP_METHOD_UNBIND), 0) << ldap.LastError();
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_CONNECTED), 0);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(LdapTest, ExtendedResponseFieldsAreTakenByTag) {
  // A value without a name: the value must not be reported as the name.
  Bound()
      .Expect(Hex("30 20 02 01 02 77 1B 80 17 31 2E 33 2E 36 2E 31 2E 34 2E 31 2E"
                  " 34 32 30 33 2E 31 2E 31 31 2E 33 81 00"))
      .Send(Message(2, Result(0x78, 0, {}, {}, Tlv(0x8B, "dn:cn=a"))));
  Serve();
  int64_t args[] = {reinterpret_cast<intptr_t>("1.3.6.1.4.1.4203.1.11.3"), 0};
  int lengths[] = {0, 0};
  ASSERT_EQ(LDAP_Do(ldap.object(), ZK_LDAP_METHOD_EXTENDED_REQUEST, 2, args, lengths), 0)
      << ldap.LastError();
  const Event* e = ldap.Last(ZK_LDAP_EVENT_EXTENDED_RESPONSE);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Text(3), "[ok]");
  EXPECT_EQ(e->Text(4), "");
  EXPECT_EQ(e->Text(5), "dn:cn=a");
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(LdapTest, SearchDeliversEntriesReferencesAndDone) {
  const std::string entry =
      Message(2, Entry("cn=b,o=x", Attribute("cn", {"a", "b"}) + Attribute("mail", {})));
  const std::string reference =
      Message(2, Tlv(0x73, Octets("ldap://h1/o=x") + Octets("ldap://h2/o=x")));
  Bound()
      .Expect(Hex("30 24 02 01 02 63 1F 04 03 6F 3D 78 0A 01 02 0A 01 00 02 01 00 02 01 00"
                  " 01 01 00 A3 07 04 02 63 6E 04 01 61 30 00"))
      // Two messages in one write, then the done.
      .Send(entry + reference)
      .Send(Message(2, Result(0x65, 0)));
  Serve(true);
  Config("IncludeSearchReferences=1");
  std::vector<std::string> rows;
  ldap.OnEvent([&](const Event& e) {
    if (e.id != ZK_LDAP_EVENT_SEARCH_RESULT || e.Text(1) != "cn=b,o=x") return;
    for (int i = 0; i < ldap.GetInt(ZK_LDAP_PROP_ATTRIBUTE_COUNT); ++i)
      rows.push_back(Row(ZK_LDAP_PROP_ATTRIBUTE_TYPE, i) + "=" +
                     Row(ZK_LDAP_PROP_ATTRIBUTE_VALUE, i));
  });
  ldap.SetText(ZK_LDAP_PROP_DN, "o=x");
  ASSERT_EQ(Search("(cn=a)"), 0) << ldap.LastError();
  EXPECT_EQ(rows, (std::vector<std::string>{"cn=a", "=b", "mail="}));
  EXPECT_EQ(ldap.Count(ZK_LDAP_EVENT_SEARCH_RESULT), 3);
  ASSERT_EQ(ldap.Count(ZK_LDAP_EVENT_SEARCH_RESULT_REFERENCE), 2);
  EXPECT_EQ(ldap.Last(ZK_LDAP_EVENT_SEARCH_RESULT_REFERENCE)->Text(1), "ldap://h2/o=x");
  // The done is a result of its own: its empty referral list replaces the reference's.
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_REFERRAL_COUNT), 0);
  EXPECT_EQ(ldap.Count(ZK_LDAP_EVENT_SEARCH_COMPLETE), 1);
  EXPECT_EQ(ldap.Count(ZK_LDAP_EVENT_RESULT), 1);  // the bind's
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(LdapTest, PagedAndSortedSearchFollowsTheCookie) {
  const std::string sort =
      Hex("30 3B 04 16 31 2E 32 2E 38 34 30 2E 31 31 33 35 35 36 2E 31 2E 34 2E 34 37 33"
          " 01 01 00 04 1E 30 1C 30 07 04 02 63 6E 81 01 00 30 11 04 02 73 6E 80 08 32 2E 35"
          " 2E 31 33 2E 33 81 01 FF");
  const auto paged = [](const std::string& cookie) {
    return Tlv(0x30, Octets("1.2.840.113556.1.4.319") + Hex("01 01 00") +
                         Octets(Tlv(0x30, Int(0x02, 100) + Octets(cookie))));
  };
  const std::string filter = Hex("87 02 63 6E");
  const auto request = [&](int id, const std::string& cookie, const std::string& attrs) {
    return Message(id,
                   Tlv(0x63, Octets("o=x") + Hex("0A 01 02 0A 01 00 02 01 00 02 01 00 01 01 00") +
                                 filter + Tlv(0x30, attrs)),
                   Tlv(0xA0, paged(cookie) + sort));
  };
  // The server's controls carry the criticality BOOLEAN before the value.
  const auto done = [&](int id, const std::string& cookie) {
    const std::string control = Tlv(0x30, Octets("1.2.840.113556.1.4.319") + Hex("01 01 00") +
                                              Octets(Tlv(0x30, Int(0x02, 0) + Octets(cookie))));
    return Message(id, Result(0x65, 0), Tlv(0xA0, control));
  };
  Bound()
      .Expect(request(2, "", Octets("cn")))
      .Send(Message(2, Entry("cn=1", Attribute("cn", {"1"}))) + done(2, "K1"))
      // The next page asks for the saved attributes, though the rows now hold an entry.
      .Expect(request(3, "K1", Octets("cn")))
      .Send(done(3, ""));
  Serve(true);
  ldap.SetText(ZK_LDAP_PROP_DN, "o=x");
  ldap.SetInt(ZK_LDAP_PROP_PAGE_SIZE, 100);
  ldap.SetText(ZK_LDAP_PROP_SORT_ATTRIBUTES, "cn -sn/2.5.13.3");
  SetRows({{"cn", ""}});
  ASSERT_EQ(Search("(cn=*)"), 0) << ldap.LastError() << peer.Finish();
  EXPECT_EQ(ldap.Count(ZK_LDAP_EVENT_SEARCH_PAGE), 1);
  EXPECT_EQ(ldap.Count(ZK_LDAP_EVENT_SEARCH_COMPLETE), 1);
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_MESSAGE_ID), 4);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(LdapTest, ACallRefusedDuringAPagedSearchLeavesItAsItWas) {
  const auto paged = [](const std::string& cookie) {
    return Tlv(0x30, Octets("1.2.840.113556.1.4.319") + Hex("01 01 00") +
                         Octets(Tlv(0x30, Int(0x02, 5) + Octets(cookie))));
  };
  const auto request = [&](int id, const std::string& cookie) {
    return Message(id,
                   Tlv(0x63, Octets("cn=a") + Hex("0A 01 02 0A 01 00 02 01 00 02 01 00 01 01 00") +
                                 Hex("87 02 63 6E") + Tlv(0x30, "")),
                   Tlv(0xA0, paged(cookie)));
  };
  const auto done = [&](int id, const std::string& cookie) {
    return Message(id, Result(0x65, 0), Tlv(0xA0, paged(cookie)));
  };
  Bound().Expect(request(2, "")).Send(done(2, "K1")).Expect(request(3, "K1")).Send(done(3, ""));
  Serve(true);
  ldap.SetInt(ZK_LDAP_PROP_PAGE_SIZE, 5);
  std::vector<int> refused;
  ldap.OnEvent([&](const Event& e) {
    if (e.id != ZK_LDAP_EVENT_SEARCH_PAGE) return;
    refused.push_back(Search("(sn=b)"));
    refused.push_back(ldap.Call(ZK_LDAP_METHOD_DELETE));
  });
  ASSERT_EQ(Search("(cn=*)"), 0) << ldap.LastError() << peer.Finish();
  EXPECT_EQ(refused, (std::vector<int>{ZK_LDAP_ERR_BUSY, ZK_LDAP_ERR_BUSY}));
  EXPECT_EQ(ldap.Count(ZK_LDAP_EVENT_SEARCH_COMPLETE), 1);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(LdapTest, BytesOfALostConnectionAreNotReadOnTheNext) {
  const std::string del = Hex("30 09 02 01 02 4A 04 63 6E 3D 61");
  // The first connection ends inside a message.
  Bound()
      .Expect(del)
      .Send(Message(2, Result(0x6B, 0)).substr(0, 4))
      .Close()
      .Accept()
      .Expect(Hex("30 11 02 01 03 60 0C 02 01 03 04 04 63 6E 3D 61 80 01 78"))
      .Send(Message(3, Result(0x61, 0)))
      .Expect(Hex("30 09 02 01 04 4A 04 63 6E 3D 61"))
      .Send(Message(4, Result(0x6B, 32)));
  Serve();
  EXPECT_EQ(ldap.Call(ZK_LDAP_METHOD_DELETE), ZK_ERR_INTERRUPTED);
  ASSERT_EQ(ldap.Call(ZK_LDAP_METHOD_DELETE), 0) << ldap.LastError() << peer.Finish();
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_RESULT_CODE), 32);
  EXPECT_EQ(ldap.Count(ZK_LDAP_EVENT_ERROR), 0);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(LdapTest, DecliningTheNextPageEndsTheSearch) {
  const std::string control =
      Tlv(0x30, Octets("1.2.840.113556.1.4.319") + Octets(Tlv(0x30, Int(0x02, 0) + Octets("K"))));
  Bound().Do([&](TestSocket& s) {
    char buffer[512];
    s.Receive(buffer, sizeof buffer);
    s.SendAll(Message(2, Result(0x65, 0), Tlv(0xA0, control)));
  });
  Serve();
  ldap.SetInt(ZK_LDAP_PROP_PAGE_SIZE, 5);
  ldap.OnEvent([&](const Event& e) {
    if (e.id == ZK_LDAP_EVENT_SEARCH_PAGE) ldap.Answer(4, 1);
  });
  ASSERT_EQ(Search("(cn=*)"), 0) << ldap.LastError();
  EXPECT_EQ(ldap.Count(ZK_LDAP_EVENT_SEARCH_PAGE), 1);
  EXPECT_EQ(ldap.Count(ZK_LDAP_EVENT_SEARCH_COMPLETE), 0);
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_IDLE), 1);
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_MESSAGE_ID), 3);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(LdapTest, DigestMd5BindWaitsForItsFinalAnswerAndChecksTheProof) {
  const std::string challenge =
      "realm=\"h\",nonce=\"OA6MG9tEQGm2hh\",qop=\"auth\",charset=utf-8,algorithm=md5-sess";
  std::string response;
  // The first bind names the mechanism only.
  peer.Expect(Hex("30 1C 02 01 01 60 17 02 01 03 04 04 63 6E 3D 61 A3 0C 04 0A"
                  " 44 49 47 45 53 54 2D 4D 44 35"))
      .Send(Message(1, Result(0x61, 14, {}, {}, Tlv(0x87, challenge))))
      .Do([&](TestSocket& s) {
        char buffer[2048];
        const long n = s.Receive(buffer, sizeof buffer);
        if (n > 0) response.assign(buffer, static_cast<size_t>(n));
        s.SendAll(Message(
            2, Result(0x61, 0, {}, {}, Tlv(0x87, "rspauth=00000000000000000000000000000000"))));
      })
      .ExpectClose();
  Serve();
  Config("AuthMechanism=1");
  EXPECT_EQ(ldap.Call(ZK_LDAP_METHOD_BIND), ZK_LDAP_ERR_SASL_MISMATCH);
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_NE(response.find("DIGEST-MD5"), std::string::npos);
  EXPECT_NE(response.find("username=\"cn=a\""), std::string::npos);
  EXPECT_NE(response.find("digest-uri=\"ldap/127.0.0.1\""), std::string::npos);
  EXPECT_NE(response.find("authzid=\"u:cn=a\""), std::string::npos);
  EXPECT_EQ(ldap.Count(ZK_LDAP_EVENT_RESULT), 0);
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_CONNECTED), 0);
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_IDLE), 1);
}

TEST_F(LdapTest, AWrongDigestMd5ProofInAProgressAnswerEndsTheBind) {
  const std::string challenge = "realm=\"h\",nonce=\"n1\",qop=\"auth\",algorithm=md5-sess";
  peer.Skip(Hex("30 1C 02 01 01 60 17 02 01 03 04 04 63 6E 3D 61 A3 0C 04 0A"
                " 44 49 47 45 53 54 2D 4D 44 35")
                .size())
      .Send(Message(1, Result(0x61, 14, {}, {}, Tlv(0x87, challenge))))
      .Do([&](TestSocket& s) {
        char buffer[2048];
        s.Receive(buffer, sizeof buffer);
        s.SendAll(Message(
            2, Result(0x61, 14, {}, {}, Tlv(0x87, "rspauth=00000000000000000000000000000000"))));
      })
      .ExpectClose();
  Serve();
  Config("AuthMechanism=1");
  EXPECT_EQ(ldap.Call(ZK_LDAP_METHOD_BIND), ZK_LDAP_ERR_SASL_MISMATCH);
  EXPECT_EQ(ldap.LastError(), "SASL DIGEST-MD5 authentication failed.");
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_CONNECTED), 0);
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_IDLE), 1);
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_MESSAGE_ID), 3);  // no third bind went out
}

TEST_F(LdapTest, AFailedSaslStepEndsTheBindWithItsCode) {
  std::string first;
  peer.Do([&](TestSocket& s) {
        char buffer[2048];
        const long n = s.Receive(buffer, sizeof buffer);
        if (n > 0) first.assign(buffer, static_cast<size_t>(n));
        // Credentials that are no NTLM challenge at all.
        s.SendAll(Message(1, Result(0x61, 14, {}, {}, Tlv(0x87, "not a challenge"))));
      })
      .ExpectClose();
  Serve();
  Config("AuthMechanism=2");
  Config("UseSystemSSPI=False");
  ldap.SetInt(ZK_LDAP_PROP_TIMEOUT, 5);
  const int code = ldap.Call(ZK_LDAP_METHOD_BIND);
  EXPECT_NE(code, 0);
  EXPECT_NE(code, ZK_ERR_INTERRUPTED);  // ended by the step, not by the time-out
  EXPECT_EQ(ldap.LastError().rfind("Could not process server's NTLM authentication token", 0), 0u)
      << ldap.LastError();
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_IDLE), 1);
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_MESSAGE_ID), 2);  // no second bind went out
  ldap.SetInt(ZK_LDAP_PROP_CONNECTED, 0);
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_NE(first.find("GSS-SPNEGO"), std::string::npos);
}

TEST_F(LdapTest, FailuresOfTheServerAndOfTheFilter) {
  // The refused search took message id 2.
  Bound().Expect(Hex("30 05 02 01 03 4A 00")).Send(Message(3, Tlv(0x79, "")));
  Serve(true);
  ldap.SetText(ZK_LDAP_PROP_DN, "");
  EXPECT_EQ(ldap.CallText(ZK_LDAP_METHOD_SEARCH, "(cn=a"), ZK_LDAP_ERR_FILTER);
  EXPECT_EQ(ldap.LastError(), "Error in search filter.");
  EXPECT_EQ(ldap.Call(ZK_LDAP_METHOD_DELETE), ZK_LDAP_ERR_UNKNOWN_RESPONSE);
  EXPECT_EQ(ldap.LastError(), "unknown response type: 121.");
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_RESULT_CODE), 336);
  EXPECT_EQ(ldap.GetText(ZK_LDAP_PROP_RESULT_DESCRIPTION), "unknown response type: 121.");
  EXPECT_EQ(ldap.Last(ZK_LDAP_EVENT_ERROR)->Int(0), 336);
  EXPECT_EQ(peer.Finish(), "");
}

// A length that no message may have is seen at once: the running call fails, the connection
// goes, and the object is free for the next call.
TEST(LdapFraming, AnUnreadableMessageLengthEndsTheActionAndTheConnection) {
  const std::string kDelete = Hex("30 09 02 01 02 4A 04 63 6E 3D 61");
  const std::string done = Hex("02 01 02 6B 07 0A 01 00 04 00 04 00");
  for (const std::string& length : {Hex("80"), Hex("85 00 00 00 00 0C"), Hex("88")}) {
    ScriptedPeer peer;
    ComponentHarness ldap(ZK_TEST_ENTRY_POINTS(LDAP), LdapTextArg);
    // The valid answer that follows is never read as one.
    peer.Expect(kBindV3)
        .Send(Message(1, Result(0x61, 0)))
        .Expect(kDelete)
        .Send("\x30" + length + done + std::string(2, '\0'))
        .Send(Message(2, Result(0x6B, 0)))
        .ExpectClose();
    peer.Start();
    AimAt(ldap, peer.port());
    ldap.SetInt(ZK_LDAP_PROP_TIMEOUT, 20);
    ASSERT_EQ(ldap.Call(ZK_LDAP_METHOD_BIND), 0) << ldap.LastError();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ldap.Call(ZK_LDAP_METHOD_DELETE), ZK_LDAP_ERR_DECODE);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(ldap.LastError(),
              "Error decoding incoming data: a message length in the indefinite form or of more "
              "than four bytes.");
    ASSERT_NE(ldap.Last(ZK_LDAP_EVENT_ERROR), nullptr);
    EXPECT_EQ(ldap.Last(ZK_LDAP_EVENT_ERROR)->Int(0), ZK_LDAP_ERR_DECODE);
    EXPECT_EQ(ldap.Count(ZK_LDAP_EVENT_RESULT), 1);  // the bind's
    EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_CONNECTED), 0);
    EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_IDLE), 1);
    EXPECT_EQ(peer.Finish(), "");
  }
}

TEST(LdapCut, AReplyCutAtAnyByteIsNeverASuccess) {
  const std::string reply = Message(1, Result(0x61, 0, "cn=a", "welcome"));
  for (size_t cut = 0; cut < reply.size(); ++cut) {
    ScriptedPeer peer;
    ComponentHarness ldap(ZK_TEST_ENTRY_POINTS(LDAP), LdapTextArg);
    peer.Skip(kBindV3.size()).Send(reply.substr(0, cut)).Close();
    peer.Start();
    AimAt(ldap, peer.port());
    EXPECT_EQ(ldap.Call(ZK_LDAP_METHOD_BIND), ZK_ERR_INTERRUPTED) << "cut at " << cut;
    EXPECT_EQ(ldap.Count(ZK_LDAP_EVENT_RESULT), 0);
    // The lost connection ended the action: the next call is not refused as busy.
    EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_IDLE), 1);
    EXPECT_EQ(peer.Finish(), "");
  }
}

TEST_F(LdapTest, ATimedOutActionKeepsTheEngineBusy) {
  Bound().Skip(Hex("30 09 02 01 02 4A 04 63 6E 3D 61").size()).ExpectClose();
  Serve();
  Config("TimeoutInMilliseconds=True");
  ldap.SetInt(ZK_LDAP_PROP_TIMEOUT, 300);
  ASSERT_EQ(ldap.Call(ZK_LDAP_METHOD_BIND), 0) << ldap.LastError();
  EXPECT_EQ(ldap.Call(ZK_LDAP_METHOD_DELETE), ZK_ERR_INTERRUPTED);
  EXPECT_EQ(ldap.LastError(), "Timeout.");
  EXPECT_EQ(Search("(cn=a)"), ZK_LDAP_ERR_BUSY);
  EXPECT_EQ(ldap.LastError(), "Busy performing current action.");
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_IDLE), 0);
  ldap.SetInt(ZK_LDAP_PROP_CONNECTED, 0);
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_IDLE), 1);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(LdapTest, InterruptAndDestroyFromEvents) {
  const std::string entry = Message(2, Entry("cn=1", Attribute("cn", {"1"})));
  Bound().Do([&](TestSocket& s) {
    char buffer[512];
    s.Receive(buffer, sizeof buffer);
    s.SendAll(entry);
  });
  // Message ids go on counting on the new connection.
  peer.Accept().Skip(kBindV3.size()).Send(Message(3, Result(0x61, 0)));
  peer.Do([&](TestSocket& s) {
    char buffer[512];
    s.Receive(buffer, sizeof buffer);
    s.SendAll(entry);
  });
  Serve();
  ldap.OnEvent([&](const Event& e) {
    if (e.id == ZK_LDAP_EVENT_SEARCH_RESULT) ldap.Call(ZK_LDAP_METHOD_INTERRUPT);
  });
  EXPECT_EQ(Search("(cn=*)"), ZK_ERR_INTERRUPTED);
  EXPECT_EQ(ldap.LastError(), "Interrupted.");
  ldap.SetInt(ZK_LDAP_PROP_CONNECTED, 0);
  ldap.OnEvent([&](const Event& e) {
    if (e.id == ZK_LDAP_EVENT_SEARCH_RESULT) ldap.Destroy();
  });
  Search("(cn=*)");
  EXPECT_FALSE(ldap.alive());
  EXPECT_EQ(ldap.events_after_destroy(), 0);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(LdapTest, AnInterruptWhileTheAutomaticBindIsAnsweredEndsTheCall) {
  Bound().ExpectClose();
  Serve();
  ldap.OnEvent([&](const Event& e) {
    if (e.id == ZK_LDAP_EVENT_RESULT) ldap.Call(ZK_LDAP_METHOD_INTERRUPT);
  });
  EXPECT_EQ(ldap.Call(ZK_LDAP_METHOD_DELETE), ZK_ERR_INTERRUPTED);
  EXPECT_EQ(ldap.LastError(), "Interrupted.");
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_IDLE), 1);
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_MESSAGE_ID), 2);  // no delete request was built
  ldap.SetInt(ZK_LDAP_PROP_CONNECTED, 0);
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_EQ(peer.received(), kBindV3);
}

TEST_F(LdapTest, WithoutTimeoutMethodsReturnAtOnce) {
  Bound().Expect(Hex("30 09 02 01 02 4A 04 63 6E 3D 61")).Send(Message(2, Result(0x6B, 32)));
  Serve();
  ldap.SetInt(ZK_LDAP_PROP_TIMEOUT, 0);
  ASSERT_EQ(ldap.Call(ZK_LDAP_METHOD_DELETE), 0) << ldap.LastError();
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_IDLE), 1);
  EXPECT_TRUE(ldap.PumpUntil([&] { return ldap.Count(ZK_LDAP_EVENT_RESULT) == 2; },
                             [&] { ldap.Call(ZK_LDAP_METHOD_DO_EVENTS); }));
  EXPECT_EQ(ldap.Last(ZK_LDAP_EVENT_RESULT)->Text(3), "[no such object]");
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(LdapTest, SingleResultModeHandsOutOneEntryAtATime) {
  Bound().Do([&](TestSocket& s) {
    char buffer[512];
    s.Receive(buffer, sizeof buffer);
    s.SendAll(Message(2, Entry("cn=1", Attribute("cn", {"1"}))) +
              Message(2, Entry("cn=2", Attribute("cn", {"2"}))) + Message(2, Result(0x65, 0)));
  });
  Serve();
  Config("SingleResultMode=True");
  ASSERT_EQ(Search("(cn=*)"), 0) << ldap.LastError();
  EXPECT_EQ(ldap.GetText(ZK_LDAP_PROP_RESULT_DN), "cn=1");
  EXPECT_EQ(Row(ZK_LDAP_PROP_ATTRIBUTE_VALUE, 0), "1");
  EXPECT_EQ(ldap.GetText(ZK_LDAP_PROP_RESULT_DN), "cn=2");
  EXPECT_EQ(ldap.GetText(ZK_LDAP_PROP_RESULT_DN), "");
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_IDLE), 1);
  EXPECT_EQ(peer.Finish(), "");
}

}  // namespace
}  // namespace zentrik::test

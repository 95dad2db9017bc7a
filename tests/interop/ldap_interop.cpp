// LDAP against slapd: the tests build a small tree as the root DN, then change, move,
// compare, search in pages and sorted, and take it down again.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/component_harness.h"
#include "zentrik/ldap.h"

namespace zentrik::test {
namespace {

bool LdapText(int id, int index) {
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

const char* const kBase = "dc=example,dc=test";
const char* const kPeople = "ou=people,dc=example,dc=test";

class SlapdServer : public ::testing::Test {
 protected:
  SlapdServer() : ldap(ZK_TEST_ENTRY_POINTS(LDAP), LdapText) {}

  void SetUp() override {
    const char* port = std::getenv("ZENTRIK_INTEROP_LDAP_PORT");
    ASSERT_NE(port, nullptr) << "run through scripts/interop";
    ldap.SetText(ZK_LDAP_PROP_SERVER_NAME, "127.0.0.1");
    ldap.SetInt(ZK_LDAP_PROP_SERVER_PORT, std::atoi(port));
    ldap.SetInt(ZK_LDAP_PROP_LDAP_VERSION, 3);
    ldap.SetInt(ZK_LDAP_PROP_TIMEOUT, 20);
    ldap.SetText(ZK_LDAP_PROP_DN, "cn=admin,dc=example,dc=test");
    ldap.SetText(ZK_LDAP_PROP_PASSWORD, "secret");
    ASSERT_EQ(ldap.Call(ZK_LDAP_METHOD_BIND), 0) << ldap.LastError();
    ASSERT_EQ(ldap.GetInt(ZK_LDAP_PROP_RESULT_CODE), 0) << Description();
  }

  std::string Description() { return ldap.GetText(ZK_LDAP_PROP_RESULT_DESCRIPTION); }

  // Attribute rows as {type, value[, modification operation]}; an empty type continues the
  // attribute of the row before.
  void SetRows(const std::vector<std::vector<std::string>>& rows) {
    ldap.SetInt(ZK_LDAP_PROP_ATTRIBUTE_COUNT, static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
      const int row = static_cast<int>(i);
      LDAP_Set(ldap.object(), ZK_LDAP_PROP_ATTRIBUTE_TYPE, row,
               reinterpret_cast<intptr_t>(rows[i][0].c_str()), 0);
      LDAP_Set(ldap.object(), ZK_LDAP_PROP_ATTRIBUTE_VALUE, row,
               reinterpret_cast<intptr_t>(rows[i][1].data()), static_cast<int>(rows[i][1].size()));
      LDAP_Set(ldap.object(), ZK_LDAP_PROP_ATTRIBUTE_MOD_OP, row,
               rows[i].size() > 2 ? std::stoi(rows[i][2]) : 0, 0);
    }
  }

  // Runs one operation on `dn` and returns the server's result code.
  int Run(const std::string& dn, int method, const std::string* argument = nullptr) {
    ldap.SetText(ZK_LDAP_PROP_DN, dn);
    const int rc = argument ? ldap.CallText(method, *argument) : ldap.Call(method);
    EXPECT_EQ(rc, 0) << ldap.LastError();
    return ldap.GetInt(ZK_LDAP_PROP_RESULT_CODE);
  }

  void AddPerson(const std::string& cn, const std::string& sn) {
    SetRows(
        {{"objectClass", "inetOrgPerson"}, {"cn", cn}, {"sn", sn}, {"mail", cn + "@example.test"}});
    ASSERT_EQ(Run("cn=" + cn + "," + kPeople, ZK_LDAP_METHOD_ADD), 0)
        << cn << ": " << Description();
  }

  // The DNs of the entries a search from `base` returns, in their order.
  std::vector<std::string> Found(const std::string& base, const std::string& filter) {
    const size_t before = ldap.events().size();
    SetRows({{"cn", ""}});
    ldap.SetText(ZK_LDAP_PROP_DN, base);
    EXPECT_EQ(ldap.CallText(ZK_LDAP_METHOD_SEARCH, filter), 0) << ldap.LastError();
    std::vector<std::string> dns;
    for (size_t i = before; i < ldap.events().size(); ++i) {
      if (ldap.events()[i].id == ZK_LDAP_EVENT_SEARCH_RESULT)
        dns.push_back(ldap.events()[i].Text(1));
    }
    return dns;
  }

  void BuildTree() {
    SetRows(
        {{"objectClass", "dcObject"}, {"", "organization"}, {"dc", "example"}, {"o", "Example"}});
    const int base = Run(kBase, ZK_LDAP_METHOD_ADD);
    ASSERT_TRUE(base == 0 || base == 68) << Description();  // 68: left by an earlier test
    SetRows({{"objectClass", "organizationalUnit"}, {"ou", "people"}});
    const int people = Run(kPeople, ZK_LDAP_METHOD_ADD);
    ASSERT_TRUE(people == 0 || people == 68) << Description();
    SetRows({{"objectClass", "organizationalUnit"}, {"ou", "moved"}});
    const int moved = Run("ou=moved,dc=example,dc=test", ZK_LDAP_METHOD_ADD);
    ASSERT_TRUE(moved == 0 || moved == 68) << Description();
  }

  ComponentHarness ldap;
};

TEST_F(SlapdServer, AddModifyCompareMoveDelete) {
  BuildTree();
  AddPerson("ann", "Alder");
  const std::string ann = std::string("cn=ann,") + kPeople;

  // Replace sn, add a second mail value, then compare both ways.
  SetRows({{"sn", "Ash", "2"}, {"mail", "a2@example.test", "0"}});
  ASSERT_EQ(Run(ann, ZK_LDAP_METHOD_MODIFY), 0) << Description();
  SetRows({{"sn", "Ash"}});
  EXPECT_EQ(Run(ann, ZK_LDAP_METHOD_COMPARE), 6);
  SetRows({{"sn", "Alder"}});
  EXPECT_EQ(Run(ann, ZK_LDAP_METHOD_COMPARE), 5);

  // The changed entry as the server now has it.
  ldap.SetInt(ZK_LDAP_PROP_SEARCH_SCOPE, 0);
  SetRows({{"mail", ""}, {"sn", ""}});
  ldap.SetText(ZK_LDAP_PROP_DN, ann);
  std::vector<std::string> mails;
  ldap.OnEvent([&](const Event& e) {
    if (e.id != ZK_LDAP_EVENT_SEARCH_RESULT) return;
    const int rows = ldap.GetInt(ZK_LDAP_PROP_ATTRIBUTE_COUNT);
    std::string current;  // a row with an empty type holds another value of the row before
    for (int i = 0; i < rows; ++i) {
      const auto type = reinterpret_cast<const char*>(
          static_cast<intptr_t>(LDAP_Get(ldap.object(), ZK_LDAP_PROP_ATTRIBUTE_TYPE, i, nullptr)));
      int length = 0;
      const auto value = reinterpret_cast<const char*>(
          static_cast<intptr_t>(LDAP_Get(ldap.object(), ZK_LDAP_PROP_ATTRIBUTE_VALUE, i, &length)));
      if (type && *type) current = type;
      if (current == "mail") mails.emplace_back(value, static_cast<size_t>(length));
    }
  });
  ASSERT_EQ(ldap.CallText(ZK_LDAP_METHOD_SEARCH, "(objectClass=*)"), 0) << ldap.LastError();
  ldap.OnEvent(nullptr);
  EXPECT_EQ(mails, (std::vector<std::string>{"ann@example.test", "a2@example.test"}));
  ldap.SetInt(ZK_LDAP_PROP_SEARCH_SCOPE, 2);

  // Rename, then move under another parent; the old names are gone.
  const std::string rdn = "cn=anna";
  ASSERT_EQ(Run(ann, ZK_LDAP_METHOD_MODIFY_RDN, &rdn), 0) << Description();
  const std::string target = "ou=moved,dc=example,dc=test";
  ASSERT_EQ(Run(std::string("cn=anna,") + kPeople, ZK_LDAP_METHOD_MOVE_ENTRY, &target), 0)
      << Description();
  EXPECT_EQ(Found(target, "(cn=ann*)"), (std::vector<std::string>{"cn=anna," + target}));
  EXPECT_TRUE(Found(kPeople, "(cn=ann*)").empty());

  EXPECT_EQ(Run("cn=anna," + target, ZK_LDAP_METHOD_DELETE), 0) << Description();
  EXPECT_EQ(Run("cn=anna," + target, ZK_LDAP_METHOD_DELETE), 32);  // noSuchObject
  EXPECT_EQ(ldap.Call(ZK_LDAP_METHOD_UNBIND), 0) << ldap.LastError();
  EXPECT_EQ(ldap.GetInt(ZK_LDAP_PROP_CONNECTED), 0);
}

TEST_F(SlapdServer, PagedAndSortedSearches) {
  BuildTree();
  const std::vector<std::string> names = {"p05", "p11", "p02", "p09", "p01", "p12",
                                          "p07", "p03", "p10", "p04", "p08", "p06"};
  for (const std::string& n : names) AddPerson(n, "S" + n);

  // Pages of five: two page ends, then the last page completes the search; every entry once.
  ldap.SetInt(ZK_LDAP_PROP_PAGE_SIZE, 5);
  int pages = 0;
  ldap.OnEvent([&](const Event& e) { pages += e.id == ZK_LDAP_EVENT_SEARCH_PAGE; });
  std::vector<std::string> paged = Found(kPeople, "(cn=p*)");
  ldap.OnEvent(nullptr);
  EXPECT_EQ(pages, 2);
  EXPECT_EQ(paged.size(), names.size());
  EXPECT_EQ(ldap.Count(ZK_LDAP_EVENT_SEARCH_COMPLETE), 1);

  // Sorted by the server, in reverse; cn has no ordering rule of its own.
  ldap.SetInt(ZK_LDAP_PROP_PAGE_SIZE, 0);
  ldap.SetText(ZK_LDAP_PROP_SORT_ATTRIBUTES, "-cn/2.5.13.3");
  const std::vector<std::string> sorted = Found(kPeople, "(&(objectClass=inetOrgPerson)(cn=p*))");
  ASSERT_EQ(sorted.size(), names.size()) << Description();
  for (size_t i = 0; i < sorted.size(); ++i) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "cn=p%02zu,", names.size() - i);
    EXPECT_EQ(sorted[i].rfind(expected, 0), 0u) << sorted[i];
  }
  ldap.SetText(ZK_LDAP_PROP_SORT_ATTRIBUTES, "");

  for (const std::string& n : names) {
    EXPECT_EQ(Run("cn=" + n + "," + kPeople, ZK_LDAP_METHOD_DELETE), 0) << n;
  }
}

}  // namespace
}  // namespace zentrik::test

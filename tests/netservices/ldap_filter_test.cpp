#include <gtest/gtest.h>

#include <string>

#include "netservices/ldap/ldap_filter.h"

// Byte fixtures keep their field-by-field layout.
// clang-format off
namespace zentrik::ldap {
namespace {

using namespace std::string_literals;

std::string Encode(std::string_view text) {
  std::string out = "keep";
  int code = EncodeFilter(out, text);
  if (code != 0) return "error " + std::to_string(code) + (out == "keep" ? "" : " (out changed)");
  return out.substr(4);
}

const std::string kCnAbc = "\xA3\x09\x04\x02" "cn" "\x04\x03" "abc"s;

TEST(LdapFilter, SimpleItems) {
  struct Case {
    const char* text;
    std::string ber;
  };
  const Case cases[] = {
      {"(cn=abc)", kCnAbc},
      {"cn=abc", kCnAbc},
      {"  (cn=abc) ", kCnAbc},
      {"(cn=*)", "\x87\x02" "cn"s},
      {"(age>=21)", "\xA5\x09\x04\x03" "age" "\x04\x02" "21"s},
      {"(age<=21)", "\xA6\x09\x04\x03" "age" "\x04\x02" "21"s},
      {"(name~=lee)", "\xA8\x0B\x04\x04" "name" "\x04\x03" "lee"s},
      {"(=x)", "\xA3\x05\x04\x00\x04\x01x"s},
      {"(cn=ab*cd*ef)",
       "\xA4\x12\x04\x02" "cn" "\x30\x0C\x80\x02" "ab" "\x81\x02" "cd" "\x82\x02" "ef"s},
      {"(cn=*cd*)", "\xA4\x0A\x04\x02" "cn" "\x30\x04\x81\x02" "cd"s},
      {"(cn=ab*)", "\xA4\x0A\x04\x02" "cn" "\x30\x04\x80\x02" "ab"s},
      {"(cn=**)", "\xA4\x06\x04\x02" "cn" "\x30\x00"s},
      {"(cn=a\\28b\\29)", "\xA3\x0A\x04\x02" "cn" "\x04\x04" "a(b)"s},
      {"(cn=a\\\\b)", "\xA3\x09\x04\x02" "cn" "\x04\x03" "a\\b"s},
      {"(cn=a\\5cb)", "\xA3\x09\x04\x02" "cn" "\x04\x03" "a\\b"s},
      {"(cn=a\\zb)", "\xA3\x09\x04\x02" "cn" "\x04\x03" "azb"s},
      {"(cn=\\4x)", "\xA3\x07\x04\x02" "cn" "\x04\x01\xFF"s},  // bad hex pair
      {"(cn=a\\00b)", "\xA3\x09\x04\x02" "cn" "\x04\x03" "a\0b"s},
  };
  for (const Case& c : cases) EXPECT_EQ(Encode(c.text), c.ber) << c.text;
}

TEST(LdapFilter, EscapedValuesAreDecodedOnceAfterTheWildcardSplit) {
  const std::string a_star_b = "\xA3\x09\x04\x02" "cn" "\x04\x03" "a*b"s;
  EXPECT_EQ(Encode("(cn=a\\2ab)"), a_star_b);
  EXPECT_EQ(Encode("(cn=a\\*b)"), a_star_b);
  EXPECT_EQ(Encode("cn=a\\2ab"), a_star_b);  // bare items too
  EXPECT_EQ(Encode("cn=a\\5c41"), "\xA3\x0A\x04\x02" "cn" "\x04\x04" "a\\41"s);
  EXPECT_EQ(Encode("(cn=\\2a)"), "\xA3\x07\x04\x02" "cn" "\x04\x01*"s);
  // A decoded NUL keeps the rest of a substring or extensible value.
  EXPECT_EQ(Encode("(cn=a\\00b*c)"),
            "\xA4\x0E\x04\x02" "cn" "\x30\x08\x80\x03" "a\0b" "\x82\x01" "c"s);
  EXPECT_EQ(Encode("(cn:=a\\00b)"), "\xA9\x0C\x82\x02" "cn" "\x83\x03" "a\0b" "\x84\x01\x00"s);
}

TEST(LdapFilter, ExtensibleMatch) {
  struct Case {
    const char* text;
    std::string ber;
  };
  const Case cases[] = {
      {"(cn:dn:2.5.13.5:=abc)",
       "\xA9\x16\x81\x08" "2.5.13.5" "\x82\x02" "cn" "\x83\x03" "abc" "\x84\x01\xFF"s},
      {"(CN:=abc)", "\xA9\x0C\x82\x02" "cn" "\x83\x03" "abc" "\x84\x01\x00"s},
      {"(:2.5.13.5:=abc)", "\xA9\x12\x81\x08" "2.5.13.5" "\x83\x03" "abc" "\x84\x01\x00"s},
      {"(cn:dn:=x)", "\xA9\x0A\x82\x02" "cn" "\x83\x01x\x84\x01\xFF"s},
      // ":dn" inside a longer field is no dnAttributes marker.
      {"(entryDN:dnSubtreeMatch:=x)",
       "\xA9\x1F\x81\x0E" "dnsubtreematch" "\x82\x07" "entrydn" "\x83\x01x\x84\x01\x00"s},
  };
  for (const Case& c : cases) EXPECT_EQ(Encode(c.text), c.ber) << c.text;
}

TEST(LdapFilter, Sets) {
  EXPECT_EQ(Encode("(!(cn=abc))"), "\xA2\x0B"s + kCnAbc);
  EXPECT_EQ(Encode("(&)"), "\xA0\x00"s);
  EXPECT_EQ(Encode("(|(cn=abc))"), "\xA1\x0B"s + kCnAbc);
  EXPECT_EQ(Encode("(cn=abc)(cn=abc)"), kCnAbc + kCnAbc);
  EXPECT_EQ(Encode("(& (cn=abc)\t\n(cn=abc) )"), "\xA0\x16"s + kCnAbc + kCnAbc);
  EXPECT_EQ(Encode(""), "");
  // A list element may start on a backslash, which shifts the escapes after it.
  EXPECT_EQ(Encode("(|\\\\(a=1))"),
            "\xA1\x0C\xA3\x0A\x04\x04" "\\\\(a" "\x04\x02" "1)"s);

  const std::string person = "\xA3\x15\x04\x0B" "objectClass" "\x04\x06" "person"s;
  const std::string lee = "\xA3\x09\x04\x02" "sn" "\x04\x03" "lee"s;
  const std::string ab = "\xA4\x0A\x04\x02" "cn" "\x30\x04\x80\x02" "ab"s;
  const std::string any = "\xA1"s + char(lee.size() + ab.size()) + lee + ab;
  EXPECT_EQ(Encode("(&(objectClass=person)(|(sn=lee)(cn=ab*)))"),
            "\xA0"s + char(person.size() + any.size()) + person + any);
}

TEST(LdapFilter, DeepNestingNeedsNoNativeStack) {
  const int depth = 100000;
  std::string text;
  for (int i = 0; i < depth; ++i) text += "(!";
  text += "(a=b)";
  text += std::string(depth, ')');
  std::string out;
  ASSERT_EQ(EncodeFilter(out, text), 0);
  EXPECT_EQ(out.substr(out.size() - 8), "\xA3\x06\x04\x01" "a" "\x04\x01" "b"s);
  EXPECT_EQ(EncodeFilter(out, text + ")"), kFilterSyntaxError);
}

TEST(LdapFilter, SyntaxErrorsLeaveTheOutputAlone) {
  const char* bad[] = {
      "(cn=abc",    "(cn=abc))", "(&(cn=a)",  "(cnabc)", "(",      "()",
      "(cn=abc\\)", "(cn=a\\",   "(cn=a\\4)", "cn=a\\",  "cn=a\\4", "(&(cn=a)x)",
      "(&x)",       "(cn=a)x",   "(|(cn=a)(b))",
  };
  for (const char* text : bad) EXPECT_EQ(Encode(text), "error 335") << text;
}

TEST(LdapFilter, ClosingParenSkipsEscapes) {
  EXPECT_EQ(FindClosingParen("a\\)b)", 0), 4u);
  EXPECT_EQ(FindClosingParen("a\\\\)b)", 0), 3u);
  EXPECT_EQ(FindClosingParen("(x)y)", 0), 4u);
  EXPECT_EQ(FindClosingParen("(x)", 0), std::nullopt);
}

}  // namespace
}  // namespace zentrik::ldap
// clang-format on

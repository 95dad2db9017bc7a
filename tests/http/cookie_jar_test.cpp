/*
 * Checks cookie parsing and the jar without a connection. A parsed Set-Cookie goes into the jar
 * with Store, which updates a matching row or adds one, and HeaderValue joins the rows in order.
 * Rows remember whether the application added them, which decides what Prune removes.
 */
#include "http/cookie_jar.h"

#include <gtest/gtest.h>

namespace zentrik::http {
namespace {

TEST(ParseSetCookie, ReadsNameValueAndTheStoredAttributes) {
  struct Case {
    const char* header;
    Cookie expected;
  };
  // Expected fields stand in the order domain, expires, name, path, secure, value,
  // added_by_application. The first '=' splits name from value, a later Path replaces an earlier
  // one, and blanks around a name or value stay.
  const Case cases[] = {
      {"sid=abc; Path=/x; Domain=d.example; Expires=Wed, 09 Jun 2021 10:18:14 GMT",
       {"d.example", "Wed, 09 Jun 2021 10:18:14 GMT", "sid", "/x", false, "abc", false}},
      {"tok=YWJj=; path=/", {"", "", "tok", "/", false, "YWJj=", false}},
      {"s=1; Secure; HttpOnly; Path=/p", {"", "", "s", "/p", true, "1", false}},
      {"lonely", {"", "", "lonely", "", false, "", false}},
      {"a=;Max-Age=5;  path=/q; PATH=/r", {"", "", "a", "/r", false, "", false}},
      {" n = v ", {"", "", " n ", "", false, " v ", false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    const Cookie got = ParseSetCookie(c.header);
    EXPECT_EQ(got.name, c.expected.name);
    EXPECT_EQ(got.value, c.expected.value);
    EXPECT_EQ(got.domain, c.expected.domain);
    EXPECT_EQ(got.path, c.expected.path);
    EXPECT_EQ(got.expires, c.expected.expires);
    EXPECT_EQ(got.secure, c.expected.secure);
    EXPECT_FALSE(got.added_by_application);
  }
}

TEST(CookieJar, SameIdentityUpdatesOtherPathsAddRows) {
  CookieJar jar;
  jar.Store(ParseSetCookie("id=1; Path=/a; Expires=x"));
  // Name and path match without regard to case, so this updates the first row, which keeps its
  // spelling "id".
  jar.Store(ParseSetCookie("ID=2; path=/A; expires=y"));
  jar.Store(ParseSetCookie("id=3; Path=/b"));
  ASSERT_EQ(jar.Count(), 2u);
  EXPECT_EQ(jar.At(0).name, "id");
  EXPECT_EQ(jar.At(0).value, "2");
  EXPECT_EQ(jar.At(0).expires, "y");
  EXPECT_EQ(jar.HeaderValue(), "id=2; id=3");
}

TEST(CookieJar, PruneKeepsOnlyTheApplicationsCookies) {
  CookieJar jar;
  jar.Store(ParseSetCookie("server=1"));
  jar.AddFromApplication("mine", "a");
  jar.AddFromApplication("server", "2");  // same row as the server's: stays a server cookie
  jar.AddFromApplication("mine", "b");
  ASSERT_EQ(jar.Count(), 2u);
  EXPECT_EQ(jar.HeaderValue(), "server=2; mine=b");
  // The application's later "server=2" changed the value but not the owner, so that row goes too.
  jar.Prune();
  ASSERT_EQ(jar.Count(), 1u);
  EXPECT_EQ(jar.HeaderValue(), "mine=b");
}

TEST(CookieJar, ResizedRowsAreServerCookiesAndIndexIsChecked) {
  CookieJar jar;
  // Resize makes empty rows to be filled through At; Prune later removes them as it does a
  // server's.
  jar.Resize(2);
  jar.At(0).name = "a";
  jar.At(0).value = "1";
  jar.At(1).name = "b";
  jar.At(1).value = "2";
  EXPECT_EQ(jar.HeaderValue(), "a=1; b=2");
  std::string error;
  EXPECT_EQ(jar.CheckIndex(1, error), 0);
  EXPECT_EQ(jar.CheckIndex(2, error), kErrCookieIndex);
  EXPECT_EQ(error, "Invalid cookie index (out of range).");
  EXPECT_EQ(jar.CheckIndex(-1, error), kErrCookieIndex);
  jar.Prune();
  EXPECT_TRUE(jar.Empty());
  EXPECT_EQ(jar.HeaderValue(), "");
}

}  // namespace
}  // namespace zentrik::http

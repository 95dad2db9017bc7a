#include "http/url.h"

#include <gtest/gtest.h>

namespace zentrik::http {
namespace {

struct UrlCase {
  const char* start_path;  // current request target (host "h.example", port 81, http)
  const char* url;
  bool encode;
  bool encode_query;
  const char* host;
  int port;
  const char* path;
  const char* user = "";
  const char* password = "";
};

UrlParts Current(std::string_view host, int port, std::string_view path) {
  UrlParts parts;
  parts.scheme = "http";
  parts.host = host;
  parts.port = port;
  parts.path = path;
  return parts;
}

TEST(ParseUrl, SplitsAndResolves) {
  const UrlCase cases[] = {
      {"", "http://user:pw@192.0.2.7:81/a b?x=1/2", true, true, "192.0.2.7", 81, "/a%20b?x=1%2F2",
       "user", "pw"},
      {"", "http://u:p:q@h2/", false, true, "h2", 80, "/", "u", "p:q"},
      {"/dir/page.html", "next.html", false, true, "h.example", 81, "/dir/next.html"},
      {"/a/b", "?q=1", false, true, "h.example", 81, "/a/?q=1"},
      {"/a/b", "./x", false, true, "h.example", 81, "/a/x"},
      {"/a/b", "../x", false, true, "h.example", 81, "/a/../x"},
      {"/a/b", "/y", false, true, "h.example", 81, "/y"},
      {"", "rel", false, true, "h.example", 81, "/rel"},
      // A network-path reference replaces host and path and takes its own or the default port.
      {"/old/x", "//other.example/p", false, true, "other.example", 80, "/p"},
      {"/old/x", "//other.example:8080/p?a", false, true, "other.example", 8080, "/p?a"},
      // A colon after a "/" or "?" is no scheme, and the old query takes no part.
      {"/dir/f", "a/b?x=c:d", false, true, "h.example", 81, "/dir/a/b?x=c:d"},
      {"/dir/f", "?t=1:2", false, true, "h.example", 81, "/dir/?t=1:2"},
      {"/a/b?q=/c/d", "x", false, true, "h.example", 81, "/a/x"},
      {"", "http://host.example", false, true, "host.example", 80, "/"},
      {"", "http://host.example?x=1", false, true, "host.example", 80, "/?x=1"},
      {"", "http://h3/a%41", false, true, "h3", 80, "/a%41"},
      {"", "http://h3/a%41", true, true, "h3", 80, "/a%2541"},
      {"", "http://h3/a b", false, true, "h3", 80, "/a b"},
      {"", "http://h3/p;x?a=b&c=/d e", true, true, "h3", 80, "/p%3Bx?a=b&c=%2Fd%20e"},
      {"", "http://h3/p?a=b/c d", true, false, "h3", 80, "/p?a=b/c d"},
      {"", "http://h3/~x(1)", true, true, "h3", 80, "/%7Ex%281%29"},
  };
  for (const UrlCase& c : cases) {
    SCOPED_TRACE(c.url);
    UrlParts parts = Current("h.example", 81, c.start_path);
    int default_port = 80;
    ASSERT_EQ(ParseUrl(c.url, parts, default_port, {c.encode, c.encode_query}), 0);
    EXPECT_EQ(parts.scheme, "http");
    EXPECT_EQ(parts.host, c.host);
    EXPECT_EQ(parts.port, c.port);
    EXPECT_EQ(parts.path, c.path);
    EXPECT_EQ(parts.user, c.user);
    EXPECT_EQ(parts.password, c.password);
    EXPECT_FALSE(parts.ipv6);
  }
}

TEST(ParseUrl, SchemeSetsDefaultPortAndBracketedHostAsksForIpv6) {
  UrlParts parts = Current("", 80, "");
  int default_port = 80;
  ASSERT_EQ(ParseUrl("https://secure.example/x", parts, default_port, {}), 0);
  EXPECT_EQ(parts.scheme, "https");
  EXPECT_EQ(parts.port, 443);
  EXPECT_EQ(default_port, 443);

  ASSERT_EQ(ParseUrl("http://[fe80::1]:81/", parts, default_port, {}), 0);
  EXPECT_EQ(parts.host, "fe80::1");
  EXPECT_EQ(parts.port, 81);
  EXPECT_EQ(default_port, 80);
  EXPECT_TRUE(parts.ipv6);
  EXPECT_EQ(parts.path, "/");
}

TEST(ParseUrl, CredentialsComeBackEmptyWhenTheUrlHasNone) {
  UrlParts parts = Current("h", 80, "/");
  parts.user = "old";
  parts.password = "secret";
  int default_port = 80;
  ASSERT_EQ(ParseUrl("/next", parts, default_port, {}), 0);
  EXPECT_EQ(parts.user, "");
  EXPECT_EQ(parts.password, "");
}

}  // namespace
}  // namespace zentrik::http

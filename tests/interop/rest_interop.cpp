// REST and JSON against httpbin: XML and JSON documents, request bodies, errors and
// authentication.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/component_harness.h"
#include "support/json_events.h"
#include "support/rest_events.h"
#include "zentrik/json.h"
#include "zentrik/rest.h"

namespace zentrik::test {
namespace {

std::string RestUrl() {
  const char* url = std::getenv("ZENTRIK_INTEROP_REST_URL");
  return url ? url : "";
}

class RestInterop : public ::testing::Test {
 protected:
  RestInterop() : client(ZK_TEST_ENTRY_POINTS(REST), RestTextArg) {
    client.SetInt(ZK_REST_PROP_TIMEOUT, 20);
  }
  void SetUp() override { ASSERT_FALSE(RestUrl().empty()) << "run through scripts/interop"; }
  int Call(int method, const std::string& path) {
    return client.CallText(method, RestUrl() + path);
  }
  std::string Text(const std::string& path) {
    EXPECT_EQ(client.SetText(ZK_REST_PROP_X_PATH, path), 0) << path << ": " << client.LastError();
    return client.GetText(ZK_REST_PROP_X_TEXT);
  }

  ComponentHarness client;
};

TEST_F(RestInterop, XmlAndJsonDocuments) {
  ASSERT_EQ(Call(ZK_REST_METHOD_GET, "/xml"), 0) << client.LastError();
  EXPECT_EQ(Text("/slideshow/slide[2]/title"), "Overview");
  ASSERT_EQ(client.SetText(ZK_REST_PROP_X_PATH, "/slideshow"), 0);
  std::string value;
  EXPECT_EQ(client.CallText(ZK_REST_METHOD_ATTR, "title", &value), 0);
  EXPECT_EQ(value, "Sample Slide Show");
  EXPECT_EQ(client.GetInt(ZK_REST_PROP_X_CHILD_COUNT), 2);

  client.SetText(ZK_REST_PROP_FROM, "ops@example.org");
  ASSERT_EQ(Call(ZK_REST_METHOD_GET, "/get?author=Ada"), 0) << client.LastError();
  EXPECT_EQ(Text("/json/args/author"), "\"Ada\"");
  EXPECT_EQ(Text("/json/headers/From"), "\"ops@example.org\"");
  EXPECT_EQ(client.GetText(ZK_REST_PROP_X_PARENT), "headers");

  // HTML is neither: the whole body arrives as one Characters event.
  client.events().clear();
  ASSERT_EQ(Call(ZK_REST_METHOD_GET, "/html"), 0) << client.LastError();
  ASSERT_EQ(client.Count(ZK_REST_EVENT_CHARACTERS), 1);
  EXPECT_EQ(client.Last(ZK_REST_EVENT_CHARACTERS)->Text(0),
            client.GetBytes(ZK_REST_PROP_TRANSFERRED_DATA));
}

TEST_F(RestInterop, BodiesAreEchoedAndDeleteKeepsTheDocument) {
  client.SetText(ZK_REST_PROP_CONTENT_TYPE, "application/json");
  client.SetBytes(ZK_REST_PROP_POST_DATA, "{\"q\": 7}");
  ASSERT_EQ(Call(ZK_REST_METHOD_POST, "/post"), 0) << client.LastError();
  EXPECT_EQ(Text("/json/json/q"), "7");
  client.SetBytes(ZK_REST_PROP_POST_DATA, "{\"q\": 8}");
  ASSERT_EQ(Call(ZK_REST_METHOD_PUT, "/put"), 0) << client.LastError();
  EXPECT_EQ(Text("/json/json/q"), "8");
  ASSERT_EQ(Call(ZK_REST_METHOD_DELETE, "/delete"), 0) << client.LastError();
  EXPECT_EQ(Text("/json/json/q"), "8");
}

TEST_F(RestInterop, ErrorsAndTheErrorPath) {
  EXPECT_EQ(Call(ZK_REST_METHOD_GET, "/status/404"), 151);
  client.SetText(ZK_REST_PROP_X_ERROR_PATH, "/json/args/error");
  EXPECT_EQ(Call(ZK_REST_METHOD_GET, "/get?error=denied"), -1);
  EXPECT_EQ(client.LastError(), "\"denied\"");
  EXPECT_EQ(Call(ZK_REST_METHOD_GET, "/get?other=1"), 0) << client.LastError();
}

TEST_F(RestInterop, DigestAuthentication) {
  client.SetInt(ZK_REST_PROP_AUTH_SCHEME, 1);
  client.SetText(ZK_REST_PROP_USER, "ada");
  client.SetText(ZK_REST_PROP_PASSWORD, "lovelace");
  ASSERT_EQ(Call(ZK_REST_METHOD_GET, "/digest-auth/auth/ada/lovelace"), 0) << client.LastError();
  EXPECT_EQ(Text("/json/authenticated"), "true");
}

class JsonInterop : public ::testing::Test {
 protected:
  JsonInterop() : client(ZK_TEST_ENTRY_POINTS(JSON), JsonTextArg) {
    client.SetInt(ZK_JSON_PROP_TIMEOUT, 20);
  }
  void SetUp() override { ASSERT_FALSE(RestUrl().empty()) << "run through scripts/interop"; }
  int Call(int method, const std::string& path) {
    return client.CallText(method, RestUrl() + path);
  }
  std::string Text(const std::string& path) {
    EXPECT_EQ(client.SetText(ZK_JSON_PROP_X_PATH, path), 0) << path << ": " << client.LastError();
    return client.GetText(ZK_JSON_PROP_X_TEXT);
  }

  ComponentHarness client;
};

TEST_F(JsonInterop, GetParsesWhatPostLeavesAlone) {
  ASSERT_EQ(client.CallText(ZK_JSON_METHOD_CONFIG, "RequireJSONContentType=true"), 0);
  ASSERT_EQ(Call(ZK_JSON_METHOD_GET, "/get?author=Ada"), 0) << client.LastError();
  EXPECT_EQ(Text("/json/args/author"), "\"Ada\"");
  EXPECT_EQ(client.GetText(ZK_JSON_PROP_X_PARENT), "args");

  // An HTML reply is refused by its type and leaves the document readable.
  EXPECT_EQ(Call(ZK_JSON_METHOD_GET, "/html"), 10232);
  EXPECT_EQ(client.LastError().rfind("Server returned unexpected content type \"text/html", 0), 0u)
      << client.LastError();
  EXPECT_EQ(Text("/json/args/author"), "\"Ada\"");

  // The echo of a POST arrives but is not parsed.
  client.SetText(ZK_JSON_PROP_CONTENT_TYPE, "application/json");
  client.SetBytes(ZK_JSON_PROP_POST_DATA, "{\"q\": 7}");
  ASSERT_EQ(Call(ZK_JSON_METHOD_POST, "/post"), 0) << client.LastError();
  EXPECT_NE(client.GetBytes(ZK_JSON_PROP_TRANSFERRED_DATA).find("\"json\":{\"q\":7}"),
            std::string::npos)
      << client.GetBytes(ZK_JSON_PROP_TRANSFERRED_DATA);
  EXPECT_EQ(Text("/json/args/author"), "\"Ada\"");
}

TEST_F(JsonInterop, ErrorsAndTheErrorPath) {
  EXPECT_EQ(Call(ZK_JSON_METHOD_GET, "/status/404"), 151);
  client.SetText(ZK_JSON_PROP_X_ERROR_PATH, "/json/args/error");
  EXPECT_EQ(Call(ZK_JSON_METHOD_GET, "/get?error=denied"), -1);
  EXPECT_EQ(client.LastError(), "\"denied\"");
  EXPECT_EQ(client.GetText(ZK_JSON_PROP_X_ELEMENT), "error");
  EXPECT_EQ(Call(ZK_JSON_METHOD_GET, "/get?other=1"), 0) << client.LastError();
}

}  // namespace
}  // namespace zentrik::test

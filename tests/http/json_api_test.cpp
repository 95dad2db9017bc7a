// JSON through its public header, against the scripted peer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "http/http_test_peer.h"
#include "support/component_harness.h"
#include "support/json_events.h"
#include "zentrik/json.h"

namespace zentrik::test {
namespace {

const std::string kDoc =
    "{\"store\": {\"name\": \"Ada\", \"open\": true, \"items\": [1, 2.5, \"x\"]}}";

class JsonTest : public ::testing::Test {
 protected:
  JsonTest() : client(ZK_TEST_ENTRY_POINTS(JSON), JsonTextArg) {
    client.SetInt(ZK_JSON_PROP_TIMEOUT, 10);
  }
  std::string Url(const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(peer.port()) + path;
  }
  void Serve(const std::vector<std::string>& replies) { ServeHttpReplies(peer, requests, replies); }
  int Get(const std::string& path) { return client.CallText(ZK_JSON_METHOD_GET, Url(path)); }
  int Input(const std::string& text) { return client.CallText(ZK_JSON_METHOD_INPUT, text); }
  std::string Config(const std::string& setting) {
    std::string answer;
    client.CallText(ZK_JSON_METHOD_CONFIG, setting, &answer);
    return answer;
  }
  std::string Text(const std::string& path) {
    EXPECT_EQ(client.SetText(ZK_JSON_PROP_X_PATH, path), 0) << path;
    return client.GetText(ZK_JSON_PROP_X_TEXT);
  }
  // The parser's events as "B:name", "C:text", "E:name"; whitespace left out.
  std::vector<std::string> ParseEvents() {
    std::vector<std::string> out;
    for (const Event& e : client.events()) {
      if (e.id == ZK_JSON_EVENT_START_ELEMENT) out.push_back("B:" + e.Text(0));
      if (e.id == ZK_JSON_EVENT_CHARACTERS) out.push_back("C:" + e.Text(0));
      if (e.id == ZK_JSON_EVENT_END_ELEMENT) out.push_back("E:" + e.Text(0));
    }
    return out;
  }

  std::vector<std::string> requests;
  ScriptedPeer peer;
  ComponentHarness client;
};

TEST_F(JsonTest, GetParsesTheReplyAndSelectsNodes) {
  Serve({HttpReply("200 OK", "application/json; charset=utf-8", kDoc)});
  Config("RequireJSONContentType=true");
  ASSERT_EQ(Get("/doc"), 0) << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_EQ(requests.at(0).substr(0, 19), "GET /doc HTTP/1.1\r\n");
  const std::vector<std::string> events = {
      "B:json", "B:store", "B:name",  "C:\"Ada\"", "E:name",  "B:open",  "C:true",
      "E:open", "B:items", "B:",      "C:1",       "E:",      "B:",      "C:2.5",
      "E:",     "B:",      "C:\"x\"", "E:",        "E:items", "E:store", "E:json"};
  EXPECT_EQ(ParseEvents(), events);
  EXPECT_EQ(client.Count(ZK_JSON_EVENT_STATUS), 1);

  EXPECT_EQ(Text("/json/store/name"), "\"Ada\"");
  EXPECT_EQ(client.GetText(ZK_JSON_PROP_X_ELEMENT), "name");
  EXPECT_EQ(client.GetText(ZK_JSON_PROP_X_PARENT), "store");
  EXPECT_EQ(client.GetText(ZK_JSON_PROP_X_PATH), "/json/store/name");
  EXPECT_EQ(Text("/json/store/items/[2]"), "2.5");

  ASSERT_EQ(client.SetText(ZK_JSON_PROP_X_PATH, "/json/store"), 0);
  ASSERT_EQ(client.GetInt(ZK_JSON_PROP_X_CHILD_COUNT), 3);
  EXPECT_EQ(client.GetText(ZK_JSON_PROP_X_CHILD_NAME), "name");
  EXPECT_EQ(JSON_CheckIndex(client.object(), ZK_JSON_PROP_X_CHILD_NAME, 2), 0);
  EXPECT_EQ(client.GetText(ZK_JSON_PROP_X_SUB_TREE).substr(0, 9), "\"store\": ");
  EXPECT_EQ(client.GetText(ZK_JSON_PROP_X_PARENT), "json");

  // Child 3 of three: empty, 432, and CheckIndex says 280.
  ASSERT_EQ(client.SetText(ZK_JSON_PROP_X_PATH, "/json/store/items"), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(static_cast<intptr_t>(
                JSON_Get(client.object(), ZK_JSON_PROP_X_CHILD_TEXT, 3, nullptr)))),
            "");
  EXPECT_EQ(client.LastErrorCode(), 432);
  EXPECT_EQ(JSON_CheckIndex(client.object(), ZK_JSON_PROP_X_CHILD_TEXT, 3), 280);
  EXPECT_EQ(JSON_CheckIndex(client.object(), ZK_JSON_PROP_X_CHILD_TEXT, 2), 0);

  EXPECT_EQ(client.SetText(ZK_JSON_PROP_X_PATH, "/json/nothing"), 10233);
  EXPECT_EQ(client.LastError(), "Invalid XPath.");
}

TEST_F(JsonTest, FailedGetsKeepThePreviousDocument) {
  Serve({HttpReply("200 OK", "application/json", kDoc),
         HttpReply("200 OK", "text/plain", "{\"a\":1}"),
         HttpReply("404 Not Found", "application/json", "{\"a\":2}")});
  ASSERT_EQ(Get("/1"), 0) << client.LastError();
  Config("RequireJSONContentType=True");
  EXPECT_EQ(Config("RequireJSONContentType"), "True");
  EXPECT_EQ(Get("/2"), 10232);
  EXPECT_EQ(client.LastError(), "Server returned unexpected content type \"text/plain\".");
  EXPECT_EQ(Text("/json/store/open"), "true");
  client.events().clear();
  EXPECT_EQ(Get("/3"), 151);
  EXPECT_EQ(client.LastError().rfind("HTTP protocol error. ", 0), 0u) << client.LastError();
  EXPECT_TRUE(ParseEvents().empty());
  EXPECT_EQ(Text("/json/store/name"), "\"Ada\"");
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(JsonTest, PostSendsPostDataAndParsesNothing) {
  peer.Do([this](TestSocket& s) {
        std::string request;
        char c;
        while ((request.size() < 7 || request.substr(request.size() - 7) != "{\"q\":1}") &&
               s.Receive(&c, 1) == 1)
          request.push_back(c);
        requests.push_back(request);
      })
      .Send(HttpReply("201 Created", "application/json", "{\"id\":7}"))
      .Close();
  peer.Start();
  ASSERT_EQ(Input("{\"kept\":1}"), 0);
  client.events().clear();
  client.SetText(ZK_JSON_PROP_CONTENT_TYPE, "application/json");
  client.SetBytes(ZK_JSON_PROP_POST_DATA, "{\"q\":1}");
  ASSERT_EQ(client.CallText(ZK_JSON_METHOD_POST, Url("/new")), 0) << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  const std::string& sent = requests.at(0);
  EXPECT_EQ(sent.rfind("POST /new HTTP/1.1\r\n", 0), 0u);
  EXPECT_NE(sent.find("Content-Type: application/json\r\n"), std::string::npos);
  EXPECT_NE(sent.find("Content-Length: 7\r\n"), std::string::npos);
  EXPECT_EQ(client.GetBytes(ZK_JSON_PROP_TRANSFERRED_DATA), "{\"id\":7}");
  EXPECT_TRUE(ParseEvents().empty());
  EXPECT_EQ(Text("/json/kept"), "1");
}

TEST_F(JsonTest, SyntaxErrorsAndCutDocuments) {
  struct Case {
    const char* text;
    int code;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"{\"a\":1,]", 10232, {"B:json", "B:a", "C:1", "E:a"}},
      // Ends inside its outermost container: a failure, but what was read stays.
      {"{\"a\":[1", 10232, {"B:json", "B:a", "B:"}},
      {"[1]", 0, {"B:json", "B:", "C:1", "E:", "E:json"}},
      {"([1])", 0, {"B:json", "B:", "C:1", "E:", "E:json"}},
  };
  for (const Case& c : cases) {
    client.events().clear();
    EXPECT_EQ(Input(c.text), c.code) << c.text;
    if (c.code != 0) {
      EXPECT_EQ(client.LastError(), "Invalid JSON markup.") << c.text;
    }
    EXPECT_EQ(ParseEvents(), c.events) << c.text;
  }
  // Input that holds no document fails as such, and a path then says why there is no tree.
  for (const char* text : {"", " ", "\r\n\t", "("}) {
    ASSERT_EQ(Input("[1]"), 0);
    EXPECT_EQ(Input(text), 10232) << text;
    EXPECT_EQ(client.LastError(), "Invalid JSON markup: the input holds no JSON object or array.");
    EXPECT_EQ(client.SetText(ZK_JSON_PROP_X_PATH, "/json"), 10234);
    EXPECT_EQ(client.LastError(), "DOM tree unavailable: no JSON document was parsed.");
  }
  ASSERT_EQ(Input("{\"a\":[1, 2"), 10232);
  EXPECT_EQ(Text("/json/a/[1]"), "1");
  EXPECT_EQ(client.Count(ZK_JSON_EVENT_ERROR), 0);
}

TEST_F(JsonTest, ABodyCutByTheLimitIsNoError) {
  Serve({HttpReply("200 OK", "application/json", kDoc)});
  int64_t limit = 30;
  JSON_Set(client.object(), ZK_JSON_PROP_TRANSFERRED_DATA_LIMIT, 0,
           static_cast<int64_t>(reinterpret_cast<intptr_t>(&limit)), 0);
  EXPECT_EQ(Get("/doc"), 0) << client.LastError();
  EXPECT_EQ(client.GetBytes(ZK_JSON_PROP_TRANSFERRED_DATA), kDoc.substr(0, 30));
  EXPECT_EQ(Text("/json/store/name"), "\"Ada\"");
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(JsonTest, TheErrorPath) {
  struct Case {
    const char* path;
    int code;
  };
  const std::string doc = "{\"error\": {\"message\": \"no such user\"}, \"data\": 1}";
  for (const Case& c :
       {Case{"/json/error/message", -1}, Case{".", 0}, Case{"/json/none", 0}, Case{"", 0}}) {
    client.SetText(ZK_JSON_PROP_X_ERROR_PATH, c.path);
    EXPECT_EQ(Input(doc), c.code) << c.path;
  }
  client.SetText(ZK_JSON_PROP_X_ERROR_PATH, "/json/error/message");
  ASSERT_EQ(Input(doc), -1);
  EXPECT_EQ(client.LastError(), "\"no such user\"");
  EXPECT_EQ(client.GetText(ZK_JSON_PROP_X_ELEMENT), "message");
  // Without a tree the error path is not looked for, and nothing can be selected.
  client.SetInt(ZK_JSON_PROP_BUILD_DOM, 0);
  client.events().clear();
  EXPECT_EQ(Input(doc), 0);
  // The names of closed values come from the tree, so without one they are empty.
  EXPECT_EQ(ParseEvents(),
            (std::vector<std::string>{"B:json", "B:error", "B:message", "C:\"no such user\"",
                                      "E:", "E:", "B:data", "C:1", "E:", "E:"}));
  EXPECT_EQ(client.GetInt(ZK_JSON_PROP_X_CHILD_COUNT), 0);
  EXPECT_EQ(client.SetText(ZK_JSON_PROP_X_PATH, "/json"), 10234);
}

TEST_F(JsonTest, EventsMayReadButNotDisturbTheParse) {
  std::vector<int> codes;
  client.OnEvent([&](const Event& e) {
    if (e.id != ZK_JSON_EVENT_START_ELEMENT || e.Text(0) != "b") return;
    codes.push_back(Input("[2]"));
    codes.push_back(client.Call(ZK_JSON_METHOD_RESET));
    codes.push_back(client.CallText(ZK_JSON_METHOD_GET, "http://127.0.0.1:1/"));
    codes.push_back(client.CallText(ZK_JSON_METHOD_PARSE_FILE, "none.json"));
    codes.push_back(client.SetBytes(ZK_JSON_PROP_TRANSFERRED_DATA, "x"));
    codes.push_back(client.SetText(ZK_JSON_PROP_X_PATH, "/json/a"));
  });
  client.SetBytes(ZK_JSON_PROP_TRANSFERRED_DATA, "kept");
  ASSERT_EQ(Input("{\"a\":1,\"b\":2}"), 0) << client.LastError();
  EXPECT_EQ(codes, (std::vector<int>{143, 143, 143, 143, 143, 0}));
  EXPECT_EQ(client.GetBytes(ZK_JSON_PROP_TRANSFERRED_DATA), "kept");
  EXPECT_EQ(Text("/json/b"), "2");
}

TEST_F(JsonTest, CacheContentDropsOnlyTheKeptInput) {
  ASSERT_EQ(Input("{\"a\": {\"b\": 7}}"), 0) << client.LastError();
  ASSERT_EQ(client.SetText(ZK_JSON_PROP_X_PATH, "/json/a"), 0);
  EXPECT_NE(client.GetText(ZK_JSON_PROP_X_SUB_TREE).find("{\"b\": 7}"), std::string::npos);
  EXPECT_EQ(client.CallText(ZK_JSON_METHOD_CONFIG, "CacheContent=false"), 0);
  EXPECT_EQ(Config("CacheContent"), "0");
  EXPECT_EQ(client.GetText(ZK_JSON_PROP_X_SUB_TREE), "");
  EXPECT_EQ(client.GetText(ZK_JSON_PROP_X_ELEMENT), "a");
  EXPECT_EQ(client.GetInt(ZK_JSON_PROP_X_CHILD_COUNT), 1);
  EXPECT_EQ(Text("/json/a/b"), "7");
}

TEST_F(JsonTest, DefaultsFilesAndReset) {
  EXPECT_EQ(client.GetText(ZK_JSON_PROP_CONTENT_TYPE), "text/xml");
  EXPECT_EQ(client.GetInt(ZK_JSON_PROP_PROXY_PORT), 80);
  EXPECT_TRUE(client.GetInt(ZK_JSON_PROP_BUILD_DOM));
  EXPECT_EQ(Config("CacheContent"), "1");
  EXPECT_EQ(Config("RequireJSONContentType"), "False");

  const char* dir = std::getenv("TEMP");
  if (!dir) dir = std::getenv("TMPDIR");
  const std::string path = std::string(dir ? dir : "/tmp") + "/zentrik_json_test.json";
  {
    std::ofstream out(path, std::ios::binary);
    out << "{\"f\": [true]}";
  }
  EXPECT_EQ(client.CallText(ZK_JSON_METHOD_PARSE_FILE, path), 0) << client.LastError();
  EXPECT_EQ(Text("/json/f/[1]"), "true");
  std::remove(path.c_str());
  EXPECT_EQ(client.CallText(ZK_JSON_METHOD_PARSE_FILE, path), 302);
  EXPECT_EQ(client.LastError(), "Can't open file for reading.");

  client.SetText(ZK_JSON_PROP_CONTENT_TYPE, "application/json");
  client.SetText(ZK_JSON_PROP_X_ERROR_PATH, "/json/e");
  EXPECT_EQ(client.Call(ZK_JSON_METHOD_RESET), 0);
  EXPECT_EQ(client.GetText(ZK_JSON_PROP_CONTENT_TYPE), "text/xml");
  EXPECT_EQ(client.GetText(ZK_JSON_PROP_X_ERROR_PATH), "");
  EXPECT_EQ(client.SetText(ZK_JSON_PROP_X_PATH, "/json"), 10234);
}

// An object without a callback raises nothing, so it builds its tree without making events:
// the tree must read as that of an object whose events are delivered.
TEST_F(JsonTest, AnObjectWithoutACallbackBuildsTheSameTree) {
  const std::string doc =
      "{\"a\": [1, -2.5e3, \"x\\\"y\", [], {}, [true, null]], \"k\\\"ey\": {\"n\": false},"
      " \"e\": \"\\u0041\", \"m\": {\"p\": {\"q\": \"deep\"}}}";
  ASSERT_EQ(Input(doc), 0) << client.LastError();
  zk_object* quiet = JSON_Create(nullptr, nullptr);
  int64_t text[1] = {static_cast<int64_t>(reinterpret_cast<intptr_t>(doc.c_str()))};
  int lengths[2] = {0, 0};
  ASSERT_EQ(JSON_Do(quiet, ZK_JSON_METHOD_INPUT, 1, text, lengths), 0);
  auto read = [](zk_object* o, int id) {
    return std::string(
        reinterpret_cast<const char*>(static_cast<intptr_t>(JSON_Get(o, id, 0, nullptr))));
  };
  for (const char* path :
       {"/json", "/json/a", "/json/a/[2]", "/json/a/[3]", "/json/a/[4]", "/json/a/[5]",
        "/json/a/[6]/[2]", "/json/k\"ey/n", "/json/e", "/json/m/p/q"}) {
    ASSERT_EQ(client.SetText(ZK_JSON_PROP_X_PATH, path), 0) << path;
    ASSERT_EQ(JSON_Set(quiet, ZK_JSON_PROP_X_PATH, 0,
                       static_cast<int64_t>(reinterpret_cast<intptr_t>(path)), 0),
              0)
        << path;
    EXPECT_EQ(read(quiet, ZK_JSON_PROP_X_TEXT), client.GetText(ZK_JSON_PROP_X_TEXT)) << path;
    EXPECT_EQ(read(quiet, ZK_JSON_PROP_X_ELEMENT), client.GetText(ZK_JSON_PROP_X_ELEMENT)) << path;
    EXPECT_EQ(read(quiet, ZK_JSON_PROP_X_SUB_TREE), client.GetText(ZK_JSON_PROP_X_SUB_TREE))
        << path;
    EXPECT_EQ(JSON_Get(quiet, ZK_JSON_PROP_X_CHILD_COUNT, 0, nullptr),
              client.GetInt(ZK_JSON_PROP_X_CHILD_COUNT))
        << path;
  }
  EXPECT_EQ(read(quiet, ZK_JSON_PROP_X_TEXT), "\"deep\"");
  JSON_Destroy(quiet);
}

// A handler gets each text as a copy of its own: writing over it changes neither the parse nor
// the tree. Asked again in UTF-16, an event comes back with its id + 10000 and the same text,
// a value with its length, short and long texts alike.
TEST_F(JsonTest, EventTextsAreTheHandlersOwnAndComeAgainInUtf16) {
  struct Seen {
    bool scribble = true;  // writes over each text, or else asks for it again in UTF-16
    std::vector<std::string> narrow;
    std::vector<std::string> wide;  // the UTF-16 texts, narrowed back for the comparison
  } seen;
  auto callback = [](void* context, int id, int count, int64_t* values, int* lengths) -> int {
    auto& s = *static_cast<Seen*>(context);
    if (id == ZK_JSON_EVENT_CHARACTERS + ZK_WIDE || id == ZK_JSON_EVENT_START_ELEMENT + ZK_WIDE) {
      const auto* w = reinterpret_cast<const char16_t*>(static_cast<intptr_t>(values[0]));
      std::string text;
      for (size_t i = 0; w[i] != 0; ++i) text += static_cast<char>(w[i]);
      s.wide.push_back(std::to_string(id) + ":" + text + "/" + std::to_string(lengths[0]));
      return 0;
    }
    if (id != ZK_JSON_EVENT_CHARACTERS && id != ZK_JSON_EVENT_START_ELEMENT) return 0;
    EXPECT_EQ(count, 1);
    auto* text = reinterpret_cast<char*>(static_cast<intptr_t>(values[0]));
    s.narrow.push_back(std::to_string(id) + ":" + text + "/" + std::to_string(lengths[0]));
    if (!s.scribble) return ZK_EVENT_RETRY_WIDE;
    for (char* c = text; *c != 0; ++c) *c = '#';
    return 0;
  };
  const std::string long_text(300, 'v');
  const std::string quoted = "\"" + long_text + "\"";
  const std::string doc = "{\"key\": " + quoted + ", \"n\": 12}";
  zk_object* object = JSON_Create(callback, &seen);
  int64_t text[1] = {static_cast<int64_t>(reinterpret_cast<intptr_t>(doc.c_str()))};
  int lengths[2] = {0, 0};
  ASSERT_EQ(JSON_Do(object, ZK_JSON_METHOD_INPUT, 1, text, lengths), 0);
  const char* path = "/json/key";
  ASSERT_EQ(JSON_Set(object, ZK_JSON_PROP_X_PATH, 0,
                     static_cast<int64_t>(reinterpret_cast<intptr_t>(path)), 0),
            0);
  EXPECT_EQ(reinterpret_cast<const char*>(
                static_cast<intptr_t>(JSON_Get(object, ZK_JSON_PROP_X_TEXT, 0, nullptr))),
            quoted);

  seen.scribble = false;
  seen.narrow.clear();
  ASSERT_EQ(JSON_Do(object, ZK_JSON_METHOD_INPUT, 1, text, lengths), 0);
  const std::string c = std::to_string(ZK_JSON_EVENT_CHARACTERS) + ":";
  const std::string b = std::to_string(ZK_JSON_EVENT_START_ELEMENT) + ":";
  const std::string cw = std::to_string(ZK_JSON_EVENT_CHARACTERS + ZK_WIDE) + ":";
  const std::string bw = std::to_string(ZK_JSON_EVENT_START_ELEMENT + ZK_WIDE) + ":";
  EXPECT_EQ(seen.narrow, (std::vector<std::string>{b + "json/0", b + "key/0", c + quoted + "/302",
                                                   b + "n/0", c + "12/2"}));
  EXPECT_EQ(seen.wide, (std::vector<std::string>{bw + "json/0", bw + "key/0", cw + quoted + "/302",
                                                 bw + "n/0", cw + "12/2"}));
  JSON_Destroy(object);
}

}  // namespace
}  // namespace zentrik::test

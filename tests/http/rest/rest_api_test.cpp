// REST through its public header, against the scripted peer.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "http/http_test_peer.h"
#include "support/component_harness.h"
#include "support/rest_events.h"
#include "zentrik/rest.h"

namespace zentrik::test {
namespace {

// Has a prefixed root, an empty-element tag, a comment and an element that an error path can name,
// so several tests can use the same document.
const std::string kXml =
    "<?xml version=\"1.0\"?><r:feed xmlns:r=\"urn:r\" id=\"7\"><item n=\"1\">one</item>"
    "<item n=\"2\"/><!--c--><error code=\"E1\">denied</error></r:feed>";
const std::string kJson = "{\"user\": {\"name\": \"Ada\", \"tags\": [1, 2]}}";

// Each test gets a new peer and client. Members are destroyed in reverse order, so requests, which
// the peer's script is given to fill, outlives both. A test that uses the peer lists its replies
// with Serve first, in the order of the calls to come, and expects an empty text from
// peer.Finish() after them.
class RestTest : public ::testing::Test {
 protected:
  RestTest() : client(ZK_TEST_ENTRY_POINTS(REST), RestTextArg) {
    client.SetInt(ZK_REST_PROP_TIMEOUT, 10);
  }
  std::string Url(const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(peer.port()) + path;
  }
  void Serve(const std::vector<std::string>& replies) { ServeHttpReplies(peer, requests, replies); }
  int Call(int method, const std::string& path) { return client.CallText(method, Url(path)); }
  // A bare name reads a setting and name=value writes it. The result code is dropped, so a refused
  // setting shows only through a later answer that differs.
  std::string Config(const std::string& setting) {
    std::string answer;
    client.CallText(ZK_REST_METHOD_CONFIG, setting, &answer);
    return answer;
  }
  // Moves the client's current element, so reads of the element, its children and its attributes
  // that follow refer to path. The check is an EXPECT because the ASSERT macros return without a
  // value and do not compile in a function that has a result.
  std::string Select(const std::string& path) {
    EXPECT_EQ(client.SetText(ZK_REST_PROP_X_PATH, path), 0) << path << ": " << client.LastError();
    return client.GetText(ZK_REST_PROP_X_TEXT);
  }
  // Goes to REST_Get directly to pass an index. A null result becomes "", so a bad index and an
  // empty text look alike here; tests tell them apart with LastErrorCode or REST_CheckIndex.
  std::string Indexed(int id, int index) {
    const auto p = reinterpret_cast<const char*>(
        static_cast<intptr_t>(REST_Get(client.object(), id, index, nullptr)));
    return p ? p : "";
  }
  // The document events as short texts: "<qname|local|ns|empty", ">...", "C:text".
  std::vector<std::string> DocumentEvents() {
    std::vector<std::string> out;
    for (const Event& e : client.events()) {
      const bool element = e.id == ZK_REST_EVENT_START_ELEMENT || e.id == ZK_REST_EVENT_END_ELEMENT;
      // Takes the event's parameters in the order 1, 2, 0, then appends the empty-element flag:
      // the start of the r:feed root gives "<feed|r:feed|urn:r|0". Events of other kinds, such as
      // prefix mappings, are left out of the list.
      const std::string tag =
          element ? e.Text(1) + "|" + e.Text(2) + "|" + e.Text(0) + "|" : std::string();
      if (e.id == ZK_REST_EVENT_START_ELEMENT) out.push_back("<" + tag + std::to_string(e.Int(3)));
      if (e.id == ZK_REST_EVENT_END_ELEMENT) out.push_back(">" + tag + std::to_string(e.Int(3)));
      if (e.id == ZK_REST_EVENT_CHARACTERS) out.push_back("C:" + e.Text(0));
      if (e.id == ZK_REST_EVENT_COMMENT) out.push_back("!" + e.Text(0));
    }
    return out;
  }

  std::vector<std::string> requests;
  ScriptedPeer peer;
  ComponentHarness client;
};

TEST_F(RestTest, AnXmlReplyRaisesItsEventsAndStaysReadable) {
  Serve({HttpReply("200 OK", "application/atom+xml", kXml)});
  std::vector<int> attrs_while_starting;
  // Runs in the middle of the parse and reads the attributes of the element that is just starting.
  // All four counts are 1: on r:feed only id counts, since xmlns:r is raised as a prefix mapping
  // instead.
  client.OnEvent([&](const Event& e) {
    if (e.id == ZK_REST_EVENT_START_ELEMENT)
      attrs_while_starting.push_back(client.GetInt(ZK_REST_PROP_X_ATTR_COUNT));
  });
  ASSERT_EQ(Call(ZK_REST_METHOD_GET, "/feed"), 0) << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  // rfind with position 0 tests for a prefix: it can match at the very start only, and then
  // returns 0.
  EXPECT_EQ(requests.at(0).rfind("GET /feed HTTP/1.1\r\n", 0), 0u);
  const std::vector<std::string> events = {"<feed|r:feed|urn:r|0",
                                           "<item|item||0",
                                           "C:one",
                                           ">item|item||0",
                                           "<item|item||1",
                                           ">item|item||1",
                                           "!c",
                                           "<error|error||0",
                                           "C:denied",
                                           ">error|error||0",
                                           ">feed|r:feed|urn:r|0"};
  EXPECT_EQ(DocumentEvents(), events);
  EXPECT_EQ(attrs_while_starting, (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(client.Count(ZK_REST_EVENT_START_PREFIX_MAPPING), 1);

  // No element is current until a path is selected.
  EXPECT_EQ(client.GetText(ZK_REST_PROP_X_ELEMENT), "");
  EXPECT_EQ(client.GetInt(ZK_REST_PROP_X_CHILD_COUNT), 0);

  // A path may leave out the prefix: /feed finds r:feed. The text is empty because "one" and
  // "denied" belong to the children, not to the root itself.
  EXPECT_EQ(Select("/feed"), "");
  EXPECT_EQ(client.GetText(ZK_REST_PROP_X_ELEMENT), "r:feed");
  EXPECT_EQ(client.GetText(ZK_REST_PROP_X_NAMESPACE), "urn:r");
  EXPECT_EQ(client.GetText(ZK_REST_PROP_X_PREFIX), "r");
  EXPECT_EQ(client.GetInt(ZK_REST_PROP_NAMESPACE_COUNT), 1);
  EXPECT_EQ(Indexed(ZK_REST_PROP_NAMESPACE_PREFIX, 0), "r");
  EXPECT_EQ(Indexed(ZK_REST_PROP_NAMESPACE_URI, 0), "urn:r");
  // The two items and the error element count; the comment between them does not.
  ASSERT_EQ(client.GetInt(ZK_REST_PROP_X_CHILD_COUNT), 3);
  EXPECT_EQ(Indexed(ZK_REST_PROP_X_CHILD_NAME, 2), "error");
  EXPECT_EQ(Indexed(ZK_REST_PROP_X_CHILD_TEXT, 0), "one");
  EXPECT_EQ(Indexed(ZK_REST_PROP_X_CHILD_NAMESPACE, 1), "");
  // Valid indexes are 0 to 2. A read beyond them gives no text and leaves 432 as the last error,
  // while REST_CheckIndex answers such an index with 280.
  EXPECT_EQ(Indexed(ZK_REST_PROP_X_CHILD_NAME, 5), "");
  EXPECT_EQ(client.LastErrorCode(), 432);
  EXPECT_EQ(REST_CheckIndex(client.object(), ZK_REST_PROP_X_CHILD_NAME, 3), 280);
  EXPECT_EQ(REST_CheckIndex(client.object(), ZK_REST_PROP_X_CHILD_TEXT, 2), 0);

  std::string value;
  // Attribute names match regardless of case, so "ID" finds id. An unknown name returns 107 and
  // empties value, which still held "7" from this call.
  EXPECT_EQ(client.CallText(ZK_REST_METHOD_ATTR, "ID", &value), 0);
  EXPECT_EQ(value, "7");
  EXPECT_EQ(client.CallText(ZK_REST_METHOD_ATTR, "missing", &value), 107);
  EXPECT_EQ(value, "");

  // Positions in a path count from 1 but child indexes from 0, so item[2] is the child with index
  // 1.
  EXPECT_EQ(Select("/feed/item[2]"), "");
  EXPECT_EQ(client.GetInt(ZK_REST_PROP_X_CHILD_COUNT), 0);  // an empty-element tag
  // The parent is given without its prefix, although the element property named the same element
  // "r:feed".
  EXPECT_EQ(client.GetText(ZK_REST_PROP_X_PARENT), "feed");
  EXPECT_EQ(client.GetText(ZK_REST_PROP_X_SUB_TREE), "<item n=\"2\"/>");
  EXPECT_EQ(Indexed(ZK_REST_PROP_X_ATTR_NAME, 0), "n");
  EXPECT_EQ(Indexed(ZK_REST_PROP_X_ATTR_VALUE, 0), "2");
  EXPECT_EQ(Indexed(ZK_REST_PROP_X_ATTR_VALUE, 1), "");
  EXPECT_EQ(client.LastErrorCode(), 432);
  EXPECT_EQ(REST_CheckIndex(client.object(), ZK_REST_PROP_X_ATTR_NAME, 1), 280);
  // A step with a position and no name counts children of any name, so [1] is the first item. Read
  // back, the path shows the root with its prefix and keeps the position as it was written.
  EXPECT_EQ(Select("/feed/[1]"), "one");
  EXPECT_EQ(client.GetText(ZK_REST_PROP_X_PATH), "/r:feed/[1]");

  // The two codes tell how far the path got: 209 when the root does not match, 208 when the root
  // matches but nothing is found below it.
  EXPECT_EQ(client.SetText(ZK_REST_PROP_X_PATH, "/other"), 209);
  EXPECT_EQ(client.SetText(ZK_REST_PROP_X_PATH, "/feed/none"), 208);
}

TEST_F(RestTest, AJsonReplyUsesTheSameEvents) {
  Serve({HttpReply("200 OK", "application/json; charset=utf-8", kJson)});
  ASSERT_EQ(Call(ZK_REST_METHOD_GET, "/u"), 0) << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  // JSON is turned into elements: the whole value sits under an added root named json, members
  // carry their names and array items an empty one. Strings keep their quotes, while the qualified
  // name and namespace stay empty. A test that compares text therefore has to expect the quotes
  // too.
  const std::vector<std::string> events = {"<json|||0", "<user|||0", "<name|||0", "C:\"Ada\"",
                                           ">name|||0", "<tags|||0", "<|||0",     "C:1",
                                           ">|||0",     "<|||0",     "C:2",       ">|||0",
                                           ">tags|||0", ">user|||0", ">json|||0"};
  EXPECT_EQ(DocumentEvents(), events);

  EXPECT_EQ(Select("/json/user/name"), "\"Ada\"");
  EXPECT_EQ(client.GetText(ZK_REST_PROP_X_ELEMENT), "name");
  EXPECT_EQ(client.GetText(ZK_REST_PROP_X_PARENT), "user");
  EXPECT_EQ(client.GetText(ZK_REST_PROP_X_PATH), "/json/user/name");
  EXPECT_EQ(Select("/json/user/tags"), "");
  EXPECT_EQ(client.GetInt(ZK_REST_PROP_X_CHILD_COUNT), 2);
  EXPECT_EQ(Indexed(ZK_REST_PROP_X_CHILD_TEXT, 1), "2");
  // The subtree is a stretch of the reply as received: it starts right after the comma, so the
  // blank and the member's own name belong to it.
  EXPECT_EQ(client.GetText(ZK_REST_PROP_X_SUB_TREE), " \"tags\": [1, 2]");
  // Not keeping the text drops what was kept, not the tree.
  Config("CacheContent=no");
  // The word written is not stored as such: "no" is read back as "0".
  EXPECT_EQ(Config("CacheContent"), "0");
  EXPECT_EQ(client.GetText(ZK_REST_PROP_X_SUB_TREE), "");
  EXPECT_EQ(Indexed(ZK_REST_PROP_X_CHILD_TEXT, 0), "1");

  // JSON has no attributes or namespaces: reads fail with 432, CheckIndex always with 280.
  EXPECT_EQ(client.GetInt(ZK_REST_PROP_X_ATTR_COUNT), 0);
  EXPECT_EQ(Indexed(ZK_REST_PROP_X_ATTR_NAME, 0), "");
  EXPECT_EQ(client.LastErrorCode(), 432);
  EXPECT_EQ(Indexed(ZK_REST_PROP_NAMESPACE_URI, 0), "");
  EXPECT_EQ(client.LastErrorCode(), 432);
  for (int id : {ZK_REST_PROP_X_ATTR_NAME, ZK_REST_PROP_X_ATTR_VALUE, ZK_REST_PROP_NAMESPACE_URI})
    EXPECT_EQ(REST_CheckIndex(client.object(), id, 0), 280) << id;
  // Starts as "x" so that the empty answer is seen to be written. For JSON the call succeeds with
  // an empty text, where the XML document answered 107 for an unknown name.
  std::string value = "x";
  EXPECT_EQ(client.CallText(ZK_REST_METHOD_ATTR, "a", &value), 0);
  EXPECT_EQ(value, "");

  // For JSON an empty path, a lone dot and a path that finds nothing share one code, unlike the
  // separate 208 and 209 of XML.
  for (const char* path : {"", ".", "/json/none"}) {
    EXPECT_EQ(client.SetText(ZK_REST_PROP_X_PATH, path), 10233) << path;
    EXPECT_EQ(client.LastError(), "Invalid XPath.");
  }
  // Validate off turns the XML tree off only: BuildDOM still reads the JSON setting.
  client.SetInt(ZK_REST_PROP_VALIDATE, 0);
  // Compare DefaultsSettingsAndReset, where the same write without a JSON reply before it turns
  // BuildDOM off.
  EXPECT_TRUE(client.GetInt(ZK_REST_PROP_BUILD_DOM));
}

TEST_F(RestTest, TheContentTypeChoosesTheParser) {
  struct Case {
    const char* type;
    std::string body;
    std::vector<std::string> events;
  };
  // The explicit lengths keep the bytes behind an embedded NUL, where a plain literal would end.
  // Plain text reaches its event whole, NUL included, while the XML and JSON parsers stop there:
  // "<b/>" and "[8" raise nothing. Type names are compared with their case, so application/JSON is
  // treated as plain text, and application/xml+json goes to the XML parser.
  const Case cases[] = {
      {"text/plain", std::string("a<b>\0c", 6), {std::string("C:a<b>\0c", 8)}},
      {"application/JSON", "[1]", {"C:[1]"}},
      {"application/xml+json", "<a>x</a>", {"<a|a||0", "C:x", ">a|a||0"}},
      {"text/xml", std::string("<a>x</a>\0<b/>", 13), {"<a|a||0", "C:x", ">a|a||0"}},
      {"application/json",
       std::string("[7]\0[8", 6),
       {"<json|||0", "<|||0", "C:7", ">|||0", ">json|||0"}},
      // Stops inside an element: no end-of-input step, so no error and no pending text.
      {"text/xml", "<a><b>x", {"<a|a||0", "<b|b||0"}},
  };
  std::vector<std::string> replies;
  for (const Case& c : cases) replies.push_back(HttpReply("200 OK", c.type, c.body));
  Serve(replies);
  for (const Case& c : cases) {
    // The harness gathers events across calls, so without clearing, a case would also be compared
    // with the events of the cases before it.
    client.events().clear();
    EXPECT_EQ(Call(ZK_REST_METHOD_GET, "/"), 0) << c.type << ": " << client.LastError();
    EXPECT_EQ(DocumentEvents(), c.events) << c.type;
  }
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(RestTest, AReplyNestedPastTheParsersBoundFailsAsSuch) {
  std::string body;
  // Three hundred open elements pass the bound of 256: that many start events are raised and the
  // next level fails the call. Missing end tags alone would not, as a reply that stops inside an
  // element returns 0.
  for (int i = 0; i < 300; ++i) body += "<e>";
  Serve({HttpReply("200 OK", "text/xml", body)});
  EXPECT_EQ(Call(ZK_REST_METHOD_GET, "/"), ZK_ERR_LIMIT_REACHED);
  EXPECT_EQ(client.LastError(), "Elements nested too deeply: the limit is 256 levels.");
  EXPECT_EQ(client.Count(ZK_REST_EVENT_START_ELEMENT), 256);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(RestTest, TheErrorPath) {
  const std::string json = "{\"error\": {\"message\": \"no such user\"}}";
  Serve({HttpReply("200 OK", "text/xml", kXml), HttpReply("200 OK", "text/xml", kXml),
         HttpReply("200 OK", "application/json", json),
         HttpReply("200 OK", "application/json", json),
         HttpReply("200 OK", "text/xml", "<r><e/></r>")});
  // An element found at the error path turns a 200 reply into a failure: the call returns -1, the
  // element's text becomes the error text and the element is left selected. When the path finds
  // nothing, the call returns 0.
  client.SetText(ZK_REST_PROP_X_ERROR_PATH, "/feed/error");
  EXPECT_EQ(Call(ZK_REST_METHOD_GET, "/1"), -1);
  EXPECT_EQ(client.LastError(), "denied");
  EXPECT_EQ(client.GetText(ZK_REST_PROP_X_ELEMENT), "error");
  client.SetText(ZK_REST_PROP_X_ERROR_PATH, "/feed/absent");
  EXPECT_EQ(Call(ZK_REST_METHOD_GET, "/2"), 0);
  client.SetText(ZK_REST_PROP_X_ERROR_PATH, "/json/error/message");
  EXPECT_EQ(Call(ZK_REST_METHOD_GET, "/3"), -1);
  // The quotes are part of the error text, because JSON strings keep them as element text.
  EXPECT_EQ(client.LastError(), "\"no such user\"");
  // A lone dot is an invalid path when it is selected on JSON; as the error path it merely finds
  // nothing, and the call succeeds.
  client.SetText(ZK_REST_PROP_X_ERROR_PATH, ".");
  EXPECT_EQ(Call(ZK_REST_METHOD_GET, "/4"), 0);
  // An error element without text: the call still fails, with the code's own text.
  client.SetText(ZK_REST_PROP_X_ERROR_PATH, "/r/e");
  EXPECT_EQ(Call(ZK_REST_METHOD_GET, "/5"), -1);
  EXPECT_EQ(client.LastErrorCode(), -1);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(RestTest, CutJsonFailsUnlessTheLimitCutIt) {
  Serve({HttpReply("200 OK", "application/json", "{\"a\": [1, 2"),
         HttpReply("200 OK", "application/json", " \r\n"),
         HttpReply("200 OK", "application/json", kJson)});
  // The body ends inside the array, and no limit explains it, so the call fails; yet no Error
  // event is raised for it.
  EXPECT_EQ(Call(ZK_REST_METHOD_GET, "/1"), 10232);
  EXPECT_EQ(client.LastError(), "Invalid JSON markup.");
  EXPECT_EQ(Select("/json/a/[1]"), "1");  // the partial tree stays
  EXPECT_EQ(client.Count(ZK_REST_EVENT_ERROR), 0);
  // A body of nothing but blanks counts as empty, not as cut JSON.
  EXPECT_EQ(Call(ZK_REST_METHOD_GET, "/2"), 0);
  // Twenty-six bytes end just after the quote that opens the name "tags". The text is no valid
  // JSON, but the limit made the cut, so the call returns 0 and the members read before it can be
  // selected.
  int64_t limit = 26;
  // The limit is a 64-bit number handed over by address, so the variable has to exist while
  // REST_Set runs.
  REST_Set(client.object(), ZK_REST_PROP_TRANSFERRED_DATA_LIMIT, 0,
           static_cast<int64_t>(reinterpret_cast<intptr_t>(&limit)), 0);
  EXPECT_EQ(Call(ZK_REST_METHOD_GET, "/3"), 0) << client.LastError();
  EXPECT_EQ(client.GetBytes(ZK_REST_PROP_TRANSFERRED_DATA), kJson.substr(0, 26));
  EXPECT_EQ(Select("/json/user/name"), "\"Ada\"");
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(RestTest, HandlersMayReadButNotDisturbTheParse) {
  Serve({HttpReply("200 OK", "text/xml", "<a><b>1</b><c>2</c></a>")});
  std::vector<int> codes;
  std::string element;
  client.OnEvent([&](const Event& e) {
    // By the start of c the element b is closed and already in the tree, which is why it can be
    // selected while the rest of the document is still to come.
    if (e.id != ZK_REST_EVENT_START_ELEMENT || e.Text(1) != "c") return;
    // Calls that would begin another transfer or clear the client are refused with 143 while the
    // parse runs. The refusal replaces the result a connection attempt would give, so nothing has
    // to listen on port 1.
    for (int method :
         {ZK_REST_METHOD_GET, ZK_REST_METHOD_POST, ZK_REST_METHOD_PUT, ZK_REST_METHOD_DELETE})
      codes.push_back(client.CallText(method, "http://127.0.0.1:1/"));
    codes.push_back(client.Call(ZK_REST_METHOD_RESET));
    // Selecting is allowed in a handler and gives the last code in the list, 0, after the five
    // refusals.
    codes.push_back(client.SetText(ZK_REST_PROP_X_PATH, "/a/b"));
    element = client.GetText(ZK_REST_PROP_X_TEXT);
  });
  ASSERT_EQ(Call(ZK_REST_METHOD_GET, "/"), 0) << client.LastError();
  EXPECT_EQ(codes, (std::vector<int>{143, 143, 143, 143, 143, 0}));
  EXPECT_EQ(element, "1");
  // c is found with its own text, so the handler's move to b did not change where the parser went
  // on adding.
  EXPECT_EQ(Select("/a/c"), "2");
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(RestTest, PostPutAndDelete) {
  Serve({HttpReply("201 Created", "text/xml", "<id>9</id>"),
         HttpReply("200 OK", "text/xml", "<ok/>"), HttpReply("200 OK", "text/xml", "<gone/>"),
         HttpReply("404 Not Found", "text/xml", "<x/>")});
  // Set once, before the Post; the request has to end with exactly these six bytes, which is
  // checked on the recorded request further down.
  client.SetBytes(ZK_REST_PROP_POST_DATA, "<new/>");
  ASSERT_EQ(Call(ZK_REST_METHOD_POST, "/items"), 0) << client.LastError();
  EXPECT_EQ(Select("/id"), "9");
  ASSERT_EQ(Call(ZK_REST_METHOD_PUT, "/items/9"), 0) << client.LastError();
  // Drops the events of Post and Put, so that the empty lists checked below speak for Delete and
  // for the failed Get alone.
  client.events().clear();
  // The reply to Delete has a body, <gone/>, but it is not parsed: no document event is raised and
  // the tree from Put stays. The selection of /id, made before Put, is gone with the document it
  // belonged to.
  ASSERT_EQ(Call(ZK_REST_METHOD_DELETE, "/items/9"), 0) << client.LastError();
  EXPECT_TRUE(DocumentEvents().empty());
  EXPECT_EQ(client.GetText(ZK_REST_PROP_X_ELEMENT), "");  // Put's document, nothing selected
  EXPECT_EQ(Select("/ok"), "");
  EXPECT_EQ(client.GetText(ZK_REST_PROP_X_ELEMENT), "ok");
  // A 404 fails the call, and its XML body is not parsed into events either.
  EXPECT_EQ(Call(ZK_REST_METHOD_GET, "/missing"), 151);
  EXPECT_TRUE(DocumentEvents().empty());
  EXPECT_EQ(peer.Finish(), "");
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].rfind("POST /items HTTP/1.1\r\n", 0), 0u);
  // No content type was set, so this is the default, the same text/xml that a new client reports.
  EXPECT_NE(requests[0].find("Content-Type: text/xml\r\n"), std::string::npos);
  EXPECT_EQ(requests[0].substr(requests[0].size() - 6), "<new/>");
  EXPECT_EQ(requests[1].rfind("PUT /items/9 HTTP/1.1\r\n", 0), 0u);
  EXPECT_EQ(requests[2].rfind("DELETE /items/9 HTTP/1.1\r\n", 0), 0u);
}

TEST_F(RestTest, EntitiesAreReplacedByTheHandlersText) {
  Serve({HttpReply("200 OK", "text/xml", "<a>x&custom;y</a>")});
  // Has to outlive the handler: the answer is only an address, put into the event's parameter 1,
  // and the text is read after the handler has returned.
  static const std::string replacement = "[R]";
  client.OnEvent([&](const Event& e) {
    if (e.id == ZK_REST_EVENT_EVAL_ENTITY && e.Text(0) == "custom")
      client.Answer(1, static_cast<int64_t>(reinterpret_cast<intptr_t>(replacement.c_str())));
  });
  ASSERT_EQ(Call(ZK_REST_METHOD_GET, "/"), 0) << client.LastError();
  // The replacement joins the text on both sides, so the element has one text and not three.
  EXPECT_EQ(Select("/a"), "x[R]y");
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(RestTest, DefaultsSettingsAndReset) {
  EXPECT_EQ(client.GetText(ZK_REST_PROP_CONTENT_TYPE), "text/xml");
  // The property gives the address of a 64-bit number, not the number itself, hence the null check
  // before it is read.
  const auto limit = reinterpret_cast<const int64_t*>(static_cast<intptr_t>(
      REST_Get(client.object(), ZK_REST_PROP_TRANSFERRED_DATA_LIMIT, 0, nullptr)));
  ASSERT_NE(limit, nullptr);
  EXPECT_EQ(*limit, 0);
  EXPECT_TRUE(client.GetInt(ZK_REST_PROP_BUILD_DOM));
  EXPECT_TRUE(client.GetInt(ZK_REST_PROP_VALIDATE));
  EXPECT_EQ(client.GetInt(ZK_REST_PROP_PROXY_PORT), 80);
  EXPECT_EQ(Config("CacheContent"), "1");
  EXPECT_EQ(client.Call(1), 0);
  // The element can be read but not set: it follows from the selected path.
  EXPECT_EQ(client.SetText(ZK_REST_PROP_X_ELEMENT, "x"), -1);

  // The two settings are coupled: turning Validate off takes BuildDOM with it, and turning
  // BuildDOM on brings Validate back.
  client.SetInt(ZK_REST_PROP_VALIDATE, 0);
  EXPECT_FALSE(client.GetInt(ZK_REST_PROP_BUILD_DOM));
  client.SetInt(ZK_REST_PROP_BUILD_DOM, 1);
  EXPECT_TRUE(client.GetInt(ZK_REST_PROP_BUILD_DOM));
  EXPECT_TRUE(client.GetInt(ZK_REST_PROP_VALIDATE));

  // Config reaches ordinary properties as well: what is written by name here can be read through
  // the property and through Config alike.
  Config("From=ops@example.org");
  EXPECT_EQ(client.GetText(ZK_REST_PROP_FROM), "ops@example.org");
  EXPECT_EQ(Config("From"), "ops@example.org");
  Config("CacheContent=false");
  EXPECT_EQ(Config("CacheContent"), "0");

  client.SetText(ZK_REST_PROP_CONTENT_TYPE, "application/json");
  client.SetText(ZK_REST_PROP_X_ERROR_PATH, "/e");
  // Reset puts defaults back instead of clearing everything: the content type returns to text/xml,
  // while the error path and From become empty.
  EXPECT_EQ(client.Call(ZK_REST_METHOD_RESET), 0);
  EXPECT_EQ(client.GetText(ZK_REST_PROP_CONTENT_TYPE), "text/xml");
  EXPECT_EQ(client.GetText(ZK_REST_PROP_X_ERROR_PATH), "");
  EXPECT_EQ(client.GetText(ZK_REST_PROP_FROM), "");
}

}  // namespace
}  // namespace zentrik::test

namespace zentrik::test {
namespace {

TEST_F(RestTest, Utf16Forms) {
  Serve({HttpReply("200 OK", "text/xml", "<a><b>x</b></a>")});
  const std::string url = Url("/");
  // Widens byte by byte, which gives valid UTF-16 only because the URL is plain ASCII.
  const std::u16string wide_url(url.begin(), url.end());
  // Arguments travel as 64-bit integers that hold addresses, so wide_url has to live until the
  // call returns. The length of 0 goes with a text that ends in a NUL.
  int64_t args[1] = {static_cast<int64_t>(reinterpret_cast<intptr_t>(wide_url.c_str()))};
  int lengths[1] = {0};
  ASSERT_EQ(REST_Do(client.object(), ZK_REST_METHOD_GET + ZK_WIDE, 1, args, lengths), 0)
      << client.LastError();
  const std::u16string path = u"/a/b";
  // Adding ZK_WIDE to a method or property id switches its text to UTF-16, for what goes in as
  // well as for what is read back.
  ASSERT_EQ(REST_Set(client.object(), ZK_REST_PROP_X_PATH + ZK_WIDE, 0,
                     static_cast<int64_t>(reinterpret_cast<intptr_t>(path.c_str())), 0),
            0);
  const auto text = reinterpret_cast<const char16_t*>(
      static_cast<intptr_t>(REST_Get(client.object(), ZK_REST_PROP_X_TEXT + ZK_WIDE, 0, nullptr)));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text), u"x");
  EXPECT_EQ(peer.Finish(), "");
}

}  // namespace
}  // namespace zentrik::test

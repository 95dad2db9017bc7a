// WebDAV through its public header, against the scripted peer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/component_harness.h"
#include "support/scripted_peer.h"
#include "support/test_files.h"
#include "support/webdav_events.h"
#include "zentrik/webdav.h"

namespace zentrik::test {
namespace {

// The client writes this declaration without a line break after it. Replies reuse the constant,
// and the expected request bodies start with it.
constexpr char kDecl[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// The length is computed from the body, so a body that is cut off or broken still makes a complete
// HTTP reply and the error is left for the XML reader to find. Lines passed in headers must each
// end in CR LF.
std::string Reply(const std::string& status, const std::string& body,
                  const std::string& headers = "") {
  return "HTTP/1.1 " + status + "\r\n" + headers +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}
// `depth` elements named `name`, each inside the one before.
std::string Nest(const std::string& name, int depth) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += "<" + name + ">";
    close += "</" + name + ">";
  }
  return open + close;
}

// Status 207 with an XML type, the form in which the client expects property and listing results.
std::string Multistatus(const std::string& body) {
  return Reply("207 Multi-Status", body, "Content-Type: text/xml\r\n");
}

// One request as the peer received it.
struct Request {
  // Holds the request line, the header lines and the blank line that ends them.
  std::string head;
  std::string body;
  // Matches a complete header line, with a CR LF on both sides, so neither a longer line with the
  // same start nor the request line can match. The last header line also qualifies, since the
  // blank line follows it.
  bool Has(const std::string& line) const {
    return head.find("\r\n" + line + "\r\n") != std::string::npos;
  }
};

// A test queues its replies with Serve, makes its calls, and then compares what the peer stored in
// requests with what the client reports. Finish returns an empty text when the peer's script went
// through. Calls that must not send anything go to port 1 of the local host, where a connection
// attempt would fail with another result.
class WebDavTest : public ::testing::Test {
 protected:
  WebDavTest() : client(ZK_TEST_ENTRY_POINTS(WebDAV), WebDavTextArg) {
    // Shorter than the default of 60, so that a test with a stuck exchange ends sooner.
    client.SetInt(ZK_WEBDAV_PROP_TIMEOUT, 10);
  }
  std::string Url(const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(peer.port()) + path;
  }
  // Serves one reply per request, in order, on connections that close after each.
  void Serve(const std::vector<std::string>& replies) {
    for (size_t i = 0; i < replies.size(); ++i) {
      // Each reply closes its connection, so every further one needs a new accept step; the first
      // connection does not.
      if (i > 0) peer.Accept();
      peer.Do([this](TestSocket& s) {
        Request r;
        char c;
        // Reads byte by byte to stop exactly at the blank line. A larger read could swallow the
        // start of the body.
        while (r.head.find("\r\n\r\n") == std::string::npos && s.Receive(&c, 1) == 1)
          r.head.push_back(c);
        // The number starts 16 characters on, the length of the searched name with its colon and
        // space. A request without the line counts as having no body, so the peer does not wait
        // for one.
        const size_t at = r.head.find("Content-Length: ");
        const size_t length = at == std::string::npos ? 0 : std::stoul(r.head.substr(at + 16));
        while (r.body.size() < length && s.Receive(&c, 1) == 1) r.body.push_back(c);
        // Stored before the reply goes out, so the request is already there when the client's call
        // returns.
        requests.push_back(r);
      });
      peer.Send(replies[i]).Close();
    }
    // Starting comes last, after the whole script has been queued.
    peer.Start();
  }
  // Hands the call a private copy of the slots, with one length more than there are values and
  // zero for lengths not given. Answers written into the slots are lost with the copy, so tests
  // that read them call WebDAV_Do themselves.
  int Do(int id, std::vector<int64_t> values, std::vector<int> lengths = {}) {
    lengths.resize(values.size() + 1, 0);
    return WebDAV_Do(client.object(), id, static_cast<int>(values.size()), values.data(),
                     lengths.data());
  }
  // Passes the bare address, so the string has to outlive the call. A temporary is fine within one
  // full expression, but its result must not be stored for later.
  static int64_t Arg(const std::string& text) {
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(text.c_str()));
  }
  // Returns the answer text; most callers here just want the setting and ignore it.
  std::string Config(const std::string& setting) {
    std::string answer;
    client.CallText(ZK_WEBDAV_METHOD_CONFIG, setting, &answer);
    return answer;
  }
  // Takes a path on the peer. A full address, such as one that must not be reached, goes through
  // client.CallText instead.
  int Call(int id, const std::string& url) { return client.CallText(id, Url(url)); }
  // Unlike Call, this passes both texts unchanged, so a URL for the peer has to be wrapped in Url
  // first.
  int Call2(int id, const std::string& a, const std::string& b) { return Do(id, {Arg(a), Arg(b)}); }
  // A null answer becomes an empty text, so a failed read looks like an empty field. Tests that
  // care about the difference check LastErrorCode as well.
  std::string Get(int id, int index) {
    const auto p = reinterpret_cast<const char*>(
        static_cast<intptr_t>(WebDAV_Get(client.object(), id, index, nullptr)));
    return p ? p : "";
  }
  // Returns the code of the set call, which for a bad index is the sole report of the failure.
  int SetAt(int id, int index, const std::string& text) {
    return WebDAV_Set(client.object(), id, index, Arg(text), 0);
  }
  // The text of the first sent Transfer event (the request body of an XML request).
  std::string SentBody() {
    for (const Event& e : client.events())
      if (e.id == ZK_WEBDAV_EVENT_TRANSFER && e.Int(0) == 0) return e.Text(3);
    // Differs from an empty text, so a request without a Transfer event is not mistaken for one
    // with an empty body.
    return "<none>";
  }

  // Declared before the peer, so it is destroyed after it: the peer's script steps write into this
  // vector.
  std::vector<Request> requests;
  ScriptedPeer peer;
  ComponentHarness client;
};

// ---- Property requests ------------------------------------------------------------------

const std::string kPropReply =
    std::string(kDecl) +
    "<D:multistatus xmlns:D=\"DAV:\" xmlns:Z=\"DAV:\" xmlns:x=\"urn:x\">"
    "<D:response><D:href>/a/</D:href>"
    "<D:propstat><D:prop><Z:getetag>\"e1\"</Z:getetag><x:color a=\"1\" x:b=\"2\">red</x:color>"
    "</D:prop><D:status>HTTP/1.1 200 OK</D:status>"
    "<D:responsedescription>fine</D:responsedescription></D:propstat>"
    "<D:propstat><D:prop><x:size/></D:prop><D:status>HTTP/1.1 404 Not Found</D:status>"
    "<D:responsedescription>Not defined</D:responsedescription></D:propstat></D:response>\n"
    "<D:response xmlns:x=\"urn:inner\"><D:href>/a/b</D:href><D:propstat><D:prop>"
    "<x:shape><x:inner>s</x:inner> </x:shape></D:prop><D:status>HTTP/1.1 200 OK</D:status>"
    "</D:propstat></D:response>\n"
    "<D:response><D:href>/a/c</D:href><D:propstat><D:prop><x:color>blue</x:color></D:prop>"
    "<D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>\n"
    "</D:multistatus>";

TEST_F(WebDavTest, FindPropertiesReadsEachResponseWhileItArrives) {
  // The second reply is an empty multistatus for the follow-up request at the end of the test.
  Serve({Multistatus(kPropReply),
         Multistatus(std::string(kDecl) + "<D:multistatus xmlns:D=\"DAV:\"/>")});
  struct Seen {
    std::string href, xml;
    std::vector<std::string> rows;  // name|namespace|value|status|attributes
  };
  std::vector<Seen> seen;
  // The property list has to be read inside the event, because the next response replaces it. The
  // checks after the call show that the last response alone is left.
  client.OnEvent([&](const Event& e) {
    if (e.id != ZK_WEBDAV_EVENT_RESOURCE_PROPERTIES) return;
    Seen s{e.Text(0), e.Text(1), {}};
    for (int i = 0; i < client.GetInt(ZK_WEBDAV_PROP_PROPERTY_COUNT); ++i)
      s.rows.push_back(Get(ZK_WEBDAV_PROP_PROPERTY_NAME, i) + "|" +
                       Get(ZK_WEBDAV_PROP_PROPERTY_NAMESPACE_URI, i) + "|" +
                       Get(ZK_WEBDAV_PROP_PROPERTY_VALUE, i) + "|" +
                       Get(ZK_WEBDAV_PROP_PROPERTY_STATUS, i) + "|" +
                       Get(ZK_WEBDAV_PROP_PROPERTY_ATTRIBUTES, i));
    seen.push_back(s);
  });
  // The property is one higher than the header value: 2 is sent as Depth: 1, and 1 as Depth: 0. A
  // 3 is sent as infinity.
  client.SetInt(ZK_WEBDAV_PROP_DEPTH, 2);
  ASSERT_EQ(Call(ZK_WEBDAV_METHOD_FIND_PROPERTIES, "/a/"), 0) << client.LastError();

  // An empty property list asks for allprop. With no namespace registered yet, DAV becomes the
  // default namespace and the elements carry no prefix.
  const std::string body = std::string(kDecl) + "<propfind xmlns=\"DAV:\"><allprop/></propfind>";
  ASSERT_EQ(requests.size(), 1u);
  // The 22 characters include the CR, which pins the end of the version number.
  EXPECT_EQ(requests[0].head.substr(0, 22), "PROPFIND /a/ HTTP/1.1\r");
  EXPECT_TRUE(requests[0].Has("Depth: 1"));
  EXPECT_TRUE(requests[0].Has("Content-Type: text/xml; charset=\"utf-8\""));
  EXPECT_EQ(requests[0].body, body);
  EXPECT_EQ(SentBody(), body);

  // One event for each response element, not for each propstat.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].href, "/a/");
  // Both propstats of the first response end up in one list. Prefix Z resolves to the DAV
  // namespace, and attributes stay as written. The status is the reason phrase; for the 404 the
  // description is added after a colon, but for the 200 the description fine is left out.
  const std::vector<std::string> first = {"getetag|DAV:|\"e1\"|OK|",
                                          "color|urn:x|red|OK|a=\"1\" x:b=\"2\"",
                                          "size|urn:x||Not Found: Not defined|"};
  EXPECT_EQ(seen[0].rows, first);
  // The fragment receives the declarations made on the root, so it can be parsed on its own.
  EXPECT_TRUE(seen[0].xml.starts_with(
      "<D:response xmlns:D=\"DAV:\" xmlns:Z=\"DAV:\" xmlns:x=\"urn:x\"><D:href>"));
  EXPECT_NE(seen[0].xml.find("<x:color a=\"1\" x:b=\"2\">red</x:color>"), std::string::npos);
  EXPECT_TRUE(seen[0].xml.ends_with("</D:propstat></D:response>"));
  // An inner redeclaration gives its own URI, and the outer one is back after it.
  EXPECT_EQ(seen[1].rows, std::vector<std::string>{"shape|urn:inner|<x:inner>s</x:inner> |OK|"});
  // The response declares x itself, so the root's x must not be added as well: the same attribute
  // twice would not be well-formed XML.
  EXPECT_TRUE(seen[1].xml.starts_with(
      "<D:response xmlns:D=\"DAV:\" xmlns:Z=\"DAV:\" xmlns:x=\"urn:inner\"><D:href>"));
  EXPECT_TRUE(seen[2].xml.starts_with(
      "<D:response xmlns:D=\"DAV:\" xmlns:Z=\"DAV:\" xmlns:x=\"urn:x\"><D:href>"));
  // After the call the list still holds the last response, color with the value blue. The next
  // request below builds on this entry.
  EXPECT_EQ(client.GetInt(ZK_WEBDAV_PROP_PROPERTY_COUNT), 1);
  EXPECT_EQ(Get(ZK_WEBDAV_PROP_PROPERTY_VALUE, 0), "blue");

  // The reply's declarations, one per URI: prefix x twice.
  ASSERT_EQ(client.GetInt(ZK_WEBDAV_PROP_NAMESPACE_COUNT), 3);
  EXPECT_EQ(Get(ZK_WEBDAV_PROP_NAMESPACE_PREFIX, 2) + "=" + Get(ZK_WEBDAV_PROP_NAMESPACE_URI, 2),
            "x=urn:inner");
  // The next body declares the clashing entry under a fresh prefix and uses it.
  ASSERT_EQ(Call2(ZK_WEBDAV_METHOD_SET_PROPERTY, "shape", ""), 0);
  // SetProperty found no entry named shape and added it behind color, hence index 1. Its namespace
  // is given by URI, and the prefix is found when the body is built.
  ASSERT_EQ(SetAt(ZK_WEBDAV_PROP_PROPERTY_NAMESPACE_URI, 1, "urn:inner"), 0);
  ASSERT_EQ(Call(ZK_WEBDAV_METHOD_FIND_PROPERTIES, "/a/"), 0) << client.LastError();
  ASSERT_EQ(requests.size(), 2u);
  // A filled list asks for the named properties in place of allprop. DAV keeps the prefix D that
  // the reply gave it. Prefix x already stands for urn:x, so urn:inner gets the new prefix ns1.
  EXPECT_EQ(requests[1].body, std::string(kDecl) +
                                  "<D:propfind xmlns:D=\"DAV:\" xmlns:x=\"urn:x\" "
                                  "xmlns:ns1=\"urn:inner\"><D:prop><x:color/><ns1:shape/>"
                                  "</D:prop></D:propfind>");
  // The second reply declares just the DAV namespace, and its declarations replace the earlier
  // list and do not add to it.
  EXPECT_EQ(client.GetInt(ZK_WEBDAV_PROP_NAMESPACE_COUNT), 1);
  EXPECT_EQ(peer.Finish(), "");
}

// The first response has two propstats and so makes two records with the same URI. The second has
// an empty prop and still makes one, which gives three in all.
TEST_F(WebDavTest, ListDirectoryGivesOneRecordPerPropstat) {
  const std::string reply =
      "<multistatus xmlns=\"DAV:\"><response><href>/d/a&amp;b</href><propstat><prop>"
      "<displayname>\xC3\xA9 &amp; &#233;&#x41;</displayname><getcontentlength>12"
      "</getcontentlength><getcontenttype>text/plain</getcontenttype><getlastmodified>Mon"
      "</getlastmodified><getcontentlanguage>en</getcontentlanguage><getetag>x</getetag>"
      "</prop><status>HTTP/1.1 200 OK</status></propstat><propstat><prop><displayname>two"
      "</displayname></prop><status>HTTP/1.1 404 Not Found</status></propstat></response>"
      "<response><href>/d/c</href><propstat><prop/><status>HTTP/1.1 200 OK</status>"
      "</propstat></response></multistatus>";
  // The second reply has no body at all, and the request that receives it must still succeed.
  Serve({Multistatus(reply), Multistatus("")});
  // In code page 1252 the letter é is the single byte E9. The display name holds it once as UTF-8
  // and once as a reference, and both have to arrive as that byte.
  Config("CodePage=1252");
  client.SetInt(ZK_WEBDAV_PROP_DEPTH, 7);  // no Depth header
  ASSERT_EQ(Call(ZK_WEBDAV_METHOD_LIST_DIRECTORY, "/d/"), 0) << client.LastError();
  // A listing is a request without a body; the server then decides which properties it sends.
  EXPECT_TRUE(requests.at(0).body.empty());
  EXPECT_EQ(requests.at(0).head.find("Depth"), std::string::npos);
  ASSERT_EQ(client.GetInt(ZK_WEBDAV_PROP_RESOURCE_COUNT), 3);
  // The URI keeps its reference exactly as the server wrote it, whereas the display name next to
  // it is decoded.
  EXPECT_EQ(Get(ZK_WEBDAV_PROP_RESOURCE_URI, 0), "/d/a&amp;b");
  EXPECT_EQ(Get(ZK_WEBDAV_PROP_RESOURCE_DISPLAY_NAME, 0),
            "\xE9 & \xE9"
            "A");
  EXPECT_EQ(Get(ZK_WEBDAV_PROP_RESOURCE_CONTENT_LENGTH, 0), "12");
  EXPECT_EQ(Get(ZK_WEBDAV_PROP_RESOURCE_CONTENT_TYPE, 0), "text/plain");
  EXPECT_EQ(Get(ZK_WEBDAV_PROP_RESOURCE_LAST_MODIFIED, 0), "Mon");
  EXPECT_EQ(Get(ZK_WEBDAV_PROP_RESOURCE_CONTENT_LANGUAGE, 0), "en");
  EXPECT_EQ(Get(ZK_WEBDAV_PROP_RESOURCE_URI, 1), "/d/a&amp;b");
  // The record is kept although its propstat has status 404; a listing does not filter by status.
  EXPECT_EQ(Get(ZK_WEBDAV_PROP_RESOURCE_DISPLAY_NAME, 1), "two");
  EXPECT_EQ(Get(ZK_WEBDAV_PROP_RESOURCE_URI, 2), "/d/c");
  // A listing fires its own event for each record, and the event used by FindProperties must stay
  // silent.
  EXPECT_EQ(client.Count(ZK_WEBDAV_EVENT_DIR_LIST), 3);
  EXPECT_EQ(client.Count(ZK_WEBDAV_EVENT_RESOURCE_PROPERTIES), 0);
  const Event* last = client.Last(ZK_WEBDAV_EVENT_DIR_LIST);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->Text(0), "/d/c");
  // Index 3 is one past the last record. The read gives an empty text and stores error 432, while
  // the separate index check returns 280 for the same index.
  EXPECT_EQ(Get(ZK_WEBDAV_PROP_RESOURCE_URI, 3), "");
  EXPECT_EQ(client.LastErrorCode(), 432);
  EXPECT_EQ(WebDAV_CheckIndex(client.object(), ZK_WEBDAV_PROP_RESOURCE_URI, 3), 280);

  // A default DAV namespace from the reply is declared as such in the next body.
  ASSERT_EQ(Get(ZK_WEBDAV_PROP_NAMESPACE_PREFIX, 0), "");
  ASSERT_EQ(Call(ZK_WEBDAV_METHOD_FIND_PROPERTY_NAMES, "/d/"), 0) << client.LastError();
  EXPECT_EQ(requests.at(1).body,
            std::string(kDecl) + "<propfind xmlns=\"DAV:\"><propname/></propfind>");
  EXPECT_EQ(peer.Finish(), "");
}

// The display name arrives in UTF-8 and is read in the object's code page, whatever the
// system's is (one of the code pages below differs from it), and whole in the UTF-16 forms,
// references included.
TEST_F(WebDavTest, DisplayNamesComeInTheObjectsCodePageAndWholeInUtf16) {
  // Contains é, a Chinese character and the euro sign as UTF-8, then the first two again as
  // references, so both routes into the text are covered.
  const std::string reply =
      "<multistatus xmlns=\"DAV:\"><response><href>/n</href><propstat><prop>"
      "<displayname>\xC3\xA9\xE5\x90\x8D\xE2\x82\xAC/&#233;&#x540D;</displayname></prop>"
      "<status>HTTP/1.1 200 OK</status></propstat></response></multistatus>";
  const std::u16string wide = u"\u00E9\u540D\u20AC/\u00E9\u540D";
  struct Case {
    const char* code_page;
    std::string name;
  };
  // Code page 1252 has no place for the Chinese character, which becomes a question mark, but it
  // has the euro sign at 80. UTF-8 keeps them all, so nothing is replaced there.
  const std::vector<Case> cases = {
      {"CodePage=1252", "\xE9?\x80/\xE9?"},
      {"CodePage=65001", "\xC3\xA9\xE5\x90\x8D\xE2\x82\xAC/\xC3\xA9\xE5\x90\x8D"}};
  Serve({Multistatus(reply), Multistatus(reply)});
  client.RetryWide(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code_page);
    Config(c.code_page);
    ASSERT_EQ(Call(ZK_WEBDAV_METHOD_LIST_DIRECTORY, "/n"), 0) << client.LastError();
    EXPECT_EQ(Get(ZK_WEBDAV_PROP_RESOURCE_DISPLAY_NAME, 0), c.name);
    // The expected text is the same in both rounds: the UTF-16 form must not be made from the code
    // page form, where the question mark has already replaced a character.
    EXPECT_EQ(client.GetWide(ZK_WEBDAV_PROP_RESOURCE_DISPLAY_NAME, 0), wide);
    const Event* listed = client.Last(ZK_WEBDAV_EVENT_DIR_LIST);
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->Text(1), c.name);
    // The event carries six texts. The size is asserted before the two lines below index into the
    // list.
    ASSERT_EQ(listed->wide_texts.size(), 6u);
    EXPECT_EQ(listed->wide_texts[1], wide);
    EXPECT_EQ(listed->wide_texts[0], u"/n");
  }
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(WebDavTest, ABrokenMultistatusFailsWithTheParsersCode) {
  // One complete response, with the root still open. Each case adds its own ending, so what is
  // broken always comes after something that can be reported.
  const std::string one =
      "<D:multistatus xmlns:D=\"DAV:\"><D:response><D:href>/x</D:href><D:propstat><D:prop>"
      "<D:a>1</D:a></D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>";
  // events is 1 throughout, since the finished response is reported before the reader reaches the
  // fault. The code varies: 206 for a text that stops early and 201 for a closing tag that does
  // not match. A broken tail in a plain 200 reply does not fail the call.
  struct Case {
    std::string reply;
    int code;
    int events;
  };
  const std::vector<Case> cases = {
      {Multistatus(one + "<D:response><D:href>/y"), 206, 1},
      {Multistatus(one + "</D:response></D:multistatus>"), 201, 1},
      {Multistatus(one + "</D:multistatus>"), 0, 1},
      {Reply("200 OK", one + "<broken"), 0, 1},
      // Nested past the parser's bound: what was read up to there stays, and the call succeeds.
      {Multistatus(one + "<D:response>" + Nest("D:x", 260) + "</D:response></D:multistatus>"), 0,
       1},
  };
  std::vector<std::string> replies;
  for (const Case& c : cases) replies.push_back(c.reply);
  Serve(replies);
  for (const Case& c : cases) {
    // Events pile up over the cases, so without this the count would grow from one case to the
    // next.
    client.events().clear();
    EXPECT_EQ(Call(ZK_WEBDAV_METHOD_FIND_PROPERTIES, "/x"), c.code) << c.reply;
    EXPECT_EQ(client.Count(ZK_WEBDAV_EVENT_RESOURCE_PROPERTIES), c.events) << c.reply;
    if (c.code == 206) {
      EXPECT_EQ(client.LastError(), "Document contains unbalanced elements.");
    }
  }
  EXPECT_EQ(peer.Finish(), "");
}

// Goes from a list without operations, which is refused with 477, to three entries that are sent.
// Raising the count to 2 makes blank entries whose operation is 0, and those count as none.
TEST_F(WebDavTest, PatchPropertiesSendsOneBlockPerOperation) {
  // Without any operation nothing is sent (the URL would fail to connect). Building the body
  // has declared the DAV namespace, first in the list.
  client.SetInt(ZK_WEBDAV_PROP_PROPERTY_COUNT, 2);
  EXPECT_EQ(client.CallText(ZK_WEBDAV_METHOD_PATCH_PROPERTIES, "http://127.0.0.1:1/"), 477);
  EXPECT_EQ(client.LastError(),
            "PatchProperties cannot be performed when no property operations are specified.");

  // The reply names one property and reports 403 for it. Such a refusal inside a multistatus does
  // not fail the call, so a caller has to look at the property's status.
  Serve(
      {Multistatus("<D:multistatus xmlns:D=\"DAV:\"><D:response><D:href>/p</D:href>"
                   "<D:propstat><D:prop><x:color xmlns:x=\"urn:x\"/></D:prop>"
                   "<D:status>HTTP/1.1 403 Forbidden</D:status></D:propstat></D:response>"
                   "</D:multistatus>")});
  // Comes after the DAV entry in the list, which fixes the order of the two declarations in the
  // expected body.
  ASSERT_EQ(Do(ZK_WEBDAV_METHOD_ADD_NAMESPACE, {Arg("x"), Arg("urn:x")}), 0);
  // SetProperty uses the two blank entries before it appends a new one.
  ASSERT_EQ(Call2(ZK_WEBDAV_METHOD_SET_PROPERTY, "color", "<b>red</b>"), 0);  // entry 0
  ASSERT_EQ(Call2(ZK_WEBDAV_METHOD_SET_PROPERTY, "old", ""), 0);              // entry 1
  ASSERT_EQ(Call2(ZK_WEBDAV_METHOD_SET_PROPERTY, "new", "v"), 0);             // appended
  // The appended entry has all six fields.
  ASSERT_EQ(WebDAV_Set(client.object(), ZK_WEBDAV_PROP_PROPERTY_OPERATION, 2, 1, 0), 0);
  EXPECT_EQ(SetAt(ZK_WEBDAV_PROP_PROPERTY_NAMESPACE_URI, 2, "urn:x"), 0);
  EXPECT_EQ(WebDAV_Set(client.object(), ZK_WEBDAV_PROP_PROPERTY_OPERATION, 0, 1, 0), 0);
  EXPECT_EQ(SetAt(ZK_WEBDAV_PROP_PROPERTY_NAMESPACE_URI, 0, "urn:x"), 0);
  // Operation 2 removes the property, while 1 sets it.
  EXPECT_EQ(WebDAV_Set(client.object(), ZK_WEBDAV_PROP_PROPERTY_OPERATION, 1, 2, 0), 0);
  ASSERT_EQ(Call(ZK_WEBDAV_METHOD_PATCH_PROPERTIES, "/p"), 0) << client.LastError();
  ASSERT_EQ(requests.size(), 1u);
  // Stops before the minor version, which this test leaves open.
  EXPECT_EQ(requests[0].head.substr(0, 20), "PROPPATCH /p HTTP/1.");
  // The blocks follow the list order and are not merged: set, remove, set. The value of color goes
  // in as markup and is not escaped. The entry old has no namespace URI, so it is written without
  // a prefix and falls under the DAV default.
  EXPECT_EQ(requests[0].body,
            std::string(kDecl) +
                "<propertyupdate xmlns=\"DAV:\" xmlns:x=\"urn:x\"><set><prop><x:color><b>red</b>"
                "</x:color></prop></set><remove><prop><old/></prop></remove><set><prop><x:new>v"
                "</x:new></prop></set></propertyupdate>");
  // The reply replaces the three entries that were sent with the one it names, and its operation
  // is 0 again. A second patch therefore needs its list filled anew.
  ASSERT_EQ(client.GetInt(ZK_WEBDAV_PROP_PROPERTY_COUNT), 1);
  EXPECT_EQ(Get(ZK_WEBDAV_PROP_PROPERTY_STATUS, 0), "Forbidden");
  EXPECT_EQ(client.GetInt(ZK_WEBDAV_PROP_PROPERTY_OPERATION), 0);
  EXPECT_EQ(peer.Finish(), "");
}

// ---- Locks ------------------------------------------------------------------------------

std::string LockDiscovery(const std::string& token) {
  // An empty token leaves the locktoken element out entirely, which is what the reply to the
  // refresh needs.
  return std::string(kDecl) +
         "<D:prop xmlns:D=\"DAV:\"><D:lockdiscovery><D:activelock><D:locktype><D:write/>"
         "</D:locktype><D:lockscope><D:exclusive/></D:lockscope><D:depth>0</D:depth>"
         "<D:owner><D:href>me</D:href></D:owner><D:timeout>second-3600</D:timeout>" +
         (token.empty() ? "" : "<D:locktoken><D:href>" + token + "</D:href></D:locktoken>") +
         "</D:activelock></D:lockdiscovery></D:prop>";
}

// One object goes through the life of a lock. The texts taken from the first reply feed the second
// request, and the token feeds the third, so the order of the calls matters.
TEST_F(WebDavTest, LockRefreshAndUnlock) {
  Serve({Reply("201 Created", LockDiscovery("opaquelocktoken:abc")),
         Reply("200 OK", LockDiscovery("")), Reply("204 No Content", "")});
  // Needs escaping in the body. It is later overwritten by the owner that the server reports.
  client.SetText(ZK_WEBDAV_PROP_LOCK_OWNER, "me & <you>");
  client.SetText(ZK_WEBDAV_PROP_LOCK_SCOPE, "exclusive");
  client.SetInt(ZK_WEBDAV_PROP_LOCK_TIMEOUT, 3600);
  // Goes out as Depth: 0, following the same offset of one as in the property requests.
  client.SetInt(ZK_WEBDAV_PROP_DEPTH, 1);
  client.SetText(ZK_WEBDAV_PROP_OTHER_HEADERS, "X-App: 1\r\n");
  // A new lock: granted with 201 on a name that did not exist.
  ASSERT_EQ(Call(ZK_WEBDAV_METHOD_LOCK_RESOURCE, "/f"), 0) << client.LastError();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].head.substr(0, 16), "LOCK /f HTTP/1.1");
  // Checks the order too: the application's lines come first, then Depth, then Timeout. The number
  // 3600 becomes the text Second-3600.
  EXPECT_NE(requests[0].head.find("\r\nX-App: 1\r\nDepth: 0\r\nTimeout: Second-3600\r\n"),
            std::string::npos);
  EXPECT_EQ(requests[0].body,
            std::string(kDecl) +
                "<lockinfo xmlns=\"DAV:\"><lockscope><exclusive/></lockscope><locktype><write/>"
                "</locktype><owner><href>me &amp; &lt;you&gt;</href></owner></lockinfo>");
  // After the reply the properties hold the server's view of the lock. Scope and type are now
  // expanded names with the namespace in front, and the owner is me in place of the text that was
  // set.
  EXPECT_EQ(client.GetText(ZK_WEBDAV_PROP_LOCK_TOKEN), "opaquelocktoken:abc");
  EXPECT_EQ(client.GetText(ZK_WEBDAV_PROP_LOCK_SCOPE), "DAV:exclusive");
  EXPECT_EQ(client.GetText(ZK_WEBDAV_PROP_LOCK_TYPE), "DAV:write");
  EXPECT_EQ(client.GetText(ZK_WEBDAV_PROP_LOCK_OWNER), "me");
  // The server wrote second-3600 with a small s, and the number is still found.
  EXPECT_EQ(client.GetInt(ZK_WEBDAV_PROP_LOCK_TIMEOUT), 3600);

  // A refresh: the If header, no body, the server's time-out text as it came; the sent
  // Transfer event still shows the lock body, with the stored expanded names as DAV words.
  client.events().clear();
  // A stored token turns the same call into a refresh. The reply grants it without repeating the
  // token, which is reported as error 476.
  EXPECT_EQ(Call(ZK_WEBDAV_METHOD_LOCK_RESOURCE, "/f"), 476);
  EXPECT_EQ(client.LastError(), "Server did not return a locktoken value.");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(
      requests[1].head.find("Depth: 0\r\nTimeout: second-3600\r\nIf: (<opaquelocktoken:abc>)\r\n"),
      std::string::npos);
  EXPECT_TRUE(requests[1].Has("Content-Length: 0"));
  EXPECT_TRUE(requests[1].body.empty());
  // The stored scope DAV:exclusive has to lose its namespace part to become an element name again.
  // The owner is the one from the first reply.
  EXPECT_EQ(SentBody(),
            std::string(kDecl) +
                "<lockinfo xmlns=\"DAV:\"><lockscope><exclusive/></lockscope><locktype><write/>"
                "</locktype><owner><href>me</href></owner></lockinfo>");
  // The failed refresh must not wipe the token; the unlock below depends on it.
  EXPECT_EQ(client.GetText(ZK_WEBDAV_PROP_LOCK_TOKEN), "opaquelocktoken:abc");

  // UNLOCK sends the token alone, without the application's lines, and keeps it.
  ASSERT_EQ(Call(ZK_WEBDAV_METHOD_UNLOCK_RESOURCE, "/f"), 0) << client.LastError();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[2].head.substr(0, 18), "UNLOCK /f HTTP/1.1");
  EXPECT_TRUE(requests[2].Has("Lock-Token: <opaquelocktoken:abc>"));
  // The application's line was sent with the lock but must not appear here, although OtherHeaders
  // is still set.
  EXPECT_EQ(requests[2].head.find("X-App"), std::string::npos);
  EXPECT_EQ(client.GetText(ZK_WEBDAV_PROP_LOCK_TOKEN), "opaquelocktoken:abc");
  EXPECT_EQ(peer.Finish(), "");

  // A token with a line break in it sends nothing.
  client.SetText(ZK_WEBDAV_PROP_LOCK_TOKEN, "t\r\nX-Evil: 1");
  EXPECT_EQ(client.CallText(ZK_WEBDAV_METHOD_LOCK_RESOURCE, "http://127.0.0.1:1/f"), 151);
  EXPECT_EQ(client.CallText(ZK_WEBDAV_METHOD_UNLOCK_RESOURCE, "http://127.0.0.1:1/f"), 151);
}

// Lock texts that a server sent go into later header lines; one with a line break in it makes
// the request that would send it fail before anything goes out (the URL would not connect).
TEST_F(WebDavTest, ServerLockTextsWithLineBreaksAreNeverSent) {
  // A usable token next to a time-out with a line break, so the two can be told apart: requests
  // that send the token alone still work.
  const std::string timeout_reply = std::string(kDecl) +
                                    "<D:prop xmlns:D=\"DAV:\"><D:lockdiscovery><D:activelock>"
                                    "<D:timeout>Second-60\r\nX-Evil: 1</D:timeout>"
                                    "<D:locktoken><D:href>opaquelocktoken:t</D:href></D:locktoken>"
                                    "</D:activelock></D:lockdiscovery></D:prop>";
  // Three replies for seven calls. The other four have to be refused before they connect.
  Serve({Reply("200 OK", timeout_reply), Reply("201 Created", ""),
         Reply("200 OK", LockDiscovery("tok\nX-Evil: 1"))});
  // Receiving such a text is no error. It is stored as it came and is checked when a later request
  // would send it.
  ASSERT_EQ(Call(ZK_WEBDAV_METHOD_LOCK_RESOURCE, "/f"), 0) << client.LastError();
  // The token from the reply makes this a refresh, which would put the stored time-out into a
  // header line.
  EXPECT_EQ(client.CallText(ZK_WEBDAV_METHOD_LOCK_RESOURCE, "http://127.0.0.1:1/f"), 151);
  // A move sends the token but not the time-out.
  EXPECT_EQ(Call2(ZK_WEBDAV_METHOD_MOVE_RESOURCE, Url("/f"), "/g"), 0) << client.LastError();

  // Clearing the token makes the next call ask for a new lock, and setting the time-out replaces
  // the stored text. With either left as it was, the call would be a refresh or fail with 151
  // again.
  client.SetText(ZK_WEBDAV_PROP_LOCK_TOKEN, "");
  client.SetInt(ZK_WEBDAV_PROP_LOCK_TIMEOUT, 0);
  ASSERT_EQ(Call(ZK_WEBDAV_METHOD_LOCK_RESOURCE, "/f"), 0) << client.LastError();
  EXPECT_EQ(client.GetText(ZK_WEBDAV_PROP_LOCK_TOKEN), "tok\nX-Evil: 1");
  // This token has a lone LF and no CR, which counts as a line break too.
  for (int id : {ZK_WEBDAV_METHOD_LOCK_RESOURCE, ZK_WEBDAV_METHOD_UNLOCK_RESOURCE})
    EXPECT_EQ(client.CallText(id, "http://127.0.0.1:1/f"), 151) << id;
  EXPECT_EQ(Call2(ZK_WEBDAV_METHOD_MOVE_RESOURCE, "http://127.0.0.1:1/f", "/g"), 151);
  EXPECT_EQ(client.LastError(), "HTTP protocol error. Line break in request header.");
  // The two locks and the one move; none of the refused calls reached the peer. Index 1 is the
  // move.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_NE(requests[1].head.find("If: (<opaquelocktoken:t>)\r\n"), std::string::npos);
  EXPECT_EQ(requests[1].head.find("X-Evil"), std::string::npos);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(WebDavTest, LockTimeoutTexts) {
  struct Case {
    int set;
    int read;
  };
  // The time-out is kept as text, as the refresh shows when it sends the server's wording, so a
  // number has to survive the way into the text and back. Negative values must do so as well, not
  // just -1.
  for (const Case& c : std::vector<Case>{{0, 0}, {-1, -1}, {3600, 3600}, {-5, -5}}) {
    client.SetInt(ZK_WEBDAV_PROP_LOCK_TIMEOUT, c.set);
    EXPECT_EQ(client.GetInt(ZK_WEBDAV_PROP_LOCK_TIMEOUT), c.read) << c.set;
  }
}

// ---- Resource operations ----------------------------------------------------------------

TEST_F(WebDavTest, CollectionOperationsAndTheirStatuses) {
  // The replies match the five calls below in order; the fourth answers MKCOL.
  Serve({Reply("201 Created", ""), Reply("207 Multi-Status", "<x/>"), Reply("204 No Content", ""),
         Reply("201 Created", ""), Reply("404 Not Found", "")});
  client.SetText(ZK_WEBDAV_PROP_OTHER_HEADERS, "X-App: 1\r\n");
  // Sent as infinity by COPY. DELETE sends no Depth line at all, whatever this property says.
  client.SetInt(ZK_WEBDAV_PROP_DEPTH, 3);
  client.SetText(ZK_WEBDAV_PROP_LOCK_TOKEN, "t1");
  EXPECT_EQ(Call2(ZK_WEBDAV_METHOD_COPY_RESOURCE, Url("/a"), "http://h/b"), 0);
  // A 207 to MOVE means that parts of the operation have their own results, so it is reported as
  // error 471 with the status line as text and not as success. A 404 gives the general HTTP error
  // 151.
  EXPECT_EQ(Call2(ZK_WEBDAV_METHOD_MOVE_RESOURCE, Url("/a"), "http://h/c"), 471);
  EXPECT_EQ(client.LastError(), "HTTP/1.1 207 Multi-Status");
  EXPECT_EQ(Call(ZK_WEBDAV_METHOD_DELETE_RESOURCE, "/a"), 0);
  EXPECT_EQ(Call(ZK_WEBDAV_METHOD_MAKE_DIRECTORY, "/d/"), 0);
  EXPECT_EQ(Call(ZK_WEBDAV_METHOD_DELETE_RESOURCE, "/gone"), 151);
  ASSERT_EQ(requests.size(), 5u);
  EXPECT_EQ(requests[0].head.substr(0, 15), "COPY /a HTTP/1.");
  // After the application's line come Destination, Depth and then the lock token in an If line.
  EXPECT_NE(requests[0].head.find(
                "\r\nX-App: 1\r\nDestination: http://h/b\r\nDepth: infinity\r\nIf: (<t1>)\r\n"),
            std::string::npos);
  EXPECT_EQ(requests[1].head.substr(0, 15), "MOVE /a HTTP/1.");
  EXPECT_EQ(requests[2].head.substr(0, 17), "DELETE /a HTTP/1.");
  EXPECT_EQ(requests[2].head.find("Depth"), std::string::npos);
  EXPECT_EQ(requests[3].head.substr(0, 18), "MKCOL /d/ HTTP/1.1");
  // MKCOL has no body, so it must not announce a content type.
  EXPECT_EQ(requests[3].head.find("Content-Type"), std::string::npos);
  EXPECT_TRUE(requests[3].Has("X-App: 1"));
  EXPECT_EQ(peer.Finish(), "");

  // A destination with a line break sends nothing.
  EXPECT_EQ(Call2(ZK_WEBDAV_METHOD_COPY_RESOURCE, "http://127.0.0.1:1/a", "/b\r\nX: 1"), 151);
}

// The destination is a request target too; the application's header lines stay header lines.
TEST_F(WebDavTest, TargetsGoEncodedAndOtherHeadersHoldOnlyHeaderLines) {
  // One reply is enough, because the first call is refused before it connects.
  Serve({Reply("201 Created", "")});
  // The blank line in the middle would end the header, and the rest would be read as a second
  // request. The whole text is refused and is not cut at that point.
  client.SetText(ZK_WEBDAV_PROP_OTHER_HEADERS, "X-App: 1\r\n\r\nDELETE /victim HTTP/1.1\r\n");
  EXPECT_EQ(Call(ZK_WEBDAV_METHOD_DELETE_RESOURCE, "/a"), 151);
  EXPECT_EQ(client.LastError(),
            "HTTP protocol error. OtherHeaders may hold only header lines (Name: value).");
  client.SetText(ZK_WEBDAV_PROP_OTHER_HEADERS, "X-App: 1\r\n");
  // In the URL the space becomes %20 while the existing %20 stays and does not turn into %2520. In
  // the destination the two UTF-8 bytes of é are encoded one by one, and the quotes and angle
  // brackets are encoded too.
  EXPECT_EQ(Call2(ZK_WEBDAV_METHOD_COPY_RESOURCE, Url("/src/a b%20c.txt"),
                  "http://h/dest \xc3\xa9\"<x>\".txt"),
            0)
      << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].head.substr(0, 32), "COPY /src/a%20b%20c.txt HTTP/1.1");
  EXPECT_NE(requests[0].head.find("\r\nDestination: http://h/dest%20%C3%A9%22%3Cx%3E%22.txt\r\n"),
            std::string::npos)
      << requests[0].head;
}

TEST_F(WebDavTest, AProxyGetsNoCacheAfterTheApplicationsLines) {
  Serve({Reply("204 No Content", "")});
  // The peer plays the proxy. Names under .invalid never resolve, so a call that succeeds proves
  // that the host was not contacted directly.
  client.SetText(ZK_WEBDAV_PROP_PROXY_SERVER, "127.0.0.1");
  client.SetInt(ZK_WEBDAV_PROP_PROXY_PORT, peer.port());
  client.SetText(ZK_WEBDAV_PROP_OTHER_HEADERS, "X-App: 1\r\n");
  client.SetInt(ZK_WEBDAV_PROP_DEPTH, 2);
  ASSERT_EQ(Call2(ZK_WEBDAV_METHOD_COPY_RESOURCE, "http://dav.invalid/a", "/b"), 0)
      << client.LastError();
  ASSERT_EQ(requests.size(), 1u);
  // A proxy needs the full URL in the request line, not just the path.
  EXPECT_EQ(requests[0].head.substr(0, 26), "COPY http://dav.invalid/a ");
  // Cache-Control goes between the application's lines and the method's own. No lock token is set,
  // so there is no If line.
  EXPECT_NE(requests[0].head.find(
                "\r\nX-App: 1\r\nCache-Control: no-cache\r\nDestination: /b\r\nDepth: 1\r\n"),
            std::string::npos);
  EXPECT_EQ(peer.Finish(), "");
}

// LocalFile plays two parts here: PUT reads its body from that file, and GET writes the reply into
// it.
TEST_F(WebDavTest, GetPutAndPostResources) {
  const std::string upload = TempPath("zentrik_webdav_put.txt");
  const std::string download = TempPath("zentrik_webdav_get.txt");
  { std::ofstream(upload, std::ios::binary) << "file body"; }
  // PUT and GET take theirs without a text argument for the data; POST gets its data with the
  // call.
  Serve({Reply("201 Created", ""), Reply("200 OK", "fetched"), Reply("200 OK", "posted")});
  // A negative Timeout still waits, so the body goes out before the request fields empty.
  client.SetInt(ZK_WEBDAV_PROP_TIMEOUT, -1);
  client.SetText(ZK_WEBDAV_PROP_LOCAL_FILE, upload);
  ASSERT_EQ(Call(ZK_WEBDAV_METHOD_PUT_RESOURCE, "/up"), 0) << client.LastError();
  // Waiting for the PUT to finish must not change the value that the caller set.
  EXPECT_EQ(client.GetInt(ZK_WEBDAV_PROP_TIMEOUT), -1);
  client.SetText(ZK_WEBDAV_PROP_LOCAL_FILE, download);
  ASSERT_EQ(Call(ZK_WEBDAV_METHOD_GET_RESOURCE, "/down"), 0) << client.LastError();
  // With no file set, the reply to the POST stays in memory, where TransferredData can return it.
  client.SetText(ZK_WEBDAV_PROP_LOCAL_FILE, "");
  // UTF-16 data: the converted text goes out without its NUL.
  const std::string url = Url("/post");
  // Widening one character at a time works because the URL holds nothing but ASCII.
  const std::u16string url16(url.begin(), url.end());
  const std::u16string data16 = u"d\u00e9ta";
  Config("CodePage=65001");
  int64_t values[2] = {static_cast<int64_t>(reinterpret_cast<intptr_t>(url16.c_str())),
                       static_cast<int64_t>(reinterpret_cast<intptr_t>(data16.c_str()))};
  // The length counts bytes, not characters: 4 UTF-16 units make 8. After conversion to UTF-8 the
  // body has 5 bytes, because é takes two.
  int lengths[3] = {0, static_cast<int>(data16.size() * 2), 0};
  ASSERT_EQ(
      WebDAV_Do(client.object(), ZK_WIDE + ZK_WEBDAV_METHOD_POST_TO_RESOURCE, 2, values, lengths),
      0)
      << client.LastError();
  EXPECT_EQ(client.GetBytes(ZK_WEBDAV_PROP_TRANSFERRED_DATA), "posted");
  EXPECT_EQ(peer.Finish(), "");
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].head.substr(0, 16), "PUT /up HTTP/1.1");
  EXPECT_EQ(requests[0].body, "file body");
  EXPECT_EQ(requests[1].head.substr(0, 18), "GET /down HTTP/1.1");
  // Read after Finish, when both sides are done with the transfer.
  EXPECT_EQ(ReadWholeFile(download), "fetched");
  EXPECT_EQ(requests[2].head.substr(0, 19), "POST /post HTTP/1.1");
  EXPECT_EQ(requests[2].body, "d\xC3\xA9ta");
  std::remove(upload.c_str());
  std::remove(download.c_str());
}

TEST_F(WebDavTest, ARequestFromAnEventIsRefusedAndChangesNothing) {
  const std::string reply =
      "<D:multistatus xmlns:D=\"DAV:\"><D:response><D:href>/1</D:href><D:propstat><D:prop/>"
      "<D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response><D:response><D:href>/2"
      "</D:href><D:propstat><D:prop/><D:status>HTTP/1.1 200 OK</D:status></D:propstat>"
      "</D:response></D:multistatus>";
  Serve({Multistatus(reply)});
  std::vector<int> codes;
  std::string busy_text;
  client.OnEvent([&](const Event& e) {
    // The attempts are made in the first event alone; the second response is still to come at that
    // point, so any harm they did to the running listing would show in it.
    if (e.id != ZK_WEBDAV_EVENT_DIR_LIST || !codes.empty()) return;
    // If a call were not refused as busy, it would try to connect to port 1 and return something
    // other than 143.
    codes.push_back(client.CallText(ZK_WEBDAV_METHOD_LIST_DIRECTORY, "http://127.0.0.1:1/"));
    codes.push_back(client.CallText(ZK_WEBDAV_METHOD_FIND_PROPERTIES, "http://127.0.0.1:1/"));
    codes.push_back(Call2(ZK_WEBDAV_METHOD_COPY_RESOURCE, "http://127.0.0.1:1/", "/x"));
    // Taken inside the event, before the running request goes on and the text can change.
    busy_text = client.LastError();
  });
  ASSERT_EQ(Call(ZK_WEBDAV_METHOD_LIST_DIRECTORY, "/"), 0) << client.LastError();
  EXPECT_EQ(codes, (std::vector<int>{143, 143, 143}));
  EXPECT_EQ(busy_text, "Busy performing current action.");
  // The running listing goes on as if nothing had happened: both records are there, and the second
  // has its own URI.
  EXPECT_EQ(client.GetInt(ZK_WEBDAV_PROP_RESOURCE_COUNT), 2);
  EXPECT_EQ(Get(ZK_WEBDAV_PROP_RESOURCE_URI, 1), "/2");
  EXPECT_EQ(peer.Finish(), "");
}

// ---- Properties and methods without a server --------------------------------------------

TEST_F(WebDavTest, DefaultsAndListProperties) {
  EXPECT_EQ(client.GetInt(ZK_WEBDAV_PROP_PROXY_PORT), 80);
  EXPECT_EQ(client.GetText(ZK_WEBDAV_PROP_LOCK_TYPE), "write");
  // This property returns the address of a 64-bit number and not the number itself, hence the
  // second cast and the null check before it is read.
  const auto* limit = reinterpret_cast<const int64_t*>(static_cast<intptr_t>(
      WebDAV_Get(client.object(), ZK_WEBDAV_PROP_TRANSFERRED_DATA_LIMIT, 0, nullptr)));
  ASSERT_NE(limit, nullptr);
  EXPECT_EQ(*limit, 65536);
  {
    // The fixture has already changed the time-out of its own object, so the default has to be
    // read from a new one.
    ComponentHarness fresh(ZK_TEST_ENTRY_POINTS(WebDAV), WebDavTextArg);
    EXPECT_EQ(fresh.GetInt(ZK_WEBDAV_PROP_TIMEOUT), 60);
  }

  EXPECT_EQ(client.SetInt(ZK_WEBDAV_PROP_PROPERTY_COUNT, -1), 231);
  EXPECT_EQ(client.LastError(), "Array size cannot be negative.");
  EXPECT_EQ(client.SetInt(ZK_WEBDAV_PROP_NAMESPACE_COUNT, -1), 231);
  ASSERT_EQ(client.SetInt(ZK_WEBDAV_PROP_PROPERTY_COUNT, 3), 0);
  // New entries start without an operation, which PatchProperties treats as nothing to do.
  EXPECT_EQ(client.GetInt(ZK_WEBDAV_PROP_PROPERTY_OPERATION), 0);
  // 3 and -1 lie just outside the operations 0 to 2. Both return 475 and give the same error text.
  EXPECT_EQ(WebDAV_Set(client.object(), ZK_WEBDAV_PROP_PROPERTY_OPERATION, 0, 3, 0), 475);
  EXPECT_EQ(WebDAV_Set(client.object(), ZK_WEBDAV_PROP_PROPERTY_OPERATION, 0, -1, 0), 475);
  EXPECT_EQ(client.LastError(), "Invalid property operation: operation not supported.");
  // Leaves index 0 as the single valid one, so index 1 in the checks below is just past the end.
  client.SetInt(ZK_WEBDAV_PROP_PROPERTY_COUNT, 1);
  // A number cannot be null, so a bad index is answered with -1 here, while the text properties
  // return null and store 432.
  EXPECT_EQ(WebDAV_Get(client.object(), ZK_WEBDAV_PROP_PROPERTY_OPERATION, 1, nullptr), -1);
  EXPECT_EQ(client.LastError(), "Invalid property index.");
  EXPECT_EQ(Get(ZK_WEBDAV_PROP_PROPERTY_NAME, 1), "");
  EXPECT_EQ(client.LastErrorCode(), 432);
  client.SetInt(ZK_WEBDAV_PROP_DEPTH, 0);  // a call that succeeds
  // Setting at a bad index returns 432 but does not store it as the last error, in contrast to the
  // read above. The depth call before it was needed to clear the code that the read had left.
  EXPECT_EQ(SetAt(ZK_WEBDAV_PROP_PROPERTY_NAME, 1, "x"), 432);
  EXPECT_EQ(client.LastErrorCode(), 0);  // returned only
  // The index check has its own code, 280, and accepts index 0 because the list still has one
  // entry.
  EXPECT_EQ(WebDAV_CheckIndex(client.object(), ZK_WEBDAV_PROP_PROPERTY_NAME, 1), 280);
  EXPECT_EQ(WebDAV_CheckIndex(client.object(), ZK_WEBDAV_PROP_PROPERTY_NAME, 0), 0);
  // The namespace list is empty, so even index 0 is out of range. Its message differs from that of
  // the property list.
  EXPECT_EQ(Get(ZK_WEBDAV_PROP_NAMESPACE_URI, 0), "");
  EXPECT_EQ(client.LastError(), "Invalid array index.");
  // The resource list is filled by replies and cannot be set by a caller.
  EXPECT_EQ(client.SetText(ZK_WEBDAV_PROP_RESOURCE_URI, "x"), -1);
  EXPECT_EQ(Do(21, {}), 0);

  // GetProperty: the first entry of the name; none leaves the answer slot alone.
  ASSERT_EQ(Call2(ZK_WEBDAV_METHOD_SET_PROPERTY, "p", "one"), 0);
  std::string answer;
  EXPECT_EQ(client.CallText(ZK_WEBDAV_METHOD_GET_PROPERTY, "p", &answer), 0);
  EXPECT_EQ(answer, "one");
  const std::string missing = "missing";
  // The 7 marks the answer slot, so a write to it by the failing call would be noticed.
  int64_t values[2] = {Arg(missing), 7};
  int lengths[3] = {};
  EXPECT_EQ(WebDAV_Do(client.object(), ZK_WEBDAV_METHOD_GET_PROPERTY, 2, values, lengths), 472);
  EXPECT_EQ(values[1], 7);
  EXPECT_EQ(client.LastError(), "No such property.");
  const std::u16string name16 = u"p";
  // Reuses the same slots. In the wide form the answer comes back in slot 1 as the address of a
  // UTF-16 text.
  values[0] = static_cast<int64_t>(reinterpret_cast<intptr_t>(name16.c_str()));
  ASSERT_EQ(WebDAV_Do(client.object(), ZK_WIDE + ZK_WEBDAV_METHOD_GET_PROPERTY, 2, values, lengths),
            0);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(static_cast<intptr_t>(values[1]))),
            u"one");
}

// A cookie added by the application is in the table until Reset, which also empties the DAV
// state (the lock texts, LockType among them, the lists, Depth) and the HTTP request fields,
// and leaves the socket settings.
TEST_F(WebDavTest, AddCookieAndReset) {
  ASSERT_EQ(Call2(ZK_WEBDAV_METHOD_ADD_COOKIE, "sid", "42"), 0);
  ASSERT_EQ(client.GetInt(ZK_WEBDAV_PROP_COOKIE_COUNT), 1);
  EXPECT_EQ(Get(ZK_WEBDAV_PROP_COOKIE_NAME, 0), "sid");
  EXPECT_EQ(Get(ZK_WEBDAV_PROP_COOKIE_VALUE, 0), "42");
  client.SetText(ZK_WEBDAV_PROP_LOCK_TOKEN, "tok");
  client.SetText(ZK_WEBDAV_PROP_OTHER_HEADERS, "X-App: 1\r\n");
  client.SetText(ZK_WEBDAV_PROP_USER, "joe");
  client.SetInt(ZK_WEBDAV_PROP_DEPTH, 2);
  client.SetInt(ZK_WEBDAV_PROP_PROPERTY_COUNT, 2);
  // Neither the default of 60 nor the fixture's 10, so the check at the end can tell a kept value
  // from a restored one.
  client.SetInt(ZK_WEBDAV_PROP_TIMEOUT, 7);
  ASSERT_EQ(client.Call(ZK_WEBDAV_METHOD_RESET), 0);
  EXPECT_EQ(client.GetInt(ZK_WEBDAV_PROP_COOKIE_COUNT), 0);
  EXPECT_EQ(client.GetText(ZK_WEBDAV_PROP_LOCK_TOKEN), "");
  // Reset empties the lock type and does not bring back write, the value of a new object. A caller
  // that locks after a Reset may have to set it again.
  EXPECT_EQ(client.GetText(ZK_WEBDAV_PROP_LOCK_TYPE), "");
  EXPECT_EQ(client.GetText(ZK_WEBDAV_PROP_OTHER_HEADERS), "");
  EXPECT_EQ(client.GetText(ZK_WEBDAV_PROP_USER), "");
  EXPECT_EQ(client.GetInt(ZK_WEBDAV_PROP_DEPTH), 0);
  EXPECT_EQ(client.GetInt(ZK_WEBDAV_PROP_PROPERTY_COUNT), 0);
  EXPECT_EQ(client.GetInt(ZK_WEBDAV_PROP_TIMEOUT), 7);
}

// An Interrupt from an event of a running listing ends it with 301, never with success, and
// the object is idle again afterwards.
TEST_F(WebDavTest, InterruptFromAnEventEndsTheRequest) {
  Serve({Multistatus(kPropReply)});
  // Interrupt is called from inside the running request, which must allow it although it refuses
  // other requests at that point with 143.
  client.OnEvent([&](const Event& e) {
    if (e.id == ZK_WEBDAV_EVENT_STATUS) client.Call(ZK_WEBDAV_METHOD_INTERRUPT);
  });
  EXPECT_EQ(Call(ZK_WEBDAV_METHOD_LIST_DIRECTORY, "/d/"), 301);
  // Takes the handler away before the object is used again, so that no later Status event
  // interrupts anything.
  client.OnEvent(nullptr);
  EXPECT_EQ(client.GetInt(ZK_WEBDAV_PROP_IDLE), 1);
  // The result is not compared, because an interrupted client may leave before the peer has sent
  // its whole reply.
  peer.Finish();
}

// The file name has a UTF-16 form, reached with twice ZK_WIDE, and a form in the code page.
// Setting one empties the other, so there is never a doubt which of them names the file.
TEST_F(WebDavTest, LocalFileKeepsItsTwoFormsApart) {
  const std::u16string wide = u"f\u00e9.txt";
  const auto wide_arg = static_cast<int64_t>(reinterpret_cast<intptr_t>(wide.c_str()));
  // Shows a null answer as its own text, so that it cannot pass for an empty name.
  const auto read_wide = [&](int id) {
    const auto* p = reinterpret_cast<const char16_t*>(
        static_cast<intptr_t>(WebDAV_Get(client.object(), id, 0, nullptr)));
    return p ? std::u16string(p) : std::u16string(u"<null>");
  };
  ASSERT_EQ(WebDAV_Set(client.object(), 2 * ZK_WIDE + ZK_WEBDAV_PROP_LOCAL_FILE, 0, wide_arg, 0),
            0);
  EXPECT_EQ(read_wide(2 * ZK_WIDE + ZK_WEBDAV_PROP_LOCAL_FILE), wide);
  EXPECT_EQ(client.GetText(ZK_WEBDAV_PROP_LOCAL_FILE), "");
  // With a single ZK_WIDE the UTF-16 argument is converted and stored in the code page form, and
  // the earlier UTF-16 name is dropped.
  ASSERT_EQ(WebDAV_Set(client.object(), ZK_WIDE + ZK_WEBDAV_PROP_LOCAL_FILE, 0, wide_arg, 0), 0);
  EXPECT_EQ(read_wide(2 * ZK_WIDE + ZK_WEBDAV_PROP_LOCAL_FILE), u"");
  // Tests for content alone, since the bytes of é depend on the code page in use.
  EXPECT_FALSE(client.GetText(ZK_WEBDAV_PROP_LOCAL_FILE).empty());
  client.SetText(ZK_WEBDAV_PROP_LOCAL_FILE, "plain.txt");
  EXPECT_EQ(read_wide(ZK_WIDE + ZK_WEBDAV_PROP_LOCAL_FILE), u"");
  EXPECT_EQ(client.GetText(ZK_WEBDAV_PROP_LOCAL_FILE), "plain.txt");
}

}  // namespace
}  // namespace zentrik::test

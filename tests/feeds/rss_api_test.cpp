// RSS through its public header: the model, reading and writing documents, OPML, access by
// path and publishing against the scripted peer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "feeds/feed_test_support.h"
#include "zentrik/rss.h"

namespace zentrik::test {
namespace {

bool RssTextArg(int id, int index) {
  const int plain = id % ZK_WIDE;
  if (plain == ZK_RSS_EVENT_OPML_HEADER) return true;
  if (plain == ZK_RSS_EVENT_OPML_OUTLINE) return index > 0;
  return HttpTextArg(id, index, ZK_RSS_EVENT_HEADER, ZK_RSS_EVENT_REDIRECT, ZK_RSS_EVENT_SET_COOKIE,
                     ZK_RSS_EVENT_TRANSFER, ZK_RSS_EVENT_STATUS, ZK_RSS_EVENT_CONNECTION_STATUS,
                     ZK_RSS_EVENT_CONNECTED, ZK_RSS_EVENT_DISCONNECTED, ZK_RSS_EVENT_ERROR);
}

const std::string kFeed =
    "<?xml version=\"1.0\"?>\n"
    "<rss version=\"2.0\" xmlns=\"urn:default\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
    "<channel>\n<title>Tom &amp; Jerry</title>\n<dc:creator>x</dc:creator>\n"
    "<textinput title=\"T\" name=\"q\" link=\"http://s/\"/>\n"
    "<item xmlns:m=\"urn:m\"><title>A</title><title>B</title>"
    "<description><![CDATA[<p>hi</p>]]></description>"
    "<guid isPermaLink=\"false\">g1</guid><m:x>1</m:x></item>\n"
    "<item><title>Second</title><!-- kept --></item>\n"
    "</channel>\n</rss>\n";

class RssTest : public ::testing::Test {
 protected:
  RssTest()
      : client(ZK_TEST_ENTRY_POINTS(RSS), RssTextArg),
        calls{ZK_TEST_ENTRY_POINTS(RSS), client.object()} {
    client.SetInt(ZK_RSS_PROP_TIMEOUT, 10);
  }
  std::string Url(const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(peer.port()) + path;
  }
  std::string Data() { return client.GetText(ZK_RSS_PROP_RSS_DATA); }
  int SetData(const std::string& doc) { return client.SetText(ZK_RSS_PROP_RSS_DATA, doc); }
  std::string Path(const std::string& path, int* rc = nullptr) {
    std::string answer;
    const int code = calls.CallAnswer(ZK_RSS_METHOD_GET_PROPERTY, path, &answer);
    if (rc) *rc = code;
    return answer;
  }
  int SetPath(const std::string& path, const std::string& value) {
    return calls.Call2(ZK_RSS_METHOD_SET_PROPERTY, path, value);
  }

  ComponentHarness client;
  FeedCalls calls;
  ScriptedPeer peer;
  std::vector<std::string> requests;
};

TEST_F(RssTest, NewAndResetModelsBuildTheirDocuments) {
  EXPECT_EQ(client.GetInt(ZK_RSS_PROP_RSS_VERSION), 3);
  EXPECT_EQ(client.GetText(ZK_RSS_PROP_CHANNEL_GENERATOR), "Zentrik Version 8.0 RSS Component");
  EXPECT_EQ(Data(),
            "<?xml version=\"1.0\"?>\r\n<rss version=\"2.0\">\r\n  <channel>\r\n"
            "<docs>https://www.rssboard.org/rss-specification</docs>\n"
            "<generator>Zentrik Version 8.0 RSS Component</generator>\n  </channel>\r\n</rss>\r\n");
  client.Call(ZK_RSS_METHOD_RESET);
  EXPECT_EQ(Data(),
            "<?xml version=\"1.0\"?>\r\n<rss version=\"2.0\">\r\n  <channel>\r\n"
            "<generator>Zentrik RSS Component</generator>\n  </channel>\r\n</rss>\r\n");
  std::string answer;
  EXPECT_EQ(calls.CallAnswer(ZK_RSS_METHOD_CONFIG, "ValueFormat", &answer), 0);
  EXPECT_EQ(answer, "0");
  EXPECT_EQ(calls.CallAnswer(ZK_RSS_METHOD_CONFIG, "ValueFormat=2", &answer), 432);
  client.SetInt(ZK_RSS_PROP_RSS_VERSION, 0);
  calls.CallAnswer(ZK_RSS_METHOD_CONFIG, "XMLProlog=<?xml version=\"1.0\" encoding=\"utf-8\"?>",
                   &answer);
  calls.Call2(ZK_RSS_METHOD_ADD_NAMESPACE, "dc", "urn:dc");
  calls.Call2(ZK_RSS_METHOD_ADD_NAMESPACE, "", "urn:d");
  EXPECT_EQ(Data().rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                         "<rss xmlns:dc=\"urn:dc\" xmlns=\"urn:d\">\r\n  <channel>\r\n",
                         0),
            0u);
  EXPECT_EQ(client.SetInt(ZK_RSS_PROP_RSS_VERSION, 5), 230);
  EXPECT_EQ(client.LastError(), "Invalid RSS version.");
}

TEST_F(RssTest, ReadsAnRssDocumentAndRebuildsItWellFormed) {
  ASSERT_EQ(SetData(kFeed), 0) << client.LastError();
  EXPECT_EQ(Data(), kFeed);
  EXPECT_EQ(client.GetText(ZK_RSS_PROP_CHANNEL_TITLE), "Tom & Jerry");
  ASSERT_EQ(client.GetInt(ZK_RSS_PROP_ITEM_COUNT), 2);
  EXPECT_EQ(calls.Get(ZK_RSS_PROP_ITEM_TITLE, 0), "A");
  EXPECT_EQ(calls.Get(ZK_RSS_PROP_ITEM_DESCRIPTION, 0), "<p>hi</p>");
  EXPECT_EQ(calls.GetInt(ZK_RSS_PROP_ITEM_GUID_IS_PERMA_LINK, 0), 0);
  EXPECT_EQ(calls.GetInt(ZK_RSS_PROP_ITEM_GUID_IS_PERMA_LINK, 1), 1);
  // Only the prefixed declaration of the root is kept; the default would overwrite it.
  ASSERT_EQ(client.GetInt(ZK_RSS_PROP_NAMESPACE_COUNT), 1);
  EXPECT_EQ(calls.Get(ZK_RSS_PROP_NAMESPACE_PREFIX, 0), "dc");
  EXPECT_EQ(calls.Get(ZK_RSS_PROP_NAMESPACE_URI, 0), "http://purl.org/dc/elements/1.1/");
  EXPECT_EQ(client.GetText(ZK_RSS_PROP_CHANNEL_IMAGE_URL), "");

  ASSERT_EQ(calls.Set(ZK_RSS_PROP_ITEM_LINK, 0, "http://l/?a=1&amp;b=2"), 0);
  const std::string doc = Data();
  EXPECT_NE(doc.find("<title>Tom &amp; Jerry</title>"), std::string::npos) << doc;
  EXPECT_NE(doc.find("<dc:creator>x</dc:creator>"), std::string::npos);
  EXPECT_NE(doc.find("xmlns:dc=\"http://purl.org/dc/elements/1.1/\""), std::string::npos);
  EXPECT_NE(doc.find("<textinput title=\"T\" name=\"q\" link=\"http://s/\" />"), std::string::npos);
  // The changed item: escaped values, its own declaration, the second title as extension.
  EXPECT_NE(doc.find("<item xmlns:m=\"urn:m\"><title>A</title>\n"
                     "<description>&lt;p&gt;hi&lt;/p&gt;</description>\n"),
            std::string::npos)
      << doc;
  EXPECT_NE(doc.find("<link>http://l/?a=1&amp;b=2</link>"), std::string::npos);
  EXPECT_NE(doc.find("<guid isPermaLink=\"False\">g1</guid>\n<title>B</title><m:x>1</m:x></item>"),
            std::string::npos);
  // The unchanged one as read.
  EXPECT_NE(doc.find("<item><title>Second</title><!-- kept --></item>"), std::string::npos);
}

TEST_F(RssTest, NonAsciiAndDeclaredEncodings) {
  ASSERT_EQ(SetData("<rss><channel><title>caf\xC3\xA9 &#233; &#8364;</title></channel></rss>"), 0);
  client.SetText(ZK_RSS_PROP_CHANNEL_TTL, "5");
  EXPECT_NE(Data().find("<title>caf\xC3\xA9 &#233; &#8364;</title>"), std::string::npos) << Data();
  ASSERT_EQ(SetData("<?xml version=\"1.0\" encoding=\"windows-1252\"?><rss><channel>"
                    "<title>caf\xE9</title></channel></rss>"),
            0);
  EXPECT_EQ(client.GetInt(ZK_RSS_PROP_RSS_VERSION), 0);
  client.SetText(ZK_RSS_PROP_CHANNEL_TTL, "5");
  const std::string doc = Data();
  EXPECT_EQ(doc.find("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<rss>"), 0u) << doc;
  EXPECT_NE(doc.find("<title>caf\xE9</title>"), std::string::npos);
  // The application's prolog wins over the encoding that was read; a reset forgets both.
  std::string answer;
  calls.CallAnswer(ZK_RSS_METHOD_CONFIG, "XMLProlog=<?xml version=\"1.0\"?>", &answer);
  client.SetText(ZK_RSS_PROP_CHANNEL_TTL, "6");
  EXPECT_EQ(Data().find("<?xml version=\"1.0\"?>\r\n<rss>"), 0u) << Data();
  calls.CallAnswer(ZK_RSS_METHOD_CONFIG, "XMLProlog=", &answer);
  client.SetText(ZK_RSS_PROP_CHANNEL_TTL, "7");
  EXPECT_EQ(Data().find("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"), 0u);
  client.Call(ZK_RSS_METHOD_RESET);
  EXPECT_EQ(Data().find("<?xml version=\"1.0\"?>\r\n<rss version=\"2.0\">"), 0u) << Data();
}

TEST_F(RssTest, EachPrefixIsDeclaredOnceAndChannelDeclarationsStay) {
  ASSERT_EQ(
      SetData("<rss xmlns:a=\"urn:a\"><channel xmlns:c=\"urn:c\"><c:x>1</c:x></channel></rss>"), 0);
  calls.Call2(ZK_RSS_METHOD_ADD_NAMESPACE, "a", "urn:other");
  calls.Call2(ZK_RSS_METHOD_ADD_NAMESPACE, "b", "urn:b");
  const std::string doc = Data();
  EXPECT_NE(doc.find("<rss xmlns:a=\"urn:a\" xmlns:b=\"urn:b\">\r\n"
                     "  <channel xmlns:c=\"urn:c\">\r\n"),
            std::string::npos)
      << doc;
  EXPECT_NE(doc.find("<c:x>1</c:x>"), std::string::npos);
}

TEST_F(RssTest, ReadsRdf) {
  const std::string rdf =
      "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
      "xmlns=\"http://purl.org/rss/1.0/\">"
      "<channel rdf:about=\"x\"><title>R</title><link>http://r/</link><items/></channel>"
      "<image><url>http://r/i.png</url></image>"
      "<item rdf:about=\"1\"><title>I1</title></item><item rdf:about=\"2\"><title>I2</title></item>"
      "<textinput><name>q</name></textinput></rdf:RDF>";
  ASSERT_EQ(SetData(rdf), 0) << client.LastError();
  EXPECT_EQ(client.GetInt(ZK_RSS_PROP_RSS_VERSION), 0);
  EXPECT_EQ(client.GetText(ZK_RSS_PROP_CHANNEL_TITLE), "R");
  EXPECT_EQ(client.GetText(ZK_RSS_PROP_CHANNEL_IMAGE_URL), "http://r/i.png");
  ASSERT_EQ(client.GetInt(ZK_RSS_PROP_ITEM_COUNT), 2);
  EXPECT_EQ(calls.Get(ZK_RSS_PROP_ITEM_TITLE, 1), "I2");
  EXPECT_EQ(Path("textinput@name"), "q");
  EXPECT_EQ(SetData("<html/>"), 209);
  EXPECT_EQ(client.GetInt(ZK_RSS_PROP_ITEM_COUNT), 0);
  EXPECT_EQ(SetData(""), 0);
}

TEST_F(RssTest, ItemsAndTheirErrors) {
  ASSERT_EQ(client.SetInt(ZK_RSS_PROP_ITEM_COUNT, 2), 0);
  calls.Set(ZK_RSS_PROP_ITEM_TITLE, 1, "only");
  EXPECT_NE(Data().find("<item><title>only</title>\n</item>"), std::string::npos);
  EXPECT_EQ(Data().find("<item></item>"), std::string::npos);
  client.SetText(ZK_RSS_PROP_CHANNEL_TITLE, "t");
  EXPECT_EQ(calls.Set(ZK_RSS_PROP_ITEM_TITLE, 5, "x"), 432);
  EXPECT_EQ(client.LastErrorCode(), 0);
  EXPECT_EQ(calls.Get(ZK_RSS_PROP_ITEM_TITLE, 5), "");
  EXPECT_EQ(client.LastError(), "Invalid Index");
  EXPECT_EQ(client.LastErrorCode(), 432);
  EXPECT_EQ(RSS_CheckIndex(client.object(), ZK_RSS_PROP_ITEM_TITLE, 5), 280);
  EXPECT_EQ(client.SetInt(ZK_RSS_PROP_ITEM_COUNT, -1), 0);
  EXPECT_EQ(client.GetInt(ZK_RSS_PROP_ITEM_COUNT), 2);

  // Adding an item moves the others whole, even one never set and one holding a raw "<".
  calls.Set(ZK_RSS_PROP_ITEM_DESCRIPTION, 1, "a < b");
  ASSERT_EQ(calls.Call3(ZK_RSS_METHOD_ADD_ITEM, "new", "d", "l"), 0);
  ASSERT_EQ(client.GetInt(ZK_RSS_PROP_ITEM_COUNT), 3);
  EXPECT_EQ(calls.Get(ZK_RSS_PROP_ITEM_TITLE, 0), "new");
  EXPECT_EQ(calls.Get(ZK_RSS_PROP_ITEM_XML, 1), "");
  EXPECT_EQ(calls.Get(ZK_RSS_PROP_ITEM_DESCRIPTION, 2), "a < b");

  struct Case {
    const char* text;
    int code;
    int flag;
  } cases[] = {{"yes", 0, 1}, {"False", 0, 0}, {"1", 0, 1}, {"n", 0, 0}, {"maybe", 235, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(SetPath("item[1]/guid@isPermaLink", c.text), c.code) << c.text;
    EXPECT_EQ(calls.GetInt(ZK_RSS_PROP_ITEM_GUID_IS_PERMA_LINK, 0), c.flag) << c.text;
  }

  // An item element left open is refused; a written one reads back unchanged.
  EXPECT_EQ(calls.Set(ZK_RSS_PROP_ITEM_XML, 0, "<item><title>x</title>"), 206);
  const std::string item = "<item><title>W</title><dc:creator>me</dc:creator></item>";
  ASSERT_EQ(calls.Set(ZK_RSS_PROP_ITEM_XML, 0, item), 0);
  EXPECT_EQ(calls.Get(ZK_RSS_PROP_ITEM_TITLE, 0), "W");
  EXPECT_EQ(calls.Get(ZK_RSS_PROP_ITEM_XML, 0), item);
  // A declaration of the item's own stays with it after a change, also when the written text
  // does not open with the item's start tag.
  ASSERT_EQ(calls.Set(ZK_RSS_PROP_ITEM_XML, 0,
                      "<?xml version=\"1.0\"?>\n<item xmlns:m=\"urn:m\"><m:x>1</m:x></item>"),
            0);
  calls.Set(ZK_RSS_PROP_ITEM_TITLE, 0, "T");
  EXPECT_EQ(calls.Get(ZK_RSS_PROP_ITEM_XML, 0),
            "<item xmlns:m=\"urn:m\"><title>T</title>\n<m:x>1</m:x></item>");
  // A bad isPermaLink stops the read there: what came before it stays and is built again.
  EXPECT_EQ(calls.Set(ZK_RSS_PROP_ITEM_XML, 0,
                      "<item><title>x</title><guid isPermaLink=\"\">g</guid><link>l</link></item>"),
            235);
  EXPECT_EQ(calls.Get(ZK_RSS_PROP_ITEM_TITLE, 0), "x");
  EXPECT_EQ(calls.Get(ZK_RSS_PROP_ITEM_LINK, 0), "");
  EXPECT_EQ(calls.Get(ZK_RSS_PROP_ITEM_XML, 0),
            "<item><title>x</title>\n<guid isPermaLink=\"True\">g</guid>\n</item>");
}

TEST_F(RssTest, AccessByPath) {
  ASSERT_EQ(SetData(kFeed), 0);
  EXPECT_EQ(Path("/rss/channel/title"), "Tom & Jerry");
  EXPECT_EQ(Path("item[1]/m:x"), "1");
  EXPECT_EQ(Path("item[2]/title"), "Second");
  int rc = 0;
  Path("item[3]/title", &rc);
  EXPECT_EQ(rc, 207);
  Path("item[1]/guid[@isPermaLink='false']", &rc);  // cut at the "@": no such child
  EXPECT_NE(rc, 0);
  ASSERT_EQ(SetPath("item[2]/dc:creator", "me"), 0);
  EXPECT_EQ(Path("item[2]/dc:creator"), "me");
  ASSERT_EQ(SetPath("dc:creator@role", "r"), 0);
  EXPECT_EQ(Path("dc:creator@role"), "r");
  EXPECT_EQ(Path("dc:creator"), "x");
  ASSERT_EQ(SetPath("ttl", "9"), 0);
  EXPECT_EQ(client.GetText(ZK_RSS_PROP_CHANNEL_TTL), "9");
  EXPECT_EQ(SetPath("x[3]", "v"), 555);
}

TEST_F(RssTest, PutFeedKeepsSendingTheFeedNotTheReply) {
  ServeHttp(
      peer,
      {HttpReply("200 OK", "text/plain", "stored"), HttpReply("200 OK", "text/plain", "again")},
      requests);
  client.SetText(ZK_RSS_PROP_CHANNEL_TITLE, "Mine");
  ASSERT_EQ(client.CallText(ZK_RSS_METHOD_PUT_FEED, Url("/f")), 0) << client.LastError();
  EXPECT_EQ(Data(), "stored");
  ASSERT_EQ(client.CallText(ZK_RSS_METHOD_PUT_FEED, Url("/f")), 0) << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(BodyOf(requests[0]).find("<title>Mine</title>"), std::string::npos);
  EXPECT_EQ(BodyOf(requests[1]), BodyOf(requests[0]));
  const std::string path = FeedTempPath("rss_after_put.xml");
  ASSERT_EQ(client.CallText(ZK_RSS_METHOD_WRITE_FILE, path), 0);
  EXPECT_EQ(FileBytes(path), BodyOf(requests[0]));
  ASSERT_EQ(client.CallText(ZK_RSS_METHOD_READ_FILE, path), 0);
  EXPECT_EQ(client.GetText(ZK_RSS_PROP_CHANNEL_TITLE), "Mine");
  EXPECT_EQ(client.CallText(ZK_RSS_METHOD_READ_FILE, FeedTempPath("no-such.rss")), 302);
}

TEST_F(RssTest, GetFeedReadsTheReply) {
  ServeHttp(peer,
            {HttpReply("200 OK", "application/rss+xml", kFeed),
             HttpReply("200 OK", "application/rss+xml", kFeed)},
            requests);
  ASSERT_EQ(client.CallText(ZK_RSS_METHOD_GET_FEED, Url("/feed")), 0) << client.LastError();
  EXPECT_EQ(client.GetInt(ZK_RSS_PROP_ITEM_COUNT), 2);
  EXPECT_EQ(Data(), kFeed);
  // A limit bounds what TransferredData keeps, not what the feed reader sees.
  int64_t limit = 10;
  RSS_Set(client.object(), ZK_RSS_PROP_TRANSFERRED_DATA_LIMIT, 0,
          static_cast<int64_t>(reinterpret_cast<intptr_t>(&limit)), 0);
  ASSERT_EQ(client.CallText(ZK_RSS_METHOD_GET_FEED, Url("/feed")), 0) << client.LastError();
  EXPECT_EQ(client.GetInt(ZK_RSS_PROP_ITEM_COUNT), 2);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(RssTest, ReadsOpml) {
  const std::string path = FeedTempPath("list.opml");
  WriteBytes(path,
             "<opml version=\"2.0\"><head><title>Subs</title><ownerName/></head><body>"
             "<outline text=\"a\" xmlUrl=\"http://a/\" category=\"c\" language=\"en\">"
             "<outline text=\"b\"><outline text=\"c\"/></outline></outline>"
             "<group><outline text=\"hidden\"/></group><outline text=\"d\"/></body></opml>");
  std::vector<std::string> attr_answers;
  client.OnEvent([&](const Event& e) {
    if (e.id == ZK_RSS_EVENT_OPML_OUTLINE && e.Text(1) == "a") {
      std::string answer;
      calls.CallAnswer(ZK_RSS_METHOD_OPML_ATTR, "language", &answer);
      attr_answers.push_back(answer);
    }
  });
  ASSERT_EQ(client.CallText(ZK_RSS_METHOD_READ_OPML, path), 0) << client.LastError();
  std::vector<std::string> seen;
  for (const Event& e : client.events()) {
    if (e.id == ZK_RSS_EVENT_OPML_HEADER) seen.push_back("H:" + e.Text(0) + "=" + e.Text(1));
    if (e.id == ZK_RSS_EVENT_OPML_OUTLINE)
      seen.push_back(std::to_string(e.Int(0)) + ":" + e.Text(1) + ":" + e.Text(5) + ":" +
                     e.Text(9));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"H:title=Subs",
                                            "H:ownerName=", "0:a:http://a/:category,language",
                                            "1:b::", "2:c::", "0:d::"}));
  EXPECT_EQ(attr_answers, std::vector<std::string>{"en"});

  // A handler that starts another read ends the walk of the document it replaced.
  int outlines = 0;
  client.OnEvent([&](const Event& e) {
    if (e.id == ZK_RSS_EVENT_OPML_OUTLINE && ++outlines == 1) {
      client.CallText(ZK_RSS_METHOD_READ_OPML, path);
    }
  });
  EXPECT_EQ(client.CallText(ZK_RSS_METHOD_READ_OPML, path), 0);
  EXPECT_EQ(outlines, 5);

  // Destroying the object from inside an event ends the walk.
  client.OnEvent([&](const Event& e) {
    if (e.id == ZK_RSS_EVENT_OPML_OUTLINE) client.Destroy();
  });
  client.CallText(ZK_RSS_METHOD_READ_OPML, path);
  EXPECT_FALSE(client.alive());
  EXPECT_EQ(client.events_after_destroy(), 0);
}

TEST_F(RssTest, RefusesADocumentThatIsNoOpml) {
  const std::string path = FeedTempPath("not.opml");
  WriteBytes(path, "<OPML><body/></OPML>");
  client.OnEvent(nullptr);
  EXPECT_EQ(client.CallText(ZK_RSS_METHOD_READ_OPML, path), 800);
  EXPECT_EQ(client.LastError(), "Missing OPML root element.");
}

TEST_F(RssTest, TheVersionAttributeAndRepeatedElements) {
  struct Case {
    const char* root;
    int version;
  } cases[] = {{"<rss version=\"0.91\">", 1},
               {"<rss version=\"0.92\">", 2},
               {"<rss>", 0},
               {"<rss version=\"1.0\">", 3},
               {"<rss version=\"2.0\">", 3}};
  for (const auto& c : cases) {
    // A repeated channel element keeps the last, a repeated item element the first; an image
    // given as attributes fills nothing.
    ASSERT_EQ(SetData(std::string(c.root) +
                      "<channel><title>A</title><title>B</title><image url=\"u\"/>"
                      "<item><title>A</title><title>B</title></item></channel></rss>"),
              0)
        << c.root << client.LastError();
    EXPECT_EQ(client.GetInt(ZK_RSS_PROP_RSS_VERSION), c.version) << c.root;
    EXPECT_EQ(client.GetText(ZK_RSS_PROP_CHANNEL_TITLE), "B");
    EXPECT_EQ(client.GetText(ZK_RSS_PROP_CHANNEL_IMAGE_URL), "");
    EXPECT_EQ(calls.Get(ZK_RSS_PROP_ITEM_TITLE, 0), "A");
  }
  EXPECT_EQ(SetData(""), 0);
  EXPECT_EQ(client.GetInt(ZK_RSS_PROP_RSS_VERSION), 3);
  EXPECT_EQ(client.GetInt(ZK_RSS_PROP_ITEM_COUNT), 0);
}

}  // namespace
}  // namespace zentrik::test

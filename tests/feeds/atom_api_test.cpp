// Atom through its public header: the model, reading and writing documents, access by path
// and the AtomPub requests against the scripted peer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "feeds/feed_test_support.h"
#include "zentrik/atom.h"

namespace zentrik::test {
namespace {

// Tells the harness which event arguments are strings. The shared HTTP helper does the work and
// gets Atom's event ids by position, so their order here must match its parameters.
bool AtomTextArg(int id, int index) {
  return HttpTextArg(id, index, ZK_ATOM_EVENT_HEADER, ZK_ATOM_EVENT_REDIRECT,
                     ZK_ATOM_EVENT_SET_COOKIE, ZK_ATOM_EVENT_TRANSFER, ZK_ATOM_EVENT_STATUS,
                     ZK_ATOM_EVENT_CONNECTION_STATUS, ZK_ATOM_EVENT_CONNECTED,
                     ZK_ATOM_EVENT_DISCONNECTED, ZK_ATOM_EVENT_ERROR);
}

// A built document breaks its lines with CRLF after the declaration and after the feed start tag.
// Documents read by these tests use a bare LF or no break there, which lets a test tell a rebuilt
// document from one handed back as read.
const std::string kEmptyFeed =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<feed xmlns=\"http://www.w3.org/2005/Atom\">\r\n</feed>\r\n";

// Holds the cases that the read, rebuild and path tests rely on: two feed links, two links in one
// entry, a prefix declared on the feed (dc) and one declared only on an entry (x), escaped
// ampersands and a CDATA title. Changing it shifts the expected values in several tests.
const std::string kFeed =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<feed xmlns=\"http://www.w3.org/2005/Atom\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
    "<title type=\"html\">A &amp; B</title>\n"
    "<link rel=\"alternate\" href=\"http://x/alt\"/>\n"
    "<link rel=\"self\" href=\"http://x/self?a=1&amp;b=2\"/>\n"
    "<dc:rights>all</dc:rights>\n"
    "<entry xmlns:x=\"urn:x\"><id>e1</id><title>One</title>"
    "<link href=\"http://x/1\"/><link href=\"http://x/1b\"/><x:tag a=\"1\">t</x:tag></entry>\n"
    "<entry><id>e2</id><title><![CDATA[<b>bold</b>]]></title></entry>\n"
    "</feed>\n";

// GoogleTest makes a new fixture for each test, so every test starts with a new component, a new
// peer and an empty request list.
class AtomTest : public ::testing::Test {
 protected:
  AtomTest()
      : client(ZK_TEST_ENTRY_POINTS(Atom), AtomTextArg),
        calls{ZK_TEST_ENTRY_POINTS(Atom), client.object()} {
    client.SetInt(ZK_ATOM_PROP_TIMEOUT, 10);
  }
  std::string Url(const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(peer.port()) + path;
  }
  // Reading this property is not passive: if the model has changed, the document is built now, and
  // building can add the Atom namespace to the list. The place of a Data() call among the checks
  // therefore matters.
  std::string Data() { return client.GetBytes(ZK_ATOM_PROP_ATOM_DATA); }
  int SetData(const std::string& doc) { return client.SetBytes(ZK_ATOM_PROP_ATOM_DATA, doc); }
  // The answer starts empty and the return code is dropped unless rc is given, so a test that
  // expects a failure has to pass rc to see it.
  std::string Path(const std::string& path, int* rc = nullptr) {
    std::string answer;
    const int code = calls.CallAnswer(ZK_ATOM_METHOD_GET_PROPERTY, path, &answer);
    if (rc) *rc = code;
    return answer;
  }
  int SetPath(const std::string& path, const std::string& value) {
    return calls.Call2(ZK_ATOM_METHOD_SET_PROPERTY, path, value);
  }

  // The order counts: calls is built from client.object(), and members are initialized in the
  // order they are declared, so client has to come first. The tests look at requests only after
  // peer.Finish() has returned.
  ComponentHarness client;
  FeedCalls calls;
  ScriptedPeer peer;
  std::vector<std::string> requests;
};

TEST_F(AtomTest, NewObjectBuildsTheEmptyFeed) {
  // These counts are taken before the first Data() call. The namespace count is 0 here and 1 after
  // the build, so moving the build up would break the check.
  EXPECT_EQ(client.GetInt(ZK_ATOM_PROP_ENTRY_COUNT), 0);
  EXPECT_EQ(client.GetInt(ZK_ATOM_PROP_NAMESPACE_COUNT), 0);
  EXPECT_EQ(client.GetInt(ZK_ATOM_PROP_PROXY_PORT), 80);
  EXPECT_EQ(Data(), kEmptyFeed);
  // Building adds the Atom default once; a listed default keeps it out.
  EXPECT_EQ(client.GetInt(ZK_ATOM_PROP_NAMESPACE_COUNT), 1);
  // An empty prefix and "xmlns" both name the default namespace. The first one listed wins, so
  // urn:other is written and urn:second is not; in the same way prefix a keeps urn:a. Four
  // additions thus give two declarations.
  client.Call(ZK_ATOM_METHOD_RESET);
  calls.Call2(ZK_ATOM_METHOD_ADD_NAMESPACE, "", "urn:other");
  calls.Call2(ZK_ATOM_METHOD_ADD_NAMESPACE, "xmlns", "urn:second");
  calls.Call2(ZK_ATOM_METHOD_ADD_NAMESPACE, "a", "urn:a");
  calls.Call2(ZK_ATOM_METHOD_ADD_NAMESPACE, "a", "urn:a2");
  EXPECT_NE(Data().find("<feed xmlns=\"urn:other\" xmlns:a=\"urn:a\">\r\n"), std::string::npos)
      << Data();
}

TEST_F(AtomTest, ReadDocumentComesBackUnchangedUntilTheModelChanges) {
  ASSERT_EQ(SetData(kFeed), 0) << client.LastError();
  EXPECT_EQ(Data(), kFeed);
  EXPECT_EQ(client.GetInt(ZK_ATOM_PROP_ENTRY_COUNT), 2);
  EXPECT_EQ(client.GetText(ZK_ATOM_PROP_FEED_TITLE), "A & B");
  EXPECT_EQ(client.GetInt(ZK_ATOM_PROP_FEED_TITLE_TYPE), 1);
  EXPECT_EQ(client.GetText(ZK_ATOM_PROP_FEED_LINK_REL), "self");        // the last link wins
  EXPECT_EQ(calls.Get(ZK_ATOM_PROP_ENTRY_LINK_HREF, 0), "http://x/1");  // the first one here
  EXPECT_EQ(calls.Get(ZK_ATOM_PROP_ENTRY_TITLE, 1), "<b>bold</b>");
  // Only dc is counted: the default namespace of the feed element is not listed, and x belongs to
  // the entry that declares it.
  EXPECT_EQ(client.GetInt(ZK_ATOM_PROP_NAMESPACE_COUNT), 1);
  EXPECT_EQ(calls.Get(ZK_ATOM_PROP_NAMESPACE_PREFIX, 0), "dc");

  // The source has no feed id, so this sets a new value and marks the feed as changed. The next
  // Data() must build the document instead of handing back the text it read.
  ASSERT_EQ(client.SetText(ZK_ATOM_PROP_FEED_ID, "urn:feed"), 0);
  const std::string rebuilt = Data();
  // Read values are escaped again, the prefixes of the feed element stay declared, and an
  // unchanged entry is copied as read.
  EXPECT_NE(rebuilt.find("<title type=\"html\">A &amp; B</title>"), std::string::npos) << rebuilt;
  EXPECT_NE(rebuilt.find("href=\"http://x/self?a=1&amp;b=2\""), std::string::npos) << rebuilt;
  EXPECT_NE(rebuilt.find("xmlns:dc=\"http://purl.org/dc/elements/1.1/\""), std::string::npos);
  EXPECT_NE(rebuilt.find("<dc:rights>all</dc:rights>"), std::string::npos);
  EXPECT_NE(rebuilt.find("<entry><id>e2</id><title><![CDATA[<b>bold</b>]]></title></entry>"),
            std::string::npos);
  EXPECT_NE(rebuilt.find("<id>urn:feed</id>"), std::string::npos);

  // A changed entry is built from its fields: its decoded title is escaped and the prefix it
  // declared itself is declared again.
  ASSERT_EQ(calls.Set(ZK_ATOM_PROP_ENTRY_ID, 1, "e2b"), 0);
  ASSERT_EQ(calls.Set(ZK_ATOM_PROP_ENTRY_ID, 0, "e1b"), 0);
  const std::string again = Data();
  EXPECT_NE(again.find("<title type=\"text\">&lt;b&gt;bold&lt;/b&gt;</title>"), std::string::npos)
      << again;
  EXPECT_NE(again.find("<entry xmlns:x=\"urn:x\" xmlns:dc="), std::string::npos) << again;
  EXPECT_NE(again.find("<x:tag a=\"1\">t</x:tag>"), std::string::npos);
  EXPECT_NE(again.find("<link href=\"http://x/1b\"/>"), std::string::npos);
}

TEST_F(AtomTest, NonAsciiTextSurvivesARebuild) {
  // The three characters take different routes. C3 A9 is valid UTF-8 and is copied. 233 fits in
  // one byte and decodes to E9, which alone is not valid UTF-8, so it is written as a reference
  // again. 8364 is above 255 and stays a reference throughout.
  const std::string doc =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><feed xmlns=\"http://www.w3.org/2005/Atom\">"
      "<title>caf\xC3\xA9 &#233; &#8364;</title></feed>";
  ASSERT_EQ(SetData(doc), 0);
  client.SetText(ZK_ATOM_PROP_FEED_ID, "i");
  const std::string rebuilt = Data();
  // UTF-8 stays, a lone decoded byte becomes a reference, a kept reference stays.
  EXPECT_NE(rebuilt.find("caf\xC3\xA9 &#233; &#8364;</title>"), std::string::npos) << rebuilt;

  // In ISO-8859-1 the byte E9 is a whole character, so the rebuild writes it raw, where the UTF-8
  // document above needed a reference. The declared encoding has to be kept too, or the byte would
  // be read wrongly later.
  const std::string latin =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><feed><title>caf\xE9"
      "</title></feed>";
  ASSERT_EQ(SetData(latin), 0);
  client.SetText(ZK_ATOM_PROP_FEED_ID, "i");
  const std::string rebuilt_latin = Data();
  EXPECT_EQ(rebuilt_latin.find("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"), 0u);
  EXPECT_NE(rebuilt_latin.find("caf\xE9</title>"), std::string::npos);
}

TEST_F(AtomTest, TextConstructsAndEntryMarkup) {
  // The type numbers map to the type attribute: 0 is text, 1 is html and 2 is xhtml. A text value
  // is escaped, while an xhtml value is written as markup inside a div that the build adds.
  client.SetText(ZK_ATOM_PROP_FEED_TITLE, "A & B");
  client.SetInt(ZK_ATOM_PROP_FEED_TITLE_TYPE, 0);
  client.SetText(ZK_ATOM_PROP_FEED_SUBTITLE, "<p>x</p>");
  client.SetInt(ZK_ATOM_PROP_FEED_SUBTITLE_TYPE, 2);
  client.SetText(ZK_ATOM_PROP_FEED_RIGHTS, "r&r");
  client.SetInt(ZK_ATOM_PROP_FEED_RIGHTS_TYPE, 7);
  client.SetText(ZK_ATOM_PROP_FEED_AUTHOR_EMAIL, "only@mail");
  const std::string doc = Data();
  EXPECT_NE(doc.find("<title type=\"text\">A &amp; B</title>\n"), std::string::npos);
  EXPECT_NE(doc.find("<subtitle type=\"xhtml\">\n<div xmlns=\"http://www.w3.org/1999/xhtml\">\n"
                     "<p>x</p></div>\n</subtitle>\n"),
            std::string::npos)
      << doc;
  // 7 is none of the known types: the element gets no type attribute and its value is written
  // unescaped, while the property still reads back as 7.
  EXPECT_NE(doc.find("<rights>r&r</rights>\n"), std::string::npos);
  // An email alone does not produce an author element for the feed. For an entry it does, as the
  // expected entry markup further down shows.
  EXPECT_EQ(doc.find("<author>"), std::string::npos);
  EXPECT_EQ(client.GetInt(ZK_ATOM_PROP_FEED_RIGHTS_TYPE), 7);

  ASSERT_EQ(client.SetInt(ZK_ATOM_PROP_ENTRY_COUNT, 1), 0);
  calls.Set(ZK_ATOM_PROP_ENTRY_CONTENT, 0, "A & B");
  calls.Set(ZK_ATOM_PROP_ENTRY_AUTHOR_EMAIL, 0, "e@x");
  EXPECT_EQ(calls.Get(ZK_ATOM_PROP_ENTRY_XML, 0),
            "<entry xmlns=\"http://www.w3.org/2005/Atom\">\n"
            "<author>\n<email>e@x</email>\n</author>\n"
            "<content type=\"text\" mode=\"escaped\">A & B</content>\n</entry>\n");
}

// An xhtml text construct holds markup: it reads as that markup and a rebuild writes it back.
TEST_F(AtomTest, XhtmlTextConstructsReadAsTheirMarkupAndSurviveARebuild) {
  const std::string div =
      "<div xmlns=\"http://www.w3.org/1999/xhtml\"><p>Hi <b>there</b></p></div>";
  const std::string title = "<div xmlns=\"http://www.w3.org/1999/xhtml\">T<i>1</i></div>";
  const std::string doc =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<feed xmlns=\"http://www.w3.org/2005/Atom\">"
      "<subtitle type=\"xhtml\">\n  " +
      title +
      "\n</subtitle>"
      "<entry><id>e1</id><title type=\"xhtml\">" +
      title +
      "</title>"
      "<content type='xhtml' xml:lang=\"en\">\n" +
      div + "\n</content></entry></feed>\n";
  ASSERT_EQ(SetData(doc), 0) << client.LastError();
  // The line break and spaces around the div in the source are not part of the value, which begins
  // at the div itself.
  EXPECT_EQ(client.GetText(ZK_ATOM_PROP_FEED_SUBTITLE), title);
  EXPECT_EQ(calls.Get(ZK_ATOM_PROP_ENTRY_CONTENT, 0), div);
  EXPECT_EQ(calls.Get(ZK_ATOM_PROP_ENTRY_TITLE, 0), title);
  EXPECT_EQ(client.GetInt(ZK_ATOM_PROP_FEED_SUBTITLE_TYPE), 2);
  // A change to the entry and the feed rebuilds both from the model.
  calls.Set(ZK_ATOM_PROP_ENTRY_ID, 0, "e2");
  client.SetText(ZK_ATOM_PROP_FEED_ID, "f");
  const std::string built = Data();
  // The value already starts with a div, so no second one is put around it, unlike the bare
  // paragraph in TextConstructsAndEntryMarkup. Wrapping it again would add one level on every read
  // and rebuild.
  EXPECT_NE(built.find("<subtitle type=\"xhtml\">\n" + title + "</subtitle>\n"), std::string::npos)
      << built;
  EXPECT_NE(built.find("<title type=\"xhtml\">\n" + title + "</title>\n"), std::string::npos)
      << built;
  EXPECT_NE(built.find("<content type=\"xhtml\" mode=\"escaped\">" + div + "</content>\n"),
            std::string::npos)
      << built;
  // The rebuilt document reads back to the same values.
  ASSERT_EQ(SetData(built), 0) << client.LastError();
  EXPECT_EQ(calls.Get(ZK_ATOM_PROP_ENTRY_CONTENT, 0), div);
  EXPECT_EQ(calls.Get(ZK_ATOM_PROP_ENTRY_TITLE, 0), title);
}

TEST_F(AtomTest, IndexAndCountErrors) {
  ASSERT_EQ(client.SetInt(ZK_ATOM_PROP_ENTRY_COUNT, 3), 0);
  // A successful set brings the last error code to 0, so the checks that follow can tell which
  // calls record a code.
  client.SetText(ZK_ATOM_PROP_FEED_TITLE, "t");  // last error 0
  // With three entries the valid indexes are 0 to 2. A failed indexed write returns 432 and sets
  // the error text but leaves the last error code at 0. A failed indexed read cannot return a
  // code, so it gives an empty string or 0 and records 432 instead.
  EXPECT_EQ(calls.Set(ZK_ATOM_PROP_ENTRY_TITLE, 3, "x"), 432);
  EXPECT_EQ(client.LastError(), "Invalid Index");
  EXPECT_EQ(client.LastErrorCode(), 0);
  EXPECT_EQ(Atom_CheckIndex(client.object(), ZK_ATOM_PROP_ENTRY_TITLE, 3), 280);
  EXPECT_EQ(calls.Get(ZK_ATOM_PROP_ENTRY_TITLE, 3), "");
  EXPECT_EQ(client.LastErrorCode(), 432);
  EXPECT_EQ(calls.GetInt(ZK_ATOM_PROP_ENTRY_CONTENT_TYPE, 9), 0);
  // The refused count must leave the list as it was, so there are still three entries afterwards.
  EXPECT_EQ(client.SetInt(ZK_ATOM_PROP_ENTRY_COUNT, -1), 432);
  EXPECT_EQ(client.LastError(), "EntryCount cannot be negative.");
  EXPECT_EQ(client.GetInt(ZK_ATOM_PROP_ENTRY_COUNT), 3);
  client.SetInt(ZK_ATOM_PROP_NAMESPACE_COUNT, 2);
  EXPECT_EQ(calls.Set(ZK_ATOM_PROP_NAMESPACE_PREFIX, 2, "p"), 432);
  // The message differs from the one for entries in its capital letter and full stop; both are
  // compared exactly.
  EXPECT_EQ(client.LastError(), "Invalid index.");
  EXPECT_EQ(client.SetInt(ZK_ATOM_PROP_TRANSFERRED_DATA, 1), -1);
  EXPECT_EQ(Atom_Get(client.object(), 137, 0, nullptr), 0);
  EXPECT_EQ(client.Call(18), 0);
}

TEST_F(AtomTest, EntryAndResourceMarkupWrites) {
  client.SetInt(ZK_ATOM_PROP_ENTRY_COUNT, 1);
  // An entry left open is refused instead of vanishing from the feed.
  EXPECT_EQ(calls.Set(ZK_ATOM_PROP_ENTRY_XML, 0, "<entry><title>x</title>"), 206);
  const std::string entry = "<entry xmlns=\"http://www.w3.org/2005/Atom\"><title>T</title></entry>";
  ASSERT_EQ(calls.Set(ZK_ATOM_PROP_ENTRY_XML, 0, entry), 0);
  EXPECT_EQ(calls.Get(ZK_ATOM_PROP_ENTRY_TITLE, 0), "T");
  // An entry set as markup reads back byte for byte as long as none of its fields changes.
  EXPECT_EQ(calls.Get(ZK_ATOM_PROP_ENTRY_XML, 0), entry);
  // The resource is a single entry, so a document with a feed as its root is refused with 209.
  EXPECT_EQ(client.SetText(ZK_ATOM_PROP_RESOURCE_XML, "<feed/>"), 209);
  ASSERT_EQ(client.SetText(ZK_ATOM_PROP_RESOURCE_XML, entry), 0);
  EXPECT_EQ(client.GetText(ZK_ATOM_PROP_RESOURCE_TITLE), "T");
  client.SetInt(ZK_ATOM_PROP_RESOURCE_CONTENT_TYPE, 2);
  client.SetText(ZK_ATOM_PROP_RESOURCE_FILE, "keep.txt");
  // Reset clears the resource's fields, here title and content type, but keeps the resource file
  // name. Code that reuses an object after a reset still has that file set.
  client.Call(ZK_ATOM_METHOD_RESET);
  EXPECT_EQ(client.GetInt(ZK_ATOM_PROP_RESOURCE_CONTENT_TYPE), 0);
  EXPECT_EQ(client.GetText(ZK_ATOM_PROP_RESOURCE_TITLE), "");
  EXPECT_EQ(client.GetText(ZK_ATOM_PROP_RESOURCE_FILE), "keep.txt");
  EXPECT_EQ(SetData(""), 210);
  EXPECT_EQ(client.LastError(), "DOM tree unavailable: no XML markup was found in input text.");
}

TEST_F(AtomTest, ReadsByPath) {
  ASSERT_EQ(SetData(kFeed), 0);
  int rc = -1;
  // A path is relative to the feed element or starts at /feed, counts from 1, and may end in @name
  // for an attribute. Values come back decoded, so &amp; in the source reads as a plain ampersand.
  EXPECT_EQ(Path("link[@rel='self']@href", &rc), "http://x/self?a=1&b=2");
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(Path("/feed/entry[2]/title"), "<b>bold</b>");
  EXPECT_EQ(Path("entry[1]/x:tag@a"), "1");
  EXPECT_EQ(Path("title"), "A & B");
  // With two entries, both entry[3] and entry[0] fall outside the range and give 207. An element
  // that exists but lacks the named attribute gives 107, so the two cases can be told apart.
  Path("entry[3]/title", &rc);
  EXPECT_EQ(rc, 207);
  EXPECT_EQ(client.LastError(), "Invalid XPath.");
  Path("entry[0]/title", &rc);
  EXPECT_EQ(rc, 207);
  Path("title@nothing", &rc);
  EXPECT_EQ(rc, 107);
}

TEST_F(AtomTest, WritesByPath) {
  ASSERT_EQ(SetData(kFeed), 0);
  // A path that names a modelled field writes that field, so the change shows in the matching
  // property as well as in the document.
  ASSERT_EQ(SetPath("entry[1]/title", "New"), 0);
  EXPECT_EQ(calls.Get(ZK_ATOM_PROP_ENTRY_TITLE, 0), "New");
  ASSERT_EQ(SetPath("contributor/name", "C"), 0);
  EXPECT_EQ(client.GetText(ZK_ATOM_PROP_FEED_CONTRIBUTOR_NAME), "C");
  EXPECT_EQ(client.GetText(ZK_ATOM_PROP_FEED_CONTRIBUTOR_EMAIL), "");

  // Extension markup: replace the content of an element, create a missing one.
  ASSERT_EQ(SetPath("dc:rights", "none"), 0);
  // dc:creator does not exist yet. The write creates it directly after dc:rights, the last
  // extension element of the feed, as the joined string below expects.
  ASSERT_EQ(SetPath("dc:creator", "me"), 0);
  EXPECT_EQ(Path("dc:rights"), "none");
  EXPECT_EQ(Path("dc:creator"), "me");
  const std::string doc = Data();
  EXPECT_NE(doc.find("<dc:rights>none</dc:rights><dc:creator>me</dc:creator>"), std::string::npos)
      << doc;

  // An attribute write keeps the start tag byte for byte (prefixes and escapes) and the content.
  ASSERT_EQ(SetPath("entry[2]/ext", ""), 0);
  ASSERT_EQ(SetPath("entry[1]/x:tag@b", "2"), 0);
  EXPECT_EQ(Path("entry[1]/x:tag@a"), "1");
  EXPECT_EQ(Path("entry[1]/x:tag@b"), "2");
  EXPECT_EQ(Path("entry[1]/x:tag"), "t");

  struct Case {
    const char* path;
    int code;
  } cases[] = {
      {"ext[3]", 555},   // one beyond the next is too far
      {"a/b[2]", 555},   // a created step holds nothing yet
      {"a/b c", 207},    // no XML name
      {"q@1bad", 207},   // no attribute name
      {"entry[1]/", 0},  // an empty relative path changes nothing
  };
  for (const auto& c : cases) {
    // The document is taken afresh for each case and compared afterwards, so a refused write may
    // leave nothing behind. For a/b[2] this means that the missing step a must not stay in the
    // feed when b[2] is refused.
    const std::string before = Data();
    EXPECT_EQ(SetPath(c.path, "v"), c.code) << c.path;
    EXPECT_EQ(Data(), before) << c.path;
  }
  // The same path with index 1 is accepted and creates both steps, so it was the index that got
  // a/b[2] refused and not the missing parent.
  ASSERT_EQ(SetPath("a/b[1]", "v"), 0);
  EXPECT_NE(Data().find("<a><b>v</b></a>"), std::string::npos) << Data();
}

TEST_F(AtomTest, Utf16Forms) {
  const std::u16string title = u"Caf\u00e9";
  // Adding ZK_WIDE to an id selects the UTF-16 form of the same property. The string pointer
  // travels in the 64-bit value argument, and the length 0 goes with a null-terminated string.
  ASSERT_EQ(Atom_Set(client.object(), ZK_ATOM_PROP_FEED_TITLE + ZK_WIDE, 0,
                     static_cast<int64_t>(reinterpret_cast<intptr_t>(title.c_str())), 0),
            0);
  const auto* back = reinterpret_cast<const char16_t*>(static_cast<intptr_t>(
      Atom_Get(client.object(), ZK_ATOM_PROP_FEED_TITLE + ZK_WIDE, 0, nullptr)));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(std::u16string(back), title);
  const std::u16string path = u"title";
  // The first slot carries the path in, and the second receives a pointer to the answer. It starts
  // at 0, so the null check below notices a call that left it untouched.
  int64_t values[2] = {static_cast<int64_t>(reinterpret_cast<intptr_t>(path.c_str())), 0};
  int lengths[2] = {0, 0};
  ASSERT_EQ(Atom_Do(client.object(), ZK_ATOM_METHOD_GET_PROPERTY + ZK_WIDE, 2, values, lengths), 0);
  const auto* answer = reinterpret_cast<const char16_t*>(static_cast<intptr_t>(values[1]));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(std::u16string(answer), title);
}

TEST_F(AtomTest, FilesRoundTrip) {
  const std::string path = FeedTempPath("atom_round_trip.xml");
  ASSERT_EQ(SetData(kFeed), 0);
  ASSERT_EQ(client.CallText(ZK_ATOM_METHOD_WRITE_FILE, path), 0);
  const std::string written = FileBytes(path);
  EXPECT_NE(written.find("<entry xmlns:x=\"urn:x\"><id>e1</id>"), std::string::npos);
  // The reset empties the model, so what Data() returns afterwards can only come from the file.
  client.Call(ZK_ATOM_METHOD_RESET);
  ASSERT_EQ(client.CallText(ZK_ATOM_METHOD_READ_FILE, path), 0);
  EXPECT_EQ(Data(), written);
  EXPECT_EQ(client.CallText(ZK_ATOM_METHOD_WRITE_FILE, FeedTempPath("no/such/dir/f.xml")), 302);
  EXPECT_EQ(client.LastError(), "Can't open file for writing.");
  EXPECT_EQ(client.CallText(ZK_ATOM_METHOD_READ_FILE, FeedTempPath("missing-feed.xml")), 302);
}

TEST_F(AtomTest, PostsTheResourceEntryAndReadsTheReplyEntry) {
  const std::string reply_entry =
      "<entry xmlns=\"http://www.w3.org/2005/Atom\"><id>srv-1</id><title>Saved</title></entry>";
  ServeHttp(peer, {HttpReply("201 Created", "application/atom+xml", reply_entry)}, requests);
  client.SetText(ZK_ATOM_PROP_RESOURCE_TITLE, "Hello");
  client.SetText(ZK_ATOM_PROP_SLUG, "My Entry");
  client.SetText(ZK_ATOM_PROP_OTHER_HEADERS, "X-A: 1\r\n");
  // The resource entry is both input and output: it is sent as the request body and then
  // overwritten by the entry in the reply. The title therefore goes from "Hello" to "Saved", and
  // the id, which was not set, becomes srv-1.
  ASSERT_EQ(client.CallText(ZK_ATOM_METHOD_POST_RESOURCE, Url("/c")), 0) << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  ASSERT_EQ(requests.size(), 1u);
  // rfind with position 0 can match only at the very start, so this tests for a prefix.
  EXPECT_EQ(requests[0].rfind("POST /c HTTP/1.1\r\n", 0), 0u);
  EXPECT_NE(requests[0].find("\r\nX-A: 1\r\nSlug: My Entry\r\n"), std::string::npos);
  EXPECT_EQ(HeaderValue(requests[0], "Content-Type"), "application/atom+xml");
  // Only fields that were set are written: with a title alone the entry has no id, author or
  // content element.
  EXPECT_EQ(BodyOf(requests[0]),
            "<entry xmlns=\"http://www.w3.org/2005/Atom\">\n<title type=\"text\">Hello</title>\n"
            "</entry>\n");
  EXPECT_EQ(client.GetText(ZK_ATOM_PROP_RESOURCE_ID), "srv-1");
  EXPECT_EQ(client.GetText(ZK_ATOM_PROP_RESOURCE_TITLE), "Saved");
}

TEST_F(AtomTest, RequestArgumentsThatMustNotGoOut) {
  // A line break in the slug sends nothing.
  client.SetText(ZK_ATOM_PROP_SLUG, "a\r\nX-Evil: 1");
  // A line break in the slug would end that header and begin another one. The code 151 comes from
  // the check on the value, before any connection is tried.
  EXPECT_EQ(client.CallText(ZK_ATOM_METHOD_POST_RESOURCE, "http://127.0.0.1:9/"), 151);
  client.SetText(ZK_ATOM_PROP_SLUG, "");
  const std::string file = FeedTempPath("atom upload.png");
  WriteBytes(file, "PNGDATA");
  client.SetText(ZK_ATOM_PROP_RESOURCE_FILE, file);
  client.SetInt(ZK_ATOM_PROP_TIMEOUT, 2);
  // The upload fails (nothing listens there); the file must not stay attached, neither after
  // that failure nor after a successful upload.
  EXPECT_NE(client.CallText(ZK_ATOM_METHOD_PUT_RESOURCE, "http://127.0.0.1:9/"), 0);
  ServeHttp(peer,
            {HttpReply("200 OK", "text/plain", "ok"), HttpReply("200 OK", "text/plain", "ok"),
             HttpReply("200 OK", "text/plain", "ok")},
            requests);
  client.SetInt(ZK_ATOM_PROP_TIMEOUT, 10);
  ASSERT_EQ(client.CallText(ZK_ATOM_METHOD_PUT, Url("/e")), 0) << client.LastError();
  client.SetText(ZK_ATOM_PROP_RESOURCE_FILE, FeedTempPath("atom upload.html"));
  // The property is set before the file exists. This works because the file is opened only when
  // the request is made.
  WriteBytes(FeedTempPath("atom upload.html"), "<p>");
  ASSERT_EQ(client.CallText(ZK_ATOM_METHOD_PUT_RESOURCE, Url("/f")), 0) << client.LastError();
  ASSERT_EQ(client.CallText(ZK_ATOM_METHOD_PUT, Url("/g")), 0) << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  ASSERT_EQ(requests.size(), 3u);
  // The first served request is the plain PUT to /e. Its empty body shows that PNGDATA from the
  // failed upload was dropped; the empty body of /g shows the same after an upload that worked.
  EXPECT_EQ(BodyOf(requests[0]), "");
  // An unknown extension does not inherit the content type of the earlier upload.
  EXPECT_EQ(HeaderValue(requests[1], "Content-Type"), "<none>");
  EXPECT_EQ(BodyOf(requests[1]), "<p>");
  EXPECT_EQ(BodyOf(requests[2]), "");
  // The replies were text/plain, so their body must not end up in the Atom document.
  EXPECT_EQ(client.GetBytes(ZK_ATOM_PROP_ATOM_DATA).find("ok"), std::string::npos);
}

TEST_F(AtomTest, GetFeedReadsTheReplyAndEmptiesTheRequestFields) {
  ServeHttp(peer,
            {HttpReply("200 OK", "application/atom+xml", kFeed),
             HttpReply("200 OK", "Application/Atom+XML", kFeed),
             HttpReply("200 OK", "application/atom+xml; charset=utf-8", "<feed/>")},
            requests);
  // The slug goes out with the next request and is then emptied, so the first request carries it
  // and the second has no such header.
  client.SetText(ZK_ATOM_PROP_SLUG, "s");
  ASSERT_EQ(client.CallText(ZK_ATOM_METHOD_GET_FEED, Url("/feed")), 0) << client.LastError();
  EXPECT_EQ(client.GetInt(ZK_ATOM_PROP_ENTRY_COUNT), 2);
  EXPECT_EQ(client.GetText(ZK_ATOM_PROP_SLUG), "");
  ASSERT_EQ(client.CallText(ZK_ATOM_METHOD_GET_RESOURCE, Url("/r")), 0);
  EXPECT_EQ(client.GetInt(ZK_ATOM_PROP_ENTRY_COUNT), 2);
  // The body of this third reply is an empty feed. Had it been read, the count would have dropped
  // from 2 to 0.
  ASSERT_EQ(client.CallText(ZK_ATOM_METHOD_GET_RESOURCE, Url("/r2")), 0);
  EXPECT_EQ(client.GetInt(ZK_ATOM_PROP_ENTRY_COUNT), 2);  // not read: the type has parameters
  EXPECT_EQ(peer.Finish(), "");
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(HeaderValue(requests[0], "Slug"), "s");
  EXPECT_EQ(HeaderValue(requests[1], "Slug"), "<none>");
}

// A member entry comes with the feed's content type; it is read as the resource entry.
TEST_F(AtomTest, GetResourceReadsAnEntryDocumentAsTheResourceEntry) {
  // The declaration and the comment stand before the root element, so the choice between feed and
  // entry has to look past them to the first real element.
  const std::string entry =
      "<?xml version=\"1.0\"?>\n<!-- member -->\n<entry xmlns=\"http://www.w3.org/2005/Atom\">"
      "<id>m1</id><title>Member</title><content>body</content></entry>";
  ServeHttp(peer,
            {HttpReply("200 OK", "application/atom+xml", kFeed),
             HttpReply("200 OK", "application/atom+xml", entry)},
            requests);
  ASSERT_EQ(client.CallText(ZK_ATOM_METHOD_GET_FEED, Url("/feed")), 0) << client.LastError();
  ASSERT_EQ(client.CallText(ZK_ATOM_METHOD_GET_RESOURCE, Url("/m1")), 0) << client.LastError();
  EXPECT_EQ(peer.Finish(), "");
  EXPECT_EQ(client.GetText(ZK_ATOM_PROP_RESOURCE_ID), "m1");
  EXPECT_EQ(client.GetText(ZK_ATOM_PROP_RESOURCE_TITLE), "Member");
  EXPECT_EQ(client.GetText(ZK_ATOM_PROP_RESOURCE_CONTENT), "body");
  // The document property now holds the entry document as received, while the two entries of the
  // feed fetched earlier stay in the model. Reading a member does not touch the entry list.
  EXPECT_EQ(Data(), entry);
  EXPECT_EQ(client.GetInt(ZK_ATOM_PROP_ENTRY_COUNT), 2);
}

}  // namespace
}  // namespace zentrik::test

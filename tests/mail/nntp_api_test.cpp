// NNTP through its public header, the scripted peer playing the news server.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <tuple>

#include "mail_test_support.h"
#include "support/component_harness.h"
#include "support/scripted_peer.h"
#include "support/test_files.h"
#include "zentrik/nntp.h"

namespace zentrik::test {
namespace {

// Drives the NNTP component through its entry points against a scripted news server, and checks
// the bytes sent, the events raised and the properties read afterwards. NntpTextArg tells the
// harness which event arguments are texts and not numbers; the modulo drops the ZK_WIDE offset, so
// both forms of an event share one table. A networked test writes the peer's whole script, starts
// the peer, aims the client at its port with Point and then makes its calls in the order of the
// script. Finish() has to answer an empty text at the end.
bool NntpTextArg(int id, int index) {
  switch (id % ZK_WIDE) {
    case ZK_NNTP_EVENT_CONNECTION_STATUS:
      return index == 0 || index == 2;
    case ZK_NNTP_EVENT_ERROR:
    case ZK_NNTP_EVENT_GROUP_SEARCH:
    case ZK_NNTP_EVENT_PROTOCOL_TRACE:
      return index == 1;
    case ZK_NNTP_EVENT_GROUP_LIST:
      return index == 0;
    case ZK_NNTP_EVENT_HEADER:
      return index == 0 || index == 1;
    case ZK_NNTP_EVENT_GROUP_OVERVIEW:
      return (index >= 1 && index <= 5) || index == 8;
    case ZK_NNTP_EVENT_TRANSFER:
      return index == 3;
    default:
      return false;
  }
}

// The server speaks first in NNTP, so each script opens with this line before it expects a
// command.
constexpr char kGreeting[] = "200 news ready\r\n";

// GoogleTest builds a new fixture for each test, so properties, events and the last error do not
// carry over from one test to the next.
class NntpTest : public ::testing::Test {
 protected:
  NntpTest() : news(ZK_TEST_ENTRY_POINTS(NNTP), NntpTextArg) {}

  // Takes the client as an argument for the test that makes its own harness in a loop. The timeout
  // is 10 in place of the default 60, so a script that stalls fails sooner. Call it once the peer
  // has started, as the tests here do, since it reads the peer's port.
  void Point(const ScriptedPeer& peer, ComponentHarness& client) {
    client.SetText(ZK_NNTP_PROP_NEWS_SERVER, "127.0.0.1");
    client.SetInt(ZK_NNTP_PROP_NEWS_PORT, peer.port());
    client.SetInt(ZK_NNTP_PROP_TIMEOUT, 10);
  }
  void Point(const ScriptedPeer& peer) { Point(peer, news); }
  // The fields every post needs: From a@x, Subject s, Newsgroups g.
  void SetPlainArticle() {
    news.SetText(ZK_NNTP_PROP_FROM, "a@x");
    news.SetText(ZK_NNTP_PROP_SUBJECT, "s");
    news.SetText(ZK_NNTP_PROP_NEWSGROUPS, "g");
  }
  // The entry point returns a text as a pointer held in an integer. Null is turned into "", so a
  // refused read and an empty text look alike here; where the difference matters, the tests also
  // look at LastErrorCode or NNTP_CheckIndex.
  std::string Indexed(int id, int index) {
    const auto p = reinterpret_cast<const char*>(
        static_cast<intptr_t>(NNTP_Get(news.object(), id, index, nullptr)));
    return p ? p : "";
  }
  int IndexedInt(int id, int index) {
    return static_cast<int>(NNTP_Get(news.object(), id, index, nullptr));
  }
  // Joins the traced lines of one direction with "|", in event order. Direction 0 holds the
  // commands the client sent.
  std::string Traces(int direction) {
    std::string out;
    for (const Event& e : news.events())
      if (e.id == ZK_NNTP_EVENT_PROTOCOL_TRACE && e.Int(0) == direction) out += e.Text(1) + "|";
    return out;
  }
  // Joins the transferred pieces. A piece whose argument 4 is set ends in "\n", another in "~", so
  // a line reported in two parts would show up as a "~" in the result.
  std::string Body() {
    std::string out;
    for (const Event& e : news.events())
      if (e.id == ZK_NNTP_EVENT_TRANSFER) out += e.Text(3) + (e.Int(4) ? "\n" : "~");
    return out;
  }

  // A peer is a local of the test body and so goes away before this member does; the tests
  // therefore close or disconnect the client themselves before they ask the peer for its verdict.
  ComponentHarness news;
};

TEST_F(NntpTest, Defaults) {
  EXPECT_EQ(news.GetInt(ZK_NNTP_PROP_NEWS_PORT), 119);
  EXPECT_EQ(news.GetText(ZK_NNTP_PROP_OVERVIEW_RANGE), "-");
  EXPECT_EQ(news.GetText(ZK_NNTP_PROP_NEW_GROUPS_SINCE), "000101 000000");
  EXPECT_EQ(news.GetInt(ZK_NNTP_PROP_TIMEOUT), 60);
  // Config with a bare name reads a setting; with "name=value", as in the posting test below, it
  // writes one.
  EXPECT_EQ(news.Config("MaxHeaderLength"), "80");
  EXPECT_EQ(news.Config("GroupInfoLimit"), "-1");
  EXPECT_EQ(news.SetText(ZK_NNTP_PROP_ARTICLE_DATE, "x"), -1);
  EXPECT_EQ(news.Call(1), 0);
  std::string local;
  EXPECT_EQ(news.CallText(ZK_NNTP_METHOD_LOCALIZE_DATE, "Tue, 15 Nov 1994 08:12:31 GMT", &local),
            0);
  // Only the length is checked, because the local time depends on the time zone of the machine
  // that runs the test.
  EXPECT_EQ(local.size(), 19u);
  // The same date with a two-digit year is refused with 303.
  EXPECT_EQ(news.CallText(ZK_NNTP_METHOD_LOCALIZE_DATE, "Tue, 15 Nov 94 08:12:31 GMT", &local),
            303);
  EXPECT_EQ(news.LastErrorCode(), 303);
  // A body set for posting reads back dot-stuffed while not connected.
  news.SetText(ZK_NNTP_PROP_ARTICLE_TEXT, ".a\r\n.b\r\n");
  EXPECT_EQ(news.GetText(ZK_NNTP_PROP_ARTICLE_TEXT), "..a\r\n..b\r\n");
  news.SetText(ZK_NNTP_PROP_FROM, "a@x");
  EXPECT_EQ(news.GetText(ZK_NNTP_PROP_FROM), "a@x");
  // A new article id forgets the body.
  news.SetText(ZK_NNTP_PROP_ARTICLE_ID, "5");
  EXPECT_EQ(news.GetText(ZK_NNTP_PROP_ARTICLE_TEXT), "");

  for (int id :
       {ZK_NNTP_PROP_ARTICLE_COUNT, ZK_NNTP_PROP_FIRST_ARTICLE, ZK_NNTP_PROP_LAST_ARTICLE,
        ZK_NNTP_PROP_GROUP_OVERVIEW_COUNT, ZK_NNTP_PROP_GROUP_LIST_COUNT,
        ZK_NNTP_PROP_PARSED_HEADER_COUNT, ZK_NNTP_PROP_MAX_LINES, ZK_NNTP_PROP_CONNECTED,
        ZK_NNTP_PROP_FIREWALL_TYPE, ZK_NNTP_PROP_FIREWALL_PORT, ZK_NNTP_PROP_FIREWALL_AUTO_DETECT})
    EXPECT_EQ(news.GetInt(id), 0) << "property " << id;
  EXPECT_EQ(news.GetInt(ZK_NNTP_PROP_IDLE), 1);
  EXPECT_EQ(news.GetText(ZK_NNTP_PROP_SEARCH_RANGE), "-");
  for (int id :
       {ZK_NNTP_PROP_CURRENT_GROUP, ZK_NNTP_PROP_NEWS_SERVER, ZK_NNTP_PROP_USER,
        ZK_NNTP_PROP_PASSWORD, ZK_NNTP_PROP_LOCAL_FILE, ZK_NNTP_PROP_FIREWALL_HOST,
        ZK_NNTP_PROP_FIREWALL_USER, ZK_NNTP_PROP_FIREWALL_PASSWORD, ZK_NNTP_PROP_SEARCH_HEADER,
        ZK_NNTP_PROP_SEARCH_PATTERN, ZK_NNTP_PROP_ATTACHED_FILE, ZK_NNTP_PROP_OTHER_HEADERS,
        ZK_NNTP_PROP_SUBJECT, ZK_NNTP_PROP_ARTICLE_HEADERS})
    EXPECT_EQ(news.GetText(id), "") << "property " << id;
  // Command can be set but not read back: the raw answer is 0, with no text behind it.
  EXPECT_EQ(NNTP_Get(news.object(), ZK_NNTP_PROP_COMMAND, 0, nullptr), 0);

  // Read-only ids refuse a value and leave the last error as it was.
  news.CallText(ZK_NNTP_METHOD_LOCALIZE_DATE, "x");
  // The 303 is planted on purpose. If a refused set below cleared or replaced the last error, the
  // second check after the loop would show it.
  ASSERT_EQ(news.LastErrorCode(), 303);
  for (int id : {1,  2,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                 32, 33, 34, 35, 36, 37, 38, 39, 40, 50, 51, 52, 59})
    EXPECT_EQ(NNTP_Set(news.object(), id, 0, 0, 0), -1) << "property " << id;
  EXPECT_EQ(news.LastErrorCode(), 303);
  EXPECT_EQ(news.SetInt(ZK_NNTP_PROP_FIREWALL_TYPE, 3), 0);
  // Choosing type 3 moved the port from 0 to 1080 by itself; a port that is set afterwards
  // replaces that value.
  EXPECT_EQ(news.GetInt(ZK_NNTP_PROP_FIREWALL_PORT), 1080);
  EXPECT_EQ(news.SetInt(ZK_NNTP_PROP_FIREWALL_PORT, 8080), 0);
  EXPECT_EQ(news.GetInt(ZK_NNTP_PROP_FIREWALL_PORT), 8080);
  EXPECT_EQ(news.SetInt(ZK_NNTP_PROP_MAX_LINES, 7), 0);
  EXPECT_EQ(news.GetInt(ZK_NNTP_PROP_MAX_LINES), 7);
  for (int id : {ZK_NNTP_PROP_GROUP_OVERVIEW_ARTICLE_LINES, ZK_NNTP_PROP_GROUP_OVERVIEW_SUBJECT,
                 ZK_NNTP_PROP_GROUP_LIST_CAN_POST, ZK_NNTP_PROP_GROUP_LIST_LAST_ARTICLE,
                 ZK_NNTP_PROP_PARSED_HEADER_FIELD, ZK_NNTP_PROP_PARSED_HEADER_VALUE})
    EXPECT_EQ(NNTP_CheckIndex(news.object(), id, 0), 280) << "property " << id;
  // With all lists empty, index 0 is already out of range for the indexed properties above. A
  // count takes no index, so the same check accepts it.
  EXPECT_EQ(NNTP_CheckIndex(news.object(), ZK_NNTP_PROP_GROUP_LIST_COUNT, 0), 0);
  // Reading past the end yields an empty text and leaves 432 as the last error, unlike
  // NNTP_CheckIndex, which returns its own code, 280.
  EXPECT_EQ(Indexed(ZK_NNTP_PROP_PARSED_HEADER_VALUE, 0), "");
  EXPECT_EQ(news.LastErrorCode(), 432);
  EXPECT_EQ(WideAnswer(NNTP_Do, news.object(), ZK_NNTP_METHOD_CONFIG, u"MaxHeaderLength"), u"80");
}

TEST_F(NntpTest, LocalFileKeepsItsTwoFormsApart) {
  ExpectFileNameFormsApart(news.object(), ZK_NNTP_PROP_LOCAL_FILE, NNTP_Get, NNTP_Set);
}

// One connection serves all steps, so each reply must be read to its end before the next command
// goes out. No Connect call is made: the first method opens the connection, and the login runs
// ahead of LIST because User is set.
TEST_F(NntpTest, ListsGroupsWithLoginAndReadsOverviewsAndSearches) {
  ScriptedPeer peer;
  peer.Send(kGreeting)
      .Expect("AUTHINFO USER joe\r\n")
      .Send("381 more\r\n")
      .Expect("AUTHINFO PASS pw\r\n")
      .Send("281 ok\r\n");
  // A LIST line gives the last article before the first: "misc.test 3002 3000 y" means first 3000,
  // last 3002, posting allowed. The last article of "big" is chosen to exceed a signed 32-bit
  // number.
  peer.Expect("LIST\r\n").Send("215 list\r\nmisc.test 3002 3000 y\r\nbig 3000000000 1 n\r\n.\r\n");
  peer.Expect("GROUP misc.test\r\n").Send("211 3 3000 3002 misc.test\r\n");
  // Overview fields are separated by TABs. The second line stops after the subject, so its
  // remaining fields have to come out as empty texts and zeros.
  peer.Expect("XOVER 1-2\r\n")
      .Send("224 ov\r\n1\tSubj\tAnn\tDate1\t<m1>\t<r0>\t100\t5\tXref: a\r\n2\tTwo\r\n.\r\n");
  peer.Expect("XPAT Subject - *x*\r\n").Send("221 pat\r\n7 one x\r\n.\r\n");
  peer.Expect("QUIT\r\n").Send("205 bye\r\n").ExpectClose();
  peer.Start();
  Point(peer);
  news.SetText(ZK_NNTP_PROP_USER, "joe");
  news.SetText(ZK_NNTP_PROP_PASSWORD, "pw");
  int64_t last_full = 0;
  // The full 64-bit number is available through Config while the event for that group runs. It has
  // to be read inside the handler: after the call the same setting reads "0" again.
  news.OnEvent([&](const Event& e) {
    if (e.id == ZK_NNTP_EVENT_GROUP_LIST && e.Text(0) == "big")
      last_full = std::stoll(news.Config("GroupListLastArticle"));
  });
  ASSERT_EQ(news.Call(ZK_NNTP_METHOD_LIST_GROUPS), 0) << news.LastError();
  // The trace hides the password, although the peer received it as "pw".
  EXPECT_EQ(Traces(0), "AUTHINFO USER joe|AUTHINFO PASS ********|LIST|");
  EXPECT_EQ(news.GetInt(ZK_NNTP_PROP_GROUP_LIST_COUNT), 2);
  EXPECT_EQ(Indexed(ZK_NNTP_PROP_GROUP_LIST_GROUP, 0), "misc.test");
  EXPECT_EQ(IndexedInt(ZK_NNTP_PROP_GROUP_LIST_FIRST_ARTICLE, 0), 3000);
  EXPECT_EQ(IndexedInt(ZK_NNTP_PROP_GROUP_LIST_LAST_ARTICLE, 0), 3002);
  EXPECT_EQ(IndexedInt(ZK_NNTP_PROP_GROUP_LIST_CAN_POST, 0), 1);
  // 3000000000 is reported as -1, not cut down to its low 32 bits, so a caller can tell that it
  // must take the number from GroupListLastArticle.
  EXPECT_EQ(IndexedInt(ZK_NNTP_PROP_GROUP_LIST_LAST_ARTICLE, 1), -1);
  EXPECT_EQ(last_full, 3000000000LL);
  EXPECT_EQ(news.Config("GroupListLastArticle"), "0");

  // Setting the group while connected sends GROUP at once. The reply "211 3 3000 3002" fills the
  // count, the first and the last article, in that order.
  ASSERT_EQ(news.SetText(ZK_NNTP_PROP_CURRENT_GROUP, "misc.test"), 0);
  EXPECT_EQ(news.GetInt(ZK_NNTP_PROP_ARTICLE_COUNT), 3);
  EXPECT_EQ(news.GetInt(ZK_NNTP_PROP_FIRST_ARTICLE), 3000);
  EXPECT_EQ(news.GetInt(ZK_NNTP_PROP_LAST_ARTICLE), 3002);

  news.SetText(ZK_NNTP_PROP_OVERVIEW_RANGE, "1-2");
  ASSERT_EQ(news.Call(ZK_NNTP_METHOD_FETCH_GROUP_OVERVIEW), 0) << news.LastError();
  EXPECT_EQ(news.GetInt(ZK_NNTP_PROP_GROUP_OVERVIEW_COUNT), 2);
  std::string reported;
  for (const Event& e : news.events()) {
    if (e.id == ZK_NNTP_EVENT_GROUP_LIST)
      reported += e.Text(0) + "," + std::to_string(e.Int(1)) + "," + std::to_string(e.Int(2)) +
                  "," + std::to_string(e.Int(3)) + "|";
    if (e.id == ZK_NNTP_EVENT_GROUP_OVERVIEW) {
      reported += std::to_string(e.Int(0));
      // Arguments 6 and 7, the size and the line count, are numbers; the others from 1 to 8 are
      // texts, in step with NntpTextArg.
      for (int i = 1; i <= 8; ++i)
        reported += "," + (i == 6 || i == 7 ? std::to_string(e.Int(i)) : e.Text(i));
      reported += "|";
    }
  }
  EXPECT_EQ(reported,
            "misc.test,3000,3002,1|big,1,-1,0|1,Subj,Ann,Date1,<m1>,<r0>,100,5,Xref: a|"
            "2,Two,,,,,0,0,|");
  EXPECT_EQ(Indexed(ZK_NNTP_PROP_GROUP_OVERVIEW_SUBJECT, 0), "Subj");
  EXPECT_EQ(Indexed(ZK_NNTP_PROP_GROUP_OVERVIEW_OTHER_HEADERS, 0), "Xref: a");
  EXPECT_EQ(IndexedInt(ZK_NNTP_PROP_GROUP_OVERVIEW_ARTICLE_SIZE, 0), 100);
  EXPECT_EQ(IndexedInt(ZK_NNTP_PROP_GROUP_OVERVIEW_ARTICLE_LINES, 0), 5);
  EXPECT_EQ(Indexed(ZK_NNTP_PROP_GROUP_OVERVIEW_FROM, 1), "");
  // Two entries were read, so index 2 is one past the end. A number property answers 0 and sets
  // only the error text, while the text property below also sets the code to 432.
  EXPECT_EQ(IndexedInt(ZK_NNTP_PROP_GROUP_OVERVIEW_ARTICLE_NUMBER, 2), 0);
  EXPECT_EQ(news.LastError(), "Invalid index (GroupOverviewIndex).");
  EXPECT_EQ(news.LastErrorCode(), 0);
  EXPECT_EQ(Indexed(ZK_NNTP_PROP_GROUP_OVERVIEW_SUBJECT, 2), "");
  EXPECT_EQ(news.LastErrorCode(), 432);
  EXPECT_EQ(NNTP_CheckIndex(news.object(), ZK_NNTP_PROP_GROUP_OVERVIEW_SUBJECT, 2), 280);

  news.SetText(ZK_NNTP_PROP_SEARCH_HEADER, "Subject");
  news.SetText(ZK_NNTP_PROP_SEARCH_PATTERN, "*x*");
  ASSERT_EQ(news.Call(ZK_NNTP_METHOD_SEARCH_GROUP), 0);
  const Event* found = news.Last(ZK_NNTP_EVENT_GROUP_SEARCH);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Int(0), 7);
  EXPECT_EQ(found->Text(1), "one x");
  // Disconnect says QUIT and reads the 205. Setting Connected to 0, as other tests do, closes
  // without a QUIT, which is why their scripts go straight to the close.
  EXPECT_EQ(news.Call(ZK_NNTP_METHOD_DISCONNECT), 0);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(NntpTest, FetchesArticlesAndTheirTexts) {
  ScriptedPeer peer;
  peer.Send(kGreeting);
  // The subject is folded over two lines, and the body has a doubled dot and a bare CR in
  // mid-line.
  peer.Expect("ARTICLE <a@b>\r\n")
      .Send("220 0 <a@b>\r\nFrom: ann@x\r\nSubject: Hi\r\n there\r\nMessage-ID: <a@b>\r\n\r\n")
      .Send("..dot\r\nlone\r.cr\r\n.\r\n");
  peer.Expect("BODY <a@b>\r\n").Send("222 body\r\n..x\r\ny\r\n.\r\n");
  peer.Expect("HEAD <a@b>\r\n").Send("221 head\r\nSubject: S\r\n.\r\n");
  peer.Expect("HEAD <gone>\r\n").Send("430 no such article\r\n");
  peer.Expect("BODY <gone>\r\n").Send("430 no such article\r\n").ExpectClose();
  peer.Start();
  Point(peer);
  news.SetText(ZK_NNTP_PROP_ARTICLE_ID, "<a@b>");
  ASSERT_EQ(news.Call(ZK_NNTP_METHOD_FETCH_ARTICLE), 0) << news.LastError();
  // Subject holds the first line of the folded header alone; the parsed header list has the whole
  // value, with the fold turned into a TAB.
  EXPECT_EQ(news.GetText(ZK_NNTP_PROP_SUBJECT), "Hi");
  EXPECT_EQ(news.GetText(ZK_NNTP_PROP_ARTICLE_MESSAGE_ID), "<a@b>");
  EXPECT_EQ(news.GetInt(ZK_NNTP_PROP_PARSED_HEADER_COUNT), 3);
  EXPECT_EQ(Indexed(ZK_NNTP_PROP_PARSED_HEADER_VALUE, 1), "Hi\tthere");
  // The doubled dot is undone at the start of a line. A bare CR does not end a line when reading,
  // so "lone\r.cr" stays one piece and keeps its dot.
  EXPECT_EQ(Body(), ".dot\nlone\r.cr\n");
  EXPECT_EQ(news.Count(ZK_NNTP_EVENT_START_TRANSFER), 1);
  EXPECT_EQ(news.Count(ZK_NNTP_EVENT_END_TRANSFER), 1);
  // While connected, reading ArticleText sends BODY and reading ArticleHeaders sends HEAD, so the
  // order of these two reads must match the script.
  EXPECT_EQ(news.GetText(ZK_NNTP_PROP_ARTICLE_TEXT), ".x\r\ny\r\n");
  EXPECT_EQ(news.GetText(ZK_NNTP_PROP_ARTICLE_HEADERS), "Subject: S\r\n");
  news.SetText(ZK_NNTP_PROP_ARTICLE_ID, "<gone>");
  // A property read has no result code of its own. A refusal by the server shows as an empty text
  // with 181 as the last error, and the server's line as the error text.
  EXPECT_EQ(news.GetText(ZK_NNTP_PROP_ARTICLE_HEADERS), "");
  EXPECT_EQ(news.LastErrorCode(), 181);
  EXPECT_EQ(news.LastError(), "430 no such article");
  EXPECT_EQ(news.GetText(ZK_NNTP_PROP_ARTICLE_TEXT), "");
  EXPECT_EQ(news.LastErrorCode(), 181);
  news.SetInt(ZK_NNTP_PROP_CONNECTED, 0);
  EXPECT_EQ(peer.Finish(), "");
}

// The header and body methods report their lines through events only; the body fetch keeps
// the article fields of the header fetch before it. New groups are listed like all groups.
TEST_F(NntpTest, HeaderBodyAndNewGroupMethods) {
  ScriptedPeer peer;
  peer.Send(kGreeting);
  peer.Expect("HEAD <a@b>\r\n").Send("221 head\r\nSubject: S\r\nFrom: ann@x\r\n.\r\n");
  peer.Expect("BODY <a@b>\r\n").Send("222 body\r\n..x\r\ny\r\n.\r\n");
  // The argument is the default of NewGroupsSince. The reply has the same field order as LIST, so
  // "12 10" is last 12, first 10.
  peer.Expect("NEWGROUPS 000101 000000\r\n").Send("231 new\r\nnew.group 12 10 m\r\n.\r\n");
  peer.Start();
  Point(peer);
  news.SetText(ZK_NNTP_PROP_ARTICLE_ID, "<a@b>");
  ASSERT_EQ(news.Call(ZK_NNTP_METHOD_FETCH_ARTICLE_HEADERS), 0) << news.LastError();
  std::string headers;
  for (const Event& e : news.events())
    if (e.id == ZK_NNTP_EVENT_HEADER) headers += e.Text(0) + "=" + e.Text(1) + "|";
  EXPECT_EQ(headers, "Subject=S|From=ann@x|");
  EXPECT_EQ(news.GetText(ZK_NNTP_PROP_SUBJECT), "S");

  // Drops the events of the header fetch, so that what follows is judged on those of the later
  // calls alone.
  news.events().clear();
  ASSERT_EQ(news.Call(ZK_NNTP_METHOD_FETCH_ARTICLE_BODY), 0) << news.LastError();
  EXPECT_EQ(Body(), ".x\ny\n");
  EXPECT_EQ(news.GetText(ZK_NNTP_PROP_SUBJECT), "S");
  EXPECT_EQ(news.GetText(ZK_NNTP_PROP_FROM), "ann@x");

  ASSERT_EQ(news.Call(ZK_NNTP_METHOD_LIST_NEW_GROUPS), 0) << news.LastError();
  ASSERT_EQ(news.GetInt(ZK_NNTP_PROP_GROUP_LIST_COUNT), 1);
  EXPECT_EQ(Indexed(ZK_NNTP_PROP_GROUP_LIST_GROUP, 0), "new.group");
  EXPECT_EQ(IndexedInt(ZK_NNTP_PROP_GROUP_LIST_FIRST_ARTICLE, 0), 10);
  EXPECT_EQ(IndexedInt(ZK_NNTP_PROP_GROUP_LIST_LAST_ARTICLE, 0), 12);
  EXPECT_EQ(news.Count(ZK_NNTP_EVENT_GROUP_LIST), 1);
  news.SetInt(ZK_NNTP_PROP_CONNECTED, 0);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(NntpTest, PostsTheWireFormAndStuffsAFetchedBody) {
  ScriptedPeer peer;
  peer.Send(kGreeting);
  // The text already ends in CRLF and the client adds CRLF "." CRLF after it, so the peer sees a
  // blank line before the final dot. The text's own ".a" goes out as "..a".
  peer.Expect("POST\r\n")
      .Send("340 send\r\n")
      .Expect(
          "From: ann@x\r\nSubject: Hi  there\r\nNewsgroups: misc.test\r\n"
          "X-A: 1\r\n\r\n..a\r\nb\r\n\r\n.\r\n")
      .Send("240 ok\r\n");
  peer.Expect("BODY 1\r\n").Send("222\r\n..dot\r\n.\r\n");
  peer.Expect("POST\r\n")
      .Send("340 send\r\n")
      .Expect(
          "From: ann@x\r\nSubject: Hi  there\r\nNewsgroups: misc.test\r\n"
          "X-A: 1\r\n\r\n..dot\r\n\r\n.\r\n")
      .Send("240 ok\r\n")
      .ExpectClose();
  peer.Start();
  Point(peer);
  news.SetText(ZK_NNTP_PROP_FROM, "ann@x");
  news.Config("MaxHeaderLength=0");
  // A line break in a header value would end it early.
  news.SetText(ZK_NNTP_PROP_SUBJECT, "Hi\r\nthere");
  news.SetText(ZK_NNTP_PROP_NEWSGROUPS, "misc.test");
  news.SetText(ZK_NNTP_PROP_OTHER_HEADERS, "X-A: 1");
  news.SetText(ZK_NNTP_PROP_ARTICLE_TEXT, ".a\r\nb\r\n");
  ASSERT_EQ(news.Call(ZK_NNTP_METHOD_POST_ARTICLE), 0) << news.LastError();
  // The line went in without a line break and reads back with one, so the blank line after the
  // headers stays separate from it.
  EXPECT_EQ(news.GetText(ZK_NNTP_PROP_OTHER_HEADERS), "X-A: 1\r\n");
  // The new id drops the posted body but not From, Subject or the other fields, so the second post
  // has the same headers. The read below is what sends BODY 1.
  news.SetText(ZK_NNTP_PROP_ARTICLE_ID, "1");
  EXPECT_EQ(news.GetText(ZK_NNTP_PROP_ARTICLE_TEXT), ".dot\r\n");
  // The fetched body is kept as read, and stuffed as it goes out.
  ASSERT_EQ(news.Call(ZK_NNTP_METHOD_POST_ARTICLE), 0) << news.LastError();
  // ResetHeaders empties the article fields and keeps the article id.
  ASSERT_EQ(news.Call(ZK_NNTP_METHOD_RESET_HEADERS), 0);
  for (int id : {ZK_NNTP_PROP_FROM, ZK_NNTP_PROP_SUBJECT, ZK_NNTP_PROP_NEWSGROUPS,
                 ZK_NNTP_PROP_OTHER_HEADERS})
    EXPECT_EQ(news.GetText(id), "") << "property " << id;
  EXPECT_EQ(news.GetText(ZK_NNTP_PROP_ARTICLE_ID), "1");
  news.SetInt(ZK_NNTP_PROP_CONNECTED, 0);
  // This read comes after the close because, on an open connection, it could ask the server for
  // the body, which the script does not expect.
  EXPECT_EQ(news.GetText(ZK_NNTP_PROP_ARTICLE_TEXT), "");
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(NntpTest, OtherHeadersHoldOnlyHeaderLinesAndEveryArticleLineIsStuffed) {
  ScriptedPeer peer;
  // The header lines reach the peer with CRLF even where the property had a bare LF. In the text
  // and the file, bare CR and LF stay as they are, yet a "." after either is doubled: "\r.\r"
  // becomes "\r..\r" and "\n.\n" becomes "\n..\n".
  peer.Send(kGreeting)
      .Expect("POST\r\n")
      .Send("340 send\r\n")
      .Expect(
          "From: a@x\r\nSubject: s\r\nNewsgroups: g\r\n..X-Dot: 1\r\nX-B: 2\r\n\tmore\r\n\r\n"
          "body\r..\rLIST\r\n..file\r..\rLIST\n..\n\r\n.\r\n")
      .Send("240 ok\r\n")
      .ExpectClose();
  peer.Start();
  Point(peer);
  SetPlainArticle();
  // A server that ends lines at a bare CR would take "\r.\r" for the article's end, in the
  // text and in the attached file alike.
  news.SetText(ZK_NNTP_PROP_ARTICLE_TEXT, "body\r.\rLIST\r\n");
  const std::string file = ::testing::TempDir() + "nntp_stuffed.txt";
  WriteWholeFile(file, ".file\r.\rLIST\n.\n");
  news.SetText(ZK_NNTP_PROP_ATTACHED_FILE, file);
  // Connects before the refused posts, so that anything they sent would reach the peer and break
  // its script, which expects POST as the first command.
  ASSERT_EQ(news.Call(ZK_NNTP_METHOD_CONNECT), 0) << news.LastError();
  // A lone "." would end the article early and a blank line would end its headers: the
  // rest would run as commands or become the body. Nothing is sent for any of these.
  for (const char* headers : {"X-A: 1\r\n.\r\nLIST", "X-A: 1\r\n\r\nLIST", "LIST",
                              "X-A: 1\rLIST: 2", " folded first", ": no name"}) {
    // The set itself is not checked; the refusal comes from the post. The cases after the first
    // two are a line without a colon, a bare CR inside a line, a continuation with nothing to
    // continue and an empty name. 181 also stands for refusals by the server, so the error text is
    // compared too.
    news.SetText(ZK_NNTP_PROP_OTHER_HEADERS, headers);
    EXPECT_EQ(news.Call(ZK_NNTP_METHOD_POST_ARTICLE), 181) << headers;
    EXPECT_EQ(news.LastError(),
              "OtherHeaders may hold only header lines (Name: value), and no blank line.");
  }
  // A header line that starts with "." is stuffed like any article line; a bare LF ends a line.
  news.SetText(ZK_NNTP_PROP_OTHER_HEADERS, ".X-Dot: 1\nX-B: 2\r\n\tmore");
  EXPECT_EQ(news.Call(ZK_NNTP_METHOD_POST_ARTICLE), 0) << news.LastError();
  news.SetInt(ZK_NNTP_PROP_CONNECTED, 0);
  std::remove(file.c_str());
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(NntpTest, AnAttachedFileGoesOnWithTheLastLineOfTheText) {
  // The text's last line has no line break, so the file's first "." stands in mid-line and
  // stays single; its second line starts one and is stuffed. Set and fetched texts alike.
  const std::string head = "From: a@x\r\nSubject: s\r\nNewsgroups: g\r\n\r\n";
  ScriptedPeer peer;
  // In the first post the closing CRLF "." CRLF ends the file's open last line, so no blank line
  // appears, unlike after a text that ends in CRLF. The file property stays set, so the second
  // post sends the same file again.
  peer.Send(kGreeting)
      .Expect("POST\r\n")
      .Send("340 send\r\n")
      .Expect(head + "..a\r\nend.x\r\n..y\r\n.\r\n")
      .Send("240 ok\r\n")
      .Expect("BODY 1\r\n")
      .Send("222\r\n..a\r\nend\r\n.\r\n")
      .Expect("POST\r\n")
      .Send("340 send\r\n")
      .Expect(head + "..a\r\nend\r\n..x\r\n..y\r\n.\r\n")
      .Send("240 ok\r\n")
      .ExpectClose();
  peer.Start();
  Point(peer);
  SetPlainArticle();
  news.SetText(ZK_NNTP_PROP_ARTICLE_TEXT, ".a\r\nend");
  const std::string file = ::testing::TempDir() + "nntp_goes_on.txt";
  // The file has no line break at its end; ".y" is ended by what the client adds.
  WriteWholeFile(file, ".x\r\n.y");
  news.SetText(ZK_NNTP_PROP_ATTACHED_FILE, file);
  ASSERT_EQ(news.Call(ZK_NNTP_METHOD_CONNECT), 0) << news.LastError();
  EXPECT_EQ(news.Call(ZK_NNTP_METHOD_POST_ARTICLE), 0) << news.LastError();
  // A fetched body that ends with its line break: the file starts a line of its own.
  news.SetText(ZK_NNTP_PROP_ARTICLE_ID, "1");
  EXPECT_EQ(news.GetText(ZK_NNTP_PROP_ARTICLE_TEXT), ".a\r\nend\r\n");
  EXPECT_EQ(news.Call(ZK_NNTP_METHOD_POST_ARTICLE), 0) << news.LastError();
  news.SetInt(ZK_NNTP_PROP_CONNECTED, 0);
  std::remove(file.c_str());
  EXPECT_EQ(peer.Finish(), "");
}

// A raw command is one line, and takes the whole reply its code announces: a one-line 1xx
// reply, or a block up to ".", so that the next command reads its own reply.
TEST_F(NntpTest, ARawCommandIsOneLineAndTakesItsWholeReply) {
  ScriptedPeer peer;
  // The HELP block contains the word DATE as plain data. Were a block left unread, the next
  // command would take one of its lines for a reply. For the second LISTGROUP the final "." and
  // its CRLF come in separate pieces, so the end has to be recognised across reads.
  peer.Send(kGreeting)
      .Expect("DATE\r\n")
      .Send("111 20261229120000\r\n")
      .Expect("HELP\r\n")
      .Send("100 help follows\r\nDATE\r\n.\r\n")
      .Expect("LISTGROUP g\r\n")
      .Send("211 2 1 2 g\r\n1\r\n2\r\n.\r\n")
      .Expect("GROUP g\r\n")
      .Send("211 2 1 2 g\r\n")
      // A TAB separates arguments as a blank does; the block may come in pieces.
      .Expect("listgroup\tg\r\n")
      .Send("211 2 1 2 g\r\n1\r")
      .Send("\n2\r\n.")
      .Send("\r\n")
      .Expect("DATE\r\n")
      .Send("111 20261229120001\r\n")
      .Expect("NOOP\r\n")
      .Send("500 what\r\n")
      .Expect("QUIT\r\n")
      .Send("205 bye\r\n")
      .ExpectClose();
  peer.Start();
  Point(peer);
  EXPECT_EQ(news.SetText(ZK_NNTP_PROP_COMMAND, "DATE"), 0) << news.LastError();
  EXPECT_EQ(news.GetText(ZK_NNTP_PROP_LAST_REPLY), "111 20261229120000");
  EXPECT_EQ(news.GetInt(ZK_NNTP_PROP_IDLE), 1);
  EXPECT_EQ(news.SetText(ZK_NNTP_PROP_COMMAND, "HELP"), 0) << news.LastError();
  // LastReply holds the status line, not the block that follows it.
  EXPECT_EQ(news.GetText(ZK_NNTP_PROP_LAST_REPLY), "100 help follows");
  EXPECT_EQ(news.SetText(ZK_NNTP_PROP_COMMAND, "LISTGROUP g"), 0) << news.LastError();
  // LISTGROUP and GROUP both answer 211, but only the first has a block after it. The code alone
  // cannot decide: waiting for a "." after GROUP would hang until the timeout.
  EXPECT_EQ(news.SetText(ZK_NNTP_PROP_COMMAND, "GROUP g"), 0) << news.LastError();
  EXPECT_EQ(news.GetText(ZK_NNTP_PROP_LAST_REPLY), "211 2 1 2 g");
  EXPECT_EQ(news.SetText(ZK_NNTP_PROP_COMMAND, "listgroup\tg"), 0) << news.LastError();
  EXPECT_EQ(news.SetText(ZK_NNTP_PROP_COMMAND, "DATE"), 0) << news.LastError();
  EXPECT_EQ(news.GetText(ZK_NNTP_PROP_LAST_REPLY), "111 20261229120001");
  // Nothing of a command with a line break goes out.
  for (const char* command : {"NOOP\r\nQUIT", "NOOP\nQUIT", "NOOP\r"}) {
    EXPECT_EQ(news.SetText(ZK_NNTP_PROP_COMMAND, command), 181) << command;
    EXPECT_EQ(news.LastError(), "The argument must not contain CR or LF.");
  }
  // The peer expects this plain NOOP right after DATE, which proves that the three refused
  // commands sent nothing.
  EXPECT_EQ(news.SetText(ZK_NNTP_PROP_COMMAND, "NOOP"), 181);
  EXPECT_EQ(news.LastError(), "500 what");
  EXPECT_EQ(news.Call(ZK_NNTP_METHOD_DISCONNECT), 0) << news.LastError();
  EXPECT_EQ(news.GetText(ZK_NNTP_PROP_LAST_REPLY), "205 bye");
  EXPECT_EQ(peer.Finish(), "");
}

// A command set while disconnected connects and logs in first; posting names what is missing
// before it sends anything; after a time-out the action stays marked until Interrupt.
TEST_F(NntpTest, CommandPostChecksAndATimeOutThatHoldsUntilInterrupt) {
  ScriptedPeer peer;
  // The 281 right after the user name completes the login, so no password is sent. The second MODE
  // READER is deliberately left without a reply to bring about the timeout.
  peer.Send(kGreeting)
      .Expect("AUTHINFO USER joe\r\n")
      .Send("281 ok\r\n")
      .Expect("MODE READER\r\n")
      .Send("200 reading\r\n")
      .Expect("MODE READER\r\n")
      .ExpectClose();
  peer.Start();
  Point(peer);
  news.SetText(ZK_NNTP_PROP_USER, "joe");
  ASSERT_EQ(news.SetText(ZK_NNTP_PROP_COMMAND, "MODE READER"), 0) << news.LastError();
  EXPECT_EQ(news.GetText(ZK_NNTP_PROP_LAST_REPLY), "200 reading");
  struct Missing {
    int id;
    int code;
    const char* text;
  };
  // The order of the rows matters. Each pass expects the next complaint and then fills that field,
  // so the following post gets one check further. The loop ends before a post with all three
  // fields set.
  for (const Missing& m :
       {Missing{ZK_NNTP_PROP_FROM, 184, "Please specify a sender (From)."},
        {ZK_NNTP_PROP_SUBJECT, 185, "Please specify a subject (Subject)."},
        {ZK_NNTP_PROP_NEWSGROUPS, 186,
         "Please specify at least a newsgroup to post to (CurrentGroup or Newsgroups)."}}) {
    EXPECT_EQ(news.Call(ZK_NNTP_METHOD_POST_ARTICLE), m.code);
    EXPECT_EQ(news.LastError(), m.text);
    news.SetText(m.id, "x");
  }
  news.SetInt(ZK_NNTP_PROP_TIMEOUT, 1);
  // The connection is still open here, but the client keeps counting the command as running: Idle
  // reads 0 and another method gets 187 until Interrupt is called. A connection the peer closes
  // also gives 301 but leaves the client idle, as the cut-reply test checks.
  EXPECT_EQ(news.SetText(ZK_NNTP_PROP_COMMAND, "MODE READER"), 301);
  EXPECT_EQ(news.LastError(), "Timeout.");
  EXPECT_EQ(news.GetInt(ZK_NNTP_PROP_IDLE), 0);
  EXPECT_EQ(news.Call(ZK_NNTP_METHOD_LIST_GROUPS), 187);
  EXPECT_EQ(news.LastError(), "Busy performing current action.");
  EXPECT_EQ(news.Call(ZK_NNTP_METHOD_INTERRUPT), 0);
  EXPECT_EQ(news.GetInt(ZK_NNTP_PROP_IDLE), 1);
  news.SetInt(ZK_NNTP_PROP_CONNECTED, 0);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(NntpTest, AFailureInMidArticleClosesTheConnection) {
  ScriptedPeer peer;
  peer.Send(kGreeting).Expect("POST\r\n").Send("340 send\r\n").ExpectClose();
  peer.Start();
  Point(peer);
  SetPlainArticle();
  news.SetText(ZK_NNTP_PROP_ATTACHED_FILE, ::testing::TempDir() + "no_such_file.bin");
  // The file is opened only after the server has answered 340, when it is already waiting for an
  // article. Ending with "." would post a partial article, and any further command would be taken
  // as article text, so the connection is closed instead.
  EXPECT_EQ(news.Call(ZK_NNTP_METHOD_POST_ARTICLE), 302);
  EXPECT_EQ(news.LastError(), "Can't open file for reading.");
  EXPECT_EQ(news.GetInt(ZK_NNTP_PROP_CONNECTED), 0);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(NntpTest, ARefusedLoginIsRetriedAndLineBreaksSendNothing) {
  ScriptedPeer peer;
  // Both logins run on one connection: the script has no second Accept or greeting. The refused
  // one must not be remembered as done, or the second Connect would skip AUTHINFO.
  peer.Send(kGreeting).Expect("AUTHINFO USER joe\r\n").Send("482 no\r\n");
  peer.Expect("AUTHINFO USER joe\r\n").Send("281 ok\r\n").ExpectClose();
  peer.Start();
  Point(peer);
  news.SetText(ZK_NNTP_PROP_USER, "joe");
  EXPECT_EQ(news.Call(ZK_NNTP_METHOD_CONNECT), 181);
  EXPECT_EQ(news.LastError(), "482 no");
  EXPECT_EQ(news.Call(ZK_NNTP_METHOD_CONNECT), 0);
  for (int id : {ZK_NNTP_PROP_ARTICLE_ID, ZK_NNTP_PROP_OVERVIEW_RANGE}) {
    // These two properties accept the value, and the method that would put it into a command
    // fails. CurrentGroup below is sent as it is set, so there the set itself returns 181 and the
    // name is not kept.
    news.SetText(id, "1\r\nQUIT");
    EXPECT_EQ(news.Call(id == ZK_NNTP_PROP_ARTICLE_ID ? ZK_NNTP_METHOD_FETCH_ARTICLE
                                                      : ZK_NNTP_METHOD_FETCH_GROUP_OVERVIEW),
              181);
  }
  EXPECT_EQ(news.SetText(ZK_NNTP_PROP_CURRENT_GROUP, "g\nQUIT"), 181);
  EXPECT_EQ(news.GetText(ZK_NNTP_PROP_CURRENT_GROUP), "");
  news.SetInt(ZK_NNTP_PROP_CONNECTED, 0);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(NntpTest, AnArticleOrListingCutAtAnyByteIsNeverASuccess) {
  const std::string article = "Subject: s\r\n\r\nline\r\n..two\r\n.\r\n";
  const std::string listing = "a 2 1 y\r\nb 3 1 n\r\n.\r\n";
  for (const auto& [command, reply, method] :
       {std::tuple{"ARTICLE 1\r\n", "220 a\r\n" + article, ZK_NNTP_METHOD_FETCH_ARTICLE},
        std::tuple{"LIST\r\n", "215 l\r\n" + listing, ZK_NNTP_METHOD_LIST_GROUPS}}) {
    // Cuts begin after the complete status line, so it is the data block that is cut, not the
    // status. "220 a\r\n" has 7 bytes, so the first cut keeps 7 and sends no data. The last cut
    // leaves out just the final LF, and even then the "." line must not count as the end.
    const size_t start = reply.find('\n') + 1;
    for (size_t cut = start; cut < reply.size(); ++cut) {
      // Each cut uses up a connection, so client and peer are made anew; the fixture's own harness
      // stays unused.
      ComponentHarness client(ZK_TEST_ENTRY_POINTS(NNTP), NntpTextArg);
      ScriptedPeer peer;
      peer.Send(kGreeting).Expect(command).Send(reply.substr(0, cut)).Close();
      peer.Start();
      Point(peer, client);
      client.SetText(ZK_NNTP_PROP_ARTICLE_ID, "1");
      EXPECT_EQ(client.Call(method), 301) << command << " cut at " << cut;
      EXPECT_EQ(client.GetInt(ZK_NNTP_PROP_IDLE), 1);
      EXPECT_EQ(peer.Finish(), "");
    }
  }
}

TEST_F(NntpTest, AnOverLongListingLineIsOneEntry) {
  // The sender field after the long subject shows that the line was kept together: a split would
  // add an entry or shift the fields. OverviewRange is left at its default, hence "XOVER -".
  const std::string subject(9000, 'x');
  ScriptedPeer peer;
  peer.Send(kGreeting)
      .Expect("XOVER -\r\n")
      .Send("224 ov\r\n5\t" + subject + "\tf\r\n.\r\n")
      .ExpectClose();
  peer.Start();
  Point(peer);
  ASSERT_EQ(news.Call(ZK_NNTP_METHOD_FETCH_GROUP_OVERVIEW), 0) << news.LastError();
  EXPECT_EQ(news.GetInt(ZK_NNTP_PROP_GROUP_OVERVIEW_COUNT), 1);
  EXPECT_EQ(Indexed(ZK_NNTP_PROP_GROUP_OVERVIEW_SUBJECT, 0), subject);
  EXPECT_EQ(Indexed(ZK_NNTP_PROP_GROUP_OVERVIEW_FROM, 0), "f");
  news.SetInt(ZK_NNTP_PROP_CONNECTED, 0);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(NntpTest, InterruptAndBusyFromEventsAndDestroyFromAnEvent) {
  ScriptedPeer peer;
  // Neither listing gets its closing ".", so neither call can finish by itself: the first ends
  // through Interrupt, the second through Destroy. Accept takes the second connection, needed
  // because the interrupt closed the first.
  peer.Send(kGreeting)
      .Expect("XOVER -\r\n")
      .Send("224 ov\r\n1\ta\r\n2\tb\r\n")
      .ExpectClose()
      .Accept()
      .Send(kGreeting)
      .Expect("LIST\r\n")
      .Send("215 l\r\nx 1 1 y\r\n")
      .ExpectClose();
  peer.Start();
  Point(peer);
  // The handler runs inside the outer call, so the client is busy: a second method is turned away
  // with 187, while Interrupt is still accepted and makes the outer call return 301.
  news.OnEvent([&](const Event& e) {
    if (e.id == ZK_NNTP_EVENT_GROUP_OVERVIEW) {
      EXPECT_EQ(news.Call(ZK_NNTP_METHOD_LIST_GROUPS), 187);
      news.Call(ZK_NNTP_METHOD_INTERRUPT);
    }
  });
  EXPECT_EQ(news.Call(ZK_NNTP_METHOD_FETCH_GROUP_OVERVIEW), 301);
  EXPECT_EQ(news.GetInt(ZK_NNTP_PROP_GROUP_OVERVIEW_COUNT), 0);  // emptied by the busy call
  EXPECT_EQ(news.GetInt(ZK_NNTP_PROP_CONNECTED), 0);
  news.OnEvent([&](const Event& e) {
    if (e.id == ZK_NNTP_EVENT_GROUP_LIST) news.Destroy();
  });
  // The result is not checked, since the object is destroyed while this call is still running.
  // What counts is that the call returns, that no event arrives after the destroy and that the
  // peer sees the connection close.
  news.Call(ZK_NNTP_METHOD_LIST_GROUPS);
  EXPECT_FALSE(news.alive());
  EXPECT_EQ(news.events_after_destroy(), 0);
  EXPECT_EQ(peer.Finish(), "");
}

}  // namespace
}  // namespace zentrik::test

// NNTP against a real news server: the group list, posting, overviews, header searches and
// fetching the posted article back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/component_harness.h"
#include "zentrik/nntp.h"

namespace zentrik::test {
namespace {

// The tests post an article to a live news server, find its number in the group overview by its
// subject, fetch it by that number and compare the lines with what was posted. This function tells
// the harness which event arguments are text, and its indexes have to agree with the Text calls in
// the tests. Events pile up in the harness over the whole session, so a test notes their count
// before a fetch and reads only what came after. The group has to be selected before the overview
// and the fetch, because an article number has meaning only within its group.
bool NntpText(int id, int index) {
  switch (id % ZK_WIDE) {
    case ZK_NNTP_EVENT_CONNECTION_STATUS:
      return index == 0 || index == 2;
    case ZK_NNTP_EVENT_GROUP_LIST:
      return index == 0;
    case ZK_NNTP_EVENT_GROUP_OVERVIEW:
      return (index >= 1 && index <= 5) || index == 8;
    case ZK_NNTP_EVENT_HEADER:
      return index <= 1;
    case ZK_NNTP_EVENT_TRANSFER:
      return index == 3;
    case ZK_NNTP_EVENT_ERROR:
    case ZK_NNTP_EVENT_GROUP_SEARCH:
    case ZK_NNTP_EVENT_PROTOCOL_TRACE:
      return index == 1;
    default:
      return false;
  }
}

// Points the client at the server that scripts/interop started; false when there is none.
bool PointAtNewsServer(ComponentHarness& news) {
  const char* port = std::getenv("ZENTRIK_INTEROP_NNTP_PORT");
  // Only an unset variable counts as no server, and the harness is then left untouched.
  if (port == nullptr) return false;
  news.SetText(ZK_NNTP_PROP_NEWS_SERVER, "127.0.0.1");
  news.SetInt(ZK_NNTP_PROP_NEWS_PORT, std::atoi(port));
  news.SetInt(ZK_NNTP_PROP_TIMEOUT, 20);
  return true;
}

TEST(NewsServer, PostListSearchAndFetch) {
  ComponentHarness news(ZK_TEST_ENTRY_POINTS(NNTP), NntpText);
  ASSERT_TRUE(PointAtNewsServer(news)) << "run through scripts/interop";
  ASSERT_EQ(news.Call(ZK_NNTP_METHOD_CONNECT), 0) << news.LastError();

  ASSERT_EQ(news.Call(ZK_NNTP_METHOD_LIST_GROUPS), 0) << news.LastError();
  // Last returns the final group event, so local.test has to be the last group that the server
  // lists.
  const Event* group = news.Last(ZK_NNTP_EVENT_GROUP_LIST);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->Text(0), "local.test");
  EXPECT_EQ(group->Int(3), 1);

  // A body with a line that starts with a dot, which must survive the round trip. The posted
  // body gets its own final line end.
  const std::string subject = "interop " + std::to_string(std::rand() % 100000);
  news.SetText(ZK_NNTP_PROP_FROM, "Ann <ann@example.test>");
  news.SetText(ZK_NNTP_PROP_NEWSGROUPS, "local.test");
  news.SetText(ZK_NNTP_PROP_SUBJECT, subject);
  // In NNTP a line with a lone dot ends the article, so a line that starts with a dot travels with
  // a second one, which the reader removes again.
  news.SetText(ZK_NNTP_PROP_ARTICLE_TEXT, "first line\r\n.dot line\r\nlast");
  ASSERT_EQ(news.Call(ZK_NNTP_METHOD_POST_ARTICLE), 0) << news.LastError();
  // 240 is the NNTP reply to an accepted article. It is read before another command can replace
  // the last reply.
  EXPECT_EQ(news.GetText(ZK_NNTP_PROP_LAST_REPLY).substr(0, 3), "240");

  ASSERT_EQ(news.SetText(ZK_NNTP_PROP_CURRENT_GROUP, "local.test"), 0) << news.LastError();
  EXPECT_GE(news.GetInt(ZK_NNTP_PROP_ARTICLE_COUNT), 1);
  ASSERT_EQ(news.Call(ZK_NNTP_METHOD_FETCH_GROUP_OVERVIEW), 0) << news.LastError();
  int number = 0;
  // The group may hold other articles, so the subject picks the right one. A later match
  // overwrites an earlier one, and 0 stays when there is none.
  for (const Event& e : news.events()) {
    if (e.id == ZK_NNTP_EVENT_GROUP_OVERVIEW && e.Text(1) == subject) {
      number = e.Int(0);
      EXPECT_EQ(e.Text(2), "Ann <ann@example.test>");
      EXPECT_EQ(e.Int(7), 3);  // lines
    }
  }
  ASSERT_NE(number, 0) << "the posted article is not in the overview";
  const int overview_items = news.GetInt(ZK_NNTP_PROP_GROUP_OVERVIEW_COUNT);
  EXPECT_GE(overview_items, 1);

  news.SetText(ZK_NNTP_PROP_SEARCH_HEADER, "Subject");
  // substr(8) drops "interop " and leaves the digits: "interop 4711" is searched as "*4711*", a
  // pattern without a blank.
  news.SetText(ZK_NNTP_PROP_SEARCH_PATTERN, "*" + subject.substr(8) + "*");
  ASSERT_EQ(news.Call(ZK_NNTP_METHOD_SEARCH_GROUP), 0) << news.LastError();
  const Event* found = news.Last(ZK_NNTP_EVENT_GROUP_SEARCH);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Int(0), number);

  // Without this reset the subject set for posting could still be in place, and the subject check
  // below would pass without the fetched headers.
  news.Call(ZK_NNTP_METHOD_RESET_HEADERS);
  news.SetText(ZK_NNTP_PROP_ARTICLE_ID, std::to_string(number));
  // Events from here on belong to the fetch.
  const size_t before = news.events().size();
  ASSERT_EQ(news.Call(ZK_NNTP_METHOD_FETCH_ARTICLE), 0) << news.LastError();
  std::vector<std::string> lines;
  for (size_t i = before; i < news.events().size(); ++i) {
    const Event& e = news.events()[i];
    if (e.id == ZK_NNTP_EVENT_TRANSFER) lines.push_back(e.Text(3));
  }
  // A dot left doubled would show up here as "..dot line", and a removed one as "dot line".
  EXPECT_EQ(lines, (std::vector<std::string>{"first line", ".dot line", "last"}));
  EXPECT_EQ(news.GetText(ZK_NNTP_PROP_SUBJECT), subject);
  EXPECT_FALSE(news.GetText(ZK_NNTP_PROP_ARTICLE_MESSAGE_ID).empty());

  EXPECT_EQ(news.Call(ZK_NNTP_METHOD_DISCONNECT), 0) << news.LastError();
  EXPECT_EQ(news.GetInt(ZK_NNTP_PROP_CONNECTED), 0);
}

// The attached file goes on with the text's last line when that has no line break: the
// server stores the article with no dot added in mid-line.
TEST(NewsServer, AnAttachedFileGoesOnWithTheTextsLastLine) {
  ComponentHarness news(ZK_TEST_ENTRY_POINTS(NNTP), NntpText);
  ASSERT_TRUE(PointAtNewsServer(news)) << "run through scripts/interop";
  ASSERT_EQ(news.Call(ZK_NNTP_METHOD_CONNECT), 0) << news.LastError();
  // The prefix differs from the other test's "interop ", so the two cannot pick up each other's
  // article even when the random numbers agree.
  const std::string subject = "file " + std::to_string(std::rand() % 100000);
  news.SetText(ZK_NNTP_PROP_FROM, "Ann <ann@example.test>");
  news.SetText(ZK_NNTP_PROP_NEWSGROUPS, "local.test");
  news.SetText(ZK_NNTP_PROP_SUBJECT, subject);
  news.SetText(ZK_NNTP_PROP_ARTICLE_TEXT, "text\r\nend");
  const std::string file = ::testing::TempDir() + "nntp_interop_file.txt";
  {
    // The inner block closes the stream, so the bytes are written out before the component opens
    // the file.
    std::ofstream out(file, std::ios::binary);
    out << ".x\r\n.y";
  }
  news.SetText(ZK_NNTP_PROP_ATTACHED_FILE, file);
  ASSERT_EQ(news.Call(ZK_NNTP_METHOD_POST_ARTICLE), 0) << news.LastError();
  std::remove(file.c_str());

  ASSERT_EQ(news.SetText(ZK_NNTP_PROP_CURRENT_GROUP, "local.test"), 0) << news.LastError();
  ASSERT_EQ(news.Call(ZK_NNTP_METHOD_FETCH_GROUP_OVERVIEW), 0) << news.LastError();
  // As in the test above, 0 means that no overview entry had this subject.
  int number = 0;
  for (const Event& e : news.events())
    if (e.id == ZK_NNTP_EVENT_GROUP_OVERVIEW && e.Text(1) == subject) number = e.Int(0);
  ASSERT_NE(number, 0) << "the posted article is not in the overview";
  news.Call(ZK_NNTP_METHOD_RESET_HEADERS);
  news.SetText(ZK_NNTP_PROP_ARTICLE_ID, std::to_string(number));
  const size_t before = news.events().size();
  ASSERT_EQ(news.Call(ZK_NNTP_METHOD_FETCH_ARTICLE), 0) << news.LastError();
  std::vector<std::string> lines;
  for (size_t i = before; i < news.events().size(); ++i)
    if (news.events()[i].id == ZK_NNTP_EVENT_TRANSFER) lines.push_back(news.events()[i].Text(3));
  // Text and file join to "text", "end.x" and ".y". The dot of ".x" lands in mid-line, where
  // doubling it would store "end..x"; the dot of ".y" starts a line, so it is doubled for
  // transport and restored on reading.
  EXPECT_EQ(lines, (std::vector<std::string>{"text", "end.x", ".y"}));
  EXPECT_EQ(news.Call(ZK_NNTP_METHOD_DISCONNECT), 0) << news.LastError();
}

}  // namespace
}  // namespace zentrik::test

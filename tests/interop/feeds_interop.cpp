// Atom and RSS against a real web server and real feed readers: each build fetches the feeds
// that Apache serves, changes them and writes them again; xmllint and Python's feedparser then
// judge the files (scripts/interop.d/feeds.sh), and these tests read their verdicts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "zentrik/atom.h"
#include "zentrik/rss.h"

namespace {

#ifdef _WIN32
// Works in two stages around outside validators: the FeedsWrite tests fetch each feed over HTTP,
// change one feed-level and one entry-level field and write the result to a shared folder, and the
// FeedsInterop tests read one verdict per feed from that folder. The verdicts have to be written
// between the two stages, so the stages belong in separate runs. The build name is part of each
// file name, which lets two builds use the same folder.
constexpr const char* kBuild = "windows";
#else
constexpr const char* kBuild = "sanitize";
#endif

// Text crosses the C interface as an address held in an int64_t, so the string must stay alive and
// unchanged until the call that takes it returns.
int64_t Arg(const std::string& s) {
  return static_cast<int64_t>(reinterpret_cast<intptr_t>(s.c_str()));
}

std::string Folder() {
  const char* dir = std::getenv("ZENTRIK_INTEROP_FEEDS_DIR");
  if (!dir || !*dir) return {};
  std::string path = dir;
#ifdef _WIN32
  // An absolute Unix path such as /tmp/feeds becomes Z:/tmp/feeds; a path with a drive letter
  // stays as it is.
  if (path.front() == '/') path = "Z:" + path;
#endif
  return path + "/";
}

std::string Url(const std::string& name) {
  const char* port = std::getenv("ZENTRIK_INTEROP_FEEDS_PORT");
  return std::string("http://127.0.0.1:") + (port ? port : "0") + "/" + name + ".xml";
}

std::string Ours(const std::string& kind) {
  return Folder() + "ours-" + kBuild + "-" + kind + ".xml";
}

// A verdict file that cannot be opened gives an empty string, which then fails the comparison
// instead of passing unnoticed.
std::string Verdict(const std::string& kind) {
  std::ifstream in(Folder() + "verdict-" + kBuild + "-" + kind + ".txt", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int Do1(int (*run)(zk_object*, int, int, int64_t*, int*), zk_object* o, int id,
        const std::string& a) {
  int64_t values[1] = {Arg(a)};
  int lengths[1] = {0};
  return run(o, id, 1, values, lengths);
}

class FeedsWrite : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(Folder().empty()) << "run through scripts/interop"; }
};

TEST_F(FeedsWrite, Atom) {
  zk_object* o = Atom_Create(nullptr, nullptr);
  ASSERT_NE(o, nullptr);
  Atom_Set(o, ZK_ATOM_PROP_TIMEOUT, 0, 20, 0);
  ASSERT_EQ(Do1(Atom_Do, o, ZK_ATOM_METHOD_GET_FEED, Url("atom")), 0) << Atom_GetLastError(o);
  ASSERT_GT(Atom_Get(o, ZK_ATOM_PROP_ENTRY_COUNT, 0, nullptr), 0);
  // A feed-level change, and an entry built again from the fields it was read into.
  const std::string subtitle = "Rewritten";
  Atom_Set(o, ZK_ATOM_PROP_FEED_SUBTITLE, 0, Arg(subtitle), 0);
  const std::string published = "2026-01-03T00:00:00Z";
  Atom_Set(o, ZK_ATOM_PROP_ENTRY_PUBLISHED, 0, Arg(published), 0);
  EXPECT_EQ(Do1(Atom_Do, o, ZK_ATOM_METHOD_WRITE_FILE, Ours("atom")), 0) << Atom_GetLastError(o);
  Atom_Destroy(o);
}

// The fatal assertions return from this helper only, and need it to be void; the failure still
// counts against the calling test.
void WriteRss(const std::string& kind) {
  zk_object* o = RSS_Create(nullptr, nullptr);
  ASSERT_NE(o, nullptr);
  RSS_Set(o, ZK_RSS_PROP_TIMEOUT, 0, 20, 0);
  ASSERT_EQ(Do1(RSS_Do, o, ZK_RSS_METHOD_GET_FEED, Url(kind)), 0) << RSS_GetLastError(o);
  ASSERT_GT(RSS_Get(o, ZK_RSS_PROP_ITEM_COUNT, 0, nullptr), 0);
  const std::string ttl = "60";
  RSS_Set(o, ZK_RSS_PROP_CHANNEL_TTL, 0, Arg(ttl), 0);
  const std::string author = "editor@example.org";
  RSS_Set(o, ZK_RSS_PROP_ITEM_AUTHOR, 0, Arg(author), 0);
  EXPECT_EQ(Do1(RSS_Do, o, ZK_RSS_METHOD_WRITE_FILE, Ours(kind)), 0) << RSS_GetLastError(o);
  RSS_Destroy(o);
}

TEST_F(FeedsWrite, Rss091) { WriteRss("rss091"); }
TEST_F(FeedsWrite, Rss20) { WriteRss("rss20"); }
TEST_F(FeedsWrite, Rdf) { WriteRss("rdf"); }

class FeedsInterop : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { ASSERT_FALSE(Folder().empty()) << "run through scripts/interop"; }
};

TEST_P(FeedsInterop, WellFormedWithTheSameEntries) {
  // The line feed is part of the verdict, so extra lines after ok fail too.
  EXPECT_EQ(Verdict(GetParam()), "ok\n") << Ours(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Kinds, FeedsInterop, ::testing::Values("atom", "rss091", "rss20", "rdf"));

}  // namespace

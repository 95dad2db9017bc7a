#include <gtest/gtest.h>

#include <string>

#include "transfer/ftp/ftp_listing_parser.h"

namespace zentrik::ftp {
namespace {

struct Expected {
  const char* line;
  std::string name;
  std::int64_t size;
  std::string time;
  bool directory;
};

void ExpectEntry(const Expected& e, bool detailed) {
  FtpListingEntry entry;
  ASSERT_TRUE(ParseListingLine(e.line, detailed, entry)) << e.line;
  EXPECT_EQ(entry.line, e.line);
  EXPECT_EQ(entry.name, e.name) << e.line;
  EXPECT_EQ(entry.size, e.size) << e.line;
  EXPECT_EQ(entry.time, e.time) << e.line;
  EXPECT_EQ(entry.is_directory, e.directory) << e.line;
}

TEST(FtpListing, DetailedLines) {
  const Expected cases[] = {
      {"drwxr-xr-x   2 owner  group     4096 Jan  1 12:00 my dir", "my dir", 4096, "Jan 1 12:00",
       true},
      {"drwxr-xr-x 2 owner 4096 Jan 1 12:00 my dir", "my dir", 4096, "Jan 1 12:00", true},
      {"-rw-r--r-- 1 owner 100 2048 Mar 15 2019 notes.txt", "notes.txt", 2048, "Mar 15 2019",
       false},
      {"lrwxrwxrwx\t1 root root 7 Feb 3 09:30 bin -> usr/bin", "bin -> usr/bin", 7, "Feb 3 09:30",
       false},
      {"-rw-r--r-- 1 u g 9999999999 Dec 31 2030 big", "big", 9999999999LL, "Dec 31 2030", false},
      {"01-02-24  04:05PM       <DIR>          Program Files", "Program Files", 0,
       "01-02-24 04:05PM", true},
      {"01-02-24  04:05PM                 1234 read me.txt", "read me.txt", 1234,
       "01-02-24 04:05PM", false},
      {"-rw", "", 0, "  ", false},  // too few fields: empty ones, nothing read beyond
      {"", "", 0, "", false},
  };
  for (const Expected& e : cases) ExpectEntry(e, true);
}

TEST(FtpListing, TotalLineIsSkippedOnlyInDetailedListings) {
  FtpListingEntry entry;
  entry.name = "before";
  EXPECT_FALSE(ParseListingLine("total 42", true, entry));
  EXPECT_FALSE(ParseListingLine("TOtal 42", true, entry));
  EXPECT_EQ(entry.name, "before");
  ExpectEntry({"total 42", "total 42", 0, "", false}, false);
  ExpectEntry({"t", "", 0, "  ", false}, true);
}

TEST(FtpListing, NameListingLinesAreWholeNames) {
  const Expected cases[] = {
      {"drwxr-xr-x 2 owner group 4096 Jan 1 12:00 dir",
       "drwxr-xr-x 2 owner group 4096 Jan 1 12:00 dir", 0, "", false},
      {"01-02-24  04:05PM  <DIR>  x", "01-02-24  04:05PM  <DIR>  x", 0, "", false},
      {"plain name.txt", "plain name.txt", 0, "", false},
  };
  for (const Expected& e : cases) ExpectEntry(e, false);
}

}  // namespace
}  // namespace zentrik::ftp

// The remote file name can only ever be one word of the server's shell command.
#include "transfer/rcp/remote_file_quote.h"

#include <gtest/gtest.h>

namespace zentrik::rcp {
namespace {

TEST(RemoteFileQuoteTest, OnlyPlainNamesGoUnquoted) {
  const struct {
    const char* name;
    const char* word;
  } cases[] = {
      {"report.txt", "report.txt"},
      {"dir/a_b-c+d,e:f@g%h=i~j*k?l\\m", "dir/a_b-c+d,e:f@g%h=i~j*k?l\\m"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
      {"-rf", "./-rf"},
      {"a b", "'a b'"},
      {"x;rm -rf ~", "'x;rm -rf ~'"},
      {"$(id)`id`|&><", "'$(id)`id`|&><'"},
      {"it's", "'it'\\''s'"},
      {"-x y", "./'-x y'"},
      {"~/my file", "~/'my file'"},
      {"~/plain", "~/plain"},
  };
  for (const auto& c : cases) EXPECT_EQ(QuoteRemoteFile(c.name), c.word) << c.name;
}

}  // namespace
}  // namespace zentrik::rcp

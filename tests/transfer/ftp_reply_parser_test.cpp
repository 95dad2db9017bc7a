// The data-carrying replies and the reading of reply lines.
#include "transfer/ftp/ftp_reply_parser.h"

#include <gtest/gtest.h>

namespace zentrik::ftp {
namespace {

TEST(FtpReplyParser, PasvNumbersStopAtTheEndOfTheText) {
  std::array<uint16_t, 6> n{};
  ASSERT_TRUE(ParsePasvReply(" Entering Passive Mode (192,168,1,2,19,137).", &n));
  EXPECT_EQ(n, (std::array<uint16_t, 6>{192, 168, 1, 2, 19, 137}));
  ASSERT_TRUE(ParsePasvReply(" 10,0,0,1,4,1", &n));  // the text may end after the sixth
  EXPECT_EQ(n[4] * 256 + n[5], 1025);
  // Too short, or a number that is no byte (65536 as 256,0 or 255,256; a 16-bit wrap).
  for (const char* bad : {"", " (1,2,3,4,5", " no numbers", " 1,2,3,4,5,", " (127,0,0,1,256,0)",
                          " (127,0,0,1,255,256)", " (127,0,0,1,65557,21)", " (256,0,0,1,4,1)"})
    EXPECT_FALSE(ParsePasvReply(bad, &n)) << bad;
}

TEST(FtpReplyParser, EpsvReplies) {
  struct Case {
    const char* text;
    bool ok;
    const char* address;
    int port;
  } cases[] = {
      {" Entering Extended Passive Mode (|||6446|)", true, "", 6446},
      {" ok (|2|::1|2121|)", true, "::1", 2121},
      {" no parentheses |||6446|", false, "", 0},
      {" (|||0|)", false, "", 0},
      {" (x||6446|)", false, "", 0},
      {" (|||)", false, "", 0},
      {" ()", false, "", 0},
      {" (|||99999|)", false, "", 0},
  };
  for (const Case& c : cases) {
    std::string address = "stale";
    int port = -1;
    ASSERT_EQ(ParseEpsvReply(c.text, &address, &port), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(address, c.address) << c.text;
    EXPECT_EQ(port, c.port) << c.text;
  }
}

TEST(FtpReplyParser, MultiLineRepliesEndOnlyAtTheirOwnCodeAndABlank) {
  EXPECT_EQ(ClassifyReplyLine("220-Welcome", ""), ReplyLine::kOpensMultiLine);
  EXPECT_EQ(ClassifyReplyLine("220 ready", ""), ReplyLine::kFinal);
  EXPECT_EQ(ClassifyReplyLine("x", ""), ReplyLine::kFinal);
  EXPECT_EQ(ClassifyReplyLine("", "220"), ReplyLine::kEmpty);
  EXPECT_EQ(ClassifyReplyLine("220-more", "220"), ReplyLine::kMiddle);
  // A line shorter than a code never closes the reply, even when it equals the open code's start.
  EXPECT_EQ(ClassifyReplyLine("ed", "ed"), ReplyLine::kMiddle);
  EXPECT_EQ(ClassifyReplyLine("22", "220"), ReplyLine::kMiddle);
  EXPECT_EQ(ClassifyReplyLine("230 other code", "220"), ReplyLine::kMiddle);
  EXPECT_EQ(ClassifyReplyLine("220 done", "220"), ReplyLine::kFinal);
  EXPECT_EQ(ClassifyReplyLine("220", "220"), ReplyLine::kFinal);
}

}  // namespace
}  // namespace zentrik::ftp

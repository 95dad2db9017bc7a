// Which properties of the mail components are lists, as CheckIndex answers for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/component_harness.h"
#include "zentrik/filemailer.h"
#include "zentrik/htmlmailer.h"
#include "zentrik/smtp.h"

namespace zentrik::test {
namespace {

using CheckIndexFn = int(ZK_CALL*)(zk_object*, int, int);

// One row per component. The three export the same kind of C functions under different names and
// property numbers, so a row carries the function pointers and ids that the shared loop needs.
struct Mailer {
  const char* name;
  EntryPoints entry;
  CheckIndexFn check_index;
  int to;
  std::vector<int> recipient_lists;  // compared with RecipientCount
  std::vector<int> plain;            // no list: every index is good
};

TEST(MailLists, RecipientPropertiesAreCheckedAgainstTheRecipientCount) {
  const std::vector<Mailer> mailers = {
      {"SMTP",
       ZK_TEST_ENTRY_POINTS(SMTP),
       SMTP_CheckIndex,
       ZK_SMTP_PROP_TO,
       {ZK_SMTP_PROP_RECIPIENT_ADDRESS, ZK_SMTP_PROP_RECIPIENT_NAME, ZK_SMTP_PROP_RECIPIENT_OPTIONS,
        ZK_SMTP_PROP_RECIPIENT_TYPE},
       {ZK_SMTP_PROP_MAIL_PORT, ZK_SMTP_PROP_RECIPIENT_COUNT, ZK_SMTP_PROP_TO}},
      {"FileMailer",
       ZK_TEST_ENTRY_POINTS(FileMailer),
       FileMailer_CheckIndex,
       ZK_FILEMAILER_PROP_TO,
       {ZK_FILEMAILER_PROP_RECIPIENT_ADDRESS, ZK_FILEMAILER_PROP_RECIPIENT_NAME,
        ZK_FILEMAILER_PROP_RECIPIENT_OPTIONS, ZK_FILEMAILER_PROP_RECIPIENT_TYPE},
       {ZK_FILEMAILER_PROP_MAIL_PORT, ZK_FILEMAILER_PROP_MESSAGE_TEXT, ZK_FILEMAILER_PROP_TO}},
      {"HTMLMailer",
       ZK_TEST_ENTRY_POINTS(HTMLMailer),
       HTMLMailer_CheckIndex,
       ZK_HTMLMAILER_PROP_TO,
       {ZK_HTMLMAILER_PROP_RECIPIENT_ADDRESS, ZK_HTMLMAILER_PROP_RECIPIENT_NAME,
        ZK_HTMLMAILER_PROP_RECIPIENT_OPTIONS, ZK_HTMLMAILER_PROP_RECIPIENT_TYPE},
       {ZK_HTMLMAILER_PROP_MAIL_PORT, ZK_HTMLMAILER_PROP_RECIPIENT_COUNT, ZK_HTMLMAILER_PROP_HTML}},
  };
  for (const Mailer& m : mailers) {
    ComponentHarness mailer(m.entry, [](int, int) { return false; });
    // Two addresses set the recipient count to 2, making index 1 the last good one and index 2 the
    // first bad one. A failure here also ends the test for the components after it.
    ASSERT_EQ(mailer.SetText(m.to, "a@example.com, b@example.com"), 0) << m.name;
    for (const int id : m.recipient_lists) {
      EXPECT_EQ(m.check_index(mailer.object(), id, 1), 0) << m.name << " " << id;
      EXPECT_EQ(m.check_index(mailer.object(), id, 2), 280) << m.name << " " << id;
      EXPECT_EQ(m.check_index(mailer.object(), id, -1), 280) << m.name << " " << id;
    }
    for (const int id : m.plain)
      EXPECT_EQ(m.check_index(mailer.object(), id, 99), 0) << m.name << " " << id;
    // An id that is no property at all is treated like a property that is not a list.
    EXPECT_EQ(m.check_index(mailer.object(), -1, 99), 0) << m.name;
    // The bad indexes above were reported through the return value alone.
    EXPECT_EQ(mailer.LastErrorCode(), 0) << m.name;  // CheckIndex leaves the code alone
  }
}

TEST(MailLists, SmtpHeaderPairsAreCheckedAgainstTheHeaderBlock) {
  ComponentHarness smtp(ZK_TEST_ENTRY_POINTS(SMTP), [](int, int) { return false; });
  smtp.SetText(ZK_SMTP_PROP_FROM, "me@example.com");
  smtp.SetText(ZK_SMTP_PROP_TO, "you@example.com");
  smtp.SetText(ZK_SMTP_PROP_SUBJECT, "Hi");
  // The text is thrown away; the call is made because the header pairs are counted from the block
  // it builds.
  smtp.GetText(ZK_SMTP_PROP_HEADER_TEXT);  // builds the block: To, From, Subject, Date, Id
  // Five headers make 4 the last good index below, so a header added to or removed from the block
  // changes the limits in the loop.
  ASSERT_EQ(smtp.GetInt(ZK_SMTP_PROP_HEADER_COUNT), 5);
  for (const int id : {ZK_SMTP_PROP_HEADER_NAME, ZK_SMTP_PROP_HEADER_VALUE}) {
    EXPECT_EQ(SMTP_CheckIndex(smtp.object(), id, 4), 0) << id;
    EXPECT_EQ(SMTP_CheckIndex(smtp.object(), id, 5), 280) << id;
    EXPECT_EQ(SMTP_CheckIndex(smtp.object(), id, -1), 280) << id;
  }
  // The count itself is a single value, so the index that was refused for names and values is
  // accepted.
  EXPECT_EQ(SMTP_CheckIndex(smtp.object(), ZK_SMTP_PROP_HEADER_COUNT, 5), 0);
}

}  // namespace
}  // namespace zentrik::test

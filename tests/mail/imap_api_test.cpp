// IMAP through its public header, the scripted peer playing the server.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>

#include "mail_test_support.h"
#include "support/component_harness.h"
#include "support/imap_events.h"
#include "support/scripted_peer.h"
#include "support/test_files.h"
#include "zentrik/imap.h"

namespace zentrik::test {
namespace {

constexpr char kGreeting[] = "* OK IMAP4rev1 ready\r\n";

// Holds the object under test and the helpers shared by the tests. GoogleTest builds a new fixture
// for each test, so no property, event or connection carries over from one test to another.
class ImapTest : public ::testing::Test {
 protected:
  ImapTest() : imap(ZK_TEST_ENTRY_POINTS(IMAP), ImapTextArg) {}

  // Tests call this after the peer has started, because it copies the peer's port into the object.
  // The user and password must match the LOGIN line in LoginAndSelect; a test that needs other
  // credentials overrides them afterwards.
  void Point(const ScriptedPeer& peer) {
    imap.SetText(ZK_IMAP_PROP_MAIL_SERVER, "127.0.0.1");
    imap.SetInt(ZK_IMAP_PROP_MAIL_PORT, peer.port());
    imap.SetInt(ZK_IMAP_PROP_TIMEOUT, 10);
    imap.SetText(ZK_IMAP_PROP_USER, "joe");
    imap.SetText(ZK_IMAP_PROP_PASSWORD, "secret");
  }
  // The peer's side of a LOGIN and a SELECT of INBOX (tags x0000 and x0001).
  static void LoginAndSelect(ScriptedPeer& peer) {
    // The untagged numbers are chosen to be told apart later: 23 messages, 5 recent and
    // UIDVALIDITY 385. A test that uses this script starts its own commands at tag x0002.
    peer.Send(kGreeting)
        .Expect("x0000 LOGIN joe secret\r\n")
        .Send("x0000 OK done\r\n")
        .Expect("x0001 SELECT \"INBOX\"\r\n")
        .Send(
            "* FLAGS (\\Seen \\Deleted)\r\n* 23 EXISTS\r\n* 5 RECENT\r\n"
            "* OK [UIDVALIDITY 385] ok\r\nx0001 OK [READ-WRITE] done\r\n");
  }
  // No separate connect is needed: selecting on an unconnected object first logs in, which is why
  // the script has LOGIN before SELECT. ASSERT_EQ needs a void function and leaves only this
  // helper, so the calling test goes on after a failure here.
  void Select() {
    imap.SetText(ZK_IMAP_PROP_MAILBOX, "INBOX");
    ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_SELECT_MAILBOX), 0) << imap.LastError();
  }
  // Joins the traced lines of one direction, each ended by a bar. Direction 0 holds what the
  // client sent, 1 what it received and 2 its own progress notes.
  std::string Traces(int direction) {
    std::string out;
    for (const Event& e : imap.events())
      if (e.id == ZK_IMAP_EVENT_PROTOCOL_TRACE && e.Int(0) == direction) out += e.Text(1) + "|";
    return out;
  }
  // IMAP_Get returns text as an address packed into a 64-bit number. A refused index gives a null
  // address, which becomes the empty string here, so callers check LastErrorCode to tell a refusal
  // from an empty value.
  std::string Indexed(int id, int index) {
    const auto p = reinterpret_cast<const char*>(
        static_cast<intptr_t>(IMAP_Get(imap.object(), id, index, nullptr)));
    return p ? p : "";
  }
  // The same method reads a setting when given "Name" and changes it when given "Name=value". The
  // return code is dropped, so a refused setting shows up only as an empty answer; tests that need
  // the code use CallText directly.
  std::string Config(const std::string& setting) {
    std::string answer;
    imap.CallText(ZK_IMAP_METHOD_CONFIG, setting, &answer);
    return answer;
  }
  int IndexedInt(int id, int index) {
    return static_cast<int>(IMAP_Get(imap.object(), id, index, nullptr));
  }

  ComponentHarness imap;
};

// Runs without a peer: defaults, the reporting of bad indexes, and the header list can all be
// checked on an object that never connects.
TEST_F(ImapTest, DefaultsSettingsAndIndexChecks) {
  EXPECT_EQ(imap.GetText(ZK_IMAP_PROP_MAILBOX), "Inbox");
  EXPECT_EQ(imap.GetInt(ZK_IMAP_PROP_MAIL_PORT), 143);
  EXPECT_EQ(imap.GetInt(ZK_IMAP_PROP_TIMEOUT), 60);
  EXPECT_EQ(imap.GetInt(ZK_IMAP_PROP_IDLE), 1);
  EXPECT_EQ(imap.GetInt(ZK_IMAP_PROP_CONNECTED), 0);
  EXPECT_EQ(Config("FetchOption"), "FULL");
  EXPECT_EQ(Config("EscapeCommand"), "True");
  EXPECT_EQ(Config("AlwaysReturnUIDs"), "False");
  EXPECT_EQ(Config("MessageSizeLong"), "0");
  EXPECT_EQ(Config("FetchMessageMIMEPartHeaders"), "");
  EXPECT_EQ(IMAP_Get(imap.object(), ZK_IMAP_PROP_COMMAND, 0, nullptr), 0);
  // Idle can be read, but an attempt to set it is answered with -1.
  EXPECT_EQ(imap.SetInt(ZK_IMAP_PROP_IDLE, 0), -1);
  std::string local;
  EXPECT_EQ(imap.CallText(ZK_IMAP_METHOD_LOCALIZE_DATE, "Tue, 15 Nov 1994 08:12:31 GMT", &local),
            0);
  // Only the length is checked, because the local time depends on the machine's zone: "MM/DD/YYYY
  // HH:MM:SS" has 10 + 1 + 8 = 19 characters whatever the offset.
  EXPECT_EQ(local.size(), 19u);
  EXPECT_EQ(imap.CallText(ZK_IMAP_METHOD_LOCALIZE_DATE, "not a date", &local), 303);
  EXPECT_EQ(imap.LastErrorCode(), 303);

  // Bad indexes are reported in two ways. A mailbox list text gives an empty value, code 432 and
  // an error text, while the message size gives 0 and an error text but leaves the code at 0.
  EXPECT_EQ(Indexed(ZK_IMAP_PROP_MAILBOX_LIST_NAME, 0), "");
  EXPECT_EQ(imap.LastErrorCode(), 432);
  EXPECT_EQ(imap.LastError(), "Invalid index (MailboxListIndex).");
  EXPECT_EQ(IndexedInt(ZK_IMAP_PROP_MESSAGE_INFO_SIZE, 3), 0);
  EXPECT_EQ(imap.LastErrorCode(), 0);
  EXPECT_EQ(imap.LastError(), "Invalid index (MessageInfoIndex).");
  // IMAP_CheckIndex has its own code, 280, for an index out of range, unlike the 432 stored by a
  // failed read. A property that takes no index, such as a count, accepts any index, here 99.
  EXPECT_EQ(IMAP_CheckIndex(imap.object(), ZK_IMAP_PROP_MESSAGE_PART_ID, 0), 280);
  EXPECT_EQ(IMAP_CheckIndex(imap.object(), ZK_IMAP_PROP_MAILBOX_LIST_COUNT, 99), 0);

  // A byte range counts from 1, so setting an end while the start is still 0 moves the start to 1.
  imap.SetInt(ZK_IMAP_PROP_END_BYTE, 100);
  EXPECT_EQ(imap.GetInt(ZK_IMAP_PROP_START_BYTE), 1);
  // Raising the count makes room for three blank headers; they add nothing to the header text,
  // which stays empty.
  imap.SetInt(ZK_IMAP_PROP_MESSAGE_HEADER_COUNT, 3);
  EXPECT_EQ(imap.GetInt(ZK_IMAP_PROP_MESSAGE_HEADER_COUNT), 3);
  EXPECT_EQ(imap.GetText(ZK_IMAP_PROP_MESSAGE_HEADERS_TEXT), "");
  // Assigning the text rebuilds the list and replaces the three blank entries. The folded line
  // belongs to the header before it, so three lines give two headers, and the line break with its
  // leading blank becomes a tab in the value.
  imap.SetText(ZK_IMAP_PROP_MESSAGE_HEADERS_TEXT, "Subject: a\r\n b\r\nTo: x@y\r\n");
  EXPECT_EQ(imap.GetInt(ZK_IMAP_PROP_MESSAGE_HEADER_COUNT), 2);
  EXPECT_EQ(Indexed(ZK_IMAP_PROP_MESSAGE_HEADER_VALUE, 0), "a\tb");
  EXPECT_EQ(IMAP_Set(imap.object(), ZK_IMAP_PROP_MESSAGE_HEADER_FIELD, 5, 0, 0), 432);
  EXPECT_EQ(imap.LastErrorCode(), 0);  // that refusal is not stored
  // A negative count is ignored, so the two parsed headers remain.
  imap.SetInt(ZK_IMAP_PROP_MESSAGE_HEADER_COUNT, -1);
  EXPECT_EQ(imap.GetInt(ZK_IMAP_PROP_MESSAGE_HEADER_COUNT), 2);
  // Actions that need a selected mailbox or a set say so before sending anything.
  imap.SetText(ZK_IMAP_PROP_MAIL_SERVER, "127.0.0.1");
}

// Covers the remaining defaults and the rules that tie one property to another, then the index
// checks, unused method ids and UTF-16 answers. No connection is made.
TEST_F(ImapTest, AFreshObjectAndThePropertyRules) {
  // Pairs an input with its expected number. The first loop uses id as a property id, the later
  // one as a firewall type whose default port is the value.
  struct Number {
    int id, value;
  };
  for (const Number& n : {Number{ZK_IMAP_PROP_AUTH_MECHANISM, 0},
                          {ZK_IMAP_PROP_UID_MODE, 0},
                          {ZK_IMAP_PROP_AUTO_DECODE_PARTS, 0},
                          {ZK_IMAP_PROP_PEEK_MODE, 0},
                          {ZK_IMAP_PROP_START_BYTE, 0},
                          {ZK_IMAP_PROP_END_BYTE, 0},
                          {ZK_IMAP_PROP_FIREWALL_AUTO_DETECT, 0},
                          {ZK_IMAP_PROP_FIREWALL_TYPE, 0},
                          {ZK_IMAP_PROP_FIREWALL_PORT, 0},
                          {ZK_IMAP_PROP_MAILBOX_LIST_COUNT, 0},
                          {ZK_IMAP_PROP_MESSAGE_COUNT, 0},
                          {ZK_IMAP_PROP_MESSAGE_HEADER_COUNT, 0},
                          {ZK_IMAP_PROP_MESSAGE_INFO_COUNT, 0},
                          {ZK_IMAP_PROP_MESSAGE_PART_COUNT, 0},
                          {ZK_IMAP_PROP_MESSAGE_RECIPIENT_COUNT, 0},
                          {ZK_IMAP_PROP_MESSAGE_SIZE, 0},
                          {ZK_IMAP_PROP_RECENT_MESSAGE_COUNT, 0}})
    EXPECT_EQ(imap.GetInt(n.id), n.value) << "property " << n.id;
  for (int id :
       {ZK_IMAP_PROP_USER, ZK_IMAP_PROP_PASSWORD, ZK_IMAP_PROP_MESSAGE_SET,
        ZK_IMAP_PROP_SORT_CRITERIA, ZK_IMAP_PROP_LOCAL_FILE, ZK_IMAP_PROP_MAIL_SERVER,
        ZK_IMAP_PROP_FIREWALL_HOST, ZK_IMAP_PROP_FIREWALL_USER, ZK_IMAP_PROP_FIREWALL_PASSWORD,
        ZK_IMAP_PROP_MESSAGE_FLAGS, ZK_IMAP_PROP_UID_VALIDITY, ZK_IMAP_PROP_MESSAGE_TEXT})
    EXPECT_EQ(imap.GetText(id), "") << "property " << id;

  // The firewall type brings its port; an unknown type none.
  for (const Number& n : {Number{2, 1080}, {4, 80}, {7, 0}}) {
    imap.SetInt(ZK_IMAP_PROP_FIREWALL_TYPE, n.id);
    EXPECT_EQ(imap.GetInt(ZK_IMAP_PROP_FIREWALL_PORT), n.value) << "type " << n.id;
  }
  // The counterpart of setting an end byte: an end of 0 does not disturb a start that is already
  // set, so 5 stays.
  imap.SetInt(ZK_IMAP_PROP_START_BYTE, 5);
  imap.SetInt(ZK_IMAP_PROP_END_BYTE, 0);
  EXPECT_EQ(imap.GetInt(ZK_IMAP_PROP_START_BYTE), 5);
  // A number passes unchanged through the UTF-16 form.
  EXPECT_EQ(imap.SetInt(ZK_WIDE + ZK_IMAP_PROP_TIMEOUT, 25), 0);
  EXPECT_EQ(imap.GetInt(ZK_IMAP_PROP_TIMEOUT), 25);

  // Recipient texts check their index without an error text; the type does not check it.
  imap.CallText(ZK_IMAP_METHOD_LOCALIZE_DATE, "x");
  // The failed date conversion is there to leave an error text behind. Without it, the check below
  // that a bad recipient index keeps the earlier text would compare two empty strings and prove
  // nothing.
  const std::string earlier = imap.LastError();
  ASSERT_FALSE(earlier.empty());
  EXPECT_EQ(Indexed(ZK_IMAP_PROP_MESSAGE_RECIPIENT_ADDRESS, 0), "");
  EXPECT_EQ(imap.LastErrorCode(), 432);
  EXPECT_EQ(imap.LastError(), earlier);
  EXPECT_EQ(IndexedInt(ZK_IMAP_PROP_MESSAGE_RECIPIENT_TYPE, 5), 0);
  EXPECT_EQ(imap.LastErrorCode(), 0);
  // Reading the type with a bad index passes quietly, yet IMAP_CheckIndex still refuses that
  // index. An id that names no property, such as -1, is not refused.
  EXPECT_EQ(IMAP_CheckIndex(imap.object(), ZK_IMAP_PROP_MESSAGE_RECIPIENT_TYPE, 0), 280);
  EXPECT_EQ(IMAP_CheckIndex(imap.object(), ZK_IMAP_PROP_MESSAGE_HEADER_VALUE, 0), 280);
  EXPECT_EQ(IMAP_CheckIndex(imap.object(), -1, 0), 0);

  // Ids that name no method do nothing and clear the last error code.
  for (int id : {1, 33, 37}) {
    // Sets the last error to 303 first, so that the 0 seen after the unused method id shows the
    // code was cleared and not just never set.
    imap.CallText(ZK_IMAP_METHOD_LOCALIZE_DATE, "x");
    ASSERT_EQ(imap.LastErrorCode(), 303);
    EXPECT_EQ(imap.Call(id), 0);
    EXPECT_EQ(imap.LastErrorCode(), 0) << "method " << id;
  }
  // Config answers in UTF-16 in its UTF-16 form.
  EXPECT_EQ(WideAnswer(IMAP_Do, imap.object(), ZK_IMAP_METHOD_CONFIG, u"FetchOption"), u"FULL");
  // A failed call in the UTF-16 form answers the empty UTF-16 text, whatever came before.
  for (const char16_t* failing : {u"NoSuchSetting", u"x"}) {
    // The second character picks the method: "NoSuchSetting" has one and goes to Config, while "x"
    // has only its terminating zero there and goes to LocalizeDate. Both inputs make their method
    // fail.
    const int method = failing[1] ? ZK_IMAP_METHOD_CONFIG : ZK_IMAP_METHOD_LOCALIZE_DATE;
    // A successful call of the same method comes first, so an old answer exists that the failing
    // call could wrongly hand out again.
    imap.CallText(method, failing[1] ? "FetchOption" : "Tue, 15 Nov 1994 08:12:31 GMT");
    const std::u16string text = failing;
    // Slot 0 carries the address of the input and slot 1 receives the address of the answer. The
    // string named text has to outlive the call, since only its address is passed.
    int64_t args[2] = {reinterpret_cast<intptr_t>(text.c_str()), 0};
    int lengths[2] = {0, 0};
    EXPECT_NE(IMAP_Do(imap.object(), ZK_WIDE + method, 2, args, lengths), 0);
    const auto* answer = reinterpret_cast<const char16_t*>(static_cast<intptr_t>(args[1]));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(std::u16string(answer), u"") << "method " << method;
  }
}

// An object created with a null callback has nobody to raise events to, but the mailbox list must
// still be filled from the reply. The calls go straight to the entry points because the harness
// always supplies an object of its own.
TEST_F(ImapTest, AnObjectWithoutACallbackStillFillsItsLists) {
  ScriptedPeer peer;
  LoginAndSelect(peer);
  peer.Expect("x0002 LIST \"\" \"*\"\r\n")
      .Send("* LIST () \"/\" INBOX\r\nx0002 OK done\r\n")
      .ExpectClose();
  peer.Start();
  zk_object* quiet = IMAP_Create(nullptr, nullptr);
  ASSERT_NE(quiet, nullptr);
  const auto text = [](const char* t) {
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(t));
  };
  IMAP_Set(quiet, ZK_IMAP_PROP_MAIL_SERVER, 0, text("127.0.0.1"), 0);
  IMAP_Set(quiet, ZK_IMAP_PROP_MAIL_PORT, 0, peer.port(), 0);
  IMAP_Set(quiet, ZK_IMAP_PROP_USER, 0, text("joe"), 0);
  IMAP_Set(quiet, ZK_IMAP_PROP_PASSWORD, 0, text("secret"), 0);
  IMAP_Set(quiet, ZK_IMAP_PROP_MAILBOX, 0, text("INBOX"), 0);
  EXPECT_EQ(IMAP_Do(quiet, ZK_IMAP_METHOD_SELECT_MAILBOX, 0, nullptr, nullptr), 0);
  IMAP_Set(quiet, ZK_IMAP_PROP_MAILBOX, 0, text("*"), 0);
  EXPECT_EQ(IMAP_Do(quiet, ZK_IMAP_METHOD_LIST_MAILBOXES, 0, nullptr, nullptr), 0);
  EXPECT_EQ(IMAP_Get(quiet, ZK_IMAP_PROP_MAILBOX_LIST_COUNT, 0, nullptr), 1);
  // Destroying the object closes its connection, which the script waits for at its end, so this
  // has to come before Finish.
  IMAP_Destroy(quiet);
  EXPECT_EQ(peer.Finish(), "");
}

TEST_F(ImapTest, LocalFileKeepsItsTwoFormsApart) {
  ExpectFileNameFormsApart(imap.object(), ZK_IMAP_PROP_LOCAL_FILE, IMAP_Get, IMAP_Set);
}

// Follows one session from login to message summaries. The replies mix in unrelated EXISTS lines
// and literals holding quotes, so the parser has to tell apart reply kinds and take literals by
// their byte count.
TEST_F(ImapTest, LoginSelectListSearchAndSummaries) {
  ScriptedPeer peer;
  LoginAndSelect(peer);
  peer.Expect("x0002 LIST \"\" \"*\"\r\n")
      .Send(
          "* LIST (\\HasNoChildren) \"/\" INBOX\r\n* 3 EXISTS\r\n"
          "* LIST () \"/\" {9}\r\nSent \"Box\r\nx0002 OK done\r\n");
  peer.Expect("x0003 SEARCH UNSEEN\r\n")
      .Send("* SEARCH 2 5 9\r\n* 24 EXISTS\r\nx0003 OK done\r\n")
      .Expect("x0004 FETCH 2,5,9 FULL\r\n")
      .Send(
          "* 2 FETCH (FLAGS (\\Seen) INTERNALDATE \"17-Jul-1996 02:44:25 -0700\" "
          "RFC822.SIZE 4286 ENVELOPE (\"Wed, 17 Jul 1996 02:23:25 -0700\" {10}\r\n"
          "Hi \"there\"")
      .Send(
          " ((\"Ann B\" NIL \"ann\" \"example.com\")) NIL NIL "
          "((NIL NIL \"joe\" \"x.org\")(\"=?utf-8?Q?J=C3=B6?=\" NIL \"jo\" \"y.org\")) "
          "((\"C\" NIL \"c\" \"z.org\")) NIL NIL \"<a@b>\") "
          "BODY ((\"TEXT\" \"PLAIN\" (\"CHARSET\" \"us-ascii\") NIL NIL \"7BIT\" 10 1)"
          "((\"TEXT\" \"HTML\" NIL NIL NIL \"QUOTED-PRINTABLE\" 20 2)"
          "(\"APPLICATION\" \"OCTET-STREAM\" (\"NAME\" \"a b.bin\") NIL NIL \"BASE64\" 30) "
          "\"ALTERNATIVE\") \"MIXED\"))\r\n* 25 EXISTS\r\nx0004 OK done\r\n");
  peer.ExpectClose();
  peer.Start();
  Point(peer);
  Select();
  // The traced LOGIN line ends after the user name although the peer received the password too, so
  // the password does not reach the trace.
  EXPECT_EQ(Traces(0), "x0000 LOGIN joe|x0001 SELECT \"INBOX\"|");
  EXPECT_EQ(Traces(2), "Connecting to IMAP server.|");
  const Event* status = imap.Last(ZK_IMAP_EVENT_CONNECTION_STATUS);
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->Text(0) + "," + std::to_string(status->Int(1)) + "," + status->Text(2),
            "Remote host connection complete.,0,OK");
  EXPECT_EQ(imap.GetInt(ZK_IMAP_PROP_MESSAGE_COUNT), 23);
  EXPECT_EQ(imap.GetInt(ZK_IMAP_PROP_RECENT_MESSAGE_COUNT), 5);
  EXPECT_EQ(imap.GetText(ZK_IMAP_PROP_UID_VALIDITY), "385");
  EXPECT_EQ(imap.GetText(ZK_IMAP_PROP_MAILBOX_FLAGS), "(\\Seen \\Deleted)");

  // Mailbox serves as the pattern for listing, so "*" asks for every name. The selection made
  // earlier stays in force for the search that follows.
  imap.SetText(ZK_IMAP_PROP_MAILBOX, "*");
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_LIST_MAILBOXES), 0) << imap.LastError();
  // An EXISTS line is no mailbox; a name sent as a literal keeps its quote.
  ASSERT_EQ(imap.GetInt(ZK_IMAP_PROP_MAILBOX_LIST_COUNT), 2);
  EXPECT_EQ(Indexed(ZK_IMAP_PROP_MAILBOX_LIST_NAME, 0), "INBOX");
  EXPECT_EQ(Indexed(ZK_IMAP_PROP_MAILBOX_LIST_FLAGS, 0), "(\\HasNoChildren)");
  EXPECT_EQ(Indexed(ZK_IMAP_PROP_MAILBOX_LIST_SEPARATOR, 0), "/");
  EXPECT_EQ(Indexed(ZK_IMAP_PROP_MAILBOX_LIST_NAME, 1), "Sent \"Box");
  EXPECT_EQ(imap.LastErrorCode(), 0);
  // A good index after a bad one leaves no error behind.
  EXPECT_EQ(Indexed(ZK_IMAP_PROP_MAILBOX_LIST_NAME, 2), "");
  EXPECT_EQ(imap.LastErrorCode(), 432);
  EXPECT_EQ(Indexed(ZK_IMAP_PROP_MAILBOX_LIST_FLAGS, 1), "()");
  EXPECT_EQ(imap.LastErrorCode(), 0);
  EXPECT_EQ(imap.LastError(), "");
  EXPECT_EQ(IMAP_CheckIndex(imap.object(), ZK_IMAP_PROP_MAILBOX_LIST_SEPARATOR, 2), 280);
  EXPECT_EQ(IMAP_CheckIndex(imap.object(), ZK_IMAP_PROP_MAILBOX_LIST_SEPARATOR, 1), 0);
  std::string listed;
  for (const Event& e : imap.events())
    if (e.id == ZK_IMAP_EVENT_MAILBOX_LIST)
      listed += e.Text(0) + "," + e.Text(1) + "," + e.Text(2) + "|";
  EXPECT_EQ(listed, "INBOX,/,(\\HasNoChildren)|Sent \"Box,/,()|");
  // Drops the events raised so far, so that the part and info events collected below come from the
  // search alone.
  imap.events().clear();

  // The EXISTS line after the SEARCH result does not replace it.
  ASSERT_EQ(imap.CallText(ZK_IMAP_METHOD_SEARCH_MAILBOX, "UNSEEN"), 0) << imap.LastError();
  // The search fetches summaries for 2,5,9 on its own but does not write that set into MessageSet.
  // The server answers for message 2 only, so there is one info row, not three.
  EXPECT_EQ(imap.GetText(ZK_IMAP_PROP_MESSAGE_SET), "");
  ASSERT_EQ(imap.GetInt(ZK_IMAP_PROP_MESSAGE_INFO_COUNT), 1);
  EXPECT_EQ(Indexed(ZK_IMAP_PROP_MESSAGE_INFO_SUBJECT, 0), "Hi \"there\"");
  EXPECT_EQ(Indexed(ZK_IMAP_PROP_MESSAGE_INFO_FLAGS, 0), "(\\Seen)");
  EXPECT_EQ(IndexedInt(ZK_IMAP_PROP_MESSAGE_INFO_SIZE, 0), 4286);
  EXPECT_EQ(imap.GetText(ZK_IMAP_PROP_MESSAGE_FROM), "\"Ann B\" <ann@example.com>");
  EXPECT_EQ(imap.GetText(ZK_IMAP_PROP_MESSAGE_NET_ID), "<a@b>");
  EXPECT_EQ(imap.GetText(ZK_IMAP_PROP_MESSAGE_CONTENT_TYPE), "multipart/mixed");
  // Recipients are listed in envelope order, the two To addresses first and then the one Cc
  // address, whose type is 1.
  ASSERT_EQ(imap.GetInt(ZK_IMAP_PROP_MESSAGE_RECIPIENT_COUNT), 3);
  EXPECT_EQ(Indexed(ZK_IMAP_PROP_MESSAGE_RECIPIENT_ADDRESS, 0), "joe@x.org");
  EXPECT_EQ(Indexed(ZK_IMAP_PROP_MESSAGE_RECIPIENT_NAME, 1), "Jö");
  EXPECT_EQ(IndexedInt(ZK_IMAP_PROP_MESSAGE_RECIPIENT_TYPE, 2), 1);
  // Parts of the nested multipart are 2.1 and 2.2, and its subtype is the token after them.
  ASSERT_EQ(imap.GetInt(ZK_IMAP_PROP_MESSAGE_PART_COUNT), 3);
  // Each part becomes id/type/multipart mode/file name/size. A part with no name leaves two
  // slashes together, as in "1/text/plain/mixed//10".
  std::string parts;
  for (int i = 0; i < 3; ++i)
    parts += Indexed(ZK_IMAP_PROP_MESSAGE_PART_ID, i) + "/" +
             Indexed(ZK_IMAP_PROP_MESSAGE_PART_CONTENT_TYPE, i) + "/" +
             Indexed(ZK_IMAP_PROP_MESSAGE_PART_MULTIPART_MODE, i) + "/" +
             Indexed(ZK_IMAP_PROP_MESSAGE_PART_FILENAME, i) + "/" +
             std::to_string(IndexedInt(ZK_IMAP_PROP_MESSAGE_PART_SIZE, i)) + " ";
  EXPECT_EQ(parts,
            "1/text/plain/mixed//10 2.1/text/html/alternative//20 "
            "2.2/application/octet-stream/alternative/a b.bin/30 ");
  EXPECT_EQ(Indexed(ZK_IMAP_PROP_MESSAGE_PART_PARAMETERS, 0), "(\"CHARSET\" \"us-ascii\")");
  // Each part is reported as it is added, and the summary after the whole reply.
  std::string raised;
  for (const Event& e : imap.events()) {
    if (e.id == ZK_IMAP_EVENT_MESSAGE_PART)
      raised += "part " + e.Text(0) + "," + std::to_string(e.Int(1)) + "," + e.Text(2) + "," +
                e.Text(3) + "," + e.Text(4) + "," + e.Text(5) + "," + e.Text(6) + "|";
    if (e.id == ZK_IMAP_EVENT_MESSAGE_INFO)
      raised += "info " + e.Text(0) + "," + e.Text(1) + "," + e.Text(2) + "," + e.Text(3) + "," +
                e.Text(4) + "," + std::to_string(e.Int(5)) + "|";
  }
  EXPECT_EQ(raised,
            "part 1,10,text/plain,,7bit,(\"CHARSET\" \"us-ascii\"),mixed|"
            "part 2.1,20,text/html,,quoted-printable,NIL,alternative|"
            "part 2.2,30,application/octet-stream,a b.bin,base64,(\"NAME\" \"a b.bin\"),"
            "alternative|"
            "info 2,Hi \"there\",Wed, 17 Jul 1996 02:23:25 -0700,\"Ann B\" <ann@example.com>,"
            "(\\Seen),4286|");
  // Setting Connected to 0 closes the connection without a LOGOUT, which is why the script goes
  // straight to its expected close. Finish comes after it, since the peer is still waiting for
  // that close.
  imap.SetInt(ZK_IMAP_PROP_CONNECTED, 0);
  EXPECT_EQ(peer.Finish(), "");
}

// Fetched data can arrive as a literal, as a quoted string, or as Base64 to be decoded into a
// file. In each case only the data of the requested item may end up in the result, byte for byte.
TEST_F(ImapTest, TextAndPartFetchesKeepTheLiteralsBytes) {
  const std::string name = ::testing::TempDir() + "imap_part.bin";
  // A literal nobody asked for, whose lines look like a reply.
  const std::string fake = "* 1 FETCH (RFC822.TEXT \"no\")\r\n";
  ScriptedPeer peer;
  LoginAndSelect(peer);
  // The literal ends inside a line: nothing is added after its last byte.
  peer.Expect("x0002 FETCH 1 RFC822.TEXT\r\n")
      .Send("* 1 FETCH (FLAGS (\\Seen))\r\n* 1 FETCH (RFC822.TEXT {11}\r\nab\r\n.c\r\nxyz)\r\n")
      .Send("* 1 FETCH (BODY[HEADER] {" + std::to_string(fake.size()) + "}\r\n" + fake + ")\r\n")
      .Send("x0002 OK done\r\n");
  // A quoted string is the data itself, once.
  peer.Expect("x0003 FETCH 1 BODY[1]\r\n")
      .Send("* 1 FETCH (BODY[1] \"one two\" UID 7)\r\nx0003 OK done\r\n");
  // Base64 whose lines are no multiple of 4 long, decoded into the LocalFile.
  peer.Expect("x0004 FETCH 1 FULL\r\n")
      .Send(
          "* 1 FETCH (BODY ((\"TEXT\" \"PLAIN\" NIL NIL NIL \"7BIT\" 3 1)"
          "(\"IMAGE\" \"PNG\" NIL NIL NIL \"BASE64\" 12) \"MIXED\"))\r\nx0004 OK done\r\n")
      .Expect("x0005 FETCH 1 BODY[2]\r\n")
      .Send("* 1 FETCH (BODY[2] {14}\r\nAAEC/w\r\nA=\r\n)\r\nx0005 OK done\r\n");
  peer.ExpectClose();
  peer.Start();
  Point(peer);
  Select();
  imap.SetText(ZK_IMAP_PROP_MESSAGE_SET, "1");
  // Transfer's count arrives by address; the literal's lines are not traced.
  std::string transfers;
  // Records each Transfer event as four fields: a number, the bytes counted so far, the percentage
  // and the line's text. The count is read while the event is being raised, because the event
  // holds only its address.
  imap.OnEvent([&](const Event& e) {
    if (e.id != ZK_IMAP_EVENT_TRANSFER) return;
    const auto* count = reinterpret_cast<const int64_t*>(static_cast<intptr_t>(e.numbers[1]));
    transfers += std::to_string(e.Int(0)) + "," + std::to_string(*count) + "," +
                 std::to_string(e.Int(2)) + "," + e.Text(3) + "|";
  });
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_FETCH_MESSAGE_TEXT), 0) << imap.LastError();
  // Removes the handler before the next fetch, so the recorded string holds the events of the
  // first fetch alone.
  imap.OnEvent(nullptr);
  // The 11 bytes split into lines of 4, 4 and 3, and each event counts the bytes before its line:
  // 0, 4 and 8. As percentages cut to whole numbers, 4 of 11 is 36 and 8 of 11 is 72. The
  // comparison stops in front of the first event with a count of 30; if there were none, the
  // trailing bar would make it fail.
  EXPECT_EQ(transfers.substr(0, transfers.find("|1,30,")), "1,0,0,ab|1,4,36,.c|1,8,72,xyz");
  EXPECT_EQ(Traces(1).find(".c|"), std::string::npos) << Traces(1);
  EXPECT_EQ(imap.GetText(ZK_IMAP_PROP_MESSAGE_TEXT), "ab\r\n.c\r\nxyz");
  // One fetch raises one start and one end, though its reply contains several lines and two
  // literals.
  EXPECT_EQ(imap.Count(ZK_IMAP_EVENT_START_TRANSFER), 1);
  EXPECT_EQ(imap.Count(ZK_IMAP_EVENT_END_TRANSFER), 1);

  ASSERT_EQ(imap.CallText(ZK_IMAP_METHOD_FETCH_MESSAGE_PART, "1"), 0) << imap.LastError();
  EXPECT_EQ(imap.GetText(ZK_IMAP_PROP_MESSAGE_TEXT), "one two");

  imap.SetInt(ZK_IMAP_PROP_AUTO_DECODE_PARTS, 1);
  imap.SetText(ZK_IMAP_PROP_LOCAL_FILE, name);
  // With AutoDecodeParts on, this one call sends two commands: a FULL fetch that tells the part's
  // encoding, then the fetch of the part itself.
  ASSERT_EQ(imap.CallText(ZK_IMAP_METHOD_FETCH_MESSAGE_PART, "2"), 0) << imap.LastError();
  // Joined across the line break, the Base64 text is AAEC/wA=, which decodes to five bytes. The
  // expected string is built with an explicit length because it contains zero bytes.
  EXPECT_EQ(ReadWholeFile(name), std::string("\x00\x01\x02\xff\x00", 5));
  std::remove(name.c_str());
  imap.SetInt(ZK_IMAP_PROP_CONNECTED, 0);
  EXPECT_EQ(peer.Finish(), "");
}

// A subject and a part's file name decoded from their encoded words, and a text converted from
// its charset, read in the object's code page and whole in the UTF-16 forms, in the properties
// and in the events.
TEST_F(ImapTest, ConvertedTextsAreWholeInUtf16) {
  const std::vector<ConvertedTextCase> cases = ConvertedTextCases();
  ScriptedPeer peer;
  LoginAndSelect(peer);
  // Tags 0 and 1 were used up by LoginAndSelect. The counter must advance in the same order as the
  // client's commands, three for each case.
  int tag = 2;
  auto next_tag = [&] {
    char text[8];
    std::snprintf(text, sizeof text, "x%04d", tag++);
    return std::string(text);
  };
  for (const ConvertedTextCase& c : cases) {
    // The three names are initialized from left to right, so they get consecutive tags in the
    // order the client uses them.
    const std::string info = next_tag(), fetch = next_tag(), parts = next_tag();
    // Each case is a round of three replies. The first gives an encoded subject and the charset of
    // the body, the second the body to be converted from that charset, and the third a multipart
    // whose first part has an encoded file name.
    peer.Expect(info + " FETCH 1 FULL\r\n")
        .Send("* 1 FETCH (ENVELOPE (NIL \"Re: " + c.encoded_word +
              "\" NIL NIL NIL NIL NIL NIL NIL NIL) BODY (\"TEXT\" \"PLAIN\" (\"CHARSET\" \"" +
              c.charset + "\") NIL NIL \"8BIT\" " + std::to_string(c.body.size()) + " 1))\r\n" +
              info + " OK done\r\n")
        .Expect(fetch + " FETCH 1 RFC822.TEXT\r\n")
        .Send("* 1 FETCH (RFC822.TEXT {" + std::to_string(c.body.size()) + "}\r\n" + c.body +
              ")\r\n" + fetch + " OK done\r\n")
        .Expect(parts + " FETCH 1 FULL\r\n")
        .Send("* 1 FETCH (BODY ((\"TEXT\" \"PLAIN\" (\"NAME\" \"" + c.encoded_word +
              ".txt\") NIL NIL \"7BIT\" 1 1)(\"TEXT\" \"PLAIN\" NIL NIL NIL \"7BIT\" 1 1) "
              "\"MIXED\"))\r\n" +
              parts + " OK done\r\n");
  }
  peer.ExpectClose();
  peer.Start();
  Point(peer);
  Select();
  // Fixes the narrow code page, so the expected narrow texts do not depend on the machine.
  // Characters outside it are lost in the narrow form, and only the UTF-16 reads can show the
  // whole text.
  ASSERT_EQ(imap.CallText(ZK_IMAP_METHOD_CONFIG, "CodePage=1252"), 0);
  imap.SetText(ZK_IMAP_PROP_MESSAGE_SET, "1");
  imap.RetryWide(true);
  for (const ConvertedTextCase& c : cases) {
    SCOPED_TRACE(c.charset);
    ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_FETCH_MESSAGE_INFO), 0) << imap.LastError();
    EXPECT_EQ(imap.GetText(ZK_IMAP_PROP_MESSAGE_SUBJECT), "Re: " + c.narrow);
    EXPECT_EQ(imap.GetWide(ZK_IMAP_PROP_MESSAGE_SUBJECT), u"Re: " + c.wide);
    EXPECT_EQ(Indexed(ZK_IMAP_PROP_MESSAGE_INFO_SUBJECT, 0), "Re: " + c.narrow);
    EXPECT_EQ(imap.GetWide(ZK_IMAP_PROP_MESSAGE_INFO_SUBJECT, 0), u"Re: " + c.wide);
    const Event* listed = imap.Last(ZK_IMAP_EVENT_MESSAGE_INFO);
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->Text(1), "Re: " + c.narrow);
    // Guards the index below: a missing wide text ends the test here and is not read past the end
    // of the list.
    ASSERT_GE(listed->wide_texts.size(), 2u);
    EXPECT_EQ(listed->wide_texts[1], u"Re: " + c.wide);
    ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_FETCH_MESSAGE_TEXT), 0) << imap.LastError();
    EXPECT_EQ(imap.GetText(ZK_IMAP_PROP_MESSAGE_TEXT), c.narrow);
    EXPECT_EQ(imap.GetWide(ZK_IMAP_PROP_MESSAGE_TEXT), c.wide);
    // Fetches the summary again to get the third reply of the round, the multipart one, since the
    // first had no named part.
    ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_FETCH_MESSAGE_INFO), 0) << imap.LastError();
    EXPECT_EQ(Indexed(ZK_IMAP_PROP_MESSAGE_PART_FILENAME, 0), c.narrow + ".txt");
    EXPECT_EQ(imap.GetWide(ZK_IMAP_PROP_MESSAGE_PART_FILENAME, 0), c.wide + u".txt");
    const Event* part = nullptr;  // the first part's, of this fetch
    // The events of earlier rounds are still in the list, so the loop keeps overwriting the
    // pointer and ends with the latest event for part 1.
    for (const Event& e : imap.events())
      if (e.id == ZK_IMAP_EVENT_MESSAGE_PART && e.Text(0) == "1") part = &e;
    ASSERT_NE(part, nullptr);
    ASSERT_GE(part->wide_texts.size(), 4u);
    EXPECT_EQ(part->wide_texts[3], c.wide + u".txt");
  }
  imap.SetInt(ZK_IMAP_PROP_CONNECTED, 0);
  EXPECT_EQ(peer.Finish(), "");
}

// Checks that a literal's own line break is data and not the end of the reply, and that the
// headers of a single part can be read through Config.
TEST_F(ImapTest, FoldedLiteralsAndPartHeaders) {
  const std::string mime = "Content-Type: text/plain\r\n\r\n";
  ScriptedPeer peer;
  LoginAndSelect(peer);
  // A literal that ends with its line's CR LF: the reply goes on on the next line.
  peer.Expect("x0002 FETCH 1 FULL\r\n")
      .Send("* 1 FETCH (ENVELOPE (NIL {4}\r\nab\r\n")
      .Send(" NIL NIL NIL NIL NIL NIL NIL \"<id>\") FLAGS (\\Seen))\r\nx0002 OK done\r\n");
  peer.Expect("x0003 UID FETCH 1 BODY[2.MIME]\r\n")
      .Send("* 1 FETCH (UID 1 BODY[2.MIME] {" + std::to_string(mime.size()) + "}\r\n" + mime +
            ")\r\nx0003 OK done\r\n")
      .Expect("x0004 UID FETCH 1 BODY[3.MIME]\r\n")
      .Send("x0004 NO no such part\r\n")
      .ExpectClose();
  peer.Start();
  Point(peer);
  Select();
  imap.SetText(ZK_IMAP_PROP_MESSAGE_SET, "1");
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_FETCH_MESSAGE_INFO), 0) << imap.LastError();
  // All four announced bytes belong to the subject, so its CR LF stays in the value, and the
  // envelope fields after it are still found on the next line.
  EXPECT_EQ(imap.GetText(ZK_IMAP_PROP_MESSAGE_SUBJECT), "ab\r\n");
  EXPECT_EQ(imap.GetText(ZK_IMAP_PROP_MESSAGE_NET_ID), "<id>");
  EXPECT_EQ(imap.GetText(ZK_IMAP_PROP_MESSAGE_FLAGS), "(\\Seen)");
  // From here on message numbers are sent as UIDs, which is why the script expects UID FETCH.
  imap.SetInt(ZK_IMAP_PROP_UID_MODE, 1);
  // The answer leaves off the line end and the blank line that close the header block.
  EXPECT_EQ(Config("FetchMessageMIMEPartHeaders=2"), "Content-Type: text/plain");
  // A failed fetch answers its code and no earlier part's headers.
  std::string answer = "unset";
  EXPECT_EQ(imap.CallText(ZK_IMAP_METHOD_CONFIG, "FetchMessageMIMEPartHeaders=3", &answer), 311);
  EXPECT_EQ(answer, "");
  imap.SetInt(ZK_IMAP_PROP_CONNECTED, 0);
  EXPECT_EQ(peer.Finish(), "");
}

// A literal whose size cannot be read leaves nothing of the reply readable: the call fails
// and the connection is closed, whether the literal is the item fetched or one passed over.
TEST_F(ImapTest, ALiteralSizeThatCannotBeReadIsAProtocolError) {
  // The first size is too large for 64 bits; the second, 2 to the 40th, would fit but is refused
  // as well. One literal is the item asked for, and the other sits inside an envelope.
  for (const auto& [method, command, reply] :
       {std::tuple{ZK_IMAP_METHOD_FETCH_MESSAGE_HEADERS, "x0002 FETCH 1 RFC822.HEADER\r\n",
                   "* 1 FETCH (BODY[HEADER] {99999999999999999999999}\r\n"},
        std::tuple{ZK_IMAP_METHOD_FETCH_MESSAGE_INFO, "x0002 FETCH 1 FULL\r\n",
                   "* 1 FETCH (ENVELOPE (NIL {1099511627776}\r\n"}}) {
    // Each round closes its connection and needs a new peer on a new port, so it also uses its own
    // object. The fixture's helpers work on the fixture's object only, hence the settings are
    // repeated here.
    ComponentHarness client(ZK_TEST_ENTRY_POINTS(IMAP), ImapTextArg);
    ScriptedPeer peer;
    LoginAndSelect(peer);
    peer.Expect(command).Send(std::string(reply) + "abc)\r\nx0002 OK done\r\n").ExpectClose();
    peer.Start();
    client.SetText(ZK_IMAP_PROP_MAIL_SERVER, "127.0.0.1");
    client.SetInt(ZK_IMAP_PROP_MAIL_PORT, peer.port());
    client.SetInt(ZK_IMAP_PROP_TIMEOUT, 10);
    client.SetText(ZK_IMAP_PROP_USER, "joe");
    client.SetText(ZK_IMAP_PROP_PASSWORD, "secret");
    client.SetText(ZK_IMAP_PROP_MAILBOX, "INBOX");
    ASSERT_EQ(client.Call(ZK_IMAP_METHOD_SELECT_MAILBOX), 0) << client.LastError();
    client.SetText(ZK_IMAP_PROP_MESSAGE_SET, "1");
    EXPECT_EQ(client.Call(method), 311) << command;
    EXPECT_EQ(client.LastError(), "The server announced a literal whose size cannot be read.");
    EXPECT_EQ(client.GetInt(ZK_IMAP_PROP_CONNECTED), 0);
    EXPECT_EQ(peer.Finish(), "") << command;
  }
}

// User, password and mailbox names are quoted when they need it, and a line break in an argument
// is refused. The tail of the test checks which tagged answers count as success.
TEST_F(ImapTest, ArgumentsAreQuotedAndLineBreaksSendNothing) {
  ScriptedPeer peer;
  peer.Send(kGreeting)
      .Expect("x0000 LOGIN \"j o\t\" \"pa\\\\ss\"\r\n")
      .Send("x0000 OK done\r\n")
      .Expect("x0001 SELECT \"Sent \\\"Items\"\r\n")
      .Send("x0001 OK done\r\n")
      .Expect("x0002 NOOP\r\n")
      .Send("x0002 ok\r\n")
      .Expect("x0003 NOOP\r\n")
      .Send("x0003 OKAY\r\n")
      .ExpectClose();
  peer.Start();
  Point(peer);
  // Quoted for its blank, but escaped only where a quote or backslash asks for it.
  imap.SetText(ZK_IMAP_PROP_USER, "j o\t");
  imap.SetText(ZK_IMAP_PROP_PASSWORD, "pa\\ss");
  imap.SetText(ZK_IMAP_PROP_MAILBOX, "Sent \"Items");
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_SELECT_MAILBOX), 0) << imap.LastError();
  // A CR or LF in any argument fails the call with 311 before anything is sent.
  imap.SetText(ZK_IMAP_PROP_MAILBOX, "A\r\nx9 DELETE B");
  // The refused calls from here to the raw commands use up no tag: the script expects the next
  // NOOP as x0002, directly after the SELECT with x0001.
  EXPECT_EQ(imap.Call(ZK_IMAP_METHOD_CREATE_MAILBOX), 311);
  imap.SetText(ZK_IMAP_PROP_MESSAGE_SET, "1");
  EXPECT_EQ(imap.CallText(ZK_IMAP_METHOD_ADD_MESSAGE_FLAGS, "\\Seen\r\nx DELETE"), 311);
  EXPECT_EQ(Config("FetchOption=FULL\nx"), "");
  // A raw command is one command line too.
  for (const char* command : {"NOOP\r\nx9 DELETE B", "NOOP\nx9 DELETE B", "NOOP\r"}) {
    // Setting the Command property sends the text at once, so the assignment itself returns the
    // refusal.
    EXPECT_EQ(imap.SetText(ZK_IMAP_PROP_COMMAND, command), 311) << command;
    EXPECT_EQ(imap.LastError(), "The argument must not contain CR or LF.");
  }
  // The status word is compared without regard to case, so "ok" is a success. "OKAY" only begins
  // with OK and therefore counts as a failure, with the whole server line as the error text.
  EXPECT_EQ(imap.Call(ZK_IMAP_METHOD_NOOP), 0);
  EXPECT_EQ(imap.Call(ZK_IMAP_METHOD_NOOP), 311);
  EXPECT_EQ(imap.LastError(), "x0003 OKAY");
  imap.SetInt(ZK_IMAP_PROP_CONNECTED, 0);
  EXPECT_EQ(peer.Finish(), "");
}

// Twelve calls are refused, five cases and one raw command under each escape setting. None uses a
// tag, so the accepted search that follows is still x0002.
TEST_F(ImapTest, AnArgumentThatEndsTheLineInALiteralSendsNothing) {
  // The server would read the next command line as the literal's data.
  ScriptedPeer peer;
  LoginAndSelect(peer);
  peer.Expect("x0002 SEARCH SUBJECT \"{5}\" LARGER {5}x\r\n")
      .Send("* SEARCH\r\nx0002 OK done\r\n")
      .Expect("x0003 NOOP\r\n")
      .Send("x0003 OK done\r\n")
      .ExpectClose();
  peer.Start();
  Point(peer);
  Select();
  // A null argument marks a method called without one; the text under test is then in message_set.
  struct Case {
    int method;
    const char* message_set;
    const char* argument;
  };
  const Case cases[] = {
      {ZK_IMAP_METHOD_FETCH_MESSAGE_INFO, "1:{5}", nullptr},
      {ZK_IMAP_METHOD_DELETE_FROM_MAILBOX, "1 {12+}", nullptr},
      {ZK_IMAP_METHOD_SEARCH_MAILBOX, "", "SUBJECT {3}"},
      {ZK_IMAP_METHOD_SEARCH_MAILBOX, "", "SUBJECT {3+}"},
      {ZK_IMAP_METHOD_COPY_TO_MAILBOX, "1,{7}", nullptr},
  };
  // The refusal must not depend on EscapeCommand, so every case runs with escaping on and again
  // with it off.
  for (const bool escaped : {true, false}) {
    Config(escaped ? "EscapeCommand=true" : "EscapeCommand=false");
    for (const Case& c : cases) {
      imap.SetText(ZK_IMAP_PROP_MESSAGE_SET, c.message_set);
      const int rc = c.argument ? imap.CallText(c.method, c.argument) : imap.Call(c.method);
      EXPECT_EQ(rc, 311) << c.message_set << c.argument;
      EXPECT_EQ(imap.LastError(),
                "An argument must not end in a literal announcement ({n} or {n+}).");
    }
    EXPECT_EQ(imap.SetText(ZK_IMAP_PROP_COMMAND, "APPEND INBOX {4}"), 311);
  }
  // Braces that announce nothing go as given.
  Config("EscapeCommand=true");
  // The first brace group is inside quotes and the second is followed by x, so neither ends the
  // line, and the criteria go out unchanged.
  EXPECT_EQ(imap.CallText(ZK_IMAP_METHOD_SEARCH_MAILBOX, "SUBJECT \"{5}\" LARGER {5}x"), 0)
      << imap.LastError();
  // Shows that the session is still in step: had the server or client waited for literal data,
  // this command would not get its own answer.
  EXPECT_EQ(imap.Call(ZK_IMAP_METHOD_NOOP), 0) << imap.LastError();
  imap.SetInt(ZK_IMAP_PROP_CONNECTED, 0);
  EXPECT_EQ(peer.Finish(), "");
}

// Two logins on two connections. PLAIN has to skip an untagged line before its result, and
// DIGEST-MD5 has to reject a server whose final proof is wrong, even though the server has sent no
// refusal.
TEST_F(ImapTest, SaslLoginsPassOverUntaggedLinesAndCheckTheServersProof) {
  ScriptedPeer peer;
  peer.Send(kGreeting)
      .Expect("x0000 AUTHENTICATE PLAIN\r\n")
      .Send("+ \r\n")
      .Expect(Base64(std::string("\0joe\0secret", 11)) + "\r\n")
      .Send("* CAPABILITY IMAP4rev1\r\nx0000 OK done\r\n")
      .Expect("x0001 LOGOUT\r\n")
      .Send("* BYE\r\nx0001 OK bye\r\n")
      .ExpectClose()
      .Accept()
      .Send(kGreeting)
      .Expect("x0000 AUTHENTICATE DIGEST-MD5\r\n")
      .Send("+ " + Base64("realm=\"r\",nonce=\"n\",qop=\"auth\",algorithm=md5-sess") + "\r\n")
      .Do([](TestSocket& s) { ReadPeerLine(s); })
      .Send("+ " + Base64("rspauth=0123456789abcdef0123456789abcdef") + "\r\n")
      .ExpectClose();
  peer.Start();
  Point(peer);
  // The mechanism is read at connect time, so each login sets it beforehand: 4 sends AUTHENTICATE
  // PLAIN and 5 sends DIGEST-MD5.
  imap.SetInt(ZK_IMAP_PROP_AUTH_MECHANISM, 4);
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_CONNECT), 0) << imap.LastError();
  EXPECT_EQ(Traces(0).find("AGpvZQ"), std::string::npos);  // the answer holds the password
  // Disconnect sends LOGOUT and waits for its answer, unlike setting Connected to 0. The next
  // connect then opens a new connection, where tags start again at x0000.
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_DISCONNECT), 0) << imap.LastError();
  imap.SetInt(ZK_IMAP_PROP_AUTH_MECHANISM, 5);
  // The peer reads the digest response without comparing it and then sends a made-up rspauth. The
  // client must notice the mismatch, fail with 311 and close the connection.
  EXPECT_EQ(imap.Call(ZK_IMAP_METHOD_CONNECT), 311);
  EXPECT_NE(imap.LastError().find("SASL DIGEST-MD5 authentication failed."), std::string::npos);
  EXPECT_EQ(imap.GetInt(ZK_IMAP_PROP_CONNECTED), 0);
  EXPECT_EQ(peer.Finish(), "");
}

// The first continuation is a bare plus sign without the usual blank, the second carries the
// challenge. The client has to answer both before the tagged OK arrives.
TEST_F(ImapTest, NtlmAnswersTheBareAndTheChallengingContinuation) {
  const std::string challenge = "TlRMTVNTUAACAAAAAAAAAAAAAAAFgggAAQIDBAUGBwgAAAAAAAAAAA==";
  // Filled in by the peer as it reads the client's two answers, so they can be checked after the
  // login has finished.
  std::string first, second;
  ScriptedPeer peer;
  peer.Send(kGreeting)
      .Expect("x0000 AUTHENTICATE NTLM\r\n")
      .Send("+\r\n")
      .Do([&](TestSocket& s) { first = ReadPeerLine(s); })
      .Send("+ " + challenge + "\r\n")
      .Do([&](TestSocket& s) { second = ReadPeerLine(s); })
      .Send("x0000 OK done\r\n")
      .ExpectClose();
  peer.Start();
  Point(peer);
  // Has to be set before Connect, since the login runs inside that call.
  Config("UseSystemSSPI=False");
  imap.SetInt(ZK_IMAP_PROP_AUTH_MECHANISM, 2);
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_CONNECT), 0) << imap.LastError();
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test. Only the prefixes are compared, and they differ in their last letter because the two
  // answers are different messages.
  EXPECT_EQ(first.rfind("TlRMTVNTUAAB", 0), 0u) << first;
  EXPECT_EQ(second.rfind("TlRMTVNTUAAD", 0), 0u) << second;
  imap.SetInt(ZK_IMAP_PROP_CONNECTED, 0);
  EXPECT_EQ(peer.Finish(), "");
}

// With Japanese handling on, text parts are turned from ISO-2022-JP into Shift_JIS, while a
// binary part that happens to hold the same bytes is delivered as it came.
TEST_F(ImapTest, JapaneseConversionLeavesBinaryPartsAlone) {
  // Eight bytes in all: two three-byte escape sequences around one two-byte character. The literal
  // size {8} in the script relies on this, and so does {12}, the length of the same bytes in
  // Base64.
  const std::string jis = "\x1b$B0!\x1b(B";
  const std::string name = ::testing::TempDir() + "imap_binary.bin";
  ScriptedPeer peer;
  LoginAndSelect(peer);
  const std::string body =
      "* 1 FETCH (BODY ((\"TEXT\" \"PLAIN\" NIL NIL NIL \"7BIT\" 8 1)"
      "(\"IMAGE\" \"PNG\" NIL NIL NIL \"BASE64\" 12) \"MIXED\"))\r\n";
  peer.Expect("x0002 FETCH 1 FULL\r\n")
      .Send(body + "x0002 OK done\r\n")
      .Expect("x0003 FETCH 1 BODY[1]\r\n")
      .Send("* 1 FETCH (BODY[1] {8}\r\n" + jis + ")\r\nx0003 OK done\r\n")
      .Expect("x0004 FETCH 1 FULL\r\n")
      .Send(body + "x0004 OK done\r\n")
      .Expect("x0005 FETCH 1 BODY[2]\r\n")
      .Send("* 1 FETCH (BODY[2] {12}\r\n" + Base64(jis) + ")\r\nx0005 OK done\r\n")
      .Expect("x0006 FETCH 1 FULL\r\n")
      .Send(
          "* 1 FETCH (BODY (\"TEXT\" \"PLAIN\" (\"CHARSET\" \"iso-2022-jp\") NIL NIL \"7BIT\" 8 1))"
          "\r\nx0006 OK done\r\n")
      .Expect("x0007 FETCH 1 RFC822.TEXT\r\n")
      .Send("* 1 FETCH (RFC822.TEXT {8}\r\n" + jis + ")\r\nx0007 OK done\r\n")
      .ExpectClose();
  peer.Start();
  Point(peer);
  Select();
  // Turns the Japanese handling on before the first fetch, so it applies to every text below.
  Config("CharsetMode=1");
  imap.SetText(ZK_IMAP_PROP_MESSAGE_SET, "1");
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_FETCH_MESSAGE_INFO), 0) << imap.LastError();
  ASSERT_EQ(imap.CallText(ZK_IMAP_METHOD_FETCH_MESSAGE_PART, "1"), 0) << imap.LastError();
  EXPECT_EQ(imap.GetText(ZK_IMAP_PROP_MESSAGE_TEXT), "\x88\x9f");
  // With decoding on, the next part fetch sends its own FULL fetch first, although the structure
  // was fetched before. That accounts for tag x0004 in the script.
  imap.SetInt(ZK_IMAP_PROP_AUTO_DECODE_PARTS, 1);
  imap.SetText(ZK_IMAP_PROP_LOCAL_FILE, name);
  ASSERT_EQ(imap.CallText(ZK_IMAP_METHOD_FETCH_MESSAGE_PART, "2"), 0) << imap.LastError();
  // The decoded bytes still hold the escape sequences, so the conversion did not touch the image
  // part.
  EXPECT_EQ(ReadWholeFile(name), jis);
  std::remove(name.c_str());
  // The text named ISO-2022-JP is Shift_JIS by now, and is converted from there.
  imap.SetInt(ZK_IMAP_PROP_AUTO_DECODE_PARTS, 0);
  // An empty LocalFile sends the data back to MessageText, where the last check reads it.
  imap.SetText(ZK_IMAP_PROP_LOCAL_FILE, "");
  // Code page 65001 is UTF-8, so the same character that was two bytes in Shift_JIS is now
  // expected as the three bytes e4 ba 9c.
  Config("CodePage=65001");
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_FETCH_MESSAGE_INFO), 0) << imap.LastError();
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_FETCH_MESSAGE_TEXT), 0) << imap.LastError();
  EXPECT_EQ(imap.GetText(ZK_IMAP_PROP_MESSAGE_TEXT), "\xe4\xba\x9c");
  imap.SetInt(ZK_IMAP_PROP_CONNECTED, 0);
  EXPECT_EQ(peer.Finish(), "");
}

// Four separate behaviours share one session: the two-stage APPEND, a search sorted in a second
// step, a part fetch while UIDs are being requested, and a connection lost inside a literal.
TEST_F(ImapTest, AppendSortUidsAndACutLiteral) {
  ScriptedPeer peer;
  LoginAndSelect(peer);
  peer.Expect("x0002 APPEND \"INBOX\" (\\Seen) {20}\r\n")
      .Send("* 24 EXISTS\r\n+ go\r\n")
      .Expect("Subject: s\r\n\r\nbody\r\n\r\n")
      .Send("x0002 OK done\r\n");
  peer.Expect("x0003 UID SEARCH ALL\r\n")
      .Send("* SEARCH 40 41\r\nx0003 OK done\r\n")
      .Expect("x0004 UID SORT (DATE) UTF-8 UID 40,41\r\n")
      .Send("* SORT 41 40\r\nx0004 OK done\r\n")
      .Expect("x0005 UID FETCH 41,40 FULL\r\n")
      .Send("x0005 OK done\r\n");
  // The part fetch asks for the part alone; only info, header and text fetches add the UID.
  peer.Expect("x0006 FETCH 1 BODY[1]\r\n")
      .Send("* 1 FETCH (UID 40 BODY[1] \"p\")\r\nx0006 OK done\r\n");
  peer.Expect("x0007 FETCH 1 RFC822.TEXT\r\n")
      .Send("* 1 FETCH (RFC822.TEXT {100}\r\npart\r\n")
      .Close();
  peer.Start();
  Point(peer);
  Select();
  // The header gets the line end it lacks. The announced size is 12 bytes for the header line, 2
  // for the blank line and 6 for the body, 20 in all; the last CR LF in the script ends the
  // command and is not counted.
  imap.SetText(ZK_IMAP_PROP_MESSAGE_HEADERS_TEXT, "Subject: s");
  imap.SetText(ZK_IMAP_PROP_MESSAGE_TEXT, "body\r\n");
  imap.SetText(ZK_IMAP_PROP_MESSAGE_FLAGS, "\\Seen");
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_APPEND_TO_MAILBOX), 0) << imap.LastError();

  // With one-step sorting off, a single search call sends three commands: the search finds 40 and
  // 41, the sort orders them as 41,40, and the fetch keeps that order.
  Config("OneStepSortSearch=false");
  Config("AlwaysReturnUIDs=true");
  imap.SetText(ZK_IMAP_PROP_SORT_CRITERIA, "DATE");
  ASSERT_EQ(imap.CallText(ZK_IMAP_METHOD_SEARCH_MAILBOX, "ALL"), 0) << imap.LastError();
  imap.SetText(ZK_IMAP_PROP_MESSAGE_SET, "1");
  ASSERT_EQ(imap.CallText(ZK_IMAP_METHOD_FETCH_MESSAGE_PART, "1"), 0) << imap.LastError();
  EXPECT_EQ(imap.GetText(ZK_IMAP_PROP_MESSAGE_TEXT), "p");

  // Turned off so that the next text fetch asks for the text alone, as the script expects.
  Config("AlwaysReturnUIDs=false");
  imap.SetText(ZK_IMAP_PROP_SORT_CRITERIA, "");
  imap.SetText(ZK_IMAP_PROP_MESSAGE_SET, "1");
  // A message cut before its end is never a success.
  EXPECT_EQ(imap.Call(ZK_IMAP_METHOD_FETCH_MESSAGE_TEXT), 301);
  EXPECT_EQ(imap.GetInt(ZK_IMAP_PROP_CONNECTED), 0);
  EXPECT_EQ(peer.Finish(), "");
}

// A one-step SORT sends the criteria as the caller gave them, every FETCH reply sets the 64-bit
// size afresh, a message/rfc822 part takes its multipart subtype from the token after its parts,
// and a literal subject keeps its quotes. Status texts that merely end in "}" announce
// nothing, and no argument with a line break reaches the server.
TEST_F(ImapTest, SortSizesNestedPartsAndStatusBraces) {
  // The sort returns messages 1 and 3. The first reply has a part size beyond 32 bits and no total
  // size, the second a total of 77, so a value left over from the first would be noticed.
  ScriptedPeer peer;
  LoginAndSelect(peer);
  peer.Expect("x0002 SORT (DATE) UTF-8 SUBJECT \"a b\"\r\n")
      .Send("* SORT 1 3\r\nx0002 OK done\r\n")
      .Expect("x0003 FETCH 1,3 FULL\r\n")
      .Send("* 1 FETCH (BODY (\"TEXT\" \"PLAIN\" NIL NIL NIL \"7BIT\" 3000000000 1))\r\n")
      .Send("* 3 FETCH (RFC822.SIZE 77 ENVELOPE (NIL {5}\r\n\"q\" r")
      .Send(
          " NIL NIL NIL NIL NIL NIL NIL NIL) BODY ((\"TEXT\" \"PLAIN\" NIL NIL NIL \"7BIT\" 4 1)"
          "(\"MESSAGE\" \"RFC822\" NIL NIL NIL \"7BIT\" 60 "
          "(NIL NIL NIL NIL NIL NIL NIL NIL NIL NIL) "
          "((\"TEXT\" \"PLAIN\" NIL NIL NIL \"7BIT\" 5 1)(\"TEXT\" \"HTML\" NIL NIL NIL \"7BIT\" 6 "
          "1)"
          " \"ALTERNATIVE\" (\"BOUNDARY\" \"b\") NIL NIL) 3) \"MIXED\"))\r\nx0003 OK done\r\n")
      .Expect("x0004 NOOP\r\n")
      .Send("* OK [ALERT] a}\r\n* OK b {x}\r\nx0004 OK see {5}\r\n")
      .Expect("x0005 NOOP\r\n")
      .Send("x0005 OK done\r\n")
      .ExpectClose();
  peer.Start();
  Point(peer);
  Select();
  imap.SetText(ZK_IMAP_PROP_SORT_CRITERIA, "DATE");
  ASSERT_EQ(imap.CallText(ZK_IMAP_METHOD_SEARCH_MAILBOX, "SUBJECT \"a b\""), 0) << imap.LastError();
  imap.SetText(ZK_IMAP_PROP_SORT_CRITERIA, "");
  EXPECT_EQ(imap.GetText(ZK_IMAP_PROP_MESSAGE_SUBJECT), "\"q\" r");
  // MessageSizeLong is the text form of the 64-bit size. The last reply sets both this and the
  // integer property to 77.
  EXPECT_EQ(Config("MessageSizeLong"), "77");
  EXPECT_EQ(imap.GetInt(ZK_IMAP_PROP_MESSAGE_SIZE), 77);
  std::string parts;
  for (int i = 0; i < imap.GetInt(ZK_IMAP_PROP_MESSAGE_PART_COUNT); ++i)
    parts += Indexed(ZK_IMAP_PROP_MESSAGE_PART_ID, i) + "/" +
             Indexed(ZK_IMAP_PROP_MESSAGE_PART_MULTIPART_MODE, i) + " ";
  // Only the parts of the last message remain. The parts inside the attached message are numbered
  // under it as 2.1 and 2.2 and take "alternative" from their own multipart, while the attachment
  // itself keeps "mixed".
  EXPECT_EQ(parts, "1/mixed 2/mixed 2.1/alternative 2.2/alternative ");
  EXPECT_EQ(imap.Call(ZK_IMAP_METHOD_NOOP), 0) << imap.LastError();

  const std::string broken = "x\r\nx9 LOGOUT";
  imap.SetText(ZK_IMAP_PROP_MESSAGE_SET, "1");
  // Seven calls are refused from here on, with the line break in an argument, in a Config value,
  // in the sort criteria or in the message set. None of them uses a tag, so the closing NOOP is
  // x0005.
  EXPECT_EQ(imap.CallText(ZK_IMAP_METHOD_RENAME_MAILBOX, broken), 311);
  EXPECT_EQ(imap.CallText(ZK_IMAP_METHOD_FETCH_MESSAGE_PART, broken), 311);
  EXPECT_EQ(imap.CallText(ZK_IMAP_METHOD_SEARCH_MAILBOX, broken), 311);
  EXPECT_EQ(imap.CallText(ZK_IMAP_METHOD_DELETE_MAILBOX_ACL, broken), 311);
  std::string answer;
  EXPECT_EQ(imap.CallText(ZK_IMAP_METHOD_CONFIG, "FetchMessageMIMEPartHeaders=" + broken, &answer),
            311);
  // A line break stored in a property is caught by the action that would send it, so here the
  // harmless argument ALL is refused because of the criteria.
  imap.SetText(ZK_IMAP_PROP_SORT_CRITERIA, broken);
  EXPECT_EQ(imap.CallText(ZK_IMAP_METHOD_SEARCH_MAILBOX, "ALL"), 311);
  imap.SetText(ZK_IMAP_PROP_SORT_CRITERIA, "");
  imap.SetText(ZK_IMAP_PROP_MESSAGE_SET, broken);
  EXPECT_EQ(imap.Call(ZK_IMAP_METHOD_FETCH_MESSAGE_INFO), 311);
  EXPECT_EQ(imap.Call(ZK_IMAP_METHOD_NOOP), 0) << imap.LastError();
  imap.SetInt(ZK_IMAP_PROP_CONNECTED, 0);
  EXPECT_EQ(peer.Finish(), "");
}

// An action that ends inside a literal leaves the rest of it unread: the connection is closed,
// and the mailbox must be selected again on the next one.
TEST_F(ImapTest, AnInterruptedLiteralClosesTheConnectionAndTheSelection) {
  // The second connection has a login but no SELECT. The script thus shows that the object
  // reconnects by itself yet does not restore the selection.
  ScriptedPeer peer;
  LoginAndSelect(peer);
  peer.Expect("x0002 FETCH 1 RFC822.TEXT\r\n")
      .Send("* 1 FETCH (RFC822.TEXT {100}\r\npart\r\n")
      .ExpectClose()
      .Accept()
      .Send(kGreeting)
      .Expect("x0000 LOGIN joe secret\r\n")
      .Send("x0000 OK done\r\n")
      .ExpectClose();
  peer.Start();
  Point(peer);
  Select();
  imap.SetText(ZK_IMAP_PROP_MESSAGE_SET, "1");
  // Interrupts from inside the running fetch, when the first line has arrived and most of the 100
  // announced bytes have not.
  imap.OnEvent([&](const Event& e) {
    if (e.id == ZK_IMAP_EVENT_TRANSFER) imap.Call(ZK_IMAP_METHOD_INTERRUPT);
  });
  EXPECT_EQ(imap.Call(ZK_IMAP_METHOD_FETCH_MESSAGE_TEXT), 301);
  imap.OnEvent(nullptr);
  EXPECT_EQ(imap.LastError(), "Interrupted.");
  EXPECT_EQ(imap.GetInt(ZK_IMAP_PROP_CONNECTED), 0);
  // This call connects and logs in again before it finds that no mailbox is selected, so it
  // returns 314 without sending a FETCH.
  EXPECT_EQ(imap.Call(ZK_IMAP_METHOD_FETCH_MESSAGE_TEXT), 314);
  EXPECT_EQ(imap.LastError(), "Please select a mailbox first.");
  imap.SetInt(ZK_IMAP_PROP_CONNECTED, 0);
  EXPECT_EQ(peer.Finish(), "");
}

// The mailbox, flag and access-right actions: the command each one sends, and the rights
// of an ACL reply raised one pair an event with the tokens as received.
TEST_F(ImapTest, MailboxFlagAndAclActionsSendTheirCommands) {
  ScriptedPeer peer;
  LoginAndSelect(peer);
  // The expected commands in the order of the calls below. An entry added, removed or moved here
  // needs the same change there, because the tags are numbered by position.
  const char* const kCommands[] = {
      "RENAME \"INBOX\" \"Old\"",
      "SUBSCRIBE \"Old\"",
      "UNSUBSCRIBE \"Old\"",
      "LSUB \"\" \"*\"",
      "CHECK",
      "EXPUNGE",
      "STORE 1:2 FLAGS (\\Seen)",
      "COPY 1:2 \"Trash\"",
      "STORE 1:2 +FLAGS (\\Deleted)",
      "SETACL \"Trash\" fred lrs",
      "GETACL \"Trash\"",
      "DELETEACL \"Trash\" fred",
      "STORE 1:2 +FLAGS (\\Flagged)",
      "STORE 1:2 -FLAGS (\\Flagged)",
      "STORE 1:2 +FLAGS (\\Deleted)",
      "COPY 1:2 \"Trash\"",
      "FETCH 1:2 RFC822.HEADER",
      "EXAMINE \"Trash\"",
      "CLOSE",
  };
  const std::string header = "Subject: a\r\n b\r\nTo: x\r\n\r\n";
  int tag = 2;
  for (const char* command : kCommands) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "x%04d ", tag++);
    peer.Expect(std::string(prefix) + command + "\r\n");
    // Three of the commands get data before their tagged OK: one listed mailbox, one ACL line with
    // two pairs of name and rights, and one header literal.
    if (std::string(command).starts_with("LSUB")) peer.Send("* LSUB () \"/\" Old\r\n");
    if (std::string(command).starts_with("GETACL"))
      peer.Send("* ACL Trash fred lrs \"a b\" rw\r\n");
    if (std::string(command).starts_with("FETCH"))
      peer.Send("* 1 FETCH (RFC822.HEADER {" + std::to_string(header.size()) + "}\r\n" + header +
                ")\r\n");
    peer.Send(std::string(prefix) + "OK done\r\n");
  }
  peer.Start();
  Point(peer);
  Select();
  // Port 1 is refused with code 100 because the session is open; the rest of the test goes on over
  // the same connection.
  EXPECT_EQ(imap.SetInt(ZK_IMAP_PROP_MAIL_PORT, 1), 100);
  EXPECT_EQ(imap.LastError(),
            "You cannot change the RemotePort at this time. A connection is in progress.");

  // The UTF-16 form renames to the converted name.
  const std::u16string new_name = u"Old";
  ASSERT_EQ(imap.CallArgs(ZK_WIDE + ZK_IMAP_METHOD_RENAME_MAILBOX,
                          {reinterpret_cast<intptr_t>(new_name.c_str())}),
            0)
      << imap.LastError();
  // The mailbox actions take their target from this property, so it changes along the way: "Old"
  // for the subscriptions, "*" as the list pattern, then "Trash" for the move and the rights.
  imap.SetText(ZK_IMAP_PROP_MAILBOX, "Old");
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_SUBSCRIBE_MAILBOX), 0) << imap.LastError();
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_UNSUBSCRIBE_MAILBOX), 0) << imap.LastError();
  imap.SetText(ZK_IMAP_PROP_MAILBOX, "*");
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_LIST_SUBSCRIBED_MAILBOXES), 0) << imap.LastError();
  ASSERT_EQ(imap.GetInt(ZK_IMAP_PROP_MAILBOX_LIST_COUNT), 1);
  EXPECT_EQ(Indexed(ZK_IMAP_PROP_MAILBOX_LIST_NAME, 0), "Old");
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_CHECK_MAILBOX), 0) << imap.LastError();
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_EXPUNGE_MAILBOX), 0) << imap.LastError();

  imap.SetText(ZK_IMAP_PROP_MESSAGE_SET, "1:2");
  imap.SetText(ZK_IMAP_PROP_MESSAGE_FLAGS, "\\Seen");
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_SET_MESSAGE_FLAGS), 0) << imap.LastError();
  imap.SetText(ZK_IMAP_PROP_MAILBOX, "Trash");
  // A move is two commands, a COPY and then a STORE that adds the Deleted flag to the originals.
  // The two script lines after STORE FLAGS belong to this single call.
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_MOVE_TO_MAILBOX), 0) << imap.LastError();

  // SetMailboxACL takes two texts, the user and the rights, so the argument array is passed to
  // IMAP_Do directly.
  int64_t args[2] = {reinterpret_cast<intptr_t>("fred"), reinterpret_cast<intptr_t>("lrs")};
  int lengths[2] = {0, 0};
  ASSERT_EQ(IMAP_Do(imap.object(), ZK_IMAP_METHOD_SET_MAILBOX_ACL, 2, args, lengths), 0)
      << imap.LastError();
  imap.events().clear();
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_GET_MAILBOX_ACL), 0) << imap.LastError();
  std::string rights;
  for (const Event& e : imap.events())
    if (e.id == ZK_IMAP_EVENT_MAILBOX_ACL)
      rights += e.Text(0) + "," + e.Text(1) + "," + e.Text(2) + "|";
  EXPECT_EQ(rights, "Trash,fred,lrs|Trash,\"a b\",rw|");
  ASSERT_EQ(imap.CallText(ZK_IMAP_METHOD_DELETE_MAILBOX_ACL, "fred"), 0) << imap.LastError();

  // The flags given as the argument also replace MessageFlags, which held \Seen until now. The
  // next call takes them from there to remove the same flag.
  ASSERT_EQ(imap.CallText(ZK_IMAP_METHOD_ADD_MESSAGE_FLAGS, "\\Flagged"), 0) << imap.LastError();
  EXPECT_EQ(imap.GetText(ZK_IMAP_PROP_MESSAGE_FLAGS), "\\Flagged");
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_DELETE_MESSAGE_FLAGS), 0) << imap.LastError();
  // Deleting only marks the messages with the Deleted flag; no EXPUNGE is sent.
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_DELETE_FROM_MAILBOX), 0) << imap.LastError();
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_COPY_TO_MAILBOX), 0) << imap.LastError();
  imap.events().clear();
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_FETCH_MESSAGE_HEADERS), 0) << imap.LastError();
  std::string headers;
  for (const Event& e : imap.events())
    if (e.id == ZK_IMAP_EVENT_HEADER) headers += e.Text(0) + "=" + e.Text(1) + "|";
  // Each header line raises its own event. The folded line comes with an empty field name, and the
  // blank line at the end with both fields empty.
  EXPECT_EQ(headers, "Subject=a|=b|To=x|=|");
  // Unlike the events, the property joins the folded line to its header with a tab and leaves out
  // the closing blank line.
  EXPECT_EQ(imap.GetText(ZK_IMAP_PROP_MESSAGE_HEADERS_TEXT), "Subject: a\tb\r\nTo: x\r\n");
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_EXAMINE_MAILBOX), 0) << imap.LastError();
  ASSERT_EQ(imap.Call(ZK_IMAP_METHOD_CLOSE_MAILBOX), 0) << imap.LastError();
  // Closed: the message actions refuse before sending anything.
  EXPECT_EQ(imap.Call(ZK_IMAP_METHOD_COPY_TO_MAILBOX), 314);
  EXPECT_EQ(imap.LastError(), "Please select a mailbox first.");
  EXPECT_EQ(imap.Call(ZK_IMAP_METHOD_DO_EVENTS), 0);
  EXPECT_EQ(peer.Finish(), "");
}

// The calls come from an event handler while the IDLE command is still running. Each IDLE must end
// with DONE and its own tagged answer before the outer call returns.
TEST_F(ImapTest, AnyCallDuringIdleEndsIt) {
  ScriptedPeer peer;
  LoginAndSelect(peer);
  peer.Expect("x0002 IDLE\r\n")
      .Send("+ idling\r\n* 30 EXISTS\r\n")
      .Expect("DONE\r\n")
      .Send("x0002 OK done\r\n")
      .Expect("x0003 IDLE\r\n")
      .Send("+ idling\r\n* 31 EXISTS\r\n")
      .Expect("DONE\r\n")
      .Send("x0003 OK done\r\n")
      .ExpectClose();
  peer.Start();
  Point(peer);
  Select();
  Config("EnableIMAPIDLE=true");
  // Starts at -1, a value the call is not expected to return, so a 0 afterwards proves that the
  // handler ran and its call succeeded.
  int during = -1;
  // While an action runs, UIDMode may be set to the value it has, but not changed.
  int same = -1, changed = -1;
  std::string changed_text;
  imap.OnEvent([&](const Event& e) {
    // The peer's EXISTS line is the signal that the IDLE is under way. UIDMode is tried first,
    // because the NOOP is what ends the IDLE.
    if (e.id == ZK_IMAP_EVENT_PROTOCOL_TRACE && e.Text(1) == "* 30 EXISTS") {
      same = imap.SetInt(ZK_IMAP_PROP_UID_MODE, 0);
      changed = imap.SetInt(ZK_IMAP_PROP_UID_MODE, 1);
      changed_text = imap.LastError();
      // This NOOP returns 0 but is never sent: the script goes from DONE straight to the next IDLE
      // with x0003.
      during = imap.Call(ZK_IMAP_METHOD_NOOP);
    }
  });
  // Returns only once the IDLE has ended, so the values captured by the handler can be checked
  // right after it.
  EXPECT_EQ(imap.SetText(ZK_IMAP_PROP_COMMAND, "IDLE"), 0) << imap.LastError();
  imap.OnEvent(nullptr);
  EXPECT_EQ(during, 0);
  EXPECT_EQ(imap.GetInt(ZK_IMAP_PROP_MESSAGE_COUNT), 30);
  EXPECT_EQ(same, 0);
  EXPECT_EQ(changed, 312);
  EXPECT_EQ(changed_text, "UIDMode canot be changed while an action is being performed.");
  EXPECT_EQ(imap.GetInt(ZK_IMAP_PROP_UID_MODE), 0);
  EXPECT_EQ(imap.GetInt(ZK_IMAP_PROP_IDLE), 1);
  // Interrupt too ends the IDLE with "DONE", so the server is not left idling.
  imap.OnEvent([&](const Event& e) {
    if (e.id == ZK_IMAP_EVENT_PROTOCOL_TRACE && e.Text(1) == "* 31 EXISTS")
      during = imap.Call(ZK_IMAP_METHOD_INTERRUPT);
  });
  // Reset because the first round left 0 here, which would otherwise hide a handler that never ran
  // in the second.
  during = -1;
  EXPECT_EQ(imap.SetText(ZK_IMAP_PROP_COMMAND, "IDLE"), 0) << imap.LastError();
  imap.OnEvent(nullptr);
  EXPECT_EQ(during, 0);
  EXPECT_EQ(imap.GetInt(ZK_IMAP_PROP_MESSAGE_COUNT), 31);
  imap.SetInt(ZK_IMAP_PROP_CONNECTED, 0);
  EXPECT_EQ(peer.Finish(), "");
}

}  // namespace
}  // namespace zentrik::test
